#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QSet>

#include <functional>

class QLineEdit;
class QWidget;

namespace wk {

class EDatas;

// Watches the text boxes of a form for what leaving them does, as the
// desktop's LostFocus events did: a box's rule runs when the focus leaves it
// for another control of the same form. Going to another window (a message,
// a pop-up, another form) runs nothing yet, and neither does a box left
// while a rule or a command holds the watch off (suspende), nor a box that
// only had the focus on its way elsewhere.
//
// An access key moves no focus, so a command first completes the box
// holding the focus (conclui), as leaving it would, and stops when that box
// refuses what it holds.
//
// A form keeps its watch as a member (never as a child object), so that no
// rule runs while the form is being destroyed:
//
//     VigiaCaixas m_caixas{this};                    // in the form's class
//     m_caixas.vigia(txtCliente, [this] { txtCliente_Validate(); });
//     if (!m_caixas.conclui()) return;                 // first in a command
//     const auto validando = m_caixas.suspende();      // around a lookup
class VigiaCaixas : public QObject
{
    Q_OBJECT

public:
    explicit VigiaCaixas(QWidget *form);

    // The box selects its whole text once the change of focus that brought
    // the focus to it is over.
    void selecionaAoFocar(QLineEdit *caixa);
    // `regra` runs when the focus leaves the box for another control of the
    // form.
    void aoSair(QLineEdit *caixa, std::function<void()> regra);
    // Both: the whole text selected on coming in, `regra` on leaving.
    void vigia(QLineEdit *caixa, std::function<void()> regra);
    // How a command completes the box when it holds the focus: `verificacao`
    // does what leaving it would and answers whether the box accepts. Without
    // it a box with a rule runs its rule, and accepts unless the rule emptied
    // it (aceita).
    void aoConcluir(QWidget *caixa, std::function<bool()> verificacao);
    // A date box (it checks itself when left): a command completes it as
    // leaving it does, and stops when it refused the date typed.
    void aoConcluirData(EDatas *data);

    // Completes the box holding the focus, as leaving it would; false when
    // it refuses. True when the focus is in no box with a rule, or while the
    // watch is held off.
    bool conclui();

    // Runs a box's rule and answers whether the box accepted what it held:
    // a rule refuses by emptying the box of the text it had (as a lookup
    // does with a code it does not find).
    static bool aceita(QLineEdit *caixa, const std::function<void()> &regra);

    // Holds the watch off while the guard lives (a rule's own lookup, a
    // command that moves the focus itself).
    [[nodiscard]] QScopedValueRollback<bool> suspende() { return QScopedValueRollback<bool>(m_suspensa, true); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
    QSet<QObject *> m_selecionaveis;
    QHash<QObject *, std::function<void()>> m_regras;
    QHash<QObject *, std::function<bool()>> m_verificacoes;
    // The box that took the focus, whose leaving runs its rule.
    QPointer<QLineEdit> m_caixaActiva;
    bool m_suspensa = false;
};

} // namespace wk
