// What a user may use and whether a record may be used, on both engines: the
// rights on a form's controls and over products, the cash-box lock, the
// products blocked for a user, record states and the notes of a client or
// supplier.
#include "common/Session.h"
#include "common/frmMsgINFORMA.h"
#include "data/Columns.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "session/SessionTables.h"
#include "session/frmAcessos.h"
#include "startup/StartupTables.h"

#include "RulesTestEnv.h"
#include "support/HostileInputs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

// Hostile table and column names: the server would only shorten the long one.
const QStringList kNomesHostis = {QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                  QStringLiteral("Ωμέγα 船"), QStringLiteral("Situacao; DELETE FROM Clientes")};

// What the information window showed.
struct Janela
{
    // The four values are copied while the window is still open, in the dialog callback of the
    // notes test, because the window's widgets cannot be relied on after it closes.
    QString titulo;
    QString texto;
    // Holds only the horizontal flags. The vertical ones are masked off on capture, so a plain
    // comparison with Qt::AlignLeft works.
    Qt::Alignment alinhamento;
    QString fonte;
};

// Fixture for the rights tests. Each test inserts the rows it needs, compares linhas() before and
// after the calls, and uses semLigacao() to see what a routine answers when its read fails. That
// answer differs between routines: some throw, some refuse and some allow.
class OrboDireitosTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        RulesTestEnv::SetUp();
        // GoogleTest does not leave a derived SetUp when the base one skips or fails, so the check
        // is made here. Without it the tables would be created even though the environment was not
        // set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables{SessionTables::acessos(), StartupTables::utilConfGeral()};
        tables += LookupTables::direitos();
        // Only three of the entity tables are read by these tests. A test that needs another one
        // must add its name here, and linhas() should then count it too.
        for (const TableSpec &t : LookupTables::entidades()) {
            if (t.name == QLatin1String("Clientes") || t.name == QLatin1String("Fornece")
                || t.name == QLatin1String("CliMovEnc"))
                tables << t;
        }
        createTables(tables);
        // The session is a single shared object and several tests change its user, so both values
        // are set again before each test. User 02 is the one most rows below belong to, and C01 is
        // the box a locked control must end up showing.
        Session::instance().strCodigoUtilizador = QStringLiteral("02");
        Session::instance().strCaixaUtilizador = QStringLiteral("C01");
    }

    // The number of rows of every table the routines read, to show that
    // none changed.
    QString linhas()
    {
        // Gives seven counts joined by slashes, in the order of the table list. An added or
        // deleted row changes the text; a value changed inside a row does not.
        QStringList counts;
        for (const char *t : {"acessos", "UtilConfGeral", "UtilizadorProduto", "TabSituacao", "Clientes", "Fornece",
                              "CliMovEnc"})
            counts << db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toString();
        return counts.join(u'/');
    }

    // Runs the call with a closed connPrincipal, then puts the open one back.
    template<typename Call>
    auto semLigacao(Call call)
    {
        // A second shared_ptr keeps the open connection alive while the global one is replaced
        // below.
        std::shared_ptr<Connection> aberta = Orbo::connPrincipal();
        Orbo::connPrincipal() = std::make_shared<Connection>();
        // The destructor puts the connection back on both ways out, a normal return and an
        // exception. The test that expects a DatabaseError needs this, since it goes on using Orbo
        // afterwards.
        struct Repoe
        {
            std::shared_ptr<Connection> ligacao;
            ~Repoe() { Orbo::connPrincipal() = ligacao; }
        } repoe{aberta};
        // The result is built before repoe is destroyed, so the whole call sees the closed
        // connection. The deduced return type also lets the call return nothing, as the notes test
        // does.
        return call();
    }
};

// --- Rights on a form's controls -------------------------------------------------

TEST_P(OrboDireitosTest, AcessoAllowsAControlOnlyByItsRow)
{
    const QString form = QStringLiteral("frmClientes");
    const QString caption = QStringLiteral("Fichas de Clientes");
    // The key is the program's file name, form, caption and control run together without a
    // separator. Changing any one of the four, even the window's caption, leads to a different row
    // of acessos.
    const QString chave = ProgramInfo::fileName() + form + caption;
    EXPECT_EQ(Orbo::ChaveAcesso(form, caption, QStringLiteral("cmdGravar")), chave + QStringLiteral("cmdGravar"));
    // Each row checks one condition: the value must be 1, the user must match, and a quote in the
    // control's name must reach the database intact.
    for (const QVariantList &row :
         {QVariantList{"02", chave + "cmdGravar", 1}, QVariantList{"02", chave + "cmdEliminar", 0},
          QVariantList{"02", chave + "cmdImprimir", 2}, QVariantList{"03", chave + "cmdAnular", 1},
          QVariantList{"00", chave + "cmdGravar", 1}, QVariantList{"02", chave + "O'Neil", 1}})
        exec("INSERT INTO acessos (utilizador, chave, value) VALUES (?, ?, ?)", row);
    // The message names the form's caption, not the control that was refused.
    const QString negado = QStringLiteral("Acesso Negado!\r\nOpção: ") + caption;

    // Only a row holding exactly 1 allows, so 0, 2, another user's row and no row are all refused.
    // User 01 is the exception: it has no row for cmdEliminar and is still allowed. User 00 has no
    // such privilege and passes for cmdGravar only because of its own row. The flag mostra decides
    // whether a refusal is shown, never the answer.
    const struct
    {
        const char *name;
        QString utilizador, objecto;
        bool mostra;
        bool result;
        bool mensagem;
    } cases[] = {
        {"allowedByItsRow", "02", "cmdGravar", true, true, false},
        {"rowHoldingZero", "02", "cmdEliminar", true, false, true},
        {"rowHoldingTwo", "02", "cmdImprimir", true, false, true},
        {"rowOfAnotherUser", "02", "cmdAnular", true, false, true},
        {"noRow", "02", "cmdNovo", true, false, true},
        {"noRowSilently", "02", "cmdNovo", false, false, false},
        {"quoteInTheControl", "02", "O'Neil", true, true, false},
        {"userZeroZeroNeedsARow", "00", "cmdEliminar", true, false, true},
        {"userZeroZeroWithARow", "00", "cmdGravar", true, true, false},
        {"userZeroOneExempt", "01", "cmdEliminar", true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session::instance().strCodigoUtilizador = c.utilizador;
        // A new host for each case keeps a message left over from one case from satisfying the
        // next.
        ScriptedDialogHost dialogs;
        if (c.mensagem)
            dialogs.expectMessage(negado, MessageAnswer::Ok);
        EXPECT_EQ(Orbo::Acesso(form, caption, c.objecto, c.mostra), c.result);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        // Catches the opposite of an unexpected message: one that was announced but never shown
        // would still be pending.
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        if (c.mensagem) {
            // Asserted rather than expected, because first() below must not be called on an empty
            // list.
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
        }
    }
}

// Joins the side that writes the rights, FormAcessos, to the side that reads them, Acesso. It
// passes only if both build the same key from form name, window title and control name.
TEST_P(OrboDireitosTest, AcessoReadsTheRowsTheRightsGateRegisters)
{
    // The gate registers a form it meets for the first time refused, with
    // its restricted buttons allowed.
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("frmTeste"));
    form->setWindowTitle(QStringLiteral("Formulário de Teste"));
    for (const char *name : {"cmdGravar", "cmdEliminar"}) {
        // Both buttons carry the same caption, so only the object name can tell their rows apart.
        auto *b = new QPushButton(QStringLiteral("&Botão"), form);
        b->setObjectName(QLatin1String(name));
    }
    // The refused form may be deleted by the gate itself. The guarded pointer turns null in that
    // case, which makes the delete below harmless, and otherwise that delete frees the form.
    QPointer<QWidget> guarda(form);
    Session::instance().strCodigoUtilizador = QStringLiteral("05");
    EXPECT_FALSE(frmAcessos::instance().FormAcessos(*form, QStringLiteral("05"), form->windowTitle(),
                                                    form->objectName(), false));
    // No event loop runs in the test, so a deletion requested with deleteLater would stay queued.
    // This carries it out now, before the pointer is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete guarda.data();
    // One row for the form and one for each of the two buttons. It is asserted because the update
    // below needs those rows to exist.
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM acessos WHERE utilizador = '05'")).toInt(), 3);

    const QString nome = QStringLiteral("frmTeste");
    const QString titulo = QStringLiteral("Formulário de Teste");
    // The key alone is enough as a condition here, as user 05 is the only one with rows in this
    // test.
    exec("UPDATE acessos SET value = 0 WHERE chave = ?",
         {Orbo::ChaveAcesso(nome, titulo, QStringLiteral("cmdEliminar"))});
    // No dialog host is set up for these two calls: the first is allowed and so has nothing to
    // report, and the second is told to stay silent.
    EXPECT_TRUE(Orbo::Acesso(nome, titulo, QStringLiteral("cmdGravar")));
    EXPECT_FALSE(Orbo::Acesso(nome, titulo, QStringLiteral("cmdEliminar"), false));
}

TEST_P(OrboDireitosTest, AcessoHostileTextsAndAFailedRead)
{
    const QString antes = linhas();
    // The same text serves as form, caption and control, so it passes through the key and the
    // message together. No row was inserted, so each one must be refused.
    for (const QString &hostil : hostileTexts()) {
        SCOPED_TRACE(hostil.left(20).toStdString());
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Acesso Negado!\r\nOpção: ") + hostil, MessageAnswer::Ok);
        EXPECT_FALSE(Orbo::Acesso(hostil, hostil, hostil));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    EXPECT_EQ(linhas(), antes);

    // A failed read is not turned into a refusal here: the DatabaseError reaches the caller. The
    // right over a product, tested below, answers false in the same situation.
    EXPECT_THROW(semLigacao([] { return Orbo::Acesso("frm", "%", "%"); }), DatabaseError);
    Session::instance().strCodigoUtilizador = QStringLiteral("01");
    EXPECT_TRUE(semLigacao([] { return Orbo::Acesso("frm", "x", "y"); })) << "user 01 reads nothing";
}

// --- Rights over products ---------------------------------------------------------

TEST_P(OrboDireitosTest, AcessoUtilizadorProdutoByTheNamedColumn)
{
    // The right a form would grant, in a column of its own.
    ASSERT_TRUE(db().dialect().addColumnIfMissing(db(), QStringLiteral("UtilizadorProduto"),
                                                  Columns::text(QStringLiteral("Vender"))));
    // The right is a text column, where "1" grants and both "0" and an empty value refuse.
    for (const QVariantList &row :
         {QVariantList{"02", "P1", "1"}, QVariantList{"02", "P2", "0"}, QVariantList{"02", "P3", ""},
          QVariantList{"03", "P4", "0"}, QVariantList{"02", "50%", "0"}, QVariantList{"02", "O'Neil", "1"}})
        exec("INSERT INTO UtilizadorProduto (Utilizador, Produto, Vender) VALUES (?, ?, ?)", row);
    const QString antes = linhas();

    // A missing row and a missing column are treated in opposite ways. P9 has no row and is
    // allowed under Vender, yet refused under Comprar, a column that does not exist. The product
    // is compared without regard to case, so p2 finds the refusing row of P2. A percent sign is an
    // ordinary character: 500 does not find the row of 50% and is therefore allowed.
    const struct
    {
        const char *name;
        QString produto, campo;
        bool result;
    } cases[] = {
        {"allowed", "P1", "Vender", true},
        {"refused", "P2", "Vender", false},
        {"emptyRefuses", "P3", "Vender", false},
        {"noRowAllows", "P9", "Vender", true},
        {"rowOfAnotherUserOnly", "P4", "Vender", true},
        {"productInAnyCase", "p2", "Vender", false},
        {"percentIsNoWildcard", "500", "Vender", true},
        {"percentRow", "50%", "Vender", false},
        {"quoteInTheProduct", "O'Neil", "Vender", true},
        {"unknownColumnRefuses", "P1", "Comprar", false},
        {"unknownColumnNoRowRefuses", "P9", "Comprar", false},
        {"refusedNameRefuses", "P1", "Vender from UtilizadorProduto --", false},
        {"blankColumnRefuses", "P1", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Orbo::Acesso_Utilizador_Produto(c.produto, c.campo), c.result);
    }
    for (const QString &hostil : hostileTexts()) {
        SCOPED_TRACE(hostil.left(20).toStdString());
        // "50%" has a row refusing it, "O'Neil" one allowing it.
        EXPECT_EQ(Orbo::Acesso_Utilizador_Produto(hostil, QStringLiteral("Vender")), hostil != QLatin1String("50%"));
    }
    // P1 is allowed under Vender, so a refusal here can only come from the column name.
    for (const QString &hostil : kNomesHostis)
        EXPECT_FALSE(Orbo::Acesso_Utilizador_Produto(QStringLiteral("P1"), hostil)) << hostil.toStdString();
    EXPECT_EQ(linhas(), antes);
    EXPECT_FALSE(semLigacao([] { return Orbo::Acesso_Utilizador_Produto("P1", "Vender"); }))
        << "a right that cannot be read refuses";
}

// --- The cash box -----------------------------------------------------------------

TEST_P(OrboDireitosTest, UtilizadorCaixaControloLocksOrUnlocksTheCashBox)
{
    // One user for each kind of value: 0 locks, while 1 and 2 both unlock.
    for (const QVariantList &row : {QVariantList{"02", 0}, QVariantList{"03", 1}, QVariantList{"04", 2}})
        exec("INSERT INTO UtilConfGeral (Utilizador, AltCaixa) VALUES (?, ?)", row);
    const QString antes = linhas();

    // A user without a row gets true, but the controls are left exactly as they were, so the
    // answer and the controls can disagree: noRowLeavesLocked returns true with both still
    // disabled. Only locking changes the text, replacing X9 with the session's box C01.
    const struct
    {
        const char *name;
        QString utilizador;
        bool inicioActivo; // the controls' state before the call
        bool result;
        bool activo; // the controls' state after it
        QString texto;
    } cases[] = {
        {"zeroLocks", "02", true, false, false, "C01"},
        {"oneUnlocksLockedControls", "03", false, true, true, "X9"},
        {"anyOtherNumberUnlocks", "04", false, true, true, "X9"},
        {"noRowLeavesLocked", "09", false, true, false, "X9"},
        {"noRowLeavesUnlocked", "09", true, true, true, "X9"},
        {"quoteInTheUser", "O'Neil", false, true, false, "X9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit txtCaixa;
        QPushButton cmdCaixa;
        // A text other than C01, so that it shows whether the call wrote the session's box into
        // the field.
        txtCaixa.setText(QStringLiteral("X9"));
        txtCaixa.setEnabled(c.inicioActivo);
        cmdCaixa.setEnabled(c.inicioActivo);
        EXPECT_EQ(Orbo::Utilizador_Caixa_Controlo(c.utilizador, &txtCaixa, &cmdCaixa), c.result);
        EXPECT_EQ(txtCaixa.isEnabled(), c.activo);
        EXPECT_EQ(cmdCaixa.isEnabled(), c.activo);
        EXPECT_EQ(txtCaixa.text(), c.texto);
    }

    // The same box locked, then unlocked by another user's setting.
    QLineEdit txtCaixa;
    QPushButton cmdCaixa;
    // The first call disables both controls, so the second must enable them itself for the check
    // below to hold.
    EXPECT_FALSE(Orbo::Utilizador_Caixa_Controlo(QStringLiteral("02"), &txtCaixa, &cmdCaixa));
    EXPECT_TRUE(Orbo::Utilizador_Caixa_Controlo(QStringLiteral("03"), &txtCaixa, &cmdCaixa));
    EXPECT_TRUE(txtCaixa.isEnabled() && cmdCaixa.isEnabled());
    // Without controls, the answer alone.
    EXPECT_FALSE(Orbo::Utilizador_Caixa_Controlo(QStringLiteral("02"), nullptr, nullptr));
    // None of these users has a row, and a missing row does not lock.
    for (const QString &hostil : hostileTexts())
        EXPECT_TRUE(Orbo::Utilizador_Caixa_Controlo(hostil, nullptr, nullptr)) << hostil.left(20).toStdString();
    EXPECT_EQ(linhas(), antes);

    // A setting that cannot be read locks.
    QLineEdit txtFalha;
    // The field starts enabled with a text of its own, and cmdCaixa was left enabled by the calls
    // above, so each effect of the lock can be seen. User 03 would be unlocked if the setting
    // could be read.
    txtFalha.setText(QStringLiteral("X9"));
    EXPECT_FALSE(semLigacao([&] { return Orbo::Utilizador_Caixa_Controlo("03", &txtFalha, &cmdCaixa); }));
    EXPECT_FALSE(txtFalha.isEnabled() || cmdCaixa.isEnabled());
    EXPECT_EQ(txtFalha.text(), QStringLiteral("C01"));
}

// --- Products blocked for a user -----------------------------------------------------

TEST_P(OrboDireitosTest, VerBloqueioUtilprodutoReadsTheUsersList)
{
    // Entries are separated by £. The last one, P4, is deliberately left without a £ after it, and
    // p2 is stored in lower case.
    exec("INSERT INTO UtilConfGeral (Utilizador, BloqProduto) VALUES (?, ?)",
         {"02", QStringLiteral("P1£p2£Ωμέγα 船£P4")});
    // The run of £ at the end makes empty entries, which the case with an empty product code
    // depends on.
    exec("INSERT INTO UtilConfGeral (Utilizador, BloqProduto) VALUES (?, ?)",
         {"03", QStringLiteral("50%£O'Neil£££")});
    const QString antes = linhas();

    // An entry counts only when it is whole and followed by £. In the list of user 02, P1 and p2
    // match in either case, the fragment P does not, and P4 does not because nothing closes it. An
    // empty code matches only where two separators stand together, as in the list of user 03.
    const struct
    {
        const char *name;
        QString produto, utilizador;
        bool result;
    } cases[] = {
        {"first", "P1", "02", true},
        {"listedInLowerCase", "P2", "02", true},
        {"otherCaseOfTheCode", "p1", "02", true},
        {"greekAndHan", "Ωμέγα 船", "02", true},
        {"lastWithoutSeparator", "P4", "02", false},
        {"partOfACode", "P", "02", false},
        {"emptyCodeNotAnEntry", "", "02", false},
        {"notListed", "P3", "02", false},
        {"percentTakenAsItIs", "50%", "03", true},
        {"percentNoWildcard", "500", "03", false},
        {"quote", "O'Neil", "03", true},
        {"emptyEntriesMatchAnEmptyCode", "", "03", true},
        {"userWithoutRow", "P1", "09", false},
        {"hostileUser", "P1", "O'Neil", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The routine takes the user by reference and may write to it, so each case passes a copy.
        // A user that is not blank must come back unchanged.
        QString utilizador = c.utilizador;
        EXPECT_EQ(Orbo::VerBloqueioUtilproduto(c.produto, utilizador), c.result);
        EXPECT_EQ(utilizador, c.utilizador);
    }

    // A blank user is the session's, written back.
    QString utilizador = QStringLiteral("  ");
    EXPECT_TRUE(Orbo::VerBloqueioUtilproduto(QStringLiteral("P1"), utilizador));
    EXPECT_EQ(utilizador, QStringLiteral("02"));
    // With the user left out, the session's user is taken: first 02, whose list holds p2, then 03,
    // whose list does not hold P1.
    EXPECT_TRUE(Orbo::VerBloqueioUtilproduto(QStringLiteral("p2")));
    Session::instance().strCodigoUtilizador = QStringLiteral("03");
    EXPECT_FALSE(Orbo::VerBloqueioUtilproduto(QStringLiteral("P1")));

    // The text is both product and user. O'Neil is in the list of user 03, but no user of that
    // name has a row, so nothing is blocked.
    for (const QString &hostil : hostileTexts()) {
        QString u = hostil;
        EXPECT_FALSE(Orbo::VerBloqueioUtilproduto(hostil, u)) << hostil.left(20).toStdString();
    }
    EXPECT_EQ(linhas(), antes);
    EXPECT_FALSE(semLigacao([] { return Orbo::VerBloqueioUtilproduto("P1"); }));
}

// --- Record states ---------------------------------------------------------------------

TEST_P(OrboDireitosTest, SituacaoBlnByTheRecordsState)
{
    for (const QVariantList &row :
         {QVariantList{"A", "Activo", 1, ""}, QVariantList{"I", "Inactivo", 0, " "},
          QVariantList{"B", "Bloqueado", 0, "Pagamentos em atraso"}, QVariantList{"T", "Transitório", -1, ""}})
        exec("INSERT INTO TabSituacao (Codigo, Descricao, Movimenta, NotaBloqueio) VALUES (?, ?, ?, ?)", row);
    // C4 has a state that TabSituacao does not know, and O'Neil has its state in lower case.
    for (const QVariantList &row : {QVariantList{"C1", "A"}, QVariantList{"C2", "I"}, QVariantList{"C3", "B"},
                                    QVariantList{"C4", "Z"}, QVariantList{"C5", "T"}, QVariantList{"O'Neil", "i"}})
        exec("INSERT INTO Clientes (Codigo, Situacao) VALUES (?, ?)", row);
    exec("INSERT INTO Fornece (Codigo, Situacao) VALUES ('F1', 'I')");
    exec("INSERT INTO CliMovEnc (Numenc, Situacao) VALUES ('E1', 'I')");
    const QString antes = linhas();

    const QString titulo = QStringLiteral("O Registo Não pode ser Movimentado!");
    // The opening of the message: code and description of the state, then two carriage returns.
    // The note of the state follows, as for B, or else the caption of the client or supplier form.
    // Any other table, such as CliMovEnc, adds nothing.
    const QString inactivo = QStringLiteral("Situação -> I-Inactivo\r\r");
    // The result is false only when a state is found and it blocks. A missing record, an unknown
    // state, an unreadable column or a refused name all give true, the reverse of the rights over
    // products. The column name is also an output: empty becomes Situacao and surrounding spaces
    // are removed, as campoDepois shows, while a name that is refused comes back as it was given.
    const struct
    {
        const char *name;
        QString tabela, campo, condicao;
        QVariantList params;
        bool mostra;
        QString tituloDado; // empty: the default title
        bool result;
        QString mensagem; // empty: none
        QString campoDepois;
    } cases[] = {
        {"stateThatMoves", "Clientes", "", " and Codigo=?", {"C1"}, true, {}, true, {}, "Situacao"},
        {"blockedClientCaption", "Clientes", "Situacao", " and Codigo=?", {"C2"}, true, {}, false,
         inactivo + "[ Fichas de Clientes ]", "Situacao"},
        {"blockedWithItsNote", "Clientes", "  Situacao ", " and Codigo=?", {"C3"}, true, {}, false,
         "Situação -> B-Bloqueado\r\rPagamentos em atraso", "Situacao"},
        {"stateWithoutRow", "Clientes", "", " and Codigo=?", {"C4"}, true, {}, true, {}, "Situacao"},
        {"negativeMovimentaMoves", "Clientes", "", " and Codigo=?", {"C5"}, true, {}, true, {}, "Situacao"},
        {"noRecord", "Clientes", "", " and Codigo=?", {"C9"}, true, {}, true, {}, "Situacao"},
        {"stateInAnyCaseAndQuote", "clientes", "", " and Codigo=?", {"O'Neil"}, true, {}, false,
         inactivo + "[ Fichas de Clientes ]", "Situacao"},
        {"supplierCaption", "Fornece", "", " and Codigo=?", {"F1"}, true, {}, false,
         inactivo + "[ Fichas de Fornecedores ]", "Situacao"},
        {"tableOutsideTheCaptions", "CliMovEnc", "", " and Numenc=?", {"E1"}, true, {}, false, inactivo, "Situacao"},
        {"silently", "Clientes", "", " and Codigo=?", {"C2"}, false, {}, false, {}, "Situacao"},
        {"ownTitle", "Clientes", "", " and Codigo=?", {"C2"}, true, "Cliente Inactivo", false,
         inactivo + "[ Fichas de Clientes ]", "Situacao"},
        {"unknownColumn", "Clientes", "Estado", " and Codigo=?", {"C2"}, true, {}, true, {}, "Estado"},
        {"refusedTable", "Clientes where 1=1 --", "", "", {}, true, {}, true, {}, "Situacao"},
        {"refusedColumn", "Clientes", "Situacao, Codigo", " and Codigo=?", {"C2"}, true, {}, true, {},
         "Situacao, Codigo"},
        {"percentNoWildcard", "Clientes", "", " and Codigo=?", {"C%"}, true, {}, true, {}, "Situacao"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        if (!c.mensagem.isEmpty())
            dialogs.expectMessage(c.mensagem, MessageAnswer::Ok);
        QString campo = c.campo;
        // Two separate calls, so that the cases without a title really go through the default
        // argument instead of passing its text.
        const bool result = c.tituloDado.isEmpty()
                                ? Orbo::Situacao_bln(c.tabela, campo, c.condicao, c.params, c.mostra)
                                : Orbo::Situacao_bln(c.tabela, campo, c.condicao, c.params, c.mostra, c.tituloDado);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(campo, c.campoDepois);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        if (!c.mensagem.isEmpty()) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().first().title, c.tituloDado.isEmpty() ? titulo : c.tituloDado);
        }
    }

    // The first record by NumRegisto that meets the condition.
    {
        // The condition meets several clients. C2, the first of them to be inserted, is in state
        // I; had C3 been taken, the message would show state B and its note.
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(inactivo + QStringLiteral("[ Fichas de Clientes ]"), MessageAnswer::Ok);
        QString campo;
        EXPECT_FALSE(Orbo::Situacao_bln(QStringLiteral("Clientes"), campo, QStringLiteral(" and Codigo>?"), {"C1"}));
        EXPECT_TRUE(dialogs.failures().isEmpty());
    }
    for (const QString &hostil : hostileTexts()) {
        SCOPED_TRACE(hostil.left(20).toStdString());
        // "O'Neil" is a blocked client above.
        QString situacao;
        EXPECT_EQ(Orbo::Situacao_bln(QStringLiteral("Clientes"), situacao, QStringLiteral(" and Codigo=?"), {hostil},
                                     false),
                  hostil != QLatin1String("O'Neil"));
    }
    // Each name is tried as table and column together, then as a column of the real table. C2 is
    // blocked when its state can be read, so true in the second call shows that the name was not
    // accepted as a column.
    for (const QString &hostil : kNomesHostis) {
        QString campo = hostil;
        EXPECT_TRUE(Orbo::Situacao_bln(hostil, campo, QString(), {})) << hostil.toStdString();
        EXPECT_TRUE(Orbo::Situacao_bln(QStringLiteral("Clientes"), campo, QStringLiteral(" and Codigo=?"), {"C2"}))
            << hostil.toStdString();
    }
    EXPECT_EQ(linhas(), antes);
    QString campo;
    // C2 gives false with an open connection. A state that cannot be read therefore lets the
    // record be used.
    EXPECT_TRUE(semLigacao([&] { return Orbo::Situacao_bln("Clientes", campo, " and Codigo=?", {"C2"}); }));
}

// --- Notes of a client or supplier --------------------------------------------------------

TEST_P(OrboDireitosTest, VerObservacoesTerceiroShowsTheNotes)
{
    exec("INSERT INTO Clientes (Codigo, Observa) VALUES ('C1', ?)", {QStringLiteral("Cliente pontual\r\nLigar antes")});
    exec("INSERT INTO Clientes (Codigo, Observa) VALUES ('C2', '   ')");
    exec("INSERT INTO Clientes (Codigo, Observa) VALUES ('O''Neil', 'Aspas')");
    exec("INSERT INTO Fornece (Codigo, Observa) VALUES ('F1', 'Entrega às segundas')");
    // The code C1 exists in both tables with different notes, so the text shown reveals which
    // table was read.
    exec("INSERT INTO Fornece (Codigo, Observa) VALUES ('C1', 'Também fornecedor')");
    const QString antes = linhas();
    // The two titles are not alike: the client's ends with a colon and the supplier's does not.
    const QString cliente = QStringLiteral("Observações do Cliente:");
    const QString fornecedor = QStringLiteral("Observações do Fornecedor");

    // Only the first character of cliFor counts, in either case: C reads Clientes and F reads
    // Fornece. " C" begins with a space and so matches neither. Notes made only of spaces open no
    // window, just like an unknown code.
    const struct
    {
        const char *name;
        QString terceiro, cliFor;
        QString titulo; // empty: no window
        QString texto;
    } cases[] = {
        {"client", "C1", "C", cliente, "Cliente pontual\r\nLigar antes"},
        {"wordBeginningWithC", "C1", "Cliente", cliente, "Cliente pontual\r\nLigar antes"},
        {"lowerCase", "C1", "c", cliente, "Cliente pontual\r\nLigar antes"},
        {"supplier", "F1", "F", fornecedor, "Entrega às segundas"},
        {"sameCodeAsSupplier", "C1", "fornecedor", fornecedor, "Também fornecedor"},
        {"quoteInTheCode", "O'Neil", "C", cliente, "Aspas"},
        {"onlySpaces", "C2", "C", {}, {}},
        {"unknownCode", "C9", "C", {}, {}},
        {"otherKind", "C1", "X", {}, {}},
        {"leadingBlankIsTheFirstCharacter", "C1", " C", {}, {}},
        {"emptyKind", "C1", "", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        QList<Janela> janelas;
        if (!c.titulo.isEmpty()) {
            // Scripted only for the cases that should open a window. The callback runs while the
            // dialog is open, records what it shows and then closes it.
            dialogs.onDialog([&janelas](QDialog &d) {
                auto *box = qobject_cast<frmMsgINFORMA *>(&d);
                if (!box)
                    return int(QDialog::Rejected);
                janelas.append({box->windowTitle(), box->lblMensagem->text(),
                                box->lblMensagem->alignment() & Qt::AlignHorizontal_Mask,
                                box->lblMensagem->font().family()});
                // Closing through the real button tests that it works, and the result is read
                // afterwards because the click is what sets it.
                QTest::mouseClick(box->cmdOk, Qt::LeftButton);
                return d.result();
            });
        }
        Orbo::Ver_Observacoes_Terceiro(c.terceiro, c.cliFor);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        if (c.titulo.isEmpty()) {
            EXPECT_TRUE(janelas.isEmpty());
            // With no window captured there is nothing more to compare, and first() would have no
            // element to return.
            continue;
        }
        ASSERT_EQ(janelas.size(), 1);
        EXPECT_EQ(janelas.first().titulo, c.titulo);
        // The window shows each line break as one line.
        EXPECT_EQ(janelas.first().texto, QString(c.texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(janelas.first().alinhamento, Qt::AlignLeft);
        EXPECT_EQ(janelas.first().fonte, QStringLiteral("MS Sans Serif"));
    }
    for (const QString &hostil : hostileTexts().mid(1)) { // "O'Neil" is a client above
        ScriptedDialogHost dialogs;
        Orbo::Ver_Observacoes_Terceiro(hostil, QStringLiteral("C"));
        Orbo::Ver_Observacoes_Terceiro(hostil, QStringLiteral("F"));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << hostil.left(20).toStdString();
    }
    EXPECT_EQ(linhas(), antes);
    ScriptedDialogHost dialogs;
    // C1 has notes as a client, so with an open connection this call would show a window. The new
    // host has no dialog scripted, and the failed read must neither open one nor throw.
    semLigacao([] { Orbo::Ver_Observacoes_Terceiro("C1", "C"); });
    EXPECT_TRUE(dialogs.failures().isEmpty()) << "a note that cannot be read shows nothing";
}

// Supplies the engines as parameters. GoogleTest does not run the bodies of TEST_P until the suite
// is instantiated with some.
WK_DB_ENGINES(OrboDireitosTest);

} // namespace
} // namespace wk
