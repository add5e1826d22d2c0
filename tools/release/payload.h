#pragma once

#include "base/error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

// What an installer carries: the version it installs and the files of the install folder.
//
// An installer file is the installer program, then the payload, then a trailer of 24 bytes:
// the payload's offset and length (64-bit little-endian each) and the text "CVINST01".
// The payload, all numbers little-endian:
//   u32 version length, the version
//   u32 entry count, then per entry:
//     u8 kind (1 file, 2 folder), u32 permission bits, u32 path length, the path,
//     and for a file: u64 size, the bytes
// Paths are relative, separated by "/", with no empty, "." or ".." part.
struct PayloadEntry {
    enum class Kind : uint8_t { file = 1, folder = 2 };
    Kind kind = Kind::file;
    uint32_t mode = 0644;
    std::string path;
    std::string bytes;
    bool operator==(const PayloadEntry&) const = default;
};

struct Payload {
    std::string version;
    std::vector<PayloadEntry> entries;
    bool operator==(const Payload&) const = default;
};

inline constexpr std::string_view installer_trailer_magic = "CVINST01";
inline constexpr size_t installer_trailer_size = 24;

bool is_payload_path(std::string_view path);

// The installer file: the program's bytes with the payload and the trailer after them.
std::string write_installer_file(std::string_view program, const Payload& payload);

// The payload of an installer file. Every count, length and offset is checked against the
// bytes that are there; the error says what is wrong, never quoting the file.
Result<Payload> read_installer_payload(std::string_view installer);

} // namespace cv
