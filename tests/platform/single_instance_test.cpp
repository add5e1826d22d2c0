#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <thread>

using namespace cv;

namespace {

std::filesystem::path fresh_folder(const char* name)
{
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
    std::thread running([&] {
        pollfd entry{(*first)->listen_fd(), POLLIN, 0};
        if (::poll(&entry, 1, 5000) == 1)
            received = (*first)->accept_hand_over();
    });
    auto later = SingleInstance::claim(folder, HandOver{{"--x", "two words"}, "/some/folder", "token-1"});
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
        auto first = SingleInstance::claim(folder, {});
        ASSERT_TRUE(first);
    }
    auto next = SingleInstance::claim(folder, {});
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)->role(), SingleInstance::Role::running_instance);
    std::filesystem::remove_all(folder);
}
