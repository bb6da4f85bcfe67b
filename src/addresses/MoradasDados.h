#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

class Connection;

// What the address forms read and write, apart from their windows.
class MoradasDados
{
public:
    // One street of a postal code (TabPostal).
    struct Rua
    {
        qint32 NumRegisto = 0;
        QString Codigo;
        QString Descricao;
        QString Rua;
    };

    // The statements of this class, for the check of every form's SQL.
    static QStringList Instrucoes();

    // The TabPostal rows whose Codigo is strCodigoPostal exactly as given, in
    // ascending Rua; a null text reads as empty. Empty when the read fails.
    static QList<Rua> Ruas(Connection &conn, const QString &strCodigoPostal);
};

} // namespace wk
