#pragma once

#include "tests/fakes/temp_folder.h"
#include "tests/fakes/text_files.h"
#include "updates/base64.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace cv::test {

// A minisign key pair; `public_base64` is the key as the program carries it.
struct TestKey {
    std::filesystem::path public_file;
    std::filesystem::path secret_file;
    std::string public_base64;
};

inline void run_tool(const std::string& command)
{
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

// A throwaway key pair made now, without a password.
inline TestKey make_test_key(const std::filesystem::path& folder, const std::string& name)
{
    std::filesystem::create_directories(folder);
    TestKey key{folder / (name + ".pub"), folder / (name + ".sec"), {}};
    run_tool("minisign -G -W -f -p '" + key.public_file.string() + "' -s '" + key.secret_file.string() + "'");
    key.public_base64 = encode_base64(read_text(key.public_file));
    return key;
}

// The key pair the build made for the test builds of the program.
inline TestKey build_test_key()
{
    std::filesystem::path folder = CV_TEST_KEY_DIR;
    return TestKey{folder / "key.pub", folder / "key.sec", encode_base64(read_text(folder / "key.pub"))};
}

struct SignOptions {
    // Nothing: minisign's own trusted comment, which states no version.
    std::optional<std::string> trusted_comment;
    bool legacy = false;
};

// The .minisig text of the bytes, signed with the key.
inline std::string sign_bytes(const std::filesystem::path& folder, const std::string& bytes, const TestKey& key, const SignOptions& options)
{
    auto file = folder / "to-sign";
    write_text(file, bytes);
    std::string command = "minisign -S -s '" + key.secret_file.string() + "' -m '" + file.string() + "' -x '" + file.string() + ".minisig'";
    if (options.trusted_comment)
        command += " -t '" + *options.trusted_comment + "'";
    if (options.legacy)
        command += " -l";
    run_tool(command);
    return read_text(file.string() + ".minisig");
}

} // namespace cv::test
