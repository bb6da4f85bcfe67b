// Shared main of every test executable: a QApplication on the offscreen
// platform, so widget tests can type and click without a display, and the
// settings store in a fresh temporary folder, so no test reads or changes the
// user's own settings. A message box or modal dialog that no test answers
// fails the test at once instead of waiting for a click that never comes.
// The logins the tests' throwaway embedded servers make are hashed with a
// small iteration count, so that each connection's login check is cheap; the
// program itself keeps its own count (AdminBinaryTest checks it).
// The PostgreSQL rows of the tests that list every company run on a cluster of
// their own when test.sh started one (WK_TEST_PG_CLUSTER=listing, set by
// wk_add_test's LISTS_COMPANIES): its WK_TEST_PG_LISTING_* variables then stand
// for the WK_TEST_PG_* ones every test reads.
// Each test process keeps an exchange database of its own
// (WK_EXCHANGE_DATABASE, inherited by the program runs it starts), so the
// exchange tests running at the same time on one cluster never wait for
// each other.
#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "platform/QtDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/PasswordHash.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

namespace {

void useListingCluster()
{
    if (qEnvironmentVariable("WK_TEST_PG_CLUSTER") != QLatin1String("listing")
        || qEnvironmentVariableIsEmpty("WK_TEST_PG_LISTING_HOST"))
        return;
    for (const char *name : {"HOST", "PORT", "SOCKET", "ADMIN", "ADMIN_PASSWORD"})
        qputenv(QByteArray("WK_TEST_PG_") + name, qgetenv(QByteArray("WK_TEST_PG_LISTING_") + name));
}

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
    useListingCluster();
    if (qEnvironmentVariableIsEmpty("WK_EXCHANGE_DATABASE"))
        qputenv("WK_EXCHANGE_DATABASE", "TarvoComNet_t" + QByteArray::number(QCoreApplication::applicationPid()));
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
