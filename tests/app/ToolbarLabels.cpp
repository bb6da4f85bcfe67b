// Tells where the labels of a window's top row of text stand, as a person
// sees them, for buttons the keyboard does not reach (a tool bar's):
//
//     wk_toolbar_labels <window id>
//
// The window's image is read from the display. The row is the first band of
// pixel rows, from the top, that holds dark pixels (up to three rows without
// any, which no row of text has inside it); its dark columns are
// grouped into labels: a gap narrower than the band's height is a space
// between two words of one label, a wider one parts two labels. One line
// "x y" per label, left to right: its centre in the window's coordinates,
// where a click on it lands. Status 0 when a row was found, 1 when the window
// cannot be read or shows no text.
//
// The walks use it on a display that has no window manager.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool xError = false;

int noteError(Display *, XErrorEvent *)
{
    xError = true;
    return 0;
}

// The shift that brings a colour mask's lowest bit to bit 0.
int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1UL)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

int main(int argc, char *argv[])
{
    char *end = nullptr;
    const Window window = argc == 2 ? std::strtoul(argv[1], &end, 0) : 0;
    if (argc != 2 || !end || *end != '\0' || window == 0) {
        std::fprintf(stderr, "usage: %s <window id>\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(noteError);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || xError || attributes.map_state != IsViewable) {
        std::fprintf(stderr, "window 0x%lx is gone or not shown\n", window);
        return 1;
    }
    XImage *image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    XSync(display, False);
    if (!image || xError || attributes.visual->c_class != TrueColor) {
        std::fprintf(stderr, "window 0x%lx cannot be read\n", window);
        return 1;
    }

    const int width = attributes.width;
    const int height = attributes.height;
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    std::vector<bool> dark(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            double light = 0;
            const double weights[3] = {0.299, 0.587, 0.114};
            for (int c = 0; c < 3; ++c) {
                const unsigned long full = masks[c] >> shiftOf(masks[c]);
                light += weights[c] * double((pixel & masks[c]) >> shiftOf(masks[c])) / double(full ? full : 1);
            }
            dark[static_cast<size_t>(y) * width + x] = light < 0.4;
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);

    const auto rowHasInk = [&](int y) {
        for (int x = 0; x < width; ++x) {
            if (dark[static_cast<size_t>(y) * width + x])
                return true;
        }
        return false;
    };
    int top = 0;
    while (top < height && !rowHasInk(top))
        ++top;
    // The row ends at the first three rows without ink: an accent may stand
    // a blank row above its letter.
    int bottom = top;
    for (int blank = 0; bottom < height && blank < 3; ++bottom)
        blank = rowHasInk(bottom) ? 0 : blank + 1;
    while (bottom > top && !rowHasInk(bottom - 1))
        --bottom;
    if (top == height) {
        std::fprintf(stderr, "window 0x%lx shows no text\n", window);
        return 1;
    }

    const int gap = bottom - top;
    const int middle = (top + bottom - 1) / 2;
    int first = -1;
    int last = -1;
    const auto print = [&] {
        if (first >= 0)
            std::printf("%d %d\n", (first + last) / 2, middle);
    };
    for (int x = 0; x < width; ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y)
            ink = dark[static_cast<size_t>(y) * width + x];
        if (!ink)
            continue;
        if (first >= 0 && x - last - 1 > gap) {
            print();
            first = -1;
        }
        if (first < 0)
            first = x;
        last = x;
    }
    print();
    return 0;
}
