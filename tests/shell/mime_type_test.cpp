/*
 * Checks the media type chosen for a file from its bytes and its path. Together the tests show the
 * order of the decision: an `.svg` ending settles it first, then signatures or HTML tags in the
 * bytes, and last a table of endings with `text/html` for the rest. Each test fills a list of
 * `MimeCase` and hands it to `expect_types`.
 */
#include "shell/mime_type.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace cv {
namespace {

using namespace std::string_view_literals;

struct MimeCase {
    std::string_view bytes;
    std::string_view path;
    std::string_view mime_type;
};

void expect_types(std::span<const MimeCase> cases)
{
    for (const auto& c : cases) {
        EXPECT_EQ(mime_type_for(c.bytes, c.path), c.mime_type)
            << "path \"" << c.path << "\", bytes \"" << c.bytes.substr(0, 16) << "\"";
    }
}

TEST(MimeTypeFor, ContentSignaturesComeBeforeThePathEnding)
{
    // Paths such as `app.js` or `x.txt` would give another type by themselves, so a match shows
    // that the bytes decided. The `sv` suffix keeps the NUL bytes, at which a view made from a
    // plain literal would end. The last three fall back to `.css`: four zero bytes lack the 1 of
    // an icon, an empty file has nothing to match, and RIFF needs a known format name at offset 8.
    const MimeCase cases[] = {
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv, "icon.png", "image/png"},
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv, "app.js", "image/png"},
        {"GIF89a\1\0\1\0"sv, "x.bin", "image/gif"},
        {"GIF87a\1\0\1\0"sv, "x.bin", "image/gif"},
        {"\xFF\xD8\xFF\xE0\0\x10JFIF"sv, "x.bin", "image/jpeg"},
        {"RIFF\x24\0\0\0WEBPVP8 "sv, "x.bin", "image/webp"},
        {"\0\0\1\0\1\0\x10\x10"sv, "x.bin", "image/vnd.microsoft.icon"},
        {"wOF2\0\1\0\0"sv, "alegreya-latin-BG9rTJo4.woff2", "application/font-woff"},
        {"wOFF\0\1\0\0"sv, "font.woff", "application/font-woff"},
        {"\0\1\0\0\0\x10\0\x80"sv, "inter-400.ttf", "application/font-sfnt"},
        {"OTTO\0\x0B\0\x80"sv, "font.otf", "application/font-sfnt"},
        {"%PDF-1.7\n"sv, "x.txt", "application/pdf"},
        {"PK\3\4\x14\0\0\0"sv, "x.txt", "application/zip"},
        {"\x1F\x8B\x08\0"sv, "x.txt", "application/gzip"},
        {"\x7F" "ELF\2\1\1\0"sv, "x.txt", "application/x-executable"},
        {"MZ\x90\0\3\0"sv, "x.txt", "application/vnd.microsoft.portable-executable"},
        {"\0asm\1\0\0\0"sv, "x.txt", "application/wasm"},
        {"RIFF\x24\0\0\0WAVEfmt "sv, "x.txt", "audio/wav"},
        {"OggS\0\2\0\0"sv, "x.txt", "audio/ogg"},
        {"ID3\4\0\0\0\0"sv, "x.txt", "audio/mpeg"},
        {"\0\0\0\x20" "ftypisom\0\0\2\0"sv, "x.txt", "video/mp4"},
        {"<?xml version=\"1.0\"?><a/>"sv, "x.txt", "text/xml"},
        {"#!/bin/sh\necho\n"sv, "x.txt", "text/x-shellscript"},
        {"\0\0\0\0"sv, "x.css", "text/css"},
        {""sv, "x.css", "text/css"},
        {"RIFF\x24\0\0\0XXXX"sv, "x.css", "text/css"},
    };
    expect_types(cases);
}

TEST(MimeTypeFor, HtmlTagsAfterWhiteSpaceInAnyCaseGiveHtml)
{
    // `.js` and `.txt` have types of their own, so `text/html` for them comes from the tag. White
    // space in front is skipped and case is ignored. The JSON manifest matches no tag; it gets
    // `text/html` because its ending isn't in the table, while `build.json` goes by its ending.
    const MimeCase cases[] = {
        {"<!doctype html>\n<html>", "manifest.webmanifest", "text/html"},
        {"<!DOCTYPE HTML>", "x.js", "text/html"},
        {" \t\r\n\f<HtMl lang=\"en\">", "x.js", "text/html"},
        {"<head>", "x.js", "text/html"},
        {"<script>", "x.js", "text/html"},
        {"<body>", "x.js", "text/html"},
        {"<div class=x>", "x.js", "text/html"},
        {"<p>", "x.txt", "text/html"},
        {"<title>", "x.txt", "text/html"},
        {"<style>", "x.txt", "text/html"},
        {"<table>", "x.txt", "text/html"},
        {"<a href=\"/\">", "x.txt", "text/html"},
        {"<br>", "x.txt", "text/html"},
        {"<H1>", "x.txt", "text/html"},
        {"<font>", "x.txt", "text/html"},
        {"<iframe src=x>", "x.txt", "text/html"},
        {"<!-- comment", "x.txt", "text/html"},
        // A tag must end at a space or ">": these are other tags or no tag at all.
        {"<abbr>", "x.txt", "text/plain"},
        {"<htmlx>", "x.txt", "text/plain"},
        {"<html", "x.txt", "text/plain"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\">", "x.txt", "text/plain"},
        {"x <html>", "x.txt", "text/plain"},
        {"{\"name\":\"Corvantis\"}", "manifest.webmanifest", "text/html"},
        {"{\"version\":\"0.2.26\"}", "build.json", "application/json"},
    };
    expect_types(cases);
}

TEST(MimeTypeFor, SvgGoesByItsEndingOnly)
{
    // The ending wins even over a PNG signature or an `<html>` tag, both of which decide for other
    // endings.
    const MimeCase cases[] = {
        {"<?xml version=\"1.0\"?><svg/>", "icon.svg", "image/svg+xml"},
        {"<html>", "icon.svg", "image/svg+xml"},
        {"\x89PNG\r\n\x1A\n"sv, "assets/icon.svg", "image/svg+xml"},
    };
    expect_types(cases);
}

TEST(MimeTypeFor, EndingTableWithHtmlForAnythingElse)
{
    // A lone `x` matches no signature or tag, so only the path counts. `a.png` gets the fallback
    // because PNG is recognised by its bytes, not its ending. For `assets.v2/main` the ending is
    // `v2/main`, which the table doesn't know.
    const MimeCase cases[] = {
        {"x", "a.bin", "application/octet-stream"},
        {"x", "a.css", "text/css"},
        {"x", "a.less", "text/css"},
        {"x", "a.sass", "text/css"},
        {"x", "a.styl", "text/css"},
        {"x", "a.csv", "text/csv"},
        {"x", "a.html", "text/html"},
        {"x", "a.ico", "image/vnd.microsoft.icon"},
        {"x", "assets/main-CGbWuEgT.js", "text/javascript"},
        {"x", "a.mjs", "text/javascript"},
        {"x", "whats-new.json", "application/json"},
        {"x", "a.jsonld", "application/ld+json"},
        {"x", "a.mp4", "video/mp4"},
        {"x", "a.rtf", "application/rtf"},
        {"x", "a.svg", "image/svg+xml"},
        {"x", "share/OFL-Inter.txt", "text/plain"},
        {"x", "manifest.webmanifest", "text/html"},
        {"x", "a.png", "text/html"},
        {"x", "how-to-play", "text/html"},
        {"x", "", "text/html"},
        {"x", "a.", "text/html"},
        // Without a dot the whole path is the ending; after the last dot, folders are part of it.
        {"x", "css", "text/css"},
        {"x", "assets.v2/main", "text/html"},
    };
    expect_types(cases);
}

} // namespace
} // namespace cv
