#pragma once

#include <QDate>
#include <QString>

namespace wk {

// The guide open in the delivery guide form, as its dialogs (the lines, the
// closing and printing) receive it from that form: the guide's number, its
// client's code and its issue date.
struct GuiaGeneros
{
    QString numero;
    QString cliente;
    QDate data;
};

} // namespace wk
