#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cv {

// Bytes that another store of this program already holds for an art path, whatever their
// age; the art store checks them against the index before it uses them.
class BlobSource {
public:
    virtual ~BlobSource() = default;
    virtual std::optional<std::string> cached_bytes(std::string_view path) = 0;
};

} // namespace cv
