#include "common/LimiteDigitacao.h"

#include <QLineEdit>

#include <memory>

namespace wk {

void LimiteDigitacao::aplica(QLineEdit *caixa, int maximo)
{
    // The length before the user's edit: a text the program set longer than
    // the limit may still be shortened or changed in place, never lengthened.
    auto anterior = std::make_shared<int>(int(caixa->text().size()));
    QObject::connect(caixa, &QLineEdit::textChanged, caixa, [caixa, anterior] {
        if (!caixa->isModified())
            *anterior = int(caixa->text().size());
    });
    // textEdited comes from the user's edits only; what went past the limit
    // is taken back and the cursor stays where the edit left it.
    QObject::connect(caixa, &QLineEdit::textEdited, caixa, [caixa, maximo, anterior](const QString &texto) {
        const int limite = qMax(maximo, *anterior);
        if (texto.size() > limite) {
            const int cursor = caixa->cursorPosition();
            const int excesso = int(texto.size()) - limite;
            const int inicio = qMax(0, cursor - excesso);
            QString limitado = texto;
            limitado.remove(inicio, cursor - inicio);
            if (limitado.size() > limite)
                limitado.truncate(limite);
            caixa->setText(limitado);
            caixa->setCursorPosition(qMin(inicio, int(limitado.size())));
        }
        *anterior = int(caixa->text().size());
    });
}

} // namespace wk
