// What the user reads when a company connection cannot be opened.
#include "common/Session.h"
#include "common/frmMsgINFORMA.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/ScriptedDialogHost.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// Forces a company connection to fail in three ways and checks the text of the message box that
// follows. The fixture puts the lookup's error reporter in place for each test and takes it away
// afterwards. The helper queues a dialog handler, calls Orbo::Abre_Connexao and returns what the
// handler copied from the box, which the test then compares by line position.
class ConnectionErrors : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        PesquisaTabelas::InstalaRelatorioErros();
    }
    void TearDown() override
    {
        // An empty reporter replaces the one SetUp installed, so it does not stay behind for tests
        // that expect none.
        ErrorReporter::install({});
        Session::reset();
        DbTestEnv::TearDown();
    }

    // Opens and returns the text of the error box shown, "" when none was.
    QString openAndReadBox(QString serverText, QString database, QString password)
    {
        ScriptedDialogHost dialogs;
        QString text;
        // Queued before the call because the box is modal: the handler runs inside Abre_Connexao,
        // copies the text while the box still exists, and its click lets the call return.
        dialogs.onDialog([&text](QDialog &d) {
            auto &box = static_cast<frmMsgINFORMA &>(d);
            text = box.lblMensagem->text();
            QTest::mouseClick(box.cmdOk, Qt::LeftButton);
            return d.result();
        });
        auto conn = std::make_shared<Connection>();
        QString type = QStringLiteral("SQL");
        QString login = adminLogin();
        QString encrypted;
        EXPECT_FALSE(Orbo::Abre_Connexao(conn, serverText, database, login, password, encrypted, type, 120, 5));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        return text;
    }
};

TEST_P(ConnectionErrors, WrongPasswordUnknownServerAndMissingCompanyReachTheUser)
{
    struct Row { const char *name; QString server; QString database; QString password; QString explanation; };
    // The server is a host and port on PostgreSQL and a path on the other engine, so each needs
    // its own form of unreachable address.
    const QString unknownServer = isPostgres() ? QStringLiteral("127.0.0.1:1")
                                               : QStringLiteral("/nonexistent/wk-servidor");
    const QString refused = QStringLiteral("O Utilizador(Login) ou Password é Inválido!");
    const QString noServer = QStringLiteral("Falha na Ligação ao Servidor ou não pode abrir mais Ligações na Transacção");
    const Row rows[] = {
        {"wrong password", server(), database(), QStringLiteral("not-the-password"), refused},
        {"unknown server", unknownServer, database(), adminPassword(), noServer},
        {"missing company", server(), QStringLiteral("KelmGestZZZZ"), adminPassword(), noServer},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QStringList lines = openAndReadBox(row.server, row.database, row.password).split(u'\n');
        // An empty text splits into a single line, so a box that was not shown stops the test
        // here, before at(2) and at(4) go out of range.
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines.at(0), QStringLiteral("Processo/Validação não Executado"));
        EXPECT_EQ(lines.at(2), row.explanation);
        EXPECT_TRUE(lines.at(4).startsWith(QStringLiteral("[ "))) << lines.at(4).toStdString();
    }
}

WK_DB_ENGINES(ConnectionErrors);

} // namespace
} // namespace wk
