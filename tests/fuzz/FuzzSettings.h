#pragma once

#include "platform/SettingsStore.h"

#include <QTemporaryDir>

namespace wk::fuzz {

// Points the settings store at a folder of the target's own, made once for the
// process, so a reader that reads or writes settings (the stored-password key,
// a signing key written back) never touches the user's.
inline void privateSettings()
{
    static QTemporaryDir settings;
    SettingsStore::setRootFolder(settings.path());
}

} // namespace wk::fuzz
