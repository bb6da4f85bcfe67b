/*
 * Edits the loading, unloading and notes texts of one guide, then saves and prints them. The
 * constructor builds the controls and ends in Form_Load, which fills them from
 * MovGenerosFechaData::Carrega. cmdContinuar_Click gathers the same five texts back into a Textos,
 * hands them to Grava and then calls Imprime, so the print follows the write. The number in m_guia
 * is what ties the load, the write and the print to the same guide.
 */
#include "provisions/frmMovGenerosFecha.h"

#include "agency/AgencyChildForm.h"
#include "common/ControlosTwips.h"
#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "platform/ErrorInfo.h"
#include "provisions/MovGenerosFechaData.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wk {

const QString frmMovGenerosFecha::kCaption = QStringLiteral("Movimentação (Fecho/Impressão)");

namespace {

// Passed to the four one-line boxes alike; the notes box is given no limit here.
constexpr int kLimite = 30;

} // namespace

// The guide is copied into m_guia, so the dialog does not depend on the caller's object
// afterwards. CustomizeWindowHint drops Qt's default title bar buttons, which leaves just the
// title and the close box named here.
frmMovGenerosFecha::frmMovGenerosFecha(const GuiaGeneros &guia, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_guia(guia)
{
    setObjectName(QStringLiteral("frmMovGenerosFecha"));
    setWindowTitle(kCaption);
    AgencyChildForm::LetraDesenhada(*this);

    ControlosTwips::rotulo(this, QStringLiteral("Local Carga"), 120, 210, 1215, Qt::PlainText);
    txtCarga = ControlosTwips::caixa(this, "txtCarga", kLimite, 1380, 180, 3135, 285);
    ControlosTwips::rotulo(this, QStringLiteral("Data / Hora"), 4620, 210, 975, Qt::PlainText);
    txtHoraCarga = ControlosTwips::caixa(this, "txtHoraCarga", kLimite, 5640, 180, 2415, 285);

    ControlosTwips::rotulo(this, QStringLiteral("Local Descar."), 120, 600, 1215, Qt::PlainText);
    txtDescarga = ControlosTwips::caixa(this, "txtDescarga", kLimite, 1380, 570, 3135, 285);
    ControlosTwips::rotulo(this, QStringLiteral("Data / Hora"), 4620, 600, 975, Qt::PlainText);
    txtHoraDescarga = ControlosTwips::caixa(this, "txtHoraDescarga", kLimite, 5640, 570, 2415, 285);

    ControlosTwips::rotulo(this, QStringLiteral("Observações"), 120, 990, 1215, Qt::PlainText);
    // The notes take several lines: Enter starts a new one, Tab leaves.
    txtObserva = new QPlainTextEdit(this);
    txtObserva->setObjectName(QStringLiteral("txtObserva"));
    txtObserva->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtObserva->setTabChangesFocus(true);
    ControlosTwips::coloca(txtObserva, 120, 1260, 7935, 1575);

    cmdContinuar = ControlosTwips::botao(this, "cmdContinuar", QStringLiteral("&Continuar"), true, false);
    ControlosTwips::coloca(cmdContinuar, 120, 3000, 1335, 375);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, 6720, 3000, 1335, 375);

    // Each call places its second widget after its first, so the pairs are linked from first to
    // last. A new box needs both of its neighbours' pairs changed.
    setTabOrder(txtCarga, txtHoraCarga);
    setTabOrder(txtHoraCarga, txtDescarga);
    setTabOrder(txtDescarga, txtHoraDescarga);
    setTabOrder(txtHoraDescarga, txtObserva);
    setTabOrder(txtObserva, cmdContinuar);
    setTabOrder(cmdContinuar, cmdFechar);
    // The right edges meet at 8055 twips (notes 120 + 7935, last button 6720 + 1335), which leaves
    // the same 120 margin as on the left. Below, the buttons end at 3000 + 375 = 3375, again 120
    // short of the height.
    setFixedSize(Twips::toPixels(8175), Twips::toPixels(3495));

    for (QLineEdit *caixa : {txtCarga, txtHoraCarga, txtDescarga, txtHoraDescarga})
        m_caixas.selecionaAoFocar(caixa);

    connect(cmdContinuar, &QPushButton::clicked, this, &frmMovGenerosFecha::cmdContinuar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMovGenerosFecha::cmdFechar_Click);
    new KeyPreview(this);
    // Last, because it writes into boxes that are null pointers until the code above has created
    // them.
    Form_Load();
}

// While access rights are being registered it returns before the icon, the centring and the read,
// so the boxes stay empty.
void frmMovGenerosFecha::Form_Load()
{
    const Session &session = Session::instance();
    if (session.blnCriandoAcessos)
        return;
    setWindowIcon(session.imgIconeAplicacao);
    EDiv::CenterForm(this);

    const MovGenerosFechaData::Textos textos =
        MovGenerosFechaData::Carrega(m_guia.numero, session.strArmazemUtilizador);
    txtObserva->setPlainText(textos.Observa);
    txtCarga->setText(textos.LocalCarga);
    txtDescarga->setText(textos.LocalDescarga);
    txtHoraCarga->setText(textos.HoraCarga);
    txtHoraDescarga->setText(textos.HoraDescarga);
}

// Qt sends ActivationChange both when the window gains and when it loses the activation; the
// isActiveWindow test keeps the loss only.
void frmMovGenerosFecha::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
}

// QDialog rejects on Escape in its own keyPressEvent, so the key is accepted here and never
// reaches the base. Other keys go on to it.
void frmMovGenerosFecha::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMovGenerosFecha::cmdContinuar_Click()
{
    // One closing per dialog: a second press while the print runs does
    // nothing.
    if (m_aFechar)
        return;
    // Set before the write and the print and not cleared again, since the method runs on to
    // accept() even when the write fails.
    m_aFechar = true;
    MovGenerosFechaData::Textos textos;
    // The texts are taken as typed, without trimming.
    textos.Observa = txtObserva->toPlainText();
    textos.LocalCarga = txtCarga->text();
    textos.LocalDescarga = txtDescarga->text();
    textos.HoraCarga = txtHoraCarga->text();
    textos.HoraDescarga = txtHoraDescarga->text();
    // A failed write leaves the guide as it was and says so; the print is
    // still offered, with what is stored.
    ErrorInfo erro;
    if (!MovGenerosFechaData::Grava(m_guia.numero, textos, Session::instance().strCodigoUtilizador, &erro))
        AgencyChildForm::ErroGravacao(erro);
    MovGenerosFechaData::Imprime(m_guia.numero);
    accept();
}

void frmMovGenerosFecha::cmdFechar_Click()
{
    reject();
}

} // namespace wk
