/*
 * Lets the user divide a document's total among the payment methods and hands the division to the
 * cash posting. The caller takes the one dialog from instance() and runs Carregar, which builds a
 * line per method, shows the dialog and comes back once it ends. Divisao then reads the outcome
 * from the hidden list lvwPagaComo and m_cancelada, so it must be called before the dialog is
 * unloaded. Four parallel lists hold the lines' widgets under the same index; member 0 is a hidden
 * template, so real lines start at 1. Amounts live as text in boxes and labels and are parsed
 * again for each sum.
 */
#include "certify/frmLancMovCaixa.h"

#include "certify/MovCaixa.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace wk {

const QString frmLancMovCaixa::kCaption = QStringLiteral("Lançamentos de Caixa");
// The column order is shared by position: cmdContinuar_Click writes code, description and amount
// to columns 1, 2 and 3, and Divisao reads them back by the same numbers.
const QString frmLancMovCaixa::kListaColunas =
    QStringLiteral("Nº Interno,0/Código,1000,C/Forma de Pagamento,3350/Parcial,1200,D,Valor/");

namespace {

// The designed layout, in twips.
constexpr int kLargura = 8010;
constexpr int kTopoPrimeiraLinha = 1200;
constexpr int kEntreLinhas = 60;
constexpr int kAbaixoDaUltimaLinha = 900;
// Subtracted from the form's height to size the frame around the lines. It works together with the
// two button constants below: with them the frame and the Cancelar button end at the same height,
// so change them together.
constexpr int kCaixaMenosQueForm = 1600;
constexpr int kBotoesMenosQueForm = 640;
constexpr int kAlturaCancelar = 375;

// The single dialog's slot. QPointer turns null by itself when Qt deletes the dialog, so the slot
// never dangles.
QPointer<frmLancMovCaixa> &carregado()
{
    static QPointer<frmLancMovCaixa> dialogo;
    return dialogo;
}

void coloca(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

QFont negrito(double pontos)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(pontos);
    font.setBold(true);
    return font;
}

QLabel *rotuloTotal(QWidget *parent, const QString &nome)
{
    auto *label = new QLabel(parent);
    label->setObjectName(nome);
    label->setFont(negrito(9.75));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Box);
    return label;
}

// The role is the caller's choice because the widgets fill differently: a QLineEdit paints its
// field with Base, while a QLabel shows Window only once autoFillBackground is on.
void pintaAmarelo(QWidget *widget, QPalette::ColorRole papel)
{
    QPalette palette = widget->palette();
    palette.setColor(papel, Qt::yellow);
    widget->setPalette(palette);
}

// Parses with the same separator pair that Carregar formats the total with and that LancaMovCaixa
// uses on the split's amounts, so the three must change together.
Money montante(const QString &texto)
{
    return Money::fromDouble(Orbo::TextoParaNumero(texto, QStringLiteral(","), QStringLiteral(".")));
}

} // namespace

frmLancMovCaixa::frmLancMovCaixa(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // This name is also the key by which LancaMovCaixa finds and closes the dialog after posting;
    // it must match kDialogo there.
    setObjectName(QStringLiteral("frmLancMovCaixa"));
    setWindowTitle(kCaption);

    Label2 << new QLabel(this);
    Label2[0]->setObjectName(QStringLiteral("Label2"));
    Label2[0]->setFrameShape(QFrame::Box);
    coloca(Label2[0], 120, 120, 6195, 855);

    Label1 << new QLabel(QStringLiteral("Total do Documento ") + QString(36, u'.'), this)
           << new QLabel(QStringLiteral("Por Atribuir ") + QString(52, u'.'), this);
    for (QLabel *label : std::as_const(Label1)) {
        label->setObjectName(QStringLiteral("Label1"));
        label->setFont(negrito(9.75));
    }
    coloca(Label1[0], 240, 240, 4335, 255);
    coloca(Label1[1], 240, 600, 4335, 255);

    lblTotalDocumento = rotuloTotal(this, QStringLiteral("lblTotalDocumento"));
    coloca(lblTotalDocumento, 4660, 210, 1455, 315);
    lblResto = rotuloTotal(this, QStringLiteral("lblResto"));
    coloca(lblResto, 4660, 570, 1455, 315);

    lblCaixa = new QLabel(this);
    lblCaixa->setObjectName(QStringLiteral("lblCaixa"));
    lblCaixa->setFrameShape(QFrame::Box);

    cmdContinuar = new QPushButton(QStringLiteral("Continuar &X"), this);
    cmdContinuar->setObjectName(QStringLiteral("cmdContinuar"));
    cmdContinuar->setFont(negrito(9.75));
    cmdContinuar->setProperty("Tag", QStringLiteral("1"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an amount box
    // could then press one.
    cmdContinuar->setAutoDefault(false);
    connect(cmdContinuar, &QPushButton::clicked, this, &frmLancMovCaixa::cmdContinuar_Click);

    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmLancMovCaixa::cmdCancelar_Click);

    // Kept outside the visible width: the split handed back, never seen.
    lvwPagaComo = new QTreeWidget(this);
    lvwPagaComo->setObjectName(QStringLiteral("lvwPagaComo"));
    coloca(lvwPagaComo, kLargura + 600, 120, 5700, 1500);
    lvwPagaComo->hide();

    // The hidden templates of the payment-method lines (member 0).
    criaLinha(0, kTopoPrimeiraLinha);
    cmdTudo[0]->hide();
    lblPagaComo_Codigo[0]->hide();
    lblPagaComo_Descricao[0]->hide();
    txtPagaComo_Valor[0]->hide();

    new KeyPreview(this);
    Form_Load();
}

void frmLancMovCaixa::Form_Load()
{
    // While this flag is set the widgets exist, but the list gets no columns and the window no
    // icon.
    if (Session::instance().blnCriandoAcessos)
        return;
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    Orbo::Cria_lvwLISTA(lvwPagaComo, kListaColunas);
}

// A dialog that was unloaded but not yet deleted is replaced here by a new one, so a caller never
// gets one on its way out.
frmLancMovCaixa &frmLancMovCaixa::instance()
{
    if (!isLoaded())
        carregado() = new frmLancMovCaixa;
    return *carregado();
}

bool frmLancMovCaixa::isLoaded()
{
    // An unloaded dialog counts as gone at once, before Qt deletes it.
    const QPointer<frmLancMovCaixa> &dialogo = carregado();
    return dialogo && LoadedForms::all().contains(dialogo.data());
}

void frmLancMovCaixa::Unload()
{
    if (frmLancMovCaixa *dialogo = carregado().data())
        Orbo::Form_Fecha(dialogo->objectName());
}

// Builds one line's four widgets and stores them at Index in the four lists. Callers pass the next
// free index. The click handler captures Index by value, so a line must keep its position for
// life; Carregar respects this by removing lines from the end only.
void frmLancMovCaixa::criaLinha(int Index, int top)
{
    auto *botao = new QPushButton(this);
    botao->setObjectName(QStringLiteral("cmdTudo"));
    botao->setAutoDefault(false);
    coloca(botao, 240, top, 375, 285);
    connect(botao, &QPushButton::clicked, this, [this, Index] { cmdTudo_Click(Index); });

    auto *codigo = new QLabel(this);
    codigo->setObjectName(QStringLiteral("lblPagaComo_Codigo"));
    // The texts come from the payment method table; plain format keeps a QLabel from reading
    // markup characters in them as rich text.
    codigo->setTextFormat(Qt::PlainText);
    codigo->setFont(negrito(8.25));
    codigo->setAlignment(Qt::AlignCenter);
    coloca(codigo, 710, top, 615, 285);

    auto *descricao = new QLabel(this);
    descricao->setObjectName(QStringLiteral("lblPagaComo_Descricao"));
    descricao->setTextFormat(Qt::PlainText);
    descricao->setFont(negrito(8.25));
    descricao->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    coloca(descricao, 1400, top, 3135, 285);

    auto *caixa = new QLineEdit(this);
    caixa->setObjectName(QStringLiteral("txtPagaComo_Valor"));
    caixa->setFont(negrito(8.25));
    caixa->setAlignment(Qt::AlignRight);
    caixa->setProperty("Tag", QStringLiteral("1"));
    coloca(caixa, 4660, top, 1455, 295);
    caixa->installEventFilter(this);

    // The lists grow together, so one index is valid in all four.
    while (cmdTudo.size() <= Index) {
        cmdTudo << nullptr;
        lblPagaComo_Codigo << nullptr;
        lblPagaComo_Descricao << nullptr;
        txtPagaComo_Valor << nullptr;
    }
    cmdTudo[Index] = botao;
    lblPagaComo_Codigo[Index] = codigo;
    lblPagaComo_Descricao[Index] = descricao;
    txtPagaComo_Valor[Index] = caixa;
}

void frmLancMovCaixa::Carregar(const QString &strFormaPagamento, Money curValorTotal, Money curValorReembolso)
{
    Q_UNUSED(strFormaPagamento);
    Session &s = Session::instance();
    // Kept as passed, unlike the label's text, which is formatted to the session's decimals;
    // cmdContinuar_Click uses it to decide whether an empty split is acceptable.
    m_curValorTotal = curValorTotal;
    m_cancelada = false;
    ListView::clearRows(lvwPagaComo);
    // The lines of an earlier call go: the dialog shows the methods as they are now.
    while (cmdTudo.size() > 1) {
        delete cmdTudo.takeLast();
        delete lblPagaComo_Codigo.takeLast();
        delete lblPagaComo_Descricao.takeLast();
        delete txtPagaComo_Valor.takeLast();
    }

    // A line per payment method, by description.
    int top = kTopoPrimeiraLinha;
    int ultimoTopo = top;
    const QList<MovCaixa::FormaPagamento> formas = MovCaixa::FormasPagamento();
    for (const MovCaixa::FormaPagamento &forma : formas) {
        // Member 0 survives the clearing above, so the first method gets index 1.
        const int i = int(cmdTudo.size());
        criaLinha(i, top);
        // The ampersand makes the code's first character the button's Alt shortcut.
        cmdTudo[i]->setText(QStringLiteral("&") + forma.Codigo);
        lblPagaComo_Codigo[i]->setText(forma.Codigo);
        lblPagaComo_Descricao[i]->setText(forma.Descricao);
        txtPagaComo_Valor[i]->setText(Orbo::Formata_Texto_Valor(QVariant(0), s.lngCasasDecimais, true));
        for (QWidget *w : {static_cast<QWidget *>(cmdTudo[i]), static_cast<QWidget *>(lblPagaComo_Codigo[i]),
                           static_cast<QWidget *>(lblPagaComo_Descricao[i]),
                           static_cast<QWidget *>(txtPagaComo_Valor[i])}) {
            w->setEnabled(true);
            w->show();
        }
        if (forma.Reembolso) {
            for (QLabel *label : {lblPagaComo_Codigo[i], lblPagaComo_Descricao[i]}) {
                label->setAutoFillBackground(true);
                pintaAmarelo(label, QPalette::Window);
            }
            pintaAmarelo(txtPagaComo_Valor[i], QPalette::Base);
            // A refund method starts with the refund already assigned. Setting the text raises no
            // focus event, so the lost-focus step is called by hand to clamp and format it.
            txtPagaComo_Valor[i]->setText(EDiv::CurToSQL(curValorReembolso));
            txtPagaComo_Valor_LostFocus(i);
        }
        ultimoTopo = top;
        top += 285 + kEntreLinhas;
    }
    // The tab order: the amounts, then the two buttons, then the lines' buttons.
    QWidget *anterior = nullptr;
    // setTabOrder links only two widgets at a time, so the previous one is remembered; the first
    // call just records its widget.
    const auto segue = [&anterior](QWidget *w) {
        if (anterior)
            QWidget::setTabOrder(anterior, w);
        anterior = w;
    };
    for (int i = 1; i < txtPagaComo_Valor.size(); ++i)
        segue(txtPagaComo_Valor[i]);
    segue(cmdContinuar);
    segue(cmdCancelar);
    for (int i = 1; i < cmdTudo.size(); ++i)
        segue(cmdTudo[i]);

    const QString total = EDiv::FDNum(curValorTotal, int(s.lngCasasDecimais), 0, 0, QStringLiteral(","),
                                      QStringLiteral("."))
                              .trimmed();
    lblTotalDocumento->setText(total);
    lblResto->setText(total);

    // With three methods the lines start at 1200, 1545 and 1890, so the height is 1890 + 900 =
    // 2790. The frame runs from 1080 for 1190 and ends at 2270. Continuar is 1715 high, and
    // Cancelar starts at 1895 and also ends at 2270. With no methods the height is the same as
    // with one.
    const int altura = ultimoTopo + kAbaixoDaUltimaLinha;
    setFixedSize(Twips::toPixels(kLargura), Twips::toPixels(altura));
    EDiv::CenterForm(this);
    coloca(lblCaixa, 120, kTopoPrimeiraLinha - 120, 6195, altura - kCaixaMenosQueForm);
    const int alturaContinuar = altura - kBotoesMenosQueForm - kAlturaCancelar - kEntreLinhas;
    coloca(cmdContinuar, 6420, 120, 1455, alturaContinuar);
    coloca(cmdCancelar, 6420, 120 + alturaContinuar + kEntreLinhas, 1455, kAlturaCancelar);
    // The frame spans the whole area of the lines and has to lie beneath them, or it would cover
    // them and take their clicks.
    lblCaixa->lower();

    // Needed after the total is in its label: the refund line's earlier calculation ran against
    // the label's previous text. A total of 100 with a refund of 30 now leaves 70 to assign.
    CalculaTot();
    QCoreApplication::processEvents();
    focaPrimeiraCaixa();
    Dialogs::exec(*this);
}

// Recomputes what is left as the total minus every line's amount. Over-assigning gives a negative
// rest, which blocks Continuar just as a positive one does: 50 with lines of 20 and 35 leaves -15.
void frmLancMovCaixa::CalculaTot()
{
    Money soma;
    for (int i = 1; i < txtPagaComo_Valor.size(); ++i)
        soma += montante(txtPagaComo_Valor[i]->text());
    lblResto->setText(EDiv::FDNum(totalDocumento() - soma, int(Session::instance().lngCasasDecimais)).trimmed());
    lblResto->repaint();
}

// Read back from the label so that the total is compared at the same decimals as the amounts typed
// against it.
Money frmLancMovCaixa::totalDocumento() const
{
    return montante(lblTotalDocumento->text());
}

// Copies the rows as text, so the result does not depend on the dialog afterwards. The cancelled
// flag matters: both a cancelled split and a confirmed zero total have no rows, but LancaMovCaixa
// posts nothing for the first and one pass with its own payment method and total for the second.
DivisaoPagamento frmLancMovCaixa::Divisao() const
{
    DivisaoPagamento divisao;
    divisao.cancelada = m_cancelada;
    for (int r = 0; r < ListView::rowCount(lvwPagaComo); ++r) {
        const QTreeWidgetItem *linha = ListView::row(lvwPagaComo, r);
        divisao.linhas.append({linha->text(0), linha->text(1), linha->text(2), linha->text(3)});
    }
    return divisao;
}

void frmLancMovCaixa::focaPrimeiraCaixa()
{
    if (txtPagaComo_Valor.size() > 1 && txtPagaComo_Valor[1]->isEnabled())
        txtPagaComo_Valor[1]->setFocus();
}

void frmLancMovCaixa::txtPagaComo_Valor_GotFocus(int Index)
{
    EDiv::Sel(txtPagaComo_Valor[Index]);
}

// A negative amount becomes zero, then the text is formatted and the rest recomputed, so "-5" ends
// as a formatted zero.
void frmLancMovCaixa::txtPagaComo_Valor_LostFocus(int Index)
{
    QLineEdit *caixa = txtPagaComo_Valor[Index];
    if (Orbo::TextoParaNumero(caixa->text(), QStringLiteral(","), QStringLiteral(".")) < 0)
        caixa->setText(QStringLiteral("0"));
    caixa->setText(Orbo::Formata_Texto_Valor(caixa, Session::instance().lngCasasDecimais, true));
    CalculaTot();
}

// Assigns the whole document to one method and confirms at once, leaving a single row in the
// split.
void frmLancMovCaixa::cmdTudo_Click(int Index)
{
    const long casas = Session::instance().lngCasasDecimais;
    for (int i = 1; i < txtPagaComo_Valor.size(); ++i)
        txtPagaComo_Valor[i]->setEnabled(false);
    // Lets pending events, focus changes among them, run before the boxes are rewritten, since a
    // lost focus reformats its box and recomputes the rest.
    QCoreApplication::processEvents();
    const QString zero = Orbo::Formata_Texto_Valor(QVariant(0), casas, true);
    for (int i = 1; i < txtPagaComo_Valor.size(); ++i)
        txtPagaComo_Valor[i]->setText(zero);
    // Setting the boxes' text does not trigger CalculaTot, so the rest is set to zero directly;
    // cmdContinuar_Click would otherwise refuse.
    lblResto->setText(zero);
    lblResto->repaint();
    txtPagaComo_Valor[Index]->setText(lblTotalDocumento->text());
    QCoreApplication::processEvents();
    cmdContinuar_Click();
}

// Accepts only when nothing is left to assign, then rebuilds the hidden list from the lines.
// Clearing it first keeps rows of an earlier attempt from being counted twice.
void frmLancMovCaixa::cmdContinuar_Click()
{
    if (!montante(lblResto->text()).isZero()) {
        Dialogs::message(MessageIcon::Critical, QStringLiteral("Não Atribuiu o Valor Total do Documento!"));
        // cmdTudo_Click disables the boxes, and focaPrimeiraCaixa passes over a disabled one, so
        // they are enabled before the focus is set.
        for (int i = 1; i < txtPagaComo_Valor.size(); ++i)
            txtPagaComo_Valor[i]->setEnabled(true);
        focaPrimeiraCaixa();
        return;
    }
    ListView::clearRows(lvwPagaComo);
    for (int i = 1; i < txtPagaComo_Valor.size(); ++i) {
        // A line left at zero is a method not used and gets no row.
        if (montante(txtPagaComo_Valor[i]->text()) <= Money())
            continue;
        QTreeWidgetItem *linha = ListView::addRow(lvwPagaComo, QString());
        linha->setText(1, lblPagaComo_Codigo[i]->text());
        linha->setText(2, lblPagaComo_Descricao[i]->text());
        linha->setText(3, txtPagaComo_Valor[i]->text());
    }
    QCoreApplication::processEvents();
    // A zero total may be confirmed without rows; any other total needs at least one.
    if (ListView::rowCount(lvwPagaComo) > 0 || m_curValorTotal.isZero()) {
        m_cancelada = false;
        accept();
        return;
    }
    Dialogs::message(MessageIcon::Critical, QStringLiteral("Processo Incompleto!"));
}

void frmLancMovCaixa::cmdCancelar_Click()
{
    ListView::clearRows(lvwPagaComo);
    m_cancelada = true;
    // The base version is named explicitly: this class's reject() calls back into this method and
    // would recurse without end.
    QDialog::reject();
}

// Qt calls this for Escape and when a visible dialog is closed, so both count as a cancellation
// and not as an empty split.
void frmLancMovCaixa::reject()
{
    cmdCancelar_Click();
}

bool frmLancMovCaixa::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const int i = int(txtPagaComo_Valor.indexOf(watched));
        // Skips both the template at 0 and the -1 given for an object that is not in the list,
        // such as a box whose line is still being built.
        if (i > 0) {
            if (event->type() == QEvent::FocusIn)
                txtPagaComo_Valor_GotFocus(i);
            else
                txtPagaComo_Valor_LostFocus(i);
        }
    }
    // The event is passed on, so the box still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

// Carregar asks for the focus before the window is visible; it is asked for again here once it is
// shown.
void frmLancMovCaixa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focaPrimeiraCaixa();
}

// The base handler runs first because it may refuse the close. Only an accepted close empties the
// slot, and only if it still holds this dialog, so a newer one is not forgotten.
void frmLancMovCaixa::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    if (event->isAccepted() && carregado() == this)
        carregado() = nullptr;
}

} // namespace wk
