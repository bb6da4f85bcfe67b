/*
 * Builds a small tool window with a progress bar and hands out one shared instance of it. A caller
 * stores the limits, ShowForm moves them to the bar and shows the window, and SetValor then
 * advances the bar. UnloadForm and closeEvent both empty the shared pointer, and instance() builds
 * a new window when that pointer is empty or its window is no longer among the loaded forms.
 */
#include "session/frmProcessando.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace wk {

namespace {

QPointer<frmProcessando> &shared()
{
    static QPointer<frmProcessando> window;
    return window;
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

} // namespace

frmProcessando::frmProcessando(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProcessando"));
    // However it is closed, the instance goes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("WKelmGest 2000"));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 0, 0, 4815, 975);

    Label1 = new QLabel(QStringLiteral("Processando Dados.  Aguarde Por Favor!"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    Label1->setFont(font);
    place(Label1, 120, 240, 4575, 255);

    pgBar = new QProgressBar(Frame1);
    pgBar->setObjectName(QStringLiteral("pgBar"));
    // With both limits at 0 Qt draws a moving busy bar instead of a share done; that lasts until
    // ShowForm applies other limits.
    pgBar->setRange(0, 0);
    pgBar->setTextVisible(false);
    place(pgBar, 120, 600, 4575, 255);

    setFixedSize(Twips::toPixels(4815), Twips::toPixels(990));

    // Form_Load: the program's icon, centred on the screen.
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
}

frmProcessando &frmProcessando::instance()
{
    QPointer<frmProcessando> &window = shared();
    if (!window || !LoadedForms::all().contains(window.data()))
        window = new frmProcessando;
    return *window;
}

bool frmProcessando::isLoaded()
{
    const QPointer<frmProcessando> &window = shared();
    return window && LoadedForms::all().contains(window.data());
}

void frmProcessando::SetValor(long Valor)
{
    // QProgressBar ignores a value outside its range and keeps the old one.
    pgBar->setValue(int(Valor));
}

void frmProcessando::ShowForm()
{
    // Qt raises the maximum when the minimum is set above it, so the minimum, applied last, wins:
    // a stored maximum of 5 and minimum of 8 give the range 8 to 8.
    pgBar->setMaximum(int(m_max));
    pgBar->setMinimum(int(m_min));
    show();
    // Draws at once, since a long run may not get back to the event loop that would paint the
    // window.
    repaint();
}

void frmProcessando::UnloadForm()
{
    // Emptied first, so that an instance() call during the unloading makes a new window.
    if (shared() == this)
        shared().clear();
    LoadedForms::unload(this);
}

void frmProcessando::changeEvent(QEvent *event)
{
    // Form_Deactivate: the main window's background picture goes to the back.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
    QWidget::changeEvent(event);
}

void frmProcessando::closeEvent(QCloseEvent *event)
{
    // Form_QueryUnload: the next use makes a fresh window.
    if (shared() == this)
        shared().clear();
    QWidget::closeEvent(event);
}

} // namespace wk
