#pragma once

#include <QDialog>
#include <QMap>

class QFrame;
class QLineEdit;
class QPushButton;

namespace wk {

// The on-screen keyboard: the user builds a text with large keys (numeric
// pad, letters, symbols, the accents "´", "`" and "~", space, backspace,
// caps lock and a stored remark) and confirms it with "Enter". Accents
// combine with the capital vowel typed next (only while caps lock is on).
class frmTeclado : public QDialog
{
    Q_OBJECT
public:
    explicit frmTeclado(QWidget *parent = nullptr);

    // Shows the keyboard modally (the numeric pad alone when asked; "*" for
    // every character in password mode) and returns the text built; an
    // empty text when nothing was typed or the window was closed otherwise.
    static QString Teclado(bool blnPassword, bool blnApenasTecladoNumerico = false);

    void prepara(bool blnPassword, bool blnApenasTecladoNumerico);
    // Types one key's text into the result: upper or lower case by caps
    // lock, accented by a pending accent, which is then cleared.
    void CarregaLetra(QString &strLetra);
    // The text built, once the window has hidden itself.
    QString resposta() const;

    // The keys by name ("cmd7", "cmdQ", "cmdÇ", "cmdAcentoDir", ...).
    QPushButton *tecla(const QString &name) const { return m_teclas.value(name); }

    QFrame *fraNumeros = nullptr;
    QFrame *fraLetras = nullptr;
    QLineEdit *txtResultado = nullptr;
    QPushButton *cmdEnter = nullptr;
    QPushButton *cmdBack = nullptr;
    QPushButton *cmdEspaco = nullptr;
    QPushButton *chkCapsLock = nullptr;
    QPushButton *cmdTemplates = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    QPushButton *key(QWidget *frame, const QString &name, const QString &caption, int left, int top,
                     int width, int height, const QFont &font);
    void typingKey(QPushButton *button);
    void accentKey(QPushButton *button);
    void pintaCapsLock();
    void cmdBack_Click();
    void cmdTemplates_Click();
    void cmdEnter_Click();

    QMap<QString, QPushButton *> m_teclas;
    QString m_acento;
    bool m_fechado = false;
};

} // namespace wk
