#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace wk {

// What selects the rows of a printed document: column = value tests on the
// print's main table, joined by AND (each value bound, never written into the
// statement), and the columns that order the rows. Column names are those of
// the main table, without its name; the printer qualifies them.
struct CondicaoImpressao
{
    struct Campo
    {
        QString coluna;
        QVariant valor;
    };

    QList<Campo> campos;
    QStringList ordem;

    bool isEmpty() const { return campos.isEmpty(); }
};

} // namespace wk
