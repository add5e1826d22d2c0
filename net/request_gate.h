#pragma once

#include <condition_variable>
#include <mutex>

namespace cv {

// Lets at most `request_gate_slots` live-server requests run at a time; the others wait,
// without limit, for a slot to be given back.
class RequestGate {
public:
    static constexpr int request_gate_slots = 8;

    // A taken slot; it goes back to the gate when this is destroyed.
    class Slot {
    public:
        Slot(Slot&& other) noexcept;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        Slot& operator=(Slot&&) = delete;
        ~Slot();

    private:
        friend class RequestGate;
        explicit Slot(RequestGate& gate) : gate_(&gate) {}
        RequestGate* gate_;
    };

    RequestGate() = default;
    RequestGate(const RequestGate&) = delete;
    RequestGate& operator=(const RequestGate&) = delete;

    // Blocks until a slot is free and takes it.
    Slot take();

private:
    void give_back();

    std::mutex mutex_;
    std::condition_variable slot_freed_;
    int free_slots_ = request_gate_slots;
};

} // namespace cv
