// The program-wide error box: its texts, its title, the box it shows and the
// rollback of the main connection's transaction.
#include "common/Clock.h"
#include "common/Session.h"
#include "common/frmMsgINFORMA.h"
#include "data/ErrorReporter.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/ErrorInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// A carriage return alone, without a line feed. MensagemErros joins its parts with this character,
// while the box test further down splits the label's text at line feeds, so the two kinds of test
// expect different separators for the same message.
const QString CR(QChar(13));

struct MessageCase
{
    // Becomes the suffix of the generated test name, so it has to be unique in the list and may
    // hold only letters, digits and underscores. GoogleTest rejects a duplicate or any other
    // character.
    const char *name;
    long number;
    QString description;
    QString message;
};

class ErrosMessageTest : public ::testing::TestWithParam<MessageCase>
{
protected:
    // The "cannot convert" message carries today's date, so the clock stands still on 7 March 2024
    // and the text must contain [07-03-2024]. With the real clock that case would fail on any
    // other day. TearDown releases the clock so that the date does not leak into later tests.
    void SetUp() override { Clock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(10, 0))); }
    void TearDown() override { Clock::clearFixed(); }
};

TEST_P(ErrosMessageTest, TurnsTheNumberIntoTheUsersText)
{
    const MessageCase &c = GetParam();
    EXPECT_EQ(PesquisaTabelas::MensagemErros(c.number, c.description), c.message);
}

// Builds the layout shared by the numbers that have a text of their own: heading, empty line,
// text, empty line, description in brackets. Two CRs in a row make the empty line, and the blanks
// inside the brackets belong to the format, so "x.pdf" ends the message as "[ x.pdf ]".
QString known(const QString &text, const QString &description)
{
    return QStringLiteral("Processo/Validação não Executado") + CR + CR + text + CR + CR + QStringLiteral("[ ")
        + description + QStringLiteral(" ]");
}

// The last three cases cover numbers without a text of their own. Number 5 gets the system failure
// heading, four CRs and "[ 5 -> Chamada inválida ]"; the integrity code takes the same way
// although ErrorInfo has a constant for it. Number 0 has another heading and leaves out the number
// and the arrow, so an empty description leaves just the two blanks of "[  ]". The item and syntax
// texts differ by one trailing blank, which the comparison is exact enough to notice.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ErrosMessageTest,
    ::testing::Values(
        MessageCase{"noCurrentRecord", 3021, QStringLiteral("EOF"),
                    known(QStringLiteral("Fim de Ficheiro e o registo não foi encontrado ou foi eliminado"),
                          QStringLiteral("EOF"))},
        MessageCase{"fileNotFound", ErrorInfo::kFileNotFound, QStringLiteral("x.pdf"),
                    known(QStringLiteral("Ficheiro Não Encontrado"), QStringLiteral("x.pdf"))},
        MessageCase{"itemNotFoundEndsInBlank", ErrorInfo::kItemNotFound, QStringLiteral("d"),
                    known(QStringLiteral("Campo Inexistente na Tabela "), QStringLiteral("d"))},
        MessageCase{"providerSyntaxNoBlank", ErrorInfo::kProviderSyntax, QStringLiteral("d"),
                    known(QStringLiteral("Campo Inexistente na Tabela"), QStringLiteral("d"))},
        MessageCase{"connectionClosed", ErrorInfo::kObjectClosed, QStringLiteral("d"),
                    known(QStringLiteral("Falha na Ligação à Base de Dados / Tabela "), QStringLiteral("d"))},
        MessageCase{"providerUnspecified", -2147467259, QStringLiteral("d"),
                    known(QStringLiteral("Falha na Ligação ao Servidor ou não pode abrir mais Ligações na "
                                         "Transacção"),
                          QStringLiteral("d"))},
        MessageCase{"loginFailed", ErrorInfo::kProviderLoginFailed, QStringLiteral("d"),
                    known(QStringLiteral("O Utilizador(Login) ou Password é Inválido!"), QStringLiteral("d"))},
        MessageCase{"timeout", ErrorInfo::kProviderTimeout, QStringLiteral("d"),
                    known(QStringLiteral("Expirou o tempo da ligação/Execução"), QStringLiteral("d"))},
        MessageCase{"noTable", ErrorInfo::kProviderNoObject, QStringLiteral("d"),
                    known(QStringLiteral("Tabela Inexistente ou Base de Dados"), QStringLiteral("d"))},
        MessageCase{"cannotConvertShowsToday", -2147217913, QStringLiteral("d"),
                    known(QStringLiteral("Conteúdo não compatível com o campo [07-03-2024]"), QStringLiteral("d"))},
        MessageCase{"unknownNumber", 5, QStringLiteral("Chamada inválida"),
                    QStringLiteral("Ocorreu uma Falha no Sistema") + CR + CR + CR + CR
                        + QStringLiteral("[ 5 -> Chamada inválida ]")},
        MessageCase{"unknownIntegrityCode", ErrorInfo::kProviderIntegrity, QStringLiteral("dup"),
                    QStringLiteral("Ocorreu uma Falha no Sistema") + CR + CR + CR + CR
                        + QStringLiteral("[ -2147217873 -> dup ]")},
        MessageCase{"zeroEmpty", 0, {},
                    QStringLiteral("Não foi possivel terminar o Processo") + CR + CR + CR + CR
                        + QStringLiteral("[  ]")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Erros, Title)
{
    // A blank option drops the arrow, but an option that is kept goes in untrimmed: " Gravar "
    // gives two blanks after the arrow and one at the end. An empty caption does not drop the
    // arrow, so the title then begins with a blank.
    const struct
    {
        QString caption, option, title;
    } cases[] = {
        {QStringLiteral("Movimentos em Navios"), QStringLiteral("Eliminar"),
         QStringLiteral("Movimentos em Navios -> Eliminar")},
        {QStringLiteral("Navios"), QStringLiteral("   "), QStringLiteral("Navios")},
        {QStringLiteral("Navios"), QString(), QStringLiteral("Navios")},
        {QString(), QStringLiteral("Fechar"), QStringLiteral(" -> Fechar")},
        {QStringLiteral("Navios"), QStringLiteral(" Gravar "), QStringLiteral("Navios ->  Gravar ")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PesquisaTabelas::TituloErros(c.caption, c.option), c.title) << c.option.toStdString();
}

TEST(Erros, ShowsTheMessageCentredInTheInformationBox)
{
    // Clears the transaction flag an earlier test may have left, so that Erros has nothing to roll
    // back here and the test is about the box alone.
    Session::reset();
    ScriptedDialogHost dialogs;
    QString title, text;
    Qt::Alignment alignment;
    // The handler has to be queued before Erros is called, since it plays the user while the box
    // is up. It copies what it sees into locals, and the checks run on those once the box has
    // closed.
    dialogs.onDialog([&](QDialog &d) {
        // The cast is unchecked: it relies on Erros showing a frmMsgINFORMA and nothing else. If
        // Erros changes its dialog, this line and the widget names below must change with it.
        auto &box = static_cast<frmMsgINFORMA &>(d);
        title = d.windowTitle();
        text = box.lblMensagem->text();
        // The mask drops the vertical bits of the alignment, so the later comparison with
        // AlignHCenter holds whatever the vertical placement is.
        alignment = box.lblMensagem->alignment() & Qt::AlignHorizontal_Mask;
        // The click comes before result() is read, so the value handed back is the one left by the
        // OK button.
        QTest::mouseClick(box.cmdOk, Qt::LeftButton);
        return d.result();
    });
    PesquisaTabelas::instance().Erros(ErrorInfo(3021, QStringLiteral("Sem registo")),
                                      QStringLiteral("Movimentos em Navios"), QStringLiteral("Eliminar"));
    EXPECT_EQ(title, QStringLiteral("Movimentos em Navios -> Eliminar"));
    // Five pieces: heading, empty line, text, empty line, description. The split works because the
    // label holds line feeds where MensagemErros gave carriage returns.
    EXPECT_EQ(text.split(u'\n'),
              (QStringList{"Processo/Validação não Executado", "",
                           "Fim de Ficheiro e o registo não foi encontrado ou foi eliminado", "",
                           "[ Sem registo ]"}));
    EXPECT_EQ(alignment, Qt::AlignHCenter);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Follows the path of an error raised in the data routines: ErrorReporter::report passes it to the
// installed reporter, which ends in the same box with the same "caption -> option" title.
TEST(Erros, BecomesTheDataRoutinesReport)
{
    Session::reset();
    PesquisaTabelas::InstalaRelatorioErros();
    ScriptedDialogHost dialogs;
    QString title;
    dialogs.onDialog([&title](QDialog &d) {
        title = d.windowTitle();
        return d.result();
    });
    ErrorReporter::report(ErrorInfo::kProviderLoginFailed, QStringLiteral("login"),
                          QStringLiteral("Ligação à Base de Dados ((local))"), QStringLiteral("Abrir Ligação"));
    // An empty reporter replaces the one installed above. Without this line a report made by a
    // later test would still try to open the box.
    ErrorReporter::install({});
    EXPECT_EQ(title, QStringLiteral("Ligação à Base de Dados ((local)) -> Abrir Ligação"));
}

TEST(Erros, FlagWithoutAnOpenTransactionIsOnlyCleared)
{
    Session::reset();
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) { return d.result(); });
    // After the reset the session holds no connection, so Erros has to cope with a raised flag and
    // nothing to roll back. It must still lower the flag, or the next error would act on it again.
    Session::instance().blnEmTransaccao = true; // no main connection at all
    PesquisaTabelas::instance().Erros(0, {}, QStringLiteral("Teste"), {});
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    Session::reset();
}

// The rollback on the main connection, on both engines.
class ErrosTransactionTest : public DbTestEnv
{
protected:
    // Two connections are at work. db() creates the table and stores 0 outside any transaction;
    // conn then opens a transaction and changes the value to 1 without committing. Read through
    // db(), 0 therefore means the change was not committed and 1 that it was.
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp ends only that function, not this one.
        // Without the check the lines below would use a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        Session::reset();
        createTables({TableSpec{QStringLiteral("LockCli"), {column(QStringLiteral("Tmp"), ColumnType::Integer)}, {}}});
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO LockCli (Tmp) VALUES (0)")));
        conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn, 5));
        // The session and the fixture share ownership, so the tests can ask conn about its
        // transaction after Erros has worked on it through the session.
        Session::instance().connPrincipal = conn;
        ASSERT_TRUE(conn->beginTrans());
        ASSERT_TRUE(conn->execute(QStringLiteral("UPDATE LockCli SET Tmp = ?"), {1}));
    }
    // The session lets go of the connection first and the fixture second, so that neither still
    // holds it when the base class takes the database down. After an early return from SetUp conn
    // is empty, and resetting it does nothing.
    void TearDown() override
    {
        Session::reset();
        conn.reset();
        DbTestEnv::TearDown();
    }

    // Reads through db() on purpose. On conn the query would see that connection's own uncommitted
    // 1 and could not tell a pending change from a committed one.
    int committedTmp() { return db().scalar(QStringLiteral("SELECT Tmp FROM LockCli")).toInt(); }

    std::shared_ptr<Connection> conn;
};

TEST_P(ErrosTransactionTest, RollsBackBeforeTheBoxIsShown)
{
    Session::instance().blnEmTransaccao = true;
    ScriptedDialogHost dialogs;
    // The three starting values are the opposite of what is expected, so a handler that never ran
    // makes the test fail instead of passing by accident.
    bool openWhileShown = true;
    bool flagWhileShown = true;
    int tmpWhileShown = -1;
    dialogs.onDialog([&](QDialog &d) {
        openWhileShown = conn->inTransaction();
        flagWhileShown = Session::instance().blnEmTransaccao;
        // The lock is released while the message is on screen: another
        // workstation can write.
        tmpWhileShown = committedTmp();
        return d.result();
    });
    PesquisaTabelas::instance().Erros(ErrorInfo::kProviderTimeout, QStringLiteral("lock"),
                                      QStringLiteral("Processo"), QStringLiteral("Processar"));
    EXPECT_FALSE(openWhileShown);
    EXPECT_FALSE(flagWhileShown);
    EXPECT_EQ(tmpWhileShown, 0);
    // A write from the second connection needs the row to be free, and reading back 2 shows that
    // it went through.
    EXPECT_TRUE(db().execute(QStringLiteral("UPDATE LockCli SET Tmp = ?"), {2})) << "the lock is gone";
    EXPECT_EQ(committedTmp(), 2);
}

TEST_P(ErrosTransactionTest, FlagFalseLeavesTheTransactionAlone)
{
    // SetUp leaves the flag false although conn has a transaction open. Erros must go by the flag
    // and not by the state of the connection, so the transaction survives and the commit below
    // turns the pending 1 into the stored value.
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) { return d.result(); });
    PesquisaTabelas::instance().Erros(5, QStringLiteral("x"), QStringLiteral("Processo"), {});
    EXPECT_TRUE(conn->inTransaction());
    ASSERT_TRUE(conn->commitTrans());
    EXPECT_EQ(committedTmp(), 1);
}

TEST_P(ErrosTransactionTest, TransactionMarkedWhileTheBoxIsUpIsRolledBackAfter)
{
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        // The flag is false when Erros starts and goes up only while the box is open, so a check
        // made before showing the box cannot see it. Erros has to look again after the box closes;
        // the stored value then stays 0.
        Session::instance().blnEmTransaccao = true; // a timer's routine marked its transaction
        return d.result();
    });
    PesquisaTabelas::instance().Erros(5, QStringLiteral("x"), QStringLiteral("Processo"), {});
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(committedTmp(), 0);
}

WK_DB_ENGINES(ErrosTransactionTest);

} // namespace
} // namespace wk
