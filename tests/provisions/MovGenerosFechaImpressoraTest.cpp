// The closing of a provisions guide printed on the printer, both engines: a
// private CUPS queue gets the guide with the configured layout in the copies
// asked in the print options.
#include "MovGenerosFechaTestEnv.h"

#include "platform/Dialogs.h"
#include "provisions/frmMovGenerosFecha.h"
#include "support/CupsTestEnvironment.h"
#include "support/ExternalTools.h"

namespace wk {
namespace {

// One CUPS server for the whole run, started before the first printer lookup.
CupsTestEnvironment *const impressora = CupsTestEnvironment::install();

class MovGenerosFechaImpressoraTest : public MovGenerosFechaTestEnv
{
protected:
    void SetUp() override
    {
        MovGenerosFechaTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!impressora->running())
            GTEST_SKIP() << impressora->whyNot();
    }
};

// "Impressora" with 1 copy, then with 3: the second job has three times the
// pages of the first, each copy with the guide's lines and the places typed.
TEST_P(MovGenerosFechaImpressoraTest, ThePrinterGetsTheCopiesAskedInThePrintOptions)
{
    CupsTestServer &cups = impressora->cups;
    insereGuia(kGuia, {{"P30", "Pão de forma", "4", "1.2"}, {"P10", "Arroz carolino", "10", "1.1"}});

    int umaVia = 0;
    for (const char *vias : {"1", "3"}) {
        SCOPED_TRACE(vias);
        cups.clearOutput();
        ScriptedDialogHost dialogs;
        dialogs.onDialog([&](QDialog &d) {
            auto &f = static_cast<frmMovGenerosFecha &>(d);
            f.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
            modo(dialogs, 1);
            dialogs.onDialog([vias](QDialog &o) {
                auto &opcoes = dynamic_cast<frmImpVias &>(o);
                EXPECT_EQ(opcoes.txtPapel->text(), QStringLiteral("03"));
                EXPECT_TRUE(opcoes.txtVias->isEnabled());
                opcoes.txtVias->setFocus();
                QCoreApplication::processEvents();
                digita(QString::fromLatin1(vias));
                QTest::mouseClick(opcoes.cmdFechar, Qt::LeftButton);
                return o.result();
            });
            f.txtCarga->setFocus();
            QCoreApplication::processEvents();
            digita(QStringLiteral("Cais do Sodré"));
            QTest::mouseClick(f.cmdContinuar, Qt::LeftButton);
            return d.result();
        });
        frmMovGenerosFecha fecho(guia());
        EXPECT_EQ(Dialogs::exec(fecho), int(QDialog::Accepted));
        semFalhas(dialogs);

        const QString saida = cups.waitForOutput();
        ASSERT_FALSE(saida.isEmpty()) << cups.error().toStdString();
        const int n = test::pdfPages(saida);
        const QString texto =
            QString::fromUtf8(test::runTool(QStringLiteral("pdftotext"), {saida, QStringLiteral("-")}));
        const int copias = QString::fromLatin1(vias).toInt();
        if (umaVia == 0) {
            umaVia = n;
            EXPECT_GE(umaVia, 1);
        } else {
            EXPECT_EQ(n, copias * umaVia);
        }
        for (const QString &esperado : {QStringLiteral("Pão de forma"), QStringLiteral("Arroz carolino"),
                                        QStringLiteral("Cais do Sodré"), kNomeCliente})
            EXPECT_EQ(texto.count(esperado), copias) << esperado.toStdString() << " in\n" << texto.toStdString();
    }
}

WK_DB_ENGINES(MovGenerosFechaImpressoraTest);

} // namespace
} // namespace wk
