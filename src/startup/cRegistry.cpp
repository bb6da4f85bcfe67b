/*
 * Maps the per-user root to the program's settings store, the key path serving as section; other
 * roots read as empty and ignore writes.
 */
#include "startup/cRegistry.h"

#include "platform/SettingsStore.h"

namespace wk {

QString cRegistry::GetString(long Hkey, const QString &strPath, const QString &strValue) const
{
    if (Hkey != HKEY_CURRENT_USER_)
        return QString();
    const QString text = SettingsStore::value(SettingsStore::kProgramArea, strPath, strValue);
    // "ab", NUL, "cd" reads as "ab"; saving does not cut the text.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

void cRegistry::SaveString(long Hkey, const QString &strPath, const QString &strValue,
                           const QString &strData) const
{
    if (Hkey != HKEY_CURRENT_USER_)
        return;
    SettingsStore::setValue(SettingsStore::kProgramArea, strPath, strValue, strData);
}

} // namespace wk
