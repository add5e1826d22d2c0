/*
 * Checks the payload that an installer file carries behind its program: written and read back,
 * refused when damaged, and limited to paths inside the install folder. `put`, `header`, `entry`
 * and `around` build payloads by hand, so a test can break one field at a time.
 */
#include "tools/release/payload.h"

#include <gtest/gtest.h>

using namespace cv;

namespace {

// The literal is split after `\x7f` because E would count as another hex digit, and the length 7
// keeps the NUL from ending it.
const Payload sample{"0.2.27",
    {
        {PayloadEntry::Kind::file, 0755, "corvantis", std::string("\x7f" "ELF\0\1\2", 7)},
        {PayloadEntry::Kind::folder, 0755, "icons", {}},
        {PayloadEntry::Kind::file, 0644, "icons/icon.png", "png"},
        {PayloadEntry::Kind::file, 0755, "uninstall", "#!/bin/sh\n"},
    }};

// Appends the lowest `bytes` bytes, low byte first: 6 in 4 bytes is 06 00 00 00.
void put(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An installer file around a payload written by hand.
std::string around(const std::string& payload)
{
    std::string file = "program" + payload;
    // The trailer is 24 bytes: the payload's offset (7, the length of `program`), its size and an
    // 8-byte mark.
    put(file, 7, 8);
    put(file, payload.size(), 8);
    return file + "CVINST01";
}

std::string header(uint32_t entries)
{
    std::string out;
    put(out, 6, 4);
    out += "0.2.27";
    put(out, entries, 4);
    return out;
}

// Ends with the path. For a file, kind 1, an 8-byte length and the contents come next, which the
// caller adds or leaves out on purpose.
std::string entry(uint8_t kind, uint32_t mode, const std::string& path)
{
    std::string out;
    put(out, kind, 1);
    put(out, mode, 4);
    put(out, path.size(), 4);
    return out + path;
}

} // namespace

TEST(InstallerPayload, ReadsBackWhatWasWritten)
{
    auto file = write_installer_file("the installer program", sample);
    EXPECT_TRUE(file.starts_with("the installer program"));
    auto payload = read_installer_payload(file);
    ASSERT_TRUE(payload) << payload.error().message;
    EXPECT_EQ(*payload, sample);
}

TEST(InstallerPayload, RefusesDamagedFiles)
{
    auto good = write_installer_file("program", sample);
    std::string moved_offset = good;
    // Lowest byte of the offset in the 24-byte trailer. With one more, offset plus size no longer
    // end where the trailer begins.
    moved_offset[good.size() - 24] += 1;
    struct Case {
        const char* name;
        std::string file;
        const char* error;
    };
    // Mode 01777 has a bit above 0777, and the length ff ff ff ff 00 00 00 00 claims 4294967295
    // bytes where none follow.
    const Case cases[] = {
        {"no trailer", "just a program", "the installer carries no payload"},
        {"cut short", good.substr(0, good.size() - 100), "the installer carries no payload"},
        {"cut at the front", good.substr(1), "the installer's trailer does not fit the file"},
        {"offset moved", moved_offset, "the installer's trailer does not fit the file"},
        {"more entries than bytes", around(header(1'000'000)), "the installer's payload claims more entries than it holds"},
        {"an entry cut short", around(header(1) + entry(1, 0644, "a")), "the installer's payload ends early"},
        {"a file longer than the payload", around(header(1) + entry(1, 0644, "a") + std::string("\xff\xff\xff\xff\0\0\0\0", 8)),
            "the installer's payload ends early"},
        {"an unknown kind", around(header(1) + entry(3, 0644, "a")), "an entry of the installer's payload has an unknown kind"},
        {"a bad mode", around(header(1) + entry(2, 01777, "a")), "an entry of the installer's payload has a bad mode"},
        {"a path out of the folder", around(header(1) + entry(2, 0755, "../x")), "an entry of the installer's payload has a bad path"},
        {"bytes after the entries", around(header(0) + "x"), "the installer's payload has bytes after its entries"},
    };
    for (const auto& c : cases) {
        auto payload = read_installer_payload(c.file);
        EXPECT_EQ(payload ? "accepted" : payload.error().message, c.error) << c.name;
    }
}

TEST(InstallerPayload, KeepsPathsInsideTheFolder)
{
    // Dots matter only as a whole part between slashes, so `..a` and `a..b` are ordinary names.
    for (auto path : {"corvantis", "icons/icon.png", "a/b/c", "..a", "a..b"})
        EXPECT_TRUE(is_payload_path(path)) << path;
    for (auto path : {"", "/etc/passwd", "a//b", "a/", "./a", "a/./b", "..", "a/../b", "a/.."})
        EXPECT_FALSE(is_payload_path(path)) << path;
    EXPECT_FALSE(is_payload_path(std::string("a\0b", 3)));
}
