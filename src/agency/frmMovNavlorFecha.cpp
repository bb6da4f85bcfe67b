/*
 * Runs the modal dialog that closes one document. Preenche loads the boxes, and each activation
 * then proposes the numbers still missing, reads the currency and recomputes the amounts. An event
 * filter on the inner line edits turns focus changes into the LostFocus methods, which keep the
 * rate and the derived amounts in step with what is typed. The process button validates the boxes,
 * gathers them into one structure and hands it to EncerramentoDocumento; only after that succeeds
 * does the dialog offer the print and accept. m_encerrado records the success and is what the
 * caller gets back.
 */
#include "agency/frmMovNavlorFecha.h"

#include "common/ControlosTwips.h"
#include "agency/EncerramentoDocumento.h"
#include "agency/MovNaviosRegisto.h"
#include "agency/NavlorConfigData.h"
#include "certify/AssinaturaErro.h"
#include "common/BackgroundPicture.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "common/frmMsgINFORMA.h"
#include "data/Calculos.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/DateText.h"
#include "platform/Dialogs.h"
#include "platform/MoneyOverflow.h"
#include "platform/db/Connection.h"
#include "print/ImpressaoDocumento.h"
#include "startup/MainMod.h"

#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wk {

const QString frmMovNavlorFecha::kCaption = QStringLiteral("Encerramento do Documento");

namespace {

const QString kSemTipo = QStringLiteral("Não tem o Tipo de Mov. Definino!");
const QString kRegistoInexistente = QStringLiteral(" A T E N Ç Ã O !  Registo Inexistente");
const QString kClienteInexistente = QStringLiteral("Cliente Inexistente ou não pode Movimentar nesta Opção!");

// The amount boxes of this form are in the form's own bold letter and
// taken only when editable.
Valor *montante(QWidget *pai, const char *nome, bool editavel, int left, int top)
{
    auto *valor = new Valor(pai);
    valor->setObjectName(QString::fromLatin1(nome));
    valor->setComprimento(18);
    valor->setSeparador(QStringLiteral("."));
    valor->setDecimais(2);
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPointSizeF(8.25);
    fonte.setBold(true);
    valor->setFonte(fonte);
    // Starts from a zero amount, so Calculos has a value to work with even before Preenche or the
    // user supplies one.
    valor->setValor(Money());
    valor->setEnabled(editavel);
    valor->setProperty("Tag", QStringLiteral("1"));
    valor->Text1->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(valor, left, top, 1695, 315);
    return valor;
}

} // namespace

bool frmMovNavlorFecha::Mostra(const Documento &doc)
{
    // The dialog lives on the stack and is still alive after exec returns, so the answer can be
    // read from it. It comes from m_encerrado and not from the result code of the dialog.
    frmMovNavlorFecha dialogo;
    dialogo.Preenche(doc);
    Dialogs::exec(dialogo);
    return dialogo.Encerrado();
}

frmMovNavlorFecha::frmMovNavlorFecha(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmMovNavlorFecha"));
    setWindowTitle(kCaption);

    ControlosTwips::rotulo(this, QStringLiteral("Data Doc."), 120, 150, 1335, Qt::PlainText);
    edatData = new EDatas(this);
    edatData->setObjectName(QStringLiteral("edatData"));
    edatData->setToolTip(QStringLiteral("Data de Encerramento do Documento"));
    edatData->setEnabled(false);
    edatData->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(edatData, 1500, 120, 1575, 315);

    ControlosTwips::rotulo(this, QStringLiteral("Tipo (Agência)"), 120, 540, 1335, Qt::PlainText);
    txtTipoAgencia = ControlosTwips::caixa(this, "txtTipoAgencia", 50, 1500, 510, 615, 285);
    // Both type boxes are disabled: their codes come from Preenche and are checked when the dialog
    // is activated, not when the user leaves them.
    txtTipoAgencia->setEnabled(false);
    lblTipoAgencia = ControlosTwips::descricao(this, "lblTipoAgencia", 2160, 510, 3135, 285, QFrame::Box | QFrame::Plain);
    ControlosTwips::rotulo(this, QStringLiteral("Número"), 5400, 540, 735, Qt::PlainText);
    txtNumeroAgencia = ControlosTwips::caixa(this, "txtNumeroAgencia", 8, 6180, 510, 1095, 285);

    ControlosTwips::rotulo(this, QStringLiteral("Tipo (Gestão)"), 120, 900, 1335, Qt::PlainText);
    txtTipoGestao = ControlosTwips::caixa(this, "txtTipoGestao", 50, 1500, 870, 615, 285);
    txtTipoGestao->setEnabled(false);
    lblTipoGestao = ControlosTwips::descricao(this, "lblTipoGestao", 2160, 870, 3135, 285, QFrame::Box | QFrame::Plain);
    ControlosTwips::rotulo(this, QStringLiteral("Número"), 5400, 900, 735, Qt::PlainText);
    txtNumeroGestao = ControlosTwips::caixa(this, "txtNumeroGestao", 8, 6180, 870, 1095, 285);

    ControlosTwips::rotulo(this, QStringLiteral("Câmbio"), 120, 1260, 1335, Qt::PlainText);
    txtCambio = ControlosTwips::caixa(this, "txtCambio", 1, 1500, 1230, 375, 285);
    cmdCambio = new QPushButton(QStringLiteral("..."), this);
    cmdCambio->setObjectName(QStringLiteral("cmdCambio"));
    cmdCambio->setAutoDefault(false);
    // Focus by click only keeps this button out of the Tab chain, so Tab goes from txtCambio
    // straight to the advance.
    cmdCambio->setFocusPolicy(Qt::ClickFocus);
    ControlosTwips::coloca(cmdCambio, 1890, 1230, 255, 285);
    lblDescCambio[0] = ControlosTwips::descricao(this, "lblDescCambio", 2160, 1230, 3135, 285, QFrame::Box | QFrame::Plain);

    // The amounts grid: Total Geral, advance and BL in the default currency
    // and in the chosen one.
    auto *quadro = new QFrame(this);
    // The frame is a sibling of the labels and amounts drawn over it, not their parent. Being
    // created first, it stays beneath them in the stacking order, and their positions are measured
    // from the dialog, not from the frame.
    quadro->setObjectName(QStringLiteral("fraValores"));
    quadro->setFrameStyle(QFrame::Box | QFrame::Plain);
    ControlosTwips::coloca(quadro, 120, 1680, 7155, 1215);
    ControlosTwips::rotulo(this, QStringLiteral("Total  Geral"), 1680, 1770, 1695, Qt::PlainText)->setAlignment(Qt::AlignCenter);
    ControlosTwips::rotulo(this, QStringLiteral("Adiantamento"), 3480, 1770, 1695, Qt::PlainText)->setAlignment(Qt::AlignCenter);
    ControlosTwips::rotulo(this, QStringLiteral("BL"), 5280, 1770, 1695, Qt::PlainText)->setAlignment(Qt::AlignCenter);
    ControlosTwips::rotulo(this, QStringLiteral(" Euro"), 240, 2100, 1335, Qt::PlainText);
    // Heading of the second row of amounts. It starts empty and repeats the text of
    // lblDescCambio[0] whenever the currency is looked up, so the two labels must be updated
    // together.
    lblDescCambio[1] = ControlosTwips::rotulo(this, QString(), 240, 2490, 1335, Qt::PlainText);
    lblDescCambio[1]->setObjectName(QStringLiteral("lblDescCambio"));
    // Only the advance in the first row can be edited. The total beside it comes from Preenche,
    // and the other four amounts are written by Calculos.
    evalSaldo_Euro = montante(this, "evalSaldo_Euro", false, 1680, 2070);
    evalAdianta_Euro = montante(this, "evalAdianta_Euro", true, 3480, 2070);
    evalBL_Euro = montante(this, "evalBL_Euro", false, 5280, 2070);
    evalSaldo_Cambio = montante(this, "evalSaldo_Cambio", false, 1680, 2460);
    evalAdianta_Cambio = montante(this, "evalAdianta_Cambio", false, 3480, 2460);
    evalBL_Cambio = montante(this, "evalBL_Cambio", false, 5280, 2460);

    ControlosTwips::rotulo(this, QStringLiteral("Banco"), 120, 3090, 1335, Qt::PlainText);
    txtBanco = ControlosTwips::caixa(this, "txtBanco", 35, 1500, 3060, 3795, 285);
    ControlosTwips::rotulo(this, QStringLiteral("Conta"), 120, 3450, 1335, Qt::PlainText);
    txtConta = ControlosTwips::caixa(this, "txtConta", 15, 1500, 3420, 2295, 285);

    cmdProcessar = new QPushButton(QStringLiteral("&Processar"), this);
    cmdProcessar->setObjectName(QStringLiteral("cmdProcessar"));
    cmdProcessar->setProperty("Tag", QStringLiteral("1"));
    cmdProcessar->setAutoDefault(false);
    ControlosTwips::coloca(cmdProcessar, 120, 3900, 1695, 375);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setProperty("Tag", QStringLiteral("1"));
    cmdCancelar->setAutoDefault(false);
    ControlosTwips::coloca(cmdCancelar, 5580, 3900, 1695, 375);

    setTabOrder(txtNumeroAgencia, txtNumeroGestao);
    setTabOrder(txtNumeroGestao, txtCambio);
    setTabOrder(txtCambio, evalAdianta_Euro->Text1);
    setTabOrder(evalAdianta_Euro->Text1, txtBanco);
    setTabOrder(txtBanco, txtConta);
    setTabOrder(txtConta, cmdProcessar);
    setTabOrder(cmdProcessar, cmdCancelar);
    setFixedSize(Twips::toPixels(7395), Twips::toPixels(4395));

    // The filter goes on the Text1 inside the composite controls, because eventFilter compares the
    // watched object with those inner line edits and not with the controls around them.
    for (QWidget *w : {static_cast<QWidget *>(txtNumeroAgencia), static_cast<QWidget *>(txtNumeroGestao),
                       static_cast<QWidget *>(txtCambio), static_cast<QWidget *>(txtBanco),
                       static_cast<QWidget *>(txtConta), static_cast<QWidget *>(evalAdianta_Euro->Text1),
                       static_cast<QWidget *>(edatData->Text1)})
        w->installEventFilter(this);

    connect(cmdCambio, &QPushButton::clicked, this, &frmMovNavlorFecha::cmdCambio_Click);
    connect(cmdProcessar, &QPushButton::clicked, this, &frmMovNavlorFecha::cmdProcessar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmMovNavlorFecha::cmdCancelar_Click);
    new KeyPreview(this);
}

void frmMovNavlorFecha::Preenche(const Documento &doc)
{
    m_cliente = doc.strCliente;
    m_navio = doc.strNavio;
    // The two number boxes are left empty here, which is what makes Form_Activate propose numbers.
    // The converted amounts are not computed here either; they wait for that same activation.
    edatData->setConteudo(DateText::toScreen(Clock::today()));
    // Without an open connection or a configuration the agency type stays empty, and Processa
    // later refuses to go on with the kSemTipo message.
    if (Connection *conn = Orbo::connPrincipal().get(); conn && conn->isOpen()) {
        if (const std::optional<NavlorConfigData::Valores> config = NavlorConfigData::Le(*conn))
            txtTipoAgencia->setText(config->TipoMovAgencia);
    }
    txtTipoGestao->setText(doc.strTipo);
    txtCambio->setText(doc.strCambio);
    evalAdianta_Euro->setValor(doc.curAdiantamento);
    evalSaldo_Euro->setValor(doc.curReceitas);
}

void frmMovNavlorFecha::Form_Load()
{
    // Set before the access check, so the load is attempted once per dialog, even when that check
    // makes it return early.
    m_carregado = true;
    if (Session::instance().blnCriandoAcessos)
        return;
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
}

void frmMovNavlorFecha::showEvent(QShowEvent *event)
{
    if (!m_carregado)
        Form_Load();
    QDialog::showEvent(event);
    // The first showing activates the dialog (also where no window manager
    // reports the activation).
    Form_Activate();
}

bool frmMovNavlorFecha::event(QEvent *event)
{
    // An activation that arrives before the dialog is visible is ignored, since showEvent calls
    // Form_Activate itself. Later ones, such as coming back from another window, run it again, so
    // Form_Activate must bear being repeated.
    if (event->type() == QEvent::WindowActivate && isVisible())
        Form_Activate();
    else if (event->type() == QEvent::WindowDeactivate)
        BackgroundPicture::sendToBack();
    return QDialog::event(event);
}

void frmMovNavlorFecha::Form_Activate()
{
    // A number already in the box is kept, because validating the type overwrites it with the
    // proposed one. Without this test, switching to another window and back would discard what the
    // user typed.
    if (txtNumeroAgencia->text().trimmed().isEmpty())
        txtTipoAgencia_Validate();
    if (txtNumeroGestao->text().trimmed().isEmpty())
        txtTipoGestao_Validate();
    if (txtCambio->text().trimmed().isEmpty())
        txtCambio->setText(Session::instance().strCambioDefeito);
    // Runs on every activation, even when the currency did not change, so the description, the
    // rate and the derived amounts are filled in without the user having to visit the box.
    txtCambio_LostFocus();
}

bool frmMovNavlorFecha::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Selecting is put off to the next pass of the event loop, because a mouse press that
        // gives the focus goes on to place the cursor, which would undo a selection made now. By
        // then the focus may have moved on, hence the hasFocus test.
        if (auto *box = qobject_cast<QLineEdit *>(watched)) {
            QPointer<QLineEdit> guarda(box);
            QTimer::singleShot(0, box, [guarda] {
                if (guarda && guarda->hasFocus())
                    guarda->selectAll();
            });
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Switching to another window or opening a popup, such as a context menu, does not count
        // as leaving the box, so no lookup or reformatting runs in the middle of an edit.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // A filter sees the event before the box itself does. The advance is therefore handled
            // one event loop pass later, once the control has had its own turn at the focus
            // change; the other boxes are handled at once.
            if (watched == txtNumeroAgencia)
                txtNumeroAgencia_LostFocus();
            else if (watched == txtNumeroGestao)
                txtNumeroGestao_LostFocus();
            else if (watched == txtCambio)
                txtCambio_LostFocus();
            else if (watched == evalAdianta_Euro->Text1)
                QTimer::singleShot(0, this, &frmMovNavlorFecha::evalAdianta_Euro_LostFocus);
            else if (watched == edatData->Text1)
                edatData_LostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// Validates a type box: its description and proposed number, or the
// refusal and empty boxes.
void validaTipo(QLineEdit *tipo, QLabel *descricao, QLineEdit *numero,
                std::optional<EncerramentoDocumento::TipoProposto> (*le)(const QString &))
{
    // An empty type is not an error: the description goes, the number stays as it is and no
    // message appears.
    if (tipo->text().trimmed().isEmpty()) {
        descricao->clear();
        return;
    }
    // Upper-cased before the lookup, so "ab" is searched as "AB".
    tipo->setText(tipo->text().toUpper());
    std::optional<EncerramentoDocumento::TipoProposto> encontrado;
    // A failed read is reported here and leaves encontrado empty, so it then takes the same path
    // as a type that does not exist.
    try {
        encontrado = le(tipo->text());
    } catch (const DatabaseError &e) {
        PesquisaTabelas::instance().Erros(e.error(), frmMovNavlorFecha::kCaption, QString());
    }
    if (!encontrado) {
        Dialogs::message(MessageIcon::Critical, kRegistoInexistente);
        descricao->clear();
        tipo->clear();
        tipo->setFocus();
        return;
    }
    // The code shown is the one the lookup returned, and the proposed number replaces whatever the
    // number box held. Callers that want to keep a typed number must not call this.
    tipo->setText(encontrado->Codigo);
    descricao->setText(encontrado->Descricao);
    numero->setText(encontrado->Numero);
}

} // namespace

void frmMovNavlorFecha::txtTipoAgencia_Validate()
{
    validaTipo(txtTipoAgencia, lblTipoAgencia, txtNumeroAgencia, &EncerramentoDocumento::TipoAgencia);
}

void frmMovNavlorFecha::txtTipoGestao_Validate()
{
    validaTipo(txtTipoGestao, lblTipoGestao, txtNumeroGestao, &EncerramentoDocumento::TipoGestao);
}

void frmMovNavlorFecha::txtNumeroAgencia_LostFocus()
{
    txtNumeroAgencia->setText(EDiv::Zerar(txtNumeroAgencia->text(), 8));
}

void frmMovNavlorFecha::txtNumeroGestao_LostFocus()
{
    txtNumeroGestao->setText(EDiv::Zerar(txtNumeroGestao->text(), 8));
}

void frmMovNavlorFecha::txtCambio_LostFocus()
{
    // The last argument is what separates this lookup from the one behind cmdCambio, which passes
    // true. It runs first because the label copy and the rate below depend on what it leaves in
    // the box and the label.
    PesquisaTabelas::instance().Cambios(txtCambio, lblDescCambio[0], false);
    lblDescCambio[1]->setText(lblDescCambio[0]->text());
    const QString valor =
        MainMod::SelectCampo_str(QStringLiteral("Cambios"), QStringLiteral("Valor"), QStringLiteral("Codigo"),
                                 txtCambio->text());
    // The rate arrives as text and is parsed with both separators given explicitly. Calculos does
    // not use curValorCambio, since it converts by currency code; the value is kept for Processa,
    // which passes it to the closing.
    curValorCambio = Money::fromDouble(MainMod::TextoParaNumero(valor, QStringLiteral(","), QStringLiteral(".")));
    Calculos();
}

void frmMovNavlorFecha::cmdCambio_Click()
{
    // Only the descriptions are brought up to date here. The rate and the amounts follow in
    // txtCambio_LostFocus, when the box is left or the dialog is activated again.
    PesquisaTabelas::instance().Cambios(txtCambio, lblDescCambio[0], true);
    lblDescCambio[1]->setText(lblDescCambio[0]->text());
}

void frmMovNavlorFecha::evalAdianta_Euro_LostFocus()
{
    Calculos();
}

void frmMovNavlorFecha::edatData_LostFocus()
{
    // A refused date is emptied, and Processa in turn does not go on with an empty date.
    if (!MainMod::ValidaDataAberta(edatData->Conteudo(), QString())) {
        edatData->setConteudo(QString());
        edatData->setFocus();
    }
}

void frmMovNavlorFecha::Calculos()
{
    // Each amount is computed on its own: an overflow or a database error leaves that box with its
    // previous value and lets the remaining steps run. Nothing is reported, as this runs on every
    // activation and on leaving the currency or the advance.
    const auto passo = [](auto &&calcula) {
        try {
            calcula();
        } catch (const MoneyOverflow &) {
        } catch (const DatabaseError &) {
        }
    };
    // Total less advance: 1000.00 with an advance of 250.00 gives 750.00.
    passo([&] { evalBL_Euro->setValor(evalSaldo_Euro->valor() - evalAdianta_Euro->valor()); });
    passo([&] {
        // A local copy, so whatever the conversion does to its argument, txtCambio keeps its text.
        QString cambio = txtCambio->text();
        // Before "::" C++ looks only for namespaces and types, so this Calculos is not the method
        // being defined here.
        evalSaldo_Cambio->setValor(Calculos::ConverteMoeda(evalSaldo_Euro->valor(), cambio, QStringLiteral("-")));
    });
    passo([&] {
        QString cambio = txtCambio->text();
        evalAdianta_Cambio->setValor(
            Calculos::ConverteMoeda(evalAdianta_Euro->valor(), cambio, QStringLiteral("-")));
    });
    // Must come after both conversions, since it subtracts their results. Taking the difference of
    // the converted amounts, rather than converting evalBL_Euro, keeps the second row consistent
    // in itself whatever rounding the conversions apply.
    passo([&] { evalBL_Cambio->setValor(evalSaldo_Cambio->valor() - evalAdianta_Cambio->valor()); });
}

void frmMovNavlorFecha::cmdProcessar_Click()
{
    // One closing per click: the button stays off while it runs, and the
    // dialog goes once it has committed, whatever the print gives.
    if (!cmdProcessar->isEnabled() || m_encerrado)
        return;
    cmdProcessar->setEnabled(false);
    // A refusal has already been shown or has moved the focus, so the button only needs to come
    // back for another try with the same dialog.
    if (!Processa()) {
        cmdProcessar->setEnabled(true);
        return;
    }
    // Set before the print question, so the caller learns of the closing however the printing
    // ends.
    m_encerrado = true;
    ImprimeDocumento();
    accept();
}

bool frmMovNavlorFecha::Processa()
{
    Session &s = Session::instance();
    // The checks on the boxes come first and the database reads after them; every refusal returns
    // before the closing is called. An empty date, number or currency only moves the focus,
    // without a message from this method.
    if (edatData->Conteudo().trimmed().isEmpty()) {
        edatData->setFocus();
        return false;
    }
    if (txtTipoAgencia->text().trimmed().isEmpty() || txtTipoGestao->text().trimmed().isEmpty()) {
        Dialogs::message(MessageIcon::Critical, kSemTipo);
        return false;
    }
    if (!EncerramentoDocumento::NumeroValido(txtNumeroAgencia->text())) {
        txtNumeroAgencia->setFocus();
        return false;
    }
    if (!EncerramentoDocumento::NumeroValido(txtNumeroGestao->text())) {
        txtNumeroGestao->setFocus();
        return false;
    }
    if (txtCambio->text().trimmed().isEmpty()) {
        txtCambio->setFocus();
        return false;
    }
    // Preenche puts in today's date without testing it, and the date box is disabled, so this is
    // where that date is checked before the closing.
    if (!MainMod::ValidaDataAberta(edatData->Conteudo(), QString())) {
        edatData->setConteudo(QString());
        edatData->setFocus();
        return false;
    }

    std::optional<EncerramentoDocumento::Terceiro> terceiro;
    try {
        // Read at the moment of processing, so the closing receives the client's current data. An
        // empty result means the client cannot be used, and the dialog stays open.
        terceiro = EncerramentoDocumento::LeTerceiro(m_cliente);
        if (!terceiro) {
            Dialogs::message(MessageIcon::Critical, kClienteInexistente);
            return false;
        }
        // The user's obligation is looked up only when the taxpayer number is blank; a client that
        // has one goes straight on.
        if (terceiro->Contribuinte.trimmed().isEmpty()
            && EncerramentoDocumento::ContribuinteObrigatorio(s.strCodigoUtilizador)) {
            frmMsgINFORMA::Informacao(QStringLiteral("     Não Definiu o Número de Contribuinte!     ")
                                          + QStringLiteral("\r\n\r\n(Campo de Preenchimento Obrigatório)"),
                                      QStringLiteral("C"), QStringLiteral("ATENÇÃO"), QStringLiteral("MS Sans Serif"));
            return false;
        }
    } catch (const DatabaseError &e) {
        PesquisaTabelas::instance().Erros(e.error(), kCaption, QStringLiteral("Processar"));
        return false;
    }

    EncerramentoDocumento::Dados dados;
    dados.strData = edatData->Conteudo();
    dados.strTipoAgencia = txtTipoAgencia->text();
    dados.strNumeroAgencia = txtNumeroAgencia->text();
    dados.strTipoGestao = txtTipoGestao->text();
    dados.strNumeroGestao = txtNumeroGestao->text();
    dados.strCambio = txtCambio->text();
    // The rate last read by txtCambio_LostFocus, not read again here.
    dados.curValorCambio = curValorCambio;
    dados.curTotalGeral = evalSaldo_Euro->valor();
    dados.intDecimaisTotal = evalSaldo_Euro->Decimais().toInt();
    dados.strBanco = txtBanco->text();
    dados.strConta = txtConta->text();
    dados.strCliente = m_cliente;
    dados.strNavio = m_navio;
    // Holds a value at this point, because the empty case and the failed read have both returned
    // above.
    dados.terceiro = *terceiro;

    const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(dados);
    // Written back whatever the outcome, so the boxes show the numbers the closing worked with.
    // ImprimeDocumento relies on this, as it finds the document by txtNumeroGestao.
    txtNumeroAgencia->setText(r.strNumeroAgencia);
    txtNumeroGestao->setText(r.strNumeroGestao);
    switch (r.estado) {
    case EncerramentoDocumento::Estado::Encerrado:
        // Taken from the date that was handed to the closing and kept for the print, which selects
        // the document by year as well as by number.
        m_anoEncerrado = EDiv::PData(dados.strData).left(4);
        return true;
    case EncerramentoDocumento::Estado::AssinaturaRecusada:
        Dialogs::message(MessageIcon::Critical, MovNaviosRegisto::MensagemAssinaturaRecusada(r.strNota));
        return false;
    case EncerramentoDocumento::Estado::Erro:
        PesquisaTabelas::instance().Erros(r.lngNumeroErro, r.strDescricaoErro, kCaption, QStringLiteral("Processar"));
        return false;
    }
    // Reached only by a state outside the three cases. Leaving out a default lets compilers warn
    // when a new state is added to the enumeration and not handled here.
    return false;
}

void frmMovNavlorFecha::ImprimeDocumento()
{
    Session &s = Session::instance();
    s.intRespostaAlert = EDiv::instance().Alert(QStringLiteral("Imprime Documento ?"),
                                                {QStringLiteral("Sim"), QStringLiteral("Não")});
    // Answers count from 1 in the order of the list, so 1 is "Sim"; anything else skips the print
    // and leaves the closing as it is.
    if (s.intRespostaAlert != 1)
        return;
    ImpressaoDocumento::Pedido pedido;
    pedido.strTipoMov = txtTipoGestao->text().trimmed();
    // Number, type, year, client and ship together select the document just closed; the number
    // alone could also match another type or year.
    pedido.condicao.campos = {{QStringLiteral("Numero"), txtNumeroGestao->text()},
                              {QStringLiteral("Tipo"), pedido.strTipoMov},
                              {QStringLiteral("Ano"), m_anoEncerrado},
                              {QStringLiteral("Cliente"), m_cliente},
                              {QStringLiteral("Navio"), m_navio}};
    pedido.condicao.ordem = {QStringLiteral("NumRegisto")};
    // Errors are reported and go no further, because the closing has already committed and
    // cmdProcessar_Click must still reach accept. Handlers are tried in order, so the general one
    // stands last; it has only a text to offer and is given a generic error code.
    try {
        ImpressaoDocumento::Imprime(pedido);
    } catch (const DatabaseError &e) {
        PesquisaTabelas::instance().Erros(e.error(), kCaption, QStringLiteral("Processar"));
    } catch (const AssinaturaErro &e) {
        PesquisaTabelas::instance().Erros(e.error(), kCaption, QStringLiteral("Processar"));
    } catch (const std::exception &e) {
        PesquisaTabelas::instance().Erros(ErrorInfo::kProviderUnspecified, QString::fromUtf8(e.what()), kCaption,
                                          QStringLiteral("Processar"));
    }
}

void frmMovNavlorFecha::cmdCancelar_Click()
{
    // m_encerrado is still false here unless a closing has committed, so Mostra tells the caller
    // that the document stays open.
    reject();
}

} // namespace wk
