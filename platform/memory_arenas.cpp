#include "platform/memory_arenas.h"

#include <malloc.h>

namespace cv {

namespace {

constexpr int arena_count = 2;
// Smaller blocks come from the arenas; larger ones are mapped alone.
constexpr int mapped_block_size = 256 * 1024;

} // namespace

void bound_memory_arenas()
{
    mallopt(M_ARENA_MAX, arena_count);
    mallopt(M_MMAP_THRESHOLD, mapped_block_size);
}

} // namespace cv
