/*
 * Fits a form into the main window's MDI workspace. The frame is found through the form's
 * parentWidget, so a form must already be wrapped in its QMdiSubWindow when these methods run;
 * otherwise no deactivation handler is connected.
 */
#include "agency/AgencyChildForm.h"

#include "common/BackgroundPicture.h"
#include "common/DesignedFont.h"
#include "common/Session.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"

#include <QFont>
#include <QMdiSubWindow>
#include <QWidget>

namespace wk {

void AgencyChildForm::Coloca(QWidget &form)
{
    Posiciona(form);
    LigaDesactivacao(form, [] { BackgroundPicture::sendToBack(); });
}

void AgencyChildForm::Posiciona(QWidget &form, bool icone)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(form.parentWidget());
    if (icone) {
        form.setWindowIcon(Session::instance().imgIconeAplicacao);
        if (frame)
            frame->setWindowIcon(Session::instance().imgIconeAplicacao);
    }
    if (frame)
        frame->move(0, 0);
    else
        form.move(0, 0);
}

void AgencyChildForm::LigaDesactivacao(QWidget &form, std::function<void()> aoDesactivar)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(form.parentWidget());
    if (!frame)
        return;
    // The form is the context object, so the connection ends with it.
    QObject::connect(frame, &QMdiSubWindow::windowStateChanged, &form,
                     [aoDesactivar = std::move(aoDesactivar)](Qt::WindowStates before, Qt::WindowStates now) {
                         // Only the step from active to not active counts: a frame minimised while
                         // already inactive does not run the callback.
                         if ((before & Qt::WindowActive) && !(now & Qt::WindowActive))
                             aoDesactivar();
                     });
}

void AgencyChildForm::LetraDesenhada(QWidget &form)
{
    const QFont desenhada = DesignedFont::font();
    // Starts from the form's own font and replaces just family and size, so weight and italics
    // stay.
    QFont letra = form.font();
    letra.setFamilies(desenhada.families());
    letra.setPointSizeF(desenhada.pointSizeF());
    form.setFont(letra);
}

void AgencyChildForm::ErroGravacao(const ErrorInfo &erro)
{
    Dialogs::message(MessageIcon::Critical,
                     QStringLiteral("Ocurreu um Erro ao tentar gravar este registo") + u'\r' + erro.description());
}

} // namespace wk
