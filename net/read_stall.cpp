/*
 * Any change in either count restarts the clock; a pause exactly equal to the limit is not yet a
 * stall.
 */
#include "net/read_stall.h"

namespace cv {

bool ReadStall::stalled(TimePoint now, int64_t received, int64_t sent)
{
    if (received != received_ || sent != sent_) {
        received_ = received;
        sent_ = sent;
        last_progress_ = now;
        return false;
    }
    return now - last_progress_ > limit_;
}

} // namespace cv
