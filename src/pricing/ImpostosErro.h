#pragma once

#include <stdexcept>
#include <QString>

namespace wk {

// A tax list of a client or supplier that the product taxes cannot read (a
// supplier's entry beyond position 20, or of one or two characters), an
// entity kind other than "C" and "F", or a sale price list outside 1 to 7.
// Raised before anything is written or summed; the message names the entity
// or the price list.
class ImpostosErro : public std::runtime_error
{
public:
    explicit ImpostosErro(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}
    QString mensagem() const { return QString::fromStdString(what()); }
};

} // namespace wk
