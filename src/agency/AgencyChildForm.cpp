#include "agency/AgencyChildForm.h"

#include "common/BackgroundPicture.h"
#include "common/Session.h"

#include <QFont>
#include <QMdiSubWindow>
#include <QWidget>

namespace wk {

void AgencyChildForm::Coloca(QWidget &form)
{
    form.setWindowIcon(Session::instance().imgIconeAplicacao);
    auto *frame = qobject_cast<QMdiSubWindow *>(form.parentWidget());
    if (!frame) {
        form.move(0, 0);
        return;
    }
    frame->setWindowIcon(Session::instance().imgIconeAplicacao);
    frame->move(0, 0);
    QObject::connect(frame, &QMdiSubWindow::windowStateChanged, &form,
                     [](Qt::WindowStates before, Qt::WindowStates now) {
                         if ((before & Qt::WindowActive) && !(now & Qt::WindowActive))
                             BackgroundPicture::sendToBack();
                     });
}

void AgencyChildForm::LetraDesenhada(QWidget &form)
{
    QFont letra = form.font();
    letra.setPointSizeF(8.25);
    form.setFont(letra);
}

} // namespace wk
