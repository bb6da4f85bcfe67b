#pragma once

#include <stdexcept>
#include <QString>

namespace wk {

// A tax list of a client or supplier that the product taxes cannot read (a
// supplier's entry beyond position 20, or of one or two characters), or an
// entity kind other than "C" and "F". Raised before anything is written or
// summed; the message names the entity.
class ImpostosErro : public std::runtime_error
{
public:
    explicit ImpostosErro(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromStdString(what()); }
};

} // namespace wk
