/*
 * Writes and removes the menu entry and icons of an install under the user's data home. Writing
 * takes the square PNG icons out of the payload, files each under its pixel size, and puts the
 * entry down last. Removing first compares the entry's Exec line with the one this install would
 * have, built by the same exec_value, so a change to the quoting also decides which existing
 * entries are still recognised.
 */
#include "tools/release/desktop_files.h"

#include "base/atomic_file.h"
#include "base/utf8.h"
#include "base/version.h"
#include "base/whole_file.h"

#include <system_error>

namespace cv {

namespace {

constexpr std::string_view program_name = "corvantis";

std::filesystem::path entry_path(const std::filesystem::path& data_home)
{
    return data_home / "applications" / (std::string(app_identifier) + ".desktop");
}

std::filesystem::path hicolor_folder(const std::filesystem::path& data_home)
{
    return data_home / "icons" / "hicolor";
}

std::string icon_file_name()
{
    return std::string(app_identifier) + ".png";
}

// Reads four bytes, the first as the highest: 00 00 01 00 gives 256. The caller must make sure
// that all four lie within the bytes.
uint32_t big_endian(std::string_view bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

Result<void> write_beside(const std::filesystem::path& target, std::string_view bytes)
{
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error)
        return fail("cannot make " + target.parent_path().string() + ": " + error.message());
    auto written = write_atomically(target, bytes);
    if (!written)
        return fail("cannot write " + target.string() + ": " + written.error().message);
    return {};
}

} // namespace

std::optional<std::pair<uint32_t, uint32_t>> png_size(std::string_view bytes)
{
    // The signature, then the IHDR chunk: length 13, type, width, height.
    constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    // Signature 8, length 4, type 4, width 4 and height 4 make 24 bytes, so the reads at 16 and 20
    // stay in range.
    if (bytes.size() < 24 || !bytes.starts_with(signature) || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    uint32_t width = big_endian(bytes, 16);
    uint32_t height = big_endian(bytes, 20);
    if (width == 0 || height == 0)
        return std::nullopt;
    return std::pair{width, height};
}

std::optional<std::string> exec_value(const std::filesystem::path& program)
{
    const std::string& path = program.native();
    if (!is_valid_utf8(path))
        return std::nullopt;
    // Inside the quotes '"', '`', '$' and '\' take a backslash; '%' is written "%%"; then the
    // string rules of the format double every backslash once more.
    std::string value = "\"";
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return std::nullopt;
        // Two backslashes stand for one after the string rules, and that one escapes the
        // character: a$b becomes a\\$b.
        if (c == '"' || c == '`' || c == '$')
            value += "\\\\";
        // With the character itself added below this makes four backslashes, which the string
        // rules halve to an escaped one.
        if (c == '\\')
            value += "\\\\\\";
        if (c == '%')
            value += '%';
        value += c;
    }
    return value + "\"";
}

Result<std::string> desktop_entry_text(const std::filesystem::path& install_folder)
{
    auto exec = exec_value(install_folder / program_name);
    if (!exec)
        return fail("the install's path " + install_folder.string() + " cannot go into a desktop entry");
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Corvantis\n"
           "Comment=Play Corvantis: the game's page and art on this computer, the game on the live server\n"
           "Exec="
        + *exec
        + "\n"
          "Icon="
        + std::string(app_identifier)
        + "\n"
          "Terminal=false\n"
          "Categories=Game;\n"
          "StartupNotify=true\n"
          "StartupWMClass="
        + std::string(app_identifier) + "\n";
}

Result<int> write_desktop_files(const std::filesystem::path& data_home, const std::filesystem::path& install_folder,
    const Payload& payload)
{
    int icons = 0;
    for (const auto& entry : payload.entries) {
        auto path = std::filesystem::path(entry.path);
        // Files directly in "icons" count; "icons/old/a.png" has the parent "icons/old" and is
        // passed over.
        if (entry.kind != PayloadEntry::Kind::file || path.parent_path() != "icons")
            continue;
        auto size = png_size(entry.bytes);
        if (!size || size->first != size->second)
            continue;
        // A 256 by 256 image goes into "256x256". Two images of one size share a path, so the
        // later replaces the earlier and both are counted.
        auto folder = std::to_string(size->first) + "x" + std::to_string(size->second);
        CV_TRY(write_beside(hicolor_folder(data_home) / folder / "apps" / icon_file_name(), entry.bytes));
        ++icons;
    }
    CV_TRY(write_beside(entry_path(data_home), CV_TRY(desktop_entry_text(install_folder))));
    return icons;
}

Result<void> remove_desktop_files(const std::filesystem::path& data_home, const std::filesystem::path& install_folder)
{
    std::error_code error;
    auto entry = entry_path(data_home);
    if (std::filesystem::exists(std::filesystem::symlink_status(entry, error))) {
        auto text = read_whole_file(entry, 1 << 20);
        auto exec = exec_value(install_folder / program_name);
        // The added newline lets the Exec line match even as the first line, and the newlines
        // around it demand the whole line. An entry that cannot be read is treated like another
        // install's and stays, with the icons.
        if (!text || !exec || !("\n" + *text).contains("\nExec=" + *exec + "\n"))
            return {};
        if (!std::filesystem::remove(entry, error) && error)
            return fail("cannot remove " + entry.string() + ": " + error.message());
    }
    auto hicolor = hicolor_folder(data_home);
    if (!std::filesystem::is_directory(hicolor, error))
        return {};
    for (const auto& size : std::filesystem::directory_iterator(hicolor, error)) {
        auto icon = size.path() / "apps" / icon_file_name();
        std::error_code ignored;
        // Icons are removed from every size folder because this call has no payload to tell which
        // were written; a failure leaves that icon and goes on.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(icon, ignored)))
            std::filesystem::remove(icon, ignored);
    }
    return {};
}

} // namespace cv
