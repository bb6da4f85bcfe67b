#pragma once

#include "print/layout/ExpressaoLayout.h"

#include <QString>
#include <QVariantList>

namespace wk {

class SqlDialect;

// The texts a layout keeps for its queries (PDocumentos' MainTable,
// MainTable2, ligacoes, ligacoes2 and Ordem2, PCampos' fieldid), checked
// before any of them is placed in a statement. A text that is more than
// names, the words and operators of its clause and values (for a field, what
// its expression may hold) throws DatabaseError, so the print reports the
// layout as badly configured and runs nothing.
class TextoSqlLayout
{
public:
    // A table: the name trimmed, as SqlIdentifier accepts it (a plain or a
    // qualified name).
    static QString tabela(const QString &nome);

    // A field item's expression written for the engine of `dialecto`
    // (ExpressaoLayout: columns, values, operators, CASE and a fixed list of
    // functions); a column alone as given. `tipoColuna` tells the type of a
    // column where the writing needs it.
    static QString campo(const QString &expressao, const SqlDialect &dialecto,
                         const ExpressaoLayout::TipoColuna &tipoColuna);

    // The joins written after the main table: each join is
    //   [INNER | LEFT | RIGHT | FULL | OUTER | CROSS ...] JOIN table [ON condition]
    // where the condition is made of qualified columns (table.column), the
    // operators = <> != < <= > >= + - * / || and parentheses, the words AND,
    // OR, NOT, IS, NULL, IN, LIKE and BETWEEN, and values: every quoted
    // text and every number becomes "?", its value appended to `valores` in
    // order. The joins rebuilt from their parts, one blank apart ("" for a
    // blank text).
    static QString juncoes(const QString &texto, QVariantList &valores);

    // The order of the lines-B query: blank, or ORDER BY followed by names
    // (SqlIdentifier), each with ASC or DESC or neither, apart by commas.
    // Rebuilt with a blank before it ("" for a blank text).
    static QString ordem(const QString &texto);
};

} // namespace wk
