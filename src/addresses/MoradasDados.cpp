/*
 * Reads, numbers, saves and deletes the addresses kept for clients and suppliers, and lists the
 * streets of a postal code. Both kinds of party go through the same statement texts: a Tipo
 * supplies the table and column names for the %1-style places, while data travels in the bound ?
 * markers. Rows become Morada objects through linha, and valores turns a Morada back into bound
 * values, so its order must match the column order of the insert and the update. Grava relies on
 * Ler to recognise a taken code, and Elimina repeats EmUso before it deletes. Refusals by the
 * server are passed on through the connection's last error.
 */
#include "addresses/MoradasDados.h"

#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

const QString kRuas = QStringLiteral("Select NumRegisto, Codigo, Descricao, Rua from TabPostal where Codigo = ? "
                                     "order by Rua");
const QString kTerceiro = QStringLiteral("Select Codigo, Descricao, Deferencia, Morada, Local, CodPost, Rua, "
                                         "Policia, Telefone, Telemovel, Fax from %1 where Codigo = ?");
// %1 comes right after Observa without a comma because kPosicao brings its own leading comma; for
// a kind without position it is replaced by nothing and the list stays valid.
const QString kMorada = QStringLiteral("Select Codigo, Descricao, Deferencia, Morada, Local, CodPost, Rua, Policia, "
                                       "Telefone, Telemovel, Fax, Observa%1 from %2 where %3 = ? and Codigo = ?");
const QString kMoradas = QStringLiteral("Select Codigo, Descricao, Deferencia, Morada, Local, CodPost, Rua, "
                                        "Policia, Telefone, Telemovel, Fax, Observa from %1 where %2 = ? "
                                        "order by Codigo");
const QString kUsoDocumentos = QStringLiteral("Select NumRegisto from %1 where Codigo = ? and CodigoMorada = ?");
const QString kUsoRecibos =
    QStringLiteral("Select NumRegisto from LinRec where CliFor = ? and Terceiro = ? and CodigoMorada = ?");
const QString kUsoListagens = QStringLiteral("Select NumRegisto from %1 where %2 = ? and CodigoMorada = ?");
const QString kElimina = QStringLiteral("Delete from %1 where %2 = ? and Codigo = ?");
const QString kPosicao = QStringLiteral(", Latitude, Longitude, Altitude");
// The markers must follow the bound list of Grava: party and Codigo (2), the values of valores
// (11, or 14 with position), then user and time (2). That makes 15 markers for suppliers and 18
// for clients, where %4 adds the three extra ones.
const QString kInsere = QStringLiteral("Insert into %1 (%2, Codigo, Descricao, Deferencia, Morada, Local, CodPost, "
                                       "Rua, Policia, Telefone, Telemovel, Fax, Observa%3, Utilizador, DataSys) "
                                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%4, ?, ?)");
// Here the two key values come last, after user and time, unlike in the insert, where they come
// first. Grava builds its two bound lists accordingly.
const QString kActualiza = QStringLiteral("Update %1 set Descricao = ?, Deferencia = ?, Morada = ?, Local = ?, "
                                          "CodPost = ?, Rua = ?, Policia = ?, Telefone = ?, Telemovel = ?, Fax = ?, "
                                          "Observa = ?%2, Utilizador = ?, DataSys = ? where %3 = ? and Codigo = ?");
const QString kPosicaoActualiza = QStringLiteral(", Latitude = ?, Longitude = ?, Altitude = ?");

QString lerTerceiro(const MoradasDados::Tipo &t)
{
    return kTerceiro.arg(t.tabelaTerceiro);
}
QString lerMorada(const MoradasDados::Tipo &t)
{
    return kMorada.arg(t.comPosicao ? kPosicao : QString(), t.tabelaMoradas, t.colunaTerceiro);
}
QString lerMoradas(const MoradasDados::Tipo &t)
{
    return kMoradas.arg(t.tabelaMoradas, t.colunaTerceiro);
}
// %3 and %4 have to be filled or left empty together: the position columns without their markers,
// or the reverse, would make the column and value counts differ.
QString insere(const MoradasDados::Tipo &t)
{
    return kInsere.arg(t.tabelaMoradas, t.colunaTerceiro, t.comPosicao ? kPosicao : QString(),
                       t.comPosicao ? QStringLiteral(", ?, ?, ?") : QString());
}
QString actualiza(const MoradasDados::Tipo &t)
{
    return kActualiza.arg(t.tabelaMoradas, t.comPosicao ? kPosicaoActualiza : QString(), t.colunaTerceiro);
}

// The columns a party's record and its addresses share.
MoradasDados::Morada linha(const Recordset &rs)
{
    MoradasDados::Morada m;
    m.Codigo = rs.text(QStringLiteral("Codigo"));
    m.Descricao = rs.text(QStringLiteral("Descricao"));
    m.Deferencia = rs.text(QStringLiteral("Deferencia"));
    m.Morada = rs.text(QStringLiteral("Morada"));
    m.Local = rs.text(QStringLiteral("Local"));
    m.CodPost = rs.text(QStringLiteral("CodPost"));
    m.Rua = rs.text(QStringLiteral("Rua"));
    m.Policia = rs.text(QStringLiteral("Policia"));
    m.Telefone = rs.text(QStringLiteral("Telefone"));
    m.Fax = rs.text(QStringLiteral("Fax"));
    return m;
}

// The columns from Descricao to Observa, then the position, in the order
// the statements name them.
QVariantList valores(const MoradasDados::Tipo &t, const MoradasDados::Morada &m)
{
    QVariantList v{m.Descricao, m.Deferencia, m.Morada, m.Local,     m.CodPost, m.Rua,
                   m.Policia,   m.Telefone,   m.Telemovel, m.Fax,    m.Observa};
    // Appended after Observa because the position columns stand there in both the insert and the
    // update; the caller then adds user and time behind them.
    if (t.comPosicao)
        v << m.Latitude << m.Longitude << m.Altitude;
    return v;
}

} // namespace

const MoradasDados::Tipo &MoradasDados::Clientes()
{
    // The values are matched to the fields of Tipo by position. Nearly all are texts, so a field
    // inserted in the middle of Tipo would shift names into the wrong places without a compile
    // error.
    static const Tipo tipo{QStringLiteral("Clientes"),        QStringLiteral("ClientesMoradas"),
                           QStringLiteral("Cliente"),         true,
                           QStringLiteral("MovCliente"),      QStringLiteral("C"),
                           QStringLiteral("ClientesMoradasListagens"), QStringLiteral("Cliente")};
    return tipo;
}

const MoradasDados::Tipo &MoradasDados::Fornecedores()
{
    // The party column has two names for suppliers: Fornece in the address table but Fornecedor in
    // the listings table. For clients both are Cliente, so mixing up colunaTerceiro and
    // colunaListagens shows up with suppliers alone.
    static const Tipo tipo{QStringLiteral("Fornece"),        QStringLiteral("ForneceMoradas"),
                           QStringLiteral("Fornece"),        false,
                           QStringLiteral("MovFornece"),     QStringLiteral("F"),
                           QStringLiteral("ForneceMoradasListagens"), QStringLiteral("Fornecedor")};
    return tipo;
}

// Uses the same builders and templates as the calls that run, so the texts checked are the texts
// executed. The two statements that do not depend on a Tipo are added once: 1 + 2 x 8 + 1 = 18
// texts. A statement added to the class has to be added here by hand.
QStringList MoradasDados::Instrucoes()
{
    QStringList sql{kRuas};
    for (const Tipo *t : {&Clientes(), &Fornecedores()})
        sql << lerTerceiro(*t) << lerMorada(*t) << lerMoradas(*t) << insere(*t) << actualiza(*t)
            << kUsoDocumentos.arg(t->tabelaMovimentos) << kUsoListagens.arg(t->tabelaListagens, t->colunaListagens)
            << kElimina.arg(t->tabelaMoradas, t->colunaTerceiro);
    sql << kUsoRecibos;
    return sql;
}

QList<MoradasDados::Rua> MoradasDados::Ruas(Connection &conn, const QString &strCodigoPostal)
{
    QList<Rua> ruas;
    Recordset rs;
    if (!rs.open(conn, kRuas, {strCodigoPostal}, Recordset::Cursor::ForwardOnly))
        return {};
    for (; !rs.isEOF(); rs.moveNext()) {
        Rua r;
        r.NumRegisto = rs.value(QStringLiteral("NumRegisto")).toInt();
        r.Codigo = rs.text(QStringLiteral("Codigo"));
        r.Descricao = rs.text(QStringLiteral("Descricao"));
        r.Rua = rs.text(QStringLiteral("Rua"));
        ruas.append(r);
    }
    // The loop also ends when a move to the next row fails, so the error is tested afterwards;
    // without it a list cut short would pass for the complete one.
    if (rs.lastError())
        return {};
    return ruas;
}

std::optional<MoradasDados::Morada> MoradasDados::Terceiro(Connection &conn, const Tipo &tipo,
                                                          const QString &strTerceiro)
{
    Recordset rs;
    if (!rs.open(conn, lerTerceiro(tipo), {strTerceiro}, Recordset::Cursor::ForwardOnly) || rs.isEOF())
        return std::nullopt;
    Morada m = linha(rs);
    m.Telemovel = rs.text(QStringLiteral("Telemovel"));
    return m;
}

std::optional<MoradasDados::Morada> MoradasDados::Ler(Connection &conn, const Tipo &tipo, const QString &strTerceiro,
                                                     const QString &strCodigo)
{
    Recordset rs;
    if (!rs.open(conn, lerMorada(tipo), {strTerceiro, strCodigo}, Recordset::Cursor::ForwardOnly) || rs.isEOF())
        return std::nullopt;
    Morada m = linha(rs);
    m.Telemovel = rs.text(QStringLiteral("Telemovel"));
    m.Observa = rs.text(QStringLiteral("Observa"));
    if (tipo.comPosicao) {
        m.Latitude = rs.text(QStringLiteral("Latitude"));
        m.Longitude = rs.text(QStringLiteral("Longitude"));
        m.Altitude = rs.text(QStringLiteral("Altitude"));
    }
    return m;
}

std::optional<QList<MoradasDados::Morada>> MoradasDados::Moradas(Connection &conn, const Tipo &tipo,
                                                                  const QString &strTerceiro)
{
    Recordset rs;
    if (!rs.open(conn, lerMoradas(tipo), {strTerceiro}, Recordset::Cursor::ForwardOnly))
        return std::nullopt;
    QList<Morada> moradas;
    for (; !rs.isEOF(); rs.moveNext()) {
        Morada m = linha(rs);
        m.Telemovel = rs.text(QStringLiteral("Telemovel"));
        m.Observa = rs.text(QStringLiteral("Observa"));
        moradas.append(m);
    }
    // As in Ruas, a read that breaks off midway is reported as failed and the rows gathered so far
    // are dropped. A party without further addresses gives an empty list instead, which is not a
    // failure.
    if (rs.lastError())
        return std::nullopt;
    return moradas;
}

QString MoradasDados::ProximoCodigo(const Tipo &tipo, const QString &strTerceiro)
{
    const QString proximo = Orbo::ProximoCodigoNumerico(QStringLiteral("Codigo"), tipo.tabelaMoradas,
                                                        {{tipo.colunaTerceiro, strTerceiro}});
    // If the greatest code is 999, the next is 1000, four characters long, and an empty text is
    // returned rather than a number that is too long.
    if (proximo.isEmpty() || proximo.size() > 3)
        return QString();
    return proximo;
}

MoradasDados::Gravacao MoradasDados::Grava(Connection &conn, const Tipo &tipo, const QString &strTerceiro,
                                           const Morada &morada, bool blnNova, const QString &strUtilizador,
                                           ErrorInfo *erro)
{
    auto falhou = [&] {
        if (erro)
            *erro = conn.lastError();
        return Gravacao::Falhou;
    };
    // Clears what earlier statements left behind, so that an error copied out by falhou belongs to
    // this save.
    conn.clearError();
    Recordset rs;
    if (!rs.open(conn, lerTerceiro(tipo), {strTerceiro}, Recordset::Cursor::ForwardOnly))
        return falhou();
    if (rs.isEOF())
        return Gravacao::TerceiroEliminado;
    // The key is taken from the party's own record and not from the caller's text, so the address
    // is written under the code exactly as the party table holds it.
    const QString codigoTerceiro = rs.text(QStringLiteral("Codigo"));
    rs.close();
    QDateTime agora;
    try {
        agora = Orbo::Get_DataSysServer(&conn);
    } catch (const DatabaseError &e) {
        // The time query throws instead of returning false; storing its error on the connection
        // lets falhou report it like the other failures.
        conn.setError(e.error());
        return falhou();
    }

    const QVariantList carimbo{strUtilizador, agora};
    if (!blnNova) {
        qint64 alteradas = 0;
        if (!conn.execute(actualiza(tipo), valores(tipo, morada) + carimbo + QVariantList{codigoTerceiro, morada.Codigo},
                          &alteradas))
            return falhou();
        // Zero altered rows means that no address has this party and code any more, and the same
        // data goes on to the insert.
        if (alteradas > 0)
            return Gravacao::Gravada;
        // Deleted meanwhile: written again under its code.
    }
    if (conn.execute(insere(tipo), QVariantList{codigoTerceiro, morada.Codigo} + valores(tipo, morada) + carimbo))
        return Gravacao::Gravada;
    // The refusal is set aside before Ler runs on the same connection. If a row is found under the
    // code, the insert failed because the code is taken; otherwise the first error is put back so
    // that the caller sees the real cause.
    const ErrorInfo recusa = conn.lastError();
    if (Ler(conn, tipo, codigoTerceiro, morada.Codigo))
        return Gravacao::Existente;
    conn.setError(recusa);
    return falhou();
}

MoradasDados::Uso MoradasDados::EmUso(Connection &conn, const Tipo &tipo, const QString &strTerceiro,
                                      const QString &strCodigo)
{
    const struct
    {
        Uso uso;
        QString sql;
        QVariantList valores;
    } verificacoes[] = {
        {Uso::Documentos, kUsoDocumentos.arg(tipo.tabelaMovimentos), {strTerceiro, strCodigo}},
        {Uso::Recibos, kUsoRecibos, {tipo.cliFor, strTerceiro, strCodigo}},
        {Uso::Listagens, kUsoListagens.arg(tipo.tabelaListagens, tipo.colunaListagens), {strTerceiro, strCodigo}},
    };
    for (const auto &v : verificacoes) {
        Recordset rs;
        // A failed open stops at the left side of the test and returns this use, so isEOF is asked
        // of an opened recordset only. The order of the table decides which use is named when
        // several apply.
        if (!rs.open(conn, v.sql, v.valores, Recordset::Cursor::ForwardOnly) || !rs.isEOF())
            return v.uso;
    }
    return Uso::Livre;
}

MoradasDados::Uso MoradasDados::Elimina(Connection &conn, const Tipo &tipo, const QString &strTerceiro,
                                        const QString &strCodigo)
{
    // The lambda returns nothing, so the outcome leaves through this captured variable; on an
    // early return it holds the use that prevented the delete.
    Uso uso = Uso::Livre;
    Orbo::SobNumerador(conn, [&] {
        uso = EmUso(conn, tipo, strTerceiro, strCodigo);
        if (uso != Uso::Livre)
            return;
        // The number of deleted rows is not asked for, so an address that is already gone also
        // ends as Livre.
        if (!conn.execute(kElimina.arg(tipo.tabelaMoradas, tipo.colunaTerceiro), {strTerceiro, strCodigo}))
            throw DatabaseError(conn.lastError());
    });
    return uso;
}

} // namespace wk
