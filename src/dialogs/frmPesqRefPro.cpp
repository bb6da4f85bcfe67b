/*
 * Collects reference codes as search criteria and leaves them in its boxes for the caller to read.
 * The rows of boxes come from the CaixasReferencia base, and the one button merely hides the
 * window, so the codes last until Unload. Checking is tied to activation: each time the window
 * becomes active, all rows go through their leave handling, with a flag that stops the check from
 * starting inside itself.
 */
#include "dialogs/frmPesqRefPro.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "dialogs/CamposReferencia.h"
#include "dialogs/LinhasReferencia.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wk {

const QString frmPesqRefPro::kCaption = QStringLiteral("Pesquisa de Referências do Produto");

namespace {

QPointer<frmPesqRefPro> &carregada()
{
    static QPointer<frmPesqRefPro> janela;
    return janela;
}

// Positions and sizes here are in twips and go through Twips::toPixels before they reach Qt.
constexpr int kTopo = 120;
constexpr int kLargura = 7305;

} // namespace

frmPesqRefPro::frmPesqRefPro(QWidget *parent)
    : DialogoAjuda(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmPesqRefPro"));
    setWindowTitle(kCaption);

    constroiLinhas(this, kTopo);

    // The button follows the last row, so another field moves it down and makes the window taller.
    // Its width of 7305 - 240 = 7065 leaves 120 at each side.
    const int topoBotao = kTopo + CamposReferencia::kNumCampos * LinhasReferencia::kAlturaLinhaTwips + 120;
    cmdFechar = new QPushButton(QStringLiteral("&Pesquisa e Fecha"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    // Without this, QDialog could treat the button as the default, and Enter in a code box would
    // close the search.
    cmdFechar->setAutoDefault(false);
    QFont font = cmdFechar->font();
    font.setBold(true);
    cmdFechar->setFont(font);
    cmdFechar->setProperty("Tag", QStringLiteral("1"));
    cmdFechar->setGeometry(Twips::toPixels(120), Twips::toPixels(topoBotao), Twips::toPixels(kLargura - 240),
                           Twips::toPixels(435));
    setFixedSize(Twips::toPixels(kLargura), Twips::toPixels(topoBotao + 435 + 120));

    setTabOrder(txtFornece, cmdFechar);
    new KeyPreview(this);
    connect(cmdFechar, &QPushButton::clicked, this, &frmPesqRefPro::cmdFechar_Click);
}

frmPesqRefPro &frmPesqRefPro::instance()
{
    if (!carregada()) {
        carregada() = new frmPesqRefPro;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmPesqRefPro::isLoaded()
{
    return !carregada().isNull();
}

void frmPesqRefPro::Unload()
{
    if (frmPesqRefPro *janela = carregada().data()) {
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

void frmPesqRefPro::Form_Load()
{
    // The instance stays registered after this early return, and instance runs Form_Load once per
    // window. The field names therefore stay unset until the dialog is unloaded and loaded again.
    if (Session::instance().blnCriandoAcessos)
        return;
    linhas->NomesAtributos();
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    m_carregou = true;
}

void frmPesqRefPro::cmdFechar_Click()
{
    hide();
}

void frmPesqRefPro::Form_Activate()
{
    // The lookups' message boxes and the search window hand the activation
    // back while the check runs: one check at a time.
    if (m_aVerificar)
        return;
    m_aVerificar = true;
    // The messages and events handled below can end with the dialog destroyed; the guard keeps the
    // flag from being written into a deleted object.
    QPointer<frmPesqRefPro> guarda(this);
    linhas->SaiTodos();
    // Activations still waiting in the queue are delivered while the flag is set, so they are
    // dropped instead of starting another round.
    QCoreApplication::processEvents();
    if (guarda)
        m_aVerificar = false;
}

void frmPesqRefPro::closeEvent(QCloseEvent *event)
{
    // Unload has already cleared the pointer when it closes the window, so this branch is for
    // other closes. deleteLater is used because the window is still handling its own event.
    if (carregada() == this) {
        carregada() = nullptr;
        deleteLater();
    }
    QDialog::closeEvent(event);
}

} // namespace wk
