/*
 * Edits the text of one ledger entry, moving it between a plain-text box and MovNaviosOBSData. The
 * entry number travels as text in a hidden label, and each load or save reads it again through
 * numRegisto. The constructor only builds and places the controls, so the box stays empty until
 * the hidden load button is clicked with the label already filled.
 */
#include "agency/frmMovNaviosOBS.h"

#include "agency/AgencyChildForm.h"
#include "common/ControlosTwips.h"
#include "agency/MovNaviosOBSData.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/ErrorInfo.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace wk {

const QString frmMovNaviosOBS::kCaption = QStringLiteral("Descritivo do Lançamento");

frmMovNaviosOBS::frmMovNaviosOBS(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMovNaviosOBS"));
    setWindowTitle(kCaption);
    AgencyChildForm::LetraDesenhada(*this);

    Label1 = new QLabel(QStringLiteral("Descrição"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ControlosTwips::coloca(Label1, 120, 120, 1215, 255);

    txtDescricao = new QPlainTextEdit(this);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    txtDescricao->setProperty("Tag", QStringLiteral("1"));
    txtDescricao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus on to the buttons instead of being typed into the description.
    txtDescricao->setTabChangesFocus(true);
    ControlosTwips::coloca(txtDescricao, 120, 390, 6615, 2535);

    cmdTabObs = ControlosTwips::botao(this, "cmdTabObs", QStringLiteral("&Tab. Obs."), true, false);
    cmdTabObs->setToolTip(QStringLiteral("Tabela de Observações"));
    ControlosTwips::coloca(cmdTabObs, 120, 3060, 1215, 375);
    cmdGravar = ControlosTwips::botao(this, "cmdGravar", QStringLiteral("&Gravar"), true, false);
    ControlosTwips::coloca(cmdGravar, 3960, 3060, 1335, 375);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, 5400, 3060, 1335, 375);

    lblNumRegisto = new QLabel(this);
    lblNumRegisto->setObjectName(QStringLiteral("lblNumRegisto"));
    lblNumRegisto->hide();
    // click() on a hidden button still emits clicked as long as the button is enabled, so hiding
    // it does not cut off the load.
    cmdCarregar = ControlosTwips::botao(this, "cmdCarregar", QStringLiteral("..."), false, false);
    cmdCarregar->hide();

    // The width leaves a 120 twip margin on the right: the box ends at 120 + 6615 = 6735, as does
    // the last button at 5400 + 1335.
    setFixedSize(Twips::toPixels(6855), Twips::toPixels(3555));

    connect(cmdCarregar, &QPushButton::clicked, this, &frmMovNaviosOBS::cmdCarregar_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmMovNaviosOBS::cmdGravar_Click);
    connect(cmdTabObs, &QPushButton::clicked, this, &frmMovNaviosOBS::cmdTabObs_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMovNaviosOBS::cmdFechar_Click);
    new KeyPreview(this);
    Form_Load();
}

void frmMovNaviosOBS::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
}

qint64 frmMovNaviosOBS::numRegisto() const
{
    // An empty or non-numeric label gives 0, and the load or save then goes out for entry 0.
    return lblNumRegisto->text().trimmed().toLongLong();
}

void frmMovNaviosOBS::cmdCarregar_Click()
{
    txtDescricao->setPlainText(MovNaviosOBSData::Le(numRegisto()));
}

void frmMovNaviosOBS::cmdGravar_Click()
{
    ErrorInfo erro;
    if (!MovNaviosOBSData::Grava(numRegisto(), txtDescricao->toPlainText(), &erro)) {
        PesquisaTabelas::instance().Erros(erro, kCaption, QStringLiteral("Gravar"));
        return;
    }
    // Reached only after a successful save, so an accepted result tells the caller that the text
    // was stored.
    accept();
}

void frmMovNaviosOBS::cmdTabObs_Click()
{
    PesquisaTabelas::instance().Observacoes_str(txtDescricao, true);
}

void frmMovNaviosOBS::cmdFechar_Click()
{
    reject();
}

} // namespace wk
