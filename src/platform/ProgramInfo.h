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
    // The version text a company database records in Actualiza.Versao: major,
    // minor and revision, each zero-filled on the left to 4 digits (4.0.132
    // gives "000400000132"); a number longer than 4 digits is kept whole.
    static QString versionText();
    static QString versionText(int major, int minor, int revision);
};

} // namespace wk
