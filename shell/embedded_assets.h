#pragma once

#include "shell/mime_type.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cv {

// One file of the web client: its path inside the web build ("/index.html",
// "/assets/main-CGbWuEgT.js") and its bytes as one Brotli stream.
struct EmbeddedAssetEntry {
    std::string_view key;
    std::string_view compressed;
};

// The embedded web client: entries sorted by key byte-wise, each key once.
using EmbeddedAssetTable = std::span<const EmbeddedAssetEntry>;

// A file as the page gets it: decompressed bytes and their MIME type, and the entry's stored
// Brotli stream.
struct EmbeddedFile {
    std::string bytes;
    std::string mime_type;
    std::string_view compressed;
};

// The table generated from the web build when the program is built.
EmbeddedAssetTable builtin_asset_table();

// The request path's file: the path itself, then with ".html", then with "/index.html", and
// "index.html" last. Nothing only when "/index.html" is missing or damaged. Safe to call from
// any thread.
std::optional<EmbeddedFile> resolve_asset(EmbeddedAssetTable table, std::string_view path);
std::optional<EmbeddedFile> resolve_asset(std::string_view path);

// The table key of a candidate path: "/" and its components joined with "/", where both "/" and
// "\" separate components, and empty and inner "." components are dropped.
std::string asset_key(std::string_view candidate);

// The decompressed bytes of the entry with the key; nothing if it is absent or damaged. Every
// call decompresses the entry again.
std::optional<std::string> lookup_asset(EmbeddedAssetTable table, std::string_view key);
std::optional<std::string> lookup_asset(std::string_view key);

} // namespace cv
