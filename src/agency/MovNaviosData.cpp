/*
 * Finds ship-ledger entries, deletes one, and fills the request that prints one. Pesquisa joins a
 * fixed statement with a condition for each filled filter and appends the rows to the caller's
 * list. Elimina passes through its checks, then a question, then a transaction, and its database
 * failures meet in a single catch block. The session's blnEmTransaccao follows that transaction
 * and is lowered on success and on failure. The statement texts are shared with Instrucoes, so
 * what it lists is built from the same pieces that run.
 */
#include "agency/MovNaviosData.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "startup/MainMod.h"

namespace wk {

const QString MovNaviosData::kCaption = QStringLiteral("Movimentos em Navios");

namespace {

const QString kTabela = QStringLiteral("NavlorMovNavios");
const QString kEliminar = QStringLiteral("Eliminar");

// The left join keeps entries whose ship has no row. The where clause is there even without
// filters, so each condition can simply be added with "and".
const QString kPesquisa = QStringLiteral(
    "Select M.NumRegisto, M.Navio, N.Descricao as NomeNavio, M.Data, M.Tipo, M.Numero, M.Observa, M.Total, "
    "M.Caixa, M.Utilizador, M.DataSys from NavlorMovNavios M left join NavlorNavios N on N.Codigo = M.Navio "
    "where M.NumRegisto > 0");
// The filters' conditions, in the order of Filtros.
const QString kFiltroNavio = QStringLiteral(" and M.Navio=?");
const QString kFiltroTipo = QStringLiteral(" and M.Tipo=?");
const QString kFiltroNumero = QStringLiteral(" and M.Numero=?");
const QString kFiltroDataIni = QStringLiteral(" and M.Data>=?");
const QString kFiltroDataFim = QStringLiteral(" and M.Data<=?");
const QString kEntrada = QStringLiteral("Select Tipo, Numero, Ano, Data from NavlorMovNavios where NumRegisto=?");
// The link to an agency document is held in NavlorMov by type, number and year, not by NumRegisto,
// which is why the deletion reads those three first.
const QString kEspelho =
    QStringLiteral("Select NumRegisto from NavlorMov where Tipo_MovNavio=? and Num_MovNavio=? and Ano_MovNavio=?");
const QString kEliminacao = QStringLiteral("Delete from NavlorMovNavios where NumRegisto=?");

} // namespace

QStringList MovNaviosData::Instrucoes(const SqlDialect &dialecto)
{
    return {kPesquisa + kFiltroNavio + kFiltroTipo + kFiltroNumero + kFiltroDataIni + kFiltroDataFim, kEntrada,
            dialecto.firstRows(kEspelho, 1), kEliminacao};
}

bool MovNaviosData::Pesquisa(const Filtros &f, QList<Linha> &linhas, ErrorInfo *erro)
{
    QString sql = kPesquisa;
    QVariantList valores;
    // texto decides whether the filter counts, valor is what gets bound; they differ for dates.
    // Condition and value are added together, so placeholders and values stay in step: with only
    // Tipo and DataIni filled, the statement ends in " and M.Tipo=? and M.Data>=?" and two values
    // are bound.
    const auto condicao = [&](const QString &texto, const QString &teste, const QString &valor) {
        if (texto.trimmed().isEmpty())
            return;
        sql += teste;
        valores << valor;
    };
    condicao(f.Navio, kFiltroNavio, f.Navio);
    condicao(f.Tipo, kFiltroTipo, f.Tipo);
    condicao(f.Numero, kFiltroNumero, f.Numero);
    // The box holds dd-mm-yyyy and the column yyyy-mm-dd, in which text order is date order:
    // 05-03-2024 is compared as 2024-03-05. Both ends of the range are included.
    condicao(f.DataIni, kFiltroDataIni, EDiv::PData(f.DataIni));
    condicao(f.DataFim, kFiltroDataFim, EDiv::PData(f.DataFim));

    const std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    Recordset rs;
    // The order matters: the connection is tested for null and for being open before it is used to
    // read.
    if (!conn || !conn->isOpen() || !rs.open(*conn, sql, valores)) {
        if (erro)
            *erro = DatabaseError::of(&rs, conn.get()).error();
        return false;
    }
    while (!rs.isEOF()) {
        Linha l;
        l.NumRegisto = rs.toLong(QStringLiteral("NumRegisto"));
        l.Navio = rs.text(QStringLiteral("Navio"));
        l.NomeNavio = rs.text(QStringLiteral("NomeNavio"));
        l.Data = rs.text(QStringLiteral("Data"));
        l.Tipo = rs.text(QStringLiteral("Tipo"));
        l.Numero = rs.text(QStringLiteral("Numero"));
        l.Observa = rs.text(QStringLiteral("Observa"));
        l.Total = rs.money(QStringLiteral("Total"));
        l.Caixa = rs.text(QStringLiteral("Caixa"));
        l.Utilizador = rs.text(QStringLiteral("Utilizador"));
        l.DataSys = rs.dateTime(QStringLiteral("DataSys"));
        // Rows are added to whatever the list already holds; it is not emptied here.
        linhas << l;
        // A false from moveNext is normal after the last row. Only when the end has not been
        // reached does it mean that the read failed.
        if (!rs.moveNext() && !rs.isEOF()) {
            if (erro)
                *erro = DatabaseError::of(&rs, conn.get()).error();
            return false;
        }
    }
    return true;
}

bool MovNaviosData::Elimina(qint64 numRegisto)
{
    Session &session = Session::instance();
    try {
        Connection &conn = Orbo::connPrincipalAberta();

        // The entry, and whether an agency document's closing wrote it.
        Recordset rs;
        if (!rs.open(conn, kEntrada, {numRegisto}))
            DatabaseError::raise(rs, conn);
        if (!rs.isEOF()) {
            // The key and date are copied out before the recordset is closed, because both checks
            // below still need them.
            const QString tipo = rs.text(QStringLiteral("Tipo"));
            const QString numero = rs.text(QStringLiteral("Numero"));
            const QString ano = rs.text(QStringLiteral("Ano"));
            const QString data = rs.text(QStringLiteral("Data"));
            rs.close();
            // The checks come before the question, so the user is not asked to confirm a deletion
            // that would then be refused.
            if (!Orbo::PermiteDEL_Navlor(tipo, data))
                return false;
            Recordset espelho;
            if (!espelho.open(conn, conn.dialect().firstRows(kEspelho, 1), {tipo, numero, ano}))
                DatabaseError::raise(espelho, conn);
            if (!espelho.isEOF()) {
                // Such an entry goes only with its document.
                Dialogs::message(MessageIcon::Exclamation,
                                 QStringLiteral("A T E N Ç Ã O !") + u'\r'
                                     + QStringLiteral("Este documento é reflexão de um Mov. da Agência Marítima.")
                                     + u'\r' + QStringLiteral("Não deve Eliminar"));
                return false;
            }
        }
        // Closes the recordset on the path where no row was found, which skips the block above.
        rs.close();

        session.intRespostaAlert = EDiv::instance().Alert(QStringLiteral("Confirma a Eliminação?"),
                                                          {QStringLiteral("Não"), QStringLiteral("Sim")});
        // Answers count from 1 in the order of the list above, so 2 is "Sim". Any other answer
        // leaves the entry in place.
        if (session.intRespostaAlert != 2)
            return false;

        if (!conn.beginTrans())
            throw DatabaseError(conn.lastError());
        // Raised only once the transaction has begun. If the deletion or the commit fails, the
        // flag stays up until the error box has done its work.
        session.blnEmTransaccao = true;
        // A failed deletion skips the commit, and either failure takes the same way out.
        if (!conn.execute(kEliminacao, {numRegisto})
            || !conn.commitTrans())
            throw DatabaseError(conn.lastError());
        session.blnEmTransaccao = false;
    } catch (const DatabaseError &erro) {
        // The error box rolls the open transaction back first.
        PesquisaTabelas::instance().Erros(erro.error(), kCaption, kEliminar);
        session.blnEmTransaccao = false;
        return false;
    }
    return true;
}

ImpressaoDocumento::Pedido MovNaviosData::PedidoImpressao(const QString &strTipo, const QString &strNumero,
                                                          const QString &strAno)
{
    ImpressaoDocumento::Pedido pedido;
    pedido.strMainTable_ = kTabela;
    pedido.strMainTable = kTabela;
    // Looks up the Papel of the type whose Codigo is strTipo, to propose it as the layout.
    pedido.strDocumento = MainMod::SelectCampo_str(QStringLiteral("NavlorTipos"), QStringLiteral("Papel"),
                                                   QStringLiteral("Codigo"), strTipo);
    // The three fields together pick the entry; a number alone could belong to another type or
    // year.
    pedido.condicao.campos = {{QStringLiteral("Numero"), strNumero},
                              {QStringLiteral("Tipo"), strTipo},
                              {QStringLiteral("Ano"), strAno}};
    pedido.condicao.ordem = {QStringLiteral("NumRegisto")};
    return pedido;
}

} // namespace wk
