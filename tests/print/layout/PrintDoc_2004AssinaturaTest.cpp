// The signature check before a layout print: a certified document whose
// signature no longer holds is neither numbered nor printed.
#include "certify/AssinaturaTestEnv.h"
#include "platform/ScriptedDialogHost.h"
#include "print/layout/PrintDoc_2004.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace wk {
namespace {

class PrintDoc_2004AssinaturaTest : public AssinaturaTestEnv
{
};

TEST_P(PrintDoc_2004AssinaturaTest, ADocumentWhoseSignatureFailsIsNeitherNumberedNorPrinted)
{
    tipoMov(QStringLiteral("FA"), 1);
    Documento documento;
    // Fills documento with the key, date and total of the signed document, which the prints and
    // the restoring of the total below use.
    ASSERT_TRUE(assina(Livro::Clientes, documento));
    exec(QStringLiteral("DELETE FROM PCampos"));
    exec(QStringLiteral("DELETE FROM PDocumentos"));
    // With the layout's counter off no question is asked, and the number can come only from the
    // print history.
    exec(QStringLiteral("INSERT INTO PDocumentos (Codigo, Nome, MainTable, ActivaContador, TPapelSt)"
                        " VALUES ('03', 'Factura', 'MovCliente', '0', 1)"));
    exec(QStringLiteral("INSERT INTO PCampos (ID, codigodoc, posdoc, tipo, enabled, fieldid)"
                        " VALUES (1, '03', 0, 1, 1, 'MovCliente.Numero')"));
    CondicaoImpressao condicao;
    condicao.campos = {{QStringLiteral("Tipo"), documento.tipo},
                       {QStringLiteral("Numero"), documento.numero},
                       {QStringLiteral("Ano"), QStringLiteral("2011")}};
    QTemporaryDir pasta;
    // Each call uses a new PrintDoc_2004, so nothing carries over from the refused print to the
    // accepted one. The type, number, year and date are handed over besides the conditions because
    // the history is keyed by them.
    const auto imprime = [&](const QString &ficheiro) {
        PrintDoc_2004 doc;
        doc.Imprime(QStringLiteral("03"), condicao, true, QStringLiteral("E"), QStringLiteral("MovCliente"), {}, {},
                    {}, documento.tipo, documento.numero, QStringLiteral("2011"), documento.data, ficheiro);
    };
    // Counts the rows of the whole history table, so a number given under another key would show
    // as well.
    const auto historico = [&] {
        return principal().scalar(QStringLiteral("SELECT COUNT(*) FROM MovHistPrintDoc")).toInt();
    };

    // The total changed after signing.
    exec(QStringLiteral("UPDATE MovCliente SET TotalDoc = 1 WHERE Numero = ?"), {documento.numero});
    {
        // The block ends this dialog host before the one for the second print is created.
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Não pode Imprimir este Documento porque a Assinatura não é Válida!\r\n"
                                             "Por favor contacte o seu administrador."),
                              MessageAnswer::Ok);
        const QString ficheiro = pasta.filePath(QStringLiteral("alterado.pdf"));
        imprime(ficheiro);
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_FALSE(QFile::exists(ficheiro));
        // No history row: the check comes before the numbering, so a refused print uses up no
        // number.
        EXPECT_EQ(historico(), 0);
    }

    // As signed: numbered and printed.
    exec(QStringLiteral("UPDATE MovCliente SET TotalDoc = ? WHERE Numero = ?"),
         {QVariant::fromValue(documento.total), documento.numero});
    // No message is scripted here, so a refusal would show up in the list of boxes shown.
    ScriptedDialogHost dialogs;
    const QString ficheiro = pasta.filePath(QStringLiteral("assinado.pdf"));
    imprime(ficheiro);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(ficheiro));
    EXPECT_EQ(historico(), 1);
}

WK_DB_ENGINES(PrintDoc_2004AssinaturaTest);

} // namespace
} // namespace wk
