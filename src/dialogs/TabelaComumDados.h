#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace wk {

// What the generic code-table editor (frmTabelaComum) reads and writes,
// without a window: one code table of the company database named at run
// time, with `NumRegisto`, a `Codigo` of 3 characters, a `Descricao` of 25,
// `Utilizador` and `DataSys`, on the main connection (Orbo::connPrincipal()).
//
// The table name is the opener's value and is placed in statements, so it is
// taken only when SqlIdentifier accepts it as a plain name (no ".") and the
// company database has such a table; any other name is refused before a
// statement names it, and the editor then works on no table: lists stay
// empty, no code is proposed, every code counts as existing, every save
// fails and no deletion is made. Codes and descriptions are always bound.
//
// The list, search, save and delete are the shared routines of Tabelas; the
// next code is MainMod::ProximoCodigoNumerico.
class TabelaComumDados
{
public:
    // The widths of the table's two text columns.
    static constexpr int kLarguraCodigo = 3;
    static constexpr int kLarguraDescricao = 25;

    // The deletion of a code (Elimina).
    enum class Eliminacao {
        Eliminado,     // no entity used the code, and its row is deleted
        EmUso,         // in use, the table is none of the nine, or the check could not be read
        NadaEliminado, // the row was gone already, or the delete or its commit failed
    };

    // Takes the opener's table name; false (and no table) when refused.
    bool setTabela(const QString &xTabela);
    // The name as the opener gave it (the usage check compares it exactly).
    QString tabelaPedida() const { return m_pedida; }
    // The accepted name; empty while none is.
    QString tabela() const { return m_tabela; }

    // The entity table and column that must not hold a code of `xTabela`,
    // for the nine group, family and sub-family names ("tabGrupocli" ...),
    // compared exactly, letter case included; false for any other name.
    static bool Utilizacao(const QString &xTabela, QString *entidade, QString *coluna);
    // The statements of the code check and the usage check on each of the
    // nine tables, for the check that they prepare on a company the program
    // made.
    static QStringList Instrucoes();

    // The next numeric code: the greatest all-digit code plus 1, unpadded,
    // "1" for a table without one; "" when the read fails or there is no
    // table.
    QString ProximoCodigo() const;

    // Whether a row holds `codigo`; a read that cannot be made (no table, a
    // failed query) counts as a row.
    bool ExisteCodigo(const QString &codigo) const;

    // Refills the form's list `lvwLista` with every row (Tabelas).
    void CarregaLista(QWidget &form) const;
    // Refills it with the rows whose "Codigo" equals or whose "Descricao"
    // contains the value; an empty value lists every row by code (Tabelas).
    void PesquisaLista(QWidget &form, const QString &strCampo, const QString &strValor) const;

    // Saves the row in mode "N" (a new code) or "A" (the description of an
    // existing code) through Tabelas::GravaRegistoTabela. A code longer than
    // kLarguraCodigo or a description longer than kLarguraDescricao is
    // refused before anything is written, as the table's widths refuse it.
    // On false any transaction left open on the main connection is rolled
    // back.
    bool Grava(const QString &strModo, const QString &strCodigo, const QString &strDescricao) const;

    // Deletes the row `lngNumRegisto` whose code is `strCodigo` when no
    // client, supplier or product uses the code: the usage check and the
    // delete run in one transaction on the main connection.
    Eliminacao Elimina(const QString &strCodigo, long long lngNumRegisto) const;

private:
    QString m_pedida;
    QString m_tabela;
};

} // namespace wk
