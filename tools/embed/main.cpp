// cv-embed DIST OUTPUT.cpp: compresses every file of the web build folder DIST with Brotli and
// writes the C++ source of the program's asset table. OUTPUT is left untouched when its
// content would not change, so the program is not rebuilt for nothing.

#include "base/atomic_file.h"
#include "base/error.h"
#include "tools/embed/brotli_encode.h"
#include "tools/embed/dist_files.h"
#include "tools/embed/table_source.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <thread>

namespace cv {

namespace {

constexpr unsigned max_threads = 6;

Result<std::string> compress(const DistFile& file)
{
    auto compressed = brotli_compress(file.bytes);
    if (!compressed)
        return fail(compressed.error().message + ": " + file.key);
    return compressed;
}

// The best quality is slow, so the files are shared out among a few threads.
Result<std::vector<CompressedFile>> compress_all(const std::vector<DistFile>& files)
{
    std::vector<Result<std::string>> results(files.size(), fail("not compressed"));
    std::atomic<size_t> next = 0;
    {
        unsigned count = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, max_threads);
        std::vector<std::jthread> workers;
        for (unsigned i = 0; i < count; ++i) {
            workers.emplace_back([&] {
                for (size_t at = next++; at < files.size(); at = next++)
                    results[at] = compress(files[at]);
            });
        }
    }
    std::vector<CompressedFile> compressed;
    for (size_t i = 0; i < files.size(); ++i)
        compressed.push_back({files[i].key, CV_TRY(std::move(results[i]))});
    return compressed;
}

bool has_content(const std::filesystem::path& path, std::string_view content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string existing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return existing == content;
}

Result<void> embed(const std::filesystem::path& dist, const std::filesystem::path& output)
{
    auto files = CV_TRY(read_dist_files(dist));
    auto source = table_source(CV_TRY(compress_all(files)));
    if (has_content(output, source))
        return {};
    return write_atomically(output, source);
}

} // namespace

} // namespace cv

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: cv-embed DIST OUTPUT.cpp\n", stderr);
        return 2;
    }
    try {
        auto done = cv::embed(argv[1], argv[2]);
        if (!done) {
            std::fprintf(stderr, "cv-embed: %s\n", done.error().message.c_str());
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cv-embed: %s\n", error.what());
        return 1;
    }
}
