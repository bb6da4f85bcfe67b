/*
 * Checks that a scoped wait pointer can be nested and, when its scope ends, uncovers the override
 * that was there before, or none.
 */
#include "platform/WaitCursor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>

namespace wk {

namespace {

Qt::CursorShape currentShape()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BlankCursor; // BlankCursor: no override
}

} // namespace

TEST(WaitCursor, NestedGuardsEachPutBackThePointerTheyFound)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        EXPECT_EQ(currentShape(), Qt::WaitCursor);
        {
            WaitCursor inner;
            EXPECT_EQ(currentShape(), Qt::WaitCursor);
        }
        EXPECT_EQ(currentShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // An override set outside the guards must come back as it was, not be cleared; the test then
    // removes it itself, so no override outlives it.
    QApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));
    {
        WaitCursor wait;
        EXPECT_EQ(currentShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(currentShape(), Qt::IBeamCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace wk
