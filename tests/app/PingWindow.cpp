// Waits until a window's program has gone round its event loop: sends the
// window a _NET_WM_PING message of the WM_PROTOCOLS kind, as a window manager
// does, and waits for the answer the program sends to the root window. The
// next ping goes once the answer has come, for the number of rounds asked.
//
//     wk_ping_window <window id> <rounds> <seconds>
//
// A program answers in its event loop's handling of the display's events, in
// their order: an answer tells that the events sent before the ping have been
// taken. Status 0 when every round was answered, 1 when the window is gone,
// does not take pings or did not answer within <seconds> in all.
//
// The process walk uses it on a display that has no window manager.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

bool xError = false;

int noteError(Display *, XErrorEvent *)
{
    xError = true;
    return 0;
}

bool parse(const char *text, unsigned long &value)
{
    char *end = nullptr;
    value = std::strtoul(text, &end, 0);
    return end && end != text && *end == '\0';
}

bool takesPings(Display *display, Window window, Atom ping)
{
    Atom *protocols = nullptr;
    int count = 0;
    const Status read = XGetWMProtocols(display, window, &protocols, &count);
    XSync(display, False);
    if (xError || !read)
        return false;
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || protocols[i] == ping;
    XFree(protocols);
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    unsigned long window = 0;
    unsigned long rounds = 0;
    unsigned long seconds = 0;
    if (argc != 4 || !parse(argv[1], window) || window == 0 || !parse(argv[2], rounds) || rounds == 0
        || !parse(argv[3], seconds) || seconds == 0) {
        std::fprintf(stderr, "usage: %s <window id> <rounds> <seconds>\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(noteError);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    if (!takesPings(display, window, ping)) {
        std::fprintf(stderr, "window 0x%lx is gone or does not take _NET_WM_PING\n", window);
        return 1;
    }
    // The answer goes to the root window, with the structure masks.
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (unsigned long round = 1; round <= rounds; ++round) {
        // The time field is sent back as it went: it tells this round's answer.
        const unsigned long token = ((static_cast<unsigned long>(getpid()) << 8) + round) & 0xffffffffUL;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping);
        event.xclient.data.l[1] = static_cast<long>(token);
        event.xclient.data.l[2] = static_cast<long>(window);
        XSendEvent(display, window, False, NoEventMask, &event);
        XSync(display, False);
        if (xError) {
            std::fprintf(stderr, "window 0x%lx is gone\n", window);
            return 1;
        }
        bool answered = false;
        while (!answered) {
            while (!answered && XPending(display) > 0) {
                XEvent reply;
                XNextEvent(display, &reply);
                answered = reply.type == ClientMessage && reply.xclient.window == root
                    && reply.xclient.message_type == protocols && reply.xclient.format == 32
                    && static_cast<Atom>(reply.xclient.data.l[0]) == ping
                    && (static_cast<unsigned long>(reply.xclient.data.l[1]) & 0xffffffffUL) == token
                    && static_cast<Window>(reply.xclient.data.l[2]) == window;
            }
            if (answered)
                break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                std::fprintf(stderr, "window 0x%lx did not answer ping %lu of %lu within %lu s\n", window, round,
                             rounds, seconds);
                return 1;
            }
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left.count()));
        }
    }
    XCloseDisplay(display);
    return 0;
}
