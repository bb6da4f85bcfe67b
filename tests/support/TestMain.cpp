// Shared main of every test executable: a QApplication on the offscreen
// platform, so widget tests can type and click without a display, and the
// settings store in a fresh temporary folder, so no test reads or changes the
// user's own settings.
#include <gtest/gtest.h>

#include "platform/SettingsStore.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settingsRoot;
    if (!settingsRoot.isValid())
        return 2;
    wk::SettingsStore::setRootFolder(settingsRoot.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
