#pragma once

#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class QComboBox;

namespace wk {

// The coded drop-down: shows the captions of a coded list
// ("R:Receita;D:Despesa;": key, ":", caption, each entry ended by ";") and is
// read and written by key. Nothing is trimmed; text after the last ";" is
// not an entry; entries with the same key are all shown and a key finds the
// first of them; keys are matched without regard to case.
class SelOpta : public QWidget
{
    Q_OBJECT
public:
    explicit SelOpta(QWidget *parent = nullptr);

    QString Lista() const { return m_lista; }
    // Stores the list and loads it, selecting its first line. An empty text
    // changes nothing but Lista itself. Returns false for a malformed list:
    // an entry without ":" (the lines before it stay loaded, none is
    // selected) or a non-empty text without any ";" (the drop-down is left
    // empty).
    bool setLista(const QString &vNewValue);

    // The key of the selected line; empty with no selection or no list.
    QString Chave() const;
    // Selects the first line whose key equals `vNewValue` (any case) and sets
    // Found; an unknown key selects the first line with Found false. Returns
    // false when no list was loaded or the drop-down has no lines.
    bool setChave(const QString &vNewValue);
    bool Found() const { return m_found; }

    QFont Fonte() const;
    void setFonte(const QFont &NewFont);
    void Refresh() { update(); }

    // The form's stored settings: "Lista" (""), "Enabled" (true), "Fonte"
    // (the drop-down's font); names matched without regard to case. Writing
    // gives only the values that differ from their defaults, and the font.
    bool ReadProperties(const QVariantMap &properties);
    QVariantMap WriteProperties() const;

    QComboBox *Combo1 = nullptr;

signals:
    // Every key press in the drop-down; 0 swallows the key, another code
    // types that character instead.
    void KeyPress(int &KeyAscii);
    // A line was picked or selected by a load or by Chave.
    void SelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool CarregaLista(const QString &text);
    void selectLine(int line);

    QString m_lista;
    QStringList m_keys;     // index 0 empty; entry i at index i
    QStringList m_captions; // the same
    bool m_loaded = false;
    bool m_found = false;
};

} // namespace wk
