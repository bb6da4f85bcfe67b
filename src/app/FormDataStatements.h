#pragma once

#include <QList>
#include <QString>

namespace wk {

class SqlDialect;

// The statements the forms' data classes, and the routines of the areas they
// call, run on the company, each class's own (its Instrucoes()), gathered in
// one place in the dialect of the engine they run on: for the check that every
// one of them prepares on a company the program made. A class that runs fixed
// statement texts on the company gives them, each shape of a statement built
// from pieces through the builder that makes it, and is named here.
class FormDataStatements
{
public:
    struct Statement
    {
        QString owner; // the data class
        QString sql;
    };

    static QList<Statement> all(const SqlDialect &dialect);
};

} // namespace wk
