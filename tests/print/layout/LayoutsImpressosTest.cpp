// The starting layouts printed end to end on a company made by the program,
// on both engines: each prints its document (and only it) with its names and
// amounts, a closed agency document its shipowner as the customer document
// keeps him and an open one as his record has him; forty agency lines take two pages with the header on both and the
// footer on the last; hostile codes and descriptions select exactly their
// document, print as stored and change nothing in the database.
#include "print/layout/LayoutsFixture.h"

#include "app/CompanySchema.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "print/PrintControl.h"
#include "print/PrintPage.h"
#include "print/WVSPrint.h"
#include "print/layout/PrintDoc_2004.h"
#include "support/CompanyTestEnv.h"
#include "support/ExternalTools.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace wk {
namespace {

namespace fx = layouts_fixture;

QStringList textos(const PrintPage &pagina)
{
    QStringList out;
    for (const PrintItem &i : pagina.items) {
        if (i.kind == PrintItem::Kind::Text && !i.text.isEmpty())
            out << i.text;
    }
    return out;
}

std::string junta(const QStringList &lista)
{
    return lista.join(u'\n').toStdString();
}

class LayoutsImpressosTest : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
        // The euro's code, as a login reads it from the company: amounts in
        // words name their currency.
        euroAntes = Session::instance().strCambioEuro;
        Session::instance().strCambioEuro = QStringLiteral("E");
        pasta = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(pasta->isValid());
    }
    void TearDown() override
    {
        Session::instance().strCambioEuro = euroAntes;
        Orbo::connPrincipal().reset();
        CompanyTestEnv::TearDown();
    }

    // The document printed to the preview with its layout and pairs: the
    // preview's pages as recorded. No message box may come up.
    std::vector<PrintPage> preview(const fx::Documento &doc)
    {
        ScriptedDialogHost dialogs;
        std::vector<PrintPage> paginas;
        dialogs.onDialog([&](QDialog &d) {
            auto *janela = qobject_cast<WVSPrint *>(&d);
            EXPECT_NE(janela, nullptr) << "the preview";
            if (janela) {
                for (int n = 1; n <= janela->VP->pageCount(); ++n)
                    paginas.push_back(janela->VP->page(n));
            }
            return 0;
        });
        PrintDoc_2004 impressao;
        impressao.Imprime(doc.layout, doc.condicao, true, QStringLiteral("E"), doc.mainTable);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << junta(dialogs.failures());
        EXPECT_TRUE(dialogs.shown().isEmpty()) << junta(dialogs.shownTexts());
        EXPECT_EQ(dialogs.pendingDialogs(), 0) << "the preview is shown";
        return paginas;
    }

    // The document printed to a PDF file: the file's text on one line.
    QString pdf(const fx::Documento &doc)
    {
        const QString ficheiro = pasta->filePath(doc.layout + QStringLiteral(".pdf"));
        QFile::remove(ficheiro);
        ScriptedDialogHost dialogs;
        PrintDoc_2004 impressao;
        impressao.Imprime(doc.layout, doc.condicao, true, QStringLiteral("E"), doc.mainTable, {}, {}, {}, {}, {}, {},
                          {}, ficheiro);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << junta(dialogs.shownTexts());
        return test::pdfText(ficheiro).simplified();
    }

    // Every row of every table of the company, sorted, each prefixed with
    // its table's name.
    QStringList despejo()
    {
        QStringList out;
        for (const TableSpec &tabela : CompanySchema::tables()) {
            QStringList linhas = rows(QStringLiteral("SELECT * FROM ") + tabela.name);
            linhas.sort();
            for (const QString &linha : linhas)
                out << tabela.name + u':' + linha;
        }
        return out;
    }

    std::unique_ptr<QTemporaryDir> pasta;
    QString euroAntes;
};

TEST_P(LayoutsImpressosTest, EachStartingLayoutPrintsItsDocumentWithItsNamesAndAmounts)
{
    ASSERT_TRUE(fx::insereDocumentos(company()));
    struct Caso
    {
        const char *nome;
        fx::Documento doc;
        QStringList impressos;
        QStringList ausentes; // of the documents beside it
    };
    const QList<Caso> casos{
        // Closed: the shipowner at the address its closing chose.
        {"agency document",
         fx::documentoAgencia(),
         {"DOCUMENTO DE AGÊNCIA MARÍTIMA", "00000012", "0000000001", "Armadores do Tejo, Lda",
          "Avenida 24 de Julho, 88", "1350-352", "Alcântara", "500000000", "Santa Maria", "Pilotagem", "Reboque",
          "200,00", "250,50", "1.000,00", "1.250,50", "100,00", "Mil Duzentos e Cinquenta Euros e Cinquenta Cêntimos",
          "AbCd-Processado por programa certificado"},
         {"Água", "Amarração", "00000013", "40,00", "75,00", "Rua do Cais, 1", "1000-001"}},
        // Open: the shipowner as his record has him.
        {"open agency document",
         fx::documentoAgenciaAberto(),
         {"DOCUMENTO DE AGÊNCIA MARÍTIMA", "0000000001", "Armadores do Tejo, Lda", "Rua do Cais, 1", "1000-001",
          "Lisboa", "500000000", "Santa Maria", "Amarração", "75,00"},
         {"Pilotagem", "00000012", "Avenida 24 de Julho, 88", "1350-352", "Alcântara",
          "AbCd-Processado por programa certificado"}},
        {"ship-ledger entry",
         fx::lancamentoNavio(),
         {"LANÇAMENTO EM NAVIO", "00000003", "Agência Marítima", "Santa Maria", "Doc. Agência Marítima",
          "1.250,50", "XyZw-Processado por programa certificado"},
         {"00000004", "Outra entrada", "80,00"}},
        {"provisions guide",
         fx::guia(),
         {"GUIA DE ENTREGA DE GÉNEROS", "00000021", "Navio Atlântico", "Arroz agulha", "Azeite virgem", "10,00",
          "1,50", "3,00", "30,00", "6,90", "36,90", "Armazém Geral", "Cais 3"},
         {"00000022", "Sal fino", "0,50"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::vector<PrintPage> paginas = preview(c.doc);
        ASSERT_EQ(paginas.size(), 1u);
        const QStringList impresso = textos(paginas.front());
        for (const QString &t : c.impressos)
            EXPECT_TRUE(impresso.contains(t)) << t.toStdString() << "\n" << junta(impresso);
        for (const QString &t : c.ausentes)
            EXPECT_FALSE(impresso.contains(t)) << t.toStdString();
    }
}

TEST_P(LayoutsImpressosTest, FortyAgencyLinesTakeTwoPagesWithTheHeaderOnBothAndTheFooterOnTheLast)
{
    ASSERT_TRUE(fx::insereDocumentoAgencia(company()));
    QStringList descricoes{QStringLiteral("Pilotagem"), QStringLiteral("Reboque")};
    for (int n = 3; n <= 40; ++n) {
        descricoes << QStringLiteral("Serviço %1").arg(n);
        ASSERT_TRUE(fx::insereLinhaAgencia(company(), QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')),
                                           descricoes.last(), fx::dinheiro("10"), fx::dinheiro("20")));
    }
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE NavlorMov SET Valor = ? WHERE Numero = ?"),
                                  {fx::dinheiro("1500"), QStringLiteral("00000012")}));
    const fx::Documento doc = fx::documentoAgencia();

    const std::vector<PrintPage> paginas = preview(doc);
    ASSERT_EQ(paginas.size(), 2u);
    const QStringList primeira = textos(paginas[0]);
    const QStringList segunda = textos(paginas[1]);
    for (const QString &cabecalho : {QStringLiteral("DOCUMENTO DE AGÊNCIA MARÍTIMA"), QStringLiteral("00000012"),
                                     QStringLiteral("Armadores do Tejo, Lda"), QStringLiteral("Santa Maria")}) {
        EXPECT_TRUE(primeira.contains(cabecalho)) << cabecalho.toStdString();
        EXPECT_TRUE(segunda.contains(cabecalho)) << cabecalho.toStdString();
    }
    for (const QString &rodape : {QStringLiteral("Importância por extenso:"), QStringLiteral("Mil Quinhentos Euros"),
                                  QStringLiteral("1.500,00")}) {
        EXPECT_FALSE(primeira.contains(rodape)) << rodape.toStdString();
        EXPECT_TRUE(segunda.contains(rodape)) << rodape.toStdString();
    }
    // Every line once, in its order, over the two pages.
    QStringList linhas;
    for (const QString &t : primeira + segunda) {
        if (descricoes.contains(t))
            linhas << t;
    }
    EXPECT_EQ(linhas, descricoes);

    const QString texto = pdf(doc);
    for (const QString &esperado :
         {QStringLiteral("00000012"), QStringLiteral("Armadores do Tejo, Lda"), QStringLiteral("Mil Quinhentos Euros")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
}

TEST_P(LayoutsImpressosTest, HostileCodesAndDescriptionsSelectTheirDocumentPrintAsStoredAndChangeNothing)
{
    ASSERT_TRUE(fx::insereDocumentoAgencia(company()));
    // Beside the plain document, one of the same type, number, year and ship
    // for each hostile shipowner code, its line described by the same text.
    for (const HostileInput &input : hostileInputs()) {
        ASSERT_TRUE(fx::insere(company(), QStringLiteral("Clientes"),
                               {{"Codigo", input.text}, {"Descricao", QStringLiteral("Armador ") + input.name}}));
        ASSERT_TRUE(fx::insere(company(), QStringLiteral("NavlorMov"),
                               {{"Cliente", input.text}, {"Navio", QStringLiteral("00001")},
                                {"Tipo", QStringLiteral("FA")}, {"Numero", QStringLiteral("00000012")},
                                {"Ano", QStringLiteral("2026")}, {"Data", QStringLiteral("2026-01-05")},
                                {"Cambio", QStringLiteral("E")}, {"Valor", fx::dinheiro("10")}}));
        ASSERT_TRUE(fx::insere(company(), QStringLiteral("NavlorMovItem"),
                               {{"Codigo", QStringLiteral("H01")}, {"Descricao", input.text},
                                {"Despesa", fx::dinheiro("0")}, {"Receita", fx::dinheiro("10")},
                                {"Tipo", QStringLiteral("FA")}, {"Numero", QStringLiteral("00000012")},
                                {"Ano", QStringLiteral("2026")}, {"Data", QStringLiteral("2026-01-05")},
                                {"Cliente", input.text}, {"Navio", QStringLiteral("00001")}}));
    }
    const QStringList antes = despejo();

    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        fx::Documento doc = fx::documentoAgencia();
        for (CondicaoImpressao::Campo &campo : doc.condicao.campos) {
            if (campo.coluna == u"Cliente")
                campo.valor = input.text;
        }
        const std::vector<PrintPage> paginas = preview(doc);
        ASSERT_EQ(paginas.size(), 1u);
        const QStringList impresso = textos(paginas.front());
        EXPECT_TRUE(impresso.contains(QStringLiteral("Armador ") + input.name)) << junta(impresso);
        EXPECT_EQ(impresso.count(QStringLiteral("H01")), 1) << "its one line";
        for (const QString &outro : {QStringLiteral("Pilotagem"), QStringLiteral("Reboque"),
                                     QStringLiteral("Armadores do Tejo, Lda")})
            EXPECT_FALSE(impresso.contains(outro)) << outro.toStdString();
        // The code in the header and the line's description: each as stored,
        // or its start where the item's width cuts it.
        QStringList comoGuardado;
        for (const QString &t : impresso) {
            QString semReticencias = t;
            while (semReticencias.endsWith(u'.'))
                semReticencias.chop(1);
            if (!semReticencias.isEmpty() && input.text.startsWith(semReticencias))
                comoGuardado << t;
        }
        ASSERT_EQ(comoGuardado.size(), 2) << junta(impresso);
        if (input.text.size() < 20) {
            EXPECT_EQ(comoGuardado, (QStringList{input.text, input.text}));
        } else {
            // The narrow code is cut shorter than the wide description.
            EXPECT_LT(comoGuardado[0].size(), comoGuardado[1].size());
            EXPECT_LT(comoGuardado[1].size(), input.text.size());
        }
        // The other hostile documents' lines are not printed.
        for (const HostileInput &outro : hostileInputs()) {
            if (outro.text != input.text) {
                EXPECT_FALSE(impresso.contains(QStringLiteral("Armador ") + outro.name)) << outro.name;
            }
        }
    }
    // The plain document still prints its own.
    const QStringList plano = textos(preview(fx::documentoAgencia()).at(0));
    EXPECT_TRUE(plano.contains(QStringLiteral("Pilotagem")));
    EXPECT_FALSE(plano.contains(QStringLiteral("H01")));

    EXPECT_EQ(despejo(), antes) << "printing writes nothing";
}

WK_DB_ENGINES(LayoutsImpressosTest);

} // namespace
} // namespace wk
