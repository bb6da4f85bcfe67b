#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace wk {

class Connection;
class Recordset;

// A configuration table that keeps one row (NavlorConfig, GenerosConfig),
// with its three statements. Its row is the table's first, the oldest
// (lowest NumRegisto): an unordered read could give, on an engine that moves
// an updated row, another row after each save. Further rows, should there be
// any, are neither read nor written.
class LinhaConfiguracao
{
public:
    // leitura: the row's columns and NumRegisto, ordered by NumRegisto;
    // actualizacao: the row's columns written, its NumRegisto bound last;
    // insercao: the row added.
    LinhaConfiguracao(QString leitura, QString actualizacao, QString insercao);

    // The three statements, for the check that they prepare on a company
    // the program made.
    QStringList Instrucoes() const;

    // The row, open in `rs`; false when the connection is closed, or the
    // table cannot be read or has no row.
    bool Abre(Connection &conn, Recordset &rs) const;

    // The row's NumRegisto; nothing when the table has no row. Throws
    // DatabaseError when the table cannot be read.
    std::optional<qint64> NumRegisto(Connection &conn) const;

    // Writes `valores` into the row `registo`, or adds the row when there is
    // none. Throws DatabaseError when the write fails.
    void Grava(Connection &conn, std::optional<qint64> registo, QVariantList valores) const;

private:
    QString m_leitura;
    QString m_actualizacao;
    QString m_insercao;
};

} // namespace wk
