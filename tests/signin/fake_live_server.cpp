/*
 * Runs an HTTP server on a free loopback port for tests, listening on its own thread from
 * construction until destruction. Handlers can block in hold() or stall() while the test counts
 * and releases the held requests. Those calls and the destructor meet on mutex_ and the condition
 * variable changed_.
 */
#include "fake_live_server.h"

#include <stdexcept>

namespace cv::test {

FakeLiveServer::FakeLiveServer(const Routes& routes)
{
    // Enough threads for held requests, stalled ones and idle kept-alive connections.
    server_.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server_.set_keep_alive_max_count(1000);
    // stop() waits for connections kept alive to time out; keep that short.
    server_.set_keep_alive_timeout(1);
    // port_ is not assigned yet, so the callback may use origin() inside handlers but not while it
    // adds routes.
    routes(server_, *this);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ < 0)
        throw std::runtime_error("fake live server: no free port on 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing before the server runs, so wait for that.
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeLiveServer::~FakeLiveServer()
{
    {
        // Handlers blocked in hold() must wake first, or join() would wait for them forever.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
}

std::string FakeLiveServer::origin() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void FakeLiveServer::stall()
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
}

void FakeLiveServer::reply_then_stall(httplib::Response& response)
{
    response.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
        // The second call comes with offset 7; returning false then breaks the response off
        // unfinished.
        if (offset == 0)
            return sink.write("partial", 7);
        stall();
        return false;
    });
}

void FakeLiveServer::hold()
{
    std::unique_lock lock(mutex_);
    ++held_;
    changed_.notify_all();
    // let_go_ counts permits: let_go(2) frees two of three held requests, and unused permits stay
    // for later ones.
    changed_.wait(lock, [this] { return stopping_ || let_go_ > 0; });
    if (let_go_ > 0)
        --let_go_;
    --held_;
}

bool FakeLiveServer::wait_for_held(int count, std::chrono::milliseconds within)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, within, [&] { return held_ >= count; });
}

void FakeLiveServer::let_go(int count)
{
    {
        std::lock_guard lock(mutex_);
        let_go_ += count;
    }
    changed_.notify_all();
}

} // namespace cv::test
