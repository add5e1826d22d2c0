/*
 * Joins the update client, the signature check and the installer launch into one update path. The
 * self-update object checks the settings and opens a channel; the channel fetches the manifest,
 * downloads an offer and verifies it. Installing verifies once more, starts the installer and ends
 * this process. Both classes keep only a view of the public key, so its text must outlive them.
 */
#include "updates/release_self_update.h"

#include "base/environment.h"
#include "base/version.h"
#include "updates/installer_launch.h"
#include "updates/minisign.h"
#include "updates/semantic_version.h"
#include "updates/update_environment.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace cv {

namespace {

class ReleaseChannel final : public UpdateChannel {
public:
    ReleaseChannel(UpdateClient client, std::string endpoint, std::string current, std::string_view public_key)
        : client_(std::move(client))
        , endpoint_(std::move(endpoint))
        , current_(std::move(current))
        , public_key_(public_key)
    {
    }

    Result<CheckAnswer> check() override
    {
        // Only a failed request ends here; what the reply's status means is decided by
        // answer_for_manifest.
        auto reply = CV_TRY(client_.get(endpoint_));
        return answer_for_manifest(reply, current_);
    }

    Result<std::string> download(const UpdateOffer& offer, const ChunkSink& on_chunk) override
    {
        auto reply = CV_TRY(client_.get(offer.url, on_chunk));
        // Without this test the body of an error page would be handed on as an installer.
        if (reply.status < 200 || reply.status > 299)
            return fail("Download request failed with status: " + std::to_string(reply.status));
        return std::move(reply.body);
    }

    Result<void> verify(std::string_view installer, const UpdateOffer& offer) override
    {
        return verify_installer(installer, offer, public_key_);
    }

private:
    UpdateClient client_;
    std::string endpoint_;
    std::string current_;
    std::string_view public_key_;
};

class ReleaseSelfUpdate final : public SelfUpdate {
public:
    ReleaseSelfUpdate(std::string_view public_key, ProgramFolders folders)
        : public_key_(public_key)
        , folders_(std::move(folders))
    {
    }

    Result<std::unique_ptr<UpdateChannel>> open_channel(std::string_view current) override
    {
        auto settings = CV_TRY(updater_settings(&environment_setting));
        // The address is checked before a client is made, so no request goes to one that is not
        // https.
        if (!is_https_address(settings.endpoint))
            return fail("the update address is not an https URL: " + settings.endpoint);
        auto client = UpdateClient::create({std::string(current), settings.extra_ca_pem});
        if (!client)
            return fail("CV_DESKTOP_UPDATE_CA " + settings.extra_ca_path.string() + ": " + client.error().message);
        return std::make_unique<ReleaseChannel>(std::move(*client), settings.endpoint, std::string(current), public_key_);
    }

    Result<void> install(const PendingUpdate& update, bool relaunch) override
    {
        // Verified again right before the start, so an install does not depend on the caller
        // having called verify on the channel, and the bytes checked are the bytes that are
        // launched.
        CV_TRY(verify_installer(update.installer, update.offer, public_key_));
        const auto& folder = folders_.program_folder;
        if (!folder)
            return fail("the program's folder cannot be found");
        std::error_code error;
        // The "uninstall" file marks a copy that the installer made and may replace. With the
        // error code, a path that cannot be examined counts as "no" instead of throwing.
        if (!std::filesystem::is_regular_file(*folder / "uninstall", error))
            return fail("this copy was not installed by the installer (no uninstall file beside it)");
        CV_TRY(start_installer(update.installer, InstallerStart{
            .temporary_folder = folders_.temporary_folder,
            .product = std::string(product_name),
            .version = update.offer.version,
            .relaunch = relaunch,
            .program_folder = *folder,
            .waits_for = ::getpid(),
        }));
        // The installer waits for this process to end before it replaces the program.
        std::fflush(stdout);
        std::fflush(stderr);
        // _Exit runs no exit handlers or static destructors and need not flush stdio, hence the
        // two flushes above. A successful install therefore never returns; callers only ever see
        // an error.
        std::_Exit(0);
    }

private:
    std::string_view public_key_;
    ProgramFolders folders_;
};

} // namespace

std::unique_ptr<SelfUpdate> release_self_update(std::string_view public_key, ProgramFolders folders)
{
    return std::make_unique<ReleaseSelfUpdate>(public_key, std::move(folders));
}

Result<CheckAnswer> answer_for_manifest(const UpdateReply& reply, std::string_view current)
{
    // Must come before the range test below, which would turn 404 into an error.
    if (reply.status == 404)
        return NoReleasePublished{};
    if (reply.status < 200 || reply.status > 299)
        return fail("the update manifest answered with status " + std::to_string(reply.status));
    auto offer = CV_TRY(read_update_manifest(reply.body));
    auto running = parse_semantic_version(current);
    if (!running)
        return fail("the running version " + std::string(current) + " is not a semantic version");
    // Only a higher version becomes an offer. With 1.3.0 running, a manifest for 1.3.0 or 1.2.9
    // answers UpToDate, so a check never offers a downgrade.
    if (compare_versions(*parse_semantic_version(offer.version), *running) <= 0)
        return UpToDate{};
    return offer;
}

// Key and signature are parsed anew on each call, and the first failure is the answer. Because the
// offer's version is passed on, a genuine signature of an older release is refused under a newer
// number.
Result<void> verify_installer(std::string_view installer, const UpdateOffer& offer, std::string_view public_key)
{
    auto key = CV_TRY(read_minisign_key(public_key));
    auto signature = CV_TRY(read_minisign_signature(offer.signature));
    return verify_minisign(installer, signature, key, offer.version);
}

} // namespace cv
