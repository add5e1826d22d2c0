#pragma once

namespace cv {

// Keeps the memory of a process with a thread per request from growing under load. glibc's
// allocator gives each thread that allocates an arena of its own (up to eight per core) and
// keeps what is freed in it for that arena's later use, and it raises the size above which a
// block is mapped alone each time such a block is freed; with request and reply bodies of
// megabytes passing through short-lived threads, freed bodies pile up in arenas that no
// thread uses again. Two arenas, and a fixed size above which blocks are mapped and returned
// to the system when freed, keep the memory near what is in use. Call first thing in main.
void bound_memory_arenas();

} // namespace cv
