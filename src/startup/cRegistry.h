#pragma once

#include <QString>

namespace wk {

// String values of the per-user registry area, kept in the program's own
// settings store: HKEY_CURRENT_USER's key path is a section of the program's
// area (SettingsStore::kProgramArea). The desktop's own settings are never
// read or changed. Other registry areas hold nothing here.
class cRegistry
{
public:
    static constexpr long HKEY_CURRENT_USER_ = static_cast<long>(0x80000001L);

    // The value's text up to its first NUL character; empty when there is no
    // such value (or for another registry area).
    QString GetString(long Hkey, const QString &strPath, const QString &strValue) const;
    // Stores the value, creating the key path; failures are not reported.
    void SaveString(long Hkey, const QString &strPath, const QString &strValue,
                    const QString &strData) const;
};

} // namespace wk
