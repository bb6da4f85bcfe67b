// The table-editor routines: list, search, delete and save of the simple code
// tables on the main connection, on both engines.
#include "common/Session.h"
#include "common/WAlert1.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "lookup/Tabelas.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/SqlDialect.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace wk {
namespace {

// Each entry is a caption and a width, closed by a slash. Column 0 carries the row's key at width
// 0, followed by the code and the description.
const QString kColunas = QStringLiteral("Núm.Reg.,0/Código,1500/Descrição,5200/");
// The same layout with a fourth column, which lets the tests see when a routine fills it and when
// it leaves it blank.
const QString kColunas4 = QStringLiteral("Núm.Reg.,0/Código,1500/Descrição,5200/Contribuinte,1500/");

// A table form as the routines see it: a named widget with its list.
struct TableForm
{
    // The object name is part of the test data, because the routines choose the columns to show by
    // the form's name. The list is set up under the name lvwLista.
    explicit TableForm(const QString &name, const QString &columns = kColunas)
    {
        form.setObjectName(name);
        // The list is a child of the form and is destroyed with it, so the raw pointer needs no
        // delete.
        list = new QTreeWidget(&form);
        list->setObjectName(QStringLiteral("lvwLista"));
        Orbo::Cria_lvwLISTA(list, columns);
    }
    // Every line, its cells joined by "|".
    QStringList lines() const
    {
        QStringList out;
        for (int r = 0; r < ListView::rowCount(list); ++r) {
            QStringList cells;
            // Goes by the list's columns and not by the filled cells, so a blank last column still
            // leaves its bar, as in "|003|Marítima do Norte|".
            for (int c = 0; c < list->columnCount(); ++c)
                cells << ListView::row(list, r)->text(c);
            out << cells.join(u'|');
        }
        return out;
    }
    // The codes (column 1) in list order.
    QStringList codes() const
    {
        QStringList out;
        for (int r = 0; r < ListView::rowCount(list); ++r)
            out << ListView::row(list, r)->text(1);
        return out;
    }
    QWidget form;
    QTreeWidget *list = nullptr;
};

// Fixture with two connections to one database. The routines work on conn, which the session holds
// as its main connection, while db() prepares and checks the data and also plays the part of
// another workstation.
class TabelasTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // The base SetUp may have skipped or failed, and its return does not end this function.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The session is shared by the whole process, so it starts from a clean state before the
        // settings below are made.
        Session::reset();
        const auto text = [](const char *name, int length = 0) {
            return column(QLatin1String(name), ColumnType::Text, length);
        };
        const ColumnSpec key = column(QStringLiteral("NumRegisto"), ColumnType::Identity);
        const ColumnSpec datasys = column(QStringLiteral("DataSys"), ColumnType::DateTime, 0, true);
        createTables({
            TableSpec{QStringLiteral("TabCodigos"),
                      {key, text("Codigo", 10), text("Descricao", 60), text("Utilizador", 2), datasys},
                      {IndexSpec{QStringLiteral("UX_TabCodigos_Codigo"), {QStringLiteral("Codigo")}, true}}},
            TableSpec{QStringLiteral("Contas"),
                      {key, text("Codigo", 10), text("Descricao", 60), text("Contribuinte", 9), text("Login", 20),
                       text("Banco", 5), text("Conta", 20), text("Nib", 21)},
                      {}},
        });
        // The remarks table as the company declares it.
        createTables(LookupTables::observacoes());
        const QString insertCodigo =
            QStringLiteral("INSERT INTO TabCodigos (Codigo, Descricao, Utilizador) VALUES (?, ?, ?)");
        // The codes are inserted as 003, 001, 002, so a list in the order of the table can be told
        // apart from one sorted by code.
        for (const QVariantList &row : QList<QVariantList>{{"003", "Marítima do Norte", "01"},
                                                           {"001", "Navios do Sul", "01"},
                                                           {"002", "Agência Central", "01"}})
            ASSERT_TRUE(db().execute(insertCodigo, row));
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO HistoricoObs (Codigo, Observa) VALUES ('A1', 'Entregar no cais')")));
        const QString insertConta = QStringLiteral(
            "INSERT INTO Contas (Codigo, Descricao, Contribuinte, Login, Banco, Conta, Nib) VALUES (?,?,?,?,?,?,?)");
        // Sorted by bank and account these rows come out as C3 (BCP 050), C2 (BCP 100), C1 (BPI
        // 200), the reverse of their codes. That makes the two orders impossible to confuse.
        for (const QVariantList &row :
             QList<QVariantList>{{"C1", "Conta ordem", "501", "ana", "BPI", "200", "0010"},
                                 {"C2", "Conta prazo", "502", "rui", "BCP", "100", "0020"},
                                 {"C3", "Conta caução", "503", "eva", "BCP", "050", "0030"}})
            ASSERT_TRUE(db().execute(insertConta, row));

        conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn, 5));
        Session::instance().connPrincipal = conn;
        // The wildcard of SQL's LIKE, which the searches for a contained text depend on.
        Session::instance().strSimboloPesquisa = QStringLiteral("%");
        // The seeded rows carry user "01", so finding "07" in a row shows that the save wrote the
        // user of the session.
        Session::instance().strCodigoUtilizador = QStringLiteral("07");
    }
    void TearDown() override
    {
        // The session and the fixture share ownership of the main connection, and both let go of
        // it before the base fixture cleans up.
        Session::reset();
        conn.reset();
        DbTestEnv::TearDown();
    }

    qint64 key(const QString &table, const QString &code)
    {
        return db().scalar(QStringLiteral("SELECT NumRegisto FROM %1 WHERE Codigo = ?").arg(table), {code}).toLongLong();
    }
    QString field(const QString &table, const QString &code, const QString &column)
    {
        const QVariant v =
            db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Codigo = ?").arg(column, table), {code});
        // The marker keeps a missing row apart from a row whose field is empty, which would both
        // read as an empty text otherwise.
        return v.isValid() ? v.toString() : QStringLiteral("<no row>");
    }
    int rows(const QString &table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    // A trigger that makes the server refuse every delete of the table.
    void refuseDeletes(const QString &table)
    {
        // PostgreSQL needs a function for the trigger to call, while SQLite takes the body inside
        // the trigger. Both raise an error before the row is deleted, so the statement fails and
        // the row stays.
        if (isPostgres()) {
            ASSERT_TRUE(db().execute(QStringLiteral(
                "CREATE FUNCTION wk_recusa() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN RAISE EXCEPTION 'recusado'; END $$")));
            ASSERT_TRUE(db().execute(QStringLiteral("CREATE TRIGGER %1_recusa BEFORE DELETE ON %1 FOR EACH ROW "
                                                    "EXECUTE FUNCTION wk_recusa()")
                                         .arg(table)));
        } else {
            ASSERT_TRUE(db().execute(QStringLiteral("CREATE TRIGGER %1_recusa BEFORE DELETE ON %1 "
                                                    "BEGIN SELECT RAISE(ABORT, 'recusado'); END")
                                         .arg(table)));
        }
    }

    std::shared_ptr<Connection> conn;
};

// --- Listing ---------------------------------------------------------------

struct LineCase
{
    const char *name;
    QString form;
    QString table;
    QString columns;
    QString search; // through the search routine on this field with an empty value; empty: the list routine
    // Without the key, whose value the test does not fix in advance, so the expected text begins
    // with the bar that follows it.
    QString firstLine;
};

TEST_P(TabelasTest, EachFormShowsItsOwnColumns)
{
    // The form's name decides the columns: frmUtilizador shows Login in place of the description,
    // and frmContaBan shows bank, account and Nib. Names are compared with their letter case, so
    // "frmutilizador" gets the common layout. These special columns belong to the list routine;
    // the search shows code and description for the same forms. Contribuinte appears when the
    // table has the field and the list has a fourth column.
    const LineCase cases[] = {
        {"plainTableThreeColumns", "frmTabNavios", "TabCodigos", kColunas, {}, "|003|Marítima do Norte"},
        {"contribuinteInFourthColumn", "frmTabelaComum", "Contas", kColunas4, {}, "|C1|Conta ordem|501"},
        {"contribuinteNeedsTheColumn", "frmTabelaComum", "Contas", kColunas, {}, "|C1|Conta ordem"},
        {"tableWithoutContribuinte", "frmTabelaComum", "TabCodigos", kColunas4, {}, "|003|Marítima do Norte|"},
        {"usersShowLogin", "frmUtilizador", "Contas", kColunas4, {}, "|C1|ana|501"},
        {"remarksListShowObserva", "frmHistoricoObs", "HistoricoObs", kColunas, {}, "|A1|Entregar no cais"},
        {"remarksSearchKeepsDescricao", "frmHistoricoObs", "HistoricoObs", kColunas, "Codigo", "|A1|"},
        {"bankAccountsList", "frmContaBan", "Contas", kColunas4, {}, "|BPI|200|0010"},
        {"bankAccountsSearchKeepsContribuinte", "frmContaBan", "Contas", kColunas4, "Conta", "|BCP|050|503"},
        {"formNameIsExact", "frmutilizador", "Contas", kColunas4, {}, "|C1|Conta ordem|501"},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, since both its name and its columns vary.
        TableForm f(c.form, c.columns);
        // An empty search field selects the list routine; otherwise the search runs with an empty
        // value and lists the whole table.
        if (!c.search.isEmpty())
            Tabelas::PesquisaListaTabela(f.form, c.table, c.search, QString());
        else
            Tabelas::CarregaListaTabela(f.form, c.table);
        // Fatal, because first() below must not be called on an empty list.
        ASSERT_FALSE(f.lines().isEmpty());
        QString first = f.lines().first();
        // The key cell is the row's identity value.
        const QString keyText = first.section(u'|', 0, 0);
        EXPECT_GT(keyText.toLongLong(), 0) << first.toStdString();
        // For a line such as "1|003|Marítima do Norte" this takes away "1" and leaves
        // "|003|Marítima do Norte" for the comparison.
        first.remove(0, keyText.size());
        EXPECT_EQ(first.toStdString(), c.firstLine.toStdString());
    }
}

TEST_P(TabelasTest, ListReplacesTheRowsAndKeepsThemForAnEmptyTableName)
{
    TableForm f(QStringLiteral("frmTabNavios"));
    // A stale row that must be gone after the listing; the exact comparison of the codes below
    // would show it.
    ListView::addRow(f.list, QStringLiteral("velha"));
    Session::instance().blnGridLine = true;
    Tabelas::CarregaListaTabela(f.form, QStringLiteral("TabCodigos"));
    EXPECT_EQ(f.codes(), (QStringList{"003", "001", "002"})) << "every row, in the order of the query";
    EXPECT_TRUE(ListView::gridLines(f.list));

    Session::instance().blnGridLine = false;
    Tabelas::CarregaListaTabela(f.form, QString());
    EXPECT_FALSE(ListView::gridLines(f.list)) << "the grid lines follow the option whatever the table";
    EXPECT_EQ(f.codes().size(), 3) << "an empty table name keeps the rows";

    // The list still holds three rows here, so an empty result proves that the failed query
    // cleared them. An empty table name, by contrast, kept them.
    Tabelas::CarregaListaTabela(f.form, QStringLiteral("TabelaQueNaoExiste"));
    EXPECT_TRUE(f.codes().isEmpty()) << "a query that fails leaves the list empty";
    conn->close();
    // The failed query left the list empty, so a row is added again to make the clearing visible
    // on the closed connection.
    ListView::addRow(f.list, QStringLiteral("velha"));
    Tabelas::CarregaListaTabela(f.form, QStringLiteral("TabCodigos"));
    EXPECT_TRUE(f.codes().isEmpty()) << "a closed connection leaves the list empty";
}

// --- Searching -------------------------------------------------------------

TEST_P(TabelasTest, SearchSelectsByTheFieldWord)
{
    // Codes, banks and accounts are compared whole: "00" occurs in all three codes and finds none.
    // Descriptions, taxpayers and logins match on a part: "vios" finds "Navios do Sul" and "03"
    // finds 503. The field word must have its exact letter case when there is a value, so
    // "descricao" with "Sul" finds nothing. With an empty value the same word still lists the
    // table by code.
    const struct
    {
        const char *name;
        QString table, field, value;
        QStringList codes;
    } cases[] = {
        {"descriptionContains", "TabCodigos", "Descricao", "vios", {"001"}},
        {"descriptionLetterCaseFollowsTheServer", "TabCodigos", "Descricao", "MARÍTIMA", {"003"}},
        {"codeIsExact", "TabCodigos", "Codigo", "00", {}},
        {"codeEquals", "TabCodigos", "Codigo", "002", {"002"}},
        {"emptyValueListsByCode", "TabCodigos", "Descricao", "", {"001", "002", "003"}},
        {"emptyValueUnknownWordStillByCode", "TabCodigos", "descricao", "", {"001", "002", "003"}},
        {"emptyValueBankOrdersByBankAndAccount", "Contas", "Banco", "", {"C3", "C2", "C1"}},
        {"emptyValueAccountOrdersByBankAndAccount", "Contas", "Conta", "", {"C3", "C2", "C1"}},
        {"wordInLowerCaseRunsNothing", "TabCodigos", "descricao", "Sul", {}},
        {"bankEquals", "Contas", "Banco", "BCP", {"C2", "C3"}},
        {"accountEquals", "Contas", "Conta", "100", {"C2"}},
        {"taxpayerContains", "Contas", "Contribuinte", "03", {"C3"}},
        {"loginContains", "Contas", "Login", "u", {"C2"}},
        {"columnTheTableLacks", "TabCodigos", "Telefone", "9", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TableForm f(QStringLiteral("frmTabelaComum"));
        // If a search left this row in place, the list of codes would have one entry too many.
        // That also covers the cases that run no query or a failing one.
        ListView::addRow(f.list, QStringLiteral("velha"));
        Tabelas::PesquisaListaTabela(f.form, c.table, c.field, c.value);
        QStringList codes = f.codes();
        if (!c.value.isEmpty())
            codes.sort(); // these queries have no order of their own
        EXPECT_EQ(codes, c.codes);
    }
}

// Placed in the text, the first value would turn the condition into Codigo = 'x' or '1'='1' and
// return all rows. Bound as a value it is compared as a whole and matches no code.
TEST_P(TabelasTest, SearchValueIsNeverPartOfTheStatement)
{
    TableForm f(QStringLiteral("frmTabelaComum"));
    Tabelas::PesquisaListaTabela(f.form, QStringLiteral("TabCodigos"), QStringLiteral("Codigo"),
                                 QStringLiteral("x' or '1'='1"));
    EXPECT_TRUE(f.codes().isEmpty());
    Tabelas::PesquisaListaTabela(f.form, QStringLiteral("TabCodigos"), QStringLiteral("Descricao"),
                                 QStringLiteral("' or 1=1 --"));
    EXPECT_TRUE(f.codes().isEmpty());
    EXPECT_EQ(rows(QStringLiteral("TabCodigos")), 3);
}

TEST_P(TabelasTest, TableNamesThatAreNoPlainNamesNeverRun)
{
    // Each of these would run as a statement of its own if it were placed in the text.
    const QString filtered = QStringLiteral("TabCodigos where codigo = '001'");
    // One form serves all the calls below. The stale row shows that a refused name clears the
    // list, unlike an empty name, which keeps it.
    TableForm f(QStringLiteral("frmTabelaComum"));
    ListView::addRow(f.list, QStringLiteral("velha"));
    Tabelas::CarregaListaTabela(f.form, filtered);
    EXPECT_TRUE(f.codes().isEmpty());
    Tabelas::PesquisaListaTabela(f.form, filtered, QStringLiteral("Codigo"), QString());
    EXPECT_TRUE(f.codes().isEmpty());
    // As part of a delete statement this name would bring its own condition and reach rows other
    // than the one asked for. The count below shows that all three are still there.
    EXPECT_FALSE(Tabelas::EliminaRegistoTabela(QStringLiteral("TabCodigos where numregisto > 0 or 1"), 1));
    EXPECT_FALSE(Tabelas::GravaRegistoTabela(QStringLiteral("TabCodigos t"), QStringLiteral("N"),
                                             QStringLiteral("009"), QStringLiteral("x")));
    // A refused save must not leave the main connection inside a transaction.
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(rows(QStringLiteral("TabCodigos")), 3);

    // Blanks around a name are only trimmed.
    Tabelas::CarregaListaTabela(f.form, QStringLiteral(" TabCodigos "));
    EXPECT_EQ(f.codes().size(), 3);
}

// --- Deleting --------------------------------------------------------------

TEST_P(TabelasTest, DeleteAnswersWhetherTheRowWasDeleted)
{
    // The key is read while the row exists, because the same value is needed for the second delete
    // after it has gone.
    const qint64 k = key(QStringLiteral("TabCodigos"), QStringLiteral("002"));
    EXPECT_TRUE(Tabelas::EliminaRegistoTabela(QStringLiteral("TabCodigos"), k));
    EXPECT_EQ(field(QStringLiteral("TabCodigos"), QStringLiteral("002"), QStringLiteral("Codigo")),
              QStringLiteral("<no row>"));
    // A delete that finds no row is no error for the server, but the routine answers false, so
    // true means that a row was really removed.
    EXPECT_FALSE(Tabelas::EliminaRegistoTabela(QStringLiteral("TabCodigos"), k)) << "already gone";
    EXPECT_EQ(rows(QStringLiteral("TabCodigos")), 2);
    EXPECT_FALSE(Tabelas::EliminaRegistoTabela(QStringLiteral("TabelaQueNaoExiste"), 1));
}

TEST_P(TabelasTest, DeleteTheServerRefusesIsAFailure)
{
    // The trigger is created through db(), while the routine deletes through the main connection;
    // it belongs to the table and applies to both.
    refuseDeletes(QStringLiteral("TabCodigos"));
    EXPECT_FALSE(Tabelas::EliminaRegistoTabela(QStringLiteral("TabCodigos"),
                                               key(QStringLiteral("TabCodigos"), QStringLiteral("001"))));
    EXPECT_EQ(rows(QStringLiteral("TabCodigos")), 3);
}

// --- Saving ----------------------------------------------------------------

TEST_P(TabelasTest, SaveNewAndChangedRows)
{
    // Mode "N" adds a row and mode "A" changes one. The test goes through both and checks that the
    // user and the time are written along with the description.
    EXPECT_TRUE(Tabelas::GravaRegistoTabela(QStringLiteral("TabCodigos"), QStringLiteral("N"), QStringLiteral("004"),
                                            QStringLiteral("Nova")));
    EXPECT_EQ(field(QStringLiteral("TabCodigos"), QStringLiteral("004"), QStringLiteral("Descricao")),
              QStringLiteral("Nova"));
    EXPECT_EQ(field(QStringLiteral("TabCodigos"), QStringLiteral("004"), QStringLiteral("Utilizador")),
              QStringLiteral("07"));
    const QDateTime serverNow = Orbo::Get_DataSysServer(&db());
    const QVariant written = db().scalar(QStringLiteral("SELECT DataSys FROM TabCodigos WHERE Codigo = '004'"));
    // The column is read raw, so the dialect of the engine in use turns it into a date and time.
    const QDateTime stamp = db().dialect().dateTimeFromDb(written);
    // secsTo() gives 0 when either side is invalid, which would pass the comparison below, so the
    // stamp has to be valid first.
    ASSERT_TRUE(stamp.isValid());
    // The clock is read after the save, so a little time may lie between the two values; up to 60
    // seconds either way is accepted.
    EXPECT_LE(std::llabs(stamp.secsTo(serverNow)), 60) << "the server's clock";

    // Code 001 is already in the table, so adding it fails, and the stored description must
    // survive the attempt.
    EXPECT_FALSE(Tabelas::GravaRegistoTabela(QStringLiteral("TabCodigos"), QStringLiteral("N"),
                                             QStringLiteral("001"), QStringLiteral("Outra")))
        << "mode N of a code another workstation added";
    EXPECT_EQ(field(QStringLiteral("TabCodigos"), QStringLiteral("001"), QStringLiteral("Descricao")),
              QStringLiteral("Navios do Sul"));
    EXPECT_FALSE(conn->inTransaction());

    EXPECT_TRUE(Tabelas::GravaRegistoTabela(QStringLiteral("TabCodigos"), QStringLiteral("A"), QStringLiteral("001"),
                                            QStringLiteral("Navios do Sul, Lda")));
    EXPECT_EQ(field(QStringLiteral("TabCodigos"), QStringLiteral("001"), QStringLiteral("Descricao")),
              QStringLiteral("Navios do Sul, Lda"));
    // The row was seeded with user "01", so a change takes over the current user as well as the
    // new description.
    EXPECT_EQ(field(QStringLiteral("TabCodigos"), QStringLiteral("001"), QStringLiteral("Utilizador")),
              QStringLiteral("07"));
    // The three seeded rows and 004: the refused addition and the change created none.
    EXPECT_EQ(rows(QStringLiteral("TabCodigos")), 4);

    // The remarks table keeps its text in Observa, and the save must write it there although the
    // call is the same as for the other tables.
    EXPECT_TRUE(Tabelas::GravaRegistoTabela(QStringLiteral("HistoricoObs"), QStringLiteral("A"),
                                            QStringLiteral("A1"), QStringLiteral("Entregar no armazém")));
    EXPECT_EQ(field(QStringLiteral("HistoricoObs"), QStringLiteral("A1"), QStringLiteral("Observa")),
              QStringLiteral("Entregar no armazém"));
}

// A change of a row that has vanished leads to a question with two options. The test answers it in
// three ways and checks that the save holds no transaction while it waits for the user.
TEST_P(TabelasTest, RowDeletedMeanwhileIsAskedAboutWithNoTransactionOpen)
{
    const struct
    {
        const char *name;
        int option; // 1 "Criar Novamente", 2 "Cancelar Gravação", 0 closed
        bool created;
    } cases[] = {
        {"createAgain", 1, true},
        {"cancelSave", 2, false},
        {"closed", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case creates 003 again, so the row is deleted anew at the start of every
        // round.
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM TabCodigos WHERE Codigo = '003'")));
        ScriptedDialogHost dialogs;
        QString title;
        QStringList options;
        // Both flags start with the value that fails the checks below, so a dialog that never
        // opened cannot pass for a good result.
        bool openWhileAsked = true;
        bool otherCouldWrite = false;
        dialogs.onDialog([&](QDialog &d) {
            auto &w = static_cast<WAlert1 &>(d);
            title = d.windowTitle();
            for (int i = 0; i < w.List1->count(); ++i)
                options << w.List1->item(i)->text();
            // Read inside the handler, since this is the moment when the save is waiting for the
            // answer.
            openWhileAsked = conn->inTransaction();
            // Another workstation is not held up while the question waits.
            otherCouldWrite =
                db().execute(QStringLiteral("UPDATE TabCodigos SET Utilizador = '02' WHERE Codigo = '002'"));
            if (c.option == 0) {
                QTest::keyClick(w.List1, Qt::Key_Escape);
            } else {
                // Options count from 1 and list rows from 0: option 1 selects row 0, "Criar
                // Novamente".
                w.List1->setCurrentRow(c.option - 1);
                QTest::mouseClick(w.GravarG, Qt::LeftButton);
            }
            return d.result();
        });
        // The answer is true in all three cases, cancelling and closing included. It means that
        // the save did not fail, not that the row was written, so the table has to be read to
        // know.
        EXPECT_TRUE(Tabelas::GravaRegistoTabela(QStringLiteral("TabCodigos"), QStringLiteral("A"),
                                                QStringLiteral("003"), QStringLiteral("Marítima")));
        EXPECT_EQ(title, QStringLiteral("Registo Eliminado por Outro Utilizador"));
        EXPECT_EQ(options, (QStringList{"Criar Novamente", "Cancelar Gravação"}));
        EXPECT_FALSE(openWhileAsked);
        EXPECT_TRUE(otherCouldWrite);
        EXPECT_EQ(field(QStringLiteral("TabCodigos"), QStringLiteral("003"), QStringLiteral("Descricao")),
                  c.created ? QStringLiteral("Marítima") : QStringLiteral("<no row>"));
        if (c.created) {
            EXPECT_EQ(field(QStringLiteral("TabCodigos"), QStringLiteral("003"), QStringLiteral("Utilizador")),
                      QStringLiteral("07"));
        }
        EXPECT_FALSE(conn->inTransaction());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

// Covers the gap between the question and the answer. The row can come back in that time, so the
// save must look for it again and not insert blindly.
TEST_P(TabelasTest, RowRecreatedWhileAskingIsUpdatedNotDuplicated)
{
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM TabCodigos WHERE Codigo = '003'")));
    ScriptedDialogHost dialogs;
    int asked = 0;
    dialogs.onDialog([&](QDialog &d) {
        ++asked;
        // Another workstation adds the code again meanwhile.
        EXPECT_TRUE(db().execute(
            QStringLiteral("INSERT INTO TabCodigos (Codigo, Descricao) VALUES ('003', 'Deles')")));
        auto &w = static_cast<WAlert1 &>(d);
        // Confirms without selecting a row, so the choice already current in the list is the one
        // that counts.
        QTest::mouseClick(w.GravarG, Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(Tabelas::GravaRegistoTabela(QStringLiteral("TabCodigos"), QStringLiteral("A"), QStringLiteral("003"),
                                            QStringLiteral("Nossa")));
    // The second attempt finds the row and updates it, so the question does not come up again.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(field(QStringLiteral("TabCodigos"), QStringLiteral("003"), QStringLiteral("Descricao")),
              QStringLiteral("Nossa"));
    // 003 was deleted and added once by the other side; a count of 3 shows that the save inserted
    // no second one.
    EXPECT_EQ(rows(QStringLiteral("TabCodigos")), 3);
}

// Makes a save fail at different stages, from a missing column or table to the commit itself and a
// closed connection. The answer must be false each time, with no row left behind and no
// transaction open.
TEST_P(TabelasTest, SaveFailuresRollBackAndAnswerFalse)
{
    // A table without the user column: the field cannot be written.
    createTables({TableSpec{QStringLiteral("SemUtilizador"),
                            {column(QStringLiteral("NumRegisto"), ColumnType::Identity),
                             column(QStringLiteral("Codigo"), ColumnType::Text, 10),
                             column(QStringLiteral("Descricao"), ColumnType::Text, 60)},
                            {}}});
    EXPECT_FALSE(Tabelas::GravaRegistoTabela(QStringLiteral("SemUtilizador"), QStringLiteral("N"),
                                             QStringLiteral("X1"), QStringLiteral("x")));
    EXPECT_EQ(rows(QStringLiteral("SemUtilizador")), 0);
    EXPECT_FALSE(conn->inTransaction());

    EXPECT_FALSE(Tabelas::GravaRegistoTabela(QStringLiteral("TabelaQueNaoExiste"), QStringLiteral("N"),
                                             QStringLiteral("X1"), QStringLiteral("x")));
    EXPECT_FALSE(conn->inTransaction());

    // A check the server makes only at the commit: a deferred reference.
    createTables({TableSpec{QStringLiteral("TabPai"),
                            {column(QStringLiteral("NumRegisto"), ColumnType::Identity),
                             column(QStringLiteral("Codigo"), ColumnType::Text, 10)},
                            {IndexSpec{QStringLiteral("UX_TabPai_Codigo"), {QStringLiteral("Codigo")}, true}}}});
    // Has all the columns a save writes, so the reference added below is the one thing that can
    // make it fail.
    const TableSpec filho{QStringLiteral("TabFilho"),
                          {column(QStringLiteral("NumRegisto"), ColumnType::Identity),
                           column(QStringLiteral("Codigo"), ColumnType::Text, 10),
                           column(QStringLiteral("Descricao"), ColumnType::Text, 60),
                           column(QStringLiteral("Utilizador"), ColumnType::Text, 2),
                           column(QStringLiteral("DataSys"), ColumnType::DateTime, 0, true)},
                          {}};
    QString ddl = db().dialect().createTable(filho).first();
    // Takes the closing parenthesis off the generated statement so that the foreign key can be
    // added inside the column list; the text appended next closes it again. This relies on the
    // statement ending with that parenthesis.
    ddl.chop(1);
    ddl += QStringLiteral(", FOREIGN KEY (Codigo) REFERENCES TabPai (Codigo) DEFERRABLE INITIALLY DEFERRED)");
    ASSERT_TRUE(db().execute(ddl)) << db().lastError().description().toStdString();
    // SQLite checks foreign keys only when this is switched on, and the setting holds for one
    // connection. It is therefore made on conn, which the save uses, and not on db().
    if (!isPostgres()) {
        ASSERT_TRUE(conn->execute(QStringLiteral("PRAGMA foreign_keys = ON")));
    }
    // Z8 is the one code with a parent row, so a child with Z8 can be committed and one with Z9
    // cannot.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabPai (Codigo) VALUES ('Z8')")));
    EXPECT_TRUE(Tabelas::GravaRegistoTabela(QStringLiteral("TabFilho"), QStringLiteral("N"), QStringLiteral("Z8"),
                                            QStringLiteral("com pai")));
    // The insert itself succeeds, because the check is deferred, and the error comes from the
    // commit. The save must take the result of the commit into account, or it would answer true
    // for a row that was never stored.
    EXPECT_FALSE(Tabelas::GravaRegistoTabela(QStringLiteral("TabFilho"), QStringLiteral("N"), QStringLiteral("Z9"),
                                             QStringLiteral("sem pai")));
    EXPECT_EQ(rows(QStringLiteral("TabFilho")), 1) << "only the row with its reference";
    // A commit that SQLite refuses for a deferred key leaves the transaction open, so it has to be
    // rolled back explicitly.
    EXPECT_FALSE(conn->inTransaction());

    // Closed last, as the checks above still need the main connection.
    conn->close();
    EXPECT_FALSE(Tabelas::GravaRegistoTabela(QStringLiteral("TabCodigos"), QStringLiteral("N"), QStringLiteral("005"),
                                             QStringLiteral("x")));
}

// Supplies the database engines as parameters to the tests above, which have no parameters of
// their own.
WK_DB_ENGINES(TabelasTest);

} // namespace
} // namespace wk
