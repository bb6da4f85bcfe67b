#pragma once

#include "platform/Money.h"

#include <QFont>
#include <QVariantMap>
#include <QWidget>

class QToolButton;

namespace wk {

class Valor;

// The integer box: an amount box showing no decimals (1234 shows as 1,234)
// with a spinner beside it that steps the number by 1 between Minimo and
// Maximo. A number typed outside the range stays while the focus is in the
// box and is brought back to the nearer limit when the box is left.
class Inteiro : public QWidget
{
    Q_OBJECT
public:
    explicit Inteiro(QWidget *parent = nullptr);

    // The amount box's value, rounded to 0 decimals.
    Money valor() const;
    void setValor(Money vNewValue);
    bool Acesso() const { return isEnabled(); }
    void setAcesso(bool vNewValue) { setEnabled(vNewValue); }
    long BackCor() const;
    void setBackCor(long vNewValue);
    long ForeCor() const;
    void setForeCor(long vNewValue);
    QFont Fonte() const;
    void setFonte(const QFont &vNewValue);
    qint16 Maximo() const { return m_maximo; }
    void setMaximo(qint16 vNewValue) { m_maximo = vNewValue; }
    qint16 Minimo() const { return m_minimo; }
    void setMinimo(qint16 vNewValue) { m_minimo = vNewValue; }
    void Refresh() { update(); }

    // The spinner's Down and Up: one less (while above Minimo) or one more
    // (while below Maximo); Change is raised either way.
    void StepDown();
    void StepUp();

    // The form's stored settings, names matched without regard to case:
    // "valor" (0), "Acesso" (true), "Enabled" (true), "backcor" (0xFFFFFF),
    // "forecor" (0), "Maximo" (10), "Minimo" (0), "fonte" (the box's font).
    // Writing gives the first five only when they differ from those
    // defaults, and "fonte", "Maximo" and "Minimo" always.
    void ReadProperties(const QVariantMap &properties);
    QVariantMap WriteProperties() const;

    Valor *Valor1 = nullptr;
    QToolButton *UpButton = nullptr;   // the spinner's upper half
    QToolButton *DownButton = nullptr; // and its lower half

signals:
    // After every step of the spinner or of the Up and Down keys, whether or
    // not the number moved.
    void Change();
    // Enter in the box, with 13.
    void KeyPress(int &KeyAscii);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void leave();
    void write(Money value);

    qint16 m_maximo = 10;
    qint16 m_minimo = 0;
};

} // namespace wk
