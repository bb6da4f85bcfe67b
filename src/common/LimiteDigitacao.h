#pragma once

class QLineEdit;

namespace wk {

// Limits what the user types or pastes into a text box to a number of
// characters, while the program may still set a longer text (which
// QLineEdit::setMaxLength would cut). The user may shorten or change in place
// a text longer than the limit, never lengthen it.
class LimiteDigitacao
{
public:
    static void aplica(QLineEdit *caixa, int maximo);
};

} // namespace wk
