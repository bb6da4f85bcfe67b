// The statement of ship accounts end to end through the program's wiring, on
// both engines, with a private CUPS server of two queues: the office printer
// (the server's default, printing to nowhere) and the test's PDF queue, which
// the supervisor makes the program's printer in "Definir Impressoras". From
// "Listagens de Movimentos" > "Extracto de Conta" he types a ship, prints the
// statement to the screen, exports the preview to a PDF and to a spreadsheet,
// and prints it to the printer. A user whose rights leave the form out is
// refused it.
#include "AppCupsFlow.h"

#include "agency/WMenu.h"
#include "agency/frmImpExtracto.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/Session.h"
#include "common/frmMsgBox.h"
#include "data/XlsxSheet.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "print/PrintControl.h"
#include "print/PrintPage.h"
#include "print/WVSExportPDF.h"
#include "print/WVSPrint.h"
#include "print/frmPrintDlg.h"
#include "support/CupsTestServer.h"
#include "support/ExternalTools.h"
#include "support/JanelasRespostas.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace wk {
namespace {

const QString kNavio = QStringLiteral("00024");
const QString kNomeNavio = QStringLiteral("Estrela do Mar");
const QString kTipoDeListagem = QStringLiteral("Tipo de Listagem?");
const QStringList kEcranOuImpressora{QStringLiteral("Para o Ecran"), QStringLiteral("Para a Impressora")};

QVariant dinheiro(const char *valor)
{
    return QVariant::fromValue(Money::fromText(QString::fromLatin1(valor)));
}

void tecla(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::keyPress(w, key, mod);
    QTest::keyRelease(w, key, mod);
}

void digita(QWidget *w, const QString &texto)
{
    for (const QChar c : texto) {
        QTest::keyPress(w, c.toLatin1());
        QTest::keyRelease(w, c.toLatin1());
    }
}

// The texts of the preview's pages, in the order they were placed.
QStringList textos(const PrintControl &vp)
{
    QStringList out;
    for (int pagina = 1; pagina <= vp.pageCount(); ++pagina)
        for (const PrintItem &item : vp.page(pagina).items)
            if (item.kind == PrintItem::Kind::Text && !item.text.isEmpty())
                out << item.text;
    return out;
}

// The non-empty cells of a workbook's first sheet, row by row.
QStringList celulas(const QString &xlsx)
{
    XlsxSheet folha;
    ErrorInfo erro;
    EXPECT_TRUE(folha.open(xlsx, &erro)) << erro.description().toStdString();
    QStringList out;
    for (int linha = 1; linha <= 60; ++linha)
        for (int coluna = 1; coluna <= 30; ++coluna)
            if (!folha.cell(linha, coluna).isEmpty())
                out << folha.cell(linha, coluna);
    return out;
}

void semFalhas(const ScriptedDialogHost &dialogs)
{
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
}

class AppListagemFlow : public AppCupsFlow
{
protected:
    // The ship's entries: two on the first of this month and one today (the
    // default period), one of the month before; another ship's entry.
    void escreveMovimentos()
    {
        const QDate hoje = Clock::today();
        const QString primeiro = QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("yyyy-MM-dd"));
        const QString anterior = hoje.addDays(-hoje.day()).toString(QStringLiteral("yyyy-MM-dd"));
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao, Tonelagem) VALUES (?, ?, ?), "
                           "('00025', 'Zarco', ?)"),
            {kNavio, kNomeNavio, dinheiro("1234.5"), dinheiro("0")}));
        struct Movimento
        {
            const char *navio, *numero;
            QString data;
            const char *afecta, *total, *observa;
        };
        const Movimento movimentos[] = {
            {"00024", "00000001", primeiro, "R", "1250", "Pilotagem"},
            {"00024", "00000002", primeiro, "D", "300", "Reboque"},
            {"00024", "00000003", hoje.toString(QStringLiteral("yyyy-MM-dd")), "D", "2000.5", "Taxas portuárias"},
            {"00024", "00000004", anterior, "R", "5000", "Escala anterior"},
            {"00025", "00000005", primeiro, "R", "7777", "Outro navio"},
        };
        for (const Movimento &m : movimentos)
            ASSERT_TRUE(company().execute(
                QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta, Observa) "
                               "VALUES (?, 'DA', ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(m.navio), QString::fromLatin1(m.numero), m.data.left(4), m.data,
                 dinheiro(m.total), QString::fromLatin1(m.afecta), QString::fromUtf8(m.observa)}));
    }

    // "Utilitários > Definir Impressoras": the PDF queue chosen.
    void defineImpressoraDoPrograma()
    {
        ScriptedDialogHost dialogs;
        definirImpressoras(dialogs, [](frmPrintDlg &escolha) {
            const QList<QListWidgetItem *> fila =
                escolha.lstLista->findItems(CupsTestServer::queueName(), Qt::MatchExactly);
            EXPECT_EQ(fila.size(), 1);
            if (fila.size() == 1)
                escolha.lstLista->setCurrentItem(fila.front());
        });
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        semFalhas(dialogs);
        EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("Impressoras"),
                                       QStringLiteral("Padrao")),
                  CupsTestServer::queueName());
    }

    static void abreExtracto()
    {
        QAction *entrada = menuEntry("ListaMovim", "impExtrato", QStringLiteral("Extracto de Conta"));
        ASSERT_NE(entrada, nullptr);
        entrada->trigger();
    }

};

// The supervisor's statement of one ship: to the screen, whose preview
// exports it to a PDF and to a spreadsheet, then to the program's printer.
TEST_P(AppListagemFlow, TheStatementOfAShipIsPreviewedExportedAndPrinted)
{
    if (!skip.isEmpty())
        GTEST_SKIP() << skip.toStdString();
    if (!problem.isEmpty())
        FAIL() << problem.toStdString();
    escreveMovimentos();
    if (HasFatalFailure())
        return;
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    defineImpressoraDoPrograma();
    if (HasFatalFailure())
        return;

    // The form, with this month to today.
    abreExtracto();
    if (HasFatalFailure())
        return;
    QMdiSubWindow *janela = openedByTheMenu(frmImpExtracto::kNome);
    ASSERT_NE(janela, nullptr);
    auto *form = qobject_cast<frmImpExtracto *>(janela->widget());
    ASSERT_NE(form, nullptr);
    const QDate hoje = Clock::today();
    const QString inicio = DateText::toScreen(QDate(hoje.year(), hoje.month(), 1));
    const QString fim = DateText::toScreen(hoje);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Extracto de Contas por Navio"));
    EXPECT_EQ(form->edatDataInicial->Conteudo(), inicio);
    EXPECT_EQ(form->edatDataFinal->Conteudo(), fim);
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Todos"));

    // The ship typed by its short code and left with Tab.
    form->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    QTest::mouseClick(form->txtNavio, Qt::LeftButton);
    QCoreApplication::processEvents();
    digita(form->txtNavio, QStringLiteral("24"));
    tecla(form->txtNavio, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->txtNavio->text(), kNavio);
    EXPECT_EQ(form->lblNavio->text(), kNomeNavio);

    // The statement's lines: the period's three entries of the ship, their
    // running balance and the ship's total; nothing of the month before or
    // of the other ship.
    const QString titulo = QStringLiteral("Extracto de Contas por Navio de %1 a %2").arg(inicio, fim);
    const QStringList linhas{titulo,
                             QStringLiteral("Navio ...: [ 00024 ]"),
                             kNomeNavio,
                             QStringLiteral("Ton. 1234.5"),
                             QStringLiteral("Pilotagem"),
                             QStringLiteral("Reboque"),
                             QStringLiteral("Taxas portuárias"),
                             QStringLiteral("1,250.00"),
                             QStringLiteral("950.00"),
                             QStringLiteral("2,000.50"),
                             QStringLiteral("Total do Navio...:"),
                             QStringLiteral("-1,050.50"),
                             QStringLiteral("Data Emissão : ") + fim};
    const QStringList ausentes{QStringLiteral("[ 00025 ]"), QStringLiteral("Escala anterior"),
                               QStringLiteral("Outro navio"), QStringLiteral("5,000.00")};

    // "&Imprimir", "Para o Ecran": the preview, exported to a PDF and to a
    // spreadsheet, then closed.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString pdf = pasta.filePath(QStringLiteral("Extracto.pdf"));
    const QString xlsx = pasta.filePath(QStringLiteral("Extracto.xlsx"));
    QStringList mostrado;
    {
        ScriptedDialogHost dialogs;
        dialogs.onDialog(test::respondeAlerta(1, kTipoDeListagem, kEcranOuImpressora));
        dialogs.onDialog([&](QDialog &d) {
            auto *preview = qobject_cast<WVSPrint *>(&d);
            EXPECT_NE(preview, nullptr) << "expected the preview, got " << d.windowTitle().toStdString();
            if (!preview)
                return int(QDialog::Rejected);
            EXPECT_EQ(preview->windowTitle(), QStringLiteral("Impressão de Documentos"));
            EXPECT_EQ(preview->fraButPag->title(), QStringLiteral("Página 1 de 1"));
            mostrado = textos(*preview->VP);

            exportaPdf(dialogs, *preview, pdf);

            // The spreadsheet: the file named in the save dialog's own box;
            // "Pretende abrir o ficheiro exportado?" "&Não".
            dialogs.onDialog([&](QDialog &f) {
                auto *ficheiros = qobject_cast<QFileDialog *>(&f);
                EXPECT_NE(ficheiros, nullptr) << "expected the file dialog, got " << f.windowTitle().toStdString();
                if (!ficheiros)
                    return int(QDialog::Rejected);
                ficheiros->setDirectory(pasta.path());
                auto *nome = ficheiros->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                EXPECT_NE(nome, nullptr);
                if (!nome)
                    return int(QDialog::Rejected);
                nome->setText(QFileInfo(xlsx).fileName());
                static_cast<QDialog *>(ficheiros)->accept();
                return ficheiros->result();
            });
            dialogs.expectMessage(QStringLiteral("Exportação Terminada!\r") + xlsx, MessageAnswer::Ok);
            dialogs.onDialog([](QDialog &m) {
                auto *pergunta = qobject_cast<frmMsgBox *>(&m);
                EXPECT_NE(pergunta, nullptr) << "expected the question, got " << m.windowTitle().toStdString();
                if (!pergunta)
                    return int(QDialog::Rejected);
                EXPECT_EQ(pergunta->lblMensagem->text(), QStringLiteral("Pretende abrir o ficheiro exportado?"));
                EXPECT_EQ(pergunta->cmdOpcao[2]->text(), QStringLiteral("&Não"));
                QTest::mouseClick(pergunta->cmdOpcao[2], Qt::LeftButton);
                return pergunta->result();
            });
            EXPECT_EQ(preview->cmdExportarExcel->text(), QStringLiteral("Exportar para Excel"));
            preview->cmdExportarExcel->trigger();

            QTest::keyClick(preview->VP, Qt::Key_Escape);
            return d.result();
        });
        QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
        EXPECT_EQ(dialogs.shownTexts(),
                  (QStringList{WVSExportPDF::kTerminada, QStringLiteral("Exportação Terminada!\r") + xlsx}));
        semFalhas(dialogs);
    }
    EXPECT_EQ(Session::instance().strTipoListagem, QStringLiteral("S"));
    for (const QString &linha : linhas)
        EXPECT_TRUE(mostrado.contains(linha)) << linha.toStdString() << "\n" << mostrado.join(u'\n').toStdString();
    for (const QString &linha : ausentes)
        EXPECT_FALSE(mostrado.join(u'\n').contains(linha)) << linha.toStdString();

    // The exported PDF.
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString exportado = test::pdfText(pdf).simplified();
    for (const QString &linha : linhas)
        EXPECT_TRUE(exportado.contains(linha)) << linha.toStdString() << "\n" << exportado.toStdString();
    for (const QString &linha : ausentes)
        EXPECT_FALSE(exportado.contains(linha)) << linha.toStdString();

    // The spreadsheet: the listing's texts, its amounts as numbers.
    ASSERT_TRUE(QFileInfo::exists(xlsx));
    const QStringList folha = celulas(xlsx);
    for (const QString &celula :
         {titulo, QStringLiteral("Navio ...: [ 00024 ]"), kNomeNavio, QStringLiteral("Pilotagem"),
          QStringLiteral("Reboque"), QStringLiteral("Taxas portuárias"), QStringLiteral("Saldo"),
          QStringLiteral("Total do Navio...:"), QStringLiteral("1250"), QStringLiteral("950"),
          QStringLiteral("2000.5"), QStringLiteral("-1050.5")})
        EXPECT_TRUE(folha.contains(celula)) << celula.toStdString() << "\n" << folha.join(u'|').toStdString();
    EXPECT_FALSE(folha.contains(QStringLiteral("Outro navio")));

    // Alt+I, "Para a Impressora": the PDF queue chosen in "Definir
    // Impressoras", not the server's default, prints the same lines.
    cups->clearOutput();
    {
        ScriptedDialogHost dialogs;
        dialogs.onDialog(test::respondeAlerta(2, kTipoDeListagem, kEcranOuImpressora));
        form->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
        form->txtNavio->setFocus();
        QCoreApplication::processEvents();
        tecla(form->txtNavio, Qt::Key_I, Qt::AltModifier);
        // The button's shortcut clicks it a moment later, as it shows the
        // press.
        QElapsedTimer relogio;
        relogio.start();
        while (dialogs.pendingDialogs() > 0 && relogio.elapsed() < 5000)
            QTest::qWait(20);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        semFalhas(dialogs);
    }
    EXPECT_EQ(Session::instance().strTipoListagem, QStringLiteral("P"));
    const QString saida = cups->waitForOutput();
    ASSERT_FALSE(saida.isEmpty()) << cups->error().toStdString();
    const QString impresso = test::pdfText(saida).simplified();
    for (const QString &linha : linhas)
        EXPECT_TRUE(impresso.contains(linha)) << linha.toStdString() << "\n" << impresso.toStdString();
    for (const QString &linha : ausentes)
        EXPECT_FALSE(impresso.contains(linha)) << linha.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM NavlorMovNavios")), QStringList{QStringLiteral("5")})
        << "the listing writes nothing";
    logOff();
}

// A user whose rights leave the statement out is refused it from the menu:
// nothing stays open.
TEST_P(AppListagemFlow, AUserRefusedTheStatementIsDeniedIt)
{
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    logOff();
    const QString password = makeUser();
    if (HasFailure())
        return;

    // His first login is refused the program and registers his rights.
    {
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Acesso Negado ao Programa WKelmNavlor"), MessageAnswer::Ok);
        login(m_user, password);
        semFalhas(dialogs);
        EXPECT_FALSE(mainWindowShown());
    }
    const QString chave = ProgramInfo::fileName() + frmImpExtracto::kNome + frmImpExtracto::kCaption;
    const auto direito = [this](const QString &key) {
        return company().scalar(QStringLiteral("SELECT Value FROM acessos WHERE Utilizador = '05' AND Chave = ?"),
                                {key});
    };
    EXPECT_EQ(direito(chave).toInt(), 1);
    setInTheRightsEditor({{ProgramInfo::fileName(), Qt::Checked}, {chave, Qt::Unchecked}});
    EXPECT_EQ(direito(chave).toInt(), 0);

    ScriptedDialogHost dialogs;
    login(m_user, password);
    ASSERT_TRUE(mainWindowShown());
    EXPECT_EQ(Session::instance().strCodigoUtilizador, QStringLiteral("05"));
    dialogs.expectMessage(QStringLiteral("Acesso Negado !"), MessageAnswer::Ok);
    abreExtracto();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogs.shownTexts(), QStringList{QStringLiteral("Acesso Negado !")});
    EXPECT_EQ(WMenu::instance().JanelaDoForm(frmImpExtracto::kNome), nullptr);
    EXPECT_EQ(WMenu::instance().mdiArea()->subWindowList().size(), 1) << "only the background picture";
    semFalhas(dialogs);
    logOff();
}

WK_DB_ENGINES(AppListagemFlow);

} // namespace
} // namespace wk
