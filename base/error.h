#pragma once

#include <expected>
#include <string>
#include <utility>

namespace cv {

// An error is a text meant for the caller to wrap or show.
struct Error {
    std::string message;
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message)
{
    return std::unexpected(Error{std::move(message)});
}

} // namespace cv

// Evaluates a Result; returns its error from the enclosing function or yields its value.
#define CV_TRY(expression)                                          \
    ({                                                              \
        auto cv_try_result_ = (expression);                         \
        if (!cv_try_result_)                                        \
            return std::unexpected(std::move(cv_try_result_).error()); \
        std::move(cv_try_result_).value();                          \
    })
