#pragma once

#include <httplib.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>

namespace cv::test {

// cv-serve run as its own process on a free loopback port, with CV_DESKTOP_SERVER set to the
// given origin, the other variables given, and its own data folder; stopped when the object
// goes. Its standard error goes to a file of its own.
class ServeProcess {
public:
    ServeProcess(const std::string& program, const std::string& origin, const std::filesystem::path& data_dir,
        const std::map<std::string, std::string>& variables = {});
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;
    ~ServeProcess();

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // A client of the served app scheme.
    httplib::Client client() const;

    // Everything it wrote to standard error so far.
    std::string errors() const;
    // Waits up to 20 s until its standard error holds the text.
    bool wait_for_errors(const std::string& text) const;

private:
    pid_t pid_ = -1;
    int port_ = -1;
    std::filesystem::path error_file_;
};

} // namespace cv::test
