// A client's credit limit, its balance and approval requests, on both
// engines, in a company made from the program's declarations.
#include "common/Session.h"
#include "common/frmMsgBox.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/CompanyTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// Shown when a refused movement carries a blank type. It differs from kOverType in one word, Deve
// against pode, so a test that matches the full text also proves which branch refused.
const QString kOverBlank = QStringLiteral(
    "A T E N Ç Ã O !\rCliente já ultrapassou o seu Limite de Crédito.\rNão Deve Movimentar");
const QString kOverType = QStringLiteral(
    "A T E N Ç Ã O !\rCliente já ultrapassou o seu Limite de Crédito.\rNão pode Movimentar");

// Dereferences the parse result without checking it, so pass only literals that Money can parse.
// Going through text keeps cents such as 0.10 out of binary floating point.
Money m(const char *text)
{
    return *Money::parse(text);
}

// Each test gets a fresh fixture: SetUp opens the main connection, fills the session and sets four
// movement types, then the test adds its own clients, documents and sub-client links before
// calling Orbo. Orbo takes its user from the Session singleton, not from an argument, so a test
// that needs another user changes the session.
class LimiteCredito : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // A failed ASSERT or a skip inside the base SetUp returns only from that function. Without
        // this check the code below would go on to use a company that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
        Session &s = Session::instance();
        s.strCodigoUtilizador = QStringLiteral("05");
        // Balances start with this year, which is why a document dated 2019-12-31 is left out of
        // the sums.
        s.strAnoCalculo = QStringLiteral("2020");
        // User 05 has the credit control switched on and 06 has it off. User 09, used further
        // down, has no row on purpose.
        ASSERT_TRUE(company().execute("INSERT INTO UtilConfGeral (Utilizador, BloqueiaCliente) VALUES ('05', 1), "
                                      "('06', 0)"));
        // The test's own types in place of a new company's.
        ASSERT_TRUE(company().execute("DELETE FROM TabTipoMov"));
        // AfectaCli gives the side a type works on and Autorizacao whether a refusal may be sent
        // for approval. FT is a debit without approval, FA the same debit with it, and RE a
        // credit, which the limit does not stop. GR has no side of its own but is flagged as
        // GuiaTransp, and it is refused past the limit like a debit.
        ASSERT_TRUE(company().execute(
            "INSERT INTO TabTipoMov (Codigo, Descricao, AfectaCli, GuiaTransp, Autorizacao) VALUES "
            "('FT', 'Factura', 'D+', 0, 0), ('GR', 'Guia', 'NA', 1, 1), ('FA', 'Factura Aprovada', 'D+', 0, 1), "
            "('RE', 'Recibo', 'C+', 0, 1)"));
    }

    void addClient(const QString &code, const char *limit)
    {
        // The code doubles as the description. The limit is bound as a Money value, so no amount
        // is formatted into the SQL.
        ASSERT_TRUE(company().execute("INSERT INTO Clientes (Codigo, Descricao, LimiteCredito) VALUES (?, ?, ?)",
                                      {code, code, QVariant::fromValue(m(limit))}));
    }
    // The amount goes into TotalDoc while SaldoDoc stays 0, which lets a test tell which column
    // was summed. The date must be ISO text, because its first four characters become Ano:
    // 2024-03-01 gives 2024.
    void addDoc(const QString &client, const QString &afecta, const char *total, const QString &data)
    {
        // Each document its own number: one document per type, number and year.
        ASSERT_TRUE(company().execute("INSERT INTO MovCliente (Codigo, Afecta, TotalDoc, SaldoDoc, Data, Ano, Numero) "
                                      "VALUES (?, ?, ?, 0, ?, ?, ?)",
                                      {client, afecta, QVariant::fromValue(m(total)), data, data.left(4),
                                       QString::number(++m_numero).rightJustified(8, u'0')}));
    }
    // Raised before use and padded to eight digits, so the first document of a test is 00000001.
    // GoogleTest builds a new fixture object for each test, so the count starts again every time.
    int m_numero = 0;
    // With ctrl CP the sub-client is measured against its main client's limit and balance. With TB
    // the limit given here applies to the sub-client's own balance.
    void addSub(const QString &main, const QString &sub, const QString &ctrl, const char *limit)
    {
        ASSERT_TRUE(company().execute("INSERT INTO SubClientes (Cliente, SubCliente, CtrlLimiteCredito, LimiteCredito) "
                                      "VALUES (?, ?, ?, ?)",
                                      {main, sub, ctrl, QVariant::fromValue(m(limit))}));
    }
    long requests() { return company().scalar("SELECT COUNT(*) FROM AutorizaMov").toLongLong(); }
};

// A minus entry counts on the opposite side instead of reducing its own. For C1 the debits are
// 1000.10 + 50 = 1050.10 and the credits 300 + 0.10 = 300.10, a balance of 750.00.
TEST_P(LimiteCredito, SaldoClienteSumsDebitsAndCredits)
{
    addDoc("C1", "D+", "1000.10", "2024-03-01");
    addDoc("C1", "C-", "50", "2024-05-01");
    addDoc("C1", "C+", "300", "2024-04-01");
    addDoc("C1", "D-", "0.10", "2024-06-01");
    addDoc("C1", "NA", "999", "2024-06-01");      // neither side
    addDoc("C1", "D+", "5000", "2019-12-31");     // before the first year of balances
    addDoc("C2", "D+", "20", "2024-01-01");

    struct Row
    {
        const char *name;
        QString client;
        QString data;
        Money debitos;
        Money creditos;
        bool movimentos;
    };
    // The date limit is inclusive: up to 2024-04-01 the credit of that same day counts, giving
    // 1000.10 against 300. A blank client code means all clients, so C2's 20 raises the debits to
    // 1070.10.
    const Row rows[] = {
        {"one client", "C1", "", m("1050.10"), m("300.10"), true},
        {"up to a date", "C1", "2024-04-01", m("1000.10"), m("300"), true},
        {"every client", "  ", "", m("1070.10"), m("300.10"), true},
        {"no documents", "C9", "", Money(), Money(), false},
        {"hostile code", "O'Neil", "", Money(), Money(), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The outputs start with wrong values, the flag inverted and the sums at 1, so a call that
        // leaves one untouched fails the row.
        bool movimentos = !row.movimentos;
        Money debitos = m("1");
        Money creditos = m("1");
        // A null connection and an empty column name ask for the defaults. The call writes both
        // back, and the checks below expect the main connection and TotalDoc.
        std::shared_ptr<Connection> ligacao;
        QString campo;
        const Money saldo = Orbo::SaldoCliente(row.client, row.data, movimentos, debitos, creditos, ligacao, campo);
        EXPECT_EQ(debitos, row.debitos);
        EXPECT_EQ(creditos, row.creditos);
        EXPECT_EQ(saldo, row.debitos - row.creditos);
        EXPECT_EQ(movimentos, row.movimentos);
        EXPECT_EQ(campo, QStringLiteral("TotalDoc"));
        EXPECT_EQ(ligacao, Orbo::connPrincipal());
    }
    // Another amount column, named by the program.
    bool movimentos = false;
    Money debitos, creditos;
    std::shared_ptr<Connection> ligacao = Orbo::connPrincipal();
    QString campo = QStringLiteral("SaldoDoc");
    // SaldoDoc is 0 in every document, so the result is zero and the flag stays false even though
    // C1 has documents. The flag therefore does not simply tell that rows exist.
    EXPECT_EQ(Orbo::SaldoCliente("C1", "", movimentos, debitos, creditos, ligacao, campo), Money());
    EXPECT_FALSE(movimentos);
}

// The test is balance plus movement against the limit, and only going past it refuses. C1 owes
// 1000 - 200 = 800 with a limit of 1000, so 200 lands exactly on the limit and passes, while
// 200.01 makes 1000.01 and is refused.
TEST_P(LimiteCredito, RefusesAMovementPastTheLimit)
{
    addClient("C1", "1000");
    addDoc("C1", "D+", "1000", "2024-01-01");
    addDoc("C1", "C+", "200", "2024-02-01"); // balance 800
    addClient("C0", "0");
    addDoc("C0", "D+", "0.01", "2024-01-01");

    struct Row
    {
        const char *name;
        QString user;
        QString client;
        QString tipo;
        Money valor;
        bool expected;
        QString message; // "" when none is shown
    };
    // A limit of 0 is a real limit, not the absence of one: C0 owes 0.01 and is refused even for a
    // movement of zero. A missing client, type or user setting lets the movement through, whereas
    // a blank type is still checked.
    const Row rows[] = {
        {"at the limit", "05", "C1", "FT", m("200"), true, ""},
        {"past the limit, debit type", "05", "C1", "FT", m("200.01"), false, kOverType},
        {"past the limit, blank type", "05", "C1", "  ", m("200.01"), false, kOverBlank},
        {"past the limit, credit type", "05", "C1", "RE", m("200.01"), true, ""},
        {"past the limit, unknown type", "05", "C1", "ZZ", m("200.01"), true, ""},
        {"limit 0 and a positive balance", "05", "C0", "FT", Money(), false, kOverType},
        {"user without the control", "06", "C1", "FT", m("100000"), true, ""},
        {"user without settings", "09", "C1", "FT", m("100000"), true, ""},
        {"client without a row", "05", "C9", "FT", m("100000"), true, ""},
        {"hostile client code", "05", "O'Neil", "FT", m("100000"), true, ""},
        {"hostile type", "05", "C1", "50%", m("100000"), true, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Session::instance().strCodigoUtilizador = row.user;
        ScriptedDialogHost dialogs;
        if (!row.message.isEmpty())
            dialogs.expectMessage(row.message, MessageAnswer::Ok);
        QString client = row.client;
        EXPECT_EQ(Orbo::LimiteDebito_Cliente_bln(client, row.tipo, row.valor), row.expected);
        // The client is passed by reference and may be replaced by its main client. None of these
        // clients is a sub-client, so the code must come back unchanged.
        EXPECT_EQ(client, row.client);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(" | ").toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        for (const MessageRequest &shown : dialogs.shown())
            EXPECT_EQ(shown.icon, MessageIcon::Critical);
    }
    // The refused rows use FT, which takes no approval, or a blank type, so no refusal here may
    // leave a request behind.
    EXPECT_EQ(requests(), 0);
}

// Under CP, S1 is judged by M1: 90 + 10 = 100 meets the limit and 10.01 passes it, whatever S1's
// own 100000 says. Under TB, S2 keeps its own balance of 40 against the row's 50, so 10 fits
// although its limit in Clientes is 0.
TEST_P(LimiteCredito, SubClientsTakeTheirMainClientOrTheirOwnLimit)
{
    addClient("M1", "100");
    addDoc("M1", "D+", "90", "2024-01-01");
    addClient("S1", "100000");            // its own limit does not count under "CP"
    addSub("M1", "S1", "CP", "0");
    addClient("S2", "0");
    addDoc("S2", "D+", "40", "2024-01-01");
    addSub("M1", "S2", "TB", "50");       // the row's limit against its own balance

    struct Row
    {
        const char *name;
        QString client;
        Money valor;
        bool expected;
        QString expectedClient;
    };
    const Row rows[] = {
        {"CP within the main client's limit", "S1", m("10"), true, "M1"},
        {"CP past the main client's limit", "S1", m("10.01"), false, "M1"},
        {"TB within the row's limit", "S2", m("10"), true, "S2"},
        {"TB past the row's limit", "S2", m("10.01"), false, "S2"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        if (!row.expected)
            dialogs.expectMessage(kOverType, MessageAnswer::Ok);
        QString client = row.client;
        EXPECT_EQ(Orbo::LimiteDebito_Cliente_bln(client, "FT", row.valor), row.expected);
        // CP hands back the main client's code through the reference, and TB leaves the
        // sub-client's. A caller that goes on using the variable then works with the client whose
        // limit was applied.
        EXPECT_EQ(client, row.expectedClient);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(" | ").toStdString();
    }
}

// The rows share one database and must run in this order, since the expected request counts build
// up: 0 after declining, 1 after sending, still 1 after sending the same type again, and 2 once
// another type is sent.
TEST_P(LimiteCredito, ARefusalCanBeSentForApprovalOnce)
{
    addClient("M1", "0");
    addDoc("M1", "D+", "10", "2024-01-01");
    addClient("S1", "0");
    addSub("M1", "S1", "CP", "0");

    struct Row
    {
        const char *name;
        QString tipo;
        int answer;     // 1 "&Sim", 2 "&Não"
        long requests;  // rows afterwards
    };
    const Row rows[] = {
        {"declined", "GR", 2, 0},
        {"sent: one request for the main client", "GR", 1, 1},
        {"sent again: still one", "GR", 1, 1},
        {"another type with approval", "FA", 1, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(kOverType, MessageAnswer::Ok);
        QString asked;
        // Starts as true so that the check below fails if the approval dialog never opens. The
        // empty text in asked does the same for the question.
        bool cancelShown = true;
        dialogs.onDialog([&](QDialog &d) {
            // A reference cast throws if some other dialog appears, so the wrong window cannot
            // pass unnoticed.
            auto &box = dynamic_cast<frmMsgBox &>(d);
            asked = box.lblMensagem->text();
            // isHidden tells whether the button itself was hidden. isVisible would also be false
            // just because the window around it is not on screen.
            cancelShown = !box.cmdOpcao[0]->isHidden();
            QTest::mouseClick(box.cmdOpcao[row.answer], Qt::LeftButton);
            return d.result();
        });
        QString client = "S1";
        // Sending the request does not let the movement through: the call returns false whichever
        // button is clicked.
        EXPECT_FALSE(Orbo::LimiteDebito_Cliente_bln(client, row.tipo, m("1")));
        EXPECT_EQ(client, QStringLiteral("M1"));
        EXPECT_EQ(asked, QStringLiteral("Enviar para Aprovação"));
        EXPECT_FALSE(cancelShown);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(" | ").toStdString();
        EXPECT_EQ(requests(), row.requests);
    }
    Recordset rs;
    // FA left a request of its own, so the filter on GR picks the single row that the two sent GR
    // answers produced.
    ASSERT_TRUE(rs.open(company(), "SELECT Estado, Tipo, Terceiro, Autorizado, Mensagem, Utilizador, DataSys FROM "
                                   "AutorizaMov WHERE Tipo = 'GR'"));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text("Estado"), QStringLiteral("P"));
    EXPECT_EQ(rs.text("Terceiro"), QStringLiteral("M1"));
    EXPECT_EQ(rs.text("Autorizado"), QStringLiteral("N"));
    EXPECT_EQ(rs.text("Mensagem"), QStringLiteral("Atingiu o Limite de Crédito"));
    EXPECT_EQ(rs.text("Utilizador"), QStringLiteral("05"));
    EXPECT_TRUE(rs.dateTime("DataSys").isValid());
}

// The type's Autorizacao flag decides whether a request is stored; FT and an unknown type return
// false and write nothing. A blank reason is replaced by a default text, and other text is stored
// exactly as given, quotes, wildcards and non-Latin letters included.
TEST_P(LimiteCredito, RequestsAreRecordedOnlyForTypesThatTakeThem)
{
    struct Row
    {
        const char *name;
        QString tipo;
        QString mensagem;
        bool expected;
        QString stored; // "" when no row
    };
    const Row rows[] = {
        {"type without approval", "FT", "x", false, ""},
        {"unknown type", "ZZ", "x", false, ""},
        {"blank reason", "FA", "  ", true, "Pedido de Autorização"},
        {"hostile reason", "GR", "O'Neil 50% a_b Ωμέγα 船", true, "O'Neil 50% a_b Ωμέγα 船"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QString mensagem = row.mensagem;
        EXPECT_EQ(Orbo::AutorizaMov_Registo(*Orbo::connPrincipal(), row.tipo, "C1", mensagem), row.expected);
        // With no matching row the value comes back as an invalid QVariant, which the check below
        // uses to tell a missing row from an empty message.
        const QVariant stored =
            company().scalar("SELECT Mensagem FROM AutorizaMov WHERE Tipo = ? AND Terceiro = 'C1'", {row.tipo});
        if (row.stored.isEmpty()) {
            EXPECT_FALSE(stored.isValid());
        } else {
            EXPECT_EQ(stored.toString(), row.stored);
            // The reason is passed by reference, so the caller sees the default text too when its
            // own was blank.
            EXPECT_EQ(mensagem, row.stored);
        }
    }
}

// The answer is the Autorizado value of the newest request in state P for the type and client, S
// or N. Any other value, or no request, gives an empty string and no message.
TEST_P(LimiteCredito, ControloTellsTheLatestOpenRequest)
{
    // The message names the approver by Login, so the code 07 stored in the requests needs this
    // row to become aprovador.
    ASSERT_TRUE(company().execute("INSERT INTO Utilizador (Codigo, Login) VALUES ('07', 'aprovador')"));
    // Every request gets the same DataSys, so the order of these calls is all that makes one newer
    // than another. Keep that order when adding rows.
    const auto add = [&](const char *estado, const char *tipo, const char *autorizado, const char *mensagem) {
        ASSERT_TRUE(company().execute("INSERT INTO AutorizaMov (Estado, Tipo, Terceiro, Autorizado, Mensagem, "
                                      "Utilizador, DataSys) VALUES (?, ?, 'C1', ?, ?, '07', ?)",
                                      {estado, tipo, autorizado, mensagem, QDateTime(QDate(2026, 3, 4), QTime(10, 30))}));
    };
    add("P", "FT", "N", "");
    add("P", "FT", "S", "Aprovado pela direcção");  // the latest open one decides
    // Added after the approved request, so if closed rows were read this one would win and FT
    // would answer N.
    add("F", "FT", "N", "");                        // closed: not read
    add("P", "GR", "N", "Aguarde");
    add("P", "FA", "X", "");
    // Built with the system locale's short format, as the date in the message is, so the expected
    // text holds on machines with other regional settings.
    const QString data =
        QLocale::system().toString(QDateTime(QDate(2026, 3, 4), QTime(10, 30)), QLocale::ShortFormat);

    struct Row
    {
        const char *name;
        QString tipo;
        QString expected;
        QString message;
    };
    const Row rows[] = {
        {"approved", "FT", "S",
         "Autorização efectuada por aprovador  (" + data + ")\r\n\r\nMENSAGEM: Aprovado pela direcção"},
        {"awaiting", "GR", "N", "Documento em análise  (" + data + ")\r\n\r\nMENSAGEM: Aguarde"},
        {"another state", "FA", "", ""},
        {"none", "RE", "", ""},
        {"hostile type", "O'Neil", "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        if (!row.message.isEmpty())
            dialogs.expectMessage(row.message, MessageAnswer::Ok);
        EXPECT_EQ(Orbo::AutorizaMov_Controlo(row.tipo, "01", "C1"), row.expected);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(" | ").toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        for (const MessageRequest &shown : dialogs.shown())
            EXPECT_EQ(shown.title, QStringLiteral("CONTROLO DE AUTORIZAÇÕES DE DOCUMENTOS"));
    }
}

TEST_P(LimiteCredito, HostileCodesAreJustValues)
{
    // Clients a wildcard would match, past their limit of 0.
    for (const QString code : {"5000", "aXb"}) {
        addClient(code, "0");
        addDoc(code, "D+", "10", "2024-01-01");
    }
    // Joins the row counts of four tables into one string, so a single comparison before and after
    // the loop shows whether any input added or removed rows.
    const auto linhas = [this] {
        return company()
            .scalar("SELECT (SELECT COUNT(*) FROM Clientes) || '/' || (SELECT COUNT(*) FROM MovCliente) || '/' || "
                    "(SELECT COUNT(*) FROM AutorizaMov) || '/' || (SELECT COUNT(*) FROM TabTipoMov)")
            .toString();
    };
    const QString antes = linhas();
    for (const HostileInput &c : hostileInputs()) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        // As the client: no such client, nothing refused.
        QString client = c.text;
        EXPECT_TRUE(Orbo::LimiteDebito_Cliente_bln(client, "FT", m("100000")));
        EXPECT_EQ(client, c.text);
        // As the movement type of a client past its limit: no such type.
        client = "5000";
        EXPECT_TRUE(Orbo::LimiteDebito_Cliente_bln(client, c.text, m("1")));
        bool movimentos = true;
        Money debitos = m("1"), creditos = m("1");
        std::shared_ptr<Connection> ligacao;
        QString campo;
        EXPECT_EQ(Orbo::SaldoCliente(c.text, "", movimentos, debitos, creditos, ligacao, campo), Money());
        EXPECT_FALSE(movimentos);
        EXPECT_EQ(Orbo::AutorizaMov_Controlo(c.text, "05", c.text), QString());
        QString mensagem = "Pedido";
        // No such type exists, so nothing may be stored even though the client does exist.
        EXPECT_FALSE(Orbo::AutorizaMov_Registo(*Orbo::connPrincipal(), c.text, "5000", mensagem));
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(" | ").toStdString();
    }
    EXPECT_EQ(linhas(), antes);
}

// TEST_P only defines the tests; they run once they are instantiated with parameters, here one run
// for each database engine.
WK_DB_ENGINES(LimiteCredito);

} // namespace
} // namespace wk
