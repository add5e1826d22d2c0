#include "tests/fakes/fake_live_server.h"

#include <stdexcept>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cv::test {

FakeLiveServer::FakeLiveServer(const Routes& routes)
    : server_(std::make_unique<httplib::Server>())
{
    start(routes);
}

FakeLiveServer::FakeLiveServer(const Routes& routes, const TlsFiles& tls)
    : server_(std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.key.c_str()))
{
    if (!server_->is_valid())
        throw std::runtime_error("fake live server: the TLS certificate or key cannot be used");
    start(routes);
}

void FakeLiveServer::start(const Routes& routes)
{
    // Enough threads for held requests, stalled ones and idle kept-alive connections.
    server_->new_task_queue = [] { return new httplib::ThreadPool(64); };
    server_->set_keep_alive_max_count(1000);
    // stop() waits for connections kept alive to time out; keep that short.
    server_->set_keep_alive_timeout(1);
    // A small answer's head and body are separate writes: send them without waiting for the
    // client's delayed acknowledgement.
    server_->set_tcp_nodelay(true);
    // Recorded after the handler and before the answer goes out, so a caller that has its
    // answer finds the request recorded.
    server_->set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        requests_.push_back(RecordedRequest{request.method, request.target, request.headers, request.body});
    });
    routes(*server_, *this);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ < 0)
        throw std::runtime_error("fake live server: no free port on 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing before the server runs, so wait for that.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeLiveServer::~FakeLiveServer()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    thread_.join();
}

std::string FakeLiveServer::origin() const
{
    bool tls = dynamic_cast<const httplib::SSLServer*>(server_.get()) != nullptr;
    return (tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::vector<RecordedRequest> FakeLiveServer::requests()
{
    std::lock_guard lock(mutex_);
    return requests_;
}

size_t FakeLiveServer::count(const std::string& path)
{
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& request : requests_)
        n += request.target.substr(0, request.target.find('?')) == path;
    return n;
}

std::string RecordedRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::has_header(const std::string& name) const
{
    for (const auto& entry : headers) {
        if (strcasecmp(entry.first.c_str(), name.c_str()) == 0)
            return true;
    }
    return false;
}

std::string unreachable_origin()
{
    // Bound without listening, then closed: connecting there is refused at once.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

void FakeLiveServer::stall()
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
}

void FakeLiveServer::reply_then_stall(httplib::Response& response)
{
    response.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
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
