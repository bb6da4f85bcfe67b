#pragma once

#include <QString>

class QTreeWidget;
class QWidget;

namespace wk {

class Recordset;

// The routines the simple code-table forms share: list a table, search it,
// delete a row by its identity key and save a code/description row. All of
// them work on the main connection (Orbo::connPrincipal()).
//
// A table form is a widget whose object name is the form's name (compared
// exactly) with a QTreeWidget child named "lvwLista". Each row of the table
// becomes one line: the first cell `numregisto`, then `codigo`, `descricao`
// and `contribuinte`; the forms "frmUtilizador", "frmHistoricoObs" and
// "frmContaBan" show their own columns over these. A value the table or the
// list lacks leaves its cell as it was.
//
// Table names are the program's own values (the forms' literals), placed in
// the statement as names after SqlIdentifier's check (a refused name is a
// failure of the routine: an empty list, or false); every value the user
// typed is a bound parameter.
class Tabelas
{
public:
    // Refills the form's list with every row of the table. The list's grid
    // lines follow the company option blnGridLine; an empty table name
    // changes nothing else. A query that fails leaves the list empty.
    static void CarregaListaTabela(QWidget &frmForm, const QString &strTabela);

    // Refills the form's list with the rows that match: strCampo "Codigo",
    // "Conta" or "Banco" is an equality, "Descricao", "Contribuinte",
    // "Telefone", "Fax" or "Login" a LIKE between the session's wildcard
    // strSimboloPesquisa. Field words are compared exactly. An empty value
    // lists the whole table, ordered by banco,conta for "Banco" and
    // "Conta", else by codigo; a value with an unknown field word leaves the
    // list empty.
    static void PesquisaListaTabela(QWidget &frmForm, const QString &strTabela, const QString &strCampo,
                                    const QString &strValor);

    // Deletes the row whose numregisto is lngNumRegisto. True only when such
    // a row existed and the server deleted it; a delete the server refuses,
    // or a query that fails, gives false.
    static bool EliminaRegistoTabela(const QString &strTabela, long long lngNumRegisto);

    // Saves one row in a transaction of its own: strModo "N" adds the code
    // (false, nothing written, when it exists already); any other mode
    // rewrites the row's description (into `observa` for "HistoricoObs"),
    // `utilizador` and `datasys` (the server's time). In mode "A" a row that
    // another workstation deleted brings the question "Registo Eliminado por
    // Outro Utilizador" ("Criar Novamente" / "Cancelar Gravação"); it is
    // asked with no transaction open, and cancelling gives true with nothing
    // written. Any failure rolls back and gives false, with no message.
    static bool GravaRegistoTabela(const QString &strTabela, const QString &strModo, const QString &strCodigo,
                                   const QString &strDescricao);

    // The list of a table form: its child QTreeWidget "lvwLista", or nullptr.
    static QTreeWidget *ListaDoForm(QWidget &frmForm);

private:
    enum class Rotina { Lista, Pesquisa };
    static void CarregaLinhas(QWidget &frmForm, QTreeWidget *list, const QString &strSql,
                              const QString &strValor, Rotina rotina);
    static void EscreveLinha(QTreeWidget *list, const Recordset &rs, const QString &strForm, Rotina rotina);
};

} // namespace wk
