// The rules of access-right rows that need no database: which buttons are
// restricted, the gated forms' stand-ins, and the progress window.
#include "session/AcessosTabela.h"
#include "session/GatedForms.h"
#include "session/frmProcessando.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <memory>

namespace wk {
namespace {

// A button is restricted when its name starts with cmd in any case, unless an exemption applies.
// The caption, once ampersands and outer blanks are gone, exempts it if it is "..." or starts with
// a closing word: "&Sair Processo" is exempt, "Enviar e Fechar" is not. The names cmdSim and
// cmdNao are exempt only in exactly that spelling, so cmdsim is restricted.
TEST(AcessosRules, RestrictedButtons)
{
    struct Case
    {
        const char *name;
        const char *control;
        const char *caption;
        bool restricted;
    };
    const Case cases[] = {
        {"save button", "cmdGravar", "&Gravar", true},
        {"prefix in capitals", "CMDGravar", "&Gravar", true},
        {"prefix mixed case", "CmDImprimir", "Imprimir", true},
        {"not a command", "btnGravar", "&Gravar", false},
        {"close", "cmdFechar", "&Fechar", false},
        {"close with blanks", "cmdFechar", "  Fechar  ", false},
        {"cancel", "cmdCancelar", "&Cancelar", false},
        {"back", "cmdVoltar", "Vo&ltar", false},
        {"leave a process", "cmdSair", "&Sair Processo", false},
        {"ampersand inside the close word", "cmdFechar", "Fe&char", false},
        {"browse button", "cmdBrowse", "...", false},
        {"browse with blank", "cmdBrowse", " ...", false},
        {"yes", "cmdSim", "&Sim", false},
        {"no", "cmdNao", "&Não", false},
        {"yes in other case", "cmdsim", "&Sim", true},
        {"no in other case", "CmdNao", "&Não", true},
        {"word only inside", "cmdEnviar", "Enviar e Fechar", true},
    };
    for (const Case &c : cases) {
        // Decoded as UTF-8 because a caption such as "&Não" is not plain ASCII.
        EXPECT_EQ(AcessosTabela::isRestrictedButton(QString::fromUtf8(c.control), QString::fromUtf8(c.caption)),
                  c.restricted)
            << c.name;
    }
}

TEST(AcessosRules, CleanCaptionDropsAmpersandsAndBlanks)
{
    EXPECT_EQ(AcessosTabela::cleanCaption(QStringLiteral(" A&lterar ")), QStringLiteral("Alterar"));
    // A doubled ampersand, which Qt shows as a literal one, is dropped completely and not reduced
    // to one.
    EXPECT_EQ(AcessosTabela::cleanCaption(QStringLiteral("&&Gravar&")), QStringLiteral("Gravar"));
}

TEST(GatedFormsCatalogue, NineteenFormsWithTheirButtons)
{
    const QList<GatedForms::Entry> &forms = GatedForms::all();
    // ASSERT, because first() and last() below must not be called on an empty list.
    ASSERT_EQ(forms.size(), 19);
    EXPECT_EQ(forms.first().name, QStringLiteral("frmConfigNavlor"));
    EXPECT_EQ(forms.last().name, QStringLiteral("frmTabClientes"));
    int buttons = 0;
    for (const GatedForms::Entry &entry : forms)
        buttons += int(entry.buttons.size());
    // 11 forms with one button, 6 + 1 + 6 + 4, and four table editors of 7.
    EXPECT_EQ(buttons, 11 + 6 + 1 + 6 + 4 + 4 * 7);
    // An unknown name gives null, which callers have to expect.
    EXPECT_EQ(GatedForms::create(QStringLiteral("frmDesconhecido")), nullptr);
}

TEST(GatedFormsCatalogue, StandInCarriesNameCaptionAndButtons)
{
    // The created form has no parent, so the caller owns it.
    std::unique_ptr<QWidget> form(GatedForms::create(QStringLiteral("frmTabNavios")));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->objectName(), QStringLiteral("frmTabNavios"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tabela de Navios"));
    EXPECT_FALSE(form->isVisible());
    QStringList restricted;
    QStringList all;
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>()) {
        all << b->objectName();
        if (AcessosTabela::isRestrictedButton(b->objectName(), b->text()))
            restricted << b->objectName();
    }
    // List comparison respects order, so the buttons must be found in the order the entry gives.
    EXPECT_EQ(restricted, GatedForms::find(QStringLiteral("frmTabNavios"))->buttons);
    EXPECT_TRUE(all.contains(QStringLiteral("cmdFechar")));
}

TEST(GatedFormsCatalogue, InstalledFactoryReplacesTheStandIn)
{
    GatedForms::setFactory(QStringLiteral("frmImpDiario"), [] {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("frmImpDiario"));
        w->setProperty("real", true);
        return w;
    });
    // The lower-case spelling still finds the factory, so form names are matched without regard to
    // case.
    std::unique_ptr<QWidget> real(GatedForms::create(QStringLiteral("frmimpdiario")));
    GatedForms::setFactory(QStringLiteral("frmImpDiario"), {});
    std::unique_ptr<QWidget> standIn(GatedForms::create(QStringLiteral("frmImpDiario")));
    EXPECT_TRUE(real->property("real").toBool());
    EXPECT_FALSE(standIn->property("real").toBool());
}

// The progress window is one shared instance, so a window left by one test would carry its range
// and title into the next.
class ProgressWindow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Checked first because instance() creates a window when none is loaded.
        if (frmProcessando::isLoaded())
            frmProcessando::instance().UnloadForm();
    }
};

TEST_F(ProgressWindow, ShowsItsDesignAndTheStoredRange)
{
    // The first access creates the window but does not show it.
    frmProcessando &w = frmProcessando::instance();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("WKelmGest 2000"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Processando Dados.  Aguarde Por Favor!"));
    w.pgMin(0);
    w.pgMax(30);
    // pgMin and pgMax only remember the limits; ShowForm hands them to the bar. Setting them after
    // ShowForm is not covered here.
    EXPECT_EQ(w.pgBar->maximum(), 0) << "stored only until ShowForm";
    w.ShowForm();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pgBar->minimum(), 0);
    EXPECT_EQ(w.pgBar->maximum(), 30);
    // The same run of values as in a full registration, so with a maximum of 30 the bar ends at 20
    // and never fills.
    for (int value = 2; value <= 20; ++value)
        w.SetValor(value);
    EXPECT_EQ(w.pgBar->value(), 20) << "two thirds of 30";
    // One past each end of the range 0 to 30; the bar keeps its last value in both cases.
    w.SetValor(31);
    EXPECT_EQ(w.pgBar->value(), 20) << "a value out of range is ignored";
    w.SetValor(-1);
    EXPECT_EQ(w.pgBar->value(), 20);
}

TEST_F(ProgressWindow, ClosingGivesAFreshWindowNextTime)
{
    // QPointer turns null when the window is destroyed, which a plain pointer could not show.
    QPointer<frmProcessando> first = &frmProcessando::instance();
    first->pgMax(30);
    first->ShowForm();
    first->Frame1->setTitle(QStringLiteral("Tabela de Navios"));
    first->UnloadForm();
    // The window stops counting as loaded at once, although the object itself may live until its
    // deferred delete is delivered.
    EXPECT_FALSE(frmProcessando::isLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    frmProcessando &second = frmProcessando::instance();
    second.ShowForm();
    // The maximum of 30 belonged to the first window. A new one shown without pgMax has 0.
    EXPECT_EQ(second.pgBar->maximum(), 0);
    EXPECT_EQ(second.Frame1->title(), QString());
}

TEST_F(ProgressWindow, ClosedByTheSystemIsDroppedToo)
{
    QPointer<frmProcessando> first = &frmProcessando::instance();
    first->ShowForm();
    // Closes the window through QWidget, as its title bar would, without calling UnloadForm.
    first->close();
    EXPECT_FALSE(frmProcessando::isLoaded());
    // Holds whether the closed window is already deleted, giving null, or still awaiting deletion
    // at its old address: the new instance differs from both.
    EXPECT_NE(&frmProcessando::instance(), first.data());
}

} // namespace
} // namespace wk
