/*
 * Creates the controls of the eight reference rows and runs their lookups. The loop index ties the
 * four control arrays to CamposReferencia::campos(), and a property on each box carries that index
 * to the event filter. Leaving a box checks its code through Sai, while its button browses through
 * Procura. Both paths share the suspenso flag, which keeps focus changes made during a lookup from
 * starting another.
 */
#include "dialogs/LinhasReferencia.h"

#include "common/ControlosTwips.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/LimiteDigitacao.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wk {

namespace {

// Positions and sizes in twips, shared by every row; only the top changes from one row to the
// next.
constexpr int kEsquerdaNome = 120;
constexpr int kEsquerdaCaixa = 1560;
constexpr int kLarguraCaixa = 2200;
constexpr int kEsquerdaBotao = 3795;
constexpr int kEsquerdaDescricao = 4150;
constexpr int kLarguraDescricao = 3000;
constexpr int kAltura = 315;

const char *const kCampo = "campoReferencia";

} // namespace

// The dialog is the parent of this object and of the controls, so Qt destroys them with it.
LinhasReferencia::LinhasReferencia(QWidget *dialogo, int topoTwips)
    : QObject(dialogo)
{
    const auto &campos = CamposReferencia::campos();
    for (int i = 0; i < CamposReferencia::kNumCampos; ++i) {
        const CamposReferencia::Campo &c = campos[i];
        // With topoTwips 240, row 0 sits at 240 and row 3 at 240 + 3 × 400 = 1440.
        const int topo = topoTwips + i * kAlturaLinhaTwips;

        nomes[i] = new QLabel(c.nomeFixo, dialogo);
        nomes[i]->setObjectName(c.nome);
        ControlosTwips::coloca(nomes[i], kEsquerdaNome, topo + 30, kEsquerdaCaixa - kEsquerdaNome - 60, 255);

        caixas[i] = new QLineEdit(dialogo);
        caixas[i]->setObjectName(c.caixa);
        caixas[i]->setProperty("Tag", QStringLiteral("1"));
        // Read back by eventFilter to know which field a focus event belongs to.
        caixas[i]->setProperty(kCampo, i);
        // Limits typing only: a code set by the program is kept whole.
        LimiteDigitacao::aplica(caixas[i], c.largura);
        ControlosTwips::coloca(caixas[i], kEsquerdaCaixa, topo, kLarguraCaixa, kAltura);
        caixas[i]->installEventFilter(this);

        botoes[i] = new QPushButton(QStringLiteral("..."), dialogo);
        botoes[i]->setObjectName(c.botao);
        botoes[i]->setProperty("Tag", QStringLiteral("0"));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a code
        // box could then press a browse button.
        botoes[i]->setAutoDefault(false);
        // A click leaves the box's text to the button, not to a check.
        botoes[i]->setFocusPolicy(Qt::NoFocus);
        ControlosTwips::coloca(botoes[i], kEsquerdaBotao, topo, 315, kAltura);
        connect(botoes[i], &QPushButton::clicked, this, [this, i] { Procura(i); });

        descricoes[i] = new QLabel(dialogo);
        descricoes[i]->setObjectName(c.descricao);
        // Descriptions are data; plain text keeps one that looks like markup from being rendered
        // as such.
        descricoes[i]->setTextFormat(Qt::PlainText);
        descricoes[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        ControlosTwips::coloca(descricoes[i], kEsquerdaDescricao, topo, kLarguraDescricao, kAltura);
    }
    // Chains the boxes alone, top to bottom; the buttons take no focus.
    for (int i = 1; i < CamposReferencia::kNumCampos; ++i)
        QWidget::setTabOrder(caixas[i - 1], caixas[i]);
}

void LinhasReferencia::NomesAtributos()
{
    const auto &nomesEmpresa = Session::instance().strNomesAtributos;
    // The company's names start at slot 1, so row 0 takes slot 1 and row 6 takes slot 7. The
    // supplier row keeps its fixed caption.
    for (int i = 0; i < 7; ++i)
        nomes[i]->setText(nomesEmpresa[i + 1]);
}

CamposReferencia::Codigos LinhasReferencia::codigos() const
{
    CamposReferencia::Codigos valores;
    for (int i = 0; i < CamposReferencia::kNumCampos; ++i)
        valores[i] = caixas[i]->text();
    return valores;
}

void LinhasReferencia::Sai(int campo)
{
    const CamposReferencia::Campo &c = CamposReferencia::campos()[campo];
    c.lookup(caixas[campo], descricoes[campo], false, c.vazio);
}

// Checks the fields in table order with the leave handling suspended, as the lookups may move the
// focus. The earlier value of the flag is put back, so a call made while it was already set does
// not clear it.
void LinhasReferencia::SaiTodos()
{
    const bool antes = suspenso;
    suspenso = true;
    for (int i = 0; i < CamposReferencia::kNumCampos; ++i) {
        QPointer<QLineEdit> guarda(caixas[i]);
        Sai(i);
        if (!guarda)
            break;
    }
    suspenso = antes;
}

void LinhasReferencia::Procura(int campo)
{
    const CamposReferencia::Campo &c = CamposReferencia::campos()[campo];
    const bool antes = suspenso;
    // The search window takes the focus from the dialog; suspending the leave check keeps the
    // browse from also validating the half-typed code.
    suspenso = true;
    c.lookup(caixas[campo], descricoes[campo], true, c.vazio);
    suspenso = antes;
}

bool LinhasReferencia::eventFilter(QObject *watched, QEvent *event)
{
    auto *caixa = qobject_cast<QLineEdit *>(watched);
    if (caixa) {
        const int campo = caixa->property(kCampo).toInt();
        if (event->type() == QEvent::FocusIn) {
            QPointer<QLineEdit> guarda(caixa);
            // Selection waits until the focus event is over, since a mouse click that gave the
            // focus would otherwise place the cursor and drop the selection. The focus is tested
            // again because it may have moved on.
            QTimer::singleShot(0, this, [guarda] {
                if (guarda && guarda->hasFocus())
                    EDiv::Sel(guarda);
            });
        } else if (event->type() == QEvent::FocusOut && !suspenso) {
            // Only a focus that went to another control of the window.
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            // Switching to another window or opening a popup, such as the context menu, does not
            // count as leaving the field, nor does hiding the dialog.
            if (caixa->window()->isVisible() && motivo != Qt::ActiveWindowFocusReason &&
                motivo != Qt::PopupFocusReason) {
                suspenso = true;
                Sai(campo);
                suspenso = false;
            }
        }
    }
    // The event is only observed here; the box still gets it for its own focus handling.
    return QObject::eventFilter(watched, event);
}

} // namespace wk
