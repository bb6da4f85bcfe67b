#pragma once

#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace wk {

class EDatas;
class Valor;

// Makes the small controls of the forms, laid out in twips as the
// forms were designed. Every maker takes the parent first, then the control's
// object name, its text, its maximum length, and last its place and size.
class ControlosTwips
{
public:
    // Places a control at left/top with width/height, all in twips.
    static void coloca(QWidget *control, int left, int top, int width, int height);
    // A caption label, 255 twips high, shown in `formato`.
    static QLabel *rotulo(QWidget *pai, const QString &texto, int left, int top, int width,
                          Qt::TextFormat formato);
    // A named description label in plain text with the frame `moldura`
    // (QFrame shape | shadow).
    static QLabel *descricao(QWidget *pai, const char *nome, int left, int top, int width, int height,
                             int moldura);
    // A tagged text box taking at most `maximo` characters.
    static QLineEdit *caixa(QWidget *pai, const char *nome, int maximo, int left, int top, int width, int height);
    // A browse button, untagged: it takes the focus only when clicked, so
    // Enter and Tab go from box to box.
    static QPushButton *procura(QWidget *pai, const char *nome, const QString &texto, int left, int top, int width,
                                int height);
    // A tagged date box (the box and its text).
    static EDatas *caixaData(QWidget *pai, const char *nome, int left, int top, int width, int height);
    // A tagged amount box of 18 characters, 2 decimals and "." grouping,
    // holding zero; a read-only one is locked and shown in bold.
    static Valor *montante(QWidget *pai, const char *nome, int left, int top, int width, int height, bool soLeitura);
    // A push button that is not the default; tagged when `marcado`, in bold
    // when `negrito`. The form places it.
    static QPushButton *botao(QWidget *pai, const char *nome, const QString &texto, bool marcado, bool negrito);
};

} // namespace wk
