#pragma once

#include "base/headers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cv {

// A request of the page, one type from the web view's callback (or cv-serve's server) to the
// router. The callback fills in the method, the address, the headers and the body as it
// received them; the app server reads the path and the query from the address and cleans the
// headers before the router sees them.
struct AppRequest {
    std::string method;
    // "cvapp://localhost/path?query" from the web view, "/path?query" from cv-serve.
    std::string address;
    // The address's path without the query; "/" when it has none.
    std::string path;
    // The text after the first "?", without it.
    std::string query;
    // For the router: names in lower case, and a value holding a byte other than tab or 32-126
    // empty.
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

// Gives the one answer of a request; callable from any thread, exactly once.
using Responder = std::function<void(AppResponse)>;

} // namespace cv
