// The veterinary lookups: animals, semen and inseminators. Codes as typed
// in any text control or a variable, the search lists with the owner's and
// the supplier's names, the caller's join, distinct word, condition and
// connection, and hostile input.
#include "LookupTestEnv.h"

#include "common/frmMsgINFORMA.h"
#include "data/ListView.h"
#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Recordset.h"
#include "support/HostileInputs.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace wk {
namespace {

using Member = void (PesquisaTabelasVeterinaria::*)(LookupAlvo, QWidget *, bool &, const QString &, const QString &,
                                                    const QString &, const QString &, std::shared_ptr<Connection> &,
                                                    const QVariantList &);
using BrowseMember = void (PesquisaTabelasVeterinaria::*)(LookupAlvo, QWidget *);

// Used as the label's fallback text. The tests expect it whenever a code is blank or refused, or
// the search list is closed without a choice.
const QString kTodos = QStringLiteral("Todos");
const QString kAnimal = QStringLiteral("Animal não encontrado!");
const QString kSemen = QStringLiteral("Sémen não encontrado!");
const QString kInseminador = QStringLiteral("Inseminador não encontrado!");

// A join of the calling program: the weighings of each animal (two for
// "PT123", one for " /x", none for the others).
const QString kPesagens = QStringLiteral(" Inner Join Vet_Pesagens on Vet_Pesagens.Animal=Vet_TabAnimais.NumSanitario ");

// Fixture with a small veterinary database whose rows are chosen for their edge cases: codes with
// leading blanks, zeros or an apostrophe, and owners or suppliers that have no record. The base
// fixture supplies the form controls and the main connection, and dialogs answers the boxes the
// lookups open.
class VeterinariaTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so it
        // has to be tested again here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables = LookupTables::veterinaria();
        // The search lists read the owner's name from Clientes and the supplier's from Fornece, so
        // these two tables are taken from the entities and the rest are left out.
        for (const TableSpec &t : LookupTables::entidades())
            if (t.name == u"Clientes" || t.name == u"Fornece")
                tables << t;
        tables << TableSpec{QStringLiteral("Vet_Pesagens"),
                            {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Animal"))},
                            {}};
        createTables(tables);
        // Each row must hold as many values as the column list has names. The values are bound
        // rather than written into the statement, which lets O'Neil go in with its apostrophe.
        const auto insert = [this](const char *table, const char *columns, const QList<QStringList> &rows) {
            // The commas give the number of placeholders: "NumSanitario, Descricao, Fornecedor"
            // has two, so n is 3 and the statement ends in VALUES (?,?,?).
            const int n = int(QLatin1String(columns).count(u',')) + 1;
            for (const QStringList &row : rows) {
                QVariantList values;
                for (const QString &v : row)
                    values << v;
                ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(QLatin1String(table), QLatin1String(columns),
                                                  QStringList(n, QStringLiteral("?")).join(u',')),
                                         values));
            }
        };
        insert("Clientes", "Codigo, Descricao", {{"0000000001", "Quinta do Vale"}});
        insert("Fornece", "Codigo, Descricao", {{"0000000009", "Genética Lda"}});
        // Owner 0000000777 has no row in Clientes and O'Neil has an empty owner. Both animals must
        // still appear in the list with a blank owner's name, which an inner join on the owner
        // would prevent.
        insert("Vet_TabAnimais", "NumSanitario, Descricao, ProprietarioActual",
               {{" /x", "Vitela", "0000000001"},
                {"PT123", "Mimosa", "0000000001"},
                {"0042", "Estrela", "0000000777"},
                {"O'Neil", "Irlandesa", ""}});
        // PT901 plays the same part for semen: supplier 0000000777 is not in Fornece.
        insert("Vet_TabSemen", "NumSanitario, Descricao, Fornecedor",
               {{"PT900", "Touro Bravo", "0000000009"}, {"PT901", "Touro Manso", "0000000777"}});
        insert("Vet_Vendedores", "CodigoInseminador, Descricao", {{"007", "Bond"}, {"I1", "João"}});
        insert("Vet_Pesagens", "Animal", {{"PT123"}, {"PT123"}, {" /x"}});
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Every row of the tables read, to show that nothing changed.
    QStringList snapshot()
    {
        // Two snapshots can be compared as plain lists because the rows are read in the order of
        // NumRegisto and each line starts with its table's name, as in "Fornece|...".
        QStringList all;
        for (const char *table : {"Vet_TabAnimais", "Vet_TabSemen", "Vet_Vendedores", "Clientes", "Fornece"}) {
            Recordset rs;
            EXPECT_TRUE(rs.open(db(), QStringLiteral("SELECT * FROM %1 ORDER BY NumRegisto").arg(QLatin1String(table))));
            // A failed open is recorded by EXPECT_TRUE without leaving the function, so the loop
            // tests isOpen() before it asks for the end of the rows.
            for (; rs.isOpen() && !rs.isEOF(); rs.moveNext()) {
                QString line = QLatin1String(table);
                for (int i = 0; i < rs.fieldCount(); ++i)
                    line += u'|' + rs.value(i).toString();
                all << line;
            }
        }
        return all;
    }

    QString failures() const { return dialogs.failures().join(u'\n'); }

    ScriptedDialogHost dialogs;
};

// Runs each case against three targets, a line edit, a combo box and a plain variable, and expects
// the same code, label and message from all of them. Four of the cases are refused, which makes
// twelve messages in the whole test.
TEST_P(VeterinariaTest, ChecksTheCodeAsTypedInAnyTextControlOrAVariable)
{
    using P = PesquisaTabelasVeterinaria;
    // One typed text with the code that must be left in the target and the text the label must
    // show. An empty code together with a message means that the lookup refused the input.
    struct Case
    {
        const char *name;
        Member member;
        QString typed, code, label;
        QString message = {}; // the not-found message, empty for none
    };
    // A slash opens the search when it is the first character, so " /x" with its blank in front is
    // checked as a code. Case and trailing blanks are forgiven and the stored spelling is written
    // back: "pt123" becomes "PT123". Leading blanks and missing zeros are not forgiven, so "
    // PT123" and "42" are refused although PT123 and 0042 exist. A blank text stays as typed and
    // brings no message.
    const Case cases[] = {
        {"leadingBlankThenSlashIsACode", &P::Animal_Vet, " /x", " /x", "Vitela"},
        {"animalFound", &P::Animal_Vet, "PT123", "PT123", "Mimosa"},
        {"animalTheStoredCodeWins", &P::Animal_Vet, "pt123", "PT123", "Mimosa"},
        {"animalTrailingBlanksDoNotCount", &P::Animal_Vet, "PT123  ", "PT123", "Mimosa"},
        {"animalLeadingBlanksCount", &P::Animal_Vet, " PT123", {}, kTodos, kAnimal},
        {"animalNeverZeroFilled", &P::Animal_Vet, "42", {}, kTodos, kAnimal},
        {"animalWithItsZeros", &P::Animal_Vet, "0042", "0042", "Estrela"},
        {"semenFound", &P::Semen_Vet, "PT901", "PT901", "Touro Manso"},
        {"semenMissing", &P::Semen_Vet, "PT123", {}, kTodos, kSemen},
        {"inseminatorFound", &P::Inseminador_Vet, "007", "007", "Bond"},
        {"inseminatorNotZeroFilled", &P::Inseminador_Vet, "7", {}, kTodos, kInseminador},
        {"blankQueriesNothing", &P::Inseminador_Vet, "   ", "   ", kTodos},
    };
    QComboBox combo(form.get());
    // The combo box has no items, and an editable one can hold a text that is not among its items.
    combo.setEditable(true);
    QVariant variable;
    // Counts over all cases and targets, since the host's list of shown messages keeps growing
    // through the test.
    int messages = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *target : {"lineEdit", "comboBox", "variable"}) {
            SCOPED_TRACE(target);
            const QLatin1String kind(target);
            LookupAlvo alvo = kind == u"lineEdit" ? LookupAlvo(box)
                              : kind == u"comboBox" ? LookupAlvo(&combo)
                                                    : LookupAlvo(&variable);
            alvo.define(c.typed);
            // A text that no lookup produces, so the check below proves that the call wrote the
            // label.
            label->setText(QStringLiteral("antes"));
            // The focus starts on another control; finding it on the box afterwards shows that the
            // refusal moved it there.
            other->setFocus();
            if (!c.message.isEmpty()) {
                // The answer has to be queued before the call, because the message appears while
                // the lookup is still running.
                dialogs.expectMessage(c.message, MessageAnswer::Ok);
                ++messages;
            }
            bool browse = false;
            std::shared_ptr<Connection> connectta;
            (PesquisaTabelas::instance().*c.member)(alvo, label, browse, {}, kTodos, {}, {}, connectta, {});
            EXPECT_FALSE(browse);
            EXPECT_EQ(connectta, conn) << "an empty connection comes back holding connPrincipal";
            EXPECT_EQ(alvo.texto(), c.code);
            EXPECT_EQ(label->text(), c.label);
            // Fatal on a mismatch, because last() below needs a message in the list.
            ASSERT_EQ(dialogs.shown().size(), messages);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
                EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
                if (kind == u"lineEdit") {
                    EXPECT_EQ(form->focusWidget(), box);
                }
            }
        }
    }
    // Nothing left in the queue means that each announced message was really shown.
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << failures().toStdString();
}

// Drives the search window through a script that records what it offered and then picks a row or
// closes it. The record is compared with the case, then the box, the label and the focus are
// checked.
TEST_P(VeterinariaTest, SearchListsShowTheOwnerAndTheSupplier)
{
    using P = PesquisaTabelasVeterinaria;
    const QString sanitario = QStringLiteral("Nº Sanitario");
    const QString descricao = QStringLiteral("Descrição");
    struct Case
    {
        const char *name;
        // Exactly one of the two member pointers is set in each case, and the test branches on
        // this one being non-null.
        Member member;        // called with the caller's switch...
        BrowseMember twoArgs; // ...or in the two-argument form
        QString typed;
        QString key, field;
        QStringList offered, captions;
        QList<int> widthsTwips;
        // Read downwards, not across: in the first case row 2 is "PT123", "Mimosa", "Quinta do
        // Vale", one entry from each inner list.
        QList<QStringList> columns; // listed, column by column
        // Zero-based row of the list to choose; -1 closes the window without a choice.
        int pick;
        QString box, label;
    };
    // A backslash searches on the description and a slash on the code, and what follows the prefix
    // becomes the window's key: "/PT" gives the key "PT". The two-argument form opens the list
    // without any prefix, and its "PT9" is not carried over as a key. Closing the window empties
    // the box and puts the fallback text in the label.
    const Case cases[] = {
        {"animalsByDescriptionWithTheirOwners", &P::Animal_Vet, nullptr, "\\", {}, descricao, {sanitario, descricao},
         {sanitario, descricao, "Proprietário"}, {1200, 3500, 3500},
         {{"0042", "O'Neil", "PT123", " /x"},
          {"Estrela", "Irlandesa", "Mimosa", "Vitela"},
          {"", "", "Quinta do Vale", "Quinta do Vale"}},
         2, "PT123", "Mimosa"},
        {"animalsByCode", &P::Animal_Vet, nullptr, "/PT", "PT", sanitario, {sanitario, descricao},
         {sanitario, descricao, "Proprietário"}, {1200, 3500, 3500}, {{"PT123"}, {"Mimosa"}, {"Quinta do Vale"}}, 0,
         "PT123", "Mimosa"},
        {"semenTwoArgumentsBrowseOnTheCode", nullptr, &P::Semen_Vet, "PT9", {}, sanitario, {sanitario, descricao},
         {sanitario, descricao, "Fornecedor"}, {1200, 3500, 3500},
         {{"PT900", "PT901"}, {"Touro Bravo", "Touro Manso"}, {"Genética Lda", ""}}, 1, "PT901", "Touro Manso"},
        {"inseminatorsClosedEmptiesBoth", &P::Inseminador_Vet, nullptr, "/", {}, QStringLiteral("Inseminador"),
         {QStringLiteral("Inseminador"), descricao}, {QStringLiteral("Código"), descricao}, {1200, 7000},
         {{"007", "I1"}, {"Bond", "João"}}, -1, {}, kTodos},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        dialogs.onDialog(scriptWindow(seen, c.pick));
        box->setText(c.typed);
        label->setText(QStringLiteral("antes"));
        other->setFocus();
        if (c.member) {
            bool browse = false;
            std::shared_ptr<Connection> connectta;
            (PesquisaTabelas::instance().*c.member)(box, label, browse, {}, kTodos, {}, {}, connectta, {});
            EXPECT_TRUE(browse) << "a prefix sets the caller's switch";
            EXPECT_EQ(connectta, conn);
        } else {
            (PesquisaTabelas::instance().*c.twoArgs)(box, label);
        }
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(seen.key, c.key);
        EXPECT_EQ(seen.field, c.field);
        EXPECT_EQ(seen.fields, c.offered);
        EXPECT_EQ(seen.headers, c.captions);
        QList<int> widths;
        // The expected widths pass through the conversion of ListView itself, so the cases can
        // state them in twips.
        for (int twips : c.widthsTwips)
            widths << ListView::twipsToPixels(twips);
        EXPECT_EQ(seen.widths, widths);
        EXPECT_EQ(seen.columns.size(), c.columns.size());
        // The size check above does not stop the test, so the loop runs to the shorter of the two
        // lists and never reads past either.
        for (qsizetype i = 0; i < qMin(seen.columns.size(), c.columns.size()); ++i)
            EXPECT_EQ(seen.columns.at(i), c.columns.at(i)) << "column " << i;
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        // The focus returns to the box after a choice and also after the window was closed.
        EXPECT_EQ(form->focusWidget(), box);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << failures().toStdString();
}

// Checks that the caller's pieces of SQL take part in both the code check and the search list,
// with the condition's value bound to its placeholder.
TEST_P(VeterinariaTest, TheCallersJoinDistinctWordAndConditionWithABoundValue)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    std::shared_ptr<Connection> connectta;

    // The join restricts the check; the condition, with its value bound,
    // too; neither of the caller's texts changes.
    const QString join = kPesagens;
    // The text begins with "and", so it continues a condition that already exists. Its one
    // placeholder takes the single value in owner.
    const QString extra = QStringLiteral(" and Vet_TabAnimais.ProprietarioActual=?");
    const QVariantList owner{QStringLiteral("0000000001")};
    struct Case
    {
        const char *name;
        QString typed, distinct, box, label;
    };
    // PT123 has weighings and belongs to owner 0000000001, so it passes the join and the
    // condition. 0042 and O'Neil have no weighing and do not belong to that owner, so they are
    // refused although their codes exist.
    const Case cases[] = {
        {"weighedAndOwned", "PT123", {}, "PT123", "Mimosa"},
        {"weighedAndOwnedDistinct", "PT123", "Distinct", "PT123", "Mimosa"},
        {"notWeighed", "0042", {}, {}, kTodos},
        {"notOwned", "O'Neil", "Distinct", {}, kTodos},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.box.isEmpty())
            dialogs.expectMessage(kAnimal, MessageAnswer::Ok);
        box->setText(c.typed);
        bool browse = false;
        p.Animal_Vet(box, label, browse, extra, kTodos, join, c.distinct, connectta, owner);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
    }

    // The list: the join repeats an animal weighed twice, "Distinct" reads it once.
    for (const QString &distinct : {QString(), QStringLiteral("Distinct")}) {
        SCOPED_TRACE(distinct.toStdString());
        Seen seen;
        dialogs.onDialog(scriptWindow(seen, -1));
        // Searches the descriptions for "M". Vitela has the same owner and a weighing too, so its
        // absence from the result is the work of the key.
        box->setText(QStringLiteral("\\M"));
        bool browse = false;
        p.Animal_Vet(box, label, browse, extra, kTodos, join, distinct, connectta, owner);
        const QStringList expected = distinct.isEmpty() ? QStringList{"Mimosa", "Mimosa"} : QStringList{"Mimosa"};
        // Column 1 is the description. value() yields an empty list when the column is absent, so
        // that case fails the comparison and does not index out of range.
        EXPECT_EQ(seen.columns.value(1), expected);
    }
    EXPECT_EQ(join, kPesagens);
    EXPECT_EQ(extra, QStringLiteral(" and Vet_TabAnimais.ProprietarioActual=?"));

    // Any other distinct word is refused before anything runs.
    box->setText(QStringLiteral("PT123"));
    label->setText(QStringLiteral("antes"));
    bool browse = false;
    // The exception must come before the label is written, so the text set above is still there
    // afterwards.
    EXPECT_THROW(p.Animal_Vet(box, label, browse, {}, {}, {}, QStringLiteral("Top 1")), std::invalid_argument);
    EXPECT_EQ(label->text(), QStringLiteral("antes"));
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << failures().toStdString();
}

// Follows one connection supplied by the caller through a check, a list and a check after it was
// closed. The pointer must come back unchanged each time, unlike an empty one, which is filled
// with the main connection.
TEST_P(VeterinariaTest, TheCallersConnectionIsUsedAsItIs)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();

    // A connection of the caller's own serves the check and the list.
    auto own = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*own));
    std::shared_ptr<Connection> connectta = own;
    box->setText(QStringLiteral("I1"));
    bool browse = false;
    p.Inseminador_Vet(box, label, browse, {}, {}, {}, {}, connectta);
    EXPECT_EQ(label->text(), QStringLiteral("João"));
    Seen seen;
    dialogs.onDialog(scriptWindow(seen, 0));
    // Setting the switch opens the list without a prefix. The box still holds "I1" from the
    // previous lookup, yet the first row offered is PT900.
    browse = true;
    p.Semen_Vet(box, label, browse, {}, {}, {}, {}, connectta);
    EXPECT_EQ(box->text(), QStringLiteral("PT900"));
    EXPECT_EQ(connectta, own);
    EXPECT_TRUE(own->isOpen());

    // A closed one is neither replaced nor opened: the check cannot run, is
    // reported through the error box and refuses the code.
    own->close();
    QString title;
    // Records the title and returns the dialog's own result without pressing a button. No
    // not-found message is queued, since the error box is the one dialog expected here.
    dialogs.onDialog([&title](QDialog &d) {
        EXPECT_NE(qobject_cast<frmMsgINFORMA *>(&d), nullptr) << d.metaObject()->className();
        title = d.windowTitle();
        return d.result();
    });
    box->setText(QStringLiteral("PT123"));
    label->setText(QStringLiteral("antes"));
    browse = false;
    p.Animal_Vet(box, label, browse, {}, kTodos, {}, {}, connectta);
    EXPECT_EQ(title, QStringLiteral("Movimentos em Navios -> Animal_Vet"));
    EXPECT_EQ(connectta, own);
    EXPECT_FALSE(own->isOpen());
    // PT123 exists, but a check that could not run must not let a code through, so the box is
    // emptied as for an unknown one.
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(label->text(), kTodos);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << failures().toStdString();
}

// Sends each hostile text through the code box, the search key and a bound condition value, then
// compares all the rows read before and after.
TEST_P(VeterinariaTest, HostileInputIsOnlyEverAValue)
{
    const QStringList before = snapshot();
    PesquisaTabelas &p = PesquisaTabelas::instance();
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        // The code box: an equality, as typed ("O'Neil" is an animal).
        const bool stored = h.text == u"O'Neil";
        box->setText(h.text);
        if (!stored)
            dialogs.expectMessage(kAnimal, MessageAnswer::Ok);
        bool browse = false;
        p.Animal_Vet(box, label, browse, {}, kTodos);
        EXPECT_EQ(box->text(), stored ? h.text : QString());
        EXPECT_EQ(label->text(), stored ? QStringLiteral("Irlandesa") : kTodos);
        box->setText(h.text);
        dialogs.expectMessage(kSemen, MessageAnswer::Ok);
        // No semen record has any of these codes, not even O'Neil, so a refusal is expected for
        // every input.
        p.Semen_Vet(box, label, browse);
        EXPECT_TRUE(box->text().isEmpty());

        // The window's key, on the code and on the description.
        for (const QString &prefix : {QStringLiteral("/"), QStringLiteral("\\")}) {
            Seen seen;
            dialogs.onDialog(scriptWindow(seen, -1));
            box->setText(prefix + h.text);
            browse = false;
            p.Animal_Vet(box, label, browse);
            EXPECT_TRUE(browse);
            // One prefix character is removed and the rest arrives unaltered, even where it holds
            // quotes or further slashes.
            EXPECT_EQ(seen.key, h.text);
            if (stored && prefix == u"/") {
                EXPECT_EQ(seen.columns.value(0), QStringList{h.text});
            }
        }

        // A caller's value, bound in the check and in the list.
        std::shared_ptr<Connection> connectta;
        box->setText(QStringLiteral("I1"));
        browse = false;
        // Neither inseminator has one of these texts as description, so the condition holds for
        // both rows and the result must be the same for every input. A text that altered the
        // statement would show as a different answer.
        p.Inseminador_Vet(box, label, browse, QStringLiteral(" and Descricao<>?"), {}, {}, {}, connectta, {h.text});
        EXPECT_EQ(label->text(), QStringLiteral("João"));
        Seen seen;
        dialogs.onDialog(scriptWindow(seen, -1));
        browse = true;
        p.Inseminador_Vet(box, label, browse, QStringLiteral(" and Descricao<>?"), {}, {}, {}, connectta, {h.text});
        EXPECT_EQ(seen.columns.value(0), (QStringList{"007", "I1"}));
    }
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << failures().toStdString();
    EXPECT_EQ(snapshot(), before) << "no row changed";
}

// The tests above are parameterized, so they run for the database engines that this instantiation
// supplies.
WK_DB_ENGINES(VeterinariaTest);

} // namespace
} // namespace wk
