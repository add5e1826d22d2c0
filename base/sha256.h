#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace cv {

// SHA-256 fed piece by piece, so a file can be hashed while it is read.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(std::string_view bytes);
    // The digest as 64 lower-case hexadecimal characters; the hasher is spent afterwards.
    std::string finish_hex();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits, high nibble first.
std::string sha256_hex(std::string_view bytes);

} // namespace cv
