// The agency document printed before and after its closing, on both engines:
// open, it shows the shipowner as his record has him; closed at a further
// address chosen at the closing, the preview and the PDF show that address
// and the name and taxpayer number the customer document keeps, whatever his
// record says afterwards.
#include "EncerramentoTestEnv.h"

#include "agency/ImpressaoDocumentoAgencia.h"
#include "data/MoradasPicker.h"
#include "platform/ScriptedDialogHost.h"
#include "print/layout/PrintDoc_2004.h"
#include "support/ExternalTools.h"
#include "support/VistaPrevia.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace wk {
namespace {

using Estado = EncerramentoDocumento::Estado;

class EncerramentoImpressaoTest : public EncerramentoTestEnv
{
protected:
    void SetUp() override
    {
        EncerramentoTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The shipowner's further address 002, which the address book gives
        // the closing.
        exec(QStringLiteral("INSERT INTO ClientesMoradas (Cliente, Codigo, deferencia, morada, local, codpost) "
                            "VALUES (?, '002', 'Ao cuidado de', 'Avenida 24 de Julho, 88', 'Alcântara', '1350-352')"),
             {QString::fromLatin1(kCliente)});
        MoradasPicker::setClientPicker([this](const QString &codigo, bool) {
            pedidos << codigo;
            return QStringLiteral("002");
        });
    }
    void TearDown() override
    {
        MoradasPicker::setClientPicker({});
        EncerramentoTestEnv::TearDown();
    }

    // What selects the document's lines for its layout, as "&Imprimir" of
    // the document form gives it: open (no number and date) or closed.
    static CondicaoImpressao condicao(const QString &numero, const QString &data)
    {
        ImpressaoDocumentoAgencia::Documento d;
        d.Tipo = QStringLiteral("FA");
        d.Numero = numero;
        d.Data = data;
        d.Cliente = QString::fromLatin1(kCliente);
        d.Navio = QString::fromLatin1(kNavio);
        return ImpressaoDocumentoAgencia::Condicao(d);
    }

    // The document printed with the starting layout "01" to the preview: the
    // texts of its pages. No message box may come up.
    static QStringList vista(const CondicaoImpressao &c)
    {
        ScriptedDialogHost dialogs;
        QStringList textos;
        dialogs.onDialog(test::leVistaPrevia(&textos));
        PrintDoc_2004 impressao;
        impressao.Imprime(QStringLiteral("01"), c, true, QStringLiteral("E"), QStringLiteral("NavlorMovItem"));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0) << "the preview is shown";
        return textos;
    }

    // The same to a PDF file: the file's text on one line.
    static QString pdf(const CondicaoImpressao &c)
    {
        QTemporaryDir pasta;
        EXPECT_TRUE(pasta.isValid());
        const QString ficheiro = pasta.filePath(QStringLiteral("documento.pdf"));
        ScriptedDialogHost dialogs;
        PrintDoc_2004 impressao;
        impressao.Imprime(QStringLiteral("01"), c, true, QStringLiteral("E"), QStringLiteral("NavlorMovItem"), {}, {},
                          {}, {}, {}, {}, {}, ficheiro);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(QFile::exists(ficheiro));
        return test::pdfText(ficheiro).simplified();
    }

    QStringList pedidos;
};

TEST_P(EncerramentoImpressaoTest, TheClosedDocumentPrintsTheNameAndAddressItsClosingStored)
{
    const QStringList proprios{QStringLiteral("Armador Atlântico, Lda"), QStringLiteral("Rua do Cais, 1"),
                               QStringLiteral("1000-001"), QStringLiteral("Lisboa"), QStringLiteral("501234567")};
    const QStringList daMorada002{QStringLiteral("Avenida 24 de Julho, 88"), QStringLiteral("1350-352"),
                                  QStringLiteral("Alcântara")};

    // Open: the shipowner's own address, from his record.
    const QStringList aberto = vista(condicao({}, {}));
    for (const QString &t : proprios)
        EXPECT_TRUE(aberto.contains(t)) << t.toStdString() << " in\n" << aberto.join(u'\n').toStdString();
    for (const QString &t : daMorada002)
        EXPECT_FALSE(aberto.contains(t)) << t.toStdString();

    // Closed at the further address chosen in the address book.
    const EncerramentoDocumento::Dados d = dados();
    EXPECT_EQ(pedidos, QStringList{QString::fromLatin1(kCliente)});
    const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(d);
    ASSERT_EQ(r.estado, Estado::Encerrado) << r.lngNumeroErro << " " << r.strDescricaoErro.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Descricao, CodigoMorada, Morada, Local, CodPostal, Contribuinte "
                                  "FROM MovCliente")),
              QStringList{QStringLiteral("Armador Atlântico, Lda|002|Avenida 24 de Julho, 88|Alcântara|1350-352|"
                                         "501234567")});
    // The record changes afterwards; the document keeps what it stored.
    exec(QStringLiteral("UPDATE Clientes SET Descricao = 'Armador Renomeado', Morada = 'Rua Nova, 5', "
                        "CodPost = '4000-001', Local = 'Porto', Contribuinte = '509999990'"));

    const CondicaoImpressao fechado = condicao(QStringLiteral("00000001"), QStringLiteral("15-01-2024"));
    const QStringList impresso = vista(fechado);
    for (const QString &t : QStringList{QStringLiteral("00000001"), QStringLiteral("Armador Atlântico, Lda"),
                                        QStringLiteral("501234567")}
                                + daMorada002)
        EXPECT_TRUE(impresso.contains(t)) << t.toStdString() << " in\n" << impresso.join(u'\n').toStdString();
    for (const char *t : {"Rua do Cais, 1", "1000-001", "Armador Renomeado", "Rua Nova, 5", "4000-001", "Porto",
                          "509999990"})
        EXPECT_FALSE(impresso.contains(QString::fromUtf8(t))) << t;

    const QString texto = pdf(fechado);
    for (const char *t : {"Armador Atlântico, Lda", "Avenida 24 de Julho, 88", "1350-352"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << " in\n" << texto.toStdString();
    for (const char *t : {"Rua do Cais", "Renomeado", "Rua Nova"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(t))) << t;
}

WK_DB_ENGINES(EncerramentoImpressaoTest);

} // namespace
} // namespace wk
