#include "updates/semantic_version.h"

#include "base/http_text.h"

#include <optional>
#include <tuple>

namespace cv {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool all_digits(std::string_view text)
{
    for (char c : text) {
        if (!is_digit(c))
            return false;
    }
    return true;
}

// A numeric part: digits only, no leading zero, fits in 64 bits.
std::optional<uint64_t> parse_number(std::string_view text)
{
    if (text.empty() || !all_digits(text) || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    return read_unsigned_decimal(text);
}

// Splits at "."; every piece must be a non-empty run of identifier characters.
std::optional<std::vector<std::string>> identifiers(std::string_view text)
{
    std::vector<std::string> pieces;
    for (;;) {
        auto dot = text.find('.');
        auto piece = text.substr(0, dot);
        if (piece.empty())
            return std::nullopt;
        for (char c : piece) {
            if (!is_identifier_char(c))
                return std::nullopt;
        }
        pieces.emplace_back(piece);
        if (dot == std::string_view::npos)
            return pieces;
        text.remove_prefix(dot + 1);
    }
}

std::strong_ordering compare_identifiers(const std::string& a, const std::string& b)
{
    bool a_numeric = all_digits(a);
    bool b_numeric = all_digits(b);
    if (a_numeric && b_numeric) {
        // No leading zeros, so the longer number is the larger one.
        if (a.size() != b.size())
            return a.size() <=> b.size();
        return a <=> b;
    }
    if (a_numeric != b_numeric)
        return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    return a <=> b;
}

} // namespace

Result<SemanticVersion> parse_semantic_version(std::string_view text)
{
    auto refused = [] { return fail("not a semantic version"); };
    if (text.empty() || text.size() > semantic_version_limit)
        return refused();
    SemanticVersion version;
    auto plus = text.find('+');
    if (plus != std::string_view::npos) {
        auto build = text.substr(plus + 1);
        if (!identifiers(build))
            return refused();
        version.build = std::string(build);
        text = text.substr(0, plus);
    }
    auto hyphen = text.find('-');
    if (hyphen != std::string_view::npos) {
        auto pre_release = identifiers(text.substr(hyphen + 1));
        if (!pre_release)
            return refused();
        for (const auto& identifier : *pre_release) {
            if (all_digits(identifier) && !parse_number(identifier))
                return refused();
        }
        version.pre_release = std::move(*pre_release);
        text = text.substr(0, hyphen);
    }
    uint64_t* parts[] = {&version.major, &version.minor, &version.patch};
    for (size_t i = 0; i < 3; ++i) {
        auto dot = text.find('.');
        if ((i < 2) == (dot == std::string_view::npos))
            return refused();
        auto number = parse_number(text.substr(0, dot));
        if (!number)
            return refused();
        *parts[i] = *number;
        text.remove_prefix(i < 2 ? dot + 1 : text.size());
    }
    return version;
}

std::strong_ordering compare_versions(const SemanticVersion& a, const SemanticVersion& b)
{
    if (auto order = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); order != 0)
        return order;
    bool a_is_release = a.pre_release.empty();
    bool b_is_release = b.pre_release.empty();
    if (a_is_release || b_is_release)
        return a_is_release <=> b_is_release;
    for (size_t i = 0; i < a.pre_release.size() && i < b.pre_release.size(); ++i) {
        if (auto order = compare_identifiers(a.pre_release[i], b.pre_release[i]); order != 0)
            return order;
    }
    return a.pre_release.size() <=> b.pre_release.size();
}

} // namespace cv
