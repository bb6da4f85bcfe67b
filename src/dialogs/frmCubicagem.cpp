/*
 * Turns a quantity and three measures into one total, in a single window shared by the whole
 * program. The window is built and loaded on first use, and cmdFechar_Click computes the total and
 * only hides it, so the opener can still read evalTotal before calling Unload. The pointer held by
 * carregada() is the record of the loaded window; it is cleared before each release, so the next
 * use starts again with every measure at 1.
 */
#include "dialogs/frmCubicagem.h"

#include "common/ControlosTwips.h"
#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "dialogs/LinhaProdutoAjudas.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wk {

const QString frmCubicagem::kCaption = QStringLiteral("Tratamento de Área/Volume");

namespace {

// Returned by reference so callers can assign it; being a QPointer, it also turns null by itself
// if the window is destroyed elsewhere.
QPointer<frmCubicagem> &carregada()
{
    static QPointer<frmCubicagem> janela;
    return janela;
}

} // namespace

frmCubicagem::frmCubicagem(QWidget *parent)
    : DialogoAjuda(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCubicagem"));
    setWindowTitle(kCaption);
    setFixedSize(Twips::toPixels(3510), Twips::toPixels(2205));

    const auto medida = [this](const QString &rotulo, const char *nome, int top) {
        ControlosTwips::rotulo(this, rotulo, 120, top + 30, 1215, Qt::PlainText);
        return ControlosTwips::montante(this, nome, 1440, top, 1815, 285, false);
    };
    evalQuantidade = medida(QStringLiteral("Quantidade"), "evalQuantidade", 120);
    evalComprimento = medida(QStringLiteral("Comprimento"), "evalComprimento", 480);
    evalLargura = medida(QStringLiteral("Largura"), "evalLargura", 840);
    evalAltura = medida(QStringLiteral("Altura"), "evalAltura", 1200);
    // Below the visible area: the opener reads it, the user never sees it.
    evalTotal = ControlosTwips::montante(this, "evalTotal", 1440, 2600, 1815, 285, false);
    evalTotal->setProperty("Tag", QVariant());
    evalTotal->Text1->setProperty("Tag", QVariant());
    // Both the control and its inner box refuse the focus, or Tab could move it to a field outside
    // the visible area.
    evalTotal->setFocusPolicy(Qt::NoFocus);
    evalTotal->Text1->setFocusPolicy(Qt::NoFocus);

    cmdFechar = ControlosTwips::botao(this, "cmdFechar", QStringLiteral("&Fechar"), true, false);
    ControlosTwips::coloca(cmdFechar, 1440, 1560, 1815, 375);

    // The chain links the inner Text1 boxes, the ones that Form_Activate and cmdFechar_Click also
    // give the focus to.
    setTabOrder(evalQuantidade->Text1, evalComprimento->Text1);
    setTabOrder(evalComprimento->Text1, evalLargura->Text1);
    setTabOrder(evalLargura->Text1, evalAltura->Text1);
    setTabOrder(evalAltura->Text1, cmdFechar);
    new KeyPreview(this);

    connect(cmdFechar, &QPushButton::clicked, this, &frmCubicagem::cmdFechar_Click);
}

frmCubicagem &frmCubicagem::instance()
{
    if (!carregada()) {
        carregada() = new frmCubicagem;
        carregada()->Form_Load();
    }
    return *carregada();
}

bool frmCubicagem::isLoaded()
{
    return !carregada().isNull();
}

void frmCubicagem::Unload()
{
    if (frmCubicagem *janela = carregada().data()) {
        carregada() = nullptr;
        janela->hide();
        LoadedForms::unload(janela);
    }
}

void frmCubicagem::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    const int decimais = int(Session::instance().lngCasasDecimaisQuant);
    // Starting at 1 makes an untouched measure neutral in the product: quantity 2, length 3 and
    // width 4 with the height left at 1 give 24, an area instead of a volume.
    for (Valor *medida : {evalQuantidade, evalComprimento, evalLargura, evalAltura}) {
        medida->setDecimais(decimais);
        medida->setValor(Money::fromUnits(1));
    }
}

void frmCubicagem::Form_Activate()
{
    evalQuantidade->Text1->setFocus(Qt::OtherFocusReason);
}

bool frmCubicagem::Calculos()
{
    const std::optional<Money> total = LinhaProdutoAjudas::Cubicagem(
        evalQuantidade->valor(), evalComprimento->valor(), evalLargura->valor(), evalAltura->valor());
    // Written on failure too, so a total from an earlier calculation cannot be mistaken for the
    // new one.
    evalTotal->setValor(total.value_or(Money()));
    return total.has_value();
}

void frmCubicagem::cmdFechar_Click()
{
    if (!Calculos()) {
        evalQuantidade->Text1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Hidden, not unloaded: the opener still has to read evalTotal.
    hide();
}

void frmCubicagem::closeEvent(QCloseEvent *event)
{
    // The close box ends the dialog without an answer and unloads it.
    QDialog::closeEvent(event);
    // Clearing the pointer now makes isLoaded false at once and a later Unload by the opener do
    // nothing. The release itself waits for the event loop, because Qt is still working on this
    // window's close. A close that was not accepted leaves the window loaded.
    if (event->isAccepted() && carregada() == this) {
        carregada() = nullptr;
        QTimer::singleShot(0, this, [this] { LoadedForms::unload(this); });
    }
}

} // namespace wk
