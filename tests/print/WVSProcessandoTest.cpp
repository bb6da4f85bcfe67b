/*
 * Exercises the print progress window through its static calls, checking both what it shows and
 * what it answers its caller. ActInfo loads the window when needed, writes the two texts and
 * returns true to go on, or false once cancel was pressed. The window outlives each call, so a
 * test ends with Unload; otherwise a pressed cancel or a changed modality would be carried into
 * the next test.
 */
#include "print/WVSProcessando.h"

#include "common/LoadedForms.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

TEST(WVSProcessando, ShowsTheProgressAndSeesCancelOnTheNextCall)
{
    EXPECT_TRUE(WVSProcessando::ActInfo(QStringLiteral("Imprimindo Página 1"), QStringLiteral("Listagem")));
    ASSERT_TRUE(WVSProcessando::isLoaded());
    WVSProcessando *window = WVSProcessando::instance();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Imprimindo..."));
    EXPECT_EQ(window->cmdCancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(window->lblTitulo->text(), QStringLiteral("Listagem"));
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("Imprimindo Página 1"));
    EXPECT_TRUE(LoadedForms::isLoaded(QStringLiteral("WVSProcessando")));

    QTest::mouseClick(window->cmdCancelar, Qt::LeftButton);
    // The window stays open; the next call answers the cancel.
    EXPECT_TRUE(WVSProcessando::isLoaded());
    EXPECT_FALSE(WVSProcessando::ActInfo(QStringLiteral("Imprimindo Página 2"), QStringLiteral("Listagem")));
    // The cancel lasts: reading it once does not use it up, so a further call still answers false
    // until the window is unloaded.
    EXPECT_FALSE(WVSProcessando::ActInfo(QStringLiteral("Imprimindo Página 3"), QStringLiteral("Listagem")));

    WVSProcessando::Unload();
    EXPECT_FALSE(WVSProcessando::isLoaded());
    EXPECT_FALSE(LoadedForms::isLoaded(QStringLiteral("WVSProcessando")));
    // A fresh window goes on again.
    EXPECT_TRUE(WVSProcessando::ActInfo(QStringLiteral("Imprimindo Página 1"), QStringLiteral("Listagem")));
    WVSProcessando::Unload();
}

TEST(WVSProcessando, StaysHiddenAndGoesOnWhileAModalWindowIsOpen)
{
    // On screen, with "&Cancelar" pressed, when the modal window opens.
    EXPECT_TRUE(WVSProcessando::ActInfo(QStringLiteral("Imprimindo Página 1"), QStringLiteral("Listagem")));
    // This press is still unanswered when the modal window opens, yet the calls below return true:
    // a cancel does not count while another window is modal.
    QTest::mouseClick(WVSProcessando::instance()->cmdCancelar, Qt::LeftButton);

    QDialog modal;
    modal.setModal(true);
    // show() returns at once, unlike exec(), so the test can go on calling ActInfo with the dialog
    // open.
    modal.show();
    QApplication::setActiveWindow(&modal);
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);

    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(WVSProcessando::ActInfo(QStringLiteral("Imprimindo Página %1").arg(page),
                                            QStringLiteral("Listagem")));
        ASSERT_TRUE(WVSProcessando::isLoaded());
        EXPECT_FALSE(WVSProcessando::instance()->isVisible());
    }
    WVSProcessando::Unload();
    modal.hide();
}

TEST(WVSProcessando, ItsOwnModalityDoesNotHideIt)
{
    EXPECT_TRUE(WVSProcessando::ActInfo(QStringLiteral("Imprimindo Página 1"), QStringLiteral("Listagem")));
    WVSProcessando *window = WVSProcessando::instance();
    // Qt applies a change of modality only when the window is hidden and shown again, so without
    // this the assertion on activeModalWidget would fail.
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    ASSERT_EQ(QApplication::activeModalWidget(), window);

    EXPECT_TRUE(WVSProcessando::ActInfo(QStringLiteral("Imprimindo Página 2"), QStringLiteral("Listagem")));
    EXPECT_EQ(WVSProcessando::instance(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("Imprimindo Página 2"));
    WVSProcessando::Unload();
}

} // namespace
} // namespace wk
