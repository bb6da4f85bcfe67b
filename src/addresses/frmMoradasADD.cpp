/*
 * Edits one address of a client or a supplier in a modal window, with at most one registered
 * window for each kind of party. Carregar drives it: it reads the party and the address, fills the
 * boxes, runs the dialog until it is hidden or closed, then unloads it. While it runs, eventFilter
 * turns focus changes of the single-line boxes into the checks on the code and the postal code.
 * Saving gathers the boxes and the three position strings into one record, hands it to
 * MoradasDados::Grava, and closes the window only when that succeeds. The function set with
 * setAoGravar is kept outside the window, so it outlives each editing session.
 */
#include "addresses/frmMoradasADD.h"

#include "addresses/frmLocalizacaoGeografica.h"
#include "common/ControlosTwips.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LimiteDigitacao.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wk {

const QString frmMoradasADD::kCodigoReservado = QStringLiteral("Código Reservado!");
const QString frmMoradasADD::kRegistoExistente = QStringLiteral("Registo Já Existente!");

namespace {

// The differences between the client and the supplier editor.
struct Diferencas
{
    const char *nome;
    QString caption;
    // In twips, like the other measures here; the constructor converts it to pixels.
    int altura;
    QString terceiroEliminado;
};

// The texts are built on the first call and last as long as the program, so callers may keep the
// reference.
const Diferencas &diferencas(frmMoradasADD::Tipo tipo)
{
    static const Diferencas cliente{"frmClientesMoradasADD", QStringLiteral("Morada do Cliente (Manutenção)"), 5565,
                                    QStringLiteral("Cliente Eliminado por outro Utilizador")};
    static const Diferencas fornecedor{"frmForneceMoradasADD", QStringLiteral("Morada do Fornecedor (Manutenção)"),
                                       5595, QStringLiteral("Fornece Eliminado por outro Utilizador")};
    return tipo == frmMoradasADD::Tipo::Cliente ? cliente : fornecedor;
}

// Returns the slot by reference so that Unload and closeEvent can empty it. Being a QPointer, it
// also turns null by itself when the window is destroyed, so isLoaded never reports a dead window.
QPointer<frmMoradasADD> &carregada(frmMoradasADD::Tipo tipo)
{
    static QPointer<frmMoradasADD> cliente;
    static QPointer<frmMoradasADD> fornecedor;
    return tipo == frmMoradasADD::Tipo::Cliente ? cliente : fornecedor;
}

// Empty until setAoGravar fills it, which is why cmdGravar_Click tests it before calling.
std::function<void(const QString &)> &aoGravar(frmMoradasADD::Tipo tipo)
{
    static std::function<void(const QString &)> cliente;
    static std::function<void(const QString &)> fornecedor;
    return tipo == frmMoradasADD::Tipo::Cliente ? cliente : fornecedor;
}

void critica(const QString &texto)
{
    Dialogs::message(MessageIcon::Critical, texto);
}

} // namespace

// Builds the controls and connections only; the data arrives later through Carregar, and instance
// calls Form_Load once construction is over.
frmMoradasADD::frmMoradasADD(Tipo tipo, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      m_tipo(tipo)
{
    const Diferencas &d = diferencas(tipo);
    const bool comPosicao = tipo == Tipo::Cliente;
    setObjectName(QString::fromLatin1(d.nome));
    setWindowTitle(d.caption);
    setFixedSize(Twips::toPixels(8670), Twips::toPixels(d.altura));

    // Makes a label and its box on one row, in twips. The event filter installed here is what
    // brings the box's focus changes to eventFilter; a box made without it would get neither the
    // selection on entry nor a check on leaving.
    auto caixa = [this](const char *nome, const QString &rotulo, int maximo, int topo, int largura) {
        ControlosTwips::rotulo(this, rotulo, 120, topo, 1215, Qt::PlainText);
        auto *c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setProperty("Tag", QStringLiteral("1"));
        LimiteDigitacao::aplica(c, maximo);
        ControlosTwips::coloca(c, 1320, topo, largura, 285);
        c->installEventFilter(this);
        return c;
    };
    txtCodigo = caixa("txtCodigo", QStringLiteral("Código Morada"), 3, 120, 1455);
    txtDescricao = caixa("txtDescricao", QStringLiteral("Descrição"), 50, 480, 7215);
    txtDeferencia = caixa("txtDeferencia", QStringLiteral("Deferência"), 20, 960, 7215);
    txtCodPost = caixa("txtCodPost", QStringLiteral("Cód. Postal"), 10, 1320, 1455);
    txtRua = caixa("txtRua", QStringLiteral("Rua / Avenida"), 50, 1680, 7215);
    txtPolicia = caixa("txtPolicia", QStringLiteral("Nº de Polícia"), 20, 2040, 7215);
    txtMorada = caixa("txtMorada", QStringLiteral("Morada"), 50, 2400, 7215);
    // The client's box is shorter to leave room for the position button: it ends at 1320 + 6375 =
    // 7695 and the button starts at 7800. The button ends at 7800 + 735 = 8535, which is also
    // where the full-width boxes end (1320 + 7215).
    txtLocal = caixa("txtLocal", QStringLiteral("Localidade"), 50, 2760, comPosicao ? 6375 : 7215);
    txtTelefone = caixa("txtTelefone", QStringLiteral("Telefone"), 30, 3120, 7215);
    txtTelemovel = caixa("txtTelemovel", QStringLiteral("Telemóvel"), 30, 3480, 7215);
    txtFax = caixa("txtFax", QStringLiteral("Fax"), 30, 3840, 7215);
    ControlosTwips::rotulo(this, QStringLiteral("Observações"), 120, 4200, 1215, Qt::PlainText);
    txtObserva = new QPlainTextEdit(this);
    txtObserva->setObjectName(QStringLiteral("txtObserva"));
    txtObserva->setProperty("Tag", QStringLiteral("1"));
    // Without this, Tab would type a tab into the notes and never reach the save button.
    txtObserva->setTabChangesFocus(true);
    txtObserva->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ControlosTwips::coloca(txtObserva, 1320, 4200, 7215, 525);

    lblCodPost = ControlosTwips::descricao(this, "lblCodPost", 3120, 1320, 4575, 285, QFrame::Box | QFrame::Plain);

    auto *linha = new QFrame(this);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    ControlosTwips::coloca(linha, 120, 4905, 8400, 30);

    cmdGravar = ControlosTwips::botao(this, "cmdGravar", QStringLiteral("&Gravar Morada"), true, false);
    ControlosTwips::coloca(cmdGravar, 120, 5040, 1215, 400);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, 1440, 5040, 1215, 400);

    auto pequeno = [this](const char *nome, const QString &texto, const QString &dica, int left, int topo,
                          int largura) {
        QPushButton *b = ControlosTwips::procura(this, nome, texto, left, topo, largura, 285);
        // A click on one of these buttons leaves the focus in the current box, so no FocusOut
        // check runs before the button's own handler. Asking for the next code, for instance, does
        // not first check the one half typed.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(dica);
        return b;
    };
    cmdCodPost = pequeno("cmdCodPost", QStringLiteral("..."), QStringLiteral("Pesquisar Registo"), 2760, 1320, 255);
    cmdProximoCodigo = pequeno("cmdProximoCodigo", QStringLiteral("&P"), QString(), 2760, 120, 255);
    cmdActualizaMorada = pequeno(
        "cmdActualizaMorada", QStringLiteral("Act. &W"),
        QStringLiteral("Preenchimento da Rua/Avenida e Morada de acordo com as definições do Código Postal"), 7800,
        1320, 735);
    if (comPosicao) {
        cmdLocalizacaoGeografica = pequeno("cmdLocalizacaoGeografica", QStringLiteral("L. Ge&o."),
                                           QStringLiteral("Localização Geográfica"), 7800, 2760, 735);
        connect(cmdLocalizacaoGeografica, &QPushButton::clicked, this,
                &frmMoradasADD::cmdLocalizacaoGeografica_Click);
    }

    // The tab chain links each control to the one before it, 14 controls giving 13 links. The
    // small buttons stay out of it because they take no focus.
    QWidget *ordem[] = {txtCodigo, txtDescricao, txtDeferencia, txtCodPost, txtRua,    txtPolicia, txtMorada,
                        txtLocal,  txtTelefone,  txtTelemovel,  txtFax,     txtObserva, cmdGravar,  cmdFechar};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    new KeyPreview(this);

    connect(cmdGravar, &QPushButton::clicked, this, &frmMoradasADD::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMoradasADD::cmdFechar_Click);
    connect(cmdCodPost, &QPushButton::clicked, this, &frmMoradasADD::cmdCodPost_Click);
    connect(cmdProximoCodigo, &QPushButton::clicked, this, &frmMoradasADD::cmdProximoCodigo_Click);
    connect(cmdActualizaMorada, &QPushButton::clicked, this, &frmMoradasADD::cmdActualizaMorada_Click);
}

// The description of the party's kind that the MoradasDados calls take, so the rest of the editor
// need not tell clients from suppliers when it reads or saves.
const MoradasDados::Tipo &frmMoradasADD::dados() const
{
    return m_tipo == Tipo::Cliente ? MoradasDados::Clientes() : MoradasDados::Fornecedores();
}

// Creates the window on first use and again after an unload. It has no parent, so it is not
// deleted along with some other window.
frmMoradasADD &frmMoradasADD::instance(Tipo tipo)
{
    QPointer<frmMoradasADD> &janela = carregada(tipo);
    if (!janela) {
        janela = new frmMoradasADD(tipo);
        janela->Form_Load();
    }
    return *janela;
}

bool frmMoradasADD::isLoaded(Tipo tipo)
{
    return !carregada(tipo).isNull();
}

// Empties the slot before hiding and unloading, so isLoaded already answers false during the
// teardown and a repeated call finds nothing to do.
void frmMoradasADD::Unload(Tipo tipo)
{
    if (frmMoradasADD *janela = carregada(tipo).data()) {
        carregada(tipo) = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

void frmMoradasADD::setAoGravar(Tipo tipo, std::function<void(const QString &)> funcao)
{
    aoGravar(tipo) = std::move(funcao);
}

void frmMoradasADD::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
}

// Leaves the address code alone, since Carregar sets it differently for an existing and a new
// address.
void frmMoradasADD::preenche(const MoradasDados::Morada &m)
{
    txtDescricao->setText(m.Descricao);
    txtDeferencia->setText(m.Deferencia);
    txtMorada->setText(m.Morada);
    txtLocal->setText(m.Local);
    txtCodPost->setText(m.CodPost);
    // Setting the text by program causes no focus event, so the lookup that fills the description
    // beside the postal code is called by hand.
    txtCodPost_LostFocus();
    txtRua->setText(m.Rua);
    txtPolicia->setText(m.Policia);
    txtTelefone->setText(m.Telefone);
    txtTelemovel->setText(m.Telemovel);
    txtFax->setText(m.Fax);
    txtObserva->setPlainText(m.Observa);
    // The position has no boxes of its own; it waits in these strings until the save puts it in
    // the record.
    strLatitude = m.Latitude;
    strLongitude = m.Longitude;
    strAltitude = m.Altitude;
}

// Has three outcomes. An address that is found is altered under its own code; one that is not
// found, for an existing party, becomes a new address with the next code; and when the party
// itself is not found, no box is filled and the window opens in its new-address state.
void frmMoradasADD::Carregar(Tipo tipo, const QString &strTerceiro, const QString &strCodigo)
{
    // A guarded pointer, because the window may be destroyed while this function still needs it;
    // it is tested again before the dialog runs.
    QPointer<frmMoradasADD> janela(&instance(tipo));
    {
        // Lives only to the end of this block, so the wait cursor does not last into the modal
        // dialog.
        WaitCursor espera;
        janela->strTerceiro = strTerceiro;
        janela->m_nova = true;
        Connection &conn = *Orbo::connPrincipal();
        const std::optional<MoradasDados::Morada> terceiro =
            MoradasDados::Terceiro(conn, janela->dados(), strTerceiro);
        const std::optional<MoradasDados::Morada> morada =
            terceiro ? MoradasDados::Ler(conn, janela->dados(), strTerceiro, strCodigo) : std::nullopt;
        if (morada) {
            janela->m_nova = false;
            janela->txtCodigo->setText(morada->Codigo);
            janela->preenche(*morada);
        } else if (terceiro) {
            // A new address starts from the party's own, without its mobile.
            MoradasDados::Morada inicio = *terceiro;
            inicio.Telemovel.clear();
            janela->txtCodigo->setText(MoradasDados::ProximoCodigo(janela->dados(), strTerceiro));
            janela->preenche(inicio);
        }
        // The code identifies the address, so it can be chosen only while the address is new.
        janela->txtCodigo->setEnabled(janela->m_nova);
        janela->cmdProximoCodigo->setEnabled(janela->m_nova);
    }
    if (!janela)
        return;
    // Runs when the dialog's event loop is turning, after the window is shown. An existing address
    // starts at the description because its code box is disabled.
    QTimer::singleShot(0, janela, [janela] {
        if (!janela)
            return;
        QLineEdit *primeira = janela->m_nova ? janela->txtCodigo : janela->txtDescricao;
        primeira->setFocus(Qt::OtherFocusReason);
    });
    Dialogs::exec(*janela);
    // Does nothing after the close box, since closeEvent has then emptied the slot already.
    Unload(tipo);
}

void frmMoradasADD::cmdProximoCodigo_Click()
{
    txtCodigo->setText(MoradasDados::ProximoCodigo(dados(), strTerceiro));
    QCoreApplication::processEvents();
    txtCodigo->setFocus(Qt::OtherFocusReason);
    EDiv::Sel(txtCodigo);
}

// Checks a new address's code when the user leaves the box. A refused code is cleared and the
// focus brought back, so the user cannot go on with it.
void frmMoradasADD::txtCodigo_LostFocus()
{
    if (!m_nova)
        return;
    // Zerar comes first so that the reserved-code test and the lookup both work on its result, not
    // on the raw typing. A blank box is left blank, for cmdGravar_Click to catch as missing.
    if (!txtCodigo->text().trimmed().isEmpty())
        txtCodigo->setText(EDiv::Zerar(txtCodigo->text(), 3));
    // This code belongs to the party's own address, so a further address may not take it.
    if (txtCodigo->text() == u"000") {
        critica(kCodigoReservado);
        txtCodigo->clear();
        txtCodigo->setFocus(Qt::OtherFocusReason);
        return;
    }
    // An early warning only: the code can still be taken before the save, and Grava reports that
    // case as Existente.
    if (MoradasDados::Ler(*Orbo::connPrincipal(), dados(), strTerceiro, txtCodigo->text())) {
        critica(kRegistoExistente);
        txtCodigo->clear();
        QCoreApplication::processEvents();
        txtCodigo->setFocus(Qt::OtherFocusReason);
    }
}

// Runs both when the user leaves the box and from preenche, so the description follows a typed
// code as well as a loaded one.
void frmMoradasADD::txtCodPost_LostFocus()
{
    bool browse = false;
    PesquisaTabelas::instance().TabPostal(txtCodPost, lblCodPost, browse);
}

void frmMoradasADD::cmdCodPost_Click()
{
    PesquisaTabelas::instance().TabPostal(txtCodPost, lblCodPost);
    txtCodPost->setFocus(Qt::OtherFocusReason);
}

// Overwrites street, locality and address line from the postal code; with a blank postal code it
// changes nothing.
void frmMoradasADD::cmdActualizaMorada_Click()
{
    if (txtCodPost->text().trimmed().isEmpty())
        return;
    const long registo = Orbo::CodigoPostalRuas_lng(txtCodPost->text().trimmed());
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    // A record number of 0 stands for no street, and the box is emptied.
    txtRua->setText(registo == 0 ? QString()
                                 : Orbo::SelectCampo_str(QStringLiteral("TabPostal"), QStringLiteral("Rua"),
                                                         QStringLiteral("NumRegisto"), QString::number(registo), {},
                                                         conn));
    txtLocal->setText(lblCodPost->text());
    // Must follow the street, which it reads back from its box: "Rua Nova" and "12" give "Rua
    // Nova, 12".
    txtMorada->setText(txtRua->text() + QStringLiteral(", ") + txtPolicia->text());
    QCoreApplication::processEvents();
    txtRua->setFocus(Qt::OtherFocusReason);
}

void frmMoradasADD::cmdLocalizacaoGeografica_Click()
{
    frmLocalizacaoGeografica::Abrir(strLatitude, strLongitude, strAltitude);
    QCoreApplication::processEvents();
    // Goes on to the box that follows the locality in the tab order.
    txtTelefone->setFocus(Qt::OtherFocusReason);
}

void frmMoradasADD::cmdGravar_Click()
{
    // The first blank box in this order gets the focus and the save stops without a message.
    // Spaces alone count as blank.
    for (QLineEdit *obrigatoria : {txtCodigo, txtDescricao, txtMorada, txtCodPost}) {
        if (obrigatoria->text().trimmed().isEmpty()) {
            obrigatoria->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    MoradasDados::Morada m;
    m.Codigo = txtCodigo->text();
    m.Descricao = txtDescricao->text();
    m.Deferencia = txtDeferencia->text();
    m.Morada = txtMorada->text();
    m.Local = txtLocal->text();
    m.CodPost = txtCodPost->text();
    m.Rua = txtRua->text();
    m.Policia = txtPolicia->text();
    m.Telefone = txtTelefone->text();
    m.Telemovel = txtTelemovel->text();
    m.Fax = txtFax->text();
    m.Observa = txtObserva->toPlainText();
    m.Latitude = strLatitude;
    m.Longitude = strLongitude;
    m.Altitude = strAltitude;
    ErrorInfo erro;
    // m_nova tells Grava whether to add or alter. In each case but Gravada the window stays open
    // with the typed data, so the user can correct it or try again.
    switch (MoradasDados::Grava(*Orbo::connPrincipal(), dados(), strTerceiro, m, m_nova,
                                Session::instance().strCodigoUtilizador, &erro)) {
    case MoradasDados::Gravacao::Gravada:
        break;
    case MoradasDados::Gravacao::Existente:
        critica(kRegistoExistente);
        // Only the code is cleared; the rest of the typed address is kept for another code.
        txtCodigo->clear();
        txtCodigo->setFocus(Qt::OtherFocusReason);
        return;
    case MoradasDados::Gravacao::TerceiroEliminado:
        critica(diferencas(m_tipo).terceiroEliminado);
        return;
    case MoradasDados::Gravacao::Falhou:
        ErrorReporter::report(erro, windowTitle(), QStringLiteral("Gravar Morada"));
        return;
    }
    // Called before the window closes, and only after a successful save, with the party's code so
    // that the receiver knows whose addresses changed.
    if (aoGravar(m_tipo))
        aoGravar(m_tipo)(strTerceiro);
    cmdFechar_Click();
}

void frmMoradasADD::cmdFechar_Click()
{
    // Hiding a QDialog ends its modal loop; Carregar then goes on and unloads the window, so
    // nothing is destroyed inside the button's own handler.
    hide();
}

bool frmMoradasADD::eventFilter(QObject *watched, QEvent *event)
{
    auto *caixa = qobject_cast<QLineEdit *>(watched);
    if (caixa && event->type() == QEvent::FocusIn) {
        QPointer<QLineEdit> alvo(caixa);
        // Put off until the current event is over, because a mouse click that brings the focus
        // would place the cursor and undo the selection. By then the box may be gone or have lost
        // the focus, so both are tested.
        QTimer::singleShot(0, this, [alvo] {
            if (alvo && alvo->hasFocus())
                EDiv::Sel(alvo.data());
        });
    } else if (caixa && event->type() == QEvent::FocusOut) {
        // Only a focus that went to another control of the window.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window, a message box included, or opening a context menu does not
        // count as leaving the box. Without this test, the message shown by a check could set off
        // the same check again.
        if (isVisible() && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (caixa == txtCodigo)
                txtCodigo_LostFocus();
            else if (caixa == txtCodPost)
                txtCodPost_LostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMoradasADD::closeEvent(QCloseEvent *event)
{
    // The close box unloads the editor without saving.
    event->accept();
    // Calls QDialog::done directly because reject is overridden to do nothing and would leave the
    // modal loop running.
    QDialog::done(QDialog::Rejected);
    // The slot is emptied at once, so the next instance call builds a fresh window. The unloading
    // waits for the event loop because this window is still handling its close event. When Unload
    // has already emptied the slot, nothing more is scheduled.
    if (carregada(m_tipo) == this) {
        carregada(m_tipo) = nullptr;
        QTimer::singleShot(0, this, [this] { LoadedForms::unload(this); });
    }
}

void frmMoradasADD::keyPressEvent(QKeyEvent *event)
{
    // Enter and Escape only move the focus (the key preview).
    if (event->key() == Qt::Key_Escape) {
        // Accepted here so that QDialog does not see it and treat it as a cancel.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMoradasADD::reject()
{
    // Only the buttons and the close box end the editor.
}

} // namespace wk
