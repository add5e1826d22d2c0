/*
 * Plays both the running instance and a later start inside one process, then checks how the folder
 * they meet in is chosen. The first claim on a folder becomes the running instance and listens; a
 * later claim passes its arguments to that listener and ends up as handed_over. The folder tests
 * change XDG_RUNTIME_DIR for the whole process and do not put it back.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <thread>

using namespace cv;

namespace {

std::filesystem::path fresh_folder(const char* name)
{
    // The process id keeps test runs at the same time apart, and remove_all clears what an earlier
    // run with the same id may have left.
    auto folder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

TEST(SingleInstance, ALaterStartHandsItsArgumentsToTheRunningInstance)
{
    auto folder = fresh_folder("cv-single");
    auto first = SingleInstance::claim(folder, {});
    ASSERT_TRUE(first) << first.error().message;
    ASSERT_EQ((*first)->role(), SingleInstance::Role::running_instance);

    std::optional<HandOver> received;
    // The accepting side needs its own thread because this one is busy in the later claim. poll
    // gives up after 5 seconds, so a connection that never comes leaves received empty instead of
    // blocking the test.
    std::thread running([&] {
        pollfd entry{(*first)->listen_fd(), POLLIN, 0};
        if (::poll(&entry, 1, 5000) == 1)
            received = (*first)->accept_hand_over();
    });
    auto later = SingleInstance::claim(folder, HandOver{{"--x", "two words"}, "/some/folder", "token-1"});
    // Joining comes before the assertions for two reasons: the thread writes received without a
    // lock, and a failed ASSERT returns early, which would destroy a joinable thread and terminate
    // the process.
    running.join();
    ASSERT_TRUE(later);
    EXPECT_EQ((*later)->role(), SingleInstance::Role::handed_over);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->arguments, (std::vector<std::string>{"--x", "two words"}));
    EXPECT_EQ(received->working_folder, "/some/folder");
    EXPECT_EQ(received->activation_token, "token-1");
    std::filesystem::remove_all(folder);
}

TEST(SingleInstance, ALaterStartEndsEvenWhenTheRunningInstanceDoesNotAnswer)
{
    auto folder = fresh_folder("cv-silent");
    auto first = SingleInstance::claim(folder, {});
    ASSERT_TRUE(first);
    auto started = std::chrono::steady_clock::now();
    // first holds the role but nobody calls accept_hand_over, so this claim has to stop waiting by
    // itself. It still reports handed_over and does not take over the role.
    auto later = SingleInstance::claim(folder, HandOver{{"a"}, "/", ""});
    ASSERT_TRUE(later);
    EXPECT_EQ((*later)->role(), SingleInstance::Role::handed_over);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    std::filesystem::remove_all(folder);
}

TEST(SingleInstance, TheRoleFreesWhenTheRunningInstanceEnds)
{
    auto folder = fresh_folder("cv-ended");
    {
        // Leaving this block destroys first, which gives up the role; while it lived, the next
        // claim on the folder would not become the running instance.
        auto first = SingleInstance::claim(folder, {});
        ASSERT_TRUE(first);
    }
    auto next = SingleInstance::claim(folder, {});
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)->role(), SingleInstance::Role::running_instance);
    std::filesystem::remove_all(folder);
}

TEST(SingleInstanceFolder, FallsBackFromAMissingRuntimeFolderToTheDataFolderThenToAPrivateShortOne)
{
    auto root = fresh_folder("cv-instance-folders");
    auto runtime = root / "run";
    auto data = root / "data" / "org.tindermoss.corvantis";
    auto short_root = root / "short";
    std::filesystem::create_directories(short_root);
    auto private_folder = short_root / ("cv-" + std::to_string(::getuid()));
    // A Unix socket address on Linux has room for 108 bytes of path, so a folder name of 120
    // characters cannot fit.
    auto long_data = root / std::string(120, 'd');

    struct Case {
        const char* what;
        std::optional<std::filesystem::path> runtime;
        std::optional<std::filesystem::path> data;
        std::filesystem::path expected;
    };
    std::filesystem::create_directories(runtime);
    // The rows share one short root and run in order: the first row that falls back to
    // private_folder finds it missing, and the later ones must accept the folder that is already
    // there.
    const Case cases[] = {
        {"the runtime folder", runtime, data, runtime},
        {"a runtime folder that does not exist", root / "gone", data, data},
        {"a runtime folder that is a file", root / "file", data, data},
        {"no runtime folder", std::nullopt, data, data},
        {"no data folder either", std::nullopt, std::nullopt, private_folder},
        {"a data folder too long for a socket", root / "gone", long_data, private_folder},
        {"a data folder that cannot be made", std::nullopt, root / "file" / "data", private_folder},
    };
    // This plain file serves two rows: as a runtime folder that is not a folder, and as a parent
    // under which no data folder can be made.
    std::ofstream(root / "file") << "not a folder";
    for (const auto& c : cases) {
        if (c.runtime)
            ::setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        auto folder = single_instance_folder(c.data, short_root);
        ASSERT_TRUE(folder) << c.what << ": " << folder.error().message;
        EXPECT_EQ(*folder, c.expected) << c.what;
    }
    // lstat describes the entry itself and not a link's target. The mask 0777 drops the file type
    // bits, leaving 0700, access for the owner alone.
    struct stat info {};
    ASSERT_EQ(::lstat(private_folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::filesystem::remove_all(root);
}

TEST(SingleInstanceFolder, RefusesAShortFolderThatIsALinkOrOpenToOthers)
{
    auto root = fresh_folder("cv-instance-refused");
    ::unsetenv("XDG_RUNTIME_DIR");
    // Has to be the same name that single_instance_folder builds from the short root and the user
    // id, so that the test can put an obstacle there first.
    auto private_folder = root / ("cv-" + std::to_string(::getuid()));
    auto elsewhere = root / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);

    // The target is a folder of this user with mode 0700, so following the link would show nothing
    // wrong; the link itself must be the reason to refuse.
    std::filesystem::create_directory_symlink(elsewhere, private_folder);
    auto linked = single_instance_folder(std::nullopt, root);
    ASSERT_FALSE(linked);
    EXPECT_EQ(linked.error().message, private_folder.string() + " is not a private folder of this user");

    std::filesystem::remove(private_folder);
    // The umask limits the mode a new folder gets, so the exact mode is set by chmod afterwards.
    std::filesystem::create_directory(private_folder);
    ::chmod(private_folder.c_str(), 0777);
    EXPECT_FALSE(single_instance_folder(std::nullopt, root));

    ::chmod(private_folder.c_str(), 0700);
    EXPECT_EQ(single_instance_folder(std::nullopt, root), private_folder);
    std::filesystem::remove_all(root);
}
