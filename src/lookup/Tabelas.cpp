/*
 * Fills and searches the list of a table form, and deletes or saves a single row, for a table
 * whose name arrives at run time. Both list methods find the form's tree widget, clear it, build a
 * select and pass it to CarregaLinhas, which reads on the main connection and has EscreveLinha
 * place each record in the columns that suit the form. Values are bound as parameters, but a table
 * name cannot be, so it first goes through SqlIdentifier::checked, and an empty result stops the
 * work. Saving runs in a transaction and may start over after asking the user.
 */
#include "lookup/Tabelas.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlIdentifier.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace wk {

namespace {

// Compared with the form's objectName, case included: a form renamed without changing these gets
// only the general columns.
const QString kFormUtilizador = QStringLiteral("frmUtilizador");
const QString kFormHistoricoObs = QStringLiteral("frmHistoricoObs");
const QString kFormContaBan = QStringLiteral("frmContaBan");

// Writes one cell from a field, when both the field and the cell exist.
void poeCelula(QTreeWidgetItem *item, int column, const Recordset &rs, const QString &field)
{
    // Columns count from 0, so a list of three columns takes 0 to 2 and skips a write to column 3.
    // The item must already be in a tree, as treeWidget() is null for a loose one.
    if (column >= item->treeWidget()->columnCount() || !rs.hasField(field))
        return;
    item->setText(column, rs.text(field));
}

} // namespace

// Searches the children at every depth and returns null when the form has no such list, so callers
// must test the result.
QTreeWidget *Tabelas::ListaDoForm(QWidget &frmForm)
{
    return frmForm.findChild<QTreeWidget *>(QStringLiteral("lvwLista"));
}

// Adds the row with its numregisto, or a null string when the query has no such field, then fills
// the cells in two passes.
void Tabelas::EscreveLinha(QTreeWidget *list, const Recordset &rs, const QString &strForm, Rotina rotina)
{
    QTreeWidgetItem *item = ListView::addRow(
        list, rs.hasField(QStringLiteral("numregisto")) ? rs.text(QStringLiteral("numregisto")) : QString());
    if (list->columnCount() == 0)
        return;
    // The general columns first, then the form's own over them.
    poeCelula(item, 1, rs, QStringLiteral("codigo"));
    // For a bank account this pass may write codigo and descricao, which banco and conta then
    // replace; where the form's own field is absent, the general value stays.
    poeCelula(item, 2, rs, QStringLiteral("descricao"));
    poeCelula(item, 3, rs, QStringLiteral("contribuinte"));
    if (strForm == kFormUtilizador) {
        poeCelula(item, 2, rs, QStringLiteral("login"));
    } else if (strForm == kFormHistoricoObs) {
        // Only a full listing shows observa; after a search, column 2 keeps what the general pass
        // wrote. The nib column below follows the same rule.
        if (rotina == Rotina::Lista)
            poeCelula(item, 2, rs, QStringLiteral("observa"));
    } else if (strForm == kFormContaBan) {
        poeCelula(item, 1, rs, QStringLiteral("banco"));
        poeCelula(item, 2, rs, QStringLiteral("conta"));
        if (rotina == Rotina::Lista)
            poeCelula(item, 3, rs, QStringLiteral("nib"));
    }
}

// Expects a list already cleared by the caller, since rows are only added. A closed connection or
// a failed query adds none and reports nothing.
void Tabelas::CarregaLinhas(QWidget &frmForm, QTreeWidget *list, const QString &strSql, const QString &strValor,
                            Rotina rotina)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn->isOpen())
        return;
    Recordset rs;
    // Tests isNull, not isEmpty: a null value means the query has no "?", while an empty but
    // non-null one would still be bound.
    const QVariantList params = strValor.isNull() ? QVariantList() : QVariantList{strValor};
    if (!rs.open(*conn, strSql, params))
        return;
    const QString form = frmForm.objectName();
    while (!rs.isEOF()) {
        EscreveLinha(list, rs, form, rotina);
        // A failed move ends the loop, so the rows read so far stay in the list.
        if (!rs.moveNext())
            break;
    }
    rs.close();
}

void Tabelas::CarregaListaTabela(QWidget &frmForm, const QString &strTabela)
{
    QTreeWidget *list = ListaDoForm(frmForm);
    // Done before the table name is tested, so a call with an empty name only refreshes the grid
    // lines and leaves the rows alone.
    if (list)
        ListView::setGridLines(list, Session::instance().blnGridLine);
    if (strTabela.isEmpty())
        return;
    WaitCursor wait;
    if (!list)
        return;
    ListView::clearRows(list);
    // A refused table name is a query that fails: the list stays empty.
    const QString tabela = SqlIdentifier::checked(strTabela);
    if (tabela.isEmpty())
        return;
    CarregaLinhas(frmForm, list, QStringLiteral("select * from ") + tabela, QString(), Rotina::Lista);
}

// An empty strValor lists the whole table in order; otherwise strCampo picks one condition. With
// "%" as the session's wildcard, Descricao and "ana" search for descricao like "%ana%", while
// Codigo and "12" must match exactly.
void Tabelas::PesquisaListaTabela(QWidget &frmForm, const QString &strTabela, const QString &strCampo,
                                  const QString &strValor)
{
    // Field word to its condition: an equality, or a LIKE between wildcards.
    struct Condicao
    {
        const char *campo;
        // Goes into the SQL text itself, so it must come from this fixed table and not from the
        // caller's word.
        const char *coluna;
        bool contem;
    };
    static const Condicao condicoes[] = {
        {"Codigo", "codigo", false},   {"Descricao", "descricao", true}, {"Contribuinte", "contribuinte", true},
        {"Telefone", "telefone", true}, {"Fax", "fax", true},            {"Login", "login", true},
        {"Conta", "conta", false},     {"Banco", "banco", false},
    };

    QTreeWidget *list = ListaDoForm(frmForm);
    if (!list)
        return;
    ListView::clearRows(list);
    const QString tabela = SqlIdentifier::checked(strTabela);
    if (tabela.isEmpty())
        return;

    QString sql;
    QString valor; // null: no parameter
    if (strValor.isEmpty()) {
        // The field word matters here only for the order, so an unknown one still lists the table,
        // by codigo.
        sql = QStringLiteral("select * from ") + tabela
            + ((strCampo == QLatin1String("Banco") || strCampo == QLatin1String("Conta"))
                   ? QStringLiteral(" order by banco,conta")
                   : QStringLiteral(" order by codigo"));
    } else {
        for (const Condicao &c : condicoes) {
            if (strCampo != QLatin1String(c.campo))
                continue;
            const QString coluna = QLatin1String(c.coluna);
            if (c.contem) {
                const QString wildcard = Session::instance().strSimboloPesquisa;
                // The two-argument arg() fills both markers in one pass, so nothing in the table
                // name can be taken for a marker.
                sql = QStringLiteral("select * from %1 where %2 like ?").arg(tabela, coluna);
                valor = wildcard + strValor + wildcard;
            } else {
                sql = QStringLiteral("select * from %1 where %2 = ?").arg(tabela, coluna);
                valor = strValor;
            }
            break;
        }
        if (sql.isEmpty())
            return; // an unknown field word: no query, the list stays empty
    }
    CarregaLinhas(frmForm, list, sql, valor, Rotina::Pesquisa);
}

// True only when a row was really removed; a closed connection, a refused name, a failed statement
// and a row already gone all give false.
bool Tabelas::EliminaRegistoTabela(const QString &strTabela, long long lngNumRegisto)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    const QString tabela = SqlIdentifier::checked(strTabela);
    if (!conn->isOpen() || tabela.isEmpty())
        return false;
    // The server's refusal (a constraint, a lock) is a failure, never a
    // deleted row.
    qint64 deleted = 0;
    if (!conn->execute(QStringLiteral("delete from %1 where numregisto = ?").arg(tabela), {lngNumRegisto},
                       &deleted))
        return false;
    return deleted > 0;
}

// Mode "N" fails if the code exists, and mode "A" asks before recreating a missing row; any other
// mode updates or inserts without asking. True also comes back when the user declines to recreate
// the row, so it does not prove a write.
bool Tabelas::GravaRegistoTabela(const QString &strTabela, const QString &strModo, const QString &strCodigo,
                                 const QString &strDescricao)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    const QString tabela = SqlIdentifier::checked(strTabela);
    if (!conn->isOpen() || tabela.isEmpty())
        return false;
    const QString campoDescricao =
        tabela == QLatin1String("HistoricoObs") ? QStringLiteral("observa") : QStringLiteral("descricao");
    const QString sql = QStringLiteral("select * from %1 where codigo = ?").arg(tabela);
    const bool novo = strModo == QLatin1String("N");

    // The question about a row deleted meanwhile is never asked while the
    // transaction holds the write lock: the transaction ends, the user
    // answers, and the save starts again with the answer.
    bool criarNovamente = false;
    // Runs at most twice: the second pass has criarNovamente set and cannot ask again. If the row
    // has reappeared by then, it is updated instead of added.
    for (;;) {
        if (!conn->beginTrans())
            return false;
        Recordset rs;
        // Closes the recordset before the rollback and returns its argument, so a failing step can
        // clean up and leave in one statement.
        const auto desiste = [&](bool resultado) {
            rs.close();
            conn->rollbackTrans();
            return resultado;
        };
        try {
            if (!rs.open(*conn, sql, {strCodigo}, Recordset::Cursor::Updatable))
                return desiste(false);
            if (!rs.isEOF()) {
                if (novo)
                    return desiste(false); // another workstation added the code
            } else {
                if (strModo == QLatin1String("A") && !criarNovamente) {
                    desiste(false);
                    const int resposta = EDiv::instance().Alert(
                        QStringLiteral("Registo Eliminado por Outro Utilizador"),
                        {QStringLiteral("Criar Novamente"), QStringLiteral("Cancelar Gravação")});
                    // Answer 1 is the first choice, "Criar Novamente"; anything else counts as
                    // cancelling.
                    if (resposta != 1)
                        return true;
                    criarNovamente = true;
                    continue;
                }
                // The code is written only on a new row; an existing one was found by that same
                // code.
                if (!rs.addNew() || !rs.setField(QStringLiteral("codigo"), strCodigo))
                    return desiste(false);
            }
            const QDateTime agora = Orbo::Get_DataSysServer(conn.get());
            // The chain stops at the first failure, so update() runs only once all three fields
            // are set.
            if (!rs.setField(campoDescricao, strDescricao)
                || !rs.setField(QStringLiteral("utilizador"), Session::instance().strCodigoUtilizador)
                || !rs.setField(QStringLiteral("datasys"), agora) || !rs.update())
                return desiste(false);
            rs.close();
            // A commit that fails has ended the transaction already.
            return conn->commitTrans();
        } catch (const DatabaseError &) {
            // A database exception ends like any other failed step: rolled back, with false for
            // the caller.
            return desiste(false);
        }
    }
}

} // namespace wk
