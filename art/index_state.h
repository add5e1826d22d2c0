#pragma once

#include <cstdint>
#include <string_view>

namespace cv {

// The state of the art index.
enum class IndexState : uint8_t { Pending, Live, NoIndex, Offline };

// "Pending", "Live", "NoIndex" or "Offline".
std::string_view display_name(IndexState state);

} // namespace cv
