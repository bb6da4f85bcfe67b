/*
 * Builds the alert as a child window of the main window's document area, and reuses it while it
 * stays loaded. Mostra looks for it by object name first; failing that, it asks the installed hook
 * for the main window, finds the QMdiArea in it and wraps a new alert in a subwindow. From then on
 * a timer started in the constructor blinks the line and repositions the window at each tick,
 * until closing stops it. setMainWindow has to be called before Mostra can show anything.
 */
#include "exchange/frmComNet_ALERT.h"

#include "common/BackgroundPicture.h"
#include "common/LoadedForms.h"
#include "common/Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace wk {

namespace {

// The static sits inside the function so that it is constructed on first use, whatever the order
// in which other static objects are initialised.
frmComNet_ALERT::MainWindow &mainWindowHook()
{
    static frmComNet_ALERT::MainWindow hook;
    return hook;
}

// The constructor sets this as the object name and carregado searches for it, so both must keep
// using the same constant.
const char *const kNome = "frmComNet_ALERT";

QLabel *rotulo(QWidget *pai, const char *nome, const QString &texto, int top, int width, int height)
{
    auto *label = new QLabel(texto, pai);
    label->setObjectName(QString::fromLatin1(nome));
    label->setGeometry(0, Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

const QString frmComNet_ALERT::kCaption = QStringLiteral("Aviso do Sistema TCN");
const QString frmComNet_ALERT::kAlerta = QStringLiteral("Favor de Verificar o Sistema TCN");

void frmComNet_ALERT::setMainWindow(MainWindow mainWindow)
{
    mainWindowHook() = std::move(mainWindow);
}

// In a main window of 15000 by 10000 twips the designed size gives left 15000 - (4710 + 210) =
// 10080 and top 10000 - (770 + 1130) = 8100. Nothing is clamped: a smaller window can give
// negative positions.
QPoint frmComNet_ALERT::Posicao(int larguraJanela, int alturaJanela, int largura, int altura)
{
    return {larguraJanela - (largura + 210), alturaJanela - (altura + 1130)};
}

frmComNet_ALERT::frmComNet_ALERT(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(kNome));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    // Pure red behind the lines.
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(255, 0, 0));
    setPalette(fundo);
    // The frame's height (770 twips) is the window's.
    setFixedSize(Twips::toPixels(kLargura), Twips::toPixels(kAltura));

    // The frame drawn around the window.
    auto *moldura = new QLabel(this);
    moldura->setObjectName(QStringLiteral("Label1"));
    moldura->setGeometry(0, 0, Twips::toPixels(4720), Twips::toPixels(770));
    moldura->setFrameStyle(QFrame::Box | QFrame::Plain);

    m_lblAlerta = rotulo(this, "lblAlerta", kAlerta, 80, 4695, 375);
    QFont grande(QStringLiteral("Times New Roman"));
    grande.setPointSizeF(15.75);
    grande.setBold(true);
    m_lblAlerta->setFont(grande);
    QPalette branco = m_lblAlerta->palette();
    branco.setColor(QPalette::WindowText, Qt::white);
    m_lblAlerta->setPalette(branco);

    m_lblMensagem = rotulo(this, "lblMensagem", QStringLiteral("Alerta"), 480, 4695, 255);
    QFont pequena = m_lblMensagem->font();
    pequena.setBold(true);
    m_lblMensagem->setFont(pequena);

    m_tmrIntermitente = new QTimer(this);
    m_tmrIntermitente->setObjectName(QStringLiteral("tmrIntermitente"));
    m_tmrIntermitente->setInterval(500);
    connect(m_tmrIntermitente, &QTimer::timeout, this, &frmComNet_ALERT::Intermitente);
    m_tmrIntermitente->start();
}

frmComNet_ALERT *frmComNet_ALERT::carregado()
{
    return qobject_cast<frmComNet_ALERT *>(LoadedForms::find(QString::fromLatin1(kNome)));
}

frmComNet_ALERT *frmComNet_ALERT::Mostra()
{
    if (frmComNet_ALERT *alerta = carregado())
        return alerta;
    // The hook is tested before it is called, because calling an empty std::function throws.
    QWidget *janela = mainWindowHook() ? mainWindowHook()() : nullptr;
    auto *area = janela ? janela->findChild<QMdiArea *>() : nullptr;
    if (!area)
        return nullptr;
    // The form the user works in stays the active one.
    QMdiSubWindow *activa = area->activeSubWindow();
    auto *alerta = new frmComNet_ALERT;
    QMdiSubWindow *sub = area->addSubWindow(alerta, Qt::FramelessWindowHint | Qt::SubWindow);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setAttribute(Qt::WA_ShowWithoutActivating);
    sub->setFixedSize(alerta->size());
    // Placing must follow addSubWindow, which makes the subwindow the alert's parent; before that
    // Coloca finds no QMdiSubWindow and returns. It precedes show so that the alert first appears
    // in its place.
    alerta->Coloca();
    sub->show();
    if (activa)
        area->setActiveSubWindow(activa);
    // At the back of the other child windows, before the background picture.
    sub->lower();
    BackgroundPicture::sendToBack();
    return alerta;
}

void frmComNet_ALERT::Descarrega()
{
    if (frmComNet_ALERT *alerta = carregado())
        LoadedForms::unload(alerta);
}

void frmComNet_ALERT::Coloca()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    QWidget *janela = mainWindowHook() ? mainWindowHook()() : nullptr;
    if (!sub || !janela)
        return;
    // The main window's outer size; the alert's own is its designed one.
    const QRect exterior = janela->frameGeometry();
    // Qt measures in pixels and Posicao in twips, hence the conversion on the way in and back
    // again for the move.
    const QPoint lugar = Posicao(Twips::fromPixels(exterior.width()), Twips::fromPixels(exterior.height()));
    sub->move(Twips::toPixels(lugar.x()), Twips::toPixels(lugar.y()));
}

void frmComNet_ALERT::Intermitente()
{
    // Hiding only the label leaves the red window and the message in place.
    m_lblAlerta->setVisible(!m_lblAlerta->isVisible());
    Coloca();
}

void frmComNet_ALERT::closeEvent(QCloseEvent *event)
{
    // Deletion on close is deferred, so the timer is stopped here to keep further ticks from
    // reaching a closed alert.
    m_tmrIntermitente->stop();
    event->accept();
}

} // namespace wk
