#include "tests/fakes/test_certificates.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace cv::test {

namespace {

// The tool's standard error is discarded, so the exception names the command to run by hand.
void run(const std::string& command)
{
    if (std::system((command + " 2>/dev/null").c_str()) != 0)
        throw std::runtime_error("test certificates: failed: " + command);
}

// Single quotes keep a path with spaces as one shell argument.
std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

} // namespace

TestCertificates make_test_certificates(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    auto ca_key = folder / "ca.key";
    auto ca = folder / "ca.pem";
    auto key = folder / "server.key";
    auto request = folder / "server.csr";
    auto certificate = folder / "server.pem";
    auto extensions = folder / "server.ext";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // openssl reads it. The address stands in subjectAltName because clients match an IP host
    // against that entry.
    std::ofstream(extensions) << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=cv-test-ca"
        " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign -keyout "
        + quoted(ca_key) + " -out " + quoted(ca));
    run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 -keyout " + quoted(key) + " -out "
        + quoted(request));
    run("openssl x509 -req -days 2 -in " + quoted(request) + " -CA " + quoted(ca) + " -CAkey " + quoted(ca_key)
        + " -CAcreateserial -extfile " + quoted(extensions) + " -out " + quoted(certificate));
    return TestCertificates{ca, TlsFiles{certificate.string(), key.string()}};
}

} // namespace cv::test
