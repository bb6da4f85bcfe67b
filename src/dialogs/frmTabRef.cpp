/*
 * Lets the user confirm or cancel a product reference made of several codes and turns the
 * confirmed codes into an SQL condition. ShowForm shows the window modally and returns true after
 * Continuar; cancelling or closing gives false. The codes sit in the rows built by the shared
 * reference base, while hidden or off-screen controls carry the product, warehouse, quantity and
 * cancel mark between callers. The instance survives both buttons, so what was typed is still
 * there at the next show.
 */
#include "dialogs/frmTabRef.h"

#include "common/ControlosTwips.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "dialogs/CamposReferencia.h"
#include "dialogs/LinhasReferencia.h"
#include "platform/Dialogs.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace wk {

const QString frmTabRef::kCaption = QStringLiteral("Referência do Produto");

namespace {

QPointer<frmTabRef> &carregada()
{
    static QPointer<frmTabRef> janela;
    return janela;
}

constexpr int kTopo = 120;
constexpr int kLargura = 7305;

} // namespace

frmTabRef::frmTabRef(QWidget *parent)
    : DialogoAjuda(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTabRef"));
    setWindowTitle(kCaption);

    // The rows have to exist before the rest of the constructor, since the tab order below starts
    // from txtFornece.
    constroiLinhas(this, kTopo);

    const int topoBotoes = kTopo + CamposReferencia::kNumCampos * LinhasReferencia::kAlturaLinhaTwips + 120;
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Continuar"), true, true);
    cmdCancelar = ControlosTwips::botao(this, "cmdCancelar", QStringLiteral("C&ancelar"), true, true);
    ControlosTwips::coloca(cmdFechar, 120, topoBotoes, 3450, 435);
    // The left edge is 7305 - 120 - 3450 = 3735 twips. The first button ends at 3570, so a gap of
    // 165 lies between them and both outer margins are 120.
    ControlosTwips::coloca(cmdCancelar, kLargura - 120 - 3450, topoBotoes, 3450, 435);
    const int altura = topoBotoes + 435 + 120;
    setFixedSize(Twips::toPixels(kLargura), Twips::toPixels(altura));

    // The carriers, below the visible area.
    lblProduto = new QLabel(this);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    ControlosTwips::coloca(lblProduto, 120, altura + 200, 1500, 255);
    lblArmazem = new QLabel(this);
    lblArmazem->setObjectName(QStringLiteral("lblArmazem"));
    ControlosTwips::coloca(lblArmazem, 1700, altura + 200, 1500, 255);
    evalQuantidade = new Valor(this);
    evalQuantidade->setObjectName(QStringLiteral("evalQuantidade"));
    evalQuantidade->setSeparador(QStringLiteral("."));
    evalQuantidade->setDecimais(2);
    evalQuantidade->setValor(Money());
    evalQuantidade->setFocusPolicy(Qt::NoFocus);
    ControlosTwips::coloca(evalQuantidade, 3300, altura + 200, 1500, 315);
    lblCancelou = new QLabel(QStringLiteral("0"), this);
    lblCancelou->setObjectName(QStringLiteral("lblCancelou"));
    lblCancelou->setVisible(false);

    setTabOrder(txtFornece, cmdFechar);
    setTabOrder(cmdFechar, cmdCancelar);
    new KeyPreview(this);

    connect(cmdFechar, &QPushButton::clicked, this, &frmTabRef::cmdFechar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmTabRef::cmdCancelar_Click);
}

frmTabRef &frmTabRef::instance()
{
    if (!carregada()) {
        carregada() = new frmTabRef;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmTabRef::isLoaded()
{
    return !carregada().isNull();
}

void frmTabRef::Unload()
{
    // With the pointer cleared first, closeEvent does not schedule a second deletion of the same
    // window.
    if (frmTabRef *janela = carregada().data()) {
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

void frmTabRef::Form_Load()
{
    linhas->NomesAtributos();
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
}

bool frmTabRef::ShowForm(bool ShowFornece)
{
    frmTabRef &w = instance();
    // Set at every call because the window is reused: a supplier row hidden by an earlier call has
    // to come back when it is asked for.
    w.mostraFornecedor(ShowFornece);
    QPointer<frmTabRef> guarda(&w);
    w.txtEstacao->setFocus(Qt::OtherFocusReason);
    Dialogs::exec(w);
    // After the close box the guard may be null, or the window may still await its deletion. Both
    // give false, because showEvent reset the result and only Continuar sets it to true here.
    return guarda && guarda->m_blnResultado;
}

void frmTabRef::mostraFornecedor(bool mostra)
{
    // The name, box, button and description of the row change together. Hiding them does not clear
    // a code already in the box.
    const int f = CamposReferencia::kFornecedor;
    linhas->nomes[f]->setVisible(mostra);
    linhas->caixas[f]->setVisible(mostra);
    linhas->botoes[f]->setVisible(mostra);
    linhas->descricoes[f]->setVisible(mostra);
}

void frmTabRef::MontaSql()
{
    m_sql = CamposReferencia::MontaSql(linhas->codigos());
}

void frmTabRef::cmdFechar_Click()
{
    // The condition is built from the boxes at this moment and before the hide, so it is ready
    // when the modal wait ends. Later changes to the boxes do not reach it until Continuar is
    // pressed again.
    MontaSql();
    m_blnResultado = true;
    hide();
}

void frmTabRef::cmdCancelar_Click()
{
    // The condition is emptied, but the codes stay in their boxes for the next show.
    m_sql = SqlStatement();
    m_blnResultado = false;
    lblCancelou->setText(QStringLiteral("1"));
    hide();
}

void frmTabRef::showEvent(QShowEvent *event)
{
    // A new confirmation starts undecided, however the dialog is shown.
    lblCancelou->setText(QStringLiteral("0"));
    // The stored condition is not reset here, so an earlier one remains until a button replaces
    // it.
    m_blnResultado = false;
    QDialog::showEvent(event);
}

void frmTabRef::closeEvent(QCloseEvent *event)
{
    // The close box unloads the dialog; everything typed is lost.
    if (carregada() == this) {
        // Clearing the pointer makes isLoaded false at once and lets instance build a fresh
        // window, even though the deletion waits until this event has been handled.
        carregada() = nullptr;
        deleteLater();
    }
    QDialog::closeEvent(event);
}

} // namespace wk
