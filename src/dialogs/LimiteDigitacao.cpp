#include "dialogs/LimiteDigitacao.h"

#include <QLineEdit>

namespace wk {

void LimiteDigitacao::aplica(QLineEdit *caixa, int maximo)
{
    // textEdited comes from the user's edits only; what went past the limit
    // is taken back and the cursor stays where the edit left it.
    QObject::connect(caixa, &QLineEdit::textEdited, caixa, [caixa, maximo](const QString &texto) {
        if (texto.size() <= maximo)
            return;
        const int cursor = caixa->cursorPosition();
        const int excesso = int(texto.size()) - maximo;
        const int inicio = qMax(0, cursor - excesso);
        QString limitado = texto;
        limitado.remove(inicio, cursor - inicio);
        if (limitado.size() > maximo)
            limitado.truncate(maximo);
        caixa->setText(limitado);
        caixa->setCursorPosition(qMin(inicio, int(limitado.size())));
    });
}

} // namespace wk
