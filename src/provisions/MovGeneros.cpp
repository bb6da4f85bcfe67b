/*
 * Reads a delivery guide's header and lines from the main connection and deletes its lines one at
 * a time. The reads hand back stored values as text and report a failure through an optional and
 * *erro. A deletion runs its statements and the recomputing of totals as one unit under the
 * numbering lock, where failures travel as exceptions and become a result at the end.
 */
#include "provisions/MovGeneros.h"

#include "agency/Generos.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/MoneyOverflow.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "startup/MainMod.h"

namespace wk {

// The select ends with a blank and the order begins with one, so the order, or a filter and then
// the order, can be joined on directly.
const QString MovGeneros::kPesquisaSelect =
    QStringLiteral("Select MovGeneros.Numero,MovGeneros.Cliente,Generosclientes.descricao from MovGeneros With (NoLock) "
                   "inner join Generosclientes on Generosclientes.codigo=MovGeneros.cliente ");
const QString MovGeneros::kPesquisaOrdem = QStringLiteral(" order by MovGeneros.Numero,MovGeneros.data ");
const QString MovGeneros::kPesquisaColunas = QStringLiteral("Nº Guia,1200/Cliente,1500/Nome do Cliente,5500/");

namespace {

const QString kCabecalho = QStringLiteral("SELECT Numero, Cliente, Data FROM MovGeneros WHERE Numero = ?");
const QString kLinhas = QStringLiteral(
    "SELECT NumRegisto, Produto, Descricao, Unidade, Quantidade, PrecoVenda, IVATabela, IVATaxa, DescricaoIngles, "
    "Utilizador, DataSys FROM MovProGeneros WHERE Numero = ? ORDER BY NumRegisto");
// Both keys must match, so a NumRegisto that belongs to another guide deletes nothing.
const QString kEliminaLinha = QStringLiteral("DELETE FROM MovProGeneros WHERE NumRegisto = ? AND Numero = ?");
const QString kLinhasRestantes = QStringLiteral("SELECT COUNT(*) FROM MovProGeneros WHERE Numero = ?");
const QString kEliminaCabecalho = QStringLiteral("DELETE FROM MovGeneros WHERE Numero = ?");

// The order here fixes the positions in a Linha (NumRegisto is at 0), and kLinhas has to select
// each of these names.
const QStringList kColunasLinha{
    QStringLiteral("NumRegisto"), QStringLiteral("Produto"),    QStringLiteral("Descricao"),
    QStringLiteral("Unidade"),    QStringLiteral("Quantidade"), QStringLiteral("PrecoVenda"),
    QStringLiteral("IVATabela"),  QStringLiteral("IVATaxa"),    QStringLiteral("DescricaoIngles"),
    QStringLiteral("Utilizador"), QStringLiteral("DataSys")};

void guarda(ErrorInfo *erro, const ErrorInfo &causa)
{
    if (erro)
        *erro = causa;
}

} // namespace

QStringList MovGeneros::Instrucoes()
{
    return {kCabecalho, kLinhas, kEliminaLinha, kLinhasRestantes, kEliminaCabecalho};
}

std::optional<MovGeneros::Cabecalho> MovGeneros::Le(const QString &numero, ErrorInfo *erro)
{
    Connection &conn = *Orbo::connPrincipal();
    Recordset rs;
    if (!rs.open(conn, kCabecalho, {numero}, Recordset::Cursor::ForwardOnly)) {
        guarda(erro, DatabaseError::of(rs, conn).error());
        return std::nullopt;
    }
    // A missing guide leaves *erro untouched, which is how a caller tells it from a failed read.
    if (rs.isEOF())
        return std::nullopt;
    return Cabecalho{rs.text(QStringLiteral("Numero")), rs.text(QStringLiteral("Cliente")),
                     rs.text(QStringLiteral("Data"))};
}

std::optional<QList<MovGeneros::Linha>> MovGeneros::Linhas(const QString &numero, ErrorInfo *erro)
{
    Connection &conn = *Orbo::connPrincipal();
    Recordset rs;
    if (!rs.open(conn, kLinhas, {numero}, Recordset::Cursor::ForwardOnly)) {
        guarda(erro, DatabaseError::of(rs, conn).error());
        return std::nullopt;
    }
    QList<Linha> linhas;
    while (!rs.isEOF()) {
        Linha linha;
        for (const QString &coluna : kColunasLinha)
            linha << rs.text(coluna);
        linhas << linha;
        // A false moveNext at the end of the rows is the normal finish. False while still short of
        // the end is a failed read, and the lines gathered so far are dropped so that a partial
        // guide is not taken for a whole one.
        if (!rs.moveNext() && !rs.isEOF()) {
            guarda(erro, DatabaseError::of(rs, conn).error());
            return std::nullopt;
        }
    }
    return linhas;
}

QString MovGeneros::ProximoNumero()
{
    return MainMod::ProximoCodigoNumerico(QStringLiteral("Numero"), QStringLiteral("MovGeneros"));
}

MovGeneros::Eliminacao MovGeneros::EliminaLinha(const QString &numero, qint64 numRegisto, ErrorInfo *erro)
{
    // Declared outside the lambda because the result is chosen from it after the locked work has
    // ended.
    bool semLinhas = false;
    try {
        Connection &conn = Orbo::connPrincipalAberta();
        // Under the numbering lock: a line saved meanwhile by another
        // workstation either comes first and keeps the header, or waits and
        // makes it again.
        Orbo::SobNumerador(conn, [&] {
            if (!conn.execute(kEliminaLinha, {numRegisto, numero}))
                DatabaseError::raise(nullptr, &conn);
            // An invalid QVariant converts to 0, so without the check below a failed count would
            // look like a guide with no lines and its header would be deleted.
            const QVariant restantes = conn.scalar(kLinhasRestantes, {numero});
            if (!restantes.isValid())
                DatabaseError::raise(nullptr, &conn);
            semLinhas = restantes.toLongLong() == 0;
            // With two lines, deleting one counts 1 and keeps the header; deleting the other
            // counts 0 and removes it.
            if (semLinhas && !conn.execute(kEliminaCabecalho, {numero}))
                DatabaseError::raise(nullptr, &conn);
            // Called inside the lambda, so an error while recomputing also undoes the deletions.
            Generos::RecalculaGuia(numero);
        });
    } catch (const DatabaseError &e) {
        guarda(erro, e.error());
        return Eliminacao::Falhou;
    } catch (const MoneyOverflow &) {
        // An overflow in the totals does not arrive as a DatabaseError, so it needs its own
        // conversion to an ErrorInfo.
        guarda(erro, ErrorInfo(6, QStringLiteral("Overflow")));
        return Eliminacao::Falhou;
    }
    return semLinhas ? Eliminacao::GuiaEliminada : Eliminacao::LinhaEliminada;
}

} // namespace wk
