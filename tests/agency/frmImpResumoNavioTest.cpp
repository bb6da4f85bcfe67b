// The summary's window opened from the main window's menu through the access
// gate: its default period, the ship lookup as a person types, and
// "&Imprimir" (by Alt+I with the focus still in the ship box) to the preview.
#include "agency/AgencyForms.h"
#include "agency/WMenu.h"
#include "agency/frmImpResumoNavio.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/Session.h"
#include "platform/ScriptedDialogHost.h"
#include "print/WVSPrint.h"
#include "print/cPrinter.h"
#include "print/frmPrintDlg.h"
#include "session/GatedForms.h"
#include "session/MainWindowLink.h"
#include "session/frmLogin.h"
#include "support/CompanyTestEnv.h"
#include "support/JanelasRespostas.h"

#include "ListagemJanelaTestEnv.h"
#include "PaginasImpressas.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

// Checks the summary by ship in a single pass, from the menu entry through the typed code to the
// printed page. The entries are loaded before the window opens and are chosen so that the ship
// filter and the period filter each have something to leave out. The answer that sends the listing
// to the preview is queued before Alt+I, and the test then waits for captured pages before reading
// the window's fields and the printed lines.
class frmImpResumoNavioTest : public ListagemJanelaTestEnv
{
protected:
    frmImpResumoNavioTest()
        : ListagemJanelaTestEnv(frmImpResumoNavio::kNome)
    {
    }

    void SetUp() override
    {
        ListagemJanelaTestEnv::SetUp();
        // The base SetUp can skip or fail without stopping this one, and the inserts below need
        // the company it prepares.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao, Tonelagem) VALUES ('00012', 'Atlântida', ?), "
                           "('00013', 'Zarco', ?)"),
            {QVariant::fromValue(Money::fromText(QStringLiteral("1234.5"))), QVariant::fromValue(Money())}));
    }
    // Adds one ledger entry with the date, kind and amount given by the caller. The number comes
    // from the counter, so "00000001" is followed by "00000002", and entries that are otherwise
    // alike still differ.
    void movimento(const QString &navio, const QString &data, const QString &afecta, const char *total)
    {
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta, Observa) "
                           "VALUES (?, 'DA', ?, '2025', ?, ?, ?, 'Taxas')"),
            {navio, QStringLiteral("%1").arg(++m_numero, 8, 10, QLatin1Char('0')), data,
             QVariant::fromValue(Money::fromText(QString::fromLatin1(total))), afecta}));
    }

    // The supervisor's main window, and "Listagens de Movimentos" >
    // "Resumo de Documentos por Navio" opened from it.
    frmImpResumoNavio *abre()
    {
        // The box is named by a pointer to member because the window itself is made during the
        // call.
        return abreJanela<frmImpResumoNavio>(QStringLiteral("ImpResumoNavio"), &frmImpResumoNavio::txtNavio);
    }

    int m_numero = 0;
};

TEST_P(frmImpResumoNavioTest, AltIInTheTypedShipBoxPrintsThatShipsSummary)
{
    // The first two entries belong in the summary. The third is one day before the period starts
    // and the fourth belongs to another ship. Their small amounts, 5 and 3, would still show in
    // the total: with the third it would be -745.00 instead of -750.00.
    movimento(QStringLiteral("00012"), QStringLiteral("2025-03-10"), QStringLiteral("R"), "1250");
    movimento(QStringLiteral("00012"), QStringLiteral("2025-03-11"), QStringLiteral("D"), "2000");
    movimento(QStringLiteral("00012"), QStringLiteral("2025-02-28"), QStringLiteral("R"), "5");
    movimento(QStringLiteral("00013"), QStringLiteral("2025-03-11"), QStringLiteral("R"), "3");
    frmImpResumoNavio *form = abre();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Resumo de Documentos por Navio"));
    EXPECT_EQ(form->edatDataInicial->Conteudo(), QStringLiteral("01-03-2025"));
    EXPECT_EQ(form->edatDataFinal->Conteudo(), QStringLiteral("15-03-2025"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Todos"));

    // "12" typed, and Alt+I with the focus still in the box: the lookup
    // completes it first, then only that ship's entries of the period print.
    ScriptedDialogHost dialogs;
    QStringList paginas;
    aoEcran(dialogs, paginas);
    digita(form->txtNavio, QStringLiteral("12"));
    tecla(form->txtNavio, Qt::Key_I, Qt::AltModifier);
    // The shortcut's click completes through the event loop, so the pages are waited for. Once
    // they are there, the lookup that had to come first is over too.
    ASSERT_TRUE(espera([&] { return !paginas.isEmpty(); }));
    EXPECT_EQ(form->txtNavio->text(), QStringLiteral("00012"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Atlântida"));
    EXPECT_EQ(Session::instance().strTipoListagem, QStringLiteral("S"));
    EXPECT_EQ(paginas.filter(QStringLiteral("página ")).size(), 1);
    // R and D entries have lines of their own, 4 mm apart, and the bold line gives R less D:
    // 1,250.00 - 2,000.00 = -750.00. A summary in which expenses exceed income thus also checks
    // how a negative total is printed.
    for (const char *linha : {
             "texto 10.00 14.00 \"Resumo de Documentos por Navio de 01-03-2025 a 15-03-2025\" Times New Roman 12 "
             "negrito",
             "texto 10.00 50.00 \"Navio ...: [ 00012 ]\" Times New Roman 10",
             "texto 54.00 65.00 \"R\" Times New Roman 10",
             "texto-direita 189.00 65.00 \"1,250.00\" Times New Roman 10",
             "texto 54.00 69.00 \"D\" Times New Roman 10",
             "texto-direita 189.00 69.00 \"2,000.00\" Times New Roman 10",
             "texto-direita 189.00 74.00 \"-750.00\" Times New Roman 10 negrito",
             "texto 10.00 280.00 \"Data Emissão : 15-03-2025\" Times New Roman 8",
         }) {
        // The texts hold accented letters, so they are read as UTF-8. The line is added to the
        // failure message because all the passes of the loop share this one check.
        EXPECT_TRUE(paginas.contains(QString::fromUtf8(linha))) << linha;
    }
    EXPECT_TRUE(paginas.filter(QStringLiteral("[ 00013 ]")).isEmpty());
    // Looks for the date of the entry from before the period, written the way the listing writes
    // dates.
    EXPECT_TRUE(paginas.filter(QStringLiteral("28-02-2025")).isEmpty());
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 1 / 1\"")).size(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // An empty queue confirms that the scripted answer was used, so the pages came by way of the
    // output question.
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

WK_DB_ENGINES(frmImpResumoNavioTest);

} // namespace
} // namespace wk
