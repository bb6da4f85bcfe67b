#pragma once

#include "platform/Money.h"

#include <QVariant>
#include <QVariantMap>
#include <QWidget>

class QLineEdit;

namespace wk {

// The amount box: holds an amount, shows it right-aligned with thousands
// grouping and `Decimais` decimals while the focus is elsewhere, and switches
// to a plain editable form (digits, "-" and "." as the decimal point) when
// the focus enters. Only the characters of a number can be typed; the value
// is read again from the text at every key release, and a number above
// 922,337,203,685,477 is refused with a message.
//
// The text is read in the form it stands in: the editing form as typed, the
// shown form (after Enter, or a value written while the focus is in the box)
// without its grouping and with its own decimal separator, so the box never
// holds another amount than the one it shows. Ctrl+A selects the whole text.
class Valor : public QWidget
{
    Q_OBJECT
public:
    static constexpr long kSystemWindowColour = 0x80000005L;
    static constexpr long kSystemWindowTextColour = 0x80000008L;

    explicit Valor(QWidget *parent = nullptr);

    QVariant Comprimento() const { return m_comprimento; }
    void setComprimento(const QVariant &vNewValue);
    QVariant Decimais() const { return m_decimais; }
    // A value that is no number counts as 0; formats the text.
    void setDecimais(const QVariant &vNewValue);
    // The held amount rounded to Decimais by the nearest-value mode.
    Money valor() const;
    // Stores the amount unrounded and formats the text.
    void setValor(Money vNewValue);
    // The held amount as read or assigned, not rounded.
    Money heldValue() const { return m_valor; }
    // The text of the last formatting (writing it has no effect).
    QVariant Texto() const { return m_texto; }
    void setTexto(const QVariant &) {}
    QVariant Separador() const { return m_separador; }
    void setSeparador(const QVariant &vNewValue);
    QString SepMilhares() const { return m_sepMilhares; }
    // Takes effect at the next formatting.
    void setSepMilhares(const QString &vNewValue) { m_sepMilhares = vNewValue; }
    long ForeCor() const { return m_foreCor; }
    void setForeCor(long vNewValue);
    long BackCor() const { return m_backCor; }
    void setBackCor(long vNewValue);
    QFont Fonte() const;
    void setFonte(const QFont &NewFont);
    bool Acesso() const { return isEnabled(); }
    void setAcesso(bool vNewValue) { setEnabled(vNewValue); }
    bool Locked() const;
    void setLocked(bool vNewValue);

    void Refresh() { update(); }
    void SelCtrl();
    // Entering the box: a shown text turns into the editing form, and the
    // whole text is selected. A host that writes the value while the user is
    // in the box calls it to keep the editing form.
    void enterField();

    // The form's stored settings, names matched without regard to case (see
    // the defaults in Valor.cpp). Writing gives only what differs from the
    // defaults, and the font.
    void ReadProperties(const QVariantMap &properties);
    QVariantMap WriteProperties() const;

    QLineEdit *Text1 = nullptr;

signals:
    void Enter();
    void KeyPress(int &KeyAscii);
    void KeyDown(int &KeyCode, int &Shift);
    void KeyUp(int &KeyCode, int &Shift);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void format();
    // The shown text in the editing form: the thousands separator dropped,
    // the decimal separator turned into ".".
    QString editingText(const QString &shown) const;
    // False when the box takes the key itself (a refused key, Ctrl+A).
    bool keyPress(QKeyEvent *event);
    void keyRelease(QKeyEvent *event);
    void refuse();

    Money m_valor;
    int m_decimais = 0;
    QVariant m_comprimento = 10;
    QString m_texto;
    // The text stands in the editing form (entered and not formatted since).
    bool m_editing = false;
    QString m_separador;
    QString m_sepMilhares;
    long m_foreCor = kSystemWindowTextColour;
    long m_backCor = kSystemWindowColour;
};

} // namespace wk
