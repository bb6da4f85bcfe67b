/*
 * Builds a form of four code boxes, each with a browse button and a description label, and moves
 * the codes between the boxes and the stored configuration. A table in the constructor drives the
 * creation of the widgets; Form_Load, run at the first showing, fills and checks the boxes. When a
 * box is left, the watcher calls Valida, which picks that box's _Validate slot, and this ends in
 * Pesquisa, where the lookups are called. The browse buttons reach Pesquisa as well. Gravar stores
 * the four texts without running the checks itself.
 */
#include "agency/frmConfigNavlor.h"

#include "agency/AgencyChildForm.h"
#include "agency/NavlorConfigData.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wk {

namespace {

// The boxes' lookups: only sales VAT codes; customer documents ("CL") that
// debit the customer (management) or credit him (advance).
const QString kIvaVendas = QStringLiteral(" and CompraVenda='V' ");
// The filters open with " and ", so they only make sense after an existing condition.
const QString kTipoGestao = QStringLiteral(" and Modulo='CL' and AfectaCli='D+' ");
const QString kTipoAdianta = QStringLiteral(" and Modulo='CL' and AfectaCli='C+' ");

// QLineEdit applies this limit to setText as well as to typing, so a longer text is cut to 50
// characters either way.
constexpr int kComprimentoCodigo = 50;

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                        Twips::toPixels(height));
}

} // namespace

frmConfigNavlor::frmConfigNavlor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmConfigNavlor"));
    setWindowTitle(QStringLiteral("Configuração da Agência Marítima"));
    AgencyChildForm::LetraDesenhada(*this);

    // One row of the form: its caption, the object names, and the addresses of the three member
    // pointers that the loop fills in. A member missing from the table would stay null and break
    // the setTabOrder and connect calls below.
    struct Linha
    {
        int indice;
        const char *legenda;
        const char *caixa;
        const char *botao;
        const char *descricao;
        QLineEdit **txt;
        QPushButton **cmd;
        QLabel **lbl;
    };
    // The rows stand in screen order, while the first number is the caption's place in Label7. The
    // numbers 3, 0, 1 and 2 must stay distinct and below 4, the size of that array.
    const Linha linhas[] = {
        {3, "Tabela de IVA   (Vendas)", "txtIVA", "cmdIVA", "lblIVA", &txtIVA, &cmdIVA, &lblIVA},
        {0, "Tipo Movimento (Gestão)", "txtTipoGestao", "cmdTipoGestao", "lblTipoGestao", &txtTipoGestao,
         &cmdTipoGestao, &lblTipoGestao},
        {1, "Tipo Mov. (Adiantamento)", "txtTipoAdianta", "cmdTipoAdianta", "lblTipoAdianta", &txtTipoAdianta,
         &cmdTipoAdianta, &lblTipoAdianta},
        {2, "Tipo Movimento (Agência)", "txtTipoAgencia", "cmdTipoAgencia", "lblTipoAgencia", &txtTipoAgencia,
         &cmdTipoAgencia, &lblTipoAgencia},
    };
    // Rows step by 360 twips, so their tops are 120, 480, 840 and 1200. The last one ends at 1485,
    // clear of the buttons at 2040; a fifth row would still fit, a sixth would not.
    int topo = 120;
    for (const Linha &linha : linhas) {
        QLabel *legenda = new QLabel(QString::fromUtf8(linha.legenda), this);
        legenda->setObjectName(QStringLiteral("Label7_%1").arg(linha.indice));
        place(legenda, 120, topo, 1935, 285);
        Label7[linha.indice] = legenda;

        auto *caixa = new QLineEdit(this);
        caixa->setObjectName(QString::fromLatin1(linha.caixa));
        caixa->setMaxLength(kComprimentoCodigo);
        caixa->setProperty("Tag", QStringLiteral("1"));
        // The lambda copies the box pointer, so each check stays tied to its own row after the
        // loop has moved on.
        m_caixas.vigia(caixa, [this, caixa] { Valida(caixa); });
        place(caixa, 2040, topo, 495, 285);
        *linha.txt = caixa;

        // The browse buttons take the focus only when clicked: Enter and Tab
        // go from box to box.
        auto *botao = new QPushButton(QStringLiteral("..."), this);
        botao->setObjectName(QString::fromLatin1(linha.botao));
        botao->setAutoDefault(false);
        botao->setFocusPolicy(Qt::ClickFocus);
        place(botao, 2520, topo, 255, 285);
        *linha.cmd = botao;

        auto *descricao = new QLabel(this);
        descricao->setObjectName(QString::fromLatin1(linha.descricao));
        // Descriptions are shown literally; with the default format, text that looks like markup
        // would be rendered as rich text.
        descricao->setTextFormat(Qt::PlainText);
        descricao->setFrameStyle(QFrame::Box | QFrame::Plain);
        place(descricao, 2880, topo, 3855, 285);
        *linha.lbl = descricao;

        topo += 360;
    }

    cmdGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    cmdGravar->setObjectName(QStringLiteral("cmdGravar"));
    cmdGravar->setProperty("Tag", QStringLiteral("1"));
    cmdGravar->setAutoDefault(false);
    place(cmdGravar, 120, 2040, 1695, 375);
    cmdFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    cmdFechar->setProperty("Tag", QStringLiteral("1"));
    cmdFechar->setAutoDefault(false);
    place(cmdFechar, 5040, 2040, 1695, 375);

    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(txtIVA, txtTipoGestao);
    setTabOrder(txtTipoGestao, txtTipoAdianta);
    setTabOrder(txtTipoAdianta, txtTipoAgencia);
    setTabOrder(txtTipoAgencia, cmdGravar);
    setTabOrder(cmdGravar, cmdFechar);

    setFixedSize(Twips::toPixels(6885), Twips::toPixels(2550));

    connect(cmdIVA, &QPushButton::clicked, this, &frmConfigNavlor::cmdIVA_Click);
    connect(cmdTipoGestao, &QPushButton::clicked, this, &frmConfigNavlor::cmdTipoGestao_Click);
    connect(cmdTipoAdianta, &QPushButton::clicked, this, &frmConfigNavlor::cmdTipoAdianta_Click);
    connect(cmdTipoAgencia, &QPushButton::clicked, this, &frmConfigNavlor::cmdTipoAgencia_Click);
    connect(cmdGravar, &QPushButton::clicked, this, &frmConfigNavlor::cmdGravar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmConfigNavlor::cmdFechar_Click);
    new KeyPreview(this);
}

void frmConfigNavlor::Form_Load()
{
    if (Session::instance().blnCriandoAcessos)
        return;
    // Set only after the access-rights test, so a form shown during that registration can still
    // load at a later showing. It is set before the row is read, so a read that gives no values is
    // not repeated.
    m_carregado = true;
    AgencyChildForm::Coloca(*this);

    const std::optional<NavlorConfigData::Valores> valores = NavlorConfigData::Le(*Orbo::connPrincipal());
    if (!valores)
        return;
    const std::pair<QLineEdit *, QString> caixas[] = {
        {txtIVA, valores->TabelaIva},
        {txtTipoGestao, valores->TipoMovGestao},
        {txtTipoAdianta, valores->TipoMovAdianta},
        {txtTipoAgencia, valores->TipoMovAgencia},
    };
    // Setting the text does not move the focus, so the check that follows leaving a box has to be
    // called here.
    for (const auto &[caixa, codigo] : caixas) {
        caixa->setText(codigo);
        Valida(caixa);
    }
}

// A form gets this event each time it is shown, also after being hidden. The flag keeps a later
// showing from replacing unsaved edits with the stored row.
void frmConfigNavlor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_carregado)
        Form_Load();
}

// Goes through the _Validate slots, so leaving a box, loading the form and calling a slot directly
// take the same path. A box that is none of the four is ignored.
void frmConfigNavlor::Valida(QLineEdit *box)
{
    if (box == txtIVA)
        txtIVA_Validate();
    else if (box == txtTipoGestao)
        txtTipoGestao_Validate();
    else if (box == txtTipoAdianta)
        txtTipoAdianta_Validate();
    else if (box == txtTipoAgencia)
        txtTipoAgencia_Validate();
}

// The filter depends only on the box, not on browse, so a code picked from the list meets the same
// condition as a typed one. The agency type has a lookup of its own and gets none of the filter
// constants.
void frmConfigNavlor::Pesquisa(QLineEdit *box, bool browse)
{
    // Held in a named variable so that it lives until the lookup has returned; a discarded
    // temporary would be gone before the lookup began.
    const auto validando = m_caixas.suspende();
    PesquisaTabelas &pesquisa = PesquisaTabelas::instance();
    if (box == txtIVA)
        pesquisa.IVA(txtIVA, lblIVA, nullptr, browse, kIvaVendas, QString());
    else if (box == txtTipoGestao)
        pesquisa.TipoMov(txtTipoGestao, lblTipoGestao, nullptr, browse, kTipoGestao, QString(), true);
    else if (box == txtTipoAdianta)
        pesquisa.TipoMov(txtTipoAdianta, lblTipoAdianta, nullptr, browse, kTipoAdianta, QString(), true);
    else if (box == txtTipoAgencia)
        pesquisa.Tipo_Navlor(txtTipoAgencia, lblTipoAgencia, browse, QString(), QString());
}

// This slot and the three after it must each name their own box, since Pesquisa picks the lookup
// and the description label from it.
void frmConfigNavlor::txtIVA_Validate()
{
    Pesquisa(txtIVA, false);
}

void frmConfigNavlor::txtTipoGestao_Validate()
{
    Pesquisa(txtTipoGestao, false);
}

void frmConfigNavlor::txtTipoAdianta_Validate()
{
    Pesquisa(txtTipoAdianta, false);
}

void frmConfigNavlor::txtTipoAgencia_Validate()
{
    Pesquisa(txtTipoAgencia, false);
}

void frmConfigNavlor::cmdIVA_Click()
{
    Pesquisa(txtIVA, true);
}

void frmConfigNavlor::cmdTipoGestao_Click()
{
    Pesquisa(txtTipoGestao, true);
}

void frmConfigNavlor::cmdTipoAdianta_Click()
{
    Pesquisa(txtTipoAdianta, true);
}

void frmConfigNavlor::cmdTipoAgencia_Click()
{
    Pesquisa(txtTipoAgencia, true);
}

void frmConfigNavlor::cmdGravar_Click()
{
    // Handles events already waiting before the boxes are read, so any change these make to the
    // texts is included in what is stored.
    QApplication::processEvents();
    // The order has to match the fields of Valores. All four are texts, so two swapped entries
    // would still compile and store each code in the other's place.
    const NavlorConfigData::Valores valores{txtIVA->text(), txtTipoGestao->text(), txtTipoAdianta->text(),
                                            txtTipoAgencia->text()};
    ErrorInfo erro;
    // On failure the error is reported and the method returns with the form still open and its
    // texts untouched, so the user can try again.
    if (!NavlorConfigData::Grava(*Orbo::connPrincipal(), valores, Session::instance().strCodigoUtilizador, &erro)) {
        AgencyChildForm::ErroGravacao(erro);
        return;
    }
    // Reached only after a successful write; the form stays open with the close button ready.
    cmdFechar->setFocus();
}

// Writes nothing itself: codes changed since the last Gravar are not stored from here.
void frmConfigNavlor::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

} // namespace wk
