/*
 * Limits how many holders run at once: taking blocks until a slot is free, and destroying the slot
 * wakes one waiter.
 */
#include "net/request_gate.h"

namespace cv {

RequestGate::Slot::Slot(Slot&& other) noexcept
    : gate_(other.gate_)
{
    // A moved-from slot must not be counted back.
    other.gate_ = nullptr;
}

RequestGate::Slot::~Slot()
{
    if (gate_)
        gate_->give_back();
}

RequestGate::Slot RequestGate::take()
{
    std::unique_lock lock(mutex_);
    slot_freed_.wait(lock, [this] { return free_slots_ > 0; });
    --free_slots_;
    return Slot(*this);
}

void RequestGate::give_back()
{
    {
        std::lock_guard lock(mutex_);
        ++free_slots_;
    }
    slot_freed_.notify_one();
}

} // namespace cv
