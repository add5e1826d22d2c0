#pragma once

#include <httplib.h>

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace cv::test {

// cv-serve run as its own process on a free loopback port, with CV_DESKTOP_SERVER set to the
// given origin and its own data folder; stopped when the object goes.
class ServeProcess {
public:
    ServeProcess(const std::string& program, const std::string& origin, const std::filesystem::path& data_dir);
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;
    ~ServeProcess();

    int port() const { return port_; }
    // A client of the served app scheme.
    httplib::Client client() const;

private:
    pid_t pid_ = -1;
    int port_ = -1;
};

} // namespace cv::test
