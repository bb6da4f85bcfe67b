#pragma once

#include <QVariantMap>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace wk {

// The date box: the user types digits and dashes; Enter, Escape or leaving
// the box completes what was typed into a day-month-year date, taking the
// missing parts from today, checks it, keeps it as "dd-mm-yyyy" in Conteudo
// and shows it as "dd-mmm-yyyy". The spinner and the Up and Down keys move
// the date one day. An invalid date gives "Data Inválida !", empties the box
// and returns the focus to it.
//
// The box is never narrower than the widest date it shows in its font, nor
// lower than 315 twips: the text field takes the height and the width left
// of the spinner, which stands at the right.
class EDatas : public QWidget
{
    Q_OBJECT
public:
    explicit EDatas(QWidget *parent = nullptr);

    QString Conteudo() const { return m_conteudo; }
    // A value that is neither blank nor a date gives the message and an empty
    // box; otherwise it is completed as if typed.
    void setConteudo(const QString &vNewValue);
    bool DataSys() const { return m_dataSys; }
    // True shows today, now and every time the box is shown.
    void setDataSys(bool vNewValue);
    QFont Fonte() const;
    void setFonte(const QFont &vNewValue);
    // "05 de Março de 2011"; empty while Conteudo is no date.
    QString LongData() const;
    void Refresh() { update(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Completes and checks the typed text (see the table in EDatas.cpp).
    void ValidaData();

    // The form's stored settings: "DataSys" (false), "Conteudo" (""),
    // "Enabled" (true), "Fonte" (the field's font); names matched without
    // regard to case. Writing gives what differs from the defaults, and the
    // font.
    void ReadProperties(const QVariantMap &properties);
    QVariantMap WriteProperties() const;

    QLineEdit *Text1 = nullptr;
    QToolButton *UpButton = nullptr;   // the spinner's upper half
    QToolButton *DownButton = nullptr; // and its lower half

signals:
    // Enter (13) or Escape (27), after the completion; the key is dropped
    // afterwards whatever the host did with it.
    void KeyPress(int &KeyAscii);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refuse();
    void leave();
    void step(int days);
    void display(const QString &conteudo);
    // Keeps the box at least minimumSizeHint() large.
    void fitTheDate();

    QString m_conteudo;
    bool m_dataSys = false;
};

} // namespace wk
