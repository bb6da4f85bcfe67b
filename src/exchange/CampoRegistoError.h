#pragma once

#include <QString>

#include <stdexcept>

namespace wk {

// A value that does not fit its right-aligned field of a data-exchange
// record: the record is abandoned and nothing is queued.
class CampoRegistoError : public std::runtime_error
{
public:
    CampoRegistoError(const QString &valor, int largura);

    const QString &mensagem() const { return m_mensagem; }

    static const QString kMensagem; // "%1" the value (its first 40 characters), "%2" the width

private:
    QString m_mensagem;
};

} // namespace wk
