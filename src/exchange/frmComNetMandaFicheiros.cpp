/*
 * Runs one dialog in two modes: sending a file to a customer, supplier or delegate, and viewing a
 * file received from one. MandaFicheiro opens it for sending, where the entity, the path and the
 * remarks are gathered into a document for Exporta_Documento. AbrirRegisto opens it on a received
 * row, where Abre swaps the buttons, Visualizar saves the attachment to a private folder before
 * opening it, and Fechar can mark the row as received. A non-zero m_lngNumRegisto tells reception
 * from sending, and m_fechada tells whether the closing steps have already run.
 */
#include "exchange/frmComNetMandaFicheiros.h"

#include "common/ControlosTwips.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/frmMsgBox.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/FicheiroRecebido.h"
#include "exchange/VerificacaoExportacao.h"
#include "exchange/frmTarvoComNet_Exporta.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/FileDialogColumns.h"
#include "platform/Dialogs.h"
#include "platform/PrivateFiles.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextCursor>

namespace wk {

const QString frmComNetMandaFicheiros::kCaption = QStringLiteral("Envio/Recepção de ficheiros entre Clientes TCN");
const QString frmComNetMandaFicheiros::kSeccaoDefinicoes = QStringLiteral("frmComNetMandaFicheiros");
const QString frmComNetMandaFicheiros::kChaveCaminho = QStringLiteral("CaminhoDEF");
const QString frmComNetMandaFicheiros::kFicheiroInexistente = QStringLiteral("Ficheiro Inexistente!");
const QString frmComNetMandaFicheiros::kConfirmaRecepcao = QStringLiteral("Confirma a recepção do ficheiro?");
const QString frmComNetMandaFicheiros::kFiltroFicheiros = QStringLiteral("Seleccione um ficheiro (*)");
const QString frmComNetMandaFicheiros::kNomeRecusado =
    QStringLiteral("O nome do ficheiro recebido não é válido. O ficheiro não foi guardado nem aberto.");
const QString frmComNetMandaFicheiros::kGuardadoSemAbrir =
    QStringLiteral("O ficheiro recebido é um programa ou um script e não foi aberto. Ficou guardado na pasta %1");
const QString frmComNetMandaFicheiros::kSemPastaPrivada =
    QStringLiteral("Não foi possível criar uma pasta privada para guardar o ficheiro recebido.");

namespace {

// The received row, always with the company's own code as its receiver.
const QString kSqlRegisto =
    QStringLiteral("SELECT Tipo, Emissor FROM FicheirosRecebe WHERE NumRegisto = ? AND Receptor = ?");
const QString kSqlAnexo =
    QStringLiteral("SELECT NomeFicheiro1, Anexo1 FROM FicheirosRecebe WHERE NumRegisto = ? AND Receptor = ?");
// Bound in this order: the processed mark, the user, the time, the row number and the receiver.
// The receiver condition means a row number addressed to another company updates nothing.
const QString kSqlConfirma = QStringLiteral("UPDATE FicheirosRecebe SET Processada = ?, Utilizador = ?, DataSys = ? "
                                            "WHERE NumRegisto = ? AND Receptor = ?");

// Read again on each call and trimmed, so that it can be compared with the Receptor column; the
// three statements above take it as their last value.
QString codigoEmpresa()
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    return Orbo::SelectCampo_str(QStringLiteral("TarvoComNet_Config"), QStringLiteral("Codigo"), {}, {}, {}, conn)
        .trimmed();
}

// The three options share the form as parent, and Qt makes radio buttons with one parent
// exclusive, so no button group is needed.
QRadioButton *opcao(QWidget *pai, const char *nome, const QString &texto, int left)
{
    auto *botao = new QRadioButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(botao, left, 120, 1455, 375);
    return botao;
}

} // namespace

// Only builds and connects the controls. Form_Load sets the starting state and must be called
// before the form is shown, as both entry points do.
frmComNetMandaFicheiros::frmComNetMandaFicheiros(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmComNetMandaFicheiros"));
    setWindowTitle(kCaption);
    setFixedSize(Twips::toPixels(7815), Twips::toPixels(3135));

    QLabel *tipo = ControlosTwips::rotulo(this, QStringLiteral("Tipo Entid."), 120, 120, 1215, Qt::PlainText);
    tipo->setToolTip(QStringLiteral("Tipo de Entidade"));
    optCliente = opcao(this, "optCliente", QStringLiteral("Cliente"), 1320);
    optFornecedor = opcao(this, "optFornecedor", QStringLiteral("Fornecedor"), 2880);
    optDelegados = opcao(this, "optDelegados", QStringLiteral("Delegados"), 4440);

    ControlosTwips::rotulo(this, QStringLiteral("Entidade"), 120, 720, 1215, Qt::PlainText);
    txtCliente = ControlosTwips::caixa(this, "txtCliente", 32767, 1320, 720, 1215, 315);
    txtCliente->setProperty("Tag", QStringLiteral("1"));
    cmdCliente = ControlosTwips::procura(this, "cmdCliente", QStringLiteral("..."), 2520, 720, 255, 315);
    lblCliente = ControlosTwips::descricao(this, "lblCliente", 2880, 720, 4095, 315, QFrame::Panel | QFrame::Sunken);
    lblID_TarvoComNet =
        ControlosTwips::descricao(this, "lblID_TarvoComNet", 6960, 720, 735, 315, QFrame::Panel | QFrame::Sunken);
    lblID_TarvoComNet->setAlignment(Qt::AlignCenter);
    lblID_TarvoComNet->setToolTip(QStringLiteral("Código TCN"));

    QLabel *observacoes =
        ControlosTwips::rotulo(this, QStringLiteral("Observações da Mensagem"), 120, 1200, 1215, Qt::PlainText);
    observacoes->setWordWrap(true);
    ControlosTwips::coloca(observacoes, 120, 1200, 1215, 435);
    txtObservacao = new QPlainTextEdit(this);
    txtObservacao->setObjectName(QStringLiteral("txtObservacao"));
    txtObservacao->setProperty("Tag", QStringLiteral("1"));
    txtObservacao->setTabChangesFocus(true);
    ControlosTwips::coloca(txtObservacao, 1320, 1200, 5655, 645);
    // At most 200 characters, however they came in.
    connect(txtObservacao, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText raises textChanged again from inside this handler. The nested call finds
        // 200 characters and stops, so 250 pasted characters lead to one cut. Setting the text
        // also sends the cursor to the start, hence the move to the end.
        const QString texto = txtObservacao->toPlainText();
        if (texto.size() > 200) {
            txtObservacao->setPlainText(texto.left(200));
            txtObservacao->moveCursor(QTextCursor::End);
        }
    });
    cmdObserva = ControlosTwips::procura(this, "cmdObserva", QStringLiteral("&O"), 6960, 1200, 735, 645);
    cmdObserva->setToolTip(QStringLiteral("Pesquisa de Ficheiros"));

    fraCaminho = new QFrame(this);
    fraCaminho->setObjectName(QStringLiteral("fraCaminho"));
    ControlosTwips::coloca(fraCaminho, 120, 1920, 7695, 615);
    // As high as the frame, so that its three lines show whole.
    QLabel *caminho =
        ControlosTwips::rotulo(fraCaminho, QStringLiteral("Caminho Origem (Ficheiro)"), 0, 0, 1215, Qt::PlainText);
    caminho->setWordWrap(true);
    ControlosTwips::coloca(caminho, 0, 0, 1215, 615);
    txtCaminho = ControlosTwips::caixa(fraCaminho, "txtCaminho", 32767, 1200, 0, 5655, 525);
    txtCaminho->setProperty("Tag", QStringLiteral("1"));
    cmdFicheiroTXT = ControlosTwips::procura(fraCaminho, "cmdFicheiroTXT", QStringLiteral("&C"), 6840, 0, 735, 525);
    cmdFicheiroTXT->setToolTip(QStringLiteral("Pesquisa de Ficheiros"));

    cmdEnviar = ControlosTwips::botao(this, "cmdEnviar", QStringLiteral("&Enviar"), false, false);
    ControlosTwips::coloca(cmdEnviar, 120, 2640, 1335, 375);
    cmdVisualizar = ControlosTwips::botao(this, "cmdVisualizar", QStringLiteral("&Visualizar"), false, false);
    ControlosTwips::coloca(cmdVisualizar, 1560, 2640, 1335, 375);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), false, false);
    ControlosTwips::coloca(cmdFechar, 6360, 2640, 1335, 375);
    for (QPushButton *b : {cmdEnviar, cmdVisualizar, cmdFechar})
        b->setProperty("Tag", QStringLiteral("1"));

    new KeyPreview(this);
    // The form watches these two boxes itself, so that eventFilter can check the entity and the
    // path when the focus leaves them.
    txtCliente->installEventFilter(this);
    txtCaminho->installEventFilter(this);

    // Connected to clicked and not to toggled: setChecked in Form_Load and Abre raises no click,
    // so only the user's choice empties the entity.
    for (QRadioButton *o : {optCliente, optFornecedor, optDelegados})
        connect(o, &QRadioButton::clicked, this, &frmComNetMandaFicheiros::limpaEntidade);
    connect(cmdCliente, &QPushButton::clicked, this, &frmComNetMandaFicheiros::cmdCliente_Click);
    connect(cmdObserva, &QPushButton::clicked, this, &frmComNetMandaFicheiros::cmdObserva_Click);
    connect(cmdFicheiroTXT, &QPushButton::clicked, this, &frmComNetMandaFicheiros::cmdFicheiroTXT_Click);
    connect(cmdEnviar, &QPushButton::clicked, this, &frmComNetMandaFicheiros::cmdEnviar_Click);
    connect(cmdVisualizar, &QPushButton::clicked, this, &frmComNetMandaFicheiros::cmdVisualizar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmComNetMandaFicheiros::cmdFechar_Click);
}

// Puts the form in sending mode: Visualizar hidden, customer chosen, and the path last stored by
// guardaCaminho filled in. While blnCriandoAcessos is set nothing is done, and the form stays as
// constructed.
void frmComNetMandaFicheiros::Form_Load()
{
    if (Session::instance().blnCriandoAcessos)
        return;
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    cmdVisualizar->hide();
    optCliente->setChecked(true);
    txtCaminho->setText(SettingsStore::value(SettingsStore::kProgramArea, kSeccaoDefinicoes, kChaveCaminho));
}

void frmComNetMandaFicheiros::Mostrar()
{
    MandaFicheiro({});
}

// With a path given, the path's frame is disabled: the user cannot change the file, and
// eventFilter skips the check that would clear a path it cannot find. Without one, the path stored
// earlier stays and can be edited.
void frmComNetMandaFicheiros::MandaFicheiro(const QString &strCaminho)
{
    // Each use works on a fresh form.
    auto *janela = new frmComNetMandaFicheiros;
    janela->Form_Load();
    if (!strCaminho.isEmpty()) {
        janela->txtCaminho->setText(strCaminho);
        janela->fraCaminho->setEnabled(false);
    }
    // The form can be destroyed while its event loop runs. The guarded pointer then turns null,
    // where janela would be left pointing at freed memory.
    QPointer<frmComNetMandaFicheiros> viva(janela);
    Dialogs::exec(*janela);
    if (viva) {
        // cmdFechar_Click has already stored the path when m_fechada is set; this covers a loop
        // that ended some other way.
        if (!viva->m_fechada)
            viva->guardaCaminho();
        LoadedForms::unload(viva);
    }
}

// Abre runs before the form is shown, so it appears already in reception mode. The path is not
// stored afterwards, because guardaCaminho ignores a form that holds a received row.
void frmComNetMandaFicheiros::AbrirRegisto(long lngNumReGGG)
{
    auto *janela = new frmComNetMandaFicheiros;
    janela->Form_Load();
    janela->Abre(lngNumReGGG);
    QPointer<frmComNetMandaFicheiros> viva(janela);
    Dialogs::exec(*janela);
    if (viva)
        LoadedForms::unload(viva);
}

// Switches the form to reception before the row is read. If the connection, the query or the row
// is not there, the form still opens with the entity locked, but with no sender shown.
void frmComNetMandaFicheiros::Abre(long lngNumReGGG)
{
    m_lngNumRegisto = lngNumReGGG;
    optCliente->setChecked(true);
    fraCaminho->hide();
    // Visualizar takes the place of Enviar, so the geometry is copied before Enviar is hidden.
    cmdVisualizar->setGeometry(cmdEnviar->geometry());
    cmdVisualizar->show();
    cmdEnviar->hide();
    txtCliente->setEnabled(false);
    cmdCliente->setEnabled(false);

    std::shared_ptr<Connection> tcn = Orbo::Conn_TarvoComNet_Sessao(true);
    if (!tcn)
        return;
    Recordset rs;
    // The number is cast because QVariant has no constructor for long, and the plain argument
    // would be ambiguous.
    if (!rs.open(*tcn, kSqlRegisto, {qlonglong(lngNumReGGG), codigoEmpresa()})) {
        PesquisaTabelas::instance().Erros(tcn->lastError(), kCaption, QStringLiteral("Abrir Registo"));
        return;
    }
    if (rs.isEOF())
        return;
    const QString tipo = rs.text(0);
    const QString emissor = rs.text(1);
    rs.close();
    optFornecedor->setEnabled(false);
    optCliente->setEnabled(false);
    if (tipo == QLatin1String("1006")) {
        std::shared_ptr<Connection> conn = Orbo::connPrincipal();
        // The sender's exchange code can belong to any of the three tables, so they are tried in
        // turn until one gives a code. For a sender found only in Fornece, the first pass leaves
        // the box blank and the second fills it and stops. If no table knows the sender, the box
        // ends blank.
        for (const char *tabela : {"Clientes", "Fornece", "Delegados"}) {
            const QString nome = QString::fromLatin1(tabela);
            const QString codigo =
                Orbo::SelectCampo_str(nome, QStringLiteral("Codigo"), QStringLiteral("ID_TarvoComNet"), emissor, {},
                                      conn);
            txtCliente->setText(codigo);
            lblCliente->setText(
                Orbo::SelectCampo_str(nome, QStringLiteral("Descricao"), QStringLiteral("Codigo"), codigo, {}, conn));
            if (!codigo.trimmed().isEmpty())
                break;
        }
    }
    // Shown for all types of row and even when no table knew the sender, so the user can still see
    // where the file came from.
    lblID_TarvoComNet->setText(emissor);
}

// A code has meaning only within the table of the chosen kind, so it cannot be kept when the kind
// changes. Clicking the option already chosen empties the entity too.
void frmComNetMandaFicheiros::limpaEntidade()
{
    txtCliente->clear();
    lblCliente->clear();
    lblID_TarvoComNet->clear();
}

// Customer is the fallback, so a kind is always returned. These are the letters the export checks
// expect in strCliFor.
QString frmComNetMandaFicheiros::tipoEntidade() const
{
    if (optFornecedor->isChecked())
        return QStringLiteral("F");
    if (optDelegados->isChecked())
        return QStringLiteral("D");
    return QStringLiteral("C");
}

// Checks run as the focus leaves and only for controls that are enabled, so a received row's
// locked entity and a path fixed by the caller are left alone. The events are passed on to QDialog
// and not consumed, so the boxes still handle them.
bool frmComNetMandaFicheiros::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == txtCliente || watched == txtCaminho)) {
        EDiv::Sel(static_cast<QWidget *>(watched));
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == txtCliente && txtCliente->isEnabled())
            txtCliente_LostFocus();
        else if (watched == txtCaminho && fraCaminho->isEnabled())
            txtCaminho_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// Looks the typed code up in the table of the chosen kind and then shows its exchange code. The
// search flag is false here and true in cmdCliente_Click, which is the difference between the two
// calls to the lookup.
void frmComNetMandaFicheiros::txtCliente_LostFocus()
{
    static const QString kComIdentidade = QStringLiteral(" and ID_TarvoComNet<>''");
    bool procura = false;
    PesquisaTabelas &pesquisa = PesquisaTabelas::instance();
    const QString tipo = tipoEntidade();
    QString tabela;
    if (tipo == QLatin1String("F")) {
        pesquisa.Fornecedores(txtCliente, lblCliente, procura, kComIdentidade);
        tabela = QStringLiteral("Fornece");
    } else if (tipo == QLatin1String("D")) {
        pesquisa.Delegados(txtCliente, lblCliente, procura, kComIdentidade);
        tabela = QStringLiteral("Delegados");
    } else {
        pesquisa.Clientes(txtCliente, lblCliente, procura, kComIdentidade);
        tabela = QStringLiteral("Clientes");
    }
    // Events still waiting run first, so the code is read after any change they make to the box.
    QCoreApplication::processEvents();
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    const QString codigo = txtCliente->text();
    // A blank code empties the label without a query, so that the exchange code of the previous
    // entity does not stay beside an empty box.
    lblID_TarvoComNet->setText(codigo.trimmed().isEmpty()
                                   ? QString()
                                   : Orbo::SelectCampo_str(tabela, QStringLiteral("ID_TarvoComNet"),
                                                           QStringLiteral("Codigo"), codigo, {}, conn));
}

// Uses the same kind and the same condition as txtCliente_LostFocus, so both accept the same
// entities; a change to one condition belongs in the other. The exchange code's label is filled by
// the focus handler and not here.
void frmComNetMandaFicheiros::cmdCliente_Click()
{
    static const QString kComIdentidade = QStringLiteral(" and ID_TarvoComNet<>''");
    bool procura = true;
    PesquisaTabelas &pesquisa = PesquisaTabelas::instance();
    const QString tipo = tipoEntidade();
    if (tipo == QLatin1String("F"))
        pesquisa.Fornecedores(txtCliente, lblCliente, procura, kComIdentidade);
    else if (tipo == QLatin1String("D"))
        pesquisa.Delegados(txtCliente, lblCliente, procura, kComIdentidade);
    else
        pesquisa.Clientes(txtCliente, lblCliente, procura, kComIdentidade);
}

void frmComNetMandaFicheiros::cmdObserva_Click()
{
    PesquisaTabelas::instance().Observacoes_str(txtObservacao, true);
}

// A blank path is let through, since cmdEnviar_Click stops on it anyway. A folder, a missing file
// or a hidden file gets the message and empties the box, so that path cannot then be sent.
void frmComNetMandaFicheiros::txtCaminho_LostFocus()
{
    const QString caminho = txtCaminho->text();
    if (caminho.trimmed().isEmpty())
        return;
    const QFileInfo ficheiro(caminho);
    if (!ficheiro.isFile() || ficheiro.isHidden()) {
        Dialogs::message(MessageIcon::Critical, kFicheiroInexistente);
        txtCaminho->clear();
    }
}

void frmComNetMandaFicheiros::cmdFicheiroTXT_Click()
{
    QFileDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgFiles"));
    dialogo.setWindowIcon(windowIcon());
    // Set before the other properties, because Qt chooses the kind of dialog from it.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    // Keeps the user from renaming, deleting or creating anything from within the dialog.
    dialogo.setOption(QFileDialog::ReadOnly);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilter(kFiltroFicheiros);
    const QString inicial = txtCaminho->text().trimmed();
    if (!inicial.isEmpty())
        dialogo.setDirectory(QFileInfo(inicial).absolutePath());
    FileDialogColumns::fit(dialogo);
    const bool escolhido = Dialogs::exec(dialogo) == QDialog::Accepted;
    // Cancelling empties the path and does not bring the earlier one back. value(0) gives an empty
    // string if the list has no entry.
    txtCaminho->setText(escolhido ? dialogo.selectedFiles().value(0) : QString());
    // With the focus back in the box, the chosen path passes through txtCaminho_LostFocus when the
    // user moves on.
    txtCaminho->setFocus();
}

// An empty result means there is nothing to tell, as for Nenhuma. The three refusals for a missing
// exchange code share one text: for 1006 the checks report a supplier without a code as
// EntidadeSemCodigo, not as FornecedorSemCodigo. A new value of Recusa needs its own case, or the
// refusal would pass without a message.
QString frmComNetMandaFicheiros::TextoRecusa(int recusa)
{
    using R = VerificacaoExportacao::Recusa;
    switch (R(recusa)) {
    case R::Nenhuma:
        return {};
    case R::CodigoInvalido:
        return QStringLiteral("O tipo de transacção não é válido. O ficheiro não foi enviado.");
    case R::LigacaoEmpresa:
        return QStringLiteral("Não foi possível a ligação à base de dados da empresa. O ficheiro não foi enviado.");
    case R::SemCodigoEmpresa:
        return QStringLiteral("A empresa não tem código TCN configurado. O ficheiro não foi enviado.");
    case R::EntidadeExcluida:
        return QStringLiteral("A entidade está excluída deste tipo de documento. O ficheiro não foi enviado.");
    case R::EstadoEncomendaRecusado:
        return QStringLiteral("O cliente não recebe o estado das encomendas. O ficheiro não foi enviado.");
    case R::FornecedorSemCodigo:
    case R::ClienteSemCodigo:
    case R::EntidadeSemCodigo:
        return QStringLiteral("A entidade não tem código TCN. O ficheiro não foi enviado.");
    case R::UtilizadorSemPermissao:
        return QStringLiteral("O utilizador não tem permissão para enviar ficheiros (1006). O ficheiro não foi enviado.");
    case R::TipoDocumentoRecusado:
        return QStringLiteral("O tipo de documento não pode ser enviado. O ficheiro não foi enviado.");
    }
    return {};
}

void frmComNetMandaFicheiros::cmdEnviar_Click()
{
    // Nothing is said when the entity or the path is blank; the button simply has no effect.
    if (txtCliente->text().trimmed().isEmpty() || txtCaminho->text().trimmed().isEmpty())
        return;
    // Events are processed while a file is being sent, so a second click could arrive before the
    // first has finished. The flag makes that click do nothing.
    if (m_aEnviar)
        return;
    m_aEnviar = true;
    // Both the export and processEvents can end with this form destroyed. After each of them viva
    // is tested, and no member is touched if the form is gone.
    QPointer<frmComNetMandaFicheiros> viva(this);
    QString dia, mes, ano;
    PrintExchange::Documento documento;
    documento.strTipoTransac = QStringLiteral("1006");
    documento.strCodigoEntidade = txtCliente->text();
    // The three parts are filled by the call but not used; the document takes the returned date.
    documento.strGDataDocumento = Orbo::Data_Defeito_edat(dia, mes, ano);
    documento.strTexto = txtObservacao->toPlainText();
    documento.strCliFor = tipoEntidade();
    documento.blnModuloVendedores = false;
    documento.strAnexo1 = txtCaminho->text();
    documento.strNomeFicheiro1 = Orbo::Directorio_Actual(txtCaminho->text());
    documento.blnMostraFORM = true;
    const auto recusa = frmTarvoComNet_Exporta::Exporta_Documento(documento);
    if (!viva)
        return;
    const QString texto = TextoRecusa(int(recusa));
    if (!texto.isEmpty())
        Dialogs::message(MessageIcon::Critical, texto);
    QCoreApplication::processEvents();
    if (!viva)
        return;
    cmdFechar->setFocus();
    // Cleared last, once the message and the waiting events are done, so a click queued during the
    // sending is still ignored.
    m_aEnviar = false;
}

// Goes from the database row to an open file in strict order: read, check the name, make a folder,
// write, and only then open. A step that fails shows its message where it has one and ends the
// method, so nothing incomplete is opened.
void frmComNetMandaFicheiros::cmdVisualizar_Click()
{
    // Stays empty unless the file is written in full, so a failed attempt does not leave the path
    // of an earlier one.
    m_ficheiroGuardado.clear();
    QString alvo;
    bool programa = false;
    {
        // Lives only within this block, so the wait cursor is gone before the last message is
        // shown or the file is opened.
        WaitCursor ocupado;
        std::shared_ptr<Connection> tcn = Orbo::Conn_TarvoComNet_Sessao(true);
        if (!tcn)
            return;
        Recordset rs;
        if (!rs.open(*tcn, kSqlAnexo, {qlonglong(m_lngNumRegisto), codigoEmpresa()})) {
            PesquisaTabelas::instance().Erros(tcn->lastError(), kCaption, QStringLiteral("Visualizar"));
            return;
        }
        if (rs.isEOF())
            return;
        const QString nome = rs.text(0);
        const QByteArray bytes = rs.value(1).toByteArray();
        rs.close();
        // The name comes from the sender's row and becomes part of a path, so it is checked before
        // anything is created on disk.
        if (!FicheiroRecebido::NomeAceite(nome)) {
            Dialogs::message(MessageIcon::Critical, kNomeRecusado);
            return;
        }
        const QString base = PrivateFiles::temporaryFolder();
        if (base.isEmpty()) {
            Dialogs::message(MessageIcon::Critical, kSemPastaPrivada);
            return;
        }
        // A fresh folder of its own (0700) for each file received.
        QTemporaryDir pasta(QDir(base).filePath(QStringLiteral("TCN-XXXXXX")));
        if (!pasta.isValid()) {
            Dialogs::message(MessageIcon::Critical, kSemPastaPrivada);
            return;
        }
        // The file has to outlive this method, because another program may still be reading it.
        // Left on, the automatic removal would delete the folder on leaving the block.
        pasta.setAutoRemove(false);
        alvo = FicheiroRecebido::Caminho(pasta.path(), nome);
        QFile ficheiro(alvo);
        {
            // The narrower mask covers only the creation of the file, so it is private from its
            // first moment, and the former mask returns as soon as the block ends. NewOnly makes
            // the open fail if the name already exists, rather than overwrite it.
            PrivateFiles::Umask privado;
            if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                PesquisaTabelas::instance().Erros(0, ficheiro.errorString(), kCaption, QStringLiteral("Visualizar"));
                return;
            }
        }
        ficheiro.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A full disk can show up as a short write, a failed flush or an error on closing, so all
        // three are looked at. If 1000 bytes were due and 600 were written, the partial copy is
        // removed.
        const bool escrito = ficheiro.write(bytes) == bytes.size() && ficheiro.flush();
        ficheiro.close();
        if (!escrito || ficheiro.error() != QFileDevice::NoError) {
            PesquisaTabelas::instance().Erros(0, ficheiro.errorString(), kCaption, QStringLiteral("Visualizar"));
            QFile::remove(alvo);
            return;
        }
        m_ficheiroGuardado = alvo;
        // Judged on the content as well as the name, so a harmless-looking name alone does not
        // decide.
        programa = FicheiroRecebido::ProgramaOuScript(nome, bytes);
    }
    // Opened only once it is whole on disk, and never a program or a script.
    if (programa) {
        Dialogs::message(MessageIcon::Information, kGuardadoSemAbrir.arg(QFileInfo(alvo).absolutePath()));
        return;
    }
    bool blnVaiBaseDados = false;
    Orbo::AbrirFicheiro(this, blnVaiBaseDados, QFileInfo(alvo).fileName(), alvo, {}, {}, 0);
}

// The single way out of the form. For a received row it first asks for confirmation and marks the
// row on answer 1; for a form used to send, it does not ask. A failed update is reported but does
// not keep the form open, and the row then stays unmarked.
void frmComNetMandaFicheiros::cmdFechar_Click()
{
    if (m_lngNumRegisto != 0
        && frmMsgBox::Mensagem_int(kConfirmaRecepcao, 2, QStringLiteral("&Sim"), QStringLiteral("&Não"), false) == 1) {
        if (std::shared_ptr<Connection> tcn = Orbo::Conn_TarvoComNet_Sessao(true)) {
            // Failure comes by two routes: execute returns false, while an error in reading the
            // time can arrive as an exception. Both end in a message, so neither stops the
            // closing.
            try {
                const QDateTime agora = Orbo::Get_DataSysServer(tcn.get());
                if (!tcn->execute(kSqlConfirma, {QStringLiteral("S"), Session::instance().strCodigoUtilizador, agora,
                                                 qlonglong(m_lngNumRegisto), codigoEmpresa()}))
                    PesquisaTabelas::instance().Erros(tcn->lastError(), kCaption, QStringLiteral("Fechar"));
            } catch (const DatabaseError &erro) {
                PesquisaTabelas::instance().Erros(erro.error(), kCaption, QStringLiteral("Fechar"));
            }
        }
    }
    QCoreApplication::processEvents();
    guardaCaminho();
    // Set before done, so that a close event or a reject that follows does not ask for the
    // confirmation a second time.
    m_fechada = true;
    done(QDialog::Rejected);
}

// Stores the path for Form_Load to offer next time. A blank path does not replace the stored one,
// and a received row stores nothing, since its path box is hidden and was not chosen by the user.
void frmComNetMandaFicheiros::guardaCaminho()
{
    if (m_lngNumRegisto == 0 && !txtCaminho->text().trimmed().isEmpty())
        SettingsStore::setValue(SettingsStore::kProgramArea, kSeccaoDefinicoes, kChaveCaminho, txtCaminho->text());
}

void frmComNetMandaFicheiros::reject()
{
    // Escape and the title bar's close go the way of "&Fechar".
    if (!m_fechada)
        cmdFechar_Click();
}

void frmComNetMandaFicheiros::closeEvent(QCloseEvent *event)
{
    if (!m_fechada) {
        // The event is refused first because cmdFechar_Click closes the form itself through done.
        // Once m_fechada is set, a later close event goes straight to QDialog.
        event->ignore();
        cmdFechar_Click();
        return;
    }
    QDialog::closeEvent(event);
}

// Lists the statements written out in this form; the lookups made through Orbo::SelectCampo_str
// are not among them.
QStringList frmComNetMandaFicheiros::Instrucoes()
{
    return {kSqlRegisto, kSqlAnexo, kSqlConfirma};
}

} // namespace wk
