/*
 * Turns the text of a request head into its parts and answers the questions the server has about
 * it: how the body is delimited, whether the connection stays open and whether brotli may be sent.
 * Parsing comes first and copies everything into a RequestHead; the other functions read only its
 * fields. Header values that are lists go through one splitter, which joins repeated headers of
 * the same name into a single sequence. Malformed input is reported as the status to answer with.
 */
#include "tools/cv-serve/request_head.h"

#include "base/http_text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace cv {

namespace {

// The lines of a head, each without its CRLF or LF; nothing when a CR stands anywhere else.
std::optional<std::vector<std::string_view>> head_lines(std::string_view head)
{
    // The lines are views into `head` and hold only as long as its text does.
    std::vector<std::string_view> lines;
    while (!head.empty()) {
        auto end = head.find('\n');
        // Without a further LF, substr takes all that is left, so the last line needs no line end.
        auto line = head.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Only one CR was removed above, so "a\r\r\n" still holds one and is refused.
        if (line.find('\r') != std::string_view::npos)
            return std::nullopt;
        lines.push_back(line);
        head = end == std::string_view::npos ? std::string_view() : head.substr(end + 1);
    }
    return lines;
}

// The cast matters: where char is signed, bytes from 128 up would be negative and count as control
// characters. As it is, they pass unchanged.
bool is_visible_target(std::string_view target)
{
    return !target.empty() && std::ranges::none_of(target, [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 32 || byte == 127;
    });
}

// The comma-separated elements of every header of that name, trimmed, empty ones left out.
std::vector<std::string_view> list_elements(const Headers& headers, std::string_view name)
{
    // Elements are views into the header values, so `headers` must outlive them. The name has to
    // be given in lower case, as only the header's side is lowered. A value of "gzip, , br" gives
    // "gzip" and "br".
    std::vector<std::string_view> elements;
    for (const auto& [header_name, value] : headers) {
        if (ascii_lower_case(header_name) != name)
            continue;
        std::string_view rest = value;
        while (true) {
            auto comma = rest.find(',');
            auto element = trim_blanks(rest.substr(0, comma));
            if (!element.empty())
                elements.push_back(element);
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }
    return elements;
}

// The digit check comes first so that signs, blanks and an empty text are refused here.
std::optional<uint64_t> digits_value(std::string_view text)
{
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return read_unsigned_decimal(text);
}

// A weight of 0 ("q=0", "q=0.000") refuses a coding; anything else, or no weight, takes it.
bool weight_above_zero(std::string_view parameters)
{
    while (!parameters.empty()) {
        auto semicolon = parameters.find(';');
        auto parameter = trim_blanks(parameters.substr(0, semicolon));
        if (parameter.size() >= 2 && ascii_lower(parameter[0]) == 'q' && parameter[1] == '=') {
            // Zero is recognised by its characters, without converting: "0.000" has nothing but
            // zeros and dots and refuses, while "0.001" has a 1 and takes. Parameters before the
            // weight are passed over.
            auto weight = parameter.substr(2);
            return !(weight.starts_with('0') && weight.find_first_not_of("0.") == std::string_view::npos);
        }
        if (semicolon == std::string_view::npos)
            break;
        parameters.remove_prefix(semicolon + 1);
    }
    return true;
}

} // namespace

std::expected<RequestHead, uint16_t> parse_request_head(std::string_view head)
{
    auto lines = head_lines(head);
    if (!lines || lines->empty())
        return std::unexpected(400);
    std::string_view request_line = lines->front();
    // Splitting at the first and last space leaves any others in the target, where
    // is_visible_target refuses them: "GET /a b HTTP/1.1" gives the target "/a b" and so 400.
    auto first_space = request_line.find(' ');
    auto last_space = request_line.rfind(' ');
    if (first_space == std::string_view::npos || first_space == last_space)
        return std::unexpected(400);
    RequestHead parsed;
    parsed.method = request_line.substr(0, first_space);
    parsed.target = request_line.substr(first_space + 1, last_space - first_space - 1);
    auto version = request_line.substr(last_space + 1);
    // Only a path or "*" is taken, so a target in absolute form, with scheme and host, gets 400.
    if (!is_http_token(parsed.method) || !is_visible_target(parsed.target) || !(parsed.target.starts_with('/') || parsed.target == "*"))
        return std::unexpected(400);
    // The match is exact: "HTTP/1.2" and "HTTP/2.0" get 505, and text that does not start with
    // "HTTP/" gets 400.
    if (version == "HTTP/1.1")
        parsed.minor_version = 1;
    else if (version == "HTTP/1.0")
        parsed.minor_version = 0;
    else if (version.starts_with("HTTP/"))
        return std::unexpected(505);
    else
        return std::unexpected(400);

    for (size_t i = 1; i < lines->size(); ++i) {
        std::string_view line = (*lines)[i];
        auto colon = line.find(':');
        // A line that continues the one before (obsolete folding) is refused with the rest.
        if (colon == std::string_view::npos || !is_http_token(line.substr(0, colon)))
            return std::unexpected(400);
        // Repeated headers are kept as separate entries in the order received; body_framing relies
        // on seeing each of them.
        parsed.headers.emplace_back(std::string(line.substr(0, colon)), std::string(trim_blanks(line.substr(colon + 1))));
    }
    return parsed;
}

std::expected<BodyFraming, uint16_t> body_framing(const RequestHead& head)
{
    auto codings = list_elements(head.headers, "transfer-encoding");
    auto lengths = list_elements(head.headers, "content-length");
    // Presence is looked up apart from the elements because an empty value yields none. Going by
    // the elements alone, "Content-Length:" with nothing after it would pass for a request without
    // a body.
    bool has_coding = std::ranges::any_of(head.headers, [](const auto& header) { return ascii_lower_case(header.first) == "transfer-encoding"; });
    bool has_length = std::ranges::any_of(head.headers, [](const auto& header) { return ascii_lower_case(header.first) == "content-length"; });
    if (has_coding) {
        // Both at once is how requests are smuggled past a front server: refused.
        if (has_length || head.minor_version == 0 || codings.size() != 1 || ascii_lower_case(codings[0]) != "chunked")
            return std::unexpected(400);
        return BodyFraming{BodyFraming::Kind::Chunked, 0};
    }
    if (!has_length)
        return BodyFraming{};
    std::optional<uint64_t> length;
    // Repeats of the same length are accepted: "5, 5" gives 5, and "5, 6" gives 400.
    for (auto text : lengths) {
        auto value = digits_value(text);
        if (!value || (length && *length != *value))
            return std::unexpected(400);
        length = value;
    }
    // The header is there but held no element.
    if (!length)
        return std::unexpected(400);
    return BodyFraming{BodyFraming::Kind::Length, *length};
}

// "close" wins over "keep-alive" when both are named. Without either, HTTP/1.1 stays open and
// HTTP/1.0 closes.
bool keeps_alive(const RequestHead& head)
{
    bool close = false;
    bool keep_alive = false;
    for (auto option : list_elements(head.headers, "connection")) {
        auto lowered = ascii_lower_case(option);
        close = close || lowered == "close";
        keep_alive = keep_alive || lowered == "keep-alive";
    }
    return !close && (head.minor_version == 1 || keep_alive);
}

bool accepts_brotli(const Headers& headers)
{
    // Being unset is kept apart from being refused, so that "br" by name outranks "*" in whatever
    // order they come: "*, br;q=0" gives false, "gzip, *" gives true, and "gzip" alone gives
    // false.
    std::optional<bool> brotli;
    std::optional<bool> any;
    for (auto element : list_elements(headers, "accept-encoding")) {
        auto semicolon = element.find(';');
        auto coding = ascii_lower_case(trim_blanks(element.substr(0, semicolon)));
        bool taken = semicolon == std::string_view::npos || weight_above_zero(element.substr(semicolon + 1));
        if (coding == "br")
            brotli = taken;
        else if (coding == "*")
            any = taken;
    }
    return brotli.value_or(any.value_or(false));
}

} // namespace cv
