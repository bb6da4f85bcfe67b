/*
 * Runs the modal window that gives each of a party's listings an address, with one code path for
 * clients and suppliers. Two per-kind records steer it: a fixed one with the caption, height, data
 * source and search, and a changing one with the party code and the live window. Carregar has to
 * store the code before Mostra, because creating the window reads the rows for that code at once.
 * After that the list is the working copy: the buttons rewrite its cells, and cmdFechar_Click
 * reads them back and passes them to MoradasListagens::Grava.
 */
#include "addresses/frmMoradasListagens.h"

#include "common/ControlosTwips.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/DatabaseError.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace wk {

namespace {

// Each entry is a title and a width, ended by a slash. The order must follow the Coluna enum,
// whose values index the cells when rows are written and read back. The codes sit in columns of
// width 0, so they travel with the row to the save without being displayed.
const QString kColunas = QStringLiteral("Código,0/ Nome da Listagem,3500/Cód. Morada,0/Morada,2600/");

// The differences between the client and the supplier form.
struct Diferencas
{
    const char *nome;
    QString caption;
    int altura;
    // Both are pointers, so filling the record calls nothing. This one is a plain function;
    // pesquisa is a member pointer and needs a PesquisaTabelas object at the call.
    const MoradasDados::Tipo &(*dados)();
    void (PesquisaTabelas::*pesquisa)(const QString &, QLineEdit *, QWidget *, bool &, const QString &,
                                      const QString &, const QVariantList &);
};

// The records are static and built on the first call, so the reference returned stays valid and
// can be kept.
const Diferencas &diferencas(frmMoradasListagens::Tipo tipo)
{
    static const Diferencas cliente{"frmClientesMoradasListagens", QStringLiteral("Controlo de Listagens (Clientes)"),
                                    3900, &MoradasDados::Clientes, &PesquisaTabelas::ClientesMoradas_LISTA};
    static const Diferencas fornecedor{"frmForneceMoradasListagens",
                                       QStringLiteral("Controlo de Listagens (Fornecedores)"), 3915,
                                       &MoradasDados::Fornecedores, &PesquisaTabelas::FornecedoresMoradas_LISTA};
    return tipo == frmMoradasListagens::Tipo::Cliente ? cliente : fornecedor;
}

// What each form keeps for as long as the program runs.
struct Guardado
{
    // A QPointer turns null by itself if the window is destroyed elsewhere; instance then builds a
    // new one instead of using a dead pointer.
    QPointer<frmMoradasListagens> janela;
    QString strCodigoTerceiro;
};

// Returns a reference to the stored record, so callers such as Carregar and Unload change it
// through the call.
Guardado &guardado(frmMoradasListagens::Tipo tipo)
{
    static Guardado cliente;
    static Guardado fornecedor;
    return tipo == frmMoradasListagens::Tipo::Cliente ? cliente : fornecedor;
}

} // namespace

// Builds the controls only. The rows come from Form_Load, which instance calls once the window is
// registered.
frmMoradasListagens::frmMoradasListagens(Tipo tipo, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_tipo(tipo)
{
    const Diferencas &d = diferencas(tipo);
    setObjectName(QString::fromLatin1(d.nome));
    setWindowTitle(d.caption);
    setFixedSize(Twips::toPixels(6585), Twips::toPixels(d.altura));

    lvwLista = new QTreeWidget(this);
    lvwLista->setObjectName(QStringLiteral("lvwLista"));
    lvwLista->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(lvwLista, 0, 0, 6495, 3375);

    cmdMoradas = ControlosTwips::botao(this, "cmdMoradas", QStringLiteral("Alterar Morada (Tabela)"), true, false);
    ControlosTwips::coloca(cmdMoradas, 0, 3480, 2535, 330);
    cmdCancelarMorada =
        ControlosTwips::botao(this, "cmdCancelarMorada", QStringLiteral("Alterar para Morada da Ficha"), true, false);
    ControlosTwips::coloca(cmdCancelarMorada, 2640, 3480, 2535, 330);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, 5400, 3480, 1095, 330);

    // Below the visible area.
    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    txtCodigo->setEnabled(false);
    // The client window is fixed at 3900 twips high, so this field starts at 4020; the supplier
    // window is 3915, which gives 4035. Both tops lie beyond the bottom edge.
    ControlosTwips::coloca(txtCodigo, 0, d.altura + 120, 1095, 285);
    lblDescricao =
        ControlosTwips::descricao(this, "lblDescricao", 1200, d.altura + 120, 2535, 285, QFrame::Box | QFrame::Plain);

    setTabOrder(lvwLista, cmdMoradas);
    setTabOrder(cmdMoradas, cmdCancelarMorada);
    setTabOrder(cmdCancelarMorada, cmdFechar);
    new KeyPreview(this);

    connect(cmdMoradas, &QPushButton::clicked, this, &frmMoradasListagens::cmdMoradas_Click);
    connect(cmdCancelarMorada, &QPushButton::clicked, this, &frmMoradasListagens::cmdCancelarMorada_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMoradasListagens::cmdFechar_Click);
}

frmMoradasListagens &frmMoradasListagens::instance(Tipo tipo)
{
    QPointer<frmMoradasListagens> &janela = guardado(tipo).janela;
    if (!janela) {
        // The pointer is stored before Form_Load runs, so a call to instance during the load finds
        // this window and does not build a second one.
        janela = new frmMoradasListagens(tipo);
        janela->Form_Load();
    }
    return *janela;
}

bool frmMoradasListagens::isLoaded(Tipo tipo)
{
    return !guardado(tipo).janela.isNull();
}

void frmMoradasListagens::Unload(Tipo tipo)
{
    if (frmMoradasListagens *janela = guardado(tipo).janela.data()) {
        // The record is cleared before the window goes, so isLoaded already answers false while it
        // is being unloaded. With no window loaded, nothing happens.
        guardado(tipo).janela = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

QString frmMoradasListagens::strCodigoTerceiro(Tipo tipo)
{
    return guardado(tipo).strCodigoTerceiro;
}

void frmMoradasListagens::Carregar(Tipo tipo, const QString &strTerceiro)
{
    // A blank code leaves the party kept earlier in place. A window that is already loaded does
    // not change either, as only Form_Load reads the rows.
    if (!strTerceiro.trimmed().isEmpty())
        guardado(tipo).strCodigoTerceiro = strTerceiro;
}

void frmMoradasListagens::Mostra(Tipo tipo)
{
    QPointer<frmMoradasListagens> janela(&instance(tipo));
    // The focus is set from a zero timer so that it happens once the event loop runs, after the
    // window has been shown. The captured QPointer covers a window that has gone by then.
    QTimer::singleShot(0, janela, [janela] {
        if (janela)
            janela->lvwLista->setFocus(Qt::OtherFocusReason);
    });
    Dialogs::exec(*janela);
    // Unloading after each showing makes the next Mostra load the window again and so read the
    // rows afresh.
    Unload(tipo);
}

void frmMoradasListagens::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    Orbo::Cria_lvwLISTA(lvwLista, kColunas);
    ListView::clearRows(lvwLista);
    WaitCursor espera;
    const QList<MoradasListagens::Listagem> lidas =
        MoradasListagens::Ler(diferencas(m_tipo).dados(), guardado(m_tipo).strCodigoTerceiro);
    for (const MoradasListagens::Listagem &l : lidas) {
        QTreeWidgetItem *linha = ListView::addRow(lvwLista, l.CodigoListagem);
        linha->setText(ColNome, l.Nome);
        linha->setText(ColCodigoMorada, l.CodigoMorada);
        linha->setText(ColMorada, l.Morada);
    }
    // The name column as wide as its longest name, when that is wider than
    // designed: no name is cut.
    const int desenhada = lvwLista->columnWidth(ColNome);
    // This call can also narrow the column, which is why the designed width was noted first. With
    // 230 pixels designed, names needing 180 end at 230 and names needing 300 end at 300.
    lvwLista->resizeColumnToContents(ColNome);
    lvwLista->setColumnWidth(ColNome, std::max(desenhada, lvwLista->columnWidth(ColNome)));
    // The list starts on its first listing.
    if (ListView::rowCount(lvwLista) > 0)
        lvwLista->setCurrentItem(ListView::row(lvwLista, 0));
}

QList<MoradasListagens::Listagem> frmMoradasListagens::listagens() const
{
    QList<MoradasListagens::Listagem> lista;
    for (int i = 0; i < ListView::rowCount(lvwLista); ++i) {
        const QTreeWidgetItem *linha = ListView::row(lvwLista, i);
        // The braces fill Listagem by position, so the order of these texts must match the order
        // of its members.
        lista.append({linha->text(ColCodigo), linha->text(ColNome), linha->text(ColCodigoMorada),
                      linha->text(ColMorada)});
    }
    return lista;
}

// Changes only the two address cells of the row; nothing reaches the database until the form is
// closed with its button. An empty list is left alone.
void frmMoradasListagens::defineMorada(const QString &codigo, const QString &descricao)
{
    QTreeWidgetItem *linha = lvwLista->currentItem();
    if (!linha)
        linha = ListView::row(lvwLista, 0);
    if (!linha)
        return;
    linha->setText(ColCodigoMorada, codigo);
    linha->setText(ColMorada, descricao);
}

void frmMoradasListagens::cmdMoradas_Click()
{
    if (ListView::rowCount(lvwLista) == 0)
        return;
    // The carriers are emptied first, so that the answer of an earlier search cannot be taken for
    // the answer of this one.
    txtCodigo->clear();
    lblDescricao->clear();
    // The search takes this argument as a non-const reference, so it has to be a variable and not
    // a literal.
    bool browse = true;
    (PesquisaTabelas::instance().*diferencas(m_tipo).pesquisa)(guardado(m_tipo).strCodigoTerceiro, txtCodigo,
                                                               lblDescricao, browse, QString(), QString(), {});
    // A search that leaves the code blank puts the listing on the party's own address, whatever
    // address it had before.
    if (txtCodigo->text().trimmed().isEmpty())
        defineMorada(MoradasListagens::kMoradaDaFicha, MoradasListagens::kFicha);
    else
        defineMorada(txtCodigo->text(), lblDescricao->text());
}

void frmMoradasListagens::cmdCancelarMorada_Click()
{
    if (ListView::rowCount(lvwLista) == 0)
        return;
    defineMorada(MoradasListagens::kMoradaDaFicha, MoradasListagens::kFicha);
}

// Hands over all rows, changed or not. The window hides whether the save succeeds or throws a
// DatabaseError; hiding ends the modal run, and Mostra then unloads it.
void frmMoradasListagens::cmdFechar_Click()
{
    try {
        MoradasListagens::Grava(diferencas(m_tipo).dados(), guardado(m_tipo).strCodigoTerceiro, listagens());
    } catch (const DatabaseError &e) {
        // The choices made in the window are lost; the table keeps its rows.
        PesquisaTabelas::instance().Erros(e.error(), diferencas(m_tipo).caption, QStringLiteral("Fechar"));
    }
    hide();
}

void frmMoradasListagens::closeEvent(QCloseEvent *event)
{
    // No close button: "&Fechar" is the way out; the window it hid unloads.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

void frmMoradasListagens::keyPressEvent(QKeyEvent *event)
{
    // Escape only moves the focus (the key preview).
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would turn Escape into reject, so the key is consumed here and not
        // passed on.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The inherited reject would hide the window without passing through the save.
void frmMoradasListagens::reject()
{
    // Only "&Fechar" ends the form.
}

} // namespace wk
