// Watches the centre pixel of the first visible X window with the given name for a number of
// seconds and prints a line "<CLOCK_MONOTONIC ns> <RRGGBB>" each time its colour changes, the
// first line once the window shows. For the start-up benchmark's first paint.
//   bench-centre-pixel NAME SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

namespace {

long long monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool named(Display* display, Window window, const char* name)
{
    char* title = nullptr;
    bool same = XFetchName(display, window, &title) && title && std::strcmp(title, name) == 0;
    if (title)
        XFree(title);
    return same;
}

// Depth first from the root; only windows that are viewable count.
std::optional<Window> find_window(Display* display, Window parent, const char* name)
{
    Window root_return = 0;
    Window parent_return = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        if (named(display, children[i], name))
            found = children[i];
        else
            found = find_window(display, children[i], name);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench-centre-pixel NAME SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench-centre-pixel: no display\n");
        return 1;
    }
    // Errors of windows that go away while they are looked at are expected here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    auto end = monotonic_ns() + std::atoll(argv[2]) * 1'000'000'000;
    std::optional<Window> window;
    long last = -1;
    while (monotonic_ns() < end) {
        if (!window)
            window = find_window(display, DefaultRootWindow(display), argv[1]);
        XWindowAttributes attributes{};
        if (window && XGetWindowAttributes(display, *window, &attributes) && attributes.map_state == IsViewable) {
            XImage* image = XGetImage(display, *window, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
            if (image) {
                long colour = static_cast<long>(XGetPixel(image, 0, 0) & 0xffffff);
                XDestroyImage(image);
                if (colour != last) {
                    std::printf("%lld %06lx\n", monotonic_ns(), colour);
                    std::fflush(stdout);
                    last = colour;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XCloseDisplay(display);
    return 0;
}
