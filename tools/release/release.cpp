// cv-release: turns a build of the program into one signed installer and its manifest.
//
//   cv-release --program FILE --version VERSION --secret-key KEY --url URL --out FOLDER [--notes TEXT]
//
// FOLDER receives the installer ("Corvantis-VERSION-installer.run": the installer program
// with FILE as "corvantis", the "icons" folder beside FILE and the installer program again as
// "uninstall", the uninstaller and the marker of an install),
// its minisign signature, made with KEY and the trusted comment "version:VERSION", and
// "latest.json", the update manifest that offers it at URL.

#include "base/version.h"
#include "base/whole_file.h"
#include "platform/folders.h"
#include "records/compact_json.h"
#include "tools/release/install_folder.h"
#include "tools/release/payload.h"
#include "updates/base64.h"
#include "updates/installer_launch.h"
#include "updates/semantic_version.h"
#include "updates/update_manifest.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

// POSIX has a program declare this itself. sign() passes it on, so minisign runs with this tool's
// own environment.
extern char** environ;

using namespace cv;

namespace {

// Reads strict name and value pairs into a map keyed without the dashes. It gives nothing when a
// name is unknown, a value is missing or a required option is absent. A repeated option keeps its
// last value, and values are not examined, so "--out --notes" sets "out" to "--notes".
std::optional<std::map<std::string, std::string>> parse_options(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name != "--program" && name != "--version" && name != "--secret-key" && name != "--url" && name != "--out" && name != "--notes")
            return std::nullopt;
        options[name.substr(2)] = argv[i + 1];
    }
    // argv[0] is the program's name, so whole pairs make argc odd: five pairs give 11. An even
    // argc means the last name has no value, and the loop above stopped before reading it.
    if (argc % 2 == 0)
        return std::nullopt;
    for (const char* required : {"program", "version", "secret-key", "url", "out"}) {
        if (!options.contains(required))
            return std::nullopt;
    }
    return options;
}

[[noreturn]] void give_up(const std::string& text)
{
    std::fprintf(stderr, "cv-release: %s\n", text.c_str());
    std::exit(1);
}

std::string read_or_give_up(const std::filesystem::path& path)
{
    // Whatever the release is made of, however large.
    auto text = read_whole_file(path, std::numeric_limits<uint64_t>::max());
    if (!text)
        give_up("cannot read " + path.string() + ": " + text.error().message);
    return std::move(*text);
}

void write_or_give_up(const std::filesystem::path& path, std::string_view bytes, std::filesystem::perms mode)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so a full disk shows in the stream's state before
    // that state is tested below.
    file.close();
    std::error_code error;
    std::filesystem::permissions(path, mode, error);
    if (!file || error)
        give_up("cannot write " + path.string());
}

// A folder's entry goes in ahead of its contents, both for "icons" itself and within the walk,
// which visits a directory before entering it. A build without an "icons" folder gives a payload
// without those entries.
Payload program_payload(const std::filesystem::path& program, const std::string& version, const std::string& installer_program)
{
    Payload payload{version, {}};
    payload.entries.push_back({PayloadEntry::Kind::file, 0755, "corvantis", read_or_give_up(program)});
    auto icons = program.parent_path() / "icons";
    std::error_code error;
    if (std::filesystem::is_directory(icons, error)) {
        payload.entries.push_back({PayloadEntry::Kind::folder, 0755, "icons", {}});
        for (const auto& entry : std::filesystem::recursive_directory_iterator(icons)) {
            // For icons at "/b/icons", the file "/b/icons/16/a.png" becomes "icons/16/a.png".
            // generic_string keeps "/" as the separator, as the payload format requires.
            auto path = "icons/" + std::filesystem::relative(entry.path(), icons).generic_string();
            // What is neither a folder nor a regular file is left out, because the payload has
            // just these two kinds.
            if (entry.is_directory())
                payload.entries.push_back({PayloadEntry::Kind::folder, 0755, path, {}});
            else if (entry.is_regular_file())
                payload.entries.push_back({PayloadEntry::Kind::file, 0644, path, read_or_give_up(entry.path())});
        }
    }
    payload.entries.push_back({PayloadEntry::Kind::file, 0755, std::string(uninstall_marker), installer_program});
    return payload;
}

// minisign, started with an argument vector and waited for.
void sign(const std::filesystem::path& file, const std::string& secret_key, const std::string& version)
{
    std::vector<std::string> arguments{"minisign", "-S", "-s", secret_key, "-m", file.string(), "-x", file.string() + ".minisig",
        "-t", "version:" + version};
    std::vector<char*> argv;
    // These pointers lead into the strings of `arguments`, which must therefore stay unchanged
    // until the spawn. No shell is involved, so spaces or quotes in a path reach minisign as they
    // are.
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself, with zero for success.
    if (::posix_spawnp(&pid, "minisign", nullptr, nullptr, argv.data(), environ) != 0)
        give_up("cannot start minisign");
    int status = 0;
    // A signal can interrupt the wait before minisign ends, so that case waits again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // WEXITSTATUS has a meaning only after a normal exit, so that is tested first. A minisign
    // killed by a signal counts as a failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        give_up("minisign could not sign " + file.string());
}

std::string utc_now()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    auto options = parse_options(argc, argv);
    if (!options) {
        std::fputs("usage: cv-release --program FILE --version VERSION --secret-key KEY --url URL --out FOLDER [--notes TEXT]\n", stderr);
        return 2;
    }
    auto& version = (*options)["version"];
    // Tested before the version goes into the file name, the payload, the trusted comment and the
    // manifest.
    if (!parse_semantic_version(version))
        give_up("the version is not a semantic version");
    if (!is_https_address((*options)["url"]))
        give_up("the download address must be an https URL");
    auto stub = resource_folder().value_or(".") / "cv-installer";
    auto installer_program = read_or_give_up(stub);
    // The same bytes serve twice: as the runnable head of the installer and as the uninstall entry
    // inside its payload.
    auto installer = write_installer_file(installer_program, program_payload((*options)["program"], version, installer_program));

    std::filesystem::path out = (*options)["out"];
    std::filesystem::create_directories(out);
    auto installer_path = out / installer_file_name(product_name, version);
    write_or_give_up(installer_path, installer, std::filesystem::perms::owner_all | std::filesystem::perms::group_read
            | std::filesystem::perms::group_exec | std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // The installer must be complete on disk by now, since minisign reads it from there. The
    // manifest below in turn reads the ".minisig" file this call leaves.
    sign(installer_path, (*options)["secret-key"], version);

    nlohmann::json manifest{
        {"version", version},
        {"notes", options->contains("notes") ? nlohmann::json((*options)["notes"]) : nlohmann::json(nullptr)},
        {"pub_date", utc_now()},
        {"platforms",
            {{std::string(update_platform),
                {{"url", (*options)["url"]}, {"signature", encode_base64(read_or_give_up(installer_path.string() + ".minisig"))}}}}},
    };
    // Written last, so a failure to write or sign the installer ends the run before an existing
    // manifest is replaced.
    write_or_give_up(out / "latest.json", write_compact_json(manifest) + "\n",
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read
            | std::filesystem::perms::others_read);
    std::printf("%s\n", installer_path.c_str());
    return 0;
}
