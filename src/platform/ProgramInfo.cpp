/*
 * Gives the program's name, title and version from compile-time macros; only the folder is asked
 * of the running application, so a QCoreApplication must exist before folder() is called.
 */
#include "platform/ProgramInfo.h"

#include "platform/ProgramVersion.h"

#include <QCoreApplication>

namespace wk {

int ProgramInfo::major() { return WK_VERSION_MAJOR; }
int ProgramInfo::minor() { return WK_VERSION_MINOR; }
int ProgramInfo::revision() { return WK_VERSION_REVISION; }

QString ProgramInfo::fileName() { return QStringLiteral(WK_PROGRAM_FILE_NAME); }

QString ProgramInfo::title() { return QStringLiteral(WK_PROGRAM_TITLE); }

QString ProgramInfo::versionText()
{
    return versionText(major(), minor(), revision());
}

QString ProgramInfo::versionText(int major, int minor, int revision)
{
    auto part = [](int number) { return QString::number(number).rightJustified(4, u'0'); };
    return part(major) + part(minor) + part(revision);
}

QString ProgramInfo::folder()
{
    QString dir = QCoreApplication::applicationDirPath();
    // Callers can append a file name directly; the test avoids a double slash when the folder is
    // the root.
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

} // namespace wk
