#pragma once

#include <QString>

namespace wk {

// What the program knows about itself: its folder, file name, title and version.
// The file name is the fixed program name, not the name of whatever executable
// runs the code (tests included), since access-right keys and the version
// marker are built from it.
class ProgramInfo
{
public:
    static int major();
    static int minor();
    static int revision();
    // Program file name without extension ("WKelmNavlor").
    static QString fileName();
    // Caption of message boxes that give none of their own.
    static QString title();
    // Folder of the running executable, ending in "/".
    static QString folder();
};

} // namespace wk
