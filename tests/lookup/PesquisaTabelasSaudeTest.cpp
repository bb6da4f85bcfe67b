// The health lookups: doctors, specialities, services, health units and
// pharmacies. The check of every member with its width and message, the
// search window they open by default, the caller's condition with a bound
// value, and hostile input.
#include "LookupTestEnv.h"

#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Recordset.h"
#include "support/HostileInputs.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

using Member = void (PesquisaTabelasSaude::*)(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                              const QVariantList &);
using BrowseMember = void (PesquisaTabelasSaude::*)(QLineEdit *, QWidget *);

// The default passed to the members, expected in the label after a refusal, a blank box or a
// window closed without a choice.
const QString kTodos = QStringLiteral("Todos");

// Fixture for five tables that share the columns Codigo and Descricao, which lets one insert
// statement and one snapshot query serve them all. Each test gets its own dialog script.
class SaudeTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // The base SetUp can skip or fail and still return here, so this must be tested before the
        // database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables(LookupTables::saude());
        // Doctors have codes of six characters and the other tables codes of four. The pharmacy
        // "O'Ne" puts a quote inside a stored code, which is then also bound as a caller's value.
        const struct
        {
            const char *table, *code, *description;
        } rows[] = {
            {"Medicos", "000015", "Dr. Silva"},       {"Medicos", "000020", "Dra. Costa"},
            {"Especialidades", "0001", "Cardiologia"}, {"Servico", "0007", "Urgência"},
            {"Servico", "0008", "Consulta"},          {"UnidadesSaude", "0003", "Centro de Saúde"},
            {"Farmacias", "0002", "Farmácia Central"}, {"Farmacias", "O'Ne", "Irlandesa"},
        };
        // The table name is put into the statement because SQL cannot bind an identifier; it comes
        // only from the list above. Codes and descriptions are bound, and read as UTF-8 to keep
        // their accents.
        for (const auto &r : rows)
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)").arg(QLatin1String(r.table)),
                {QString::fromUtf8(r.code), QString::fromUtf8(r.description)}));
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Every row of the five tables, to show that nothing changed.
    QStringList snapshot()
    {
        QStringList all;
        for (const TableSpec &t : LookupTables::saude()) {
            Recordset rs;
            // Ordered by NumRegisto so that two snapshots of unchanged tables are equal line by
            // line.
            EXPECT_TRUE(rs.open(
                db(), QStringLiteral("SELECT NumRegisto, Codigo, Descricao FROM %1 ORDER BY NumRegisto").arg(t.name)));
            // The open test keeps a failed query from being read: the failure is already recorded
            // and the loop adds nothing for that table.
            for (; rs.isOpen() && !rs.isEOF(); rs.moveNext())
                all << t.name + u'|' + rs.value(0).toString() + u'|' + rs.value(1).toString() + u'|'
                           + rs.value(2).toString();
        }
        return all;
    }

    ScriptedDialogHost dialogs;
};

// Calls each member with the switch off and compares box, label, message and focus with the
// expected outcome. The caller's switch and condition must come back unchanged.
TEST_P(SaudeTest, ChecksTheCodeOfEveryMember)
{
    using P = PesquisaTabelasSaude;
    struct Case
    {
        const char *name;
        // Points into PesquisaTabelasSaude but is called on the PesquisaTabelas instance, which
        // works because the latter derives from it.
        Member member;
        QString typed, box, label;
        QString message = {}; // the not-found message, empty for none
        QString extra = {};
        QVariantList params = {};
    };
    // "15" becomes "000015" for a doctor, and "1" becomes "0001" for a speciality. "0000015" has
    // seven characters and must be missed: cut to six it would wrongly find Dr. Silva. In the two
    // caller's condition cases the same pharmacy 0002 is refused or admitted by the bound value
    // alone.
    const Case cases[] = {
        {"doctorZeroFilledToSix", &P::Medicos, "15", "000015", "Dr. Silva"},
        {"doctorTrimmedFirst", &P::Medicos, " 20 ", "000020", "Dra. Costa"},
        {"doctorMissing", &P::Medicos, "16", {}, kTodos, "Médico Inexistente"},
        {"doctorLongerNeverCut", &P::Medicos, "0000015", {}, kTodos, "Médico Inexistente"},
        {"specialityToFour", &P::Medicos_Especialidades, "1", "0001", "Cardiologia"},
        {"specialityMissing", &P::Medicos_Especialidades, "2", {}, kTodos, "Especialidade Inexistente"},
        {"serviceReadsServico", &P::Medicos_Servicos, "7", "0007", "Urgência"},
        {"serviceMissing", &P::Medicos_Servicos, "9", {}, kTodos, "Serviço Inexistente"},
        {"healthUnit", &P::Medicos_UnidadesSaude, "3", "0003", "Centro de Saúde"},
        {"healthUnitMissing", &P::Medicos_UnidadesSaude, "4", {}, kTodos, "Unidade de Saúde Inexistente"},
        {"pharmacy", &P::Farmacias, "2", "0002", "Farmácia Central"},
        {"pharmacyMissing", &P::Farmacias, "5", {}, kTodos, "Farmacia Inexistente"},
        {"pharmacyLettersFilledToo", &P::Farmacias, "ab", {}, kTodos, "Farmacia Inexistente"},
        {"pharmacyRefusedByTheCallersCondition", &P::Farmacias, "2", {}, kTodos, "Farmacia Inexistente",
         " and Descricao<>?", {QStringLiteral("Farmácia Central")}},
        {"pharmacyAdmittedByTheCallersCondition", &P::Farmacias, "2", "0002", "Farmácia Central", {},
         " and Descricao<>?", {QStringLiteral("Irlandesa")}},
        {"blankQueriesNothing", &P::Medicos, "   ", {}, kTodos},
    };
    // Counts the messages expected so far, because the host keeps those of earlier cases too.
    // Comparing totals also catches a message in a case that should have none.
    int messages = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        label->setText(QStringLiteral("antes"));
        other->setFocus();
        if (!c.message.isEmpty()) {
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
            ++messages;
        }
        const QString extra = c.extra;
        bool browse = false;
        (PesquisaTabelas::instance().*c.member)(box, label, browse, extra, kTodos, c.params);
        EXPECT_FALSE(browse);
        EXPECT_EQ(extra, c.extra);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        // Fatal, as the lines below read the last message shown.
        ASSERT_EQ(dialogs.shown().size(), messages);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_EQ(form->focusWidget(), box);
        }
    }
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Opens the search window through a prefix or through the two-argument form, records what it
// offers, then picks a row or closes it. Box, label and focus are compared after the call returns.
TEST_P(SaudeTest, BrowsesByDefaultAndFillsBoxAndLabel)
{
    using P = PesquisaTabelasSaude;
    const QString codigo = QStringLiteral("Código");
    const QString descricao = QStringLiteral("Descrição");
    // Exactly one of the two member pointers is set in a case. A null first pointer selects the
    // two-argument form, which has no default, condition or values.
    struct Case
    {
        const char *name;
        Member member;        // called with the caller's switch...
        BrowseMember twoArgs; // ...or in the two-argument form
        QString typed;
        QString key, field; // what the window opens with
        QStringList codes;  // listed, in order
        int pick;           // the row chosen, -1 closes the window
        QString box, label;
        QString extra = {};
        QVariantList params = {};
    };
    // "\Con" opens on the description with the key "Con" and lists only Consulta. The two-argument
    // case types 15 and still lists both doctors with an empty key. In the last case the caller's
    // condition removes "O'Ne" from the list, leaving "0002".
    const Case cases[] = {
        {"doctorTwoArgumentsIgnoreTheTypedCode", nullptr, &P::Medicos, "15", {}, codigo, {"000015", "000020"}, 1,
         "000020", "Dra. Costa"},
        {"serviceByDescription", &P::Medicos_Servicos, nullptr, "\\Con", "Con", descricao, {"0008"}, 0, "0008",
         "Consulta"},
        {"specialityByCode", &P::Medicos_Especialidades, nullptr, "/00", "00", codigo, {"0001"}, 0, "0001",
         "Cardiologia"},
        {"healthUnitClosedEmptiesBoth", &P::Medicos_UnidadesSaude, nullptr, "/", {}, codigo, {"0003"}, -1, {},
         kTodos},
        {"pharmacyListNarrowedByTheCaller", &P::Farmacias, nullptr, "\\", {}, descricao, {"0002"}, 0, "0002",
         "Farmácia Central", " and Codigo<>?", {QStringLiteral("O'Ne")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString key, field;
        QStringList offered, captions, codes;
        // Registered before the call, since it runs while the member waits for the window.
        // Everything is read before a button is clicked, because the click closes the window.
        dialogs.onDialog(window([&](WPesquisaNOVA &w) {
            key = w.txtChave->text();
            field = w.cmbCampos->currentText();
            for (int i = 0; i < w.cmbCampos->count(); ++i)
                offered << w.cmbCampos->itemText(i);
            for (int i = 0; i < w.lvwTabela->columnCount(); ++i)
                captions << w.lvwTabela->headerItem()->text(i);
            codes = column(w, 0);
            if (c.pick < 0) {
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
                return;
            }
            // The first row is current when the window opens, so the number of key presses equals
            // the row index: one press reaches "000020".
            for (int i = 0; i < c.pick; ++i)
                QTest::keyClick(w.lvwTabela, Qt::Key_Down);
            QTest::mouseClick(w.Selecionar, Qt::LeftButton);
        }));
        box->setText(c.typed);
        label->setText(QStringLiteral("antes"));
        other->setFocus();
        const QString extra = c.extra;
        if (c.member) {
            bool browse = false;
            (PesquisaTabelas::instance().*c.member)(box, label, browse, extra, kTodos, c.params);
            EXPECT_TRUE(browse) << "a prefix sets the caller's switch";
        } else {
            (PesquisaTabelas::instance().*c.twoArgs)(box, label);
        }
        EXPECT_EQ(extra, c.extra);
        // Shows that the window was really opened; otherwise the recorded values would just be
        // their empty starting ones.
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(offered, (QStringList{codigo, descricao}));
        EXPECT_EQ(captions, (QStringList{codigo, descricao}));
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(form->focusWidget(), box);
    }
    // Neither a choice nor closing the window may bring up a message, in any of the cases.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Sends each hostile text through the code check, the window's key under both prefixes, and a
// bound value of the caller. Rows are compared before and after, which catches changed contents as
// well as a changed count.
TEST_P(SaudeTest, HostileInputIsOnlyEverAValue)
{
    // Taken before the first call, and compared only after the last input.
    const QStringList before = snapshot();
    PesquisaTabelas &p = PesquisaTabelas::instance();
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        // The code box: checked as an equality, never a pattern.
        box->setText(h.text);
        dialogs.expectMessage(QStringLiteral("Médico Inexistente"), MessageAnswer::Ok);
        bool browse = false;
        p.Medicos(box, label, browse);
        EXPECT_TRUE(box->text().isEmpty());

        // The window's key, on the code and on the description.
        for (const QString &prefix : {QStringLiteral("/"), QStringLiteral("\\")}) {
            QString key;
            dialogs.onDialog(window([&key](WPesquisaNOVA &w) {
                key = w.txtChave->text();
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
            }));
            // Only the leading prefix may be taken off; the window has to receive the rest of the
            // text exactly as it was given.
            box->setText(prefix + h.text);
            browse = false;
            p.Farmacias(box, label, browse);
            EXPECT_TRUE(browse);
            EXPECT_EQ(key, h.text);
        }

        // A caller's value, bound in the check.
        box->setText(QStringLiteral("2"));
        browse = false;
        p.Farmacias(box, label, browse, QStringLiteral(" and Descricao<>?"), {}, {h.text});
        // Pharmacy 0002 has a description unlike any of the hostile texts, so the condition admits
        // it and the label is filled.
        EXPECT_EQ(label->text(), QStringLiteral("Farmácia Central"));
    }
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(snapshot(), before) << "no row changed";
}

// Instantiates the suite for the database engines; without an instantiation the TEST_P bodies
// above would not run.
WK_DB_ENGINES(SaudeTest);

} // namespace
} // namespace wk
