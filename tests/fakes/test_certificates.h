#pragma once

#include "tests/fakes/fake_live_server.h"

#include <filesystem>
#include <string>

namespace cv::test {

// A certificate authority made for one test run, and a server certificate for 127.0.0.1
// that it signed: the authority goes into CV_DESKTOP_UPDATE_CA, the server into TLS fakes.
struct TestCertificates {
    std::filesystem::path authority;
    TlsFiles server;
};

// Writes them into the folder with the openssl tool; throws when that fails.
TestCertificates make_test_certificates(const std::filesystem::path& folder);

} // namespace cv::test
