// The group, family and subfamily lookups and the garment reference lookups:
// the check of every member, the browse with its prefixes and column widths,
// and hostile input in the code box, the window key and the caller's values.
#include "LookupTestEnv.h"

#include "data/ListView.h"
#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace wk {
namespace {

using Member = void (PesquisaTabelas::*)(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                         const QVariantList &);
using BrowseMember = void (PesquisaTabelas::*)(QLineEdit *, QWidget *);

// Each test gets a fresh fixture with its own dialog host, so the message counts begin at zero.
// The check test works through the box alone, the browse test through a scripted window, and the
// last test through both, comparing the tables before and after.
class GruposTest : public LookupTestEnv
{
  protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or fatal failure in the base class returns here, so this function has to stop by
        // itself before it touches db().
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables(LookupTables::grupos());
        createTables(LookupTables::vestuario());
        // Code 005 stands in several tables with different descriptions, so a member reading a
        // neighbour's table gives the wrong label. "500" and "aXb" are there for the hostile test:
        // they would match "50%" and "a_b" if those were taken as patterns. Tamanhos holds "7" and
        // "00007" to show that sizes are not filled.
        const struct
        {
            const char *table, *code, *description;
        } rows[] = {
            {"TabGrupoPro", "005", "Bebidas"},      {"TabGrupoPro", "007", "Congelados"},
            {"TabGrupoCli", "005", "Armadores"},    {"TabGrupoCli", "003", "Transitários"},
            {"TabGrupoFor", "012", "Estaleiros"},   {"TabFamPro", "001", "Vinhos"},
            {"TabFamPro", "100", "Azeites"},        {"TabFamPro", "120", "Águas"},
            {"TabFamCli", "005", "Nacionais"},      {"TabFamFor", "005", "Combustíveis"},
            {"TabSubFamPro", "010", "Tintos"},      {"TabSubFamCli", "005", "Lisboa"},
            {"TabSubFamFor", "005", "Gasóleo"},     {"TabEstacao", "V", "Verão"},
            {"TabSexo", "F", "Feminino"},           {"Referencias", "REF-2024/001", "Casaco"},
            {"Referencias", "O'Neil", "Irlandesa"}, {"Referencias", "Ωμέγα", "Grega"},
            {"Referencias", "500", "Quinhentos"},   {"Referencias", "aXb", "Letras"},
            {"Modelos", "AB1", "Clássico"},         {"Cores", "Az", "Azul"},
            {"Tamanhos", "00007", "Outro"},         {"Tamanhos", "7", "Pequeno"},
            {"Comprimentos", "L", "Longo"},
        };
        // The table name comes from the fixed list above and goes into the text; code and
        // description are bound. fromUtf8 is needed because the list holds plain char literals
        // with accented and Greek letters.
        for (const auto &r : rows)
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)").arg(QLatin1String(r.table)),
                {QString::fromUtf8(r.code), QString::fromUtf8(r.description)}));
        // The tests check where the focus ends up, and Qt gives a widget keyboard focus only in
        // the active window. Waiting here keeps those checks from depending on how fast the window
        // comes up.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Every row of the sixteen tables, to show that nothing changed.
    QStringList snapshot()
    {
        // Each row becomes one line, "table|number|code|description". The fixed order by
        // NumRegisto makes two snapshots equal when the data is equal, so a changed text shows up
        // as well as an added or missing row.
        QStringList all;
        QList<TableSpec> tables = LookupTables::grupos() + LookupTables::vestuario();
        for (const TableSpec &t : tables) {
            Recordset rs;
            // An EXPECT and not an ASSERT, since an ASSERT cannot be used in a function that
            // returns a value. The loop below therefore tests isOpen() itself and skips a table
            // that failed to open.
            EXPECT_TRUE(rs.open(
                db(), QStringLiteral("SELECT NumRegisto, Codigo, Descricao FROM %1 ORDER BY NumRegisto").arg(t.name)))
                << t.name.toStdString();
            for (; rs.isOpen() && !rs.isEOF(); rs.moveNext())
                all << t.name + u'|' + rs.value(0).toString() + u'|' + rs.value(1).toString() + u'|' +
                           rs.value(2).toString();
        }
        return all;
    }

    QString failures() const
    {
        return dialogs.failures().join(u'\n');
    }

    ScriptedDialogHost dialogs;
};

// The last three fields have defaults so that most cases can stop at the message. A {} for box or
// label means that the field must be empty after the lookup.
struct CheckCase
{
    const char *name;
    Member member;
    QString typed;
    QString box;
    QString label;
    QString message; // the not-found message, empty for none
    // What the label shows when the box is blank or the code is missing. When it is empty, the
    // label is cleared.
    QString defaultLabel = {};
    // A piece of SQL added to the member's own condition, so it starts with " and"; its ? takes
    // the value from params.
    QString extra = {};
    QVariantList params = {};
};

TEST_P(GruposTest, ChecksTheCodeOfEveryMember)
{
    using P = PesquisaTabelas;
    const QString todos = QStringLiteral("Todos");
    const QString todas = QStringLiteral("Todas");
    // " 5 " is trimmed and filled to "005", while "0005" is looked up as it stands and is missing.
    // With the condition on Descricao, "005" is missing too although the row exists, since that
    // row is the one excluded. For the references the box takes the stored spelling: "f" gives "F"
    // and " az " gives "Az". Size "07" is missing even though "7" is there.
    const CheckCase cases[] = {
        // Groups, families and subfamilies: zero-filled to 3, never cut.
        {"grupoProdutosZeroFilled", &P::GrupoProdutos, " 5 ", "005", "Bebidas", {}},
        {"grupoProdutosOwnCode", &P::GrupoProdutos, "7", "007", "Congelados", {}},
        {"grupoProdutosLongerAsTyped", &P::GrupoProdutos, "0005", {}, todos, "Grupo de Produtos Inexistente", todos},
        {"grupoProdutosCallerCondition", &P::GrupoProdutos, "5", {}, {}, "Grupo de Produtos Inexistente", {},
         " and Descricao <> ?", {"Bebidas"}},
        {"grupoClientesFound", &P::GrupoClientes, "5", "005", "Armadores", {}},
        {"grupoClientesNotAProductGroup", &P::GrupoClientes, "7", {}, todos, "Grupo de Clientes Inexistente", todos},
        {"grupoFornecedoresTwoDigits", &P::GrupoFornecedores, "12", "012", "Estaleiros", {}},
        {"grupoFornecedoresMissing", &P::GrupoFornecedores, "5", {}, {}, "Grupo de Fornecedores Inexistente"},
        {"familiaProdutosFound", &P::FamiliaProdutos, "1", "001", "Vinhos", {}},
        {"familiaProdutosMissing", &P::FamiliaProdutos, "2", {}, {}, "Família de Produtos Inexistente"},
        {"familiaProdutosBlank", &P::FamiliaProdutos, "   ", {}, todos, {}, todos},
        {"familiaClientesFullCode", &P::FamiliaClientes, "005", "005", "Nacionais", {}},
        {"familiaClientesMissing", &P::FamiliaClientes, "9", {}, {}, "Família de Clientes Inexistente"},
        {"familiaFornecedoresFound", &P::FamiliaFornecedores, "5", "005", "Combustíveis", {}},
        {"familiaFornecedoresMissing", &P::FamiliaFornecedores, "6", {}, {}, "Família de Forncedores Inexistente"},
        {"subFamiliaProdutosFound", &P::SubFamiliaProdutos, "10", "010", "Tintos", {}},
        {"subFamiliaProdutosMissing", &P::SubFamiliaProdutos, "5", {}, {}, "Subfamília de Produtos Inexistente"},
        {"subFamiliaClientesFound", &P::SubFamiliaClientes, "5", "005", "Lisboa", {}},
        {"subFamiliaClientesMissing", &P::SubFamiliaClientes, "1", {}, {}, "Subfamília de Clientes Inexistente"},
        {"subFamiliaFornecedoresFound", &P::SubFamiliaFornecedores, "5", "005", "Gasóleo", {}},
        {"subFamiliaFornecedoresMissing", &P::SubFamiliaFornecedores, "7", {}, todos,
         "Subfamília de Fornecedores Inexistente", todos},
        // Garment references: the trimmed code as typed.
        {"estacaoFound", &P::Estacao_Referencias, "V", "V", "Verão", {}},
        {"estacaoMissing", &P::Estacao_Referencias, "I", {}, todas, "Estação Inexistente", todas},
        {"sexoLowerCaseGivesTheStoredCode", &P::Sexo_Referencias, "f", "F", "Feminino", {}},
        {"sexoMissing", &P::Sexo_Referencias, "X", {}, {}, "Sexo Inexistente"},
        {"sexoBlank", &P::Sexo_Referencias, "", {}, todos, {}, todos},
        {"referenciaFound", &P::Referencia_Referencias, "REF-2024/001", "REF-2024/001", "Casaco", {}},
        {"referenciaMissing", &P::Referencia_Referencias, "REF", {}, {}, "Referência Inexistente"},
        {"modeloFound", &P::Modelo_Referencias, " AB1 ", "AB1", "Clássico", {}},
        {"modeloNotZeroFilled", &P::Modelo_Referencias, "1", {}, {}, "Modelo Inexistente"},
        {"corFound", &P::Cor_Referencias, " az ", "Az", "Azul", {}},
        {"corMissingShowsTheDefault", &P::Cor_Referencias, "Vd", {}, todas, "Cor Inexistente", todas},
        {"tamanhoTrimmedNotFilled", &P::Tamanho_Referencias, " 7 ", "7", "Pequeno", {}},
        {"tamanhoMissing", &P::Tamanho_Referencias, "07", {}, todos, "Tamanho Inexistente", todos},
        {"comprimentoFound", &P::Comprimento_Referencias, "L", "L", "Longo", {}},
        {"comprimentoMissing", &P::Comprimento_Referencias, "C", {}, {}, "Comprimento Inexistente"},
    };
    // A running total, because the host keeps its messages across the cases. A box shown where
    // none is expected breaks the count at once.
    int messages = 0;
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        // Text that no case expects, so the label check fails if the member leaves it untouched.
        label->setText(QStringLiteral("antes"));
        // Puts the focus elsewhere, so finding it on the box after a message means that the lookup
        // moved it back.
        other->setFocus();
        if (!c.message.isEmpty()) {
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
            ++messages;
        }
        bool browse = false;
        (PesquisaTabelas::instance().*c.member)(box, label, browse, c.extra, c.defaultLabel, c.params);
        // No text here begins with a prefix, so the flag must come back as it went in.
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        // Stops the test on a wrong count, which also keeps last() below from running on an empty
        // list.
        ASSERT_EQ(dialogs.shown().size(), messages);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_EQ(form->focusWidget(), box);
        }
    }
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << failures().toStdString();
}

// Exactly one of member and twoArgs is set in a case, and the test picks the call by which one it
// is. flag, extra, params and defaultLabel are used with member alone, since the two-argument form
// takes none of them.
struct BrowseCase
{
    const char *name;
    Member member;        // called with the caller's flag...
    BrowseMember twoArgs; // ...or the two-argument form
    QString typed;
    bool flag;              // the caller's Mostra_Browse
    QString key, field;     // what the window opens with
    // Kept in twips as the member gives them; the test turns them into pixels with the same
    // ListView function before comparing.
    QList<int> widthsTwips; // of the code and description columns
    QStringList codes;      // listed, in order
    // Counts from 0: pick 1 in the list "005", "003" takes "003".
    int pick;               // the row chosen, -1 cancels
    QString box, label;
    QString defaultLabel = {};
    QString extra = {};
    QVariantList params = {};
};

TEST_P(GruposTest, BrowsesWithThePrefixesAndTheMembersColumns)
{
    using P = PesquisaTabelas;
    const QString codigo = QStringLiteral("Código");
    const QString descricao = QStringLiteral("Descrição");
    // Widths of the code and the description column, used by all cases but the reference lookup,
    // which gives the code more room: 2000 and 6200.
    const QList<int> standard{1200, 7000};
    // The field also sets the order. By description, Armadores (005) comes before Transitários
    // (003), so the codes appear as 005, 003. The key matches the beginning: "/1" lists 100 and
    // 120 but not 001. Without a prefix and with the flag on, the typed "Casaco" is ignored and
    // all five references are listed, so pick 3 gives "REF-2024/001".
    const BrowseCase cases[] = {
        {"descriptionPrefixTurnsTheFlagOn", &P::GrupoClientes, nullptr, "\\", false, {}, descricao, standard,
         {"005", "003"}, 1, "003", "Transitários"},
        {"descriptionKey", &P::GrupoClientes, nullptr, "\\Arm", false, "Arm", descricao, standard, {"005"}, 0,
         "005", "Armadores"},
        {"codePrefixListsByCode", &P::FamiliaProdutos, nullptr, "/1", false, "1", codigo, standard, {"100", "120"},
         0, "100", "Azeites"},
        {"callerConditionNarrowsTheList", &P::GrupoClientes, nullptr, "", true, {}, codigo, standard, {"003"}, 0,
         "003", "Transitários", {}, " and Codigo <> ?", {"005"}},
        {"subfamilyOfSuppliers", &P::SubFamiliaFornecedores, nullptr, "/", false, {}, codigo, standard, {"005"}, 0,
         "005", "Gasóleo"},
        {"referenceIsWider", &P::Referencia_Referencias, nullptr, "Casaco", true, {}, codigo, {2000, 6200},
         {"500", "aXb", "O'Neil", "REF-2024/001", "Ωμέγα"}, 3, "REF-2024/001", "Casaco"},
        {"seasonBackslashAlone", &P::Estacao_Referencias, nullptr, "\\", false, {}, descricao, standard, {"V"}, 0,
         "V", "Verão"},
        {"modelCodeKey", &P::Modelo_Referencias, nullptr, "/AB", false, "AB", codigo, standard, {"AB1"}, 0, "AB1",
         "Clássico"},
        {"colourCancelShowsTheDefault", &P::Cor_Referencias, nullptr, "Az", true, {}, codigo, standard, {"Az"}, -1,
         {}, "Todas", "Todas"},
        {"sizeTwoArgumentFormBrowses", nullptr, &P::Tamanho_Referencias, "7", true, {}, codigo, standard,
         {"00007", "7"}, 1, "7", "Pequeno"},
        {"groupTwoArgumentFormCancels", nullptr, &P::GrupoProdutos, "005", true, {}, codigo, standard,
         {"005", "007"}, -1, {}, {}},
        {"sexCodePrefixAlone", &P::Sexo_Referencias, nullptr, "/", false, {}, codigo, standard, {"F"}, 0, "F",
         "Feminino"},
        {"lengthDescriptionKey", &P::Comprimento_Referencias, nullptr, "\\Lo", false, "Lo", descricao, standard,
         {"L"}, 0, "L", "Longo"},
    };
    for (const BrowseCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Filled by the scripted window while the lookup runs, so it must be declared before the
        // call and live past it. A new one for each case keeps the last window's content out of
        // the checks.
        Seen seen;
        dialogs.onDialog(scriptWindow(seen, c.pick));
        box->setText(c.typed);
        label->setText(QStringLiteral("antes"));
        other->setFocus();
        // The flag goes in by reference and must come back true, whether it was on already or a
        // prefix turned it on. The two-argument form has no flag and has to open the window by
        // itself.
        if (c.member) {
            bool browse = c.flag;
            (PesquisaTabelas::instance().*c.member)(box, label, browse, c.extra, c.defaultLabel, c.params);
            EXPECT_TRUE(browse) << "a prefix sets the caller's flag";
        } else {
            (PesquisaTabelas::instance().*c.twoArgs)(box, label);
        }
        // Comes first because it shows that the window really opened; without that, the checks on
        // seen would compare empty fields.
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(seen.key, c.key);
        EXPECT_EQ(seen.field, c.field);
        EXPECT_EQ(seen.fields, (QStringList{codigo, descricao}));
        EXPECT_EQ(seen.headers, (QStringList{codigo, descricao}));
        EXPECT_EQ(seen.widths, (QList<int>{ListView::twipsToPixels(c.widthsTwips.value(0)),
                                           ListView::twipsToPixels(c.widthsTwips.value(1))}));
        EXPECT_EQ(seen.column(0), c.codes);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        // Holds after a choice as well as after a cancel, so the user goes on in the code box in
        // both cases.
        EXPECT_EQ(form->focusWidget(), box);
    }
    // Browsing must not raise a message box, not even for the cases that cancel.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << failures().toStdString();
}

// Sends each value along three ways: as the content of the box, as the key of the window and as a
// value bound to the caller's condition. In each it must be compared as plain text, and the
// snapshots show that the tables stay as they were.
TEST_P(GruposTest, HostileInputIsOnlyEverAValue)
{
    const QStringList before = snapshot();
    const struct
    {
        const char *name;
        QString value;
        // Also tells the test which way to expect: "O'Neil" and "Ωμέγα" are stored references and
        // must be found, while the other three must end in the not-found message.
        QString reference; // its description in Referencias, empty when none
    } cases[] = {
        {"quote", QStringLiteral("O'Neil"), QStringLiteral("Irlandesa")},
        {"percent", QStringLiteral("50%"), {}},
        {"underscore", QStringLiteral("a_b"), {}},
        {"tenThousand", QString(10000, u'x'), {}},
        {"greek", QStringLiteral("Ωμέγα"), QStringLiteral("Grega")},
    };
    PesquisaTabelas &p = PesquisaTabelas::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Used for the lookups without a prefix and checked again at the end of the round. The
        // browses below have flags of their own, because theirs come back true.
        bool browse = false;

        // The code box, as typed (an equality, never a pattern) and zero-filled.
        box->setText(c.value);
        // For "50%" and "a_b" the message is the proof of an equality: as patterns they would find
        // the references "500" and "aXb".
        const bool aReference = !c.reference.isEmpty();
        if (!aReference)
            dialogs.expectMessage(QStringLiteral("Referência Inexistente"), MessageAnswer::Ok);
        p.Referencia_Referencias(box, label, browse, {}, QStringLiteral("Todas"));
        EXPECT_EQ(box->text(), aReference ? c.value : QString());
        EXPECT_EQ(label->text(), aReference ? c.reference : QStringLiteral("Todas"));
        box->setText(c.value);
        // Expected for all five values, since none is a product group. The long one also shows
        // that the filling to three characters does not cut a longer text.
        dialogs.expectMessage(QStringLiteral("Grupo de Produtos Inexistente"), MessageAnswer::Ok);
        p.GrupoProdutos(box, label, browse);
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_FALSE(browse);

        // The window key, on the code and on the description.
        for (const QString &prefix : {QStringLiteral("/"), QStringLiteral("\\")}) {
            Seen seen;
            dialogs.onDialog(scriptWindow(seen, -1));
            box->setText(prefix + c.value);
            // A new flag for each prefix, because the first browse leaves it true and the second
            // must show that its own prefix sets it.
            bool flag = false;
            p.Referencia_Referencias(box, label, flag);
            EXPECT_TRUE(flag);
            // The window gets the value whole, with just the leading prefix taken off: "/O'Neil"
            // arrives as "O'Neil".
            EXPECT_EQ(seen.key, c.value);
            // A stored reference searched by its code must list itself and nothing else. The
            // descriptions are other words, such as "Irlandesa", so this does not apply to the
            // backslash.
            if (aReference && prefix == u"/") {
                EXPECT_EQ(seen.column(0), QStringList{c.value});
            }
            EXPECT_TRUE(box->text().isEmpty());
        }

        // The caller's condition with the value bound, in the check and in the list.
        const QVariantList params{c.value};
        // No description equals any of the values, so the condition excludes nothing and 5 is
        // still found as "005", "Bebidas". A value that became part of the SQL text would change
        // or break this query.
        box->setText(QStringLiteral("5"));
        p.GrupoProdutos(box, label, browse, QStringLiteral(" and Descricao <> ?"), {}, params);
        EXPECT_EQ(box->text(), QStringLiteral("005"));
        EXPECT_EQ(label->text(), QStringLiteral("Bebidas"));
        Seen listed;
        dialogs.onDialog(scriptWindow(listed, -1));
        // The box holds "005" without a prefix at this point, so the flag has to be on for the
        // window to open. Its list must still show "Az", the one colour, as that differs from each
        // bound value.
        bool flag = true;
        p.Cor_Referencias(box, label, flag, QStringLiteral(" and Codigo <> ?"), {}, params);
        EXPECT_EQ(listed.column(0), QStringList{QStringLiteral("Az")});
        EXPECT_FALSE(browse);
    }
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << failures().toStdString();
    // Compares contents and not just counts, so an altered description would be noticed too.
    EXPECT_EQ(snapshot(), before) << "no row changed";
}

// The tests above are written once as parameterised tests; this line creates their runs per
// database engine, and without it none of them would run.
WK_DB_ENGINES(GruposTest);

} // namespace
} // namespace wk
