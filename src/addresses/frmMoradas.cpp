/*
 * Shows a party's addresses as a tree and returns the code of the one selected, with one book for
 * clients and one for suppliers. Carregar fills the tree, runs the window modally, unloads it and
 * returns the stored choice. Party and choice live in Guardado and not in the window, so they
 * outlast it. The buttons pass the work on: MoradasDados checks and deletes, while the editor and
 * the listings form are opened for the stored party. After a save the editor calls back into
 * Refresca, which fills the tree again if the book is still visible.
 */
#include "addresses/frmMoradas.h"

#include "addresses/MoradasDados.h"
#include "addresses/frmMoradasADD.h"
#include "addresses/frmMoradasListagens.h"
#include "common/ControlosTwips.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/DatabaseError.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace wk {

const QString frmMoradas::kMoradaReservada = QStringLiteral("Morada Reservada");

namespace {

// What distinguishes the client book from the supplier book: window name and size in twips, texts,
// and the matching kind in the editor and listings forms. The initialisers below go by position,
// so a new field needs a value in both at the same place.
struct Diferencas
{
    const char *nome;
    QString caption;
    int largura;
    int altura;
    QString propria;
    QString naoAltera;
    frmMoradasADD::Tipo editor;
    frmMoradasListagens::Tipo listagens;
    QString emDocumentos;
    QString emRecibos;
};

// The room a button's caption leaves on either side (pixels): its frame and
// the style's margin.
constexpr int kFolgaBotao = 16;

const QString kEmMovimentos = QStringLiteral("Não pode Eliminar! Registo já inserido em Movimentos.");

const Diferencas &diferencas(frmMoradas::Tipo tipo)
{
    static const Diferencas cliente{"frmClientesMoradas",
                                    QStringLiteral("Morada do Cliente"),
                                    8790,
                                    4890,
                                    QStringLiteral("Morada definida na Ficha do Cliente"),
                                    QStringLiteral("Só pode Alterar na Ficha do Cliente"),
                                    frmMoradasADD::Tipo::Cliente,
                                    frmMoradasListagens::Tipo::Cliente,
                                    kEmMovimentos + QStringLiteral(" (Movimentos de Clientes)"),
                                    kEmMovimentos + QStringLiteral(" (Processamento Automático de Recibos)")};
    static const Diferencas fornecedor{"frmForneceMoradas",
                                       QStringLiteral("Morada do Fornecedor"),
                                       8775,
                                       4875,
                                       QStringLiteral("Morada definida na Ficha do Fornecedor"),
                                       QStringLiteral("Não pode Alterar"),
                                       frmMoradasADD::Tipo::Fornecedor,
                                       frmMoradasListagens::Tipo::Fornecedor,
                                       kEmMovimentos,
                                       kEmMovimentos};
    return tipo == frmMoradas::Tipo::Cliente ? cliente : fornecedor;
}

const MoradasDados::Tipo &dados(frmMoradas::Tipo tipo)
{
    return tipo == frmMoradas::Tipo::Cliente ? MoradasDados::Clientes() : MoradasDados::Fornecedores();
}

// What each book keeps for as long as the program runs.
struct Guardado
{
    QPointer<frmMoradas> janela;
    QString strCodigoTerceiro;
    QString strMoradaSeleccionada;
};

// Returns a reference to one of two static records, so callers change the stored state directly.
// Clients and suppliers never share a party or a choice, even with both books open.
Guardado &guardado(frmMoradas::Tipo tipo)
{
    static Guardado cliente;
    static Guardado fornecedor;
    return tipo == frmMoradas::Tipo::Cliente ? cliente : fornecedor;
}

QTreeWidgetItem *grupo(QTreeWidget *arvore, const QString &chave, const QString &texto, const QString &codigo)
{
    auto *no = new QTreeWidgetItem(arvore, QStringList{texto});
    // The address code sits on the node itself, which is how codigoSeleccionado finds it without
    // parsing the visible text.
    no->setData(0, frmMoradas::kPapelCodigo, codigo);
    no->setData(0, Qt::UserRole + 1, chave);
    QFont negrito = arvore->font();
    negrito.setBold(true);
    no->setFont(0, negrito);
    no->setForeground(0, QColor(0, 0, 255));
    no->setIcon(0, arvore->style()->standardIcon(QStyle::SP_DirHomeIcon));
    return no;
}

void detalhe(QTreeWidgetItem *pai, const QString &chave, const QString &rotulo, const QString &valor)
{
    // Labels are padded to 11 characters so that the arrows line up in the fixed-width face:
    // "Morada" gets 5 blanks, "Deferência" gets 1. A longer label would not be cut, but its arrow
    // would move to the right.
    auto *no = new QTreeWidgetItem(pai, QStringList{rotulo.leftJustified(11, u' ') + QStringLiteral("-> ") + valor});
    // Copies the code of the parent node, so selecting any detail line counts as selecting the
    // whole address.
    no->setData(0, frmMoradas::kPapelCodigo, pai->data(0, frmMoradas::kPapelCodigo));
    no->setData(0, Qt::UserRole + 1, chave);
}

QString postal(const QString &codPost)
{
    // Runs one lookup per address shown, in addition to the reads of the party and of its further
    // addresses. The local shared pointer keeps the connection alive meanwhile.
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    return codPost + u' '
        + Orbo::SelectCampo_str(QStringLiteral("TabPostal"), QStringLiteral("Descricao"), QStringLiteral("Codigo"),
                                codPost, {}, conn);
}

} // namespace

frmMoradas::frmMoradas(Tipo tipo, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint),
      m_tipo(tipo)
{
    const Diferencas &d = diferencas(tipo);
    setObjectName(QString::fromLatin1(d.nome));
    setWindowTitle(d.caption);
    setFixedSize(Twips::toPixels(d.largura), Twips::toPixels(d.altura));

    trvMoradas = new QTreeWidget(this);
    trvMoradas->setObjectName(QStringLiteral("trvMoradas"));
    trvMoradas->setHeaderHidden(true);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(8.25);
    courier.setStyleHint(QFont::TypeWriter);
    trvMoradas->setFont(courier);
    ControlosTwips::coloca(trvMoradas, 120, 120, 8535, 4095);

    const struct
    {
        // A pointer to member lets the loop below create each button and store it in its own
        // field; the order of this table is both the order on screen and the tab order.
        QPushButton *frmMoradas::*botao;
        const char *nome;
        QString texto;
    } botoes[] = {
        {&frmMoradas::cmdAdicionar, "cmdAdicionar", QStringLiteral("&Adicionar Morada")},
        {&frmMoradas::cmdAlterar, "cmdAlterar", QStringLiteral("A&lterar Morada")},
        {&frmMoradas::cmdEliminar, "cmdEliminar", QStringLiteral("&Eliminar Morada")},
        {&frmMoradas::cmdListagens, "cmdListagens", QStringLiteral("&Controlo de Listagens")},
        {&frmMoradas::cmdSelecionar, "cmdSelecionar", QStringLiteral("&Seleccionar Morada")},
        {&frmMoradas::cmdFechar, "cmdFechar", QStringLiteral("&Fechar")},
    };
    // The buttons share the tree's width in a row, each as wide as its
    // caption needs and the room left over shared out evenly, so that the
    // longer captions ("&Controlo de Listagens") are never cut; where the
    // row cannot hold them (a larger face), the window widens to it.
    QWidget *anterior = trvMoradas;
    QList<std::pair<QPushButton *, int>> fila;
    int precisa = 0;
    for (const auto &b : botoes) {
        QPushButton *botao = ControlosTwips::botao(this, b.nome, b.texto, true, false);
        this->*b.botao = botao;
        setTabOrder(anterior, botao);
        anterior = botao;
        // The & only marks the shortcut letter and is not drawn, so it is removed before
        // measuring. The metrics are in pixels, hence the conversion to the twips used for
        // placing.
        const int largura = Twips::fromPixels(botao->fontMetrics().horizontalAdvance(QString(b.texto).remove(u'&'))
                                              + kFolgaBotao);
        fila.append({botao, largura});
        precisa += largura;
    }
    constexpr int kFila = 8535;
    constexpr int kIntervalo = 105;
    // Five gaps of 105 take 525 of the 8535 twips. If the captions need 7200, then 810 are left
    // and each of the six buttons grows by 135. From 8010 upwards nothing is left, and max keeps
    // the share at zero instead of letting it go negative.
    const int sobra = std::max(0, kFila - precisa - kIntervalo * int(fila.size() - 1)) / int(fila.size());
    int left = 120;
    for (const auto &[botao, largura] : fila) {
        ControlosTwips::coloca(botao, left, 4320, largura + sobra, 450);
        left += largura + sobra + kIntervalo;
    }
    // Takes back the gap added after the last button and adds a right margin of 120 equal to the
    // left one. A row that just fills its space ends at 120 + 8535 + 120 = 8775, the supplier
    // window's width, so it does not widen the window.
    const int larguraFila = Twips::toPixels(left - kIntervalo + 120);
    if (larguraFila > width()) {
        setFixedWidth(larguraFila);
        // Keeps the tree's margins of 120 on both sides after the window has grown.
        trvMoradas->resize(larguraFila - 2 * Twips::toPixels(120), trvMoradas->height());
    }
    new KeyPreview(this);

    connect(cmdAdicionar, &QPushButton::clicked, this, &frmMoradas::cmdAdicionar_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &frmMoradas::cmdAlterar_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &frmMoradas::cmdEliminar_Click);
    connect(cmdListagens, &QPushButton::clicked, this, &frmMoradas::cmdListagens_Click);
    connect(cmdSelecionar, &QPushButton::clicked, this, &frmMoradas::cmdSelecionar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmMoradas::cmdFechar_Click);
}

frmMoradas &frmMoradas::instance(Tipo tipo)
{
    QPointer<frmMoradas> &janela = guardado(tipo).janela;
    if (!janela) {
        // Registered before Form_Load, so the book already counts as loaded while it loads.
        janela = new frmMoradas(tipo);
        janela->Form_Load();
    }
    return *janela;
}

bool frmMoradas::isLoaded(Tipo tipo)
{
    return !guardado(tipo).janela.isNull();
}

void frmMoradas::Unload(Tipo tipo)
{
    if (frmMoradas *janela = guardado(tipo).janela.data()) {
        // Only the window pointer is reset. The party and the choice stay in the record, and
        // Carregar reads the choice after this call.
        guardado(tipo).janela = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

QString frmMoradas::strCodigoTerceiro(Tipo tipo)
{
    return guardado(tipo).strCodigoTerceiro;
}

QString frmMoradas::strMoradaSeleccionada(Tipo tipo)
{
    return guardado(tipo).strMoradaSeleccionada;
}

void frmMoradas::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
}

// Rebuilds the tree from the database. If the party's record cannot be read, the tree stays empty
// and the window title is left as it was.
void frmMoradas::enche(const QString &strTerceiro, bool blnChamado_Pela_Ficha)
{
    Guardado &g = guardado(m_tipo);
    // A blank party keeps the one stored before, so the book can be filled again without naming
    // it.
    if (!strTerceiro.trimmed().isEmpty())
        g.strCodigoTerceiro = strTerceiro;
    {
        // The enclosing braces end the wait cursor as soon as the tree is filled, before the focus
        // is moved.
        WaitCursor espera;
        trvMoradas->clear();
        Connection &conn = *Orbo::connPrincipal();
        if (const std::optional<MoradasDados::Morada> propria =
                MoradasDados::Terceiro(conn, dados(m_tipo), g.strCodigoTerceiro)) {
            setWindowTitle(diferencas(m_tipo).caption + QStringLiteral(" [ ") + propria->Descricao
                           + QStringLiteral(" ]"));
            // Keys build on one another: for party 12 the own address is A12, its further address
            // 3 is A123, and the first detail of that one is A123A1.
            const QString chave = u'A' + propria->Codigo;
            // The own address carries the reserved code "000", by which Alterar and Eliminar
            // recognise and refuse it.
            QTreeWidgetItem *no = grupo(trvMoradas, chave, diferencas(m_tipo).propria, QStringLiteral("000"));
            detalhe(no, QStringLiteral("A1"), QStringLiteral("Deferência"), propria->Deferencia);
            detalhe(no, QStringLiteral("A2"), QStringLiteral("Morada"), propria->Morada);
            detalhe(no, QStringLiteral("A3"), QStringLiteral("Local"), propria->Local);
            detalhe(no, QStringLiteral("A4"), QStringLiteral("Cód.Postal"), postal(propria->CodPost));
            detalhe(no, QStringLiteral("A5"), QStringLiteral("Telefone"), propria->Telefone);
            detalhe(no, QStringLiteral("A6"), QStringLiteral("Telemóvel"), propria->Telemovel);
            detalhe(no, QStringLiteral("A7"), QStringLiteral("Fax"), propria->Fax);
            // A failed read of the further addresses leaves the own address.
            const QList<MoradasDados::Morada> outras =
                MoradasDados::Moradas(conn, dados(m_tipo), propria->Codigo).value_or(QList<MoradasDados::Morada>());
            for (const MoradasDados::Morada &m : outras) {
                const QString c = chave + m.Codigo;
                QTreeWidgetItem *g2 = grupo(trvMoradas, c, m.Descricao, m.Codigo);
                detalhe(g2, c + QStringLiteral("A1"), QStringLiteral("Deferência"), m.Deferencia);
                detalhe(g2, c + QStringLiteral("A2"), QStringLiteral("Morada"), m.Morada);
                detalhe(g2, c + QStringLiteral("A3"), QStringLiteral("Local"), m.Local);
                detalhe(g2, c + QStringLiteral("A4"), QStringLiteral("Cód.Postal"), postal(m.CodPost));
                const struct
                {
                    const char *fim;
                    QString rotulo;
                    QString valor;
                } opcionais[] = {
                    {"A5", QStringLiteral("Telefone"), m.Telefone},
                    {"A6", QStringLiteral("Telemóvel"), m.Telemovel},
                    {"A7", QStringLiteral("Fax"), m.Fax},
                    {"A8", QStringLiteral("Observação"), m.Observa},
                };
                for (const auto &o : opcionais) {
                    // For further addresses the phones, fax and remarks appear only when they hold
                    // something; the four lines above are shown even when blank, as are all lines
                    // of the own address.
                    if (!o.valor.trimmed().isEmpty())
                        detalhe(g2, c + QString::fromLatin1(o.fim), o.rotulo, o.valor);
                }
            }
        }
    }
    // On the first fill the window is not yet on screen, so the focus is moved only on refills.
    if (isVisible())
        trvMoradas->setFocus(Qt::OtherFocusReason);
    // The button is hidden but never shown again here. A later refill with false, as after a save,
    // therefore leaves it hidden when the book was opened from the party's record.
    if (blnChamado_Pela_Ficha)
        cmdSelecionar->setVisible(false);
}

QString frmMoradas::Carregar(Tipo tipo, const QString &strTerceiro, bool blnChamado_Pela_Ficha)
{
    // Called while the book is on screen: a refill.
    if (isLoaded(tipo) && instance(tipo).isVisible()) {
        instance(tipo).enche(strTerceiro, blnChamado_Pela_Ficha);
        return guardado(tipo).strMoradaSeleccionada;
    }
    QPointer<frmMoradas> janela(&instance(tipo));
    // The editor refills the open book after each save.
    frmMoradasADD::setAoGravar(diferencas(tipo).editor,
                               [tipo](const QString &strCodigo) { Refresca(tipo, strCodigo); });
    janela->enche(strTerceiro, blnChamado_Pela_Ficha);
    // Cleared before the window runs, so leaving by Fechar or the close box returns an empty text
    // and not the choice of an earlier opening.
    guardado(tipo).strMoradaSeleccionada.clear();
    Dialogs::exec(*janela);
    Unload(tipo);
    // Read from the stored record because the window has been unloaded by now.
    return guardado(tipo).strMoradaSeleccionada;
}

void frmMoradas::Refresca(Tipo tipo, const QString &strTerceiro)
{
    if (isLoaded(tipo) && instance(tipo).isVisible())
        instance(tipo).enche(strTerceiro, false);
}

// Gives "000" for the own address, the stored code for a further one, and an empty text when no
// line is current. The callers have to tell these three cases apart.
QString frmMoradas::codigoSeleccionado() const
{
    const QTreeWidgetItem *no = trvMoradas->currentItem();
    return no ? no->data(0, kPapelCodigo).toString() : QString();
}

void frmMoradas::cmdAdicionar_Click()
{
    frmMoradasADD::Carregar(diferencas(m_tipo).editor, guardado(m_tipo).strCodigoTerceiro, QString());
}

void frmMoradas::cmdAlterar_Click()
{
    const QString codigo = codigoSeleccionado();
    // No current line is treated like the reserved address, so the editor is never opened from
    // here with an empty code, which is what Adicionar passes.
    if (codigo.isEmpty() || codigo == u"000") {
        Dialogs::message(MessageIcon::Critical, kMoradaReservada + u'\r' + diferencas(m_tipo).naoAltera);
        return;
    }
    frmMoradasADD::Carregar(diferencas(m_tipo).editor, guardado(m_tipo).strCodigoTerceiro, codigo);
}

void frmMoradas::cmdEliminar_Click()
{
    const QString codigo = codigoSeleccionado();
    if (codigo.isEmpty() || codigo == u"000") {
        Dialogs::message(MessageIcon::Critical, kMoradaReservada + QStringLiteral("\rNão pode Eliminar"));
        return;
    }
    const Diferencas &d = diferencas(m_tipo);
    // Copied and not referenced, so the check, the question, the delete and the refill all concern
    // the same party even if the stored one changes while a message is open.
    const QString strTerceiro = guardado(m_tipo).strCodigoTerceiro;
    // Uses other than Documentos and Recibos get the listings text, so it must not be called with
    // Livre.
    auto recusa = [&d](MoradasDados::Uso uso) {
        const QString texto = uso == MoradasDados::Uso::Documentos ? d.emDocumentos
            : uso == MoradasDados::Uso::Recibos
            ? d.emRecibos
            : kEmMovimentos + QStringLiteral(" (Definição das Moradas nas Listagems)");
        Dialogs::message(MessageIcon::Information, texto);
    };
    Connection &conn = *Orbo::connPrincipal();
    // Checked before asking, so the user does not confirm a delete that would be refused anyway.
    // An unreadable check also arrives here as a use and shows that use's message.
    if (const MoradasDados::Uso uso = MoradasDados::EmUso(conn, dados(m_tipo), strTerceiro, codigo);
        uso != MoradasDados::Uso::Livre) {
        recusa(uso);
        return;
    }
    EDiv &ediv = EDiv::instance();
    Session::instance().intRespostaAlert = ediv.Alert(QStringLiteral("Confirma a Eliminação da Morada?"),
                                                      {QStringLiteral("Não"), QStringLiteral("Sim")});
    // Only answer 2 goes on to delete; any other value puts the focus back on the tree and changes
    // nothing.
    if (Session::instance().intRespostaAlert != 2) {
        trvMoradas->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // Checked again with the delete: a document closed meanwhile wins.
        if (const MoradasDados::Uso uso = MoradasDados::Elimina(conn, dados(m_tipo), strTerceiro, codigo);
            uso != MoradasDados::Uso::Livre) {
            recusa(uso);
            return;
        }
    } catch (const DatabaseError &e) {
        ErrorReporter::report(e.error(), windowTitle(), QStringLiteral("Eliminar Morada"));
        // The tree is not refilled after an error, because the address is still there.
        return;
    }
    // Lets pending events, such as repainting, run before the tree is cleared and read again.
    QCoreApplication::processEvents();
    enche(strTerceiro, false);
}

void frmMoradas::cmdListagens_Click()
{
    // The tree is not refilled afterwards: the listings change no address.
    const frmMoradasListagens::Tipo tipo = diferencas(m_tipo).listagens;
    // The form receives its party first and is shown afterwards.
    frmMoradasListagens::Carregar(tipo, guardado(m_tipo).strCodigoTerceiro);
    frmMoradasListagens::Mostra(tipo);
}

void frmMoradas::cmdSelecionar_Click()
{
    // Stored before hiding, because hiding ends the modal loop in Carregar. With no current line
    // the stored text is empty, which the caller cannot distinguish from closing without a choice.
    guardado(m_tipo).strMoradaSeleccionada = codigoSeleccionado();
    hide();
}

void frmMoradas::cmdFechar_Click()
{
    // Leaves the choice as Carregar cleared it, so the caller receives an empty text.
    hide();
}

void frmMoradas::closeEvent(QCloseEvent *event)
{
    // The close box closes the book without a choice.
    event->accept();
    // The base closeEvent would go through reject, which is empty here, and the book would stay
    // open. The window is only hidden at this point; Carregar unloads it once its modal call
    // returns.
    QDialog::done(QDialog::Rejected);
}

void frmMoradas::keyPressEvent(QKeyEvent *event)
{
    // Escape only moves the focus (the key preview).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMoradas::reject()
{
    // Only the buttons and the close box end the book.
}

} // namespace wk
