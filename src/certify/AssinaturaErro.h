#pragma once

#include "platform/ErrorInfo.h"

#include <stdexcept>

namespace wk {

// A signature that could not be made: no key, a key file others can read, a
// malformed or inconsistent key, a failing signer. Carries the number and
// description the error box shows; the description never holds a key part.
class AssinaturaErro : public std::runtime_error
{
public:
    static constexpr long kNumero = 5; // invalid procedure call or argument
    explicit AssinaturaErro(const QString &descricao);

    const ErrorInfo &error() const { return m_error; }

private:
    ErrorInfo m_error;
};

} // namespace wk
