#pragma once

#include <QString>
#include <QStringList>

namespace wk {

// The per-user settings store: areas (the program's own "WKelmNavlor", the
// family's "WKelmGest", "WKelmBus", ...), sections and string values, with
// names compared without regard to case. Each area is one INI file under the
// user's configuration folder.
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
    static void setValue(const QString &area, const QString &section, const QString &name,
                         const QString &value);
    static void removeValue(const QString &area, const QString &section, const QString &name);
    static void removeSection(const QString &area, const QString &section);
    // Value names of a section as stored (original case), in stored order.
    static QStringList valueNames(const QString &area, const QString &section);
    static QStringList sectionNames(const QString &area);

    // Folder holding the INI files; tests point it at a temporary folder.
    static QString rootFolder();
    static void setRootFolder(const QString &folder);
};

} // namespace wk
