/*
 * Shows and saves the single configuration row of the provisions: a margin and a print layout. The
 * constructor builds the controls and connects them; the first show runs Form_Load, which fills
 * them through GenerosConfigDados::Le. Both the check on leaving the layout box and the browse
 * button go through PesquisaPapel, which also fills the description label. Saving completes the
 * active box first, then hands the two values to GenerosConfigDados::Grava.
 */
#include "provisions/frmConfigGeneros.h"

#include "agency/AgencyChildForm.h"
#include "common/ControlosTwips.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/db/Connection.h"
#include "provisions/GenerosConfigDados.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wk {

const QString frmConfigGeneros::kNome = QStringLiteral("frmConfigGeneros");

namespace {

// A guide prints with a layout of its lines' table only; the table's name
// goes in bound.
const QString kCondicaoPapel = QStringLiteral(" and MainTable=? ");
// The value for the "?" in kCondicaoPapel; the two must change together.
const QString kTabelaGuias = QStringLiteral("MovProGeneros");

} // namespace

frmConfigGeneros::frmConfigGeneros(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("Configuração dos Generos"));
    AgencyChildForm::LetraDesenhada(*this);

    lblMargem = ControlosTwips::rotulo(this,
                                       QStringLiteral("Margem a aplicar no lançamento de Produtos. "
                                                      "---------------------------------------------->"),
                                       120, 210, 6075, Qt::PlainText);
    evalMargem = ControlosTwips::montante(this, "evalMargem", 6300, 180, 1095, 315, false);
    lblPercentagem = ControlosTwips::rotulo(this, QStringLiteral("%"), 7455, 210, 255, Qt::PlainText);

    lblTituloPapel = ControlosTwips::rotulo(this, QStringLiteral("Tipo Papel a imprimir"), 120, 690, 1815,
                                            Qt::PlainText);
    txtPapel = ControlosTwips::caixa(this, "txtPapel", 2, 2040, 660, 495, 315);
    cmdPapel = ControlosTwips::procura(this, "cmdPapel", QStringLiteral("..."), 2565, 660, 315, 315);
    lblPapel = ControlosTwips::descricao(this, "lblPapel", 2940, 660, 4755, 315, QFrame::Panel | QFrame::Sunken);

    cmdGravar = ControlosTwips::botao(this, "cmdGravar", QStringLiteral("&Gravar"), true, false);
    ControlosTwips::coloca(cmdGravar, 120, 1260, 1695, 375);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, 6000, 1260, 1695, 375);

    // The browse button is left out of this chain, which leads from the layout box straight to the
    // save button.
    setTabOrder(evalMargem->Text1, txtPapel);
    setTabOrder(txtPapel, cmdGravar);
    setTabOrder(cmdGravar, cmdFechar);
    setFixedSize(Twips::toPixels(7815), Twips::toPixels(1770));

    m_caixas.vigia(txtPapel, [this] { txtPapel_LostFocus(); });
    connect(cmdPapel, &QPushButton::clicked, this, &frmConfigGeneros::cmdPapel_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmConfigGeneros::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmConfigGeneros::cmdFechar_Click);
    new KeyPreview(this);
}

void frmConfigGeneros::Form_Load()
{
    // Set before anything else, so a Form_Load called ahead of the first show is not repeated by
    // showEvent.
    m_carregado = true;
    AgencyChildForm::Coloca(*this);
    evalMargem->setDecimais(2);

    // A table that cannot be read, or has no row, leaves 0.00 and no layout.
    const std::optional<GenerosConfigDados::Valores> valores = GenerosConfigDados::Le(*Orbo::connPrincipal());
    if (!valores)
        return;
    evalMargem->setValor(valores->Margem);
    txtPapel->setText(valores->Papel);
    // Setting the text moves no focus, so the check is called by hand; it also fills the
    // description.
    txtPapel_LostFocus();
}

void frmConfigGeneros::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_carregado)
        Form_Load();
}

void frmConfigGeneros::PesquisaPapel(bool browse)
{
    // The guard lives until the function returns, so focus changes caused by the lookup do not
    // start the check of the box again.
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Documentos(txtPapel, lblPapel, browse, kCondicaoPapel, QString(), {kTabelaGuias});
}

void frmConfigGeneros::txtPapel_LostFocus()
{
    PesquisaPapel(false);
}

void frmConfigGeneros::cmdPapel_Click()
{
    PesquisaPapel(true);
}

void frmConfigGeneros::cmdGravar_Click()
{
    // A box "&Gravar" was reached from by its shortcut is completed first.
    if (!m_caixas.conclui())
        return;
    // Lets events already waiting be handled before the values are read, so the boxes are read in
    // their final state.
    QApplication::processEvents();
    const GenerosConfigDados::Valores valores{evalMargem->valor(), txtPapel->text()};
    ErrorInfo erro;
    // On failure the form stays open with the values typed, and the focus is not moved on to the
    // close button.
    if (!GenerosConfigDados::Grava(*Orbo::connPrincipal(), valores, &erro)) {
        AgencyChildForm::ErroGravacao(erro);
        return;
    }
    cmdFechar->setFocus();
}

void frmConfigGeneros::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

} // namespace wk
