// The business volume's window opened from the main window's menu through
// the access gate: its defaults, the ship lookup and the year as a person
// types them, and "&Imprimir" by Alt+I with the focus still in the ship box.
#include "agency/AgencyForms.h"
#include "agency/WMenu.h"
#include "agency/frmImpVolumeNegocios.h"
#include "common/Clock.h"
#include "common/Session.h"
#include "platform/ScriptedDialogHost.h"
#include "print/WVSPrint.h"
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
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

// Opens the window through the menu for each test and adds ship movements that differ in ship,
// year and amount.
class frmImpVolumeNegociosTest : public ListagemJanelaTestEnv
{
protected:
    frmImpVolumeNegociosTest()
        : ListagemJanelaTestEnv(frmImpVolumeNegocios::kNome)
    {
    }

    void movimento(const QString &navio, const QString &ano, const QString &data, const char *total)
    {
        // `ano` and `data` go to separate columns, so the caller must keep them in step. The total
        // is parsed from text into Money and never passes through a double. A failure here ends
        // only this helper.
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta, Observa) "
                           "VALUES (?, 'DA', ?, ?, ?, ?, 'R', 'Taxas')"),
            {navio, QStringLiteral("%1").arg(++m_numero, 8, 10, QLatin1Char('0')), ano, data,
             QVariant::fromValue(Money::fromText(QString::fromLatin1(total)))}));
    }

    // The supervisor's main window, and "Listagens de Movimentos" > "Volume
    // de Negócios Anual por Navio" opened from it.
    frmImpVolumeNegocios *abre()
    {
        // The result can be null, and the tests assert on it before they touch the form.
        return abreJanela<frmImpVolumeNegocios>(QStringLiteral("ImpVolumeNegocios"), &frmImpVolumeNegocios::txtNavio);
    }

    // Last movement number used. It is raised before each insert and padded to eight digits,
    // giving 00000001, 00000002 and so on; gtest builds a new fixture per test, so it starts from
    // 0 again.
    int m_numero = 0;
};

TEST_P(frmImpVolumeNegociosTest, OpensWithThisYearAndSaysWhenThereIsNoShip)
{
    frmImpVolumeNegocios *form = abre();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Volume de Negócios Anual por Navio"));
    // The default year agrees with the issue date 15-03-2025 that the next test finds on the page,
    // so both change together if the environment's date does.
    EXPECT_EQ(form->txtAno->text(), QStringLiteral("2025"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Todos"));
    EXPECT_TRUE(form->optNumerica->isChecked());

    // No ship at all: said, the focus on "&Imprimir", nothing asked.
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Não existem registos para esta Tabela!"), MessageAnswer::Ok);
    // The key goes to the ship box and not to the button, because that is where a person's focus
    // is when pressing Alt+I.
    tecla(form->txtNavio, Qt::Key_I, Qt::AltModifier);
    // Waits for the message instead of assuming it was shown by the time the key call returned.
    ASSERT_TRUE(espera([&] { return dialogs.shown().size() == 1; }));
    EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::None);
    EXPECT_EQ(dialogs.shown().front().buttons, MessageButtons::Ok);
    EXPECT_EQ(form->printer(), nullptr);
    EXPECT_TRUE(espera([&] { return form->cmdImprimir->hasFocus(); }));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmImpVolumeNegociosTest, AltIInTheShipBoxCompletesItAndPrintsThatShipsYear)
{
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES "
                                                 "('00012', 'Atlântida'), ('00013', 'Zarco')")));
    // Only this movement fits ship 00012 and year 2024. The next differs in the year and the third
    // in the ship, so a lost filter would turn the total 1,250.50 into 1,257.50 or 1,253.50.
    movimento(QStringLiteral("00012"), QStringLiteral("2024"), QStringLiteral("2024-02-10"), "1250.5");
    movimento(QStringLiteral("00012"), QStringLiteral("2025"), QStringLiteral("2025-01-10"), "7");
    movimento(QStringLiteral("00013"), QStringLiteral("2024"), QStringLiteral("2024-05-10"), "3");
    frmImpVolumeNegocios *form = abre();
    ASSERT_NE(form, nullptr);

    // The year typed over the default, then the ship typed and Alt+I.
    form->txtAno->setFocus();
    QCoreApplication::processEvents();
    // Selects the default year, so that the typed 2024 replaces it instead of being added to it.
    tecla(form->txtAno, Qt::Key_A, Qt::ControlModifier);
    digita(form->txtAno, QStringLiteral("2024"));
    // Leaves the year box as a person would, so what the form does on leaving it has run before
    // printing.
    tecla(form->txtAno, Qt::Key_Tab);

    ScriptedDialogHost dialogs;
    QStringList paginas;
    aoEcran(dialogs, paginas);
    form->txtNavio->setFocus();
    QCoreApplication::processEvents();
    digita(form->txtNavio, QStringLiteral("12"));
    tecla(form->txtNavio, Qt::Key_I, Qt::AltModifier);
    ASSERT_TRUE(espera([&] { return !paginas.isEmpty(); }));
    // The box was never left by hand, yet "12" has become "00012" and the name was looked up: the
    // shortcut completes the ship before it prints.
    EXPECT_EQ(form->txtNavio->text(), QStringLiteral("00012"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Atlântida"));
    EXPECT_EQ(form->txtAno->text(), QStringLiteral("2024"));
    EXPECT_EQ(Session::instance().strTipoListagem, QStringLiteral("S"));

    EXPECT_EQ(paginas.filter(QStringLiteral("página ")).size(), 1);
    EXPECT_TRUE(paginas.contains(
        QStringLiteral("texto 10.00 14.00 \"Volume de Negócios Anual por Navio\" Times New Roman 12 negrito")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 70.00 20.00 \"Navio [ 00012\" Times New Roman 12 negrito")));
    // The other ship must not appear anywhere in the recorded output.
    EXPECT_TRUE(paginas.filter(QStringLiteral("00013")).isEmpty());
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto 10.00 46.00 \"Fevereiro\" Times New Roman 12")));
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 99.00 46.00 \"1,250.50\" Times New Roman 12")));
    // The same amount again at height 106.00, the year's total: February holds this ship's only
    // movement of 2024, so the month and the total agree.
    EXPECT_TRUE(paginas.contains(QStringLiteral("texto-direita 189.00 106.00 \"1,250.50\" Times New Roman 12")));
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Página: 1 / 1\"")).size(), 1);
    EXPECT_EQ(paginas.filter(QStringLiteral("\"Data Emissão : 15-03-2025\"")).size(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

// Runs both tests above once for each configured database engine.
WK_DB_ENGINES(frmImpVolumeNegociosTest);

} // namespace
} // namespace wk
