/*
 * Lets a long print job show its progress and be cancelled. The job calls ActInfo again and again;
 * each call finds or makes the shared window, sets its two labels, runs the pending events and
 * returns the go-on flag, which the cancel button clears. The guarded pointer and the LoadedForms
 * list together decide whether the window counts as loaded, so both are checked.
 */
#include "print/WVSProcessando.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace wk {

namespace {

// The QPointer turns null by itself when the window is destroyed, which follows a close
// (WA_DeleteOnClose).
QPointer<WVSProcessando> &shared()
{
    static QPointer<WVSProcessando> window;
    return window;
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

} // namespace

WVSProcessando::WVSProcessando(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WVSProcessando"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Imprimindo..."));

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setTextFormat(Qt::PlainText);
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setWordWrap(true);
    place(lblTitulo, 120, 120, 4575, 735);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setAlignment(Qt::AlignCenter);
    place(lblInfo, 120, 900, 4575, 255);

    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(true);
    // Without tracking, moves with no button held would send no MouseMove, and eventFilter would
    // have nothing to react to.
    cmdCancelar->setMouseTracking(true);
    cmdCancelar->installEventFilter(this);
    place(cmdCancelar, 1808, 1260, 1215, 375);
    connect(cmdCancelar, &QPushButton::clicked, this, &WVSProcessando::cmdCancelar_Click);

    setFixedSize(Twips::toPixels(4830), Twips::toPixels(1740));

    // Form_Load: centred on the screen, going on until cancelled.
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    m_continua = true;
}

WVSProcessando *WVSProcessando::instance()
{
    QPointer<WVSProcessando> &window = shared();
    // A window that still exists but has left the LoadedForms list is replaced as well.
    if (!window || !LoadedForms::all().contains(window.data()))
        window = new WVSProcessando;
    return window;
}

bool WVSProcessando::isLoaded()
{
    const QPointer<WVSProcessando> &window = shared();
    return window && LoadedForms::all().contains(window.data());
}

void WVSProcessando::Unload()
{
    if (isLoaded())
        LoadedForms::unload(shared().data());
    shared().clear();
}

bool WVSProcessando::ActInfo(const QString &strInfoPags, const QString &Titulo)
{
    WVSProcessando *window = instance();
    window->m_esconde = false;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != window) {
        // Another window is open modally: the progress stays out of sight.
        Unload();
        window = instance();
        // This fresh window has m_continua true, so ActInfo answers true; if it is activated
        // later, changeEvent hides it again.
        window->m_esconde = true;
    } else {
        window->show();
    }
    window->lblTitulo->setText(Titulo);
    window->lblInfo->setText(strInfoPags);
    window->lblInfo->repaint();
    // Read before the events run: a press handled by processEvents below shows up in the next
    // call, and the window, which those events may close, is not touched again.
    const bool result = window->m_continua;
    QApplication::processEvents();
    return result;
}

void WVSProcessando::cmdCancelar_Click()
{
    QApplication::processEvents();
    m_continua = false;
}

bool WVSProcessando::eventFilter(QObject *watched, QEvent *event)
{
    // The button answers while the document is being produced.
    if (watched == cmdCancelar && event->type() == QEvent::MouseMove)
        QApplication::processEvents();
    return QWidget::eventFilter(watched, event);
}

void WVSProcessando::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            repaint();
            if (m_esconde)
                hide();
        } else {
            BackgroundPicture::sendToBack();
        }
    }
    QWidget::changeEvent(event);
}

void WVSProcessando::closeEvent(QCloseEvent *event)
{
    // Deletion can come later than the close, so the pointer is dropped here at once; the
    // comparison keeps an older window from clearing a newer one.
    if (shared() == this)
        shared().clear();
    QWidget::closeEvent(event);
}

} // namespace wk
