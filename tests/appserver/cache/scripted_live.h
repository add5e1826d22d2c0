#pragma once

#include "tests/fakes/fake_live_server.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace cv::test {

// One answer of the scripted live server.
struct Reply {
    int status = 200;
    httplib::Headers headers;
    std::string body;
    // Keep the request until the test lets it go (FakeLiveServer::let_go).
    bool held = false;
};

// A fake live server that answers GETs as the test tells it, per path or for every path, and
// changes its answers as the test goes on. Unscripted paths get 404.
class ScriptedLive {
public:
    ScriptedLive()
        : server_([this](httplib::Server& server, FakeLiveServer& fake) {
              server.Get(".*", [this, &fake](const httplib::Request& request, httplib::Response& response) {
                  auto reply = reply_for(request.path);
                  if (reply.held)
                      fake.hold();
                  response.status = reply.status;
                  for (const auto& [name, value] : reply.headers)
                      response.set_header(name, value);
                  response.body = reply.body;
              });
          })
    {
    }

    void answer(Reply reply)
    {
        std::lock_guard lock(mutex_);
        every_path_ = std::move(reply);
    }

    void answer(const std::string& path, Reply reply)
    {
        std::lock_guard lock(mutex_);
        per_path_[path] = std::move(reply);
    }

    FakeLiveServer& server() { return server_; }

private:
    Reply reply_for(const std::string& path)
    {
        std::lock_guard lock(mutex_);
        if (auto it = per_path_.find(path); it != per_path_.end())
            return it->second;
        return every_path_.value_or(Reply{404, {}, "unknown"});
    }

    std::mutex mutex_;
    std::optional<Reply> every_path_;
    std::map<std::string, Reply> per_path_;
    FakeLiveServer server_;
};

} // namespace cv::test
