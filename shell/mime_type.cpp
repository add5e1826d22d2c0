/*
 * Picks a MIME type by comparing a file's leading bytes with a fixed signature table, then with a
 * few text openings, and falls back to the path's ending when nothing matches. Content therefore
 * outranks the name, except for SVG paths. The code works on constant tables alone, and the
 * returned views point at string literals, so they stay valid after the inputs are gone.
 */
#include "shell/mime_type.h"

#include <array>
#include <utility>

namespace cv {

namespace {

using namespace std::string_view_literals;

// Bytes expected at an offset of the file.
struct Magic {
    size_t offset;
    std::string_view bytes;
};

// A format matches when its first magic and, where it has one, its second are both present.
struct Signature {
    Magic first;
    // Left empty where one magic is enough: an empty magic at offset 0 matches any input, so no
    // flag is needed. RIFF files need it, as bytes 8 to 11 tell WebP, WAVE and AVI apart.
    Magic second;
    std::string_view mime_type;
};

// In checking order: executables, images, audio and video, fonts, documents, archives. No entry
// answers "text/plain": a text signature would only say that the bytes are text, and the path's
// ending says more.
constexpr auto signatures = std::to_array<Signature>({
    {{0, "\x7F" "ELF"sv}, {}, "application/x-executable"},
    {{0, "MZ"sv}, {}, "application/vnd.microsoft.portable-executable"},
    {{0, "\0asm"sv}, {}, "application/wasm"},
    {{0, "\x89PNG\r\n\x1A\n"sv}, {}, "image/png"},
    {{0, "\xFF\xD8\xFF"sv}, {}, "image/jpeg"},
    {{0, "GIF87a"sv}, {}, "image/gif"},
    {{0, "GIF89a"sv}, {}, "image/gif"},
    {{0, "RIFF"sv}, {8, "WEBP"sv}, "image/webp"},
    {{4, "ftypavif"sv}, {}, "image/avif"},
    {{0, "II*\0"sv}, {}, "image/tiff"},
    {{0, "MM\0*"sv}, {}, "image/tiff"},
    {{0, "\0\0\1\0"sv}, {}, "image/vnd.microsoft.icon"},
    {{0, "RIFF"sv}, {8, "WAVE"sv}, "audio/wav"},
    {{0, "OggS"sv}, {}, "audio/ogg"},
    {{0, "fLaC"sv}, {}, "audio/flac"},
    {{0, "MThd"sv}, {}, "audio/midi"},
    {{0, "ID3"sv}, {}, "audio/mpeg"},
    {{0, "\xFF\xFB"sv}, {}, "audio/mpeg"},
    {{0, "\xFF\xF3"sv}, {}, "audio/mpeg"},
    {{0, "\xFF\xF2"sv}, {}, "audio/mpeg"},
    {{4, "ftypM4A "sv}, {}, "audio/mp4"},
    {{4, "ftyp"sv}, {}, "video/mp4"},
    {{0, "\x1A\x45\xDF\xA3"sv}, {}, "video/webm"},
    {{0, "RIFF"sv}, {8, "AVI "sv}, "video/x-msvideo"},
    {{0, "wOFF"sv}, {}, "application/font-woff"},
    {{0, "wOF2"sv}, {}, "application/font-woff"},
    {{0, "\0\1\0\0\0"sv}, {}, "application/font-sfnt"},
    {{0, "OTTO"sv}, {}, "application/font-sfnt"},
    {{0, "%PDF-"sv}, {}, "application/pdf"},
    {{0, "{\\rtf"sv}, {}, "application/rtf"},
    {{0, "PK\3\4"sv}, {}, "application/zip"},
    {{0, "PK\5\6"sv}, {}, "application/zip"},
    {{0, "PK\7\x08"sv}, {}, "application/zip"},
    {{0, "\x1F\x8B"sv}, {}, "application/gzip"},
    {{0, "BZh"sv}, {}, "application/x-bzip2"},
    {{0, "7z\xBC\xAF\x27\x1C"sv}, {}, "application/x-7z-compressed"},
    {{0, "\xFD" "7zXZ\0"sv}, {}, "application/x-xz"},
    {{0, "\x28\xB5\x2F\xFD"sv}, {}, "application/zstd"},
    {{257, "ustar"sv}, {}, "application/x-tar"},
});

// Tags that mark HTML when they start the text, each followed by a space or ">".
constexpr auto html_tags = std::to_array<std::string_view>({
    "<!doctype html", "<html", "<head", "<script", "<iframe", "<h1", "<div", "<font", "<table",
    "<a", "<style", "<title", "<b", "<body", "<br", "<p",
});

// The names carry no dot and are matched in exact case, so "JS" finds no entry.
constexpr auto endings = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"bin", "application/octet-stream"},
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
});

bool has_magic(std::string_view bytes, Magic magic)
{
    // The size check comes first because substr throws when the offset lies beyond the end; a file
    // shorter than 257 bytes is simply no tar archive.
    return bytes.size() >= magic.offset && bytes.substr(magic.offset).starts_with(magic.bytes);
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is folded, so the prefix must already be in lower case, as the tags in the table
// are.
bool starts_with_folded(std::string_view text, std::string_view lower_prefix)
{
    if (text.size() < lower_prefix.size())
        return false;
    for (size_t i = 0; i < lower_prefix.size(); ++i) {
        if (lower(text[i]) != lower_prefix[i])
            return false;
    }
    return true;
}

bool is_html(std::string_view bytes)
{
    size_t start = bytes.find_first_not_of(" \t\n\f\r"sv);
    if (start == std::string_view::npos)
        return false;
    auto text = bytes.substr(start);
    if (text.starts_with("<!--"))
        return true;
    for (auto tag : html_tags) {
        // The size test guards the index after it. The character behind the tag keeps "<b" from
        // matching "<button"; in "<!DOCTYPE html>" the tag takes 14 characters and the one at
        // index 14 is ">".
        if (starts_with_folded(text, tag) && text.size() > tag.size()
            && (text[tag.size()] == ' ' || text[tag.size()] == '>'))
            return true;
    }
    return false;
}

std::string_view signature_type(std::string_view bytes)
{
    // The first match wins, so narrow entries must stand before wide ones: "ftypavif" and "ftypM4A
    // " come before the plain "ftyp", which would otherwise call both video/mp4.
    for (const auto& signature : signatures) {
        if (has_magic(bytes, signature.first) && has_magic(bytes, signature.second))
            return signature.mime_type;
    }
    if (is_html(bytes))
        return "text/html";
    if (bytes.starts_with("<?xml"))
        return "text/xml";
    if (bytes.starts_with("#!"))
        return "text/x-shellscript";
    return {};
}

std::string_view ending_type(std::string_view path)
{
    size_t dot = path.rfind('.');
    // Without a dot the whole path is taken as the ending: "assets/main.js" gives "js", while
    // "play" is looked up as it is, matches nothing and becomes text/html.
    auto ending = dot == std::string_view::npos ? path : path.substr(dot + 1);
    for (const auto& [name, mime_type] : endings) {
        if (name == ending)
            return mime_type;
    }
    return "text/html";
}

} // namespace

std::string_view mime_type_for(std::string_view bytes, std::string_view path)
{
    // An SVG is text that may open with "<?xml" or a comment, which the byte checks would report
    // as text/xml or text/html.
    if (!path.ends_with(".svg")) {
        auto detected = signature_type(bytes);
        if (!detected.empty())
            return detected;
    }
    return ending_type(path);
}

} // namespace cv
