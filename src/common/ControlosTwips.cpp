/*
 * Makes the standard controls of a form from positions and sizes given in twips. Each maker
 * creates its control as a child of pai, which then owns and deletes it, and leaves the conversion
 * to pixels to coloca; botao alone does no placing. Input controls get a "Tag" property of "1",
 * which botao sets only on request.
 */
#include "common/ControlosTwips.h"

#include "common/EDatas.h"
#include "common/Twips.h"
#include "common/Valor.h"
#include "platform/Money.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wk {

void ControlosTwips::coloca(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width),
                         Twips::toPixels(height));
}

QLabel *ControlosTwips::rotulo(QWidget *pai, const QString &texto, int left, int top, int width,
                               Qt::TextFormat formato)
{
    auto *label = new QLabel(texto, pai);
    label->setTextFormat(formato);
    // The height is fixed at 255 twips, which is 17 pixels at 96 dpi.
    coloca(label, left, top, width, 255);
    return label;
}

QLabel *ControlosTwips::descricao(QWidget *pai, const char *nome, int left, int top, int width, int height,
                                  int moldura)
{
    auto *label = new QLabel(pai);
    label->setObjectName(QString::fromLatin1(nome));
    // Plain text keeps a description containing something like <b> from being rendered as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(moldura);
    coloca(label, left, top, width, height);
    return label;
}

QLineEdit *ControlosTwips::caixa(QWidget *pai, const char *nome, int maximo, int left, int top, int width,
                                 int height)
{
    auto *box = new QLineEdit(pai);
    box->setObjectName(QString::fromLatin1(nome));
    // The limit also cuts longer text set by code, not just typing.
    box->setMaxLength(maximo);
    box->setProperty("Tag", QStringLiteral("1"));
    coloca(box, left, top, width, height);
    return box;
}

QPushButton *ControlosTwips::procura(QWidget *pai, const char *nome, const QString &texto, int left, int top,
                                     int width, int height)
{
    auto *button = new QPushButton(texto, pai);
    button->setObjectName(QString::fromLatin1(nome));
    // In a dialog, an auto-default button can be pressed by Enter while the focus is in another
    // control; turning this off prevents that.
    button->setAutoDefault(false);
    // The Tab key passes over the button, though a click still takes the focus from the box being
    // edited.
    button->setFocusPolicy(Qt::ClickFocus);
    coloca(button, left, top, width, height);
    return button;
}

EDatas *ControlosTwips::caixaData(QWidget *pai, const char *nome, int left, int top, int width, int height)
{
    auto *date = new EDatas(pai);
    date->setObjectName(QString::fromLatin1(nome));
    date->setProperty("Tag", QStringLiteral("1"));
    // The composite control and its inner text box both carry the mark, so code that meets either
    // one finds it.
    date->Text1->setProperty("Tag", QStringLiteral("1"));
    coloca(date, left, top, width, height);
    return date;
}

Valor *ControlosTwips::montante(QWidget *pai, const char *nome, int left, int top, int width, int height,
                                bool soLeitura)
{
    auto *amount = new Valor(pai);
    amount->setObjectName(QString::fromLatin1(nome));
    amount->setProperty("Tag", QStringLiteral("1"));
    amount->Text1->setProperty("Tag", QStringLiteral("1"));
    amount->setComprimento(18);
    amount->setDecimais(2);
    amount->setSeparador(QStringLiteral("."));
    // Comes after the length, decimals and separator, so the zero is given to a control that
    // already has its format.
    amount->setValor(Money());
    if (soLeitura) {
        amount->setLocked(true);
        // letra is a copy, so the bold reaches the control only through setFonte.
        QFont letra = amount->Fonte();
        letra.setBold(true);
        amount->setFonte(letra);
    }
    coloca(amount, left, top, width, height);
    return amount;
}

// The button comes back without a geometry, so the caller has to place it. With marcado false the
// "Tag" property stays unset and reads as an invalid QVariant.
QPushButton *ControlosTwips::botao(QWidget *pai, const char *nome, const QString &texto, bool marcado, bool negrito)
{
    auto *button = new QPushButton(texto, pai);
    button->setObjectName(QString::fromLatin1(nome));
    button->setAutoDefault(false);
    if (marcado)
        button->setProperty("Tag", QStringLiteral("1"));
    if (negrito) {
        QFont letra = button->font();
        letra.setBold(true);
        button->setFont(letra);
    }
    return button;
}

} // namespace wk
