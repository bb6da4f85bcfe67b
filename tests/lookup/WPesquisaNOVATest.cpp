// The search window driven as a user would: key and field, the limit box,
// the buttons and keys, the answer, formatting, sorting and its failures.
#include "LookupTestEnv.h"

#include "common/frmMsgINFORMA.h"
#include "data/ListView.h"
#include "lookup/PesquisaTabelas.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace wk {
namespace {

// Entry 0 is a placeholder and real fields start at entry 1, so entry 1 becomes index 0 of
// cmbCampos and entry 2 becomes index 1. Each entry pairs the column name used in the statement
// with the caption the user sees. The tests that call setCurrentIndex(1) to search by description
// rely on this order.
const QList<QStringList> kCampos = {
    {}, {QStringLiteral("Codigo"), QStringLiteral("Código")}, {QStringLiteral("Descricao"), QStringLiteral("Descrição")}};
// One "caption,width/" group per column, each closed by a slash. The groups follow the order of
// the columns in kSelect, because column(w, 0) is read as the code and column(w, 1) as the
// description.
const QString kColunas = QStringLiteral("Código,1200/Descrição,7000/");
const QString kSelect = QStringLiteral("Select Codigo,Descricao from NavlorNavios With (NoLock) ");

// Fixture for the tests that need a database. Each test queues handlers in dialogs, then calls
// Pesquisa; a handler runs while its dialog is open, stores what it sees in locals of the test,
// and the checks follow once Pesquisa has returned. Handlers are used in the order they were
// queued, so a test that expects an error box before the window must queue the box first.
class WPesquisaNOVATest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so
        // without this check the table would be created even though the environment is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The rows are chosen so that prefixes separate them: "Mar" begins three descriptions, and
        // "0000" begins the codes 00001 to 00003 but not 00010 or 00020. Changing a row affects
        // the lists expected in many tests below.
        codeTable(QStringLiteral("NavlorNavios"), {{QStringLiteral("00001"), QStringLiteral("Mar Azul")},
                                                  {QStringLiteral("00002"), QStringLiteral("Maresia")},
                                                  {QStringLiteral("00003"), QStringLiteral("Atlântico")},
                                                  {QStringLiteral("00010"), QStringLiteral("Mar do Norte")},
                                                  {QStringLiteral("00020"), QStringLiteral("Boa Esperança")}});
    }

    // Runs a search on NavlorNavios with the handler, returns the answer.
    QVariantList search(const QString &key, const QString &field, ScriptedDialogHost::DialogHandler handler,
                        const QString &where = {}, const QString &order = QStringLiteral(" Order by Codigo"))
    {
        // The handler has to be queued before Pesquisa is called, since the call returns only
        // after the window has been dealt with.
        dialogs.onDialog(std::move(handler));
        // Eleven elements, 0 to 10, are prefilled with "old" so that a test can tell an element
        // that was left alone from one that was emptied.
        QVariantList answer(11, QStringLiteral("old"));
        WPesquisaNOVA::Pesquisa(key, field, kColunas, QStringLiteral("NavlorNavios"), kSelect, where, order, kCampos,
                                answer);
        return answer;
    }

    // Also collects what went wrong with the dialogs; the tests end by checking that failures() is
    // empty and print its lines if it is not.
    ScriptedDialogHost dialogs;
};

// The key is in lower case and the field is qualified with its table, yet the key must match
// "Mar..." and the field must select the entry listed as plain "Descricao".
TEST_P(WPesquisaNOVATest, ListsTheRowsWhoseFieldBeginsWithTheKeyAndReturnsTheChosenOne)
{
    QStringList codes, descriptions;
    QString total, field, caption;
    const QVariantList answer = search(QStringLiteral("mar"), QStringLiteral("NavlorNavios.Descricao"),
                                       window([&](WPesquisaNOVA &w) {
                                           caption = w.windowTitle();
                                           codes = column(w, 0);
                                           descriptions = column(w, 1);
                                           total = w.TotReg->text();
                                           field = w.cmbCampos->currentText();
                                           // The first row is already current when the window
                                           // opens, so one Down reaches the second, "Mar do
                                           // Norte", which explains the code 00010 in the answer.
                                           QTest::keyClick(w.lvwTabela, Qt::Key_Down);
                                           QTest::mouseClick(w.Selecionar, Qt::LeftButton);
                                       }),
                                       {}, QStringLiteral(" Order by Descricao"));
    EXPECT_EQ(caption, QStringLiteral("Pesquisa de Registos"));
    EXPECT_EQ(field, QStringLiteral("Descrição"));
    // The blank sorts before the letters, so "Mar do Norte" comes ahead of "Maresia", and the
    // codes are therefore not in ascending order.
    EXPECT_EQ(descriptions, (QStringList{"Mar Azul", "Mar do Norte", "Maresia"}));
    EXPECT_EQ(codes, (QStringList{"00001", "00010", "00002"}));
    EXPECT_EQ(total, QStringLiteral("3"));
    // Fatal on purpose: the at() calls below need all eleven elements.
    ASSERT_EQ(answer.size(), 11);
    EXPECT_EQ(answer.at(0).toString(), QStringLiteral("old")); // element 0 is never touched
    EXPECT_EQ(answer.at(1).toString(), QStringLiteral("00010"));
    EXPECT_EQ(answer.at(2).toString(), QStringLiteral("Mar do Norte"));
    // The list has two columns, which fill elements 1 and 2; the remaining ones must have lost
    // their "old" text.
    for (int i = 3; i < 11; ++i)
        EXPECT_TRUE(answer.at(i).toString().isEmpty()) << i;
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Three fills in one window: the opening one without a key, one by code and one by description.
// Each result is copied at once because the next search replaces the rows.
TEST_P(WPesquisaNOVATest, SearchesAgainWithTheTypedKeyTheChosenFieldAndAStar)
{
    QStringList first, second, third;
    QString keyShown;
    const QVariantList answer =
        search({}, QStringLiteral("Codigo"), window([&](WPesquisaNOVA &w) {
                   first = column(w, 0);
                   // By code.
                   QTest::keyClicks(w.txtChave, QStringLiteral("0000"));
                   QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
                   second = column(w, 0);
                   // By description, with "*" for any text in between.
                   w.cmbCampos->setCurrentIndex(1);
                   // keyClicks adds to the text already in the box, so the earlier "0000" has to
                   // go first.
                   w.txtChave->clear();
                   QTest::keyClicks(w.txtChave, QStringLiteral("m*norte"));
                   QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
                   // Read after the search, because the search itself rewrites the box: "m*norte"
                   // becomes "m%norte", the SQL wildcard.
                   keyShown = w.txtChave->text();
                   third = column(w, 1);
                   // Item views receive mouse events on their viewport, and visualItemRect gives
                   // viewport coordinates, so the double click must go there and not to the list
                   // widget itself.
                   QTest::mouseDClick(w.lvwTabela->viewport(), Qt::LeftButton, {},
                                      w.lvwTabela->visualItemRect(w.lvwTabela->topLevelItem(0)).center());
               }));
    EXPECT_EQ(first, (QStringList{"00001", "00002", "00003", "00010", "00020"}));
    EXPECT_EQ(second, (QStringList{"00001", "00002", "00003"}));
    EXPECT_EQ(keyShown, QStringLiteral("m%norte"));
    EXPECT_EQ(third, (QStringList{"Mar do Norte"}));
    EXPECT_EQ(answer.at(1).toString(), QStringLiteral("00010"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WPesquisaNOVATest, PagesThroughAHundredThousandRowsAndReturnsTheChosenOne)
{
    // Codes 100001 to 200000, descriptions "Navio 1" to "Navio 100000".
    codeTable(QStringLiteral("NavlorItems"), {});
    // One recursive statement makes all the rows on the server, which spares a hundred thousand
    // separate inserts. Row i gets code i + 100000, so "Navio 7777" has code 107777.
    ASSERT_TRUE(db().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO NavlorItems (Codigo, Descricao) SELECT CAST(i + 100000 AS TEXT), 'Navio ' || CAST(i AS TEXT) FROM n")));
    QStringList firstPage, secondPage, byCode, byDescription;
    QString firstTotal, secondTotal;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        firstPage = column(w, 0);
        firstTotal = w.TotReg->text();
        // A larger page.
        w.txtRegVer->setFocus();
        // Selecting the whole text makes the typed 5000 replace the 500 shown; otherwise the
        // digits would be inserted into it.
        w.txtRegVer->selectAll();
        QTest::keyClicks(w.txtRegVer, QStringLiteral("5000"));
        // Takes the focus out of the limit box before the search, as happens when a user goes on
        // to another control.
        w.txtChave->setFocus();
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        secondPage = column(w, 0);
        secondTotal = w.TotReg->text();
        // By code, then by description.
        QTest::keyClicks(w.txtChave, QStringLiteral("19999"));
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        byCode = column(w, 0);
        w.cmbCampos->setCurrentIndex(1);
        w.txtChave->clear();
        QTest::keyClicks(w.txtChave, QStringLiteral("Navio 7777"));
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        byDescription = column(w, 1);
        // Index 2 in code order: "Navio 7777" is 107777, "Navio 77770" is 177770 and "Navio 77771"
        // is 177771, the row expected in the box and the label.
        QTreeWidgetItem *third = w.lvwTabela->topLevelItem(2);
        QTest::mouseDClick(w.lvwTabela->viewport(), Qt::LeftButton, {}, w.lvwTabela->visualItemRect(third).center());
    }));
    // With 0 stored in the session the window falls back to a limit of 500, which is the size
    // expected for the first page.
    Session::instance().lngRegistosVisualizar = 0;
    bool browse = false;
    // The slash in the code box makes the lookup open the search window instead of looking for a
    // code; browse then comes back true.
    box->setText(QStringLiteral("/"));
    PesquisaTabelas::instance().Items_Navlor(box, label, browse);
    EXPECT_TRUE(browse);
    // Fatal on purpose: first() and last() must not be called on an empty list.
    ASSERT_EQ(firstPage.size(), 500);
    EXPECT_EQ(firstPage.first(), QStringLiteral("100001"));
    EXPECT_EQ(firstPage.last(), QStringLiteral("100500"));
    // The total follows the limit: it gives the 500 rows listed, not the hundred thousand in the
    // table.
    EXPECT_EQ(firstTotal, QStringLiteral("500"));
    ASSERT_EQ(secondPage.size(), 5000);
    EXPECT_EQ(secondPage.last(), QStringLiteral("105000"));
    EXPECT_EQ(secondTotal, QStringLiteral("5000"));
    // "19999" begins 199990 to 199999, ten codes; 200000 falls outside.
    EXPECT_EQ(byCode.size(), 10);
    EXPECT_EQ(byCode.first(), QStringLiteral("199990"));
    // Ordered by the code, as the lookup opened it: "Navio 7777" and "Navio 77770" to "Navio 77779".
    EXPECT_EQ(byDescription.size(), 11);
    EXPECT_EQ(byDescription.first(), QStringLiteral("Navio 7777"));
    EXPECT_EQ(box->text(), QStringLiteral("177771"));
    EXPECT_EQ(label->text(), QStringLiteral("Navio 77771"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WPesquisaNOVATest, EnterMovesFromTheFieldToTheKeyToTheSearchButton)
{
    QWidget *afterField = nullptr, *afterKey = nullptr;
    // These pointers are only compared after the search, never dereferenced, because the window
    // that owned the widgets may be gone by then.
    QWidget *keyBox = nullptr, *searchButton = nullptr;
    search({}, QStringLiteral("Codigo"), window([&](WPesquisaNOVA &w) {
               keyBox = w.txtChave;
               searchButton = w.cmdProcura;
               w.cmbCampos->setFocus();
               QTest::keyClick(w.cmbCampos, Qt::Key_Return);
               // focusWidget() of the window gives the child that holds its focus even if the
               // window is not the active one, so the check does not depend on the desktop
               // activating it.
               afterField = w.focusWidget();
               QTest::keyClick(w.txtChave, Qt::Key_Return);
               afterKey = w.focusWidget();
               // The handler has to close the window itself so that the search can end; the choice
               // made is of no interest here.
               QTest::keyClick(w.lvwTabela, Qt::Key_Escape);
           }));
    EXPECT_EQ(afterField, keyBox);
    EXPECT_EQ(afterKey, searchButton);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Three ways out without choosing must give the same answer. The check covers elements 1 to 10;
// element 0 is left out, as it is never written.
TEST_P(WPesquisaNOVATest, ClosingWithoutAChoiceEmptiesEveryElement)
{
    const struct
    {
        const char *name;
        std::function<void(WPesquisaNOVA &)> close;
    } cases[] = {
        {"fechar", [](WPesquisaNOVA &w) { QTest::mouseClick(w.Cancelar, Qt::LeftButton); }},
        {"escape", [](WPesquisaNOVA &w) { QTest::keyClick(w.lvwTabela, Qt::Key_Escape); }},
        {"titleBar", [](WPesquisaNOVA &w) { w.close(); }},
    };
    for (const auto &c : cases) {
        bool hidden = false;
        // Each case opens a window of its own, and search() refills the answer with "old", so one
        // case cannot pass on what an earlier one left.
        const QVariantList answer = search({}, QStringLiteral("Codigo"), window([&](WPesquisaNOVA &w) {
                                               c.close(w);
                                               // Taken inside the handler, right after the close,
                                               // to show that the action itself hid the window and
                                               // not the end of the search.
                                               hidden = !w.isVisible();
                                           }));
        EXPECT_TRUE(hidden) << c.name;
        // isNull() is stricter than the isEmpty() used for a chosen row: closing must leave null
        // values, and an empty text would not pass.
        for (int i = 1; i < 11; ++i)
            EXPECT_TRUE(answer.at(i).isNull()) << c.name << " " << i;
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WPesquisaNOVATest, SelectingFromAnEmptyListLeavesTheWindowOpenAndEnterSelects)
{
    bool openAfterEmptySelect = false;
    // No description begins with "zzz", so the window opens with an empty list and there is no row
    // to return.
    const QVariantList answer = search(QStringLiteral("zzz"), QStringLiteral("Descricao"),
                                       window([&](WPesquisaNOVA &w) {
                                           QTest::mouseClick(w.Selecionar, Qt::LeftButton);
                                           QTest::keyClick(w.lvwTabela, Qt::Key_Return);
                                           // Read after both ways of selecting, the button and
                                           // Enter, and before the list is filled again; had
                                           // either closed the window, this would be false.
                                           openAfterEmptySelect = w.isVisible();
                                           w.txtChave->clear();
                                           QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
                                           // With the key cleared all rows are listed by code and
                                           // the first is current, so Enter, without any move,
                                           // returns 00001.
                                           QTest::keyClick(w.lvwTabela, Qt::Key_Return);
                                       }));
    EXPECT_TRUE(openAfterEmptySelect);
    EXPECT_EQ(answer.at(1).toString(), QStringLiteral("00001"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Text that is no number falls back to 500, "1e3" is read as a number and shown as 1000, and "2.5"
// stays as typed. These are corrections of the box alone: the session keeps the 500 it received at
// opening.
TEST_P(WPesquisaNOVATest, RowLimitBox)
{
    Session::instance().lngRegistosVisualizar = 0;
    const struct
    {
        const char *name;
        QString typed;
        QString shown;
    } cases[] = {
        {"notNumeric", QStringLiteral("abc"), QStringLiteral("500")},
        {"exponent", QStringLiteral("1e3"), QStringLiteral("1000")},
        {"tooLarge", QStringLiteral("399999999"), QStringLiteral("999999999")},
        {"decimal", QStringLiteral("2.5"), QStringLiteral("2.5")},
        {"two", QStringLiteral("2"), QStringLiteral("2")},
    };
    QString initial;
    QStringList shown;
    QStringList limitedRows;
    search({}, QStringLiteral("Codigo"), window([&](WPesquisaNOVA &w) {
               initial = w.txtRegVer->text();
               // The order of the cases matters: the last one leaves "2" in the box, and the
               // search after the loop uses it to list two rows. New cases belong before it.
               for (const auto &c : cases) {
                   w.txtRegVer->setText(c.typed);
                   // setText moves no focus, so the handler for leaving the box is called
                   // directly.
                   w.txtRegVer_LostFocus();
                   shown << w.txtRegVer->text();
               }
               QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
               limitedRows = column(w, 0);
               QTest::mouseClick(w.Cancelar, Qt::LeftButton);
           }));
    EXPECT_EQ(initial, QStringLiteral("500"));
    EXPECT_EQ(Session::instance().lngRegistosVisualizar, 500);
    // value(i) gives an empty text if the handler stopped early, so the case fails by name instead
    // of reading past the end of the list.
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(shown.value(i), cases[i].shown) << cases[i].name;
    EXPECT_EQ(limitedRows, (QStringList{"00001", "00002"}));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Covers a fill that fails in an open window and one that fails while the window is opening. In
// both the list ends up with no rows and the window stays usable; the two differ in when the error
// box comes, and so in the order in which the handlers are queued.
TEST_P(WPesquisaNOVATest, AFailedFillShowsTheErrorBoxAndKeepsTheRowsListed)
{
    QString errorTitle;
    // Records the title and hands back the result the dialog already has, without pressing a
    // button.
    auto errorBox = [&errorTitle](QDialog &d) {
        errorTitle = d.windowTitle();
        return d.result();
    };
    QString totalAfter;
    int rowsAfter = -1;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        // A limit that is not a whole number: the server cannot run it.
        w.txtRegVer->setText(QStringLiteral("2.5"));
        // Queued from inside the window's handler, just before the click, because the box appears
        // while that handler is still running.
        dialogs.onDialog(errorBox);
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        rowsAfter = w.lvwTabela->topLevelItemCount();
        totalAfter = w.TotReg->text();
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    QVariantList answer(11);
    WPesquisaNOVA::Pesquisa({}, QStringLiteral("Codigo"), kColunas, QStringLiteral("NavlorNavios"), kSelect, {}, {},
                            kCampos, answer, {}, QStringLiteral("Navios"));
    // The title of the box begins with the window title given as the last argument, here "Navios";
    // without one it begins with "Pesquisa de Registos", as in the second half.
    EXPECT_EQ(errorTitle, QStringLiteral("Navios -> Carregar Grelha"));
    EXPECT_EQ(rowsAfter, 0);
    EXPECT_EQ(totalAfter, QStringLiteral("5")); // the previous count stays

    // A faulty filter fails the fill at opening, before the window shows.
    errorTitle.clear();
    // Here the box comes before the window, so its handler is queued ahead of the one that
    // search() adds.
    dialogs.onDialog(errorBox);
    int rowsShown = -1;
    search({}, QStringLiteral("Codigo"), window([&](WPesquisaNOVA &w) {
               rowsShown = w.lvwTabela->topLevelItemCount();
               QTest::mouseClick(w.Cancelar, Qt::LeftButton);
           }),
           QStringLiteral(" and NaoExiste = 1"));
    EXPECT_EQ(errorTitle, QStringLiteral("Pesquisa de Registos -> Carregar Grelha"));
    EXPECT_EQ(rowsShown, 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// The first part passes values for the "?" marks of the condition, the second opens the window
// with a refused table name, and the third asks the statement builder directly.
TEST_P(WPesquisaNOVATest, TheBaseConditionBindsItsValuesAndARefusedNameNeverRuns)
{
    QStringList codes;
    QString total;
    QVariantList answer(11);
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        codes = column(w, 0);
        total = w.TotReg->text();
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // The values fill the marks from left to right: "Mar%" goes to the LIKE and "00002" to the
    // "<>". Three descriptions match the pattern and Maresia, code 00002, is then excluded, which
    // leaves 00001 and 00010.
    WPesquisaNOVA::Pesquisa({}, QStringLiteral("Codigo"), kColunas, QStringLiteral("NavlorNavios"), kSelect,
                            QStringLiteral(" and Descricao LIKE ? and Codigo<>?"), QStringLiteral(" Order by Codigo"),
                            kCampos, answer, {}, {}, {QStringLiteral("Mar%"), QStringLiteral("00002")});
    EXPECT_EQ(codes, (QStringList{"00001", "00010"}));
    EXPECT_EQ(total, QStringLiteral("2")) << "the count binds the same values";

    // A base table that is no plain name: the error box, nothing listed.
    QString errorTitle;
    int rows = -1;
    dialogs.onDialog([&errorTitle](QDialog &d) {
        errorTitle = d.windowTitle();
        return d.result();
    });
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        rows = w.lvwTabela->topLevelItemCount();
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // The extra word after the table name is enough for a refusal, although the select text itself
    // is still the good one.
    WPesquisaNOVA::Pesquisa({}, QStringLiteral("Codigo"), kColunas, QStringLiteral("NavlorNavios x"), kSelect, {}, {},
                            kCampos, answer);
    EXPECT_EQ(errorTitle, QStringLiteral("Pesquisa de Registos -> Carregar Grelha"));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();

    // The statement builder gives nothing for a refused table or key field.
    struct Case
    {
        const char *name;
        QString table, keyField;
        bool built;
    };
    // Blanks around the table and a key qualified by its table are accepted; a name followed by
    // further SQL is not.
    const Case cases[] = {
        {"plain names", QStringLiteral("NavlorNavios"), QStringLiteral("Codigo"), true},
        {"qualified key, blanks around", QStringLiteral(" NavlorNavios "), QStringLiteral("NavlorNavios.Codigo"), true},
        {"table with a condition", QStringLiteral("NavlorNavios where 1=1"), QStringLiteral("Codigo"), false},
        {"key with a condition", QStringLiteral("NavlorNavios"), QStringLiteral("Codigo or 1=1"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql = WPesquisaNOVA::ConstroiSQL(kSelect, c.table, {}, {}, c.keyField, true, 10, *conn);
        // Only whether a statement was built is compared; its text is printed on failure to show
        // what got through.
        EXPECT_EQ(!sql.isEmpty(), c.built) << sql.toStdString();
    }
}

TEST_P(WPesquisaNOVATest, FieldListRules)
{
    // A key on a field that matches no row: no entry selected, the
    // statement has no field and fails; captions all blank hide the strip.
    QString errorTitle;
    dialogs.onDialog([&errorTitle](QDialog &d) {
        errorTitle = d.windowTitle();
        return d.result();
    });
    int selected = 0;
    // "Nada" is in no entry of kCampos, so the combo box stays at -1. The failure comes at
    // opening, hence the error handler queued before this one.
    search(QStringLiteral("x"), QStringLiteral("Nada"), window([&](WPesquisaNOVA &w) {
               selected = w.cmbCampos->currentIndex();
               QTest::mouseClick(w.Cancelar, Qt::LeftButton);
           }));
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(errorTitle, QStringLiteral("Pesquisa de Registos -> Carregar Grelha"));

    bool stripHidden = false;
    QStringList rows;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        // isHidden() tells whether the strip itself was hidden, whereas isVisible() would also be
        // false because of a hidden parent.
        stripHidden = w.fraCamposPesca->isHidden();
        rows = column(w, 1);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    QVariantList answer(11);
    // The condition leaves 00003, 00010 and 00020, and the descending order puts 00020 first, the
    // row that Selecionar returns without any move.
    WPesquisaNOVA::Pesquisa({}, QStringLiteral("Codigo"), kColunas, QStringLiteral("NavlorNavios"), kSelect,
                            QStringLiteral(" and Codigo > '00002'"), QStringLiteral(" Order by Codigo desc"),
                            {{}, {QStringLiteral("NavlorNavios.Codigo"), {}}, {QStringLiteral("Descricao"), {}}},
                            answer);
    EXPECT_TRUE(stripHidden);
    EXPECT_EQ(rows, (QStringList{"Boa Esperança", "Mar do Norte", "Atlântico"}));
    EXPECT_EQ(answer.at(1).toString(), QStringLiteral("00020"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Four rows hold only two different types. The list and the total must both give 2, so the count
// has to respect the DISTINCT as well. The identity column is Record, where Movs and Notas have
// NumRegisto, and the table name is passed in lower case.
TEST_P(WPesquisaNOVATest, DistinctSelectKeepsDistinctAndThePDocumentosKeyIsRecord)
{
    createTables({TableSpec{QStringLiteral("PDocumentos"),
                            {Columns::identity(QStringLiteral("Record")), Columns::text(QStringLiteral("Tipo")),
                             Columns::text(QStringLiteral("Nome"))},
                            {}}});
    for (const char *tipo : {"FAC", "FAC", "NC", "FAC"})
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO PDocumentos (Tipo, Nome) VALUES (?, 'x')"),
                                 {QString::fromLatin1(tipo)}));
    QStringList rows;
    QString total;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        rows = column(w, 0);
        total = w.TotReg->text();
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    QVariantList answer(11);
    WPesquisaNOVA::Pesquisa({}, QStringLiteral("Tipo"), QStringLiteral("Tipo,1200/"), QStringLiteral("pdocumentos"),
                            QStringLiteral("select DISTINCT Tipo from PDocumentos with (nolock) "), {},
                            QStringLiteral(" Order by Tipo"), {{}, {QStringLiteral("Tipo"), QStringLiteral("Tipo")}},
                            answer);
    EXPECT_EQ(rows, (QStringList{"FAC", "NC"}));
    EXPECT_EQ(total, QStringLiteral("2"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// A column group may carry a type and a key after its width: C with "Data" gives dates as
// dd-mm-yyyy, and D with "Valor" gives amounts with thousands separators. Valor and Total hold the
// same amounts, so the two columns differ only through the key.
TEST_P(WPesquisaNOVATest, DateAndAmountColumnsAreFormattedReturnedAndSortable)
{
    createTables({TableSpec{QStringLiteral("Movs"),
                            {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Codigo")),
                             Columns::dateTime(QStringLiteral("DataMov")), Columns::money(QStringLiteral("Valor")),
                             Columns::money(QStringLiteral("Total"))},
                            {}}});
    const struct
    {
        const char *code;
        QDateTime date;
        Money amount;
    } rows[] = {
        {"A", QDateTime(QDate(2011, 5, 16), QTime(0, 0)), Money::fromText(QStringLiteral("1234.5"))},
        {"B", QDateTime(QDate(2010, 12, 31), QTime(0, 0)), Money::fromText(QStringLiteral("99"))},
        {"C", QDateTime(QDate(2012, 1, 2), QTime(0, 0)), Money::fromText(QStringLiteral("-5"))},
    };
    for (const auto &r : rows)
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Movs (Codigo, DataMov, Valor, Total) VALUES (?, ?, ?, ?)"),
                                 {QString::fromLatin1(r.code), r.date, QVariant::fromValue(r.amount),
                                  QVariant::fromValue(r.amount)}));
    // The two settings differ so that the result shows which one is used: 1234.5 must appear as
    // "1,234.50", with the two decimals of lngCasasDecimais.
    Session::instance().lngCasasDecimais = 2;
    Session::instance().lngCasasDecimaisPreco = 1;
    // "Valor" keyed columns are amounts; a key written VALOR is shown as read.
    const QString colunas =
        QStringLiteral("Código,800/Data,1200,C,Data/Valor,1500,D,Valor/Total,1500,D,VALOR/");
    const QList<QStringList> campos = {{},
                                       {QStringLiteral("Codigo"), QStringLiteral("Código")},
                                       {QStringLiteral("Movs.DataMov"), QStringLiteral("Data")},
                                       {QStringLiteral("Valor"), {}},
                                       {QStringLiteral("Total"), {}}};
    QStringList dates, amounts, plain, byAmount, byDate;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        dates = column(w, 1);
        amounts = column(w, 2);
        plain = column(w, 3);
        // The sort direction alternates program-wide: read it from the mark.
        auto ascending = [&w](int c) {
            return ListView::headerText(w.lvwTabela, c).endsWith(QStringLiteral("(Asc.)"));
        };
        // Turns a descending list round, so the expected order holds whichever direction the click
        // produced.
        auto inOrder = [](QStringList rows, bool asc) {
            if (!asc)
                std::reverse(rows.begin(), rows.end());
            return rows;
        };
        // Sorting must go by value. As text the amounts would run "-5.00", "1,234.50", "99.00",
        // giving C, A, B; by number they run -5, 99, 1234.5, giving C, B, A.
        w.lvwTabela_ColumnClick(2);
        byAmount = inOrder(column(w, 0), ascending(2));
        // The same for dates: as text "02-01-2012" would come first, while by date 31-12-2010
        // does, giving B, A, C.
        w.lvwTabela_ColumnClick(1);
        byDate = inOrder(column(w, 0), ascending(1));
        // The sorts have moved the rows, so the row is found by its code and not by a position.
        w.lvwTabela->setCurrentItem(w.lvwTabela->findItems(QStringLiteral("C"), Qt::MatchExactly).value(0));
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    QVariantList answer(11);
    WPesquisaNOVA::Pesquisa({}, QStringLiteral("Codigo"), colunas, QStringLiteral("Movs"),
                            QStringLiteral("Select Codigo,DataMov,Valor,Total from Movs With (NoLock) "), {},
                            QStringLiteral(" Order by Codigo"), campos, answer);
    EXPECT_EQ(dates, (QStringList{"16-05-2011", "31-12-2010", "02-01-2012"}));
    EXPECT_EQ(amounts, (QStringList{"1,234.50", "99.00", "-5.00"}));
    // Only the first six characters are compared, which leaves open how many decimals follow in a
    // value shown as read.
    EXPECT_EQ(plain.value(0).left(6), QStringLiteral("1234.5"));
    EXPECT_EQ(byAmount, (QStringList{"C", "B", "A"}));
    EXPECT_EQ(byDate, (QStringList{"B", "A", "C"}));
    // The chosen row as shown; the hidden sort
    // columns come back as empty texts.
    EXPECT_EQ(answer.at(1).toString(), QStringLiteral("C"));
    EXPECT_EQ(answer.at(2).toString(), QStringLiteral("02-01-2012"));
    EXPECT_EQ(answer.at(3).toString(), QStringLiteral("-5.00"));
    // The four visible columns fill elements 1 to 4, so element 5 is the first that belongs to a
    // hidden sort column.
    EXPECT_TRUE(answer.at(5).toString().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WPesquisaNOVATest, ANullValueAfterTheFirstColumnIsReportedAsNull)
{
    createTables({TableSpec{QStringLiteral("Notas"),
                            {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Codigo")),
                             Columns::dateTime(QStringLiteral("Quando"))},
                            {}}});
    // Quando is left out of the insert and is therefore null, and it is the second column of the
    // list.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Notas (Codigo) VALUES ('1')")));
    QString text;
    dialogs.onDialog([&text](QDialog &d) {
        // The cast picks the message box out from other dialogs; if a different one appears, text
        // stays empty and the check below fails.
        if (auto *box = qobject_cast<frmMsgINFORMA *>(&d))
            text = box->lblMensagem->text();
        return d.result();
    });
    // The message comes during the fill, ahead of the window, so this handler is second in the
    // queue.
    dialogs.onDialog(window([](WPesquisaNOVA &w) { QTest::mouseClick(w.Cancelar, Qt::LeftButton); }));
    QVariantList answer(11);
    WPesquisaNOVA::Pesquisa({}, QStringLiteral("Codigo"), QStringLiteral("Código,800/Quando,1000/"),
                            QStringLiteral("Notas"), QStringLiteral("Select Codigo,Quando from Notas"), {}, {},
                            {{}, {QStringLiteral("Codigo"), QStringLiteral("Código")}, {QStringLiteral("Quando"), {}}},
                            answer);
    EXPECT_TRUE(text.contains(QStringLiteral("Campo com conteúdo Nulo"))) << text.toStdString();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WPesquisaNOVATest, TheSearchButtonPadsAClientCodeKey)
{
    // One row for each form of the key, so the description listed tells whether the search ran
    // with "12" or with the padded code.
    codeTable(QStringLiteral("Clientes"), {{QStringLiteral("0000000012"), QStringLiteral("Armador")},
                                          {QStringLiteral("12"), QStringLiteral("Curto")}});
    // Turns on the padding of client codes with zeros to ten digits. The key passed at opening is
    // used as given and finds "Curto"; the search button first rewrites it to "0000000012" and
    // then finds "Armador".
    Session::instance().intZerarClientes = 1;
    QStringList atOpening, afterSearch;
    QString key;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        atOpening = column(w, 1);
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        key = w.txtChave->text();
        afterSearch = column(w, 1);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    QVariantList answer(11);
    WPesquisaNOVA::Pesquisa(QStringLiteral("12"), QStringLiteral("Clientes.Codigo"), kColunas,
                            QStringLiteral("Clientes"),
                            QStringLiteral("Select Codigo,Descricao from Clientes With (NoLock) "), {},
                            QStringLiteral(" Order by Codigo"), kCampos, answer);
    EXPECT_EQ(atOpening, (QStringList{"Curto"}));
    EXPECT_EQ(key, QStringLiteral("0000000012"));
    EXPECT_EQ(afterSearch, (QStringList{"Armador"}));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Instantiates the TEST_P cases above for the database engines. The plain tests below need no
// database and run once, under a suite name of their own.
WK_DB_ENGINES(WPesquisaNOVATest);

// PesquisaLinhas takes its rows from the caller, so the key is applied without a statement, but by
// the same rules: matching from the start, "*" for any text, and no regard to case. "ad*n" keeps
// "Admin" and "adrian" and drops "ana". The rows stay in the order given.
TEST(WPesquisaNOVA, ReadyRowsAreFilteredByTheKey)
{
    // There is no fixture here to prepare the session, so settings left by an earlier test are
    // dropped by hand.
    Session::reset();
    ScriptedDialogHost dialogs;
    QStringList first, filtered;
    dialogs.onDialog(LookupTestEnv::window([&](WPesquisaNOVA &w) {
        first = LookupTestEnv::column(w, 0);
        QTest::keyClicks(w.txtChave, QStringLiteral("ad*n"));
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        filtered = LookupTestEnv::column(w, 0);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    QVariantList answer(11);
    WPesquisaNOVA::PesquisaLinhas({{QStringLiteral("supervisor")}, {QStringLiteral("Admin")}, {QStringLiteral("ana")},
                                   {QStringLiteral("adrian")}},
                                  {}, QStringLiteral("LoginName"), QStringLiteral("Nome do Utilizador,8200/"),
                                  {{}, {QStringLiteral("LoginName"), QStringLiteral("Nome do Utilizador")}}, answer);
    EXPECT_EQ(first, (QStringList{"supervisor", "Admin", "ana", "adrian"}));
    EXPECT_EQ(filtered, (QStringList{"Admin", "adrian"}));
    EXPECT_EQ(answer.at(1).toString(), QStringLiteral("Admin"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Both spellings must go, with and without the blank and in either case. Only the hint itself is
// cut: the blanks on both sides remain, which is why the expected text has two in a row.
TEST(WPesquisaNOVA, TiraNoLockRemovesEveryHint)
{
    EXPECT_EQ(WPesquisaNOVA::TiraNoLock(QStringLiteral("Select a from T With (NoLock) inner join U with(nolock) on 1=1")),
              QStringLiteral("Select a from T  inner join U  on 1=1"));
    EXPECT_EQ(WPesquisaNOVA::TiraNoLock(QStringLiteral("Select a from T")), QStringLiteral("Select a from T"));
}

} // namespace
} // namespace wk
