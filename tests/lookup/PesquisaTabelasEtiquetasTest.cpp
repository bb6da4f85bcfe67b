// Labels, packaging types, stock breaks and the finished products of the
// nomenclature: their code rules, messages, browses and hostile input.
#include "LookupTestEnv.h"

#include "data/Calculos.h"
#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "platform/db/StoredProcedures.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

using Member = void (PesquisaTabelas::*)(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                         const QVariantList &);

// Lets the case tables name a member by text. The return type picks the six-argument overload
// where a member also has a two-argument form. Any name not listed gives Nomenclatura_Prod, so a
// new member needs its own branch before a case can use it.
Member memberNamed(const QString &name)
{
    if (name == u"Etiquetas")
        return &PesquisaTabelas::Etiquetas;
    if (name == u"Embalagens")
        return &PesquisaTabelas::Embalagens;
    if (name == u"Roturas_STK")
        return &PesquisaTabelas::Roturas_STK;
    return &PesquisaTabelas::Nomenclatura_Prod;
}

// Product codes at their full stored width. A typed 45 has to be filled with zeros on the left to
// become kMesa, which is how the tests tell a filled code from one taken as typed.
const QString kMesa = QStringLiteral("000000000000045");
const QString kCadeira = QStringLiteral("000000000000046");

class EtiquetasTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // The base class may skip or fail, and that does not stop this function by itself; the
        // inserts below need a working db().
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables(LookupTables::produtos());
        // The rows are chosen to expose a wrong code rule. Etiquetas holds both "7" and "0007", so
        // a lookup that filled with zeros would answer "Vidro" instead of "Frágil". Product 99 is
        // in Produtos but not in nomenclatura, so it must count as missing there.
        const QList<std::pair<QString, QVariantList>> rows{
            {"Etiquetas", {"7", "Frágil"}},
            {"Etiquetas", {"0007", "Vidro"}},
            {"TabEmbalagens", {"07", "Caixa"}},
            {"TabRoturas", {"0007", "Rotura de stock"}},
            {"Produtos", {kMesa, "Mesa"}},
            {"Produtos", {"000000000000099", "Tampo"}},
        };
        // A table name cannot be a bound parameter, so it is put into the text from this fixed
        // list, while the code and description are bound.
        for (const auto &[table, values] : rows)
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)").arg(table),
                                     values));
        // The table stands on one row per component.
        for (const QVariantList &row : QList<QVariantList>{
                 {kMesa, "Mesa montada"}, {kMesa, "Mesa montada"}, {kCadeira, "Cadeira"}})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO nomenclatura (ProdutoAcabado, DescProdutoAcabado) VALUES (?, ?)"), row));
        // Ties a bar code to kMesa, so that typing the bar code must end in the product's own
        // code.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ProdutosCodigosBarras (CodigoBarras, ProdutoBase) "
                                                "VALUES ('5609999999999', ?)"),
                                 {kMesa}));
        // Zero filling of product codes is on unless a case sets it otherwise. The check test does
        // so for each of its cases, since the value is session state and would carry over from one
        // case to the next.
        Session::instance().intZerarProduto = 1;
        Calculos::RegistaProcedimentos();
    }
    void TearDown() override
    {
        // Takes out the procedure registered in SetUp while the base class still has its part
        // standing, so that later tests start without it.
        StoredProcedures::remove(QStringLiteral("ConverteCodigoProduto"));
        LookupTestEnv::TearDown();
    }

    // Calls the member on the fixture's box and label with no extra condition and no values.
    // browse is passed by reference because the member writes to it: it comes back true when the
    // text had a prefix.
    void run(const char *member, bool &browse, const QString &defaultLabel = {})
    {
        (PesquisaTabelas::instance().*memberNamed(QLatin1String(member)))(box, label, browse, {}, defaultLabel, {});
    }

    ScriptedDialogHost dialogs;
};

TEST_P(EtiquetasTest, CheckNormalisesTheCodeByTheMembersRule)
{
    // The same typed text ends differently by member: "7" becomes "0007" in Roturas_STK and "07"
    // in Embalagens, while Etiquetas only trims " 7 " to "7". For Nomenclatura_Prod zerar decides:
    // 45 is found as kMesa with 1 and stays 45, hence missing, with 0. A blank box gives the
    // default label without any message.
    const struct
    {
        const char *name;
        const char *member;
        int zerar;
        QString typed, box, label;
        QString message; // not-found message, empty when found
    } cases[] = {
        {"roturasFourZeros", "Roturas_STK", 1, "7", "0007", "Rotura de stock", {}},
        {"roturasLongerAsTyped", "Roturas_STK", 1, "12345", {}, "Todos", "Rotura Inexistente"},
        {"embalagensTwoZeros", "Embalagens", 1, "7", "07", "Caixa", {}},
        {"embalagensMissing", "Embalagens", 1, "9", {}, "Todos", "Tipo de Embalagem Clientes Inexistente"},
        {"etiquetasAsTyped", "Etiquetas", 1, " 7 ", "7", "Frágil", {}},
        {"etiquetasNotFilled", "Etiquetas", 1, "07", {}, "Todos", "Etiqueta Inexistente"},
        {"nomenclaturaZeroFilled", "Nomenclatura_Prod", 1, "45", kMesa, "Mesa montada", {}},
        {"nomenclaturaAsTyped", "Nomenclatura_Prod", 0, "45", {}, "Todos", "Produto Inexistente - Nomenclatura"},
        {"nomenclaturaBarCode", "Nomenclatura_Prod", 0, "5609999999999", kMesa, "Mesa montada", {}},
        {"productNotFinished", "Nomenclatura_Prod", 1, "99", {}, "Todos", "Produto Inexistente - Nomenclatura"},
        {"blankQueriesNothing", "Nomenclatura_Prod", 1, "  ", {}, "Todos", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session::instance().intZerarProduto = c.zerar;
        box->setText(c.typed);
        // Old text that no case expects, so a lookup that forgot to write the label would be
        // caught, also when the box is blank.
        label->setText(QStringLiteral("antiga"));
        // Moves the focus away first. Otherwise the later check that the message returned it to
        // the box would pass without the lookup doing anything.
        other->setFocus();
        // The host keeps its messages over the whole loop, so each case compares with the count at
        // its own start.
        const qsizetype before = dialogs.shown().size();
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        bool browse = false;
        run(c.member, browse, QStringLiteral("Todos"));
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        // Has to be an ASSERT: last() below must not be called on an empty list.
        ASSERT_EQ(dialogs.shown().size(), before + (c.message.isEmpty() ? 0 : 1));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_EQ(form->focusWidget(), box);
        }
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(EtiquetasTest, BrowseOpensTheMembersTable)
{
    // The prefix picks the field and the rest becomes the window's key: "\Me" opens on the
    // description with "Me", "/00" on the code with "00". With the flag already true and no
    // prefix, the typed "7" is ignored and both labels are listed. kMesa has two component rows
    // but must be listed once.
    const struct
    {
        const char *name;
        const char *member;
        QString typed;
        bool browse;
        QString field, key;
        QStringList fields, codes;
        int pick; // 1-based row, 0 cancels
        QString box, label;
    } cases[] = {
        {"nomenclaturaOnTheDescription", "Nomenclatura_Prod", "\\Me", false, "Descrição", "Me",
         {"Produto", "Descrição"}, {kMesa}, 1, kMesa, "Mesa montada"},
        {"nomenclaturaEachProductOnce", "Nomenclatura_Prod", "/", false, "Produto", "", {"Produto", "Descrição"},
         {kMesa, kCadeira}, 2, kCadeira, "Cadeira"},
        {"etiquetasButton", "Etiquetas", "7", true, "Código", "", {"Código", "Descrição"}, {"0007", "7"}, 2, "7",
         "Frágil"},
        {"roturasOnTheCode", "Roturas_STK", "/00", false, "Código", "00", {"Código", "Descrição"}, {"0007"}, 1,
         "0007", "Rotura de stock"},
        {"embalagensCancelled", "Embalagens", "\\", false, "Descrição", "", {"Código", "Descrição"}, {"07"}, 0, {},
         "Todos"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString field, key;
        QStringList fields, codes;
        // The row is captured as a copy and the results by reference, so the locals above must
        // outlive the lookup call, during which the handler runs.
        dialogs.onDialog(window([&, row = c.pick](WPesquisaNOVA &w) {
            field = w.cmbCampos->currentText();
            key = w.txtChave->text();
            for (int i = 0; i < w.cmbCampos->count(); ++i)
                fields << w.cmbCampos->itemText(i);
            codes = column(w, 0);
            if (row == 0) {
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
                // Without this return the handler would go on to select a row in a window it has
                // just cancelled.
                return;
            }
            // pick counts from 1 and the tree from 0, so pick 2 in the list "0007", "7" takes "7".
            w.lvwTabela->setCurrentItem(w.lvwTabela->topLevelItem(row - 1));
            QTest::mouseClick(w.Selecionar, Qt::LeftButton);
        }));
        box->setText(c.typed);
        label->setText(QStringLiteral("antiga"));
        // A fresh variable, because the member writes to the flag and the case table is const.
        bool browse = c.browse;
        run(c.member, browse, QStringLiteral("Todos"));
        EXPECT_TRUE(browse) << "a prefix reaches the caller";
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(form->focusWidget(), box);
    }
    // The two-argument form browses.
    QStringList codes;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        codes = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    // The typed 5 matches no stored code, yet the whole table is listed: this form has no flag and
    // does not search for the text. Cancelling empties the box.
    box->setText(QStringLiteral("5"));
    PesquisaTabelas::instance().Roturas_STK(box, label);
    EXPECT_EQ(codes, QStringList{"0007"});
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(EtiquetasTest, HostileInputIsAValueLikeAnyOther)
{
    // Characters with a meaning in SQL text or in a LIKE pattern, a text far longer than a code,
    // and letters outside Latin. None of them is stored in the four tables, so each lookup must
    // end in the not-found message and each list must be empty.
    const QList<QString> hostile{QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                 QString(10000, u'x'), QStringLiteral("Ωμέγα")};
    const struct
    {
        const char *member;
        QString message;
    } members[] = {
        {"Etiquetas", "Etiqueta Inexistente"},
        {"Embalagens", "Tipo de Embalagem Clientes Inexistente"},
        {"Roturas_STK", "Rotura Inexistente"},
        {"Nomenclatura_Prod", "Produto Inexistente - Nomenclatura"},
    };
    // One sum over the four tables, 2 + 1 + 1 + 3 = 7 after SetUp. It must be the same at the end,
    // which shows that no value added or removed rows.
    const QString rows = QStringLiteral("SELECT (SELECT COUNT(*) FROM Etiquetas) + (SELECT COUNT(*) FROM TabEmbalagens) "
                                        "+ (SELECT COUNT(*) FROM TabRoturas) + (SELECT COUNT(*) FROM nomenclatura)");
    const qint64 before = db().scalar(rows).toLongLong();
    for (const auto &m : members) {
        for (const QString &value : hostile) {
            SCOPED_TRACE(std::string(m.member) + " " + value.left(12).toStdString());
            dialogs.expectMessage(m.message, MessageAnswer::Ok);
            box->setText(value);
            // Declared inside the loop, because the backslash run below turns it true and the next
            // value has to start with a plain check again.
            bool browse = false;
            run(m.member, browse);
            EXPECT_TRUE(box->text().isEmpty());

            // Starts with an entry so that an empty list afterwards proves two things: the window
            // opened and it listed no row.
            QStringList codes{QStringLiteral("not shown")};
            dialogs.onDialog(window([&](WPesquisaNOVA &w) {
                codes = column(w, 0);
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
            }));
            box->setText(QStringLiteral("\\") + value);
            run(m.member, browse);
            EXPECT_TRUE(codes.isEmpty());
        }
    }
    EXPECT_EQ(db().scalar(rows).toLongLong(), before);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

WK_DB_ENGINES(EtiquetasTest);

} // namespace
} // namespace wk
