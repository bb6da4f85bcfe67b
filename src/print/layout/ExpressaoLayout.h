#pragma once

#include <QString>

#include <functional>

namespace wk {

class SqlDialect;
struct CatalogColumn;

// A field's expression of a print layout, read and written again for the
// engine. The layouts' expressions speak SQL Server's words; what is
// accepted of them:
//  - quoted texts, numbers, NULL, plain and qualified column names;
//  - + - * / and ||, parentheses, a leading minus; + is a concatenation
//    when a text stands on either side of it (a quoted text, a text column,
//    a text function or cast), else arithmetic;
//  - CASE [value] WHEN ... THEN ... [ELSE ...] END, its conditions made of
//    comparisons (= <> != < > <= >=), [NOT] LIKE, [NOT] IN (values),
//    IS [NOT] NULL, AND, OR, NOT and parentheses;
//  - the functions CAST(value AS type), CONVERT(type, value), SUBSTRING,
//    LEFT, RIGHT, LTRIM, RTRIM, UPPER, LOWER, ISNULL, COALESCE, LEN, and the
//    aggregates COUNT(*), COUNT, SUM, MIN, MAX, AVG ([DISTINCT] value).
// Anything else (another word or function, a query, ";", a comment) is
// refused. Texts are written back as the dialect's literals, numbers as
// their digits: nothing of the layout's text reaches the statement but
// what was read. (They are not bound: a grouped query repeats the
// expression in its GROUP BY list, which the server matches as written.)
//
// Amounts (the program's money columns) keep their stored form where they
// are summed, added, compared or multiplied by a number, numbers beside
// them written as amounts; an amount computed so is selected as its exact
// text (SqlDialect::moneyText), as is an amount joined to a text.
class ExpressaoLayout
{
public:
    // What a column holds, as far as writing an expression needs it.
    enum class Tipo { Desconhecido, Texto, Numero, Dinheiro, Data };
    // The type of a column: `tabela` is empty for a plain name.
    using TipoColuna = std::function<Tipo(const QString &tabela, const QString &coluna)>;

    // The type of a column as the server's catalogue describes it: the
    // program's amounts are "money" on the embedded server and NUMERIC(19,4)
    // on PostgreSQL.
    static Tipo tipoDoCatalogo(const CatalogColumn &coluna);

    // The expression written for the engine of `dialecto`; throws
    // DatabaseError "Campo do layout inválido: <expression>" when it is not
    // one of the above. A column alone stays as written.
    static QString escreve(const QString &expressao, const SqlDialect &dialecto, const TipoColuna &tipoColuna);
};

} // namespace wk
