// The program's start-up appearance: the designed face, Qt's own texts in
// Portuguese and the program's icon at every size it is drawn in.
#include "app/ProgramAppearance.h"
#include "common/DesignedFont.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>

namespace wk {
namespace {

class ProgramAppearanceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ProgramAppearance::apply(); }
};

TEST_F(ProgramAppearanceTest, TheWindowsTakeTheDesignedFaceAsFontconfigFindsItsStandIn)
{
    // The font a user gets: the stand-in, found by its name among the faces
    // fontconfig lists (on the offscreen platform as on a desktop), not a
    // fallback for a name it does not know.
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), DesignedFont::kPointSize);
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), DesignedFont::kStandIn);
    EXPECT_TRUE(QFontDatabase::families().contains(DesignedFont::kStandIn));
    QFont bold = DesignedFont::font();
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(bold).family(), DesignedFont::kStandIn);
}

TEST_F(ProgramAppearanceTest, QtsStandardButtonsSpeakPortuguese)
{
    const struct
    {
        QDialogButtonBox::StandardButton button;
        const char *text;
    } cases[] = {
        {QDialogButtonBox::Ok, "OK"},         {QDialogButtonBox::Cancel, "Cancelar"},
        {QDialogButtonBox::Close, "Fechar"},  {QDialogButtonBox::Open, "Abrir"},
        {QDialogButtonBox::Yes, "&Sim"},      {QDialogButtonBox::No, "&Não"},
    };
    QDialogButtonBox box;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(box.addButton(c.button)->text(), QString::fromUtf8(c.text));
    }
}

TEST_F(ProgramAppearanceTest, EveryWindowCarriesTheProgramsIconAtEverySize)
{
    const QIcon icon = QApplication::windowIcon();
    for (const int side : {16, 32, 48, 256}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side)));
        EXPECT_FALSE(icon.pixmap(side).isNull());
    }
    QWidget window;
    EXPECT_EQ(window.windowIcon().cacheKey(), icon.cacheKey());
}

} // namespace
} // namespace wk
