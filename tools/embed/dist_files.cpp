/*
 * Walks a folder recursively, turns each regular file into a key and its bytes, and answers the
 * list sorted by key. A file that cannot be opened or read ends the whole read, as does a folder
 * without files.
 */
#include "tools/embed/dist_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace cv {

namespace {

Result<std::string> read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot open " + path.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return fail("cannot read " + path.string());
    return bytes;
}

// The lookup treats "\" as a separator, so a file whose name holds one could never be found.
Result<std::string> key_for(const std::filesystem::path& relative)
{
    // Grows by one "/" and one name per component, so assets/app.js becomes "/assets/app.js".
    std::string key;
    for (const auto& component : relative) {
        std::string name = component.string();
        if (name.find('\\') != std::string::npos)
            return fail("file name with a backslash: " + relative.string());
        key += '/';
        key += name;
    }
    return key;
}

} // namespace

Result<std::vector<DistFile>> read_dist_files(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(folder, error);
    if (error)
        return fail("cannot list " + folder.string() + ": " + error.message());
    std::vector<DistFile> files;
    for (; it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (error)
            return fail("cannot list " + folder.string() + ": " + error.message());
        if (!it->is_regular_file(error))
            continue;
        auto key = CV_TRY(key_for(it->path().lexically_relative(folder)));
        files.push_back({std::move(key), CV_TRY(read_file(it->path()))});
    }
    // A failed increment makes the iterator equal to the end, so the loop stops and the error has
    // to be caught here.
    if (error)
        return fail("cannot list " + folder.string() + ": " + error.message());
    if (files.empty())
        return fail("no files in " + folder.string());
    // std::string compares its chars as unsigned, which gives the byte-wise order that
    // table_source needs.
    std::ranges::sort(files, {}, &DistFile::key);
    return files;
}

} // namespace cv
