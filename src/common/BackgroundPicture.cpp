/*
 * Keeps one program-wide guarded pointer to the registered picture. QPointer turns null when the
 * widget is destroyed, so sendToBack then does nothing.
 */
#include "common/BackgroundPicture.h"

#include <QPointer>
#include <QWidget>

namespace wk {

namespace {

QPointer<QWidget> &picture()
{
    static QPointer<QWidget> one;
    return one;
}

} // namespace

void BackgroundPicture::set(QWidget *widget)
{
    picture() = widget;
}

QWidget *BackgroundPicture::get()
{
    return picture().data();
}

void BackgroundPicture::sendToBack()
{
    if (QWidget *widget = picture().data())
        widget->lower();
}

} // namespace wk
