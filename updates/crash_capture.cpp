/*
 * Turns an uncaught exception, or a stop the program makes itself, into one scrubbed record in
 * "crash.log". install_crash_hook stores the settings once, prepares the separate signal handlers
 * and then takes over std::terminate. From there on_terminate collects the exception's text and
 * the throw site, and record_now builds and appends the record. A flag kept per thread, shared
 * with the signal handlers, stops one crash from being recorded twice. The terminate handler that
 * was there before still runs afterwards.
 */
#include "updates/crash_capture.h"

#include "base/append_file.h"
#include "base/environment.h"
#include "base/named_thread.h"
#include "records/compact_json.h"
#include "updates/crash_signals.h"
#include "updates/scrub.h"
#include "updates/update_log.h"

#include <backtrace.h>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace cv {

namespace {

// Set once by install_crash_hook and read by the handlers afterwards.
struct CaptureSettings {
    std::filesystem::path data_dir;
    std::string version;
    std::string home;
    std::terminate_handler previous = nullptr;
    backtrace_state* symbols = nullptr;
};

// Null until the hook is installed, which record_fatal_stop relies on. It is never deleted,
// because a crash can come as late as the process's last moments.
CaptureSettings* g_capture = nullptr;

// Source paths as the build gave them, shortened to the project's own part.
std::string_view project_path(std::string_view path)
{
    constexpr std::string_view root = CV_SOURCE_ROOT;
    if (path.starts_with(root))
        path.remove_prefix(root.size());
    return path;
}

std::string location_text(std::string_view file, unsigned line)
{
    std::string text(project_path(file));
    for (auto& c : text)
        c = c == '\\' ? '/' : c;
    return text + ":" + std::to_string(line);
}

// The payload of the exception being handled: its text when it has one.
std::string payload_text()
{
    auto exception = std::current_exception();
    // std::terminate can also be called with no exception in flight, for example when a joinable
    // std::thread is destroyed.
    if (!exception)
        return "panic";
    // Rethrowing is the way to learn the type of an exception_ptr's exception. The last clause
    // catches what is left, so nothing escapes into the terminate handler.
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (const std::string& text) {
        return text;
    } catch (const char* text) {
        return text ? text : "panic";
    } catch (...) {
        return "panic";
    }
}

// The first frame with a source file of the program's own: the throw site, since an
// exception that no handler takes reaches std::terminate without unwinding the stack.
std::string throw_site()
{
    std::string site;
    if (!g_capture->symbols)
        return site;
    // Called for each frame from the innermost outwards: 0 goes on, 1 ends the walk. Frames
    // without a file, from system folders or from this file are passed over, as they belong to the
    // machinery between the throw and the handler.
    auto take = [](void* data, uintptr_t, const char* file, int line, const char*) -> int {
        auto& found = *static_cast<std::string*>(data);
        if (!file || std::string_view(file).starts_with("/usr/") || std::string_view(file).ends_with("/crash_capture.cpp"))
            return 0;
        found = location_text(file, static_cast<unsigned>(line));
        return 1;
    };
    backtrace_full(g_capture->symbols, 0, take, [](void*, const char*, int) {}, &site);
    return site.empty() ? "?" : site;
}

void record_now(std::string_view payload, std::string_view source)
{
    // Set before the record is built, so that a failure on this thread while building or writing
    // it does not start a second record.
    note_crash_recorded();
    append_crash(g_capture->data_dir,
        crash_record(crash_thread_name(), payload, source, unix_seconds_now(), g_capture->version, g_capture->home));
}

[[noreturn]] void on_terminate()
{
    if (!crash_recorded())
        record_now(payload_text(), throw_site());
    if (g_capture->previous)
        g_capture->previous();
    // A terminate handler must not return, so this ends the process if the earlier one did or
    // there was none. The SIGABRT it raises finds the thread's flag set and adds no record.
    std::abort();
}

} // namespace

Crash crash_record(std::string_view thread, std::string_view payload, std::string_view source, int64_t now_seconds,
    std::string_view version, std::string_view home)
{
    // The thread's name is the program's own: scrubbing it would cut "[?]" to "[".
    std::string message = "[" + std::string(thread) + "] " + scrub_text(payload, crash_message_limit, home);
    // The prefix comes on top of the scrubbed payload, so the whole is cut again: "[main] " is 7
    // characters, and with a payload of 500 the last 7 go.
    return Crash{
        .at = now_seconds < 0 ? 0 : static_cast<uint64_t>(now_seconds),
        .version = std::string(version),
        .message = first_characters(message, crash_message_limit),
        .source = scrub_text(source, crash_source_limit, home),
    };
}

std::string crash_thread_name()
{
    std::string name = given_thread_name();
    if (!name.empty())
        return name;
    // On Linux the main thread's id equals the process id.
    return ::syscall(SYS_gettid) == ::getpid() ? "main" : "?";
}

void append_crash(const std::filesystem::path& data_dir, const Crash& crash)
{
    std::error_code ignored;
    std::filesystem::create_directories(data_dir, ignored);
    (void)append_to_file(data_dir / "crash.log", write_crash(crash) + "\n");
}

void install_crash_hook(const std::filesystem::path& data_dir, std::string_view version)
{
    static std::once_flag once;
    std::call_once(once, [&] {
        g_capture = new CaptureSettings{data_dir, std::string(version), environment_setting("HOME").value_or(""), nullptr, nullptr};
        g_capture->symbols = backtrace_create_state(nullptr, 1, [](void*, const char*, int) {}, nullptr);

        std::error_code ignored;
        std::filesystem::create_directories(data_dir, ignored);
        std::string version_json = write_compact_json(nlohmann::json(std::string(version)));
        // The folder is opened now because the signal handler can then create the log relative to
        // it without building a path. The descriptor stays open for the life of the process; if
        // opening fails, it is -1 and the signal handler writes no record. The substr drops the
        // JSON quotes but keeps the escapes, as the handler writes its own quotes.
        install_crash_signals(::open(data_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
            std::string_view(version_json).substr(1, version_json.size() - 2));
        // Comes last, when the settings on_terminate reads are filled in.
        g_capture->previous = std::set_terminate(&on_terminate);
    });
}

void record_fatal_stop(std::string_view text, std::source_location where)
{
    if (g_capture && !crash_recorded())
        record_now(text, location_text(where.file_name(), where.line()));
}

} // namespace cv
