/*
 * Checks that the gate hands out a fixed number of slots, blocks the next taker, and gets a slot
 * back when its holder is destroyed.
 */
#include "net/request_gate.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace cv {
namespace {

using namespace std::chrono_literals;

std::vector<RequestGate::Slot> take_all(RequestGate& gate)
{
    // Growing the vector moves slots to new storage, so moved-from slots are destroyed on the way.
    std::vector<RequestGate::Slot> slots;
    for (int i = 0; i < RequestGate::request_gate_slots; ++i)
        slots.push_back(gate.take());
    return slots;
}

TEST(RequestGate, NinthTakerWaitsUntilASlotComesBack)
{
    RequestGate gate;
    auto slots = take_all(gate);
    // Needs a thread of its own because take blocks. A std::async future waits for its task when
    // destroyed, so a taker that is never woken would hang the test here.
    auto ninth = std::async(std::launch::async, [&] { auto slot = gate.take(); });
    EXPECT_EQ(ninth.wait_for(200ms), std::future_status::timeout);
    slots.pop_back();
    EXPECT_EQ(ninth.wait_for(5s), std::future_status::ready);
}

TEST(RequestGate, EverySlotComesBackOnce)
{
    RequestGate gate;
    take_all(gate);
    // Moved-from slots give nothing back, so exactly 8 are free again, not more.
    auto slots = take_all(gate);
    auto ninth = std::async(std::launch::async, [&] { auto slot = gate.take(); });
    EXPECT_EQ(ninth.wait_for(200ms), std::future_status::timeout);
    slots.clear();
    EXPECT_EQ(ninth.wait_for(5s), std::future_status::ready);
}

} // namespace
} // namespace cv
