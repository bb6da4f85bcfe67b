#include "agency/WMenu.h"
#include "agency/frmImagem.h"
#include "common/BackgroundPicture.h"
#include "common/Session.h"
#include "data/ListViewInverteMenu.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QProgressBar>
#include <QTimer>

namespace wk {
namespace {

TEST(WMenu, HandsItsPartsToTheHelpersThatDriveThem)
{
    {
        WMenu menu;
        menu.show();
        EXPECT_TRUE(Orbo::IsLoaded(QStringLiteral("WMenu")));

        // The progress bar is hidden while idle and shown while a loop runs.
        EXPECT_FALSE(menu.prgMenu()->isVisible());
        Orbo::prgMenu(true, 5);
        EXPECT_TRUE(menu.prgMenu()->isVisible());
        EXPECT_EQ(menu.prgMenu()->maximum(), 5);
        Orbo::prgMenu(false, 0);
        EXPECT_FALSE(menu.prgMenu()->isVisible());

        // The internal routines never show in the menu bar; the check-mark
        // pop-up under them is the one the list views use.
        EXPECT_FALSE(menu.Rotinas()->menuAction()->isVisible());
        EXPECT_EQ(&ListViewInverteMenu::instance(), menu.ListView_Inverte());
        ASSERT_NE(BackgroundPicture::get(), nullptr);
        EXPECT_TRUE(BackgroundPicture::get()->isAncestorOf(menu.Imagem()));

        // A pop-up shown through the main window returns once an entry ran.
        Session::instance().blnInverteSelectLiga = false;
        QTimer::singleShot(0, [&menu] { menu.ListView_Inverte()->Inverte_Select_Liga()->trigger(); menu.ListView_Inverte()->close(); });
        menu.PopupMenu(menu.ListView_Inverte(), 300, 300);
        EXPECT_TRUE(Session::instance().blnInverteSelectLiga);
        Session::instance().blnInverteSelectLiga = false;
    }
    // Gone with the window: nothing keeps pointing at it.
    EXPECT_FALSE(Orbo::IsLoaded(QStringLiteral("WMenu")));
    EXPECT_EQ(BackgroundPicture::get(), nullptr);
    EXPECT_NE(&ListViewInverteMenu::instance(), nullptr);
    Orbo::prgMenu(true, 5); // no bar: nothing happens
}

} // namespace
} // namespace wk
