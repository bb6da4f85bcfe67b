// The lookups with a third column (print layouts, currencies, record states,
// late-interest processes) and the remarks picker: what differs from the
// standard lookup.
#include "LookupTestEnv.h"

#include "common/EDatas.h"
#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// Creates and fills the tables behind these lookups, with rows picked so that filters,
// zero-filling, duplicates and formatting each change a result. It also adds a date box to the
// form, which the late-interest lookup fills and empties along with the code and the label.
class DocumentosTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // Stops here when the base SetUp skipped or failed, since its return does not end this
        // override.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each table has an identity, a code, a description and the extra column shown third in
        // the search list. DataFinal is a text column, and the tests expect its year-first dates
        // to appear day first.
        createTables({
            TableSpec{QStringLiteral("PDocumentos"),
                      {Columns::identity(QStringLiteral("Record")), Columns::text(QStringLiteral("Codigo"), 2),
                       Columns::text(QStringLiteral("Nome")), Columns::text(QStringLiteral("MainTable"))},
                      {}},
            TableSpec{QStringLiteral("Cambios"),
                      {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Codigo"), 1),
                       Columns::text(QStringLiteral("Abreviatura")), Columns::money(QStringLiteral("Valor"))},
                      {}},
            TableSpec{QStringLiteral("TabSituacao"),
                      {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Codigo")),
                       Columns::text(QStringLiteral("Descricao")), Columns::integer(QStringLiteral("Movimenta"))},
                      {}},
            TableSpec{QStringLiteral("ProcessoDocsMora"),
                      {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Processo")),
                       Columns::text(QStringLiteral("Observa")), Columns::text(QStringLiteral("DataFinal"))},
                      {}},
        });
        createTables(LookupTables::observacoes());
        // ASSERT_TRUE inside the lambda returns only from the lambda; the failure is still
        // recorded with the database's own error text.
        const auto rows = [this](const QString &sql, const QList<QVariantList> &values) {
            for (const QVariantList &v : values)
                ASSERT_TRUE(db().execute(sql, v)) << db().lastError().description().toStdString();
        };
        // Three names start with "Fac" but only two of those belong to MovProGeneros, and "Guia
        // Géneros" shares the table but not the prefix. A search for "Fac" within that table must
        // therefore apply both conditions to list just 04 and 06.
        rows(QStringLiteral("INSERT INTO PDocumentos (Codigo, Nome, MainTable) VALUES (?, ?, ?)"),
             {{"03", "Factura Navio", "NavlorMovNavios"},
              {"04", "Factura Géneros", "MovProGeneros"},
              {"05", "Guia Géneros", "MovProGeneros"},
              {"06", "Fac. Simplificada", "MovProGeneros"}});
        // E is inserted before D, while the search list is expected to start with D, so the order
        // has to come from the query. The value 1234.5 lets the list show both the thousands
        // separator and the filled decimals.
        rows(QStringLiteral("INSERT INTO Cambios (Codigo, Abreviatura, Valor) VALUES (?, ?, ?)"),
             {{"E", "EUR", QVariant::fromValue(Money::parse(QStringLiteral("1")).value())},
              {"D", "USD", QVariant::fromValue(Money::parse(QStringLiteral("1234.5")).value())}});
        rows(QStringLiteral("INSERT INTO TabSituacao (Codigo, Descricao, Movimenta) VALUES (?, ?, ?)"),
             {{"A", "Activo", 1}, {"I", "Inactivo", 0}});
        // Process 0000000123 is there twice so that the search list can prove it shows each
        // process once.
        rows(QStringLiteral("INSERT INTO ProcessoDocsMora (Processo, Observa, DataFinal) VALUES (?, ?, ?)"),
             {{"0000000123", "Juros Janeiro", "2024-01-31"},
              {"0000000123", "Juros Janeiro", "2024-01-31"},
              {"0000000200", "Juros Fevereiro", "2024-02-29"}});
        rows(QStringLiteral("INSERT INTO HistoricoOBS (Codigo, Observa) VALUES (?, ?)"),
             {{"01", "Entregar no cais 3"}, {"02", "Pago a bordo"}});
        // The form is the parent and deletes the date box with itself, so the fixture keeps only a
        // plain pointer.
        date = new EDatas(form.get());
        form->activateWindow();
        // Focus and key events depend on an active window, and later tests check focusWidget() and
        // send a key, so SetUp waits and fails if activation does not come.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    ScriptedDialogHost dialogs;
    EDatas *date = nullptr;
};

// --- Check mode ---------------------------------------------------------------

enum class Member { Documentos, Cambios, Situacoes, ProcessosMora };

// One check call and the state it must leave behind. dateAfter is compared only for ProcessosMora
// and is left empty in the other rows, where it says nothing about the date box.
struct CheckCase
{
    const char *name;
    Member member;
    QString typed;
    QString extra;        // the caller's condition
    QString message;      // the not-found message, or empty
    QString code;         // the box afterwards
    QString description;  // the label afterwards
    QString dateAfter;    // ProcessosMora's date box afterwards
};

// Runs every member without browsing and compares box, label, messages and focus. A typed "123"
// for a process is filled to ten digits, 0000000123, and brings its description and the date
// 31-01-2024; "124" finds nothing and empties the date too.
TEST_P(DocumentosTest, CheckNormalisesAndValidatesEachMembersCode)
{
    // The second row types the same "3" as the first, but the caller's condition wants another
    // MainTable than that of 03, so an existing code is refused. The currency " d " is trimmed,
    // matches the stored D whatever its case, and is shown as stored.
    const CheckCase cases[] = {
        {"documentosZeroFilled", Member::Documentos, "3", {}, {}, "03", "Factura Navio", {}},
        {"documentosOtherMainTable", Member::Documentos, "3", " and MainTable='MovProGeneros' ",
         "Tipo de Documento inexistente ou não se aplica a esta situação", "", "Todos", {}},
        {"documentosOfTheCallersTable", Member::Documentos, "04", " and MainTable='MovProGeneros' ", {}, "04",
         "Factura Géneros", {}},
        {"cambiosAsTypedShownAsStored", Member::Cambios, " d ", {}, {}, "D", "USD", {}},
        {"cambiosMissing", Member::Cambios, "X", {}, "Câmbio Inexistente", "", "Todos", {}},
        {"cambiosEmptyTakesTheReference", Member::Cambios, "  ", {}, {}, "E", "EUR", {}},
        {"situacoesFound", Member::Situacoes, "I", {}, {}, "I", "Inactivo", {}},
        {"situacoesNoZeroFill", Member::Situacoes, "0A", {}, "Situação Inexistente", "", "Todos", {}},
        {"processosZeroFilledWithDate", Member::ProcessosMora, "123", {}, {}, "0000000123", "Juros Janeiro",
         "31-01-2024"},
        {"processosMissingEmptiesTheDate", Member::ProcessosMora, "124", {}, "Processo de Moras Inexistente", "",
         "Todos", ""},
        {"processosBlankEmptiesTheDate", Member::ProcessosMora, " ", {}, {}, "", "Todos", ""},
    };
    // The reference currency that an empty box falls back to; the row with only blanks expects E
    // and EUR from it.
    Session::instance().strCambioEuro = QStringLiteral("E");
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        // Old contents go into the label and the date, so the rows that expect the default or an
        // empty date prove that the lookup wrote them.
        label->setText(QStringLiteral("antiga"));
        date->setConteudo(QStringLiteral("01-01-2020"));
        // Focus starts away from the code box, so finding it there after a refusal shows that the
        // lookup moved it.
        other->setFocus();
        const qsizetype shownBefore = dialogs.shown().size();
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        auto &p = PesquisaTabelas::instance();
        const QString todos = QStringLiteral("Todos");
        switch (c.member) {
        case Member::Documentos: p.Documentos(box, label, false, c.extra, todos); break;
        case Member::Cambios: p.Cambios(box, label, false, c.extra, todos); break;
        case Member::Situacoes: p.Situacoes(box, label, false, c.extra, todos); break;
        case Member::ProcessosMora: p.ProcessosMora(box, label, date, false, c.extra, todos); break;
        }
        EXPECT_EQ(box->text(), c.code);
        EXPECT_EQ(label->text(), c.description);
        // Only ProcessosMora receives the date box; for the other members it keeps the date set
        // above.
        if (c.member == Member::ProcessosMora) {
            EXPECT_EQ(date->Conteudo(), c.dateAfter);
        }
        if (!c.message.isEmpty()) {
            // Must be fatal, because last() below needs at least one entry.
            ASSERT_EQ(dialogs.shown().size(), shownBefore + 1);
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_EQ(form->focusWidget(), box) << "the focus goes back to the code";
        } else {
            EXPECT_EQ(dialogs.shown().size(), shownBefore);
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

// The counterpart of the blank currency row above: with no reference currency in the session, an
// empty box stays empty, the label takes the default and no message appears. It depends on
// strCambioEuro being empty when the test starts.
TEST_P(DocumentosTest, EmptyCurrencyWithoutAReferenceStaysEmpty)
{
    box->clear();
    PesquisaTabelas::instance().Cambios(box, label, false, {}, QStringLiteral("Nenhum"));
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), QStringLiteral("Nenhum"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The condition names a column the table does not have, so the query itself fails. The error box
// must appear and the code be dropped, although "3" would match layout 03 if the condition were
// simply ignored.
TEST_P(DocumentosTest, CheckThatCannotRunRefusesTheCode)
{
    QString errorTitle;
    // This handler takes the dialog as a plain QDialog, because the error box is expected here and
    // not the search window. It only notes the title and hands back the dialog's current result.
    dialogs.onDialog([&errorTitle](QDialog &d) {
        errorTitle = d.windowTitle();
        return d.result();
    });
    box->setText(QStringLiteral("3"));
    PesquisaTabelas::instance().Documentos(box, label, false, QStringLiteral(" and NaoExiste=1 "));
    EXPECT_EQ(errorTitle, QStringLiteral("Movimentos em Navios -> Documentos"));
    EXPECT_EQ(box->text(), QString()) << "never accepted unchecked";
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// --- Browse ---------------------------------------------------------------------

TEST_P(DocumentosTest, LayoutSearchOnTheNameKeepsTheCallersTable)
{
    // Filled by the handler while the window is open and compared after the lookup returns.
    QStringList names, tables, fields;
    QString field;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        names = column(w, 1);
        tables = column(w, 2);
        field = w.cmbCampos->currentText();
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        // No row is picked first, so the button takes the first one: "Fac. Simplificada" sorts
        // before "Factura Géneros" because the full stop comes before the letter t, and the box
        // receives 06.
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("\\Fac"));
    // browse is false, yet the leading "\" opens the search, with the rest of the text as key and
    // the description as field.
    PesquisaTabelas::instance().Documentos(box, label, false, QStringLiteral(" and MainTable='MovProGeneros' "));
    EXPECT_EQ(names, (QStringList{"Fac. Simplificada", "Factura Géneros"})) << "ordered by name";
    EXPECT_EQ(tables, (QStringList{"MovProGeneros", "MovProGeneros"}));
    EXPECT_EQ(field, QStringLiteral("Descrição"));
    EXPECT_EQ(fields, (QStringList{"Código", "Descrição", "Tab. Principal"}));
    EXPECT_EQ(box->text(), QStringLiteral("06"));
    EXPECT_EQ(label->text(), QStringLiteral("Fac. Simplificada"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Compares the offered search fields with the column headers, since the two may differ: the
// currency value and the process date have a header but cannot be searched, and the situations use
// one caption in the field list and another in the header.
TEST_P(DocumentosTest, SearchListsShowTheThirdColumnAndOfferOnlyCaptionedFields)
{
    const struct
    {
        const char *name;
        Member member;
        QStringList fields;
        QStringList headers;
        // The three cells of the first row joined by "|". Its first two parts also serve as the
        // expected box and label, because that row is the one chosen.
        QString firstLine;
    } cases[] = {
        {"cambios", Member::Cambios, {"Código", "Abreviatura"}, {"Código", "Abreviatura", "Val. Câmbio"},
         "D|USD|1,234.50"},
        {"situacoes", Member::Situacoes, {"Código", "Descrição", "Mov. (0/1)"}, {"Código", "Descrição", "Mov.(0-1)"},
         "A|Activo|1"},
        {"processos", Member::ProcessosMora, {"Processo", "Descrição"}, {"Processo", "Descrição", "Dt. Referência"},
         "0000000123|Juros Janeiro|31-01-2024"},
    };
    // Sets the decimals of the currency column: with 2, the stored 1234.5 is listed as 1,234.50.
    Session::instance().lngCasasDecimais = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList fields, headers, lines;
        dialogs.onDialog(window([&](WPesquisaNOVA &w) {
            for (int i = 0; i < w.cmbCampos->count(); ++i)
                fields << w.cmbCampos->itemText(i);
            for (int i = 0; i < 3; ++i)
                headers << w.lvwTabela->headerItem()->text(i);
            for (int r = 0; r < w.lvwTabela->topLevelItemCount(); ++r) {
                QStringList cells;
                for (int i = 0; i < 3; ++i)
                    cells << w.lvwTabela->topLevelItem(r)->text(i);
                lines << cells.join(u'|');
            }
            QTest::mouseClick(w.Selecionar, Qt::LeftButton);
        }));
        box->clear();
        // Emptied so that a date found afterwards can only come from the chosen process.
        date->setConteudo(QString());
        auto &p = PesquisaTabelas::instance();
        switch (c.member) {
        case Member::Cambios: p.Cambios(box, label); break;
        case Member::Situacoes: p.Situacoes(box, label); break;
        case Member::ProcessosMora: p.ProcessosMora(box, label, date); break;
        // No case here uses this member, whose search has a test of its own; the label keeps the
        // switch covering every value of the enum.
        case Member::Documentos: break;
        }
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(headers, c.headers);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), c.firstLine);
        EXPECT_EQ(box->text(), c.firstLine.section(u'|', 0, 0));
        EXPECT_EQ(label->text(), c.firstLine.section(u'|', 1, 1));
        if (c.member == Member::ProcessosMora) {
            // Three rows were inserted, two of them for process 0000000123.
            EXPECT_EQ(lines.size(), 2) << "one line per distinct process";
            EXPECT_EQ(date->Conteudo(), QStringLiteral("31-01-2024"));
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

// The box, label and date start with a process that exists, so their emptying can only result from
// closing the window. The date must go with the code, or it would belong to no process.
TEST_P(DocumentosTest, ClosingTheSearchEmptiesTheProcessAndItsDate)
{
    dialogs.onDialog(window([](WPesquisaNOVA &w) { QTest::mouseClick(w.Cancelar, Qt::LeftButton); }));
    box->setText(QStringLiteral("0000000200"));
    label->setText(QStringLiteral("Juros Fevereiro"));
    date->setConteudo(QStringLiteral("29-02-2024"));
    PesquisaTabelas::instance().ProcessosMora(box, label, date, true, {}, QStringLiteral("Todos"));
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), QStringLiteral("Todos"));
    EXPECT_EQ(date->Conteudo(), QString());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// --- The remarks picker ------------------------------------------------------------

TEST_P(DocumentosTest, RemarksPickerReplacesTheWholeText)
{
    // The picker writes the chosen remark's text straight into the edit, with no code or label.
    // The second case passes false and still expects the window, and the last expects closing it
    // to empty the edit rather than keep the earlier text.
    const struct
    {
        const char *name;
        bool browse;
        bool choose;
        QString text;
    } cases[] = {
        {"chosen", true, true, "Pago a bordo"},
        {"browseFlagNotRead", false, true, "Pago a bordo"},
        {"closed", true, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString order;
        dialogs.onDialog(window([&](WPesquisaNOVA &w) {
            order = column(w, 0).join(u',');
            if (c.choose) {
                // One step down moves from the first line, 01, to 02, so "Pago a bordo" proves
                // that the selected line is used and not just the first.
                QTest::keyClick(w.lvwTabela, Qt::Key_Down);
                QTest::mouseClick(w.Selecionar, Qt::LeftButton);
            } else {
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
            }
        }));
        // An earlier text tells replacing from appending: after a choice only the remark may
        // remain.
        other->setText(QStringLiteral("Texto anterior"));
        // Focus is placed on another box first, so the check below shows that the picker itself
        // returns it to the edit it filled.
        box->setFocus();
        PesquisaTabelas::instance().Observacoes_str(other, c.browse);
        EXPECT_EQ(order, QStringLiteral("01,02"));
        EXPECT_EQ(other->text(), c.text);
        EXPECT_EQ(form->focusWidget(), other);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

WK_DB_ENGINES(DocumentosTest);

} // namespace
} // namespace wk
