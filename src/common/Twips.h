#pragma once

namespace wk {

// The designed layouts of the program's windows are in twips (1/1440 inch);
// on screen one pixel is 15 twips, as on the desktops they were drawn for.
class Twips
{
public:
    static constexpr int kPerPixel = 15;
    static int toPixels(int twips);
    static int fromPixels(int pixels) { return pixels * kPerPixel; }
};

} // namespace wk
