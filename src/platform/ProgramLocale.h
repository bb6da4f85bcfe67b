#pragma once

namespace wk {

// Makes the program's numbers independent of the desktop's regional settings:
// "." as decimal mark and "," as thousands separator in Qt's default locale
// and in the C library. Only this process is affected; the desktop's own
// settings are never changed.
class ProgramLocale
{
public:
    // Call once at start-up, after the QApplication exists (it sets the C
    // library's locale from the environment).
    static void apply();
};

} // namespace wk
