#pragma once

// A live server for tests on 127.0.0.1 at a free port: it records every request and answers
// with the handler the test sets for a path (404 "no route" otherwise).

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cv::testing {

struct RecordedRequest {
    std::string method;
    std::string target;
    std::multimap<std::string, std::string> headers;
    std::string body;

    std::string header(const std::string& name) const
    {
        for (const auto& [key, value] : headers) {
            if (strcasecmp(key.c_str(), name.c_str()) == 0)
                return value;
        }
        return {};
    }
    bool has_header(const std::string& name) const
    {
        for (const auto& entry : headers) {
            if (strcasecmp(entry.first.c_str(), name.c_str()) == 0)
                return true;
        }
        return false;
    }
};

class FakeLiveServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    FakeLiveServer()
    {
        auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
            Handler handler;
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(RecordedRequest{request.method, request.target, {request.headers.begin(), request.headers.end()}, request.body});
                auto found = m_routes.find(request.path);
                if (found != m_routes.end())
                    handler = found->second;
            }
            if (handler)
                return handler(request, response);
            response.status = 404;
            response.set_content("no route", "text/plain");
        };
        m_server.Get(".*", dispatch);
        m_server.Post(".*", dispatch);
        m_server.Put(".*", dispatch);
        m_server.Delete(".*", dispatch);
        m_server.Patch(".*", dispatch);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        m_server.wait_until_ready();
    }
    ~FakeLiveServer()
    {
        m_server.stop();
        m_thread.join();
    }

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    int port() const { return m_port; }

    void on(const std::string& path, Handler handler)
    {
        std::lock_guard lock(m_mutex);
        m_routes[path] = std::move(handler);
    }
    std::vector<RecordedRequest> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    size_t count(const std::string& path) const
    {
        std::lock_guard lock(m_mutex);
        size_t n = 0;
        for (const auto& request : m_requests)
            n += request.target.substr(0, request.target.find('?')) == path;
        return n;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::map<std::string, Handler> m_routes;
    std::vector<RecordedRequest> m_requests;
};

// An origin on which nothing listens: a port that was free a moment ago.
inline std::string unreachable_origin()
{
    httplib::Server probe;
    int port = probe.bind_to_any_port("127.0.0.1");
    return "http://127.0.0.1:" + std::to_string(port);
}

} // namespace cv::testing
