#pragma once

#include "base/error.h"
#include "updates/update_client.h"
#include "updates/update_manifest.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace cv {

// Where the running program lies and where an installer may be written; the shell finds both.
struct ProgramFolders {
    // The folder of the running executable, when it can be found.
    std::optional<std::filesystem::path> program_folder;
    std::filesystem::path temporary_folder;
};

struct NoReleasePublished {};
struct UpToDate {};
// What the manifest says: nothing published at the address, nothing newer, or an update.
using CheckAnswer = std::variant<NoReleasePublished, UpToDate, UpdateOffer>;

// An update whose installer was downloaded and whose signature was verified; the bytes are
// the ones that were verified, held in memory until they are installed.
struct PendingUpdate {
    UpdateOffer offer;
    std::string installer;
};

// One check's connection to the update server, built from that check's environment.
class UpdateChannel {
public:
    virtual ~UpdateChannel() = default;
    virtual Result<CheckAnswer> check() = 0;
    virtual Result<std::string> download(const UpdateOffer& offer, const ChunkSink& on_chunk) = 0;
    virtual Result<void> verify(std::string_view installer, const UpdateOffer& offer) = 0;
};

// The self-update facility: where updates come from and how one is installed.
class SelfUpdate {
public:
    virtual ~SelfUpdate() = default;
    // Fails with the text of what could not be set up (an environment value, the address).
    virtual Result<std::unique_ptr<UpdateChannel>> open_channel(std::string_view current) = 0;
    // Checks the signature once more, writes the installer to a folder of its own, starts it
    // and ends the process with exit code 0: it returns only with an error.
    virtual Result<void> install(const PendingUpdate& update, bool relaunch) = 0;
};

} // namespace cv
