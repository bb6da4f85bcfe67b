// The guards asked before a document or a product is deleted, on both engines:
// certified movement types, documents integrated into the accounting or the
// receipts processing, reflected cash and bank movements, products in
// contracts.
#include "agency/AgencyTables.h"
#include "certify/CertifyTables.h"
#include "common/Session.h"
#include "common/frmMsgINFORMA.h"
#include "data/DataTables.h"
#include "data/DatabaseError.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "session/SessionTables.h"
#include "startup/StartupTables.h"
#include "support/CompanyTestEnv.h"

#include "data/ReportRecorder.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "RulesTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Every certification refusal starts with this text. A type that is not blank adds its own line
// after it. For a blank type the window shows this text alone, closing line breaks included, so
// the label text is compared untrimmed.
const QString kLei = QStringLiteral("Esta função foi desactivada ao abrigo da Alínea d) do Artigo 3º, da Portaria nº "
                                    "363/2010 de 23 de Junho.\r\n\r\n");

// What the information window showed.
struct Janela
{
    QString titulo;
    QString texto;
    // Holds the horizontal part only. The vertical flags are masked off, so a plain comparison
    // with Qt::AlignHCenter works.
    Qt::Alignment alinhamento;
    QString fonte;
};

// Closes the next information window with "O&K", keeping what it showed.
void fechaJanela(ScriptedDialogHost &dialogs, QList<Janela> *janelas)
{
    // The handler runs later, when the guard opens its window, so the list behind the pointer must
    // still exist then. Each call answers one window: a test that expects two refusals calls this
    // twice before the guards run.
    dialogs.onDialog([janelas](QDialog &d) {
        auto *box = qobject_cast<frmMsgINFORMA *>(&d);
        // A window of another class is rejected and leaves no entry, so the caller's check on the
        // number of windows fails.
        if (!box)
            return int(QDialog::Rejected);
        // The values are copied here because the window is only at hand while it is open.
        janelas->append({box->windowTitle(), box->lblMensagem->text(),
                         box->lblMensagem->alignment() & Qt::AlignHorizontal_Mask,
                         box->lblMensagem->font().family()});
        // Clicking the real button tests the window's own wiring, and the result handed back is
        // whatever that click left in the dialog.
        QTest::mouseClick(box->cmdOk, Qt::LeftButton);
        return d.result();
    });
}

// Every expected message came, as asked, and each with the critical icon.
void esperaCriticasRespondidas(const ScriptedDialogHost &dialogs)
{
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    // With no message shown the loop checks nothing, so the same helper serves the cases where the
    // guard allows the deletion.
    for (const MessageRequest &m : dialogs.shown())
        EXPECT_EQ(m.icon, MessageIcon::Critical);
}

// The text as the window's label shows it: each line break one line.
QString emLinhas(QString texto)
{
    // The pair has to be replaced first. In the other order "\r\n" would become two line breaks,
    // and the four characters that end kLei would give four lines instead of two.
    return texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// Gives each test the tables the guards read, filled through db(). The guards themselves read
// through Orbo::connPrincipal(). The two are separate: db() still answers after a test has closed
// the main connection, which is how a test can check the rows at its end.
class OrboEliminacaoTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        RulesTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp() only returns from that function, so
        // without this check the code below would go on with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;

        QList<TableSpec> tables{SessionTables::paramGeral(), DataTables::tabTipoMov(), AgencyTables::navlorTipos(),
                                AgencyTables::linRec(), CertifyTables::movCliente(), CertifyTables::movBanco(),
                                StartupTables::utilConfGeral()};
        for (const TableSpec &t : LookupTables::produtos()) {
            // Only the contract tables of the product list are wanted here; linhas() counts two of
            // them, and ProductsInContracts fills those same two.
            if (t.name.startsWith(QStringLiteral("Lendra")))
                tables << t;
        }
        createTables(tables);

        // parametros() updates without inserting, so this one row must exist before any test calls
        // it. Both settings start at 0.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ParamGeral (ActivaHashAntes2011, NaoDelDocIntegraContab) "
                                                "VALUES (0, 0)")));
        // A table name cannot be a bound parameter, so it goes in through arg(), while the values
        // are bound.
        const QString tipo = QStringLiteral("INSERT INTO %1 (Codigo, Descricao, ControloHash) VALUES (?, ?, ?)");
        for (const QString tabela : {"TabTipoMov", "NavlorTipos"}) {
            // The three ControloHash values cover the rule that only 1 means certified: FT is
            // certified, while NC with 0 and ND with 2 are not. Both type tables get the same rows
            // so that one list of cases fits both guards.
            for (const QVariantList &row : {QVariantList{"FT", "Factura", 1}, QVariantList{"NC", "Nota de Crédito", 0},
                                            QVariantList{"ND", "Nota de Débito", 2}})
                ASSERT_TRUE(db().execute(tipo.arg(tabela), row));
        }
    }
    void TearDown() override
    {
        RulesTestEnv::TearDown();
    }

    // Writes both settings at once, so no case inherits a value from the one before it.
    void parametros(int activaHashAntes2011, int naoDelDocIntegraContab)
    {
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE ParamGeral SET ActivaHashAntes2011=?, NaoDelDocIntegraContab=?"),
                                 {activaHashAntes2011, naoDelDocIntegraContab}));
    }

    // Rows of every table the guards read, to show that none changed.
    QString linhas()
    {
        // Gives one count per table in the order of the list, for example 1/3/3/0/0/0/0/0/0 with
        // just the rows from SetUp(). Tests take it before and after the guards, once their own
        // rows are in.
        QStringList counts;
        for (const char *t : {"ParamGeral", "TabTipoMov", "NavlorTipos", "LinRec", "MovCliente", "MovBanco",
                              "UtilConfGeral", "LendraPublicidadeProdutos", "LendraAssinaturasProdutos"})
            counts << db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toString();
        return counts.join(u'/');
    }
};

TEST_P(OrboEliminacaoTest, CertifiedTypesRefuseTheirDocuments)
{
    // The type appears in the message as the caller passed it, neither trimmed nor changed in
    // case. That is why the cases for "ft" and " FT" spell out their own text.
    const QString tipoFT = kLei + QStringLiteral("(Tipo de Movimento: FT)");
    // With the setting at 0 the limit is 2011-01-01: a certified type passes on 2010-12-31 and is
    // refused one day later, and an empty date counts as earlier. A type missing from the table is
    // treated like a certified one, so "ZZ" is refused in 2012 but passes in 2009.
    const struct
    {
        const char *name;
        // Any value other than 0 removes the date limit, so 1 and 7 both refuse FT in 2005 and
        // with an empty date. Types that are not certified still pass.
        int estende; // ActivaHashAntes2011
        QString tipo, data;
        bool result;
        QString mensagem; // the window's text when refused
    } cases[] = {
        {"certifiedLastDayOf2010", 0, "FT", "2010-12-31", true, {}},
        {"certifiedFirstDayOf2011", 0, "FT", "2011-01-01", false, tipoFT},
        {"certified2011Document", 0, "FT", "2011-06-30", false, tipoFT},
        {"emptyDateIsBefore2011", 0, "FT", "", true, {}},
        {"notCertified", 0, "NC", "2024-05-01", true, {}},
        {"otherControlValue", 0, "ND", "2024-05-01", true, {}},
        {"unknownTypeAfter2010", 0, "ZZ", "2012-01-01", false, kLei + QStringLiteral("(Tipo de Movimento: ZZ)")},
        {"unknownTypeBefore2011", 0, "ZZ", "2009-01-01", true, {}},
        {"typeInAnyCase", 0, "ft", "2015-01-01", false, kLei + QStringLiteral("(Tipo de Movimento: ft)")},
        {"blankTypeNamesNoType", 0, "", "2015-01-01", false, kLei},
        {"spacesTypeNamesNoType", 0, "   ", "2015-01-01", false, kLei},
        {"typeShownUntrimmed", 0, " FT", "2015-01-01", false, kLei + QStringLiteral("(Tipo de Movimento:  FT)")},
        {"extendedCertified2010", 1, "FT", "2010-12-31", false, tipoFT},
        {"extendedEmptyDate", 1, "FT", "", false, tipoFT},
        {"extendedNotCertified", 1, "NC", "2005-01-01", true, {}},
        {"extendedByAnyNumber", 7, "FT", "2005-01-01", false, tipoFT},
        {"extendedUnknownType", 1, "ZZ", "2005-01-01", false, kLei + QStringLiteral("(Tipo de Movimento: ZZ)")},
    };
    const QString antes = linhas();
    // Both guards have the same signature, so one pointer type holds either and each case runs
    // through both.
    for (const auto &[guarda, nome] : {std::pair{&Orbo::PermiteDEL, "PermiteDEL"},
                                       std::pair{&Orbo::PermiteDEL_Navlor, "PermiteDEL_Navlor"}}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(nome) + " " + c.name);
            parametros(c.estende, 0);
            ScriptedDialogHost dialogs;
            QList<Janela> janelas;
            // A window is announced only for a refusal; an allowed deletion must open none.
            if (!c.result)
                fechaJanela(dialogs, &janelas);
            EXPECT_EQ(guarda(c.tipo, c.data), c.result);
            EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
            if (c.result) {
                EXPECT_TRUE(janelas.isEmpty());
                // An allowed case has no window, so the checks that read janelas[0] must not be
                // reached.
                continue;
            }
            // This has to stop the test on failure, because the next lines index the list.
            ASSERT_EQ(janelas.size(), 1);
            EXPECT_EQ(janelas[0].titulo, "NOTA INFORMATIVA");
            // The expected text is written with "\r\n" while the label holds "\n", so it goes
            // through the same conversion first.
            EXPECT_EQ(janelas[0].texto, emLinhas(c.mensagem));
            EXPECT_EQ(janelas[0].alinhamento, Qt::AlignHCenter);
            EXPECT_EQ(janelas[0].fonte, "MS Sans Serif");
        }
    }
    EXPECT_EQ(linhas(), antes);
}

// Crosses the two type tables so that a guard reading the wrong one gives the opposite answer for
// both FT and NL.
TEST_P(OrboEliminacaoTest, EachGuardReadsItsOwnTypeTable)
{
    // FT certified for the family's documents only; NL certified for the
    // ship ledger only.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE NavlorTipos SET ControloHash=0 WHERE Codigo='FT'")));
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO NavlorTipos (Codigo, ControloHash) VALUES ('NL', 1)")));
    // NL needs this row with 0. Were it missing from TabTipoMov, PermiteDEL would refuse it as an
    // unknown type, and the test could not tell the two reasons apart.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabTipoMov (Codigo, ControloHash) VALUES ('NL', 0)")));
    ScriptedDialogHost dialogs;
    QList<Janela> janelas;
    // Two of the four calls below refuse, hence two handlers: the first serves PermiteDEL with FT,
    // the second PermiteDEL_Navlor with NL.
    fechaJanela(dialogs, &janelas);
    fechaJanela(dialogs, &janelas);
    EXPECT_FALSE(Orbo::PermiteDEL("FT", "2020-01-01"));
    EXPECT_TRUE(Orbo::PermiteDEL_Navlor("FT", "2020-01-01"));
    EXPECT_TRUE(Orbo::PermiteDEL("NL", "2020-01-01"));
    EXPECT_FALSE(Orbo::PermiteDEL_Navlor("NL", "2020-01-01"));
    EXPECT_EQ(janelas.size(), 2);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// The certification guards turn a failed read into a report and a false result, so the caller sees
// a refusal and no exception.
TEST_P(OrboEliminacaoTest, ACertificationGuardThatCannotReadRefusesThroughTheErrorBox)
{
    ReportRecorder reports;
    ScriptedDialogHost dialogs;

    // A missing type table.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE NavlorTipos")));
    // The dropped table has to be tried while the main connection is open. After the close below,
    // this call would fail for the closed connection instead.
    EXPECT_FALSE(Orbo::PermiteDEL_Navlor("FT", "2020-01-01"));
    // A closed main connection.
    Orbo::connPrincipal()->close();
    EXPECT_FALSE(Orbo::PermiteDEL("FT", "2020-01-01"));

    // One report is expected for each failed call, in call order, so index 1 below belongs to the
    // closed connection.
    ASSERT_EQ(reports.reports().size(), 2);
    for (const auto &r : reports.reports()) {
        EXPECT_EQ(r.caption, "Permite Eliminar");
        EXPECT_EQ(r.option, "Eliminar Documentos");
        // The number for a missing table is only required not to be 0; the closed connection has a
        // fixed number, checked after the loop.
        EXPECT_NE(r.number, 0);
    }
    EXPECT_EQ(reports.reports()[1].number, ErrorInfo::kObjectClosed);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Covers a guard that fails halfway through a deletion: besides refusing, the failure must undo
// what the open transaction has already done.
TEST_P(OrboEliminacaoTest, AFailureInsideTheDeletionTransactionRollsItBack)
{
    // The program's own error box rolls back the main connection's open
    // transaction when the in-transaction flag is set.
    PesquisaTabelas::InstalaRelatorioErros();
    Connection &conn = *Orbo::connPrincipal();
    ASSERT_TRUE(conn.beginTrans());
    // The flag is set by hand next to beginTrans(), because the error box goes by the flag when it
    // decides whether to roll back.
    Session::instance().blnEmTransaccao = true;
    // Three different changes are left pending: a deleted row, a renamed code and a dropped table.
    // The checks at the end show that all of them were undone.
    ASSERT_TRUE(conn.execute(QStringLiteral("DELETE FROM TabTipoMov WHERE Codigo='NC'")));
    ASSERT_TRUE(conn.execute(QStringLiteral("UPDATE NavlorTipos SET Codigo='FT2' WHERE Codigo='FT'")));
    // The ship-ledger type table becomes unreadable inside the transaction.
    ASSERT_TRUE(conn.execute(QStringLiteral("DROP TABLE NavlorTipos")));

    ScriptedDialogHost dialogs;
    QList<Janela> janelas;
    // The error box is the same window class as the information window, so the same helper closes
    // it. The title tells them apart: here it joins the caption and the option with " -> ".
    fechaJanela(dialogs, &janelas);
    EXPECT_FALSE(Orbo::PermiteDEL_Navlor("FT", "2020-01-01"));
    // The reporter is installed for the whole process, so it is replaced with an empty one before
    // the checks, which may end the test early.
    ErrorReporter::install({});

    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].titulo, "Permite Eliminar -> Eliminar Documentos");
    // Flag and transaction must end together: a flag left set would make a later error roll back a
    // transaction that is no longer there.
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabTipoMov WHERE Codigo='NC'")).toInt(), 1);
    // This one count proves two things: the table exists again, and the code is back from FT2 to
    // FT.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM NavlorTipos WHERE Codigo='FT'")).toInt(), 1);
}

TEST_P(OrboEliminacaoTest, DocumentsIntegratedIntoTheAccounting)
{
    // Only a capital "S" in Integrou marks a document as integrated. The rows with "s", "N" and an
    // empty text all pass.
    const QString mov = QStringLiteral("INSERT INTO MovCliente (Integrou, Tipo, Numero, Ano) VALUES (?, ?, ?, ?)");
    ASSERT_TRUE(db().execute(mov, {"S", "FT", "00000013", "2024"}));
    ASSERT_TRUE(db().execute(mov, {"s", "FT", "00000014", "2024"}));
    ASSERT_TRUE(db().execute(mov, {"N", "FT", "00000015", "2024"}));
    ASSERT_TRUE(db().execute(mov, {"", "FT", "00000016", "2024"}));
    // The database assigns NumRegisto on insert, so the key is looked up by document number, which
    // must therefore be unique among these rows.
    const auto registo = [&](const char *numero) {
        return long(db().scalar(QStringLiteral("SELECT NumRegisto FROM MovCliente WHERE Numero=?"), {numero}).toLongLong());
    };
    // The guard receives only a table name and a key, so type, number and year in this message
    // must come from the row it read.
    const QString recusa = QStringLiteral("Não pode Eliminar o Documento FT - Número 00000013 - Ano 2024 !\r"
                                          "Documento Integrado na Contabilidade");
    const struct
    {
        const char *name;
        // Only 1 forbids the deletion; 2 allows it. ActivaHashAntes2011 differs here, since any
        // number but 0 switches that one on.
        int proibe; // NaoDelDocIntegraContab
        // A key that matches no row, such as 999999 or 0, allows the deletion.
        long numRegisto;
        bool result;
    } cases[] = {
        {"integrated", 1, registo("00000013"), false},
        {"integratedButAllowed", 0, registo("00000013"), true},
        {"otherFlagValueAllows", 2, registo("00000013"), true},
        {"lowerCaseLetterIsNotIntegrated", 1, registo("00000014"), true},
        {"notIntegrated", 1, registo("00000015"), true},
        {"emptyFlag", 1, registo("00000016"), true},
        {"noSuchRow", 1, 999999, true},
        {"zeroKey", 1, 0, true},
    };
    const QString antes = linhas();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        parametros(0, c.proibe);
        ScriptedDialogHost dialogs;
        if (!c.result)
            dialogs.expectMessage(recusa, MessageAnswer::Ok);
        EXPECT_EQ(Orbo::Eliminar_Doc_Ver_IntegracaoContab(QStringLiteral("MovCliente"), c.numRegisto), c.result);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        if (!c.result) {
            EXPECT_EQ(dialogs.shown().at(0).icon, MessageIcon::Critical);
            // The guard passes no title, so the message carries the program's title.
            EXPECT_EQ(dialogs.shown().at(0).title, ProgramInfo::title()) << "no title of its own";
        }
    }
    EXPECT_EQ(linhas(), antes);

    // A table name that is no name is never run; a failing read reaches the
    // caller.
    parametros(0, 1);
    ScriptedDialogHost dialogs;
    // The table name becomes part of the statement's text and cannot be bound, so a name with
    // anything more in it ends in an exception. The count at the end shows that the DELETE behind
    // the semicolon did not run.
    EXPECT_THROW(Orbo::Eliminar_Doc_Ver_IntegracaoContab(QStringLiteral("MovCliente; DELETE FROM MovCliente"),
                                                         registo("00000013")),
                 DatabaseError);
    EXPECT_THROW(Orbo::Eliminar_Doc_Ver_IntegracaoContab(QStringLiteral("MovInexistente"), 1), DatabaseError);
    // The close comes last, because after it the two reads above would fail for this reason
    // instead of their own.
    Orbo::connPrincipal()->close();
    EXPECT_THROW(Orbo::Eliminar_Doc_Ver_IntegracaoContab(QStringLiteral("MovCliente"), 1), DatabaseError);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // This count still works after the close because it goes through db() and not through the main
    // connection.
    EXPECT_EQ(linhas(), antes);
}

// A LinRec row links two documents: Tipo, Num and Ano name the one settled, TipoRec, NumRec and
// AnoRec the receipt that settles it. The guard looks for the document on the first side, and on
// request on the second as well.
TEST_P(OrboEliminacaoTest, DocumentsOfTheReceiptsProcessing)
{
    const QString linha =
        QStringLiteral("INSERT INTO LinRec (Tipo, Num, Ano, TipoRec, NumRec, AnoRec) VALUES (?, ?, ?, ?, ?, ?)");
    // FT 00000013 is settled by receipt RC 00000100; FT 00000020 is both
    // settled and itself named as a receipt.
    ASSERT_TRUE(db().execute(linha, {"FT", "00000013", "2024", "RC", "00000100", "2024"}));
    ASSERT_TRUE(db().execute(linha, {"FT", "00000020", "2024", "RC", "00000101", "2024"}));
    ASSERT_TRUE(db().execute(linha, {"ND", "00000001", "2024", "FT", "00000020", "2024"}));

    // The year is fixed at 2024 because each refusal expected below is for that year.
    const auto texto = [](const char *inicio, const char *tipo, const char *numero) {
        return QString::fromUtf8(inicio) + QString::fromUtf8(tipo) + QStringLiteral(" com o Número ")
            + QString::fromUtf8(numero)
            + QStringLiteral(" do Ano de 2024 !\rDocumento Integrado no Processamento Automático de Recibos");
    };
    const char *eliminar = "Não pode Eliminar o Documento ";
    const char *anular = "Não pode Anular a Atribuição do Documento ";
    const struct
    {
        const char *name;
        QString tipo, numero, ano;
        // When true, the receipt side is checked too. RC 00000100 appears only there, so it passes
        // with false and is refused with true, under the message about the assignment.
        bool atribuicao;
        QString mensagem; // empty when allowed
    } cases[] = {
        {"settled", "FT", "00000013", "2024", false, texto(eliminar, "FT", "00000013")},
        {"settledAlsoWithAssignment", "FT", "00000013", "2024", true, texto(eliminar, "FT", "00000013")},
        {"receiptWithoutAssignmentCheck", "RC", "00000100", "2024", false, {}},
        {"receiptWithAssignmentCheck", "RC", "00000100", "2024", true, texto(anular, "RC", "00000100")},
        {"bothGivesTheFirstMessageOnly", "FT", "00000020", "2024", true, texto(eliminar, "FT", "00000020")},
        {"otherYear", "FT", "00000013", "2023", true, {}},
        {"unknown", "FT", "00000099", "2024", true, {}},
    };
    const QString antes = linhas();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        if (!c.mensagem.isEmpty())
            dialogs.expectMessage(c.mensagem, MessageAnswer::Ok);
        // The expected result follows from the message: an empty one means the guard returns true.
        // FT 00000020 is found on both sides, yet a single message is announced, so the guard must
        // stop after the first refusal.
        EXPECT_EQ(Orbo::Eliminar_Doc_Ver_LINREC(c.tipo, c.numero, c.ano, c.atribuicao), c.mensagem.isEmpty());
        esperaCriticasRespondidas(dialogs);
    }
    EXPECT_EQ(linhas(), antes);
}

// A movement is a reflection when another module's document produced it. Users whose permission is
// 0 may not delete those, while a user with no row at all is refused nothing.
TEST_P(OrboEliminacaoTest, ReflectedCashAndBankMovements)
{
    const QString util = QStringLiteral("INSERT INTO UtilConfGeral (Utilizador, PermiteEliminarMovCaixaReflectidos, "
                                        "PermiteEliminarMovBancoReflectidos) VALUES (?, ?, ?)");
    ASSERT_TRUE(db().execute(util, {"01", 1, 1}));  // may delete both
    ASSERT_TRUE(db().execute(util, {"02", 0, 0}));  // may delete neither
    ASSERT_TRUE(db().execute(util, {"03", 0, 1}));  // cash forbidden only
    ASSERT_TRUE(db().execute(util, {"04", 1, 0}));  // bank forbidden only
    const QString tipo = QStringLiteral("INSERT INTO TabTipoMov (Codigo, Modulo) VALUES (?, ?)");
    // CY carries its module in lower case to show that the stored module is compared in any case.
    // The module passed to the guard is not: "ca" and "ba" switch the check off.
    for (const QVariantList &row : {QVariantList{"CX", "CA"}, QVariantList{"CY", "ca"}, QVariantList{"DB", "BA"},
                                    QVariantList{"RE", "CL"}})
        ASSERT_TRUE(db().execute(tipo, row));
    const QString banco = QStringLiteral("INSERT INTO MovBanco (Tipo, Numero, Ano, TipoOrigem) VALUES (?, ?, ?, ?)");
    ASSERT_TRUE(db().execute(banco, {"DB", "00000001", "2024", "RE"}));  // reflects a client receipt
    ASSERT_TRUE(db().execute(banco, {"DB", "00000002", "2024", ""}));    // the bank's own
    ASSERT_TRUE(db().execute(banco, {"DB", "00000003", "2024", "DB"}));  // origin of module BA
    ASSERT_TRUE(db().execute(banco, {"DB", "00000004", "2024", "ZZ"}));  // origin type unknown
    // Two rows under one number: the key tells them apart.
    ASSERT_TRUE(db().execute(banco, {"DB", "00000005", "2024", ""}));
    ASSERT_TRUE(db().execute(banco, {"DB", "00000005", "2024", "RE"}));
    // Both rows share type, number and year, so their keys are fetched by origin, the one column
    // that differs.
    const long reflexo5 = long(
        db().scalar(QStringLiteral("SELECT NumRegisto FROM MovBanco WHERE Numero='00000005' AND TipoOrigem='RE'")).toLongLong());
    const long proprio5 = long(
        db().scalar(QStringLiteral("SELECT NumRegisto FROM MovBanco WHERE Numero='00000005' AND TipoOrigem=''")).toLongLong());

    const auto recusa = [](const char *tipo, const char *numero) {
        return QStringLiteral("O Documento ") + QString::fromUtf8(tipo) + QStringLiteral(" nº ") + QString::fromUtf8(numero)
            + QStringLiteral(" do Ano de 2024, não pode ser Eliminado porque é uma reflexão de outro documento!");
    };
    // The cash cases judge the document's own type: RE belongs to CL and is refused, CX belongs to
    // CA and passes. The bank cases judge TipoOrigem of the stored movement instead. An unknown
    // type or origin counts as a reflection, but an empty origin or a missing movement does not.
    const struct
    {
        const char *name;
        QString modulo, utilizador, tipo, numero;
        // With 0 the movement is found by type, number and year. Another value makes the key count
        // as well: DB 00000001 alone is refused, but passes with the key of the bank's own row
        // under 00000005.
        long numRegisto;
        QString mensagem; // empty when allowed
    } cases[] = {
        {"userWithoutRow", "CA", "09", "RE", "00000001", 0, {}},
        {"userMayDeleteBoth", "CA", "01", "RE", "00000001", 0, {}},
        {"cashReflection", "CA", "02", "RE", "00000001", 0, recusa("RE", "00000001")},
        {"cashOwnType", "CA", "02", "CX", "00000001", 0, {}},
        {"cashModuleInAnyCase", "CA", "02", "CY", "00000001", 0, {}},
        {"cashUnknownTypeIsAReflection", "CA", "02", "ZZ", "00000001", 0, recusa("ZZ", "00000001")},
        {"cashAllowedForUser04", "CA", "04", "RE", "00000001", 0, {}},
        {"cashModuleInLowerCaseNeverRefused", "ca", "02", "RE", "00000001", 0, {}},
        {"otherModuleNeverRefused", "CL", "02", "RE", "00000001", 0, {}},
        {"bankReflection", "BA", "02", "DB", "00000001", 0, recusa("DB", "00000001")},
        {"bankForbiddenOnlyForUser04", "BA", "04", "DB", "00000001", 0, recusa("DB", "00000001")},
        {"bankAllowedForUser03", "BA", "03", "DB", "00000001", 0, {}},
        {"bankEmptyOrigin", "BA", "02", "DB", "00000002", 0, {}},
        {"bankOriginOfModuleBA", "BA", "02", "DB", "00000003", 0, {}},
        {"bankUnknownOrigin", "BA", "02", "DB", "00000004", 0, recusa("DB", "00000004")},
        {"bankMissingMovement", "BA", "02", "DB", "00000099", 0, {}},
        {"bankModuleInLowerCaseNeverRefused", "ba", "02", "DB", "00000001", 0, {}},
        {"bankKeyOfTheReflection", "BA", "02", "DB", "00000005", reflexo5, recusa("DB", "00000005")},
        {"bankKeyOfTheOwnMovement", "BA", "02", "DB", "00000005", proprio5, {}},
        {"bankKeyOfAnotherNumber", "BA", "02", "DB", "00000001", proprio5, {}},
    };
    const QString antes = linhas();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        if (!c.mensagem.isEmpty())
            dialogs.expectMessage(c.mensagem, MessageAnswer::Ok);
        EXPECT_EQ(Orbo::Pode_Eliminar_Documento_Refletido_bln(c.modulo, c.utilizador, c.tipo, c.numero, "2024",
                                                              c.numRegisto),
                  c.mensagem.isEmpty());
        esperaCriticasRespondidas(dialogs);
    }
    EXPECT_EQ(linhas(), antes);
}

// P2 is in both tables with different contracts, so the number in the message shows which table
// was read: 18 for advertising, 25 for subscriptions.
TEST_P(OrboEliminacaoTest, ProductsInContracts)
{
    ASSERT_TRUE(db().execute(
        QStringLiteral("INSERT INTO LendraPublicidadeProdutos (ProdutoPub, NumContrato) VALUES ('P1', 17), ('P2', 18)")));
    ASSERT_TRUE(db().execute(
        QStringLiteral("INSERT INTO LendraAssinaturasProdutos (ProdutoAss, NumContrato) VALUES ('P2', 25), ('P3', 26)")));
    const QString publicidade = QStringLiteral("A T E N Ç Ã O\rProduto Já Integrado Em Publicidade -> (Contrato nº ");
    const QString assinaturas = QStringLiteral("A T E N Ç Ã O\rProduto Já Integrado Em Assinaturas -> (Contrato nº ");
    const struct
    {
        const char *name;
        // Chooses the one table to search; the other is not consulted, so P3 passes with true and
        // P1 with false. In the rows below, the name publicidade means the message text declared
        // above, not this member.
        bool publicidade;
        QString produto, mensagem;
    } cases[] = {
        {"advertising", true, "P1", publicidade + "17)\rNão pode Eliminar"},
        {"advertisingNotSubscriptions", true, "P3", {}},
        {"bothTablesAdvertisingOnly", true, "P2", publicidade + "18)\rNão pode Eliminar"},
        {"bothTablesSubscriptionsOnly", false, "P2", assinaturas + "25)\rNão pode Eliminar"},
        {"subscriptionsNotAdvertising", false, "P1", {}},
        {"unused", false, "P9", {}},
    };
    const QString antes = linhas();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        if (!c.mensagem.isEmpty())
            dialogs.expectMessage(c.mensagem, MessageAnswer::Ok);
        EXPECT_EQ(Orbo::Ver_Se_Pode_EliminaProdutoLendra(c.publicidade, c.produto), c.mensagem.isEmpty());
        esperaCriticasRespondidas(dialogs);
    }
    EXPECT_EQ(linhas(), antes);
}

TEST_P(OrboEliminacaoTest, HostileValuesAreJustValues)
{
    // The guards below receive each text as a date too. With the first setting at 1 the date plays
    // no part, so the refusal depends on the unknown type alone.
    parametros(1, 1);
    // A user without a row is refused nothing, so user 02 needs one before a bank movement can
    // matter at all.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador) VALUES ('02')")));
    // Rows a wildcard would match.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO LinRec (Tipo, Num, Ano, TipoRec, NumRec, AnoRec) "
                                            "VALUES ('5000', 'aXb', '2024', '5000', 'aXb', '2024')")));
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO LendraPublicidadeProdutos (ProdutoPub, NumContrato) "
                                            "VALUES ('5000', 1), ('aXb', 2)")));
    // RE is not in TabTipoMov here, so this origin is unknown and counts as a reflection. A
    // pattern such as 50% or a_b that matched the row would bring a refusal where the test expects
    // none.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO MovBanco (Tipo, Numero, Ano, TipoOrigem) "
                                            "VALUES ('5000', 'aXb', '2024', 'RE')")));
    const QString antes = linhas();
    for (const QString &valor : hostileTexts()) {
        // The trace shows only the first 20 characters, so that a long text does not flood the
        // output.
        SCOPED_TRACE(valor.left(20).toStdString());
        ScriptedDialogHost dialogs;
        QList<Janela> janelas;
        fechaJanela(dialogs, &janelas);
        fechaJanela(dialogs, &janelas);
        // Unknown types are refused by the certification guards, each once.
        EXPECT_FALSE(Orbo::PermiteDEL(valor, valor));
        EXPECT_FALSE(Orbo::PermiteDEL_Navlor(valor, valor));
        ASSERT_EQ(janelas.size(), 2);
        // The conversion covers the whole text, because the value itself may contain line breaks.
        EXPECT_EQ(janelas[0].texto, emLinhas(kLei + QStringLiteral("(Tipo de Movimento: ") + valor + u')'));
        // Passing true sends the value through both sides of LinRec, the settled document and the
        // receipt.
        EXPECT_TRUE(Orbo::Eliminar_Doc_Ver_LINREC(valor, valor, "2024", true));
        EXPECT_TRUE(Orbo::Ver_Se_Pode_EliminaProdutoLendra(true, valor));
        EXPECT_TRUE(Orbo::Pode_Eliminar_Documento_Refletido_bln("BA", "02", valor, valor, "2024"));
        // Here the value is also the user. It has no row in UtilConfGeral, so the deletion is
        // allowed.
        EXPECT_TRUE(Orbo::Pode_Eliminar_Documento_Refletido_bln("CA", valor, valor, valor, valor));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // Unchanged counts show that no value was run as a statement that adds or removes rows.
    EXPECT_EQ(linhas(), antes);
}

// These guards do not turn a failed read into a refusal. Code that calls them has to handle
// DatabaseError itself, unlike with PermiteDEL and PermiteDEL_Navlor.
TEST_P(OrboEliminacaoTest, TheOtherGuardsLeaveAFailedReadToTheirCaller)
{
    ScriptedDialogHost dialogs;
    Orbo::connPrincipal()->close();
    EXPECT_THROW(Orbo::Eliminar_Doc_Ver_LINREC("FT", "00000001", "2024", true), DatabaseError);
    EXPECT_THROW(Orbo::Pode_Eliminar_Documento_Refletido_bln("CA", "02", "RE", "00000001", "2024"), DatabaseError);
    EXPECT_THROW(Orbo::Ver_Se_Pode_EliminaProdutoLendra(true, "P1"), DatabaseError);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Creates the runs of the tests above for the database engines; a TEST_P has no runs without such
// an instantiation.
WK_DB_ENGINES(OrboEliminacaoTest);

// A company made by the program holds what the guards read.
class OrboEliminacaoCompanyTest : public CompanyTestEnv
{
};

// The other tests build their own tables. Here the guards meet the tables of a created company, so
// a table or column they read under a different name would show up.
TEST_P(OrboEliminacaoCompanyTest, ACertified2011DocumentIsRefused)
{
    // The guards read through Orbo::connPrincipal(), so it has to be open before the first call.
    openMainConnection();
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, ControloHash) "
                                                 "VALUES ('FT', 'Factura', 1)")));
    ScriptedDialogHost dialogs;
    QList<Janela> janelas;
    // One handler is enough: only the 2011 date is refused.
    fechaJanela(dialogs, &janelas);
    EXPECT_FALSE(Orbo::PermiteDEL("FT", "2011-03-15"));
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0].titulo, "NOTA INFORMATIVA");
    EXPECT_EQ(janelas[0].texto, emLinhas(kLei + QStringLiteral("(Tipo de Movimento: FT)")));
    // The same type passes one year earlier, which also shows that a new company does not start
    // with ActivaHashAntes2011 switched on.
    EXPECT_TRUE(Orbo::PermiteDEL("FT", "2010-03-15"));
    // No rows were added for the four calls from here on, so each must allow the deletion. A
    // failed read would throw DatabaseError instead of returning true.
    EXPECT_TRUE(Orbo::Eliminar_Doc_Ver_LINREC("FT", "00000001", "2011", true));
    EXPECT_TRUE(Orbo::Eliminar_Doc_Ver_IntegracaoContab("MovCliente", 1));
    EXPECT_TRUE(Orbo::Pode_Eliminar_Documento_Refletido_bln("BA", "01", "DB", "00000001", "2011"));
    EXPECT_TRUE(Orbo::Ver_Se_Pode_EliminaProdutoLendra(false, "P1"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // Releases the main connection opened at the start, so that it does not outlive this test.
    Orbo::connPrincipal().reset();
}

WK_DB_ENGINES(OrboEliminacaoCompanyTest);

} // namespace
} // namespace wk
