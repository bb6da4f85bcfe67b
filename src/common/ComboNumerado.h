#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

class QComboBox;

namespace wk {

// The pattern of the month and weekday drop-downs: a pick-only drop-down of
// fixed lines, line i (0-based) carrying the number i + 1, read and written
// as that number. Nothing is selected until a number is written or the
// form's settings are read.
class ComboNumerado : public QWidget
{
    Q_OBJECT
public:
    // The number of the selected line; empty with no line selected.
    QVariant Numero() const;
    // A value that is no number, below 0 or above the highest number counts
    // as 0; 0 and 1 select the first line, any other v line v - 1 rounded
    // half to even (2.5 selects the third line).
    void setNumero(const QVariant &vNewValue);
    // The caption of the selected line; empty with no line selected.
    QVariant Legenda() const;

    long ForeCor() const { return m_foreCor; }
    void setForeCor(long vNewValue);
    long BackCor() const { return m_backCor; }
    void setBackCor(long vNewValue);
    bool Acesso() const { return isEnabled(); }
    void setAcesso(bool vNewValue) { setEnabled(vNewValue); }
    QFont Fonte() const;
    void setFonte(const QFont &NewFont);
    void Refresh() { update(); }

    // The number the control stands at by default: today's.
    virtual int NumeroDeHoje() const = 0;

    // The form's stored settings, names matched without regard to case and
    // read in this order: the number (today's), "ForeCor" (0), "BackCor"
    // (16777215), "Acesso" (true), "Enabled" (true, applied after Acesso),
    // "Fonte" (the drop-down's font). Writing gives what differs from those
    // defaults (the number against today's), and the font as "fonte".
    void ReadProperties(const QVariantMap &properties);
    QVariantMap WriteProperties() const;

    QComboBox *Combo1 = nullptr;

signals:
    // Every key press in the drop-down; 0 swallows the key, another code
    // types that character instead.
    void KeyPress(int &KeyAscii);

protected:
    ComboNumerado(const QStringList &captions, const QString &numberName, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paint();

    QString m_numberName;
    long m_foreCor = 0;
    long m_backCor = 0xFFFFFF;
};

} // namespace wk
