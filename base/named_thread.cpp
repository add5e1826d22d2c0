/*
 * Starts POSIX threads that name themselves before they run their body. start_thread hands name
 * and body over on the heap; its two callers then either detach the thread or join it.
 */
#include "base/named_thread.h"

#include <cstring>
#include <memory>
#include <pthread.h>

namespace cv {

namespace {

// Plain bytes in the executable's own thread-local block: readable in a signal handler.
thread_local char t_given_name[16] = {};

struct ThreadStart {
    std::string name;
    std::function<void()> body;
};

// noexcept: an exception that leaves the body ends the program.
void* thread_main(void* data) noexcept
{
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(data));
    // 15 bytes and the closing zero fill t_given_name exactly; the system refuses longer names.
    auto name = start->name.substr(0, 15);
    std::memcpy(t_given_name, name.c_str(), name.size() + 1);
    pthread_setname_np(pthread_self(), name.c_str());
    start->body();
    return nullptr;
}

Result<pthread_t> start_thread(const std::string& name, size_t stack_bytes, std::function<void()> body)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stack_bytes > 0)
        pthread_attr_setstacksize(&attributes, stack_bytes);
    // The new thread owns this and frees it in thread_main; only when no thread was created is it
    // deleted here.
    auto* start = new ThreadStart{name, std::move(body)};
    pthread_t thread;
    int error = pthread_create(&thread, &attributes, &thread_main, start);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        delete start;
        return fail(std::strerror(error));
    }
    return thread;
}

} // namespace

const char* given_thread_name()
{
    return t_given_name;
}

Result<void> start_named_thread(const std::string& name, std::function<void()> body)
{
    auto thread = CV_TRY(start_thread(name, 0, std::move(body)));
    pthread_detach(thread);
    return {};
}

Result<void> run_on_thread_with_stack(const std::string& name, size_t stack_bytes, std::function<void()> body)
{
    auto thread = CV_TRY(start_thread(name, stack_bytes, std::move(body)));
    // The body has ended on return, so it may refer to the caller's local variables.
    pthread_join(thread, nullptr);
    return {};
}

} // namespace cv
