#pragma once

#include <QString>
#include <QStringList>

namespace wk {

// The per-user settings store: areas (the program's own "WKelmNavlor", the
// family's "WKelmGest", "WKelmBus", ...), sections and string values, with
// names compared without regard to case. Each area is one INI file under the
// user's configuration folder. The folder is private to its owner (0700) and
// every file in it 0600 from the moment it is made.
//
// Every write is synced to its file at once and checked: setValue,
// removeValue and removeSection answer false when the file could not be
// written, with the cause in lastError().
class SettingsStore
{
public:
    static const QString kProgramArea; // "WKelmNavlor"
    static const QString kFamilyArea;  // "WKelmGest"
    static const QString kMailArea;    // "WKelmBus"

    // The value, or `defaultValue` when the section or value is missing.
    static QString value(const QString &area, const QString &section, const QString &name,
                         const QString &defaultValue = {});
    static bool contains(const QString &area, const QString &section, const QString &name);
    // False when nothing could be written (an empty name writes nothing).
    static bool setValue(const QString &area, const QString &section, const QString &name,
                         const QString &value);
    static bool removeValue(const QString &area, const QString &section, const QString &name);
    static bool removeSection(const QString &area, const QString &section);
    // The cause of the last failed write of this thread, in Portuguese.
    static QString lastError();
    // Value names of a section as stored (original case), in stored order.
    static QStringList valueNames(const QString &area, const QString &section);
    static QStringList sectionNames(const QString &area);

    // Folder holding the INI files; tests point it at a temporary folder.
    static QString rootFolder();
    static void setRootFolder(const QString &folder);
};

} // namespace wk
