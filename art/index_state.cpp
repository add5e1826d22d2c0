/*
 * Looks up a state's name by its numeric value, so the names must keep IndexState's order.
 */
#include "art/index_state.h"

#include <array>

namespace cv {

std::string_view display_name(IndexState state)
{
    static constexpr std::array<std::string_view, 4> names = {"Pending", "Live", "NoIndex", "Offline"};
    return names.at(static_cast<size_t>(state));
}

} // namespace cv
