/*
 * Checks that the agent's read timeout limits the silence between bytes and not the length of the
 * transfer, with one route that stops sending and one that sends slowly.
 */
#include "net/live_agent.h"

#include "tests/fakes/fake_live_server.h"

#include <gtest/gtest.h>

namespace cv {
namespace {

using namespace std::chrono_literals;
using test::FakeLiveServer;

void serve_read_timing(httplib::Server& server, FakeLiveServer& fake)
{
    server.Get("/stalls-after-head", [&fake](const httplib::Request&, httplib::Response& response) { fake.reply_then_stall(response); });
    // Ten bytes, one every 100 ms.
    server.Get("/drip", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            // The offset counts the bytes sent so far, so the body ends after the tenth.
            if (offset == 10) {
                sink.done();
                return true;
            }
            std::this_thread::sleep_for(100ms);
            return sink.write("x", 1);
        });
    });
}

TEST(LiveAgent, EndsATransferWhenNoByteArrivesWithinTheReadTimeOut)
{
    FakeLiveServer server(serve_read_timing);
    LiveAgent agent(300ms);
    auto started = std::chrono::steady_clock::now();
    auto response = agent.perform({"GET", server.origin() + "/stalls-after-head"});
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().message, "no data received for 300 ms");
    // A wide margin over 300 ms: it tolerates a slow machine but still catches a request that
    // hangs.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST(LiveAgent, ReadTimeOutAppliesToEachWaitNotToTheWholeBody)
{
    FakeLiveServer server(serve_read_timing);
    LiveAgent agent(300ms);
    // Ten pauses of 100 ms add up to about 1 s, over three times the timeout, while each single
    // gap stays well below it.
    auto response = agent.perform({"GET", server.origin() + "/drip"});
    ASSERT_TRUE(response) << response.error().message;
    EXPECT_EQ(response->body, "xxxxxxxxxx");
}

} // namespace
} // namespace cv
