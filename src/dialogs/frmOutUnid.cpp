/*
 * Lets the user give a quantity of a product line in another unit of measure. Carregar proposes a
 * unit and checks it through the same lookup that runs when the user leaves the unit box.
 * Continuar hides the window but keeps it loaded, so the opener can still read the boxes; the
 * close box drops the instance, and isLoaded is how the opener tells the two endings apart.
 */
#include "dialogs/frmOutUnid.h"

#include "common/ControlosTwips.h"
#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "common/LimiteDigitacao.h"
#include "dialogs/LinhaProdutoAjudas.h"
#include "lookup/PesquisaTabelas.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wk {

const QString frmOutUnid::kCaption = QStringLiteral("Outras Unidades");

namespace {

QPointer<frmOutUnid> &carregada()
{
    // The pointer is empty before the first load and again after an unload; instance and isLoaded
    // both rely on it.
    static QPointer<frmOutUnid> janela;
    return janela;
}

} // namespace

frmOutUnid::frmOutUnid(QWidget *parent)
    : DialogoAjuda(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOutUnid"));
    setWindowTitle(kCaption);
    setFixedSize(Twips::toPixels(5775), Twips::toPixels(1005));

    ControlosTwips::rotulo(this, QStringLiteral("Outras Unid."), 120, 150, 1095, Qt::PlainText);
    txtOutUni = new QLineEdit(this);
    txtOutUni->setObjectName(QStringLiteral("txtOutUni"));
    txtOutUni->setProperty("Tag", QStringLiteral("1"));
    LimiteDigitacao::aplica(txtOutUni, kComprimentoUnidade);
    ControlosTwips::coloca(txtOutUni, 1260, 120, 735, 315);
    cmdOutUni = ControlosTwips::procura(this, "cmdOutUni", QStringLiteral("..."), 2025, 120, 315, 315);
    // A click leaves the box's text to the search, not to a check first.
    cmdOutUni->setFocusPolicy(Qt::NoFocus);
    // The description ends at 2370 + 3285 = 5655 twips, as does the button below (4155 + 1500),
    // leaving 120 of the 5775 as right margin.
    lblOutUni = ControlosTwips::descricao(this, "lblOutUni", 2370, 120, 3285, 315, QFrame::Panel | QFrame::Sunken);

    ControlosTwips::rotulo(this, QStringLiteral("Quantidade"), 120, 540, 1095, Qt::PlainText);
    evalQuantidade = ControlosTwips::montante(this, "evalQuantidade", 1260, 510, 1815, 315, false);
    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Continuar"), true, false);
    ControlosTwips::coloca(cmdFechar, 4155, 510, 1500, 375);

    // The tab order names Text1, the edit inside the amount control, which is also where
    // cmdFechar_Click puts the focus.
    setTabOrder(txtOutUni, evalQuantidade->Text1);
    setTabOrder(evalQuantidade->Text1, cmdFechar);
    new KeyPreview(this);

    txtOutUni->installEventFilter(this);
    connect(cmdOutUni, &QPushButton::clicked, this, &frmOutUnid::cmdOutUni_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmOutUnid::cmdFechar_Click);
}

frmOutUnid &frmOutUnid::instance()
{
    if (!carregada()) {
        carregada() = new frmOutUnid;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmOutUnid::isLoaded()
{
    return !carregada().isNull();
}

void frmOutUnid::Unload()
{
    // Clearing the pointer before the unload also makes closeEvent skip its own unload, so the
    // window is not unloaded twice.
    if (frmOutUnid *janela = carregada().data()) {
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

void frmOutUnid::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    // The number of decimals is read once per load; a changed session setting takes effect when
    // the dialog is next loaded.
    evalQuantidade->setDecimais(int(Session::instance().lngCasasDecimaisQuantOutUni));
}

void frmOutUnid::Carregar(const QString &strProduto, const QString &strArmazem)
{
    const QString unidade = LinhaProdutoAjudas::OutraUnidade(strProduto, strArmazem);
    // No proposal means no lookup either, so the user is not shown a message about a blank unit.
    if (unidade.isEmpty())
        return;
    txtOutUni->setText(unidade);
    txtOutUni_LostFocus();
}

void frmOutUnid::cmdFechar_Click()
{
    // Money() is zero: 0 and -1 keep the dialog open, 0.5 hides it. The unit is not tested here,
    // so the opener can find txtOutUni blank.
    if (evalQuantidade->valor() > Money()) {
        hide();
        return;
    }
    evalQuantidade->Text1->setFocus(Qt::OtherFocusReason);
}

void frmOutUnid::cmdOutUni_Click()
{
    PesquisaTabelas::instance().OutUnidades(txtOutUni, lblOutUni);
}

void frmOutUnid::txtOutUni_GotFocus()
{
    EDiv::Sel(txtOutUni);
}

void frmOutUnid::txtOutUni_LostFocus()
{
    bool browse = false;
    PesquisaTabelas::instance().OutUnidades(txtOutUni, lblOutUni, browse);
}

bool frmOutUnid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtOutUni) {
        if (event->type() == QEvent::FocusIn) {
            QPointer<QLineEdit> caixa(txtOutUni);
            // Selecting is put off until the focus event and any mouse press are done, since the
            // press would undo the selection. The dialog is the timer's context, so the call is
            // dropped if the dialog is destroyed first.
            QTimer::singleShot(0, this, [this, caixa] {
                if (caixa && caixa->hasFocus())
                    txtOutUni_GotFocus();
            });
        } else if (event->type() == QEvent::FocusOut) {
            // Only a focus that went to another control of the window.
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            // Switching to another program or opening a popup menu also takes the focus away, but
            // the user has not finished with the box then. A hidden dialog runs no lookup.
            if (isVisible() && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                txtOutUni_LostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmOutUnid::closeEvent(QCloseEvent *event)
{
    // The close box ends the dialog without an answer and unloads it.
    QDialog::closeEvent(event);
    // The pointer is cleared at once, so isLoaded is already false for the opener. The unload
    // itself waits for the event loop, because the window is still inside its own close event.
    if (event->isAccepted() && carregada() == this) {
        carregada() = nullptr;
        QTimer::singleShot(0, this, [this] { LoadedForms::unload(this); });
    }
}

} // namespace wk
