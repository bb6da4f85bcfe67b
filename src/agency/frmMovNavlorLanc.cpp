/*
 * Lays out a small fixed-size dialog, looks an item up when its code box is left, and stores the
 * result as one document line. The constructor only builds and wires the controls; what depends on
 * the session waits in Form_Load for the first show. txtItem_LostFocus replaces code and
 * description with the stored item or clears both, and cmdGravar_Click refuses an empty code.
 * Saving gathers the boxes into a Linha, lets lblControlo choose between update and insert, and
 * closes only when the write succeeds.
 */
#include "agency/frmMovNavlorLanc.h"

#include "agency/AgencyChildForm.h"
#include "common/ControlosTwips.h"
#include "agency/DocumentoAgencia.h"
#include "agency/frmMovNavlor.h"
#include "common/BackgroundPicture.h"
#include "common/EDatas.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/db/Connection.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wk {

const QString frmMovNavlorLanc::kCaption = QStringLiteral("Lançamentos de Itens");

frmMovNavlorLanc::frmMovNavlorLanc(frmMovNavlor &documento, QWidget *parent)
    : QDialog(parent)
    , m_documento(documento)
{
    setObjectName(QStringLiteral("frmMovNavlorLanc"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    AgencyChildForm::LetraDesenhada(*this);

    // The label starts 30 twips below the top of its row's box: a row at 720 puts the label at
    // 750.
    const auto rotulo = [this](const QString &texto, int top) {
        auto *label = new QLabel(texto, this);
        ControlosTwips::coloca(label, 120, top + 30, 900, 255);
    };
    rotulo(QStringLiteral("Item"), 240);
    txtItem = new QLineEdit(this);
    txtItem->setObjectName(QStringLiteral("txtItem"));
    txtItem->setMaxLength(50);
    txtItem->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(txtItem, 1080, 240, 735, 285);
    cmdItem = new QPushButton(QStringLiteral("..."), this);
    cmdItem->setObjectName(QStringLiteral("cmdItem"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
    // could then press one. The two buttons below are set the same way.
    cmdItem->setAutoDefault(false);
    // Click focus keeps the button out of the Tab chain, which goes from the code straight to the
    // description.
    cmdItem->setFocusPolicy(Qt::ClickFocus);
    ControlosTwips::coloca(cmdItem, 1830, 240, 255, 285);
    txtItemDesc = new QLineEdit(this);
    txtItemDesc->setObjectName(QStringLiteral("txtItemDesc"));
    txtItemDesc->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(txtItemDesc, 2130, 240, 4455, 285);

    rotulo(QStringLiteral("Despesas"), 720);
    evalDespesas = ControlosTwips::montante(this, "evalDespesas", 1080, 720, 1815, 285, false);
    rotulo(QStringLiteral("Receitas"), 1080);
    evalReceitas = ControlosTwips::montante(this, "evalReceitas", 1080, 1080, 1815, 285, false);

    // "N" is the starting mode, so a dialog whose caller changes nothing adds a line.
    lblControlo = new QLabel(QStringLiteral("N"), this);
    lblControlo->setObjectName(QStringLiteral("lblControlo"));
    lblControlo->setVisible(false);
    txtNumRegisto = new QLineEdit(this);
    txtNumRegisto->setObjectName(QStringLiteral("txtNumRegisto"));
    txtNumRegisto->setVisible(false);

    cmdGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    cmdGravar->setObjectName(QStringLiteral("cmdGravar"));
    cmdGravar->setAutoDefault(false);
    ControlosTwips::coloca(cmdGravar, 3480, 1560, 1455, 375);
    cmdFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    cmdFechar->setAutoDefault(false);
    ControlosTwips::coloca(cmdFechar, 5130, 1560, 1455, 375);

    setFixedSize(Twips::toPixels(6735), Twips::toPixels(2100));

    setTabOrder(txtItem, txtItemDesc);
    setTabOrder(txtItemDesc, evalDespesas);
    setTabOrder(evalDespesas, evalReceitas);
    setTabOrder(evalReceitas, cmdGravar);
    setTabOrder(cmdGravar, cmdFechar);

    m_caixas.vigia(txtItem, [this] { txtItem_LostFocus(); });
    m_caixas.selecionaAoFocar(txtItemDesc);
    connect(cmdItem, &QPushButton::clicked, this, &frmMovNavlorLanc::cmdItem_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmMovNavlorLanc::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMovNavlorLanc::cmdFechar_Click);
    new KeyPreview(this);
}

void frmMovNavlorLanc::Form_Load()
{
    Session &sessao = Session::instance();
    // Leaving before m_carregado is set lets a later show try the setup again.
    if (sessao.blnCriandoAcessos)
        return;
    m_carregado = true;
    setWindowIcon(sessao.imgIconeAplicacao);
    EDiv::CenterForm(this);
    evalDespesas->setDecimais(int(sessao.lngCasasDecimais));
    evalReceitas->setDecimais(int(sessao.lngCasasDecimais));
}

void frmMovNavlorLanc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again keeps its first setup.
    if (!m_carregado)
        Form_Load();
}

void frmMovNavlorLanc::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends ActivationChange both on gaining and on losing activation; the isActiveWindow()
    // test picks out the loss.
    if (event->type() == QEvent::ActivationChange && m_carregado && !isActiveWindow())
        BackgroundPicture::sendToBack();
}

void frmMovNavlorLanc::txtItem_LostFocus()
{
    // Held until the method returns, so the watch on the boxes stays suspended while the lookup
    // runs and the boxes are rewritten.
    const auto validando = m_caixas.suspende();
    bool browse = false;
    PesquisaTabelas::instance().Items_Navlor(txtItem, txtItemDesc, browse);
    // The item is read again from the database by the code now in the box. If there is none, both
    // boxes are emptied, and cmdGravar_Click then stops at the empty code.
    const auto item = DocumentoAgencia::LeItem(*Orbo::connPrincipal(), txtItem->text().trimmed());
    if (!item) {
        txtItemDesc->clear();
        txtItem->clear();
        return;
    }
    txtItem->setText(item->Codigo);
    txtItemDesc->setText(item->Descricao);
    // The wording can be edited only for items whose Altera is 1; for the others the line takes
    // the stored description.
    txtItemDesc->setEnabled(item->Altera == 1);
}

void frmMovNavlorLanc::cmdItem_Click()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Items_Navlor(txtItem, txtItemDesc);
}

void frmMovNavlorLanc::cmdGravar_Click()
{
    if (txtItem->text().trimmed().isEmpty()) {
        txtItem->setFocus();
        return;
    }
    const DocumentoAgencia::Chave chave = m_documento.Chave();
    const QString data = EDiv::PData(m_documento.edatData->Conteudo());
    DocumentoAgencia::Linha linha;
    // An empty hidden box converts to 0, so a line being added carries NumRegisto 0.
    linha.NumRegisto = txtNumRegisto->text().trimmed().toLongLong();
    linha.Codigo = txtItem->text();
    linha.Descricao = txtItemDesc->text();
    linha.Despesa = evalDespesas->valor();
    linha.Receita = evalReceitas->valor();
    const QString utilizador = Session::instance().strCodigoUtilizador;

    Connection &conn = *Orbo::connPrincipal();
    ErrorInfo erro;
    // Only "A" updates; any other text in lblControlo inserts. The insert alone also receives the
    // document's general data.
    const bool gravou =
        lblControlo->text() == QLatin1String("A")
            ? DocumentoAgencia::GravaLinhaAlterada(conn, chave, data, linha, utilizador, &erro)
            : DocumentoAgencia::GravaLinhaNova(conn, chave, data, m_documento.DadosGerais(), linha, utilizador, &erro);
    if (!gravou) {
        PesquisaTabelas::instance().Erros(erro, windowTitle(), QStringLiteral("Gravar"));
        // Returning without accept() leaves the boxes filled, so the user can correct the entry
        // and save again.
        return;
    }
    // Gives the modal caller the Accepted result, which sets a stored line apart from a dialog
    // closed through reject().
    accept();
}

void frmMovNavlorLanc::cmdFechar_Click()
{
    reject();
}

} // namespace wk
