/*
 * Selects a box's text when it gains the focus and runs its registered rule when the focus leaves
 * it for another control of the same form. For commands that move no focus, conclui() runs the
 * focused box's check on request. m_caixaActiva ties each departure to the box last entered.
 */
#include "agency/VigiaCaixas.h"

#include "common/EDatas.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace wk {

VigiaCaixas::VigiaCaixas(QWidget *form)
    : m_form(form)
{
}

void VigiaCaixas::selecionaAoFocar(QLineEdit *caixa)
{
    m_selecionaveis.insert(caixa);
    caixa->installEventFilter(this);
}

void VigiaCaixas::aoSair(QLineEdit *caixa, std::function<void()> regra)
{
    m_regras.insert(caixa, std::move(regra));
    caixa->installEventFilter(this);
}

void VigiaCaixas::vigia(QLineEdit *caixa, std::function<void()> regra)
{
    // Both calls install the same filter object, which Qt keeps only once per box, so the rule is
    // not doubled.
    selecionaAoFocar(caixa);
    aoSair(caixa, std::move(regra));
}

void VigiaCaixas::aoConcluir(QWidget *caixa, std::function<bool()> verificacao)
{
    // Installs no event filter: this check runs only through conclui().
    m_verificacoes.insert(caixa, std::move(verificacao));
}

void VigiaCaixas::aoConcluirData(EDatas *data)
{
    aoConcluir(data->Text1, [data] { return aceita(data->Text1, [data] { data->ValidaData(); }); });
}

bool VigiaCaixas::conclui()
{
    QWidget *foco = QApplication::focusWidget();
    if (!foco || m_suspensa || !m_form->isAncestorOf(foco))
        return true;
    // A check given to aoConcluir takes precedence over the leaving rule, whose verdict has to be
    // read through aceita().
    if (const std::function<bool()> verificacao = m_verificacoes.value(foco))
        return verificacao();
    const std::function<void()> regra = m_regras.value(foco);
    auto *caixa = qobject_cast<QLineEdit *>(foco);
    return !regra || !caixa || aceita(caixa, regra);
}

bool VigiaCaixas::aceita(QLineEdit *caixa, const std::function<void()> &regra)
{
    // A rule refuses by emptying the box: "99" turned into "" gives false, while a box blank
    // beforehand is accepted.
    const bool tinhaTexto = !caixa->text().trimmed().isEmpty();
    regra();
    return !tinhaTexto || !caixa->text().trimmed().isEmpty();
}

bool VigiaCaixas::eventFilter(QObject *watched, QEvent *event)
{
    auto *caixa = qobject_cast<QLineEdit *>(watched);
    if (!caixa || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return false;

    const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
    if (event->type() == QEvent::FocusIn) {
        m_caixaActiva = caixa;
        if (m_selecionaveis.contains(caixa)) {
            // Select the whole text once the change of focus is over.
            QPointer<QLineEdit> guarda(caixa);
            // Selecting at once would be undone by the mouse press that gave the focus; by the
            // time this runs, the focus may have moved on.
            QTimer::singleShot(0, caixa, [guarda] {
                if (guarda && guarda->hasFocus())
                    guarda->selectAll();
            });
        }
    } else if (caixa == m_caixaActiva && !m_suspensa && motivo != Qt::ActiveWindowFocusReason
               && motivo != Qt::PopupFocusReason) {
        // The control taking the focus already has it: the rule runs when
        // it is another control of the form, and the focus goes on wherever
        // it was going unless the rule moves it.
        QWidget *destino = QApplication::focusWidget();
        if (destino && destino != caixa && m_form->isAncestorOf(destino)) {
            // Cleared before the rule runs, so focus changes the rule causes do not start it again
            // for this departure.
            m_caixaActiva = nullptr;
            if (const std::function<void()> regra = m_regras.value(caixa))
                regra();
        }
    }
    return false;
}

} // namespace wk
