/*
 * Builds the ledger window in code and keeps its list in step with the database. The first show
 * loads the form, which prepares the columns and runs the first search; adding and deleting end in
 * that same search, so the rows are rebuilt from a fresh read and not patched. The list is also
 * the store for the row commands: deleting and printing take the entry's number, type and date
 * from the cells of the current row. Leaving a filter box normalises or looks up its content
 * before a search uses it.
 */
#include "agency/frmMovNavios.h"

#include "agency/AgencyChildForm.h"
#include "common/ControlosTwips.h"
#include "agency/MovNaviosData.h"
#include "agency/frmMovNaviosLanc.h"
#include "agency/frmMovNaviosOBS.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/DateText.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "print/ImpressaoDocumento.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace wk {

const QString frmMovNavios::kNome = QStringLiteral("frmMovNavios");
// Columns are separated by a slash, each with its caption and width. Their order has to match enum
// Coluna below, which addresses the cells by position. The first column has width 0: it holds the
// record number that deleting and printing read back from the row.
const QString frmMovNavios::kColunas =
    QStringLiteral("Núm.Reg.,0/Navio,1000/Descrição,2000/Data,1000/Tipo,1000/Número,1000/Observação,2000/"
                   "Valor Doc.,1200,D/Caixa,1000/Utilizador,1000/Data Lanç.,1500/");

namespace {

// The list's columns, counted from 0.
enum Coluna { kNumRegisto, kNavio, kDescricao, kData, kTipo, kNumero, kObserva, kValor, kCaixa, kUtilizador, kDataSys };

} // namespace

frmMovNavios::frmMovNavios(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(kNome);
    setWindowTitle(MovNaviosData::kCaption);
    AgencyChildForm::LetraDesenhada(*this);

    lvwLista = new QTreeWidget(this);
    lvwLista->setObjectName(QStringLiteral("lvwLista"));
    lvwLista->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(lvwLista, 120, 120, 11655, 4455);

    Frame1 = new QGroupBox(QStringLiteral("Filtros para Pesquisa"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(Frame1, 120, 4680, 11655, 1095);
    QLabel *rotuloNavio = ControlosTwips::rotulo(Frame1, QStringLiteral("&Navio"), 120, 330, 1095, Qt::AutoText);
    txtNavio = ControlosTwips::caixa(Frame1, "txtNavio", 5, 1320, 300, 735, 315);
    // Alt+N takes the focus to the ship, and the label underlines its N.
    rotuloNavio->setBuddy(txtNavio);
    cmdNavio = ControlosTwips::procura(Frame1, "cmdNavio", QStringLiteral("..."), 2085, 300, 315, 315);
    lblNavio = new QLabel(QStringLiteral("Todos"), Frame1);
    lblNavio->setObjectName(QStringLiteral("lblNavio"));
    // Keeps a ship name containing markup characters from being rendered as rich text.
    lblNavio->setTextFormat(Qt::PlainText);
    lblNavio->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ControlosTwips::coloca(lblNavio, 2460, 300, 3975, 315);
    ControlosTwips::rotulo(Frame1, QStringLiteral("Tipo Mov."), 6600, 330, 1095, Qt::AutoText);
    txtTipo = ControlosTwips::caixa(Frame1, "txtTipo", 3, 7680, 300, 615, 315);
    cmdTipo = ControlosTwips::procura(Frame1, "cmdTipo", QStringLiteral("..."), 8325, 300, 315, 315);
    ControlosTwips::rotulo(Frame1, QStringLiteral("Número"), 8880, 330, 855, Qt::AutoText);
    txtNumero = ControlosTwips::caixa(Frame1, "txtNumero", 8, 9780, 300, 1215, 315);
    ControlosTwips::rotulo(Frame1, QStringLiteral("Data Ini./Fim"), 120, 690, 1095, Qt::AutoText);
    edatDataIni = ControlosTwips::caixaData(Frame1, "edatDataIni", 1320, 660, 1455, 315);
    edatDataFim = ControlosTwips::caixaData(Frame1, "edatDataFim", 2880, 660, 1455, 315);

    // The lambda captures left by reference and moves it on after each button: 120, 1575, 3030,
    // 4485. Buttons therefore appear in the order of the calls.
    int left = 120;
    const auto comando = [&](const char *nome, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        b->setProperty("Tag", QStringLiteral("1"));
        ControlosTwips::coloca(b, left, 5880, 1335, 375);
        left += 1455;
        return b;
    };
    cmdAdicionar = comando("cmdAdicionar", QStringLiteral("&Adicionar"));
    cmdImprimir = comando("cmdImprimir", QStringLiteral("&Imprimir"));
    cmdPesquisar = comando("cmdPesquisar", QStringLiteral("&Pesquisar"));
    cmdEliminar = comando("cmdEliminar", QStringLiteral("&Eliminar"));
    // Aligns the last button with the right edge of the list, 120 + 11655 = 11775, so it starts at
    // 10440.
    left = 11775 - 1335;
    cmdFechar = comando("cmdFechar", QStringLiteral("&Fechar"));
    setFixedSize(Twips::toPixels(11895), Twips::toPixels(6375));

    // The keyboard path runs through the filters straight to the search button and leaves out the
    // lookup buttons.
    setTabOrder(txtNavio, txtTipo);
    setTabOrder(txtTipo, txtNumero);
    setTabOrder(txtNumero, edatDataIni->Text1);
    setTabOrder(edatDataIni->Text1, edatDataFim->Text1);
    setTabOrder(edatDataFim->Text1, cmdPesquisar);

    m_caixas.vigia(txtNavio, [this] { txtNavio_LostFocus(); });
    m_caixas.vigia(txtTipo, [this] { txtTipo_LostFocus(); });
    m_caixas.vigia(txtNumero, [this] { txtNumero_LostFocus(); });
    // The date box selects its text itself.
    m_caixas.aoSair(edatDataFim->Text1, [this] { edatDataFim_LostFocus(); });

    connect(cmdNavio, &QPushButton::clicked, this, &frmMovNavios::cmdNavio_Click);
    connect(cmdTipo, &QPushButton::clicked, this, &frmMovNavios::cmdTipo_Click);
    connect(cmdAdicionar, &QPushButton::clicked, this, &frmMovNavios::cmdAdicionar_Click);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmMovNavios::cmdImprimir_Click);
    connect(cmdPesquisar, &QPushButton::clicked, this, &frmMovNavios::cmdPesquisar_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &frmMovNavios::cmdEliminar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMovNavios::cmdFechar_Click);
    new KeyPreview(this);
}

void frmMovNavios::Form_Load()
{
    Session &session = Session::instance();
    // Returns before m_carregado is set, so a later show tries the load again.
    if (session.blnCriandoAcessos)
        return;
    // Set before the rest of the load, so that a show event arriving meanwhile does not start it a
    // second time.
    m_carregado = true;
    AgencyChildForm::Coloca(*this);
    // The columns come first, because the sort below refers to one of them.
    Orbo::Cria_lvwLISTA(lvwLista, kColunas);
    ListView::setSortColumn(lvwLista, kNavio, Qt::AscendingOrder);
    ListView::setSorted(lvwLista, true);
    ListView::setGridLines(lvwLista, session.blnGridLine);
    // Only the first date is filled, and it has to be in place before the search below reads the
    // filters.
    edatDataIni->setConteudo(DateText::toScreen(Clock::today()));
    cmdPesquisar_Click();
}

// A window can be shown many times; m_carregado limits the load to the first show that completes
// it.
void frmMovNavios::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_carregado)
        Form_Load();
}

void frmMovNavios::txtNavio_LostFocus()
{
    // The returned object is kept until the end of the method, so the leaving rules stay suspended
    // for the whole lookup, including any focus change it causes.
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Navios_AgenciaMaritima(txtNavio, lblNavio, false, QString(), QStringLiteral("Todos"));
}

void frmMovNavios::cmdNavio_Click()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Navios_AgenciaMaritima(txtNavio, lblNavio, true, QString(), QStringLiteral("Todos"));
}

void frmMovNavios::txtTipo_LostFocus()
{
    const auto validando = m_caixas.suspende();
    // This form has no label for the type's description, hence the null pointer.
    PesquisaTabelas::instance().Tipo_Navlor(txtTipo, nullptr, false);
}

void frmMovNavios::cmdTipo_Click()
{
    const auto validando = m_caixas.suspende();
    PesquisaTabelas::instance().Tipo_Navlor(txtTipo, nullptr, true);
}

void frmMovNavios::txtNumero_LostFocus()
{
    // A blank number stays blank and so remains an empty filter; anything else goes through Zerar
    // with the box's full length of 8.
    if (!txtNumero->text().trimmed().isEmpty())
        txtNumero->setText(EDiv::Zerar(txtNumero->text(), 8));
}

void frmMovNavios::edatDataFim_LostFocus()
{
    // After the date box has completed what was typed.
    QPointer<QPushButton> pesquisar(cmdPesquisar);
    // A zero timer fires once control is back in the event loop, after the current focus change is
    // over. The QPointer covers the button being destroyed before then, and the form as context
    // cancels the call if the form itself goes.
    QTimer::singleShot(0, this, [pesquisar] {
        if (pesquisar)
            pesquisar->setFocus();
    });
}

void frmMovNavios::cmdPesquisar_Click()
{
    const MovNaviosData::Filtros filtros{txtNavio->text(), txtTipo->text(), txtNumero->text(), edatDataIni->Conteudo(),
                                         edatDataFim->Conteudo()};
    ListView::clearRows(lvwLista);
    QList<MovNaviosData::Linha> linhas;
    ErrorInfo erro;
    // The result is kept and not acted on yet: rows that were read before a failure are still
    // listed, and the error is reported after the loop.
    const bool lido = MovNaviosData::Pesquisa(filtros, linhas, &erro);
    int decimais = int(Session::instance().lngCasasDecimais);
    // as_const keeps the range loop from detaching the list and copying it.
    for (const MovNaviosData::Linha &l : std::as_const(linhas)) {
        QTreeWidgetItem *item = ListView::addRow(lvwLista, QString::number(l.NumRegisto));
        item->setText(kNavio, l.Navio);
        item->setText(kDescricao, l.NomeNavio);
        item->setText(kData, EDiv::GData(l.Data));
        item->setText(kTipo, l.Tipo);
        item->setText(kNumero, l.Numero);
        item->setText(kObserva, l.Observa);
        item->setText(kValor, EDiv::FDNum(l.Total, decimais, 1, 3, QStringLiteral(","), QStringLiteral(".")).trimmed());
        item->setText(kCaixa, l.Caixa);
        item->setText(kUtilizador, l.Utilizador);
        // An entry without a valid time stamp gets an empty cell.
        item->setText(kDataSys, l.DataSys.isValid() ? l.DataSys.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"))
                                                    : QString());
    }
    if (!lido)
        PesquisaTabelas::instance().Erros(erro, windowTitle(), QStringLiteral("Pesquisar"));
}

void frmMovNavios::cmdAdicionar_Click()
{
    {
        // The inner block destroys the dialog before the events are processed and the search runs.
        // The dialog's result is ignored on purpose of the flow: it can save several entries in a
        // row and then be closed with its close button, so the list is read again either way.
        frmMovNaviosLanc lancamento;
        Dialogs::exec(lancamento);
    }
    QApplication::processEvents();
    cmdPesquisar_Click();
}

void frmMovNavios::cmdEliminar_Click()
{
    if (ListView::rowCount(lvwLista) == 0)
        return;
    const QTreeWidgetItem *item = lvwLista->currentItem();
    // Without a current row the number passed on is 0; text that is not a number would also
    // convert to 0.
    const qint64 numRegisto = item ? item->text(kNumRegisto).toLongLong() : 0;
    // A false result leaves the list and its selection as they are.
    if (!MovNaviosData::Elimina(numRegisto))
        return;
    QApplication::processEvents();
    cmdPesquisar_Click();
}

void frmMovNavios::cmdImprimir_Click()
{
    // Without a selected entry there is nothing to print.
    const QTreeWidgetItem *item = lvwLista->currentItem();
    if (!item)
        return;
    // The cells are copied into strings before the editor opens, so nothing after it depends on
    // the row still existing.
    const QString numRegisto = item->text(kNumRegisto);
    const QString tipo = item->text(kTipo);
    const QString numero = item->text(kNumero);
    // Takes the year from the end of the date text, which therefore has to finish in four digits:
    // 15-03-2024 gives 2024.
    const QString ano = item->text(kData).right(4);
    {
        frmMovNaviosOBS editor;
        editor.lblNumRegisto->setText(numRegisto);
        // click() runs the connected slots at once, so the editor has loaded the entry before it
        // is shown. The record number has to be in the label first.
        editor.cmdCarregar->click();
        Dialogs::exec(editor);
    }
    // Reached however the editor was closed, since its result is not examined.
    ImpressaoDocumento::Imprime(MovNaviosData::PedidoImpressao(tipo, numero, ano));
}

void frmMovNavios::cmdFechar_Click()
{
    LoadedForms::unload(this);
}

} // namespace wk
