#include "base/append_file.h"
#include "base/file_descriptor.h"
#include "base/whole_file.h"
#include "tests/fakes/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace cv;
using cv::test::TempFolder;

namespace {

void write(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

bool is_open_descriptor(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

} // namespace

TEST(ReadWholeFile, GivesARegularFilesBytesAndTheReasonItCannot)
{
    TempFolder folder;
    write(folder.path() / "three", "abc");
    write(folder.path() / "empty", "");
    ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "folder");

    struct Case {
        std::string name;
        uint64_t limit;
        std::string bytes_or_error;
        bool read;
    };
    std::vector<Case> cases{
        {"three", 3, "abc", true},
        {"empty", 0, "", true},
        {"three", 2, "larger than 2 bytes", false},
        {"missing", 10, "No such file or directory", false},
        {"folder", 10, "Is a directory", false},
        // Opened without blocking, so a FIFO never holds the reader.
        {"fifo", 10, "not a regular file", false},
    };
    for (const auto& c : cases) {
        auto bytes = read_whole_file(folder.path() / c.name, c.limit);
        EXPECT_EQ(bytes.has_value(), c.read) << c.name;
        EXPECT_EQ(bytes ? *bytes : bytes.error().message, c.bytes_or_error) << c.name;
    }
}

TEST(ReadableFile, ReadsPartsAndRefusesOnesBeyondItsEnd)
{
    TempFolder folder;
    write(folder.path() / "digits", "0123456789");
    auto file = ReadableFile::open(folder.path() / "digits");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 10u);
    EXPECT_EQ(file->read(3, 4), "3456");
    EXPECT_EQ(file->read(9, 2).error().message, "the file ends early");
    EXPECT_TRUE(file->ends_at_size());
    std::ofstream(folder.path() / "digits", std::ios::app) << "x";
    EXPECT_FALSE(file->ends_at_size());
}

TEST(AppendToFile, AddsToTheEndAndCreatesTheFileForItsOwnerOnly)
{
    TempFolder folder;
    auto path = folder.path() / "log";
    ASSERT_TRUE(append_to_file(path, "one\n"));
    ASSERT_TRUE(append_to_file(path, "two\n"));
    EXPECT_EQ(read_whole_file(path), "one\ntwo\n");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(append_to_file(folder.path() / "no" / "log", "x").error().message, "No such file or directory");
}

TEST(FileDescriptor, ClosesWhatItOwnsOnceAndNothingItReleased)
{
    int first = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int second = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    {
        FileDescriptor owner(first);
        FileDescriptor other(second);
        owner = std::move(other);
        EXPECT_FALSE(is_open_descriptor(first)) << "replaced, so closed";
        EXPECT_EQ(owner.get(), second);
        EXPECT_FALSE(other.is_open());
        FileDescriptor moved(std::move(owner));
        EXPECT_EQ(moved.get(), second);
        EXPECT_EQ(moved.release(), second);
        EXPECT_TRUE(moved.close()) << "closing nothing succeeds";
    }
    EXPECT_TRUE(is_open_descriptor(second)) << "released, so left open";
    FileDescriptor last(second);
    EXPECT_TRUE(last.close());
    EXPECT_FALSE(is_open_descriptor(second));
    EXPECT_FALSE(last.is_open());
}
