/*
 * Lists the open documents and passes the one double-clicked to an installed callback. The first
 * showing runs Form_Load, which fills the list through the same slot as the refresh button. Each
 * row carries, beside its visible texts, the client and ship codes that the double-click later
 * hands over. The callback is shared by all instances, and until one is installed a double-click
 * does nothing.
 */
#include "agency/frmMovNavlorAbertos.h"

#include "agency/AgencyChildForm.h"
#include "common/ControlosTwips.h"
#include "agency/DocumentosEmAberto.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ListView.h"
#include "data/Orbo.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>

namespace wk {

const QString frmMovNavlorAbertos::kNome = QStringLiteral("frmMovNavlorAbertos");

namespace {

// A function-local static is built at first use, so installing the callback does not depend on the
// order in which globals are initialised.
frmMovNavlorAbertos::AbreDocumento &abreDocumento()
{
    static frmMovNavlorAbertos::AbreDocumento abre;
    return abre;
}

// The order must match cmdRefresh_Click, which puts Tipo in column 0 and the other six texts in
// columns 1 to 6.
const QString kColunas = QStringLiteral("Tipo,800/Número,1100/Ano,700/Data Entrada,1300,C/Data Saida,1300,C/"
                                        "Armador,3600/Navio,2700/");

// Where each row keeps the codes it was built from.
constexpr int kPapelCliente = Qt::UserRole;
constexpr int kPapelNavio = Qt::UserRole + 1;

} // namespace

void frmMovNavlorAbertos::setAbreDocumento(AbreDocumento abre)
{
    abreDocumento() = std::move(abre);
}

frmMovNavlorAbertos::frmMovNavlorAbertos(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("Documentos em Aberto"));
    AgencyChildForm::LetraDesenhada(*this);

    lvwLista = new QTreeWidget(this);
    lvwLista->setObjectName(QStringLiteral("lvwLista"));
    lvwLista->setProperty("Tag", QStringLiteral("1"));
    ListView::prepare(lvwLista);
    ControlosTwips::coloca(lvwLista, 120, 120, 13695, 5055);

    cmdRefresh = ControlosTwips::botao(this, "cmdRefresh", QStringLiteral("&Refresh"), true, true);
    ControlosTwips::coloca(cmdRefresh, 120, 5310, 1695, 375);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, true);
    ControlosTwips::coloca(cmdFechar, 12120, 5310, 1695, 375);

    setTabOrder(lvwLista, cmdRefresh);
    setTabOrder(cmdRefresh, cmdFechar);
    setFixedSize(Twips::toPixels(13935), Twips::toPixels(5820));

    connect(cmdRefresh, &QPushButton::clicked, this, &frmMovNavlorAbertos::cmdRefresh_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMovNavlorAbertos::cmdFechar_Click);
    connect(lvwLista, &QTreeWidget::itemDoubleClicked, this, &frmMovNavlorAbertos::lvwLista_DblClick);
    new KeyPreview(this);
}

void frmMovNavlorAbertos::Form_Load()
{
    // Leaving before m_carregado is set lets the next showing try the load again.
    if (Session::instance().blnCriandoAcessos)
        return;
    // Set before processEvents, which may deliver another show event that would otherwise load a
    // second time.
    m_carregado = true;
    AgencyChildForm::Coloca(*this);
    QCoreApplication::processEvents();
    cmdRefresh_Click();
}

void frmMovNavlorAbertos::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_carregado)
        Form_Load();
}

void frmMovNavlorAbertos::cmdRefresh_Click()
{
    Orbo::Cria_lvwLISTA(lvwLista, kColunas);
    for (const DocumentosEmAberto::Linha &linha : DocumentosEmAberto::Lista()) {
        QTreeWidgetItem *row = ListView::addRow(lvwLista, linha.Tipo);
        const QString textos[] = {linha.Numero,  linha.Ano,     linha.DataEntrada,
                                  linha.DataSaida, linha.Armador, linha.NavioNome};
        // Column n takes textos[n - 1]: column 1 gets Numero, column 6 gets NavioNome.
        for (int coluna = 1; coluna <= 6; ++coluna)
            row->setText(coluna, textos[coluna - 1]);
        row->setData(0, kPapelCliente, linha.Cliente);
        row->setData(0, kPapelNavio, linha.Navio);
    }
}

void frmMovNavlorAbertos::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

void frmMovNavlorAbertos::lvwLista_DblClick()
{
    if (ListView::rowCount(lvwLista) == 0)
        return;
    QTreeWidgetItem *row = lvwLista->currentItem();
    // With rows but no current one, the first row is taken.
    if (!row)
        row = ListView::row(lvwLista, 0);
    // The copy keeps the callable alive should the call install another; calling an empty one
    // would throw, hence the test.
    const AbreDocumento abre = abreDocumento();
    if (row && abre)
        abre(row->data(0, kPapelCliente).toString(), row->data(0, kPapelNavio).toString());
}

} // namespace wk
