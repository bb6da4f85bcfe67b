// "Documentos em Aberto" on both engines: the open documents in their order
// with their dates and names, a double-click handing the chosen shipowner and
// ship to the document form, "&Refresh".
#include "DocumentosFechadosTestEnv.h"

#include "agency/AgencyForms.h"
#include "agency/frmMovNavlorAbertos.h"
#include "data/ListView.h"
#include "session/GatedForms.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include <memory>

namespace wk {
namespace {

// Adds to the shared environment a way to read the list as text and to double-click a row, and
// clears the form's document hook after each test.
class frmMovNavlorAbertosTest : public DocumentosFechadosTestEnv
{
protected:
    void TearDown() override
    {
        // The hook is static and may hold a lambda with references to a finished test's variables,
        // so it is emptied before another test could call it.
        frmMovNavlorAbertos::setAbreDocumento({});
        DocumentosFechadosTestEnv::TearDown();
    }

    // Each list row's cells joined by "|".
    static QStringList linhas(const QTreeWidget *lista)
    {
        QStringList out;
        for (int r = 0; r < lista->topLevelItemCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < 7; ++c)
                celulas << lista->topLevelItem(r)->text(c);
            out << celulas.join(u'|');
        }
        return out;
    }

    static void duploClique(QTreeWidget *lista, int linha)
    {
        QTreeWidgetItem *item = lista->topLevelItem(linha);
        // visualItemRect() gives viewport coordinates, so the clicks below go to the viewport and
        // not to the tree widget itself.
        const QRect caixa = lista->visualItemRect(item);
        // The press of the first click, then the second click's double click.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, caixa.center());
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, caixa.center());
        // Lets anything the double-click posted run before the caller looks at the result.
        QCoreApplication::processEvents();
    }
};

TEST_P(frmMovNavlorAbertosTest, ListsTheOpenDocumentsInOrderAndHandsTheChosenOneToTheDocumentForm)
{
    // A code with no row in Clientes: its document must still be listed, with the name left blank.
    const QString estrangeiro = QStringLiteral("9999999999");
    // Quotes, the wildcards % and _, and Greek and Chinese letters, to show that a name gets from
    // the database to the cell unchanged.
    const QString hostil = QStringLiteral("O'Neil 100%_ \"Ελλάδα\" 船务");
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES ('0000000002', ?)"), {hostil});
    // Inserted as FA, FA, AD, FA; the list is expected to put the AD document first and then the
    // three FA ones in the order they were added.
    insereAberto(QStringLiteral("FA"), {QStringLiteral("Um")});
    insereAberto(QStringLiteral("FA"), {QStringLiteral("Dois")}, QStringLiteral("0000000002"));
    insereAberto(QStringLiteral("AD"), {QStringLiteral("Três")});
    insereAberto(QStringLiteral("FA"), {QStringLiteral("Quatro")}, estrangeiro, QStringLiteral("00099"));
    // A closed document, which must stay out of the list: four rows are expected, not five.
    insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"));

    // The agency's forms installed (their own hook too), then the test's hook.
    AgencyForms::install();
    QList<std::pair<QString, QString>> abertos;
    // Has to come after install(), which sets a hook of its own and would replace this one.
    frmMovNavlorAbertos::setAbreDocumento(
        [&abertos](const QString &cliente, const QString &navio) { abertos.append({cliente, navio}); });
    std::unique_ptr<QWidget> janela(GatedForms::create(frmMovNavlorAbertos::kNome));
    // Only a typed view of the window; `janela` keeps the ownership.
    auto *form = qobject_cast<frmMovNavlorAbertos *>(janela.get());
    ASSERT_NE(form, nullptr) << "the menu opens the open documents window";
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Documentos em Aberto"));
    EXPECT_EQ(form->cmdRefresh->text(), QStringLiteral("&Refresh"));
    EXPECT_TRUE(form->cmdRefresh->font().bold());

    QStringList cabecalhos;
    for (int c = 0; c < 7; ++c)
        cabecalhos << ListView::headerText(form->lvwLista, c);
    EXPECT_EQ(cabecalhos, (QStringList{QStringLiteral("Tipo"), QStringLiteral("Número"), QStringLiteral("Ano"),
                                       QStringLiteral("Data Entrada"), QStringLiteral("Data Saida"),
                                       QStringLiteral("Armador"), QStringLiteral("Navio")}));
    // An open document has no number or year yet, so those two cells are empty: "FA" followed by
    // this reads type, nothing, nothing, entry date, exit date.
    const QString datas = QStringLiteral("|||01-03-2026|05-03-2026|");
    const QStringList esperadas{
        QStringLiteral("AD") + datas + kArmador + QStringLiteral(" - ") + kNomeArmador + u'|' + kNavio
            + QStringLiteral(" - ") + kNomeNavio,
        QStringLiteral("FA") + datas + kArmador + QStringLiteral(" - ") + kNomeArmador + u'|' + kNavio
            + QStringLiteral(" - ") + kNomeNavio,
        QStringLiteral("FA") + datas + QStringLiteral("0000000002 - ") + hostil + u'|' + kNavio + QStringLiteral(" - ")
            + kNomeNavio,
        QStringLiteral("FA") + datas + estrangeiro + QStringLiteral(" - |00099 - "),
    };
    // Compared as one text, so both the order and each cell count, and a failure prints readable
    // rows.
    EXPECT_EQ(linhas(form->lvwLista).join(u'\n').toStdString(), esperadas.join(u'\n').toStdString());

    // Rows count from 0, so these are the third and fourth documents. The hook must get the bare
    // codes, without the names shown beside them, even when the codes are unknown.
    duploClique(form->lvwLista, 2);
    duploClique(form->lvwLista, 3);
    EXPECT_EQ(abertos, (QList<std::pair<QString, QString>>{{QStringLiteral("0000000002"), kNavio},
                                                          {estrangeiro, QStringLiteral("00099")}}));

    // The list is a snapshot: a document closed meanwhile stays until
    // "&Refresh", which reads the list again.
    executa(QStringLiteral("UPDATE NavlorMov SET Numero = '00000009', Ano = '2026', Data = '2026-03-20' "
                           "WHERE Tipo = 'AD'"));
    EXPECT_EQ(form->lvwLista->topLevelItemCount(), 4);
    QTest::mouseClick(form->cmdRefresh, Qt::LeftButton);
    // mid(1) drops the AD row, the first one expected, which has just been given a number.
    EXPECT_EQ(linhas(form->lvwLista).join(u'\n').toStdString(), esperadas.mid(1).join(u'\n').toStdString());
}

TEST_P(frmMovNavlorAbertosTest, WithoutOpenDocumentsTheListIsEmptyAndADoubleClickDoesNothing)
{
    // The only document is a closed one, so the empty list comes from the filter and not from an
    // empty table.
    insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"));
    int chamadas = 0;
    frmMovNavlorAbertos::setAbreDocumento([&chamadas](const QString &, const QString &) { ++chamadas; });
    frmMovNavlorAbertos form;
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.lvwLista->topLevelItemCount(), 0);
    EXPECT_EQ(form.lvwLista->columnCount(), 7);
    // Called directly and then through a real double-click on the empty area: with no row under
    // it, neither may reach the hook.
    form.lvwLista_DblClick();
    QTest::mouseDClick(form.lvwLista->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(chamadas, 0);
}

WK_DB_ENGINES(frmMovNavlorAbertosTest);

} // namespace
} // namespace wk
