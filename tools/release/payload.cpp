/*
 * Appends a payload to a program file and reads it back. The order is program, version, entry
 * count, entries, then a trailer of payload offset, payload length and magic, so reading starts
 * from the file's end and needs no knowledge of the program's size. write_installer_file and the
 * reading side must keep the same field order and widths. Lengths are checked against the bytes
 * that remain before they are used, and the first failure refuses the whole payload.
 */
#include "tools/release/payload.h"

namespace cv {

namespace {

// Both limits are enforced only in reading, so whoever builds a payload has to stay within them.
constexpr uint32_t path_limit = 4096;
constexpr uint32_t version_limit = 64;

void put_number(std::string& out, uint64_t value, int bytes)
{
    // Lowest byte first: 258 in 4 bytes is 02 01 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void put_text(std::string& out, std::string_view text)
{
    put_number(out, text.size(), 4);
    out.append(text);
}

// A bounds-checked little-endian reader over the payload.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    Result<uint64_t> number(int bytes)
    {
        if (rest_.size() < static_cast<size_t>(bytes))
            return fail("the installer's payload ends early");
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint64_t>(static_cast<unsigned char>(rest_[static_cast<size_t>(i)])) << (8 * i);
        rest_.remove_prefix(static_cast<size_t>(bytes));
        return value;
    }

    Result<std::string> bytes(uint64_t count)
    {
        // Compared as 64 bits before the cast, so a huge count is refused and not cut down to a
        // small one.
        if (rest_.size() < count)
            return fail("the installer's payload ends early");
        std::string taken(rest_.substr(0, static_cast<size_t>(count)));
        rest_.remove_prefix(static_cast<size_t>(count));
        return taken;
    }

    Result<std::string> text(uint32_t limit)
    {
        auto length = CV_TRY(number(4));
        if (length > limit)
            return fail("a text in the installer's payload is too long");
        return bytes(length);
    }

    bool at_end() const { return rest_.empty(); }
    size_t left() const { return rest_.size(); }

private:
    // What is still unread. It only points into the caller's bytes, which must outlive the reader.
    std::string_view rest_;
};

Result<PayloadEntry> read_entry(Reader& reader)
{
    PayloadEntry entry;
    auto kind = CV_TRY(reader.number(1));
    // Checked before the cast below, which would itself take a number that names no kind.
    if (kind != 1 && kind != 2)
        return fail("an entry of the installer's payload has an unknown kind");
    entry.kind = static_cast<PayloadEntry::Kind>(kind);
    auto mode = CV_TRY(reader.number(4));
    // Only permission bits pass; the set-user-ID, set-group-ID and sticky bits lie above 0777.
    if (mode > 0777)
        return fail("an entry of the installer's payload has a bad mode");
    entry.mode = static_cast<uint32_t>(mode);
    entry.path = CV_TRY(reader.text(path_limit));
    if (!is_payload_path(entry.path))
        return fail("an entry of the installer's payload has a bad path");
    if (entry.kind == PayloadEntry::Kind::file)
        entry.bytes = CV_TRY(reader.bytes(CV_TRY(reader.number(8))));
    return entry;
}

} // namespace

bool is_payload_path(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    for (;;) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        // An empty part comes from "a//b" or a closing "/", and ".." would lead out of the unpack
        // folder.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        path.remove_prefix(slash + 1);
    }
}

std::string write_installer_file(std::string_view program, const Payload& payload)
{
    std::string out(program);
    size_t start = out.size();
    put_text(out, payload.version);
    put_number(out, payload.entries.size(), 4);
    for (const auto& entry : payload.entries) {
        put_number(out, static_cast<uint8_t>(entry.kind), 1);
        put_number(out, entry.mode, 4);
        put_text(out, entry.path);
        if (entry.kind == PayloadEntry::Kind::file) {
            put_number(out, entry.bytes.size(), 8);
            out.append(entry.bytes);
        }
    }
    size_t length = out.size() - start;
    put_number(out, start, 8);
    put_number(out, length, 8);
    out.append(installer_trailer_magic);
    return out;
}

Result<Payload> read_installer_payload(std::string_view installer)
{
    if (installer.size() < installer_trailer_size || !installer.ends_with(installer_trailer_magic))
        return fail("the installer carries no payload");
    Reader trailer(installer.substr(installer.size() - installer_trailer_size));
    auto offset = CV_TRY(trailer.number(8));
    auto length = CV_TRY(trailer.number(8));
    size_t room = installer.size() - installer_trailer_size;
    // The offset is tested first so that room - offset cannot wrap. With 1000 program bytes and
    // 200 of payload, room is 1200 and the length must be 200.
    if (offset > room || length != room - offset)
        return fail("the installer's trailer does not fit the file");
    Reader reader(installer.substr(static_cast<size_t>(offset), static_cast<size_t>(length)));
    Payload payload;
    payload.version = CV_TRY(reader.text(version_limit));
    // With 25 bytes left a count of 3 is refused: kind 1, mode 4, path length 4 and one path byte
    // make the 10 of the smallest entry.
    auto count = CV_TRY(reader.number(4));
    // Each entry takes at least 10 bytes, so a count the payload cannot hold is refused
    // before anything is reserved for it.
    if (count > reader.left() / 10)
        return fail("the installer's payload claims more entries than it holds");
    for (uint64_t i = 0; i < count; ++i)
        payload.entries.push_back(CV_TRY(read_entry(reader)));
    if (!reader.at_end())
        return fail("the installer's payload has bytes after its entries");
    return payload;
}

} // namespace cv
