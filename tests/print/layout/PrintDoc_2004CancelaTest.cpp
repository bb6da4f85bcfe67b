// A layout print whose progress window was cancelled before its first
// section: no section is drawn and the empty document is delivered; not
// cancelled, the same print draws its document. On both engines.
#include "DocumentoLayoutTestEnv.h"
#include "platform/ScriptedDialogHost.h"
#include "print/PrintControl.h"
#include "print/WVSPrint.h"
#include "print/WVSProcessando.h"
#include "print/layout/PrintDoc_2004.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

class PrintDoc_2004CancelaTest : public DocumentoLayoutTestEnv
{
};

TEST_P(PrintDoc_2004CancelaTest, CancelBeforeTheFirstSectionDeliversTheEmptyDocument)
{
    layout({.codigo = "11", .mainTable = "NavlorMov"});
    item("11", {.id = 1, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
    // The document exists in the database, so an empty page in the cancelled case comes from the
    // cancelling and not from a missing row.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data)"
                                                 " VALUES ('C1', 'N1', 'DA', '00000001', '2024', ?)"),
                                  {QStringLiteral("2024-05-06")}))
        << company().lastError().description().toStdString();

    struct Row
    {
        const char *name;
        bool cancelado;
        QStringList textos;
    };
    // Both rows expect one page; they differ only in the texts on it.
    const Row rows[] = {
        {"not cancelled", false, {QStringLiteral("00000001")}},
        {"cancelled", true, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The button is pressed before Imprime is called, so the print finds the cancel already
        // made when it reaches its first section.
        if (row.cancelado) {
            // The progress window on screen, "&Cancelar" pressed.
            ASSERT_TRUE(WVSProcessando::ActInfo(QStringLiteral("Imprimindo Página 1"), QStringLiteral("Outro")));
            QTest::mouseClick(WVSProcessando::instance()->cmdCancelar, Qt::LeftButton);
        }
        ScriptedDialogHost dialogs;
        // Stays -1 if the preview is not opened, which tells that apart from a document without
        // pages.
        int paginas = -1;
        QStringList textos;
        // The texts are copied while the preview is open, as the checks run after Imprime has
        // returned.
        dialogs.onDialog([&](QDialog &d) {
            auto *janela = qobject_cast<WVSPrint *>(&d);
            EXPECT_NE(janela, nullptr);
            // An EXPECT does not leave the function, so a dialog of another class has to be turned
            // away here before it is used.
            if (!janela)
                return 0;
            paginas = janela->VP->pageCount();
            for (int pagina = 1; pagina <= paginas; ++pagina)
                for (const PrintItem &i : janela->VP->page(pagina).items)
                    if (i.kind == PrintItem::Kind::Text)
                        textos << i.text;
            return 0;
        });
        CondicaoImpressao condicao;
        condicao.campos = {{QStringLiteral("Numero"), QStringLiteral("00000001")}};
        PrintDoc_2004 doc;
        doc.Imprime("11", condicao, true, "E", "NavlorMov");
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0) << "the document is delivered to the preview";
        EXPECT_EQ(paginas, 1);
        EXPECT_EQ(textos, row.textos);
        // Checked in both cases: a window left loaded would carry its cancelled state into the
        // next print.
        EXPECT_FALSE(WVSProcessando::isLoaded()) << "the progress window is closed";
    }
}

WK_DB_ENGINES(PrintDoc_2004CancelaTest);

} // namespace
} // namespace wk
