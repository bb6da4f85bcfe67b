#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace wk {

// Where a lookup writes a value: a control (its text: a label's caption, a
// line edit's or combo box's text, any widget's "text" property) or a
// variable of the caller (a QVariant that takes the value itself). An empty
// target reads "" and ignores writes.
//
// The code box, the description control and a member's further boxes are
// targets, so a caller may hand a variable where a form has no control
// (a bonus amount, a contract's subject, a print model's values).
class LookupAlvo
{
public:
    LookupAlvo() = default;
    LookupAlvo(std::nullptr_t) {}
    LookupAlvo(QWidget *controlo) : m_controlo(controlo) {}
    LookupAlvo(QVariant *variavel) : m_variavel(variavel) {}

    bool isNull() const { return !m_controlo && !m_variavel; }
    // The control, or nullptr for a variable.
    QWidget *controlo() const { return m_controlo; }
    QVariant *variavel() const { return m_variavel; }

    // The control's text, or the variable's value as text.
    QString texto() const;
    // A control takes the value's text; a variable the value itself.
    void define(const QVariant &valor) const;
    // The control repainted at once (nothing for a variable).
    void repinta() const;
    // The focus put on the control when it can take it.
    void foca() const;

private:
    QWidget *m_controlo = nullptr;
    QVariant *m_variavel = nullptr;
};

} // namespace wk
