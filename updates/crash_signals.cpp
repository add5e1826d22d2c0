/*
 * Writes one "crash.log" record from inside a fatal signal's handler, then lets the signal take
 * its earlier course. install_crash_signals gathers beforehand what the handler will need, since a
 * signal may interrupt the allocator and leave its lock held. On a signal, the interrupted address
 * and the thread's name go through a fixed buffer into a single append. The flag kept per thread
 * is shared with the terminate path, so the abort after an uncaught exception adds no second
 * record.
 */
#include "updates/crash_signals.h"

#include "base/named_thread.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <link.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace cv {

namespace {

// The position of a signal here is also the position of its earlier action in
// SignalParts::previous.
constexpr std::array<int, 5> fatal_signals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the handler needs, prepared at install time.
struct SignalParts {
    // Negative means there is no folder to write to, and the handler then skips the record.
    int folder_fd = -1;
    // Already escaped for JSON, without the quotes, so write_record can copy it as it is.
    char version[96] = {};
    char program[64] = {};
    uintptr_t load_bias = 0;
    uintptr_t program_start = 0;
    uintptr_t program_end = 0;
    std::array<struct sigaction, fatal_signals.size()> previous{};
};

SignalParts g_parts;
// Kept per thread, so a record made by one thread does not silence a crash in another.
thread_local bool t_recorded = false;
// The main thread's stack for the handler, so a stack overflow can still be recorded.
alignas(16) char g_alternate_stack[65536];

// Fills a fixed buffer; what does not fit is dropped.
class LineWriter {
public:
    void put(const char* text)
    {
        while (*text && used_ < sizeof line_)
            line_[used_++] = *text++;
    }
    void put_char(char c)
    {
        if (used_ < sizeof line_)
            line_[used_++] = c;
    }
    void put_number(uint64_t value, unsigned base)
    {
        // Digits come out lowest first and are then written backwards: 26 in base 16 is stored as
        // "a1" and written as "1a". The largest 64-bit value takes 20 digits in base 10, so 24 are
        // enough for the bases used here, 10 and 16.
        char digits[24];
        size_t count = 0;
        // The body runs at least once, so that zero is written as "0".
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value > 0);
        while (count > 0)
            put_char(digits[--count]);
    }
    // A thread name: only characters that need no JSON escape and no scrubbing.
    void put_name(const char* name)
    {
        for (; *name; ++name) {
            char c = *name;
            bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
            put_char(plain ? c : '?');
        }
    }
    // Keeps room for the line's end.
    void finish()
    {
        // The closing quote, brace and line feed need 3 of the 512 bytes. A fuller line is cut
        // back to 509, so the next record still starts on a line of its own.
        if (used_ > sizeof line_ - 3)
            used_ = sizeof line_ - 3;
        line_[used_++] = '"';
        line_[used_++] = '}';
        line_[used_++] = '\n';
    }
    const char* data() const { return line_; }
    size_t size() const { return used_; }

private:
    char line_[512];
    size_t used_ = 0;
};

const char* signal_text(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV: invalid memory access";
    case SIGBUS:
        return "SIGBUS: bus error";
    case SIGFPE:
        return "SIGFPE: arithmetic error";
    case SIGILL:
        return "SIGILL: illegal instruction";
    default:
        return "SIGABRT: aborted";
    }
}

uintptr_t interrupted_address(void* context)
{
    auto* user = static_cast<ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<uintptr_t>(user->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(user->uc_mcontext.pc);
#else
    (void)user;
    // Without a known register layout, zero stands for the address.
    return 0;
#endif
}

void write_record(int signal, void* context)
{
    LineWriter line;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    line.put("{\"at\":");
    line.put_number(now.tv_sec < 0 ? 0 : static_cast<uint64_t>(now.tv_sec), 10);
    line.put(",\"version\":\"");
    line.put(g_parts.version);
    line.put("\",\"message\":\"[");
    const char* name = given_thread_name();
    if (*name)
        line.put_name(name);
    else
        line.put(::syscall(SYS_gettid) == ::getpid() ? "main" : "?");
    line.put("] ");
    line.put(signal_text(signal));
    line.put("\",\"source\":\"");
    uintptr_t address = interrupted_address(context);
    // Inside the executable, the offset from its load bias is written, which stays the same
    // wherever the program is loaded. With a bias of 0x555555554000, the address 0x555555555a10
    // gives "+0x1a10". Elsewhere, as in a shared library, the bare address is written.
    if (address >= g_parts.program_start && address < g_parts.program_end) {
        line.put(g_parts.program);
        line.put("+0x");
        line.put_number(address - g_parts.load_bias, 16);
    } else {
        line.put("0x");
        line.put_number(address, 16);
    }
    line.finish();

    // O_APPEND with a single write keeps this line whole beside records other threads append. A
    // newly created log is readable by its owner alone.
    int fd = ::openat(g_parts.folder_fd, "crash.log", O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    (void)!::write(fd, line.data(), line.size());
    ::close(fd);
}

void on_fatal_signal(int signal, siginfo_t*, void* context)
{
    int saved_errno = errno;
    if (!t_recorded && g_parts.folder_fd >= 0) {
        // Set before writing, so that a different fatal signal raised by write_record itself goes
        // straight to the earlier handler.
        t_recorded = true;
        write_record(signal, context);
    }
    // Only this signal gets its earlier action back. Without that, the raise below would lead into
    // this handler again without end.
    for (size_t i = 0; i < fatal_signals.size(); ++i) {
        if (fatal_signals[i] == signal)
            ::sigaction(signal, &g_parts.previous[i], nullptr);
    }
    errno = saved_errno;
    // Delivered again once this handler returns, to the handler that was there before
    // (by default: the process ends with the signal).
    ::raise(signal);
}

// A dl_iterate_phdr callback that spans the executable's loadable segments, from the lowest start
// to the highest end. Segment addresses are relative to dlpi_addr, which is added to get addresses
// in memory. With no such segment the range stays empty and no address falls inside it.
int note_program(dl_phdr_info* info, size_t, void*)
{
    // The first object is the executable.
    uintptr_t low = UINTPTR_MAX;
    uintptr_t high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        low = std::min<uintptr_t>(low, header.p_vaddr);
        high = std::max<uintptr_t>(high, header.p_vaddr + header.p_memsz);
    }
    if (low < high) {
        g_parts.load_bias = info->dlpi_addr;
        g_parts.program_start = info->dlpi_addr + low;
        g_parts.program_end = info->dlpi_addr + high;
    }
    // A nonzero answer ends the iteration, so the shared libraries that follow do not overwrite
    // the range.
    return 1;
}

void note_program_name()
{
    char path[4096];
    // readlink adds no terminating zero, so one byte is held back for it.
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return;
    path[length] = '\0';
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    size_t copied = 0;
    for (; name[copied] && copied < sizeof g_parts.program - 1; ++copied) {
        char c = name[copied];
        // Replacing other characters keeps the name valid inside a JSON string without escaping.
        // At most 63 characters are kept.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        g_parts.program[copied] = plain ? c : '?';
    }
    g_parts.program[copied] = '\0';
}

} // namespace

// The parts are filled in before the first sigaction call, because a signal may arrive as soon as
// its handler is in place.
void install_crash_signals(int data_folder_fd, std::string_view version_json)
{
    g_parts.folder_fd = data_folder_fd;
    size_t length = std::min(version_json.size(), sizeof g_parts.version - 1);
    std::memcpy(g_parts.version, version_json.data(), length);
    g_parts.version[length] = '\0';
    note_program_name();
    dl_iterate_phdr(&note_program, nullptr);

    // An alternate stack belongs to the thread that sets it, so this covers the thread that calls
    // the install. SA_ONSTACK below makes the handler use it; a thread without one runs the
    // handler on its ordinary stack.
    stack_t alternate{};
    alternate.ss_sp = g_alternate_stack;
    alternate.ss_size = sizeof g_alternate_stack;
    ::sigaltstack(&alternate, nullptr);

    struct sigaction action{};
    action.sa_sigaction = &on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < fatal_signals.size(); ++i)
        ::sigaction(fatal_signals[i], &action, &g_parts.previous[i]);
}

void note_crash_recorded()
{
    t_recorded = true;
}

bool crash_recorded()
{
    return t_recorded;
}

} // namespace cv
