// Shared main of every test executable: a QApplication on the offscreen
// platform, so widget tests can type and click without a display, and the
// settings store in a fresh temporary folder, so no test reads or changes the
// user's own settings. A message box or modal dialog that no test answers
// fails the test at once instead of waiting for a click that never comes.
// The logins the tests' throwaway embedded servers make are hashed with a
// small iteration count, so that each connection's login check is cheap; the
// program itself keeps its own count (AdminBinaryTest checks it).
#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "platform/QtDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/PasswordHash.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

namespace {

class UnansweredDialogHost : public wk::QtDialogHost
{
public:
    wk::MessageAnswer message(const wk::MessageRequest &request) override
    {
        ADD_FAILURE() << "message box no test answers: " << request.text.toStdString();
        return wk::MessageAnswer::Cancel;
    }
    int execDialog(QDialog &dialog) override
    {
        ADD_FAILURE() << "modal dialog no test answers: " << dialog.objectName().toStdString() << " \""
                      << dialog.windowTitle().toStdString() << '"';
        return QDialog::Rejected;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settingsRoot;
    if (!settingsRoot.isValid())
        return 2;
    wk::SettingsStore::setRootFolder(settingsRoot.path());
    wk::PasswordHash::setNewHashIterations(1000);
    UnansweredDialogHost unanswered;
    wk::Dialogs::setHost(&unanswered);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
