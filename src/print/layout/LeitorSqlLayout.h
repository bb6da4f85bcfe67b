#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace wk {

// Reads a text of a layout that goes into a statement (its joins, its order,
// a field's expression) into its parts: words, qualified names, values and
// operators. Anything else (a quote left open, a comment, ";", a double
// quote, a bracket, a marker) makes the text unreadable, so that what the
// callers rebuild from the parts is all there is of it.
class LeitorSqlLayout
{
public:
    enum class Tipo
    {
        Palavra,  // letters, digits and "_": a word of the clause or a plain name
        Nome,     // such words joined by ".": a qualified name
        Valor,    // a quoted text or a number
        Operador, // <= >= <> != = < > || + - * / ( ) ,
    };

    struct Parte
    {
        Tipo tipo;
        // The word, name or operator as written; for a number its digits
        // (and decimals); empty for a quoted text.
        QString texto;
        // A value's value: the quoted text without its quotes (inner quotes
        // single again) as a QString, a whole number as qlonglong, one with
        // decimals as double.
        QVariant valor;

        bool textoCitado() const { return tipo == Tipo::Valor && valor.typeId() == QMetaType::QString; }
        bool operador(QLatin1StringView o) const { return tipo == Tipo::Operador && texto == o; }
    };

    // The parts of `texto`, in order; none when it holds anything else.
    static std::optional<QList<Parte>> partes(const QString &texto);
};

} // namespace wk
