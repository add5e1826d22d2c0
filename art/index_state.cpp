#include "art/index_state.h"

namespace cv {

std::string_view display_name(IndexState state)
{
    switch (state) {
    case IndexState::Pending:
        return "Pending";
    case IndexState::Live:
        return "Live";
    case IndexState::NoIndex:
        return "NoIndex";
    case IndexState::Offline:
        return "Offline";
    }
    return "Offline";
}

} // namespace cv
