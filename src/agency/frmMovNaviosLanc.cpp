/*
 * Collects one manual ledger entry and hands it to MovNaviosLancData::Grava, whose result decides
 * which box gets the focus or whether the entry is finished. Leaving a box runs its rule: the ship
 * brings its balance, the type proposes a number, the date is checked. Those rules move the focus
 * and rewrite other boxes, so they and the save suspend the watcher m_caixas while they work. The
 * constructor builds the controls, connects them and then loads the starting values, so the dialog
 * is ready before it is executed.
 */
#include "agency/frmMovNaviosLanc.h"

#include "agency/AgencyChildForm.h"
#include "common/ControlosTwips.h"
#include "agency/Generos.h"
#include "agency/MovNaviosLancData.h"
#include "agency/MovNaviosRegisto.h"
#include "common/BackgroundPicture.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/DateText.h"
#include "startup/MainMod.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wk {

const QString frmMovNaviosLanc::kNome = QStringLiteral("frmMovNaviosLanc");

namespace {

// Left edge of the fields in twips. Lookup buttons and descriptions are offsets from it: for the
// ship, 1320 + 765 = 2085 and 1320 + 1140 = 2460.
constexpr int kEsquerdaCampo = 1320;

// The amount boxes of this form keep the amount's own decimals.
Valor *montante(QWidget *form, const char *nome, int top)
{
    auto *v = new Valor(form);
    v->setObjectName(QString::fromLatin1(nome));
    v->setComprimento(18);
    v->setSeparador(QStringLiteral("."));
    v->setProperty("Tag", QStringLiteral("1"));
    v->Text1->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(v, kEsquerdaCampo, top, 1815, 315);
    return v;
}

} // namespace

frmMovNaviosLanc::frmMovNaviosLanc(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(kNome);
    setWindowTitle(MovNaviosLancData::kCaption);
    AgencyChildForm::LetraDesenhada(*this);

    // Running top of the current row. Rows follow at 360, so the ship is at 120, the balance at
    // 480 and the type at 840; labels sit 30 lower than their boxes. A row inserted here moves all
    // below it, and the form's height with them.
    int top = 120;
    ControlosTwips::rotulo(this, QStringLiteral("Navio"), 120, top + 30, 1150, Qt::AutoText);
    txtNavio = ControlosTwips::caixa(this, "txtNavio", 5, kEsquerdaCampo, top, 735, 315);
    cmdNavio = ControlosTwips::procura(this, "cmdNavio", QStringLiteral("..."), kEsquerdaCampo + 765, top, 315, 315);
    lblNavio = ControlosTwips::descricao(this, "lblNavio", kEsquerdaCampo + 1140, top, 4155, 315, QFrame::Panel | QFrame::Sunken);
    top += 360;
    ControlosTwips::rotulo(this, QStringLiteral("Saldo"), 120, top + 30, 1150, Qt::AutoText);
    evalSaldo = montante(this, "evalSaldo", top);
    // The balance is for reading only and is not among the fields that are saved.
    evalSaldo->setEnabled(false);
    top += 360;
    ControlosTwips::rotulo(this, QStringLiteral("Tipo Mov."), 120, top + 30, 1150, Qt::AutoText);
    txtTipo = ControlosTwips::caixa(this, "txtTipo", 3, kEsquerdaCampo, top, 735, 315);
    cmdTipo = ControlosTwips::procura(this, "cmdTipo", QStringLiteral("..."), kEsquerdaCampo + 765, top, 315, 315);
    lblTipo = ControlosTwips::descricao(this, "lblTipo", kEsquerdaCampo + 1140, top, 4155, 315, QFrame::Panel | QFrame::Sunken);
    top += 360;
    ControlosTwips::rotulo(this, QStringLiteral("Data"), 120, top + 30, 1150, Qt::AutoText);
    edatData = new EDatas(this);
    edatData->setObjectName(QStringLiteral("edatData"));
    edatData->setProperty("Tag", QStringLiteral("1"));
    edatData->Text1->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(edatData, kEsquerdaCampo, top, 1455, 315);
    top += 360;
    ControlosTwips::rotulo(this, QStringLiteral("Número"), 120, top + 30, 1150, Qt::AutoText);
    txtNumero = ControlosTwips::caixa(this, "txtNumero", 8, kEsquerdaCampo, top, 1215, 315);
    top += 360;
    ControlosTwips::rotulo(this, QStringLiteral("Valor"), 120, top + 30, 1150, Qt::AutoText);
    evalValor = montante(this, "evalValor", top);
    top += 360;
    ControlosTwips::rotulo(this, QStringLiteral("F. Pagam."), 120, top + 30, 1150, Qt::AutoText);
    txtPagaComo = ControlosTwips::caixa(this, "txtPagaComo", 2, kEsquerdaCampo, top, 495, 315);
    txtPagaComo->setAlignment(Qt::AlignCenter);
    cmdPesqPagaComo = ControlosTwips::procura(this, "cmdPesqPagaComo", QStringLiteral("..."), kEsquerdaCampo + 525, top, 315, 315);
    lblDescPagaComo = ControlosTwips::descricao(this, "lblDescPagaComo", kEsquerdaCampo + 900, top, 4395, 315, QFrame::Panel | QFrame::Sunken);
    top += 360;
    ControlosTwips::rotulo(this, QStringLiteral("Descrição"), 120, top + 30, 1150, Qt::AutoText);
    txtDescricao = new QPlainTextEdit(this);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    txtDescricao->setProperty("Tag", QStringLiteral("1"));
    txtDescricao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the description instead of inserting a tab character, which the tab order below
    // relies on.
    txtDescricao->setTabChangesFocus(true);
    ControlosTwips::coloca(txtDescricao, kEsquerdaCampo, top, 5295, 1215);
    cmdTabObs = ControlosTwips::botao(this, "cmdTabObs", QStringLiteral("&Tab. Obs."), true, false);
    cmdTabObs->setToolTip(QStringLiteral("Tabela de Observações"));
    ControlosTwips::coloca(cmdTabObs, 120, top + 360, 1095, 315);
    // Clears the taller description box, 1215 high, plus a gap of 120: from 2640 to 3975.
    top += 1215 + 120;
    ControlosTwips::rotulo(this, QStringLiteral("Subtítulo"), 120, top + 30, 1150, Qt::AutoText);
    txtObserva = ControlosTwips::caixa(this, "txtObserva", 30, kEsquerdaCampo, top, 5295, 315);
    top += 480;
    cmdGravar = ControlosTwips::botao(this, "cmdGravar", QStringLiteral("&Gravar"), true, false);
    ControlosTwips::coloca(cmdGravar, 120, top, 1335, 375);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, 5280, top, 1335, 375);
    // The height follows the last row: the buttons are at 4455, so the form is 4950 high, leaving
    // 120 below buttons of 375.
    setFixedSize(Twips::toPixels(6735), Twips::toPixels(top + 495));

    setTabOrder(txtNavio, txtTipo);
    setTabOrder(txtTipo, edatData->Text1);
    setTabOrder(edatData->Text1, txtNumero);
    setTabOrder(txtNumero, evalValor->Text1);
    setTabOrder(evalValor->Text1, txtPagaComo);
    setTabOrder(txtPagaComo, txtDescricao);
    setTabOrder(txtDescricao, cmdTabObs);
    setTabOrder(cmdTabObs, txtObserva);
    setTabOrder(txtObserva, cmdGravar);
    setTabOrder(cmdGravar, cmdFechar);

    m_caixas.vigia(txtNavio, [this] { txtNavio_LostFocus(); });
    m_caixas.vigia(txtTipo, [this] { txtTipo_LostFocus(); });
    m_caixas.vigia(txtNumero, [this] { txtNumero_LostFocus(); });
    m_caixas.vigia(txtPagaComo, [this] { txtPagaComo_LostFocus(); });
    // The date box selects its text itself, and is checked after it has
    // completed what was typed.
    m_caixas.aoSair(edatData->Text1, [this] {
        // The dialog may be gone by the time the timer fires, so the call goes through a guarded
        // pointer.
        QPointer<frmMovNaviosLanc> guarda(this);
        QTimer::singleShot(0, this, [guarda] {
            if (guarda)
                guarda->edatData_LostFocus();
        });
    });

    connect(cmdNavio, &QPushButton::clicked, this, &frmMovNaviosLanc::cmdNavio_Click);
    connect(cmdTipo, &QPushButton::clicked, this, &frmMovNaviosLanc::cmdTipo_Click);
    connect(cmdPesqPagaComo, &QPushButton::clicked, this, &frmMovNaviosLanc::cmdPesqPagaComo_Click);
    connect(cmdTabObs, &QPushButton::clicked, this, &frmMovNaviosLanc::cmdTabObs_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmMovNaviosLanc::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMovNaviosLanc::cmdFechar_Click);
    new KeyPreview(this);
    // Comes last, because it writes to controls created above.
    Form_Load();
}

void frmMovNaviosLanc::Form_Load()
{
    Session &session = Session::instance();
    // In this case the dialog keeps its controls without starting values, and the window is
    // neither centred nor given its icon.
    if (session.blnCriandoAcessos)
        return;
    setWindowIcon(session.imgIconeAplicacao);
    EDiv::CenterForm(this);
    // The balance has two decimals whatever the session says; the amount below follows the
    // session's setting.
    evalSaldo->setDecimais(2);
    evalValor->setDecimais(int(session.lngCasasDecimais));
    evalSaldo->setValor(Money());
    evalValor->setValor(Money());
    edatData->setConteudo(DateText::toScreen(Clock::today()));
}

// Prepares the next entry after a save. The type and the payment method keep their codes and
// descriptions, so a series of similar entries needs less typing; the number is cleared and is
// proposed again when the type box is left.
void frmMovNaviosLanc::Limpa()
{
    txtNavio->clear();
    lblNavio->clear();
    evalSaldo->setValor(Money());
    txtNumero->clear();
    edatData->setConteudo(DateText::toScreen(Clock::today()));
    evalValor->setValor(Money());
    txtObserva->clear();
    txtDescricao->clear();
}

void frmMovNaviosLanc::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event arrives both on gaining and on losing activation; only the loss matters here.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
}

void frmMovNaviosLanc::txtNavio_LostFocus()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Navios_AgenciaMaritima(txtNavio, lblNavio, false);
    // Read after the lookup, so that the balance belongs to the code the lookup left in the box.
    evalSaldo->setValor(Generos::SaldoNavio(txtNavio->text()));
}

void frmMovNaviosLanc::cmdNavio_Click()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Navios_AgenciaMaritima(txtNavio, lblNavio, true);
}

void frmMovNaviosLanc::txtTipo_LostFocus()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Tipo_Navlor(txtTipo, lblTipo, false);
    // Looks the typed code up in the type table and gets the stored code back. An empty answer
    // means there is no such type: the box is emptied and the number stays as it was.
    const QString codigo = MainMod::SelectCampo_str(QStringLiteral("NavlorTipos"), QStringLiteral("Codigo"),
                                                    QStringLiteral("Codigo"), txtTipo->text().trimmed());
    if (codigo.isEmpty()) {
        txtTipo->clear();
        return;
    }
    // Puts the table's own spelling of the code in the box.
    txtTipo->setText(codigo);
    // Replaces whatever the number box holds, including a number typed by hand.
    txtNumero->setText(MovNaviosRegisto::NumeroProposto(codigo));
}

void frmMovNaviosLanc::cmdTipo_Click()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Tipo_Navlor(txtTipo, lblTipo, true);
}

void frmMovNaviosLanc::edatData_LostFocus()
{
    // Also covers the setFocus below, so that pulling the focus back does not set off the rule of
    // the box it is taken from.
    const auto validando = m_caixas.suspende();
    if (MainMod::ValidaDataAberta(edatData->Conteudo(), QString()))
        return;
    // A refused date is not left in the form: the box is emptied and the user is returned to it.
    edatData->setConteudo(QString());
    edatData->Text1->setFocus();
}

void frmMovNaviosLanc::txtNumero_LostFocus()
{
    // Blank stays blank, so the save can still tell that the number is missing.
    if (!txtNumero->text().trimmed().isEmpty())
        txtNumero->setText(EDiv::Zerar(txtNumero->text(), 8));
}

void frmMovNaviosLanc::txtPagaComo_LostFocus()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().PagaComo(txtPagaComo, lblDescPagaComo, false);
}

void frmMovNaviosLanc::cmdPesqPagaComo_Click()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().PagaComo(txtPagaComo, lblDescPagaComo, true);
}

void frmMovNaviosLanc::cmdTabObs_Click()
{
    PesquisaTabelas::instance().Observacoes_str(txtDescricao, true);
}

void frmMovNaviosLanc::cmdGravar_Click()
{
    // Held until the method ends, so none of the focus moves below, nor the clearing of the form,
    // runs a leaving rule.
    const auto validando = m_caixas.suspende();
    // Filled by position, so the order has to follow the members of Campos: ship, type, date,
    // number, amount, payment, description, subtitle.
    const MovNaviosLancData::Campos campos{txtNavio->text(),       txtTipo->text(),     edatData->Conteudo(),
                                           txtNumero->text(),      evalValor->valor(),  txtPagaComo->text(),
                                           txtDescricao->toPlainText(), txtObserva->text()};
    using R = MovNaviosLancData::Resultado;
    // Every result but Gravado leaves the dialog open with the entry in it; most of them only send
    // the user to the box concerned.
    switch (MovNaviosLancData::Grava(campos)) {
    case R::FaltaNavio:
        txtNavio->setFocus();
        break;
    case R::FaltaTipo:
    // An entry that already exists leads to the type box, because leaving that box proposes a
    // number anew.
    case R::Existente:
        txtTipo->setFocus();
        break;
    case R::FaltaData:
        edatData->Text1->setFocus();
        break;
    // Unlike a missing date, a refused one is removed before the box gets the focus.
    case R::DataRecusada:
        edatData->setConteudo(QString());
        edatData->Text1->setFocus();
        break;
    case R::FaltaNumero:
        txtNumero->setFocus();
        break;
    case R::FaltaValor:
        evalValor->Text1->setFocus();
        break;
    case R::FaltaPagaComo:
        txtPagaComo->setFocus();
        break;
    // No single box is to blame, so the focus and the contents stay put and the user can save
    // again.
    case R::AssinaturaRecusada:
    case R::Erro:
        break;
    case R::Gravado:
        // With this session option the dialog stays open for a series of entries; otherwise one
        // saved entry closes it.
        if (Session::instance().blnContinuaAdicionar) {
            Limpa();
            txtNavio->setFocus();
        } else {
            accept();
        }
        break;
    }
}

void frmMovNaviosLanc::cmdFechar_Click()
{
    // Entries saved earlier in the same session of the dialog are kept; this only closes it.
    reject();
}

} // namespace wk
