/*
 * Creates a uniquely named folder on construction and deletes it with its contents on destruction,
 * where a failed removal is ignored.
 */
#include "tests/fakes/temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace cv::test {

TempFolder::TempFolder()
{
    // mkdtemp overwrites the X characters in place, so pattern holds the real path afterwards.
    auto pattern = (std::filesystem::temp_directory_path() / "cv-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace cv::test
