#pragma once

#include "base/headers.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace cv {

// A request of the page as the router sees it.
struct AppRequest {
    std::string method;
    // The URI's path without the query; "/" when the URI has none.
    std::string path;
    // The text after the first "?", without it.
    std::string query;
    // Names in lower case; a value holding a byte other than tab or 32-126 is empty.
    Headers headers;
    std::string body;
};

struct AppResponse {
    uint16_t status = 200;
    Headers headers;
    std::string body;
    // The body as the embedded table stores it, one brotli stream, when the body is a whole
    // embedded file: a server that may send a Content-Encoding can send this instead. The
    // web view decodes none, so the program never does.
    std::string_view stored_brotli;
};

} // namespace cv
