// The printing windows end to end through the program's wiring, on both
// engines, with a private CUPS server of two queues: the office printer (the
// server's default, printing to nowhere) and the test's PDF queue. The
// supervisor logs in and makes the PDF queue the program's printer in
// "Definir Impressoras", leaving the server's default alone. Then a closed
// agency document and a ship-ledger entry are printed through the print
// routine of the document forms, to the screen: the print options propose
// the document's layout and the chosen printer, the preview shows the
// document, its find marks a name and turns the preview to it, and Ctrl+I
// prints the document to the PDF queue, which holds its texts and no mark.
#include "AppCupsFlow.h"

#include "common/Session.h"
#include "common/WAlert1.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "print/ImpressaoDocumento.h"
#include "print/PrintControl.h"
#include "print/PrintPage.h"
#include "print/WVSFind.h"
#include "print/WVSPrint.h"
#include "print/frmImpVias.h"
#include "print/frmPrintDlg.h"
#include "support/CupsTestServer.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace wk {
namespace {

const QString kArmador = QStringLiteral("Armador Atlântico, Lda");
const QString kNavio = QStringLiteral("Estrela do Mar");

QVariant dinheiro(const char *valor)
{
    return QVariant::fromValue(Money::fromText(QString::fromLatin1(valor)));
}

// The texts of a page of the preview, in the order they were placed.
QStringList textos(const PrintPage &pagina)
{
    QStringList out;
    for (const PrintItem &item : pagina.items)
        if (item.kind == PrintItem::Kind::Text && !item.text.isEmpty())
            out << item.text;
    return out;
}

// The red pixels of a PDF's pages drawn without smoothing (the find's mark
// is a red outline; the layouts print in black and greys).
int pixeisVermelhos(const QString &pdf)
{
    QTemporaryDir pasta;
    EXPECT_TRUE(pasta.isValid());
    test::runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-aa"),
                                               QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                               pdf, pasta.filePath(QStringLiteral("pagina"))});
    const QFileInfoList paginas = QDir(pasta.path()).entryInfoList({QStringLiteral("pagina*.ppm")}, QDir::Files);
    EXPECT_FALSE(paginas.isEmpty()) << "pdftoppm drew no page";
    int vermelhos = 0;
    for (const QFileInfo &ficheiro : paginas) {
        const QImage imagem(ficheiro.filePath());
        EXPECT_FALSE(imagem.isNull()) << ficheiro.filePath().toStdString();
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x) {
                const QColor cor = imagem.pixelColor(x, y);
                if (cor.red() > 160 && cor.green() < 100 && cor.blue() < 100)
                    ++vermelhos;
            }
    }
    return vermelhos;
}

// Types a text into a box key by key, accented letters too (QTest's own
// typing takes only ASCII).
void escreve(QLineEdit *caixa, const QString &texto)
{
    for (const QChar letra : texto)
        QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, QString(letra), Qt::NoModifier);
}

int paginasDoPdf(const QString &pdf)
{
    const QString info = QString::fromUtf8(test::runTool(QStringLiteral("pdfinfo"), {pdf}));
    for (const QString &linha : info.split(u'\n'))
        if (linha.startsWith(QStringLiteral("Pages:")))
            return linha.mid(6).trimmed().toInt();
    return -1;
}

class AppPrintFlow : public AppCupsFlow
{
protected:
    void SetUp() override
    {
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        AppCupsFlow::SetUp();
    }

    static QString impressoraDoPrograma()
    {
        return SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("Impressoras"),
                                    QStringLiteral("Padrao"));
    }

    // The server's default as the lpstat command reports it.
    static QString padraoDoServidor()
    {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), cups->socketPath(), QStringLiteral("-d")});
        lpstat.waitForFinished(30000);
        return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).section(QLatin1Char(':'), 1).trimmed();
    }

    // The documents as the agency's forms leave them: the agency document
    // FA 00000007/2026 of the shipowner and the ship, closed under the
    // customer document's type, number and year, with forty lines (two
    // pages); the ship-ledger entry AG 00000003/2026 of the same ship, whose
    // type prints with layout "02".
    void escreveDocumentos()
    {
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES ('0000000001', ?)"), {kArmador}));
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES ('00024', ?)"), {kNavio}));
        const QVariant total = dinheiro("1500");
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data, Codigo, Descricao, Afecta, Modulo, "
                           "Utilizador, Valor, TotalDoc, SaldoDoc) VALUES ('FA', '00000007', '2026', '2026-03-15', "
                           "'0000000001', ?, 'D+', 'CL', '01', ?, ?, ?)"),
            {kArmador, total, total, total}));
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, Cambio, CallingPort, "
                           "Adiantamento, Valor, Utilizador) VALUES ('0000000001', '00024', 'FA', '00000007', '2026', "
                           "'2026-03-15', 'E', 'Lisboa', ?, ?, '01')"),
            {dinheiro("200"), total}));
        for (int n = 1; n <= 40; ++n) {
            const QString descricao = n == 1   ? QStringLiteral("Pilotagem")
                                      : n == 2 ? QStringLiteral("Reboque")
                                               : QStringLiteral("Serviço %1").arg(n);
            ASSERT_TRUE(company().execute(
                QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, Numero, Ano, "
                               "Data, Cliente, Navio, Utilizador) VALUES (?, ?, 0, ?, 'FA', '00000007', '2026', "
                               "'2026-03-15', '0000000001', '00024', '01')"),
                {QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')), descricao, dinheiro("37.5")}));
        }

        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta, Papel) VALUES ('AG', ?, 'R', '02')"),
            {QStringLiteral("Lançamentos da Agência")}));
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta, Observa, "
                           "Descricao) VALUES ('00024', 'AG', '00000003', '2026', '2026-03-15', ?, 'R', ?, ?)"),
            {dinheiro("1250.5"), QStringLiteral("Escala de Março"), QStringLiteral("Pilotagem e reboque.")}));
    }

    // "Utilitários > Definir Impressoras": the chooser lists the server's
    // printers with the server's default selected (the program has no
    // printer of its own yet); the PDF queue is chosen.
    void defineImpressoraDoPrograma()
    {
        ScriptedDialogHost dialogs;
        QStringList listadas;
        QString proposta;
        definirImpressoras(dialogs, [&](frmPrintDlg &escolha) {
            EXPECT_EQ(escolha.windowTitle(), QStringLiteral("Impressoras Disponíveis"));
            for (int i = 0; i < escolha.lstLista->count(); ++i)
                listadas << escolha.lstLista->item(i)->text();
            if (escolha.lstLista->currentItem())
                proposta = escolha.lstLista->currentItem()->text();
            escolha.lstLista->setCurrentRow(int(listadas.indexOf(CupsTestServer::queueName())));
        });
        if (HasFatalFailure())
            return;
        EXPECT_EQ(listadas, (QStringList{kEscritorio, CupsTestServer::queueName()}));
        EXPECT_EQ(proposta, kEscritorio);
        EXPECT_FALSE(frmPrintDlg::isLoaded()) << "unloaded by the menu entry";
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }

};

// One document printed through the routine of the document forms.
struct Caso
{
    const char *nome;
    ImpressaoDocumento::Pedido pedido;
    QString layout;           // proposed by "Definições de Impressão"
    int paginas;              // of the preview and of the printed PDF
    QString procurado;        // typed into the find
    QList<int> encontrado;    // the page of each press of "&Procurar"
    QStringList textos;       // in the preview and in the printed PDF
};

TEST_P(AppPrintFlow, TheSupervisorsPrinterGetsTheDocumentsPreviewedAndFoundOnTheScreen)
{
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    escreveDocumentos();
    if (HasFatalFailure())
        return;

    defineImpressoraDoPrograma();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(impressoraDoPrograma(), CupsTestServer::queueName());
    EXPECT_EQ(padraoDoServidor(), kEscritorio) << "the system's default is left alone";

    ImpressaoDocumento::Pedido agencia;
    agencia.strTipoMov = QStringLiteral("FA");
    agencia.condicao.campos = {{QStringLiteral("Numero"), QStringLiteral("00000007")},
                               {QStringLiteral("Tipo"), QStringLiteral("FA")},
                               {QStringLiteral("Ano"), QStringLiteral("2026")},
                               {QStringLiteral("Cliente"), QStringLiteral("0000000001")},
                               {QStringLiteral("Navio"), QStringLiteral("00024")}};
    agencia.condicao.ordem = {QStringLiteral("NumRegisto")};
    ImpressaoDocumento::Pedido lancamento;
    lancamento.strMainTable_ = QStringLiteral("NavlorMovNavios");
    lancamento.strDocumento = rows(QStringLiteral("SELECT Papel FROM NavlorTipos WHERE Codigo = 'AG'")).value(0);
    lancamento.strMainTable = QStringLiteral("NavlorMovNavios");
    lancamento.condicao.campos = {{QStringLiteral("Numero"), QStringLiteral("00000003")},
                                  {QStringLiteral("Tipo"), QStringLiteral("AG")},
                                  {QStringLiteral("Ano"), QStringLiteral("2026")}};
    lancamento.condicao.ordem = {QStringLiteral("NumRegisto")};

    const Caso casos[] = {
        {"closed agency document",
         agencia,
         QStringLiteral("01"),
         2,
         kArmador,
         {1, 2},
         {QStringLiteral("00000007"), kArmador, kNavio, QStringLiteral("Pilotagem"), QStringLiteral("Serviço 40"),
          QStringLiteral("1.500,00"), QStringLiteral("Mil Quinhentos Euros")}},
        {"ship-ledger entry",
         lancamento,
         QStringLiteral("02"),
         1,
         kNavio,
         {1},
         {QStringLiteral("00000003"), kNavio, QStringLiteral("Lançamentos da Agência"),
          QStringLiteral("Escala de Março"), QStringLiteral("1.250,50")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        cups->clearOutput();
        ScriptedDialogHost dialogs;

        // "Modo de Impressão": "Ecran".
        dialogs.onDialog([](QDialog &d) {
            auto *alerta = dynamic_cast<WAlert1 *>(&d);
            EXPECT_NE(alerta, nullptr) << "the print mode";
            if (!alerta)
                return int(QDialog::Rejected);
            EXPECT_EQ(alerta->windowTitle(), QStringLiteral("Modo de Impressão"));
            EXPECT_EQ(alerta->List1->item(1)->text(), QStringLiteral("Ecran"));
            alerta->List1->setCurrentRow(1);
            QTest::mouseClick(alerta->GravarG, Qt::LeftButton);
            return d.result();
        });

        // "Definições de Impressão": the document's layout, one locked copy
        // and the program's printer; confirmed.
        dialogs.onDialog([&caso](QDialog &d) {
            auto *opcoes = dynamic_cast<frmImpVias *>(&d);
            EXPECT_NE(opcoes, nullptr) << "the print options";
            if (!opcoes)
                return int(QDialog::Rejected);
            EXPECT_EQ(opcoes->windowTitle(), QStringLiteral("Definições de Impressão"));
            EXPECT_EQ(opcoes->txtPapel->text(), caso.layout);
            EXPECT_EQ(opcoes->txtVias->text(), QStringLiteral("1"));
            EXPECT_FALSE(opcoes->txtVias->isEnabled());
            const QTreeWidgetItem *impressora = opcoes->lvwImpressora->currentItem();
            EXPECT_TRUE(impressora && impressora->isSelected()
                        && impressora->text(0) == CupsTestServer::queueName());
            QTest::mouseClick(opcoes->cmdFechar, Qt::LeftButton);
            return d.result();
        });

        // The preview: the document; its find; Ctrl+I; Esc.
        int paginasMostradas = 0;
        dialogs.onDialog([&](QDialog &d) {
            auto *janela = dynamic_cast<WVSPrint *>(&d);
            EXPECT_NE(janela, nullptr) << "the preview";
            if (!janela)
                return int(QDialog::Rejected);
            PrintControl &vp = *janela->VP;
            paginasMostradas = vp.pageCount();
            EXPECT_EQ(janela->fraButPag->title(), QStringLiteral("Página 1 de %1").arg(caso.paginas));
            QStringList mostrado;
            std::vector<std::size_t> itens;
            for (int pagina = 1; pagina <= vp.pageCount(); ++pagina) {
                mostrado << textos(vp.page(pagina));
                itens.push_back(vp.page(pagina).items.size());
            }
            for (const QString &texto : caso.textos)
                EXPECT_TRUE(mostrado.contains(texto)) << texto.toStdString() << "\n"
                                                      << mostrado.join(u'\n').toStdString();

            dialogs.onDialog([&](QDialog &f) {
                auto *procura = dynamic_cast<WVSFind *>(&f);
                EXPECT_NE(procura, nullptr) << "the find";
                if (!procura)
                    return int(QDialog::Rejected);
                EXPECT_EQ(procura->txtPagIni->text(), QStringLiteral("1"));
                EXPECT_EQ(procura->txtPagFim->text(), QString::number(caso.paginas));
                procura->chkMarca->setChecked(true);
                escreve(procura->txtTexto, caso.procurado);
                EXPECT_EQ(procura->txtTexto->text(), caso.procurado);
                for (int pagina : caso.encontrado) {
                    QTest::mouseClick(procura->cmdProcurar, Qt::LeftButton);
                    EXPECT_EQ(vp.previewPage(), pagina);
                    EXPECT_EQ(janela->fraButPag->title(),
                              QStringLiteral("Página %1 de %2").arg(pagina).arg(caso.paginas));
                    EXPECT_EQ(vp.previewMarkPage(), pagina);
                    EXPECT_FALSE(vp.previewMark().isNull());
                    EXPECT_EQ(vp.previewMark(), vp.matchBox());
                }
                QTest::mouseClick(procura->cmdCancelar, Qt::LeftButton);
                return f.result();
            });
            QTest::keyClick(&vp, Qt::Key_P, Qt::ControlModifier);

            // The mark stays on the preview only.
            EXPECT_EQ(vp.previewMarkPage(), caso.encontrado.last());
            for (int pagina = 1; pagina <= vp.pageCount(); ++pagina)
                EXPECT_EQ(vp.page(pagina).items.size(), itens[std::size_t(pagina - 1)]) << "page " << pagina;

            QTest::keyClick(&vp, Qt::Key_I, Qt::ControlModifier);
            QTest::keyClick(&vp, Qt::Key_Escape);
            return d.result();
        });

        EXPECT_TRUE(ImpressaoDocumento::Imprime(caso.pedido));
        EXPECT_EQ(paginasMostradas, caso.paginas);
        EXPECT_FALSE(frmImpVias::isLoaded());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);

        // The PDF queue printed it: one copy, the document's texts, no mark.
        const QString pdf = cups->waitForOutput();
        ASSERT_FALSE(pdf.isEmpty()) << cups->error().toStdString();
        EXPECT_EQ(paginasDoPdf(pdf), caso.paginas);
        const QString impresso = test::pdfText(pdf).simplified();
        for (const QString &texto : caso.textos)
            EXPECT_TRUE(impresso.contains(texto)) << texto.toStdString() << "\n" << impresso.toStdString();
        EXPECT_EQ(pixeisVermelhos(pdf), 0) << "the find's mark is not printed";
    }
    EXPECT_EQ(padraoDoServidor(), kEscritorio);
    logOff();
}

WK_DB_ENGINES(AppPrintFlow);

} // namespace
} // namespace wk
