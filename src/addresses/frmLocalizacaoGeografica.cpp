/*
 * Lets the user edit three position texts in a modal window and hands them back through Abrir's
 * reference parameters. One window at most is registered at a time, through the pointer in
 * carregada, which instance fills and Unload clears. The two buttons only set blnContinuar and
 * hide the window, which returns control to Abrir to read the boxes and unload it. The close box
 * takes another path: closeEvent unregisters the window and unloads it itself a little later.
 */
#include "addresses/frmLocalizacaoGeografica.h"

#include "common/ControlosTwips.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LimiteDigitacao.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "platform/Dialogs.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wk {

const QString frmLocalizacaoGeografica::kCaption = QStringLiteral("Localização Geográfica");

namespace {

// A QPointer turns null by itself when the window is destroyed, so isLoaded does not depend on
// Unload having been called.
QPointer<frmLocalizacaoGeografica> &carregada()
{
    static QPointer<frmLocalizacaoGeografica> janela;
    return janela;
}

} // namespace

frmLocalizacaoGeografica::frmLocalizacaoGeografica(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLocalizacaoGeografica"));
    setWindowTitle(kCaption);
    resize(Twips::toPixels(3975), Twips::toPixels(2205));

    const char *nomes[] = {"txtLatitude", "txtLongitude", "txtAltitude"};
    const QString rotulos[] = {QStringLiteral("Latitude"), QStringLiteral("Longitude"), QStringLiteral("Altitude")};
    QLineEdit *caixas[3];
    for (int i = 0; i < 3; ++i) {
        // Rows start at 240, 600 and 960 twips; with boxes 285 high this leaves 75 between them.
        const int topo = 240 + 360 * i;
        QLabel *rotulo = ControlosTwips::rotulo(this, rotulos[i], 120, topo, 855, Qt::PlainText);
        rotulo->setObjectName(QStringLiteral("Label1_%1").arg(i));
        caixas[i] = new QLineEdit(this);
        caixas[i]->setObjectName(QString::fromLatin1(nomes[i]));
        caixas[i]->setProperty("Tag", QStringLiteral("1"));
        caixas[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        LimiteDigitacao::aplica(caixas[i], kComprimento);
        ControlosTwips::coloca(caixas[i], 960, topo, 2895, 285);
        caixas[i]->installEventFilter(this);
    }
    // The members are taken by index, so the order of nomes and rotulos must stay latitude,
    // longitude, altitude.
    txtLatitude = caixas[0];
    txtLongitude = caixas[1];
    txtAltitude = caixas[2];

    auto *linha = new QFrame(this);
    linha->setObjectName(QStringLiteral("Line1"));
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    ControlosTwips::coloca(linha, 120, 1545, 3720, 30);

    cmdContinuar = ControlosTwips::botao(this, "cmdContinuar", QStringLiteral("Continua&r"), true, false);
    ControlosTwips::coloca(cmdContinuar, 120, 1680, 1215, 400);
    cmdCancelar = ControlosTwips::botao(this, "cmdCancelar", QStringLiteral("&Cancelar"), true, false);
    ControlosTwips::coloca(cmdCancelar, 1440, 1680, 1215, 400);

    setTabOrder(txtLatitude, txtLongitude);
    setTabOrder(txtLongitude, txtAltitude);
    setTabOrder(txtAltitude, cmdContinuar);
    setTabOrder(cmdContinuar, cmdCancelar);
    new KeyPreview(this);

    connect(cmdContinuar, &QPushButton::clicked, this, &frmLocalizacaoGeografica::cmdContinuar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmLocalizacaoGeografica::cmdCancelar_Click);
}

frmLocalizacaoGeografica &frmLocalizacaoGeografica::instance()
{
    if (!carregada()) {
        // Registered before Form_Load runs, so a call to instance made during loading finds this
        // window instead of creating a second one.
        carregada() = new frmLocalizacaoGeografica;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmLocalizacaoGeografica::isLoaded()
{
    return !carregada().isNull();
}

void frmLocalizacaoGeografica::Unload()
{
    if (frmLocalizacaoGeografica *janela = carregada().data()) {
        // Cleared first, so the window no longer counts as loaded while it is hidden and unloaded,
        // and closeEvent would not schedule a second unload for it.
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

void frmLocalizacaoGeografica::Form_Load()
{
    // Nothing while the program registers its forms for the access rights.
    if (Session::instance().blnCriandoAcessos)
        return;
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
}

QVariant frmLocalizacaoGeografica::Abrir(QString &strLatitude, QString &strLongitude, QString &strAltitude)
{
    // Held through a QPointer because the window can be destroyed before the modal call returns.
    QPointer<frmLocalizacaoGeografica> janela(&instance());
    janela->txtLatitude->setText(strLatitude);
    janela->txtLongitude->setText(strLongitude);
    janela->txtAltitude->setText(strAltitude);
    janela->blnContinuar = false;
    Dialogs::exec(*janela);
    // The close box unloads the window: nothing to read then.
    if (janela && janela->blnContinuar) {
        strLatitude = janela->txtLatitude->text();
        strLongitude = janela->txtLongitude->text();
        strAltitude = janela->txtAltitude->text();
    }
    // Needed after the buttons, which merely hide the window. After the close box the registration
    // is already gone and this does nothing.
    Unload();
    return {};
}

void frmLocalizacaoGeografica::cmdContinuar_Click()
{
    blnContinuar = true;
    // Hiding a QDialog ends its modal loop. The window must survive this point, since Abrir still
    // reads the boxes.
    hide();
}

void frmLocalizacaoGeografica::cmdCancelar_Click()
{
    blnContinuar = false;
    hide();
}

bool frmLocalizacaoGeografica::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *caixa = qobject_cast<QLineEdit *>(watched)) {
            QPointer<QLineEdit> alvo(caixa);
            // Delayed until the event loop runs again: with a mouse click the press is handled
            // after the focus event and would undo a selection made here. By then the box may be
            // gone or may have lost the focus, so both are tested.
            QTimer::singleShot(0, this, [alvo] {
                if (alvo && alvo->hasFocus())
                    EDiv::Sel(alvo.data());
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLocalizacaoGeografica::closeEvent(QCloseEvent *event)
{
    // The close box leaves blnContinuar False and unloads the window.
    event->accept();
    // Calls done directly instead of the base closeEvent, which would go through reject; that is
    // empty here, so the window would stay open.
    QDialog::done(QDialog::Rejected);
    if (carregada() == this) {
        carregada() = nullptr;
        // The unload waits for the event loop because the window is still inside its own event
        // handler.
        QTimer::singleShot(0, this, [this] { LoadedForms::unload(this); });
    }
}

void frmLocalizacaoGeografica::keyPressEvent(QKeyEvent *event)
{
    // Escape moves between the controls (the key preview), never closes.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmLocalizacaoGeografica::reject()
{
    // Only the buttons and the close box end the window.
}

} // namespace wk
