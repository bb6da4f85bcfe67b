#pragma once

#include <QString>

#include <stdexcept>

namespace wk {

// A list too long for a list record of the data exchange: the record is
// abandoned and nothing is queued.
class ListaRegistoError : public std::runtime_error
{
public:
    ListaRegistoError(qsizetype linhas, qsizetype maximo);

    const QString &mensagem() const { return m_mensagem; }

    static const QString kMensagem; // "%1" the list's rows, "%2" the most a record takes

private:
    QString m_mensagem;
};

} // namespace wk
