// Orbo's form and control helpers: loaded forms by name, the progress bars,
// controls by name prefix.
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/frmAguardar.h"
#include "data/Orbo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace wk {
namespace {

// Exercises Orbo's helpers for forms found by name, progress bars, and controls switched by name
// prefix, on real Qt widgets and without a database. The form tests share a fixture that builds a
// main window with a document area, and LoadedForms::all() shows which forms are still loaded.
// Closing a form takes effect in two stages, first out of the loaded list and then destroyed by a
// deferred delete, so the tests send those events themselves, as no event loop runs. The progress
// tests also touch state held outside the test, namely the registered bar and the waiting window,
// and put it back at the end.
QWidget *namedWidget(const QString &name, QWidget *parent = nullptr)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    return widget;
}

// The main window with its document area, as the program has it.
class LoadedFormsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        menu = std::make_unique<QMainWindow>();
        menu->setObjectName(QStringLiteral("WMenu"));
        area = new QMdiArea(menu.get());
        menu->setCentralWidget(area);
        menu->show();
    }
    void TearDown() override
    {
        // Only forms without a parent are deleted here. Those in the document area belong to the
        // main window and go with it.
        for (QWidget *form : LoadedForms::all())
            if (form != menu.get() && !form->parentWidget())
                delete form;
        menu.reset();
        // Without a running event loop, objects waiting for a deferred delete would live on into
        // the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget *child(const QString &name)
    {
        QWidget *form = namedWidget(name);
        // addSubWindow wraps the form in a subwindow owned by the area, so the form gains a parent
        // and TearDown leaves it to the main window.
        area->addSubWindow(form)->show();
        return form;
    }

    std::unique_ptr<QMainWindow> menu;
    QMdiArea *area = nullptr;
};

TEST_F(LoadedFormsTest, IsLoadedByNameInAnyCaseAndTrimmed)
{
    child(QStringLiteral("frmNavios"));
    QWidget *hidden = namedWidget(QStringLiteral("frmSendMail"));
    EXPECT_TRUE(Orbo::IsLoaded(QStringLiteral("  wmenu ")));
    EXPECT_TRUE(Orbo::IsLoaded(QStringLiteral("FRMNAVIOS")));
    EXPECT_TRUE(Orbo::IsLoaded(QStringLiteral("frmSendMail"))) << "a hidden form is loaded";
    EXPECT_FALSE(Orbo::IsLoaded(QStringLiteral("WVSProcessando")));
    EXPECT_FALSE(Orbo::IsLoaded(QString()));

    Orbo::Form_Fecha(QStringLiteral("FrmSendMail "));
    EXPECT_FALSE(Orbo::IsLoaded(QStringLiteral("frmSendMail"))) << "unloaded at once, deleted later";
    // The form is still alive here, since only its deletion was queued. The guard becomes null
    // when the widget is really destroyed.
    QPointer<QWidget> guard(hidden);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(LoadedFormsTest, CloseAllKeepsOnlyTheMainWindow)
{
    child(QStringLiteral("frmImagem"));
    child(QStringLiteral("frmNavios"));
    child(QStringLiteral("frmProcessos"));
    // A form with a window of its own, so closing is tested outside the document area too.
    namedWidget(QStringLiteral("frmPreview"))->show();
    Orbo::Form_Fecha_TODAS();
    QStringList names;
    for (QWidget *form : LoadedForms::all())
        names << form->objectName();
    EXPECT_EQ(names, QStringList{QStringLiteral("WMenu")});
}

TEST_F(LoadedFormsTest, EnabledFormAnswersFalseEvenWhenItChangedTheForm)
{
    QWidget *form = child(QStringLiteral("frmNavios"));
    // The answer says nothing about success: it is false when the form was changed and also when
    // no such form is loaded. Only isEnabled shows the effect.
    EXPECT_FALSE(Orbo::Enabled_FORM(QStringLiteral("frmnavios"), false));
    EXPECT_FALSE(form->isEnabled());
    EXPECT_FALSE(Orbo::Enabled_FORM(QStringLiteral("frmNavios"), true));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(Orbo::Enabled_FORM(QStringLiteral("frmNada"), true));
}

TEST(OrboProgress, RepaintsAtTheTenthsOnly)
{
    // Repainting happens when the share done, rounded to two decimals, is a whole tenth below 100
    // %. With 200 steps that is every 20th, with 3 steps 33.33 % and 66.67 % never qualify, and
    // the last step is left out.
    const struct
    {
        long steps;
        QList<long> repainted;
    } runs[] = {
        {10, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {3, {}},
        {200, {20, 40, 60, 80, 100, 120, 140, 160, 180}},
        {1, {}},
    };
    for (const auto &run : runs) {
        QList<long> repainted;
        for (long step = 1; step <= run.steps; ++step)
            if (Orbo::prgMenu_Redesenha(step, run.steps))
                repainted << step;
        EXPECT_EQ(repainted, run.repainted) << run.steps << " steps";
    }
    EXPECT_TRUE(Orbo::prgMenu_Redesenha(10000, 100003)) << "9.9997 % rounds to 10.00 %";
    // A total of 0 answers false instead of dividing by it.
    EXPECT_FALSE(Orbo::prgMenu_Redesenha(5, 0));
}

TEST(OrboProgress, MainWindowBar)
{
    Orbo::prgMenu(true, 5); // no main window yet: nothing happens
    Orbo::prgMenu_Value();

    QWidget window;
    auto *bar = new QProgressBar(&window);
    // The bar is visible only while its parent window is, so without this the visibility checks
    // would fail whatever Orbo did.
    window.show();
    Orbo::setMenuProgressBar(bar);

    Orbo::prgMenu(true, 0);
    EXPECT_FALSE(bar->isVisible()) << "no steps: the bar stays hidden";
    const int before = bar->value();
    Orbo::prgMenu_Value();
    EXPECT_EQ(bar->value(), before) << "a hidden bar does not advance";

    Orbo::prgMenu(true, 3);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 0);
    // Five advances against a maximum of 3, to run past the end.
    for (int i = 0; i < 5; ++i)
        Orbo::prgMenu_Value();
    EXPECT_EQ(bar->value(), 3) << "stays at the maximum";

    Orbo::prgMenu(false, 0);
    EXPECT_FALSE(bar->isVisible());
    // The bar dies with the local window, so Orbo must forget the pointer before this test
    // returns.
    Orbo::setMenuProgressBar(nullptr);
}

TEST(OrboProgress, PleaseWaitWindowClosesOnItsLastStep)
{
    Session::reset();
    // The arguments are value, maximum and whether the bar shows. Passing false hides only the
    // bar; the window stays until the value reaches the maximum.
    Orbo::Barras(2, 5, true);
    ASSERT_TRUE(frmAguardar::isLoaded());
    frmAguardar *window = frmAguardar::instance();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->prgBarras->isVisible());
    EXPECT_EQ(window->prgBarras->maximum(), 5);
    EXPECT_EQ(window->prgBarras->value(), 2);
    Orbo::Barras(3, 5, false);
    EXPECT_FALSE(window->prgBarras->isVisible());

    Orbo::Barras(5, 5, true);
    EXPECT_FALSE(frmAguardar::isLoaded());
    Orbo::Barras(0, 0, true);
    EXPECT_FALSE(frmAguardar::isLoaded()) << "0 of 0 shows it and closes it";
    EXPECT_FALSE(Orbo::IsLoaded(QStringLiteral("frmAguardar")));
    Session::reset();
}

TEST(OrboControls, EnableAndDisableByNamePrefix)
{
    QWidget form;
    const QStringList prefixed = {"txtCodigo", "CMDGravar", "evalValor", "EintQuant", "edatData",
                                  "chkActivo", "eselTipo", "cmbMoeda", "optTodos"};
    QList<QWidget *> controls;
    for (const QString &name : prefixed) {
        // Names beginning with c in either case become push buttons and the others line edits. The
        // kind of widget does not match the prefix, so only the name can explain the result.
        QWidget *control = name.startsWith(u'c', Qt::CaseInsensitive) ? static_cast<QWidget *>(new QPushButton(&form))
                                                                       : new QLineEdit(&form);
        control->setObjectName(name);
        controls << control;
    }
    auto *label = new QLabel(&form);
    label->setObjectName(QStringLiteral("lblDescricao"));
    auto *labelNamedText = new QLabel(&form);
    labelNamedText->setObjectName(QStringLiteral("TXTAviso")); // any kind: only the name counts
    auto *list = new QTreeWidget(&form);
    list->setObjectName(QStringLiteral("lvwLista"));
    auto *otherEdit = new QLineEdit(&form);
    otherEdit->setObjectName(QStringLiteral("Codigo"));

    // By its effect this call disables the controls, and Enabled_Objectos_FALSE below enables them
    // again, which is the reverse of what the names suggest.
    Orbo::Enabled_Objectos(&form);
    for (QWidget *control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(labelNamedText->isEnabled());
    EXPECT_TRUE(label->isEnabled()) << "labels are left alone by default";
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(otherEdit->isEnabled());

    // The first call left the label enabled, so it is disabled by hand to let the next call show a
    // change.
    label->setEnabled(false);
    Orbo::Enabled_Objectos_FALSE(&form);
    for (QWidget *control : controls)
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(label->isEnabled()) << "labels are enabled by default";

    // One flag off: that prefix is passed over.
    Orbo::Enabled_Objectos(&form, false, true, true, true, true, true, true, true, true, true);
    EXPECT_TRUE(controls.at(0)->isEnabled());
    EXPECT_FALSE(controls.at(1)->isEnabled());
    EXPECT_FALSE(label->isEnabled());
    Orbo::Enabled_Objectos_FALSE(&form, true, false);
    EXPECT_FALSE(controls.at(1)->isEnabled()) << "CMD passed over when enabling";
    EXPECT_TRUE(controls.at(2)->isEnabled());
}

TEST(OrboControls, PrintsTextIntoThePicture)
{
    QLabel picture;
    picture.resize(200, 60);
    Orbo::Print_no_Pricture(&picture, 10, 10, QStringLiteral("Talão 12"));
    const QImage image = picture.pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    bool inked = false;
    // Looks for one pixel that is not white and stops there, as the exact shapes depend on the
    // fonts installed.
    for (int y = 0; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_TRUE(inked);
}

} // namespace
} // namespace wk
