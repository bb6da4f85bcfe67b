// The overdue-documents control of a client and its unlock alert, on both
// engines, in a company made from the program's declarations.
#include "common/Session.h"
#include "data/Orbo.h"
#include "data/frmClienteBloqueioDocumentos_ALERT.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyTestEnv.h"
#include "support/HostileInputs.h"
#include "ReportRecorder.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <optional>

namespace wk {
namespace {

// Runs Orbo::Controlo_Doc_Vencidos on clients, documents and movement types inserted by each test,
// and works the alert it opens with real clicks and keys. SetUp opens the main connection, sets
// the session and takes the reference date from which due dates are counted. A ScriptedDialogHost
// has to exist before the control is called, since it supplies the answers to message boxes and
// dialogs and records what was shown. Tests then judge the returned answer, the client code, which
// the control may replace through its reference parameter, and whether the scripted boxes and
// dialogs were used up.
const QString kTitulo = QStringLiteral("A T E N Ç Ã O !");
const QString kDebito = QStringLiteral("Não pode efectuar movimentos a Débito para este Cliente");
const QString kServerPassword = QStringLiteral("Desbloqueio-2026");
// Stored in Utilizador.Password and deliberately different from the server password, so the unlock
// test can tell which of the two is accepted.
const QString kScrambled = QStringLiteral("Q1w#Zx9");

// What the alert showed when a test worked it.
struct AlertSeen
{
    QString mensagem1;
    QString mensagem2;
    // Stays false when the alert never opens, because control() fills these fields only from
    // inside the dialog handler.
    bool desbloquearVisivel = false;
};

// The helpers use ASSERT inside void functions, so a failure in one ends that helper and not the
// test calling it. A test that depends on a helper's result has to look at HasFatalFailure()
// itself.
class ControloDocVencidos : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
        // The warnings below are expected with two decimals, as in 150.00.
        Session::instance().lngCasasDecimais = 2;
        Session::instance().strCodigoUtilizador = QStringLiteral("01");
        // Asked through the main connection and not from this machine's clock, so the due dates
        // built by dia() do not depend on the two agreeing.
        hoje = Orbo::Get_DataServer(Orbo::connPrincipal().get()).date();
        // Each type stands for a rule of the control: D+ a debit, D- a return, S+ a cash sale, C+
        // a receipt, and GuiaTransp 1 a delivery note. GR is both a debit and a delivery note,
        // which makes the order of the rules visible, while GT is a delivery note only.
        ASSERT_TRUE(company().execute(
            "INSERT INTO TabTipoMov (Codigo, Descricao, AfectaCli, GuiaTransp) VALUES "
            "('FT', 'Factura', 'D+', 0), ('GR', 'Guia', 'D+', 1), ('GT', 'Guia Transporte', 'NA', 1), "
            "('NC', 'Nota de Crédito', 'D-', 0), ('VD', 'Venda a Dinheiro', 'S+', 0), ('RE', 'Recibo', 'C+', 0)"));
    }
    void TearDown() override
    {
        // A login belongs to the server and not to the company's database, so it has to be dropped
        // separately. The name is empty unless addUnlockingUser() ran, and that also covers a
        // SetUp that stopped early, since TearDown runs then too.
        if (!m_login.isEmpty()) {
            ServerCatalog catalog;
            if (catalog.open(server(), adminLogin(), adminPassword()))
                catalog.dropLogin(m_login);
        }
        CompanyTestEnv::TearDown();
    }

    // Negative offsets lie in the past: dia(-10) is the date ten days before hoje, in the text
    // form used for DataVenc.
    QString dia(int offset) const { return hoje.addDays(offset).toString("yyyy-MM-dd"); }

    // recebeAviso turns on the warning box, dias is the days of grace, and the remaining numbers
    // switch on one refusal each. facturas covers both debits and delivery notes, as client C1
    // shows. A non-empty utilizador names the user who may unlock the alert. The defaults leave a
    // client with no unlocking user and no other refusals.
    void addClient(const QString &code, const QString &name, int recebeAviso, int dias, int facturas,
                   const QString &utilizador = QString(), int devolucoes = 0, int vpronto = 0, int recebimentos = 0,
                   int obras = 0)
    {
        ASSERT_TRUE(company().execute(
            "INSERT INTO Clientes (Codigo, Descricao, DocVencRecebeAviso, DocVencDiasControlo, DocVencBloqueiaFacturas, "
            "DocVencBloqueiaDevolucoes, DocVencVPronto_NA, DocVencRecebimentos, DocVencBloqueiaObras, "
            "DocVencUtilizador) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {code, name, recebeAviso, dias, facturas, devolucoes, vpronto, recebimentos, obras, utilizador}));
    }
    // The balance is also used as the total, and the year is cut from the due date, so
    // "2011-05-01" is filed under 2011. saldo has to be text that Money::parse accepts, because
    // its result is dereferenced directly.
    void addDoc(const QString &client, const QString &afecta, const char *saldo, const QString &dataVenc)
    {
        // Each document its own number: one document per type, number and year.
        ASSERT_TRUE(company().execute("INSERT INTO MovCliente (Codigo, Afecta, SaldoDoc, TotalDoc, DataVenc, Ano, "
                                      "Numero) VALUES (?, ?, ?, ?, ?, ?, ?)",
                                      {client, afecta, QVariant::fromValue(*Money::parse(saldo)),
                                       QVariant::fromValue(*Money::parse(saldo)), dataVenc, dataVenc.left(4),
                                       QString::number(++m_numero).rightJustified(8, u'0')}));
    }
    // Counts up within one test and starts again with each new fixture object; the first document
    // gets the number 00000001.
    int m_numero = 0;
    // Only ctrl "CP" joins the sub-client to its main client; with an empty ctrl it is controlled
    // on its own.
    void addSub(const QString &main, const QString &sub, const QString &ctrl)
    {
        ASSERT_TRUE(company().execute("INSERT INTO SubClientes (Cliente, SubCliente, CtrlDocVenc) VALUES (?, ?, ?)",
                                      {main, sub, ctrl}));
    }
    // User "02" with a login of its own on the server (unique: PostgreSQL
    // roles are cluster-wide) and a scrambled text in Utilizador.Password.
    void addUnlockingUser()
    {
        // The name is kept in the member before the login is created, so TearDown tries to drop it
        // even if a later step here fails.
        m_login = QStringLiteral("dv_");
        // bounded(26) gives 0 to 25, so each added character is a letter from a to z.
        for (int i = 0; i < 8; ++i)
            m_login += QLatin1Char('a' + char(QRandomGenerator::global()->bounded(26)));
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        ASSERT_TRUE(catalog.createLogin(m_login, kServerPassword, false))
            << catalog.lastError().description().toStdString();
        // The Login column is what ties user 02 to the server login; the Password column gets the
        // scrambled text and not the password the login was created with.
        ASSERT_TRUE(company().execute("INSERT INTO Utilizador (Codigo, Login, Password) VALUES ('02', ?, ?)",
                                      {m_login, kScrambled}));
    }

    // Runs the control with the alert, if it opens, worked by `work`.
    bool control(QString &client, const QString &tipo, ScriptedDialogHost &dialogs,
                 std::function<void(frmClienteBloqueioDocumentos_ALERT &)> work, AlertSeen *seen,
                 bool mensagens = true)
    {
        // Registers one handler and then calls the control, which runs it while the alert is open.
        // The handler captures locals by reference, so it must not be run after this method
        // returns. If no alert opens it stays pending, and callers use pendingDialogs() to see
        // that.
        dialogs.onDialog([&](QDialog &d) {
            // A cast to a reference throws std::bad_cast when another kind of dialog opens, so a
            // wrong dialog cannot pass as the alert.
            auto &alert = dynamic_cast<frmClienteBloqueioDocumentos_ALERT &>(d);
            seen->mensagem1 = alert.lblMensagem1->text();
            seen->mensagem2 = alert.lblMensagem2->text();
            // isHidden() tells whether the button itself was hidden, while isVisible() would also
            // be false as long as the window around it is not shown.
            seen->desbloquearVisivel = !alert.cmdDesbloquear->isHidden();
            work(alert);
            // Whatever work() clicked has set the dialog's result by now, and this hands it to the
            // control as the outcome of the dialog.
            return d.result();
        });
        return Orbo::Controlo_Doc_Vencidos(client, tipo, mensagens);
    }
    long movClienteRows() { return company().scalar("SELECT COUNT(*) FROM MovCliente").toLongLong(); }

    QDate hoje;
    QString m_login;
};

// Leaves the alert without unlocking it, which makes the control answer False.
void clickOk(frmClienteBloqueioDocumentos_ALERT &alert)
{
    QTest::mouseClick(alert.cmdOk, Qt::LeftButton);
}

TEST_P(ControloDocVencidos, AnswersByTheClientsSettingsAndOverdueDocuments)
{
    // Days of grace 10: a debit due on day -10 counts, one due on day -9 not.
    addClient("C1", "Armador Um", 0, 10, 1);
    addDoc("C1", "D+", "150", dia(-10));
    addDoc("C1", "D+", "70", dia(-9));
    addClient("C2", "Armador Dois", 1, 10, 1);
    addDoc("C2", "D+", "100", dia(-9));       // not yet overdue
    addDoc("C2", "C+", "500", dia(-400));     // a credit never counts
    addDoc("C2", "D+", "0", dia(-400));       // nor a settled debit
    // With no days of grace the debit due today counts as well, so 100 + 50 gives the 150.00 of
    // the warning. Every refusal is on except the one for invoices.
    addClient("C3", "Armador Três", 1, 0, 0, QString(), 1, 1, 1, 1);
    addDoc("C3", "D+", "100", "2011-05-01"); // other years count alike
    addDoc("C3", "D+", "50", dia(0));

    struct Row
    {
        const char *name;
        QString client;
        QString tipo;
        bool mensagens;
        bool expected;
        QStringList messages;   // message boxes shown
        // For clients whose refusals apply, the alert takes the place of the warning box: C3 has
        // the warning on, yet gets it only with a blank type.
        QString alertMessage;   // "" when the alert must not open
    };
    const QString c1Alert = kDebito + "\r\n( Armador Um )";
    // The GR and GT rows differ only in the client effect: GR is refused as a debit before its
    // delivery-note flag matters, GT can be refused only by that flag. RE passes for C1, where
    // receipts are not blocked, and is refused for C3, where they are. "obras" has no row in
    // TabTipoMov and is still recognised, in lower case too.
    const Row rows[] = {
        {"debit type refused, Ok gives False", "C1", "FT", true, false, {}, c1Alert},
        {"delivery note that is a debit: the debit rule first", "C1", "GR", true, false, {}, c1Alert},
        {"delivery note without client effect", "C1", "GT", true, false, {},
         "Não pode efectuar movimentos considerados como Guia de Remessa para este Cliente\r\n( Armador Um )"},
        {"credit type: no rule refuses", "C1", "RE", true, true, {}, ""},
        {"unknown type: no refusal", "C1", "ZZ", true, true, {}, ""},
        {"no warning asked, blank type", "C1", "  ", true, true, {}, ""},
        {"messages off", "C1", "FT", false, true, {}, ""},
        {"nothing overdue, every flag on", "C2", "FT", true, true, {}, ""},
        {"nothing overdue, blank type", "C2", "", true, true, {}, ""},
        {"warning with a blank type", "C3", "", true, true,
         {"Cliente com Documentos Vencidos!\r\n\r\nValor de 150.00"}, ""},
        {"warning not shown with messages off", "C3", "", false, true, {}, ""},
        {"works in lower case", "C3", "obras", true, false, {},
         "Não pode Movimentar Obras para este Cliente\r\n( Armador Três )"},
        {"returns", "C3", "NC", true, false, {}, "Não pode efectuar Devoluções para este Cliente\r\n( Armador Três )"},
        {"cash sale", "C3", "VD", true, false, {},
         "Não pode efectuar Vendas a Pronto / Outros Movimentos para este Cliente\r\n( Armador Três )"},
        {"receipts", "C3", "RE", true, false, {}, "Não pode efectuar movimentos a Crédito para este Cliente\r\n( Armador Três )"},
        {"client without a row", "C9", "FT", true, true, {}, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        for (int i = 0; i < row.messages.size(); ++i)
            dialogs.expectMessage(row.messages[i], MessageAnswer::Ok);
        AlertSeen seen;
        QString client = row.client;
        EXPECT_EQ(control(client, row.tipo, dialogs, clickOk, &seen, row.mensagens), row.expected);
        // No sub-clients exist in this test, so the code must come back as it was passed.
        EXPECT_EQ(client, row.client);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(" | ").toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        for (const MessageRequest &shown : dialogs.shown()) {
            EXPECT_EQ(shown.icon, MessageIcon::Critical);
            EXPECT_EQ(shown.title, kTitulo);
        }
        if (row.alertMessage.isEmpty()) {
            // The handler set by control() is still waiting, which proves that the alert never
            // opened.
            EXPECT_EQ(dialogs.pendingDialogs(), 1);
        } else {
            EXPECT_EQ(dialogs.pendingDialogs(), 0);
            EXPECT_EQ(seen.mensagem1, QStringLiteral("Cliente com DOCUMENTOS VENCIDOS"));
            EXPECT_EQ(seen.mensagem2, row.alertMessage);
            // These clients name no user in DocVencUtilizador, so there is nobody to unlock the
            // alert and its button stays hidden.
            EXPECT_FALSE(seen.desbloquearVisivel);
        }
    }
}

// A read of the control that fails lets nothing through: the error box says
// why and the answer is False, with messages on or off.
TEST_P(ControloDocVencidos, AReadThatFailsStopsTheDocumentWithTheErrorBox)
{
    addClient("C1", "Armador Um", 0, 10, 1);
    addDoc("C1", "D+", "150", dia(-10));
    // Takes away one table at a time, so each of the four reads fails while the other three would
    // succeed. Each has to be renamed back before the next turn, or the later failures could come
    // from the wrong table.
    for (const char *tabela : {"SubClientes", "Clientes", "MovCliente", "TabTipoMov"}) {
        SCOPED_TRACE(tabela);
        // arg() fills both places marked %1, so Clientes becomes Fora_Clientes.
        ASSERT_TRUE(company().execute(QStringLiteral("ALTER TABLE %1 RENAME TO Fora_%1").arg(tabela)))
            << company().lastError().description().toStdString();
        for (const bool mensagens : {true, false}) {
            SCOPED_TRACE(mensagens ? "messages on" : "messages off");
            // A new recorder for each call, so that exactly one report can be demanded of it.
            ReportRecorder box;
            ScriptedDialogHost dialogs;
            QString client = "C1";
            EXPECT_FALSE(Orbo::Controlo_Doc_Vencidos(client, "FT", mensagens));
            ASSERT_EQ(box.reports().size(), 1);
            EXPECT_EQ(box.reports().constFirst().caption, QStringLiteral("Controlo de Documentos Vencidos"));
            EXPECT_FALSE(box.reports().constFirst().description.isEmpty());
            // The client is set up for a refusal, so an empty list here, with no dialog scripted
            // either, shows that the control stopped at the failed read.
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(" | ").toStdString();
            EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(" | ").toStdString();
        }
        ASSERT_TRUE(company().execute(QStringLiteral("ALTER TABLE Fora_%1 RENAME TO %1").arg(tabela)))
            << company().lastError().description().toStdString();
    }
    // Everything readable again: the alert as before.
    ScriptedDialogHost dialogs;
    AlertSeen seen;
    QString client = "C1";
    EXPECT_FALSE(control(client, "FT", dialogs, clickOk, &seen));
    EXPECT_EQ(seen.mensagem2, kDebito + "\r\n( Armador Um )");
}

TEST_P(ControloDocVencidos, SubClientsMarkedCPAreControlledWithTheirMainClient)
{
    // S1 has neither a warning nor a refusal of its own. That it still gets a warning below shows
    // that the settings of M1 are the ones applied.
    addClient("M1", "Principal", 1, 0, 1);
    addClient("S1", "Sub Marcado", 0, 0, 0);
    addClient("S2", "Sub Livre", 1, 0, 1);
    addSub("M1", "S1", "CP");
    addSub("M1", "S2", "");
    // Through M1 or S1 the sum is 100 + 50 = 150.00. The 7 of S2 stays out, because S2 is not
    // marked CP, and appears alone when S2 is asked for.
    addDoc("M1", "D+", "100", dia(-1));
    addDoc("S1", "D+", "50", dia(-1));
    addDoc("S2", "D+", "7", dia(-1));

    struct Row
    {
        const char *name;
        QString client;
        QString expectedClient;
        QString warning;
    };
    const Row rows[] = {
        {"sub-client marked CP: the main client's documents and its own", "S1", "M1",
         "Cliente com Documentos Vencidos!\r\n\r\nValor de 150.00"},
        {"the main client itself", "M1", "M1", "Cliente com Documentos Vencidos!\r\n\r\nValor de 150.00"},
        {"sub-client not marked: on its own", "S2", "S2", "Cliente com Documentos Vencidos!\r\n\r\nValor de 7.00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(row.warning, MessageAnswer::Ok);
        QString client = row.client;
        // The blank type asks for the warning only: the box appears and the answer is still True.
        EXPECT_TRUE(Orbo::Controlo_Doc_Vencidos(client, QString()));
        // The parameter is a reference, and for S1 the control replaces it with M1, so the caller
        // goes on with the main client.
        EXPECT_EQ(client, row.expectedClient);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(" | ").toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
    }
}

TEST_P(ControloDocVencidos, HostileCodesPassWithoutErrorOrChange)
{
    addClient("C1", "Armador Um", 1, 0, 1, "02");
    addDoc("C1", "D+", "150", dia(-1));
    // Clients a wildcard would match, refused for an invoice.
    for (const QString code : {"5000", "aXb"}) {
        // Read as LIKE patterns, 50% would match 5000 and a_b would match aXb. Both clients refuse
        // invoices and owe an overdue debit, so such a match would turn the answer below into
        // False.
        addClient(code, "Quase", 0, 0, 1);
        addDoc(code, "D+", "10", dia(-1));
    }
    const long before = movClienteRows();
    for (const QString &text : hostileTexts()) {
        SCOPED_TRACE(text.left(20).toStdString());
        ScriptedDialogHost dialogs;
        QString client = text;
        // The text serves as client code and movement type at once, so both lookups receive it in
        // the same call.
        EXPECT_TRUE(Orbo::Controlo_Doc_Vencidos(client, text));
        EXPECT_EQ(client, text);
        // As a client code for an invoice: no such client.
        EXPECT_TRUE(Orbo::Controlo_Doc_Vencidos(client, "FT"));
        EXPECT_EQ(client, text);
        // As a movement type of a client with overdue documents: no such type.
        client = "C1";
        // C1 would be refused for FT, so True here means that the text matched no type at all.
        EXPECT_TRUE(Orbo::Controlo_Doc_Vencidos(client, text));
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.failures().isEmpty());
    }
    EXPECT_EQ(movClienteRows(), before);
}

TEST_P(ControloDocVencidos, TheNamedUserUnlocksWithHisServerPassword)
{
    addUnlockingUser();
    // The helper's ASSERTs end only the helper, and without the login every row below would fail
    // for the wrong reason.
    if (HasFatalFailure())
        return;
    // Code 02 is the user created above; naming it here is what makes the unlock button appear.
    addClient("C1", "Armador Um", 0, 0, 1, "02");
    addDoc("C1", "D+", "150", dia(-1));
    const QString alertMessage = kDebito + "\r\n( Armador Um )";

    struct Row
    {
        const char *name;
        QStringList typed;    // passwords tried in turn
        // Each refused password shows one box, so the five hostile texts need five scripted
        // answers, while a right password after a wrong one needs a single answer.
        int refusals;         // "Password Inválida!" boxes
        bool expected;
    };
    // The second row types exactly what Utilizador.Password holds and is refused, which shows that
    // the password is not checked against that column.
    const Row rows[] = {
        {"the server password", {kServerPassword}, 0, true},
        {"the scrambled stored text, then Ok", {kScrambled}, 1, false},
        {"a wrong password, then the right one", {"errada", kServerPassword}, 1, true},
        {"hostile text, then Ok", {"O'Neil", "50%", "a_b", QString(10000, u'z'), QStringLiteral("Ωμέγα 船")}, 5, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        for (int i = 0; i < row.refusals; ++i)
            dialogs.expectMessage(QStringLiteral("Password Inválida!"), MessageAnswer::Ok);
        AlertSeen seen;
        QString loginShown;
        bool blinked = false;
        const auto work = [&](frmClienteBloqueioDocumentos_ALERT &alert) {
            // The first line blinks every half second.
            const bool shownAtFirst = !alert.lblMensagem1->isHidden();
            // Waits until the label has changed from its first state, whichever that was: shown at
            // first means waiting for isHidden() to become true. qWaitFor keeps events running, so
            // the timer can fire; two seconds leave room for several half-second blinks.
            blinked = QTest::qWaitFor([&] { return alert.lblMensagem1->isHidden() == shownAtFirst; }, 2000);
            // The unlock frame is closed until the button is clicked, so the click has to come
            // before any typing.
            EXPECT_FALSE(alert.fraControlo->isEnabled());
            QTest::mouseClick(alert.cmdDesbloquear, Qt::LeftButton);
            EXPECT_TRUE(alert.fraControlo->isEnabled());
            EXPECT_EQ(alert.lblUtilizadorCodigo->text(), QStringLiteral("02"));
            loginShown = alert.lblUtilizadorLogin->text();
            for (const QString &password : row.typed) {
                // An accepted password closes the alert, and nothing may be typed into it after
                // that.
                if (alert.isHidden())
                    break;
                // Without this a refused password would stay in front of the next one.
                alert.txtPassword->clear();
                // Typed where QTest can type it (ASCII), else pasted.
                bool ascii = password.size() < 100;
                // The size limit matters as much as the character test: the 10000 letters z are
                // ASCII, but keyClicks would send a press and a release for each one.
                for (QChar c : password)
                    ascii = ascii && c.unicode() < 128;
                if (ascii)
                    QTest::keyClicks(alert.txtPassword, password);
                else
                    alert.txtPassword->insert(password);
                QTest::mouseClick(alert.cmdConfirma, Qt::LeftButton);
            }
            // Still open means that no password was accepted; Ok then closes the alert with the
            // answer False.
            if (!alert.isHidden())
                QTest::mouseClick(alert.cmdOk, Qt::LeftButton);
        };
        QString client = "C1";
        EXPECT_EQ(control(client, "FT", dialogs, work, &seen), row.expected);
        EXPECT_TRUE(blinked);
        EXPECT_TRUE(seen.desbloquearVisivel);
        EXPECT_EQ(seen.mensagem2, alertMessage);
        // The alert shows the login name found for user 02, not just the user's code.
        EXPECT_EQ(loginShown, m_login);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(" | ").toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }
    // Nothing written.
    EXPECT_EQ(company().scalar("SELECT Password FROM Utilizador WHERE Codigo = '02'").toString(), kScrambled);
}

TEST_P(ControloDocVencidos, ConfirmingForAUserWithoutARowDoesNothing)
{
    // User 07 is named by the client but has no row in Utilizador, so the unlock button is offered
    // and no login can be found for it.
    addClient("C1", "Armador Um", 0, 0, 1, "07");
    addDoc("C1", "D+", "150", dia(-1));
    ScriptedDialogHost dialogs;
    AlertSeen seen;
    bool stillOpen = false;
    QString client = "C1";
    const bool answer = control(client, "FT", dialogs,
                                [&](frmClienteBloqueioDocumentos_ALERT &alert) {
                                    QTest::mouseClick(alert.cmdDesbloquear, Qt::LeftButton);
                                    EXPECT_EQ(alert.lblUtilizadorLogin->text(), QString());
                                    QTest::keyClicks(alert.txtPassword, "qualquer");
                                    QTest::mouseClick(alert.cmdConfirma, Qt::LeftButton);
                                    // Read before the click on Ok, because afterwards the alert is
                                    // closed in any case.
                                    stillOpen = !alert.isHidden();
                                    QTest::mouseClick(alert.cmdOk, Qt::LeftButton);
                                },
                                &seen);
    EXPECT_FALSE(answer);
    EXPECT_TRUE(stillOpen);
    // Not even the box for a wrong password appears; the confirmation is simply ignored.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

WK_DB_ENGINES(ControloDocVencidos);

} // namespace
} // namespace wk
