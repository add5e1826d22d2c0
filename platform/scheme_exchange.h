#pragma once

#include "base/headers.h"

#include <cstdint>
#include <functional>
#include <string>

namespace cv {

// A request of the app scheme as the web view gives it.
struct SchemeRequest {
    std::string method;
    std::string uri;
    Headers headers;
    std::string body;
};

struct SchemeResponse {
    uint16_t status = 200;
    Headers headers;
    std::string body;
};

// Gives the one answer of a request; callable from any thread, exactly once.
using SchemeResponder = std::function<void(SchemeResponse)>;
// Called on the main thread for each request; must return at once.
using SchemeHandler = std::function<void(SchemeRequest, SchemeResponder)>;

} // namespace cv
