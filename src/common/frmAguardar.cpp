/*
 * Keeps a single progress window that a busy caller updates by hand. A_Mensagem fetches the window
 * through instance(), writes both labels and the bar, and repaints them one by one, so a visible
 * window shows the new state before the call returns, without waiting for the event loop. All
 * access goes through one guarded pointer, which instance() fills and Unload() clears.
 */
#include "common/frmAguardar.h"

#include "common/EDiv.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace wk {

namespace {

// QPointer turns null by itself when the window is deleted elsewhere, so the pointer kept here
// never dangles.
QPointer<frmAguardar> &shared()
{
    static QPointer<frmAguardar> window;
    return window;
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

QFont sansSerif(bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

} // namespace

frmAguardar::frmAguardar(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAguardar"));

    lblMensagem = new QLabel(QStringLiteral("Em processamento"), this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setTextFormat(Qt::PlainText);
    lblMensagem->setFont(sansSerif(true));
    place(lblMensagem, 120, 120, 4575, 255);

    lblMensagemB = new QLabel(QStringLiteral("Aguarde Por Favor..."), this);
    lblMensagemB->setObjectName(QStringLiteral("lblMensagemB"));
    lblMensagemB->setTextFormat(Qt::PlainText);
    lblMensagemB->setFont(sansSerif(false));
    place(lblMensagemB, 120, 480, 4575, 255);

    prgBarras = new QProgressBar(this);
    prgBarras->setObjectName(QStringLiteral("prgBarras"));
    prgBarras->setRange(0, 100);
    prgBarras->setTextVisible(false);
    place(prgBarras, 120, 840, 4575, 165);
    prgBarras->hide();

    setFixedSize(Twips::toPixels(4755), Twips::toPixels(1140));

    Session &session = Session::instance();
    if (session.strNomeEmpresa.isEmpty())
        session.strNomeEmpresa = QStringLiteral("Em Processamento");
    setWindowTitle(session.strNomeEmpresa);
    setWindowIcon(session.imgIconeAplicacao);
    EDiv::CenterForm(this);
}

frmAguardar *frmAguardar::instance()
{
    QPointer<frmAguardar> &window = shared();
    // A window that still exists but has left the loaded list is replaced too, so callers do not
    // write to an unloaded one.
    if (!window || !LoadedForms::all().contains(window.data()))
        window = new frmAguardar;
    return window;
}

bool frmAguardar::isLoaded()
{
    const QPointer<frmAguardar> &window = shared();
    return window && LoadedForms::all().contains(window.data());
}

void frmAguardar::Unload()
{
    if (isLoaded())
        LoadedForms::unload(shared().data());
    // Cleared even when there was nothing to unload, so the next instance() builds a new window.
    shared().clear();
}

void frmAguardar::A_Mensagem(const QString &strMensagemA, const QString &strMensagemB, long lngValorMax_PRG,
                             long lngValor_PRG)
{
    frmAguardar *window = instance();
    window->lblMensagem->setText(strMensagemA);
    window->lblMensagem->repaint();
    window->lblMensagemB->setText(strMensagemB);
    window->lblMensagemB->repaint();
    if (lngValorMax_PRG > 0) {
        window->prgBarras->setMaximum(int(lngValorMax_PRG));
        window->prgBarras->setValue(0);
        window->prgBarras->show();
    }
    // With a maximum of 50 and a value of 10 the bar stands at 20%; a later call with maximum 0
    // and value 25 keeps that range and moves it to 50%.
    window->prgBarras->setValue(int(lngValor_PRG));
    window->prgBarras->repaint();
    window->raise();
}

} // namespace wk
