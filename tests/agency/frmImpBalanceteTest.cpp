// The trial balance's window opened from the main window's menu through the
// access gate: its order options and default period, the ship lookup as a
// person types (an empty box leaves an empty label), and "&Imprimir" by
// Alt+I with the focus still in the ship box, to the preview or cancelled.
#include "agency/AgencyForms.h"
#include "agency/WMenu.h"
#include "agency/frmImpBalancete.h"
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

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

// Drives the trial balance window by keyboard and mouse against a company with two ships and three
// entries, then checks the window's fields and what it prints. The fixture fills the tables first,
// and a test then opens the window and queues answers in a ScriptedDialogHost before the key or
// click that raises each dialog. Printed pages come back as lines of text holding position,
// wording, font and weight, so layout and sums are compared as plain strings.
const QStringList kSaidas{QStringLiteral("Para o Ecran"), QStringLiteral("Para a Impressora")};

class frmImpBalanceteTest : public ListagemJanelaTestEnv
{
protected:
    frmImpBalanceteTest()
        : ListagemJanelaTestEnv(frmImpBalancete::kNome)
    {
    }

    void SetUp() override
    {
        ListagemJanelaTestEnv::SetUp();
        // An ASSERT or a skip inside the base SetUp ends just that function, so its outcome is
        // checked here before the company database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(company().execute(QStringLiteral(
            "INSERT INTO NavlorNavios (Codigo, Descricao) VALUES ('00012', 'Atlântida'), ('00013', 'Zarco')")));
        // The dates matter: with a default period of 01-03-2025 to 15-03-2025, the January entry
        // of ship 00012 falls before it. It must still count in the balance while staying out of
        // the period's own columns. Ship 00013 is there to be filtered out.
        movimento(QStringLiteral("00012"), QStringLiteral("2025-03-10"), QStringLiteral("R"), "1250");
        movimento(QStringLiteral("00012"), QStringLiteral("2025-01-10"), QStringLiteral("D"), "50.5");
        movimento(QStringLiteral("00013"), QStringLiteral("2025-03-11"), QStringLiteral("R"), "7");
    }
    // Adds one ledger entry. The counter is padded to eight digits, so the first entry is
    // "00000001" and the next "00000002", which gives entries of the same ship and year different
    // numbers.
    void movimento(const QString &navio, const QString &data, const QString &afecta, const char *total)
    {
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta, Observa) "
                           "VALUES (?, 'DA', ?, '2025', ?, ?, ?, 'Taxas')"),
            {navio, QStringLiteral("%1").arg(++m_numero, 8, 10, QLatin1Char('0')), data,
             QVariant::fromValue(Money::fromText(QString::fromLatin1(total))), afecta}));
    }

    // The supervisor's main window, and "Listagens de Movimentos" >
    // "Balancete de Navios" opened from it.
    frmImpBalancete *abre()
    {
        // The box is passed as a pointer to member because the window does not exist until the
        // helper has opened it.
        return abreJanela<frmImpBalancete>(QStringLiteral("ImpBalNavios"), &frmImpBalancete::txtNavio);
    }

    // The last number used. GoogleTest builds a new fixture for each test, so numbering restarts
    // with it.
    int m_numero = 0;
};

TEST_P(frmImpBalanceteTest, OpensWithThisMonthAndLooksUpTheShipAsTyped)
{
    frmImpBalancete *form = abre();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Balancete de Navios"));
    EXPECT_EQ(form->edatDataInicial->Conteudo(), QStringLiteral("01-03-2025"));
    EXPECT_EQ(form->edatDataFinal->Conteudo(), QStringLiteral("15-03-2025"));
    EXPECT_TRUE(form->optNumerica->isChecked());
    EXPECT_EQ(form->optNumerica->text(), QStringLiteral("Ordem &Numérica"));
    EXPECT_EQ(form->optAlfabetica->text(), QStringLiteral("Ordem &Alfabética"));
    // The two options stand side by side: same top edge, and the left one's last pixel column
    // comes before the right one's first.
    EXPECT_EQ(form->optNumerica->y(), form->optAlfabetica->y());
    EXPECT_LT(form->optNumerica->geometry().right(), form->optAlfabetica->x());
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Todos"));

    ScriptedDialogHost dialogs;
    digita(form->txtNavio, QStringLiteral("12"));
    tecla(form->txtNavio, Qt::Key_Tab);
    // The lookup fills the typed code with zeros to five characters, so "12" finds the ship stored
    // as "00012".
    EXPECT_EQ(form->txtNavio->text(), QStringLiteral("00012"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Atlântida"));
    EXPECT_TRUE(form->edatDataInicial->Text1->hasFocus());

    // The box emptied and left: every ship, and an empty label.
    form->txtNavio->setFocus();
    QCoreApplication::processEvents();
    tecla(form->txtNavio, Qt::Key_A, Qt::ControlModifier);
    tecla(form->txtNavio, Qt::Key_Delete);
    tecla(form->txtNavio, Qt::Key_Return); // Enter moves on as Tab does
    // The focus change is polled for, since Enter's move to the next field may not be finished
    // when the key call returns.
    ASSERT_TRUE(espera([&] { return form->edatDataInicial->Text1->hasFocus(); }));
    EXPECT_EQ(form->txtNavio->text(), QString());
    EXPECT_EQ(form->lblNavio->text(), QString());

    // "Tipo de Listagem?" cancelled: nothing printed.
    dialogs.onDialog(test::respondeAlerta(0, QStringLiteral("Tipo de Listagem?"), kSaidas));
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
    // No printer object exists after a cancel, and the empty queue below shows that the question
    // really was asked and answered.
    EXPECT_EQ(form->printer(), nullptr);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmImpBalanceteTest, AltIFirstCompletesTheShipBoxThenPrintsThatShipByName)
{
    frmImpBalancete *form = abre();
    ASSERT_NE(form, nullptr);

    QStringList paginas;
    ScriptedDialogHost dialogs;
    aoEcran(dialogs, paginas);
    // Alt+A is the mnemonic of "Ordem &Alfabética". Qt finishes such a click on a timer and gives
    // a radio button the focus, hence the wait and the explicit return to the ship box.
    tecla(form->txtNavio, Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return form->optAlfabetica->isChecked(); }));
    form->txtNavio->setFocus();
    QCoreApplication::processEvents();
    digita(form->txtNavio, QStringLiteral("12"));
    tecla(form->txtNavio, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return !paginas.isEmpty(); }));
    EXPECT_EQ(form->txtNavio->text(), QStringLiteral("00012"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Atlântida"));
    EXPECT_EQ(Session::instance().strTipoListagem, QStringLiteral("S"));
    // The filter is case sensitive, so "página " finds the line that starts each page and not the
    // "Página: 1 / 1" footer.
    EXPECT_EQ(paginas.filter(QStringLiteral("página ")).size(), 1);
    EXPECT_TRUE(paginas.contains(QStringLiteral(
        "texto 10.00 14.00 \"Balancete de Navios de 01-03-2025 a 15-03-2025\" Times New Roman 12 negrito")));
    EXPECT_TRUE(
        paginas.contains(QStringLiteral("texto 10.00 20.00 \"Ordem : Alfabética\" Times New Roman 10 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 10.00 35.00 \"00012\" Times New Roman 10")));
    EXPECT_TRUE(paginas.filter(QStringLiteral("\"00013\"")).isEmpty());
    // Ship 00012 has 1,250.00 of R in the period and 50.50 of D from January. The period's D
    // column at 129 therefore shows 0.00, the one at 169 shows 50.50, and the balance is 1,250.00
    // - 50.50 = 1,199.50. As a single ship is printed, the grand total is the same figure.
    for (const char *linha : {"texto-direita 109.00 35.00 \"1,250.00\" Times New Roman 10",
                              "texto-direita 129.00 35.00 \"0.00\" Times New Roman 10",
                              "texto-direita 169.00 35.00 \"50.50\" Times New Roman 10",
                              "texto-direita 189.00 35.00 \"1,199.50\" Times New Roman 10",
                              "texto-direita 169.00 39.00 \"Total Geral\" Times New Roman 10 negrito",
                              "texto-direita 189.00 39.00 \"1,199.50\" Times New Roman 10 negrito"})
        EXPECT_TRUE(paginas.contains(QString::fromUtf8(linha))) << linha;
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 1 / 1\"")).size(), 1);
    EXPECT_TRUE(
        paginas.contains(QStringLiteral("texto 10.00 280.00 \"Data Emissão : 15-03-2025\" Times New Roman 8")));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

// TEST_P bodies run only through an instantiation of the suite, and nothing else here provides
// one.
WK_DB_ENGINES(frmImpBalanceteTest);

} // namespace
} // namespace wk
