#include "agency/frmTabNavios.h"

#include "agency/NavlorNaviosData.h"
#include "common/Valor.h"
#include "lookup/PesquisaTabelas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wk {

const QString frmTabNavios::kNome = QStringLiteral("frmTabNavios");

namespace {

constexpr int kEsquerdaCampo = 1320;
constexpr int kLinha = 360;

} // namespace

frmTabNavios::frmTabNavios(QWidget *parent)
    : TabelaEditor(kNome, NavlorNaviosData::kTabela, 5, NavlorNaviosData::kCaption, 7590, 6660, parent)
{
    txtDescricao->setMaxLength(50);
    int top = 840 + kLinha;
    txtMorada = caixa("txtMorada", QStringLiteral("Morada"), top, 6015);
    top += kLinha;
    txtLocal = caixa("txtLocal", QStringLiteral("Local"), top, 6015);
    top += kLinha;
    txtCodPost = caixa("txtCodPost", QStringLiteral("Cód. Postal"), top, 1455, 10);
    cmdCodPost = new QPushButton(QStringLiteral("..."), paginaRegisto());
    cmdCodPost->setObjectName(QStringLiteral("cmdCodPost"));
    cmdCodPost->setAutoDefault(false);
    cmdCodPost->setFocusPolicy(Qt::NoFocus); // Enter walks the boxes; the list opens by mouse or "\" and "/"
    colocaTwips(cmdCodPost, kEsquerdaCampo + 1455 + 30, top, 315, 315);
    lblCodPost = new QLabel(paginaRegisto());
    lblCodPost->setObjectName(QStringLiteral("lblCodPost"));
    lblCodPost->setFrameShape(QFrame::Panel);
    lblCodPost->setFrameShadow(QFrame::Sunken);
    colocaTwips(lblCodPost, kEsquerdaCampo + 1455 + 390, top, 6015 - 1455 - 390, 315);
    top += kLinha;
    txtComandante = caixa("txtComandante", QStringLiteral("Comandante"), top, 6015);
    top += kLinha;
    txtArmador = caixa("txtArmador", QStringLiteral("Armador"), top, 6015);
    top += kLinha;
    txtPorto = caixa("txtPorto", QStringLiteral("Porto"), top, 6015);
    top += kLinha;
    rotulo(QStringLiteral("Tonela. Bruta"), 240, top);
    evalTonelagem = new Valor(paginaRegisto());
    evalTonelagem->setObjectName(QStringLiteral("evalTonelagem"));
    evalTonelagem->setSeparador(QStringLiteral("."));
    evalTonelagem->setDecimais(2);
    evalTonelagem->setValor(Money());
    evalTonelagem->setProperty("Tag", QStringLiteral("1"));
    evalTonelagem->Text1->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(evalTonelagem, kEsquerdaCampo, top, 1455, 315);
    top += kLinha;
    txtCallSign = caixa("txtCallSign", QStringLiteral("Call Sign"), top, 6015);
    top += kLinha;
    rotulo(QStringLiteral("Observação"), 240, top);
    txtObserva = new QPlainTextEdit(paginaRegisto());
    txtObserva->setObjectName(QStringLiteral("txtObserva"));
    txtObserva->setProperty("Tag", QStringLiteral("1"));
    txtObserva->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtObserva->setTabChangesFocus(true);
    colocaTwips(txtObserva, kEsquerdaCampo, top, 6015, 765);
    colocaBotoesRegisto(top + 765 + 120);

    txtCodPost->installEventFilter(this);
    connect(cmdCodPost, &QPushButton::clicked, this, &frmTabNavios::cmdCodPost_Click);
    acabaConstrucao();
}

QLineEdit *frmTabNavios::caixa(const char *name, const QString &caption, int top, int width, int maxLength)
{
    rotulo(caption, 240, top);
    auto *box = new QLineEdit(paginaRegisto());
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    box->setProperty("Tag", QStringLiteral("1"));
    colocaTwips(box, kEsquerdaCampo, top, width, 315);
    selecionaAoFocar(box);
    return box;
}

bool frmTabNavios::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCodPost && saiuDaCaixa(event))
        txtCodPost_LostFocus();
    return TabelaEditor::eventFilter(watched, event);
}

void frmTabNavios::txtCodPost_LostFocus()
{
    bool browse = false;
    PesquisaTabelas::instance().TabPostal(txtCodPost, lblCodPost, browse, QString(), QString());
}

void frmTabNavios::cmdCodPost_Click()
{
    bool browse = true;
    PesquisaTabelas::instance().TabPostal(txtCodPost, lblCodPost, browse, QString(), QString());
}

void frmTabNavios::limpaCampos()
{
    for (QLineEdit *box : {txtMorada, txtLocal, txtCodPost, txtComandante, txtArmador, txtPorto, txtCallSign})
        box->clear();
    lblCodPost->clear();
    txtObserva->clear();
    evalTonelagem->setValor(Money());
}

void frmTabNavios::preencheCampos(const Recordset &rs)
{
    const NavlorNaviosData::Registo navio = NavlorNaviosData::DeLinha(rs);
    txtMorada->setText(navio.Morada);
    txtLocal->setText(navio.Local);
    txtCodPost->setText(navio.CodPostal);
    txtCodPost_LostFocus();
    txtComandante->setText(navio.Comandante);
    txtArmador->setText(navio.Armador);
    txtPorto->setText(navio.Porto);
    evalTonelagem->setValor(navio.Tonelagem);
    txtCallSign->setText(navio.CallSign);
    txtObserva->setPlainText(navio.Observa);
}

QList<TabelaEditorDados::Campo> frmTabNavios::camposGravacao() const
{
    NavlorNaviosData::Registo navio;
    navio.Morada = txtMorada->text();
    navio.Local = txtLocal->text();
    navio.CodPostal = txtCodPost->text();
    navio.Comandante = txtComandante->text();
    navio.Armador = txtArmador->text();
    navio.Porto = txtPorto->text();
    navio.Tonelagem = evalTonelagem->valor();
    navio.CallSign = txtCallSign->text();
    navio.Observa = txtObserva->toPlainText();
    return NavlorNaviosData::Campos(navio);
}

QList<QWidget *> frmTabNavios::camposObrigatorios() const
{
    return {txtCodPost};
}

} // namespace wk
