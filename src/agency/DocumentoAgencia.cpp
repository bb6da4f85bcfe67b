/*
 * Reads and writes agency documents as plain SQL with bound values, turning rows into the structs
 * that the form works with. Header reads pass through one shared loop, and the single-header
 * lookups take the first row of its result. A new line runs in a transaction that finds or makes
 * the header, refreshes it and then adds the line; the other two writes are one statement each and
 * judge their result by the number of rows changed. Values are bound by position, so each list
 * must follow the order of the question marks in its statement.
 */
#include "agency/DocumentoAgencia.h"

#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDateTime>

namespace wk {

const QString DocumentoAgencia::kAdiantamentosSelect =
    QStringLiteral("Select Data, Numero, TotalDoc from MovCliente With (NoLock) ");
// Opens with "and", so it can only follow a where clause that is put between it and the select.
// The same holds for kFechadosCondicao.
const QString DocumentoAgencia::kAdiantamentosCondicao = QStringLiteral(" and codigo=? and Tipo=? ");
const QString DocumentoAgencia::kAdiantamentosOrdem = QStringLiteral(" Order by Data, Tipo, Numero");
const QString DocumentoAgencia::kAdiantamentosColunas = QStringLiteral("Data,1200,,Data/Número,1000,C/Valor,1200,D,Valor/");

const QString DocumentoAgencia::kFechadosSelect =
    QStringLiteral("Select Navio, Data, Tipo, Numero, Adiantamento, Valor from NavlorMov With (NoLock) ");
// Numero<>'' keeps the open document out, since it carries an empty number until it is closed.
const QString DocumentoAgencia::kFechadosCondicao = QStringLiteral(" and Cliente=? and Navio=? and Numero<>'' ");
const QString DocumentoAgencia::kFechadosOrdem = QStringLiteral(" Order by Data, Tipo, Numero");
const QString DocumentoAgencia::kFechadosColunas = QStringLiteral(
    "Navio,1200/Data,1200,C,Data/Tipo,1200,C/Número,1200,C/Adiantamento,1700,D,Valor/Valor,1700,D,Valor/");

namespace {

// Shared by the three header reads below. leCabecalho fetches these columns by name, so a column
// dropped here would be missed there.
const QString kColunasCabecalho = QStringLiteral(
    "Select NumRegisto, Tipo, Cliente, Navio, Numero, Ano, Data, Cambio, DataArrival, HoraArrival, DataSaling, "
    "HoraSaling, CallingPort, Adiantamento from NavlorMov ");
const QString kCabecalhos =
    kColunasCabecalho + QStringLiteral("where Tipo=? and Cliente=? and Navio=? Order by Numero");
// Compares with empty texts: a header whose number or year is Null would not be found as open.
const QString kCabecalhoAberto =
    kColunasCabecalho + QStringLiteral("where Tipo=? and Cliente=? and Navio=? and Numero='' and Ano=''");
const QString kCabecalhoPorData =
    kColunasCabecalho + QStringLiteral("where Tipo=? and Data=? and Numero=? and Cliente=? and Navio=?");

const QString kProcuraCabecalho =
    QStringLiteral("Select NumRegisto from NavlorMov where Tipo=? and Ano=? and Numero=? and Cliente=? and Navio=?");
const QString kInsereCabecalho =
    QStringLiteral("Insert into NavlorMov (Cliente, Navio, Data, Tipo, Numero, Ano) values (?, ?, ?, ?, ?, ?)");
// Used by a new line, which has just found the header's NumRegisto. The statement after it writes
// the same columns by the document's key, for a caller that does not know whether a header exists.
const QString kDadosGeraisPorRegisto =
    QStringLiteral("Update NavlorMov set Cambio=?, DataArrival=?, HoraArrival=?, DataSaling=?, "
                   "HoraSaling=?, CallingPort=?, Adiantamento=?, Utilizador=?, DataSys=? "
                   "where NumRegisto=?");
const QString kDadosGeraisPorChave =
    QStringLiteral("Update NavlorMov set Cambio=?, DataArrival=?, HoraArrival=?, DataSaling=?, "
                   "HoraSaling=?, CallingPort=?, Adiantamento=?, Utilizador=?, DataSys=? "
                   "where Tipo=? and Ano=? and Numero=? and Cliente=? and Navio=?");

const QString kLinhas = QStringLiteral("Select NumRegisto, Codigo, Descricao, Despesa, Receita from NavlorMovItem "
                                       "where Cliente=? and Navio=? and Tipo=? and Numero=? and Ano=?");
const QString kInsereLinha = QStringLiteral("Insert into NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, "
                                            "Numero, Data, Ano, Cliente, Navio, Utilizador, DataSys) "
                                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kActualizaLinha =
    QStringLiteral("Update NavlorMovItem set Descricao=?, Despesa=?, Receita=?, Tipo=?, Numero=?, "
                   "Data=?, Ano=?, Cliente=?, Navio=?, Utilizador=?, DataSys=? where NumRegisto=?");

const QString kItem = QStringLiteral("Select Codigo, Descricao, Altera from NavlorItems where Codigo=?");
const QString kTaxaCambio = QStringLiteral("Select Valor from Cambios where Codigo=?");

// Always false, so a bool method can hand over the cause and leave in one return. A null erro
// means the caller does not want the cause.
bool falha(ErrorInfo *erro, const ErrorInfo &causa)
{
    if (erro)
        *erro = causa;
    return false;
}

DocumentoAgencia::Cabecalho leCabecalho(const Recordset &rs)
{
    DocumentoAgencia::Cabecalho c;
    c.NumRegisto = rs.toLong(QStringLiteral("NumRegisto"));
    c.Tipo = rs.text(QStringLiteral("Tipo"));
    c.Cliente = rs.text(QStringLiteral("Cliente"));
    c.Navio = rs.text(QStringLiteral("Navio"));
    c.Numero = rs.text(QStringLiteral("Numero"));
    c.Ano = rs.text(QStringLiteral("Ano"));
    c.Data = rs.text(QStringLiteral("Data"));
    c.Dados.Cambio = rs.text(QStringLiteral("Cambio"));
    c.Dados.DataArrival = rs.text(QStringLiteral("DataArrival"));
    c.Dados.HoraArrival = rs.text(QStringLiteral("HoraArrival"));
    c.Dados.DataSaling = rs.text(QStringLiteral("DataSaling"));
    c.Dados.HoraSaling = rs.text(QStringLiteral("HoraSaling"));
    c.Dados.CallingPort = rs.text(QStringLiteral("CallingPort"));
    c.Dados.Adiantamento = rs.money(QStringLiteral("Adiantamento"));
    return c;
}

// An empty list means that no header matched; nullopt means that the read failed, with the cause
// in erro.
std::optional<QList<DocumentoAgencia::Cabecalho>> leCabecalhos(Connection &conn, const QString &sql,
                                                               const QVariantList &valores, ErrorInfo *erro)
{
    Recordset rs;
    if (!rs.open(conn, sql, valores)) {
        falha(erro, DatabaseError::of(rs, conn).error());
        return std::nullopt;
    }
    QList<DocumentoAgencia::Cabecalho> cabecalhos;
    while (!rs.isEOF()) {
        cabecalhos << leCabecalho(rs);
        // A false moveNext at the end of the rows is the normal way out of the loop. False while
        // not at the end is a failed read, and the rows gathered so far are dropped so that a
        // partial list never passes for a whole one.
        if (!rs.moveNext() && !rs.isEOF()) {
            falha(erro, DatabaseError::of(rs, conn).error());
            return std::nullopt;
        }
    }
    return cabecalhos;
}

// Passes no erro, so a failed read and an empty result both come back as nullopt.
std::optional<DocumentoAgencia::Cabecalho> primeiro(Connection &conn, const QString &sql, const QVariantList &valores)
{
    const auto cabecalhos = leCabecalhos(conn, sql, valores, nullptr);
    if (!cabecalhos || cabecalhos->isEmpty())
        return std::nullopt;
    return cabecalhos->first();
}

// The writes of a new line inside the caller's transaction; false with the
// cause when one fails.
bool escreveLinhaNova(Connection &conn, const DocumentoAgencia::Chave &chave, const QString &data,
                      const DocumentoAgencia::DadosGerais &dados, const DocumentoAgencia::Linha &linha,
                      const QString &utilizador, ErrorInfo &causa)
{
    // In the order of kProcuraCabecalho: type, year, number, shipowner, ship. Linhas binds the
    // same five values in another order, so the lists cannot be swapped.
    const QVariantList chaveValores{chave.Tipo, chave.Ano, chave.Numero, chave.Cliente, chave.Navio};
    // Nothing means that the header is absent. A failed read is raised instead and caught at the
    // end of the function, so it cannot be taken for a missing header and lead to an insert.
    const auto cabecalho = [&]() -> std::optional<qint64> {
        Recordset rs;
        if (!rs.open(conn, kProcuraCabecalho, chaveValores))
            DatabaseError::raise(rs, conn);
        if (rs.isEOF())
            return std::nullopt;
        return rs.toLong(QStringLiteral("NumRegisto"));
    };
    try {
        std::optional<qint64> registo = cabecalho();
        if (!registo) {
            // Another workstation may add the open header meanwhile: its
            // unique key refuses ours, and the line joins the one it made.
            const bool inserido = conn.executeQuietly(
                kInsereCabecalho, {chave.Cliente, chave.Navio, data, chave.Tipo, chave.Numero, chave.Ano});
            // Kept before the second lookup, which uses the same connection and could replace the
            // last error.
            const ErrorInfo recusa = conn.lastError();
            // Serves both outcomes of the insert: it finds the NumRegisto of the header just made,
            // or of the one that caused the refusal. A refusal for another reason finds no header
            // and is reported below.
            registo = cabecalho();
            if (!registo) {
                // An insert that went through but left no header to find has no database error of
                // its own, so "no current record" is reported; otherwise the cause is the insert's
                // refusal.
                causa = inserido ? ErrorInfo(ErrorInfo::kNoCurrentRecord, Recordset::kNoCurrentRecordText) : recusa;
                return false;
            }
        }

        const QDateTime agoraCabecalho = Orbo::Get_DataSysServer(&conn);
        // Also applies to a header that was found or joined: its general data are replaced by this
        // caller's, so the last line saved decides them.
        if (!conn.execute(kDadosGeraisPorRegisto,
                          {dados.Cambio, dados.DataArrival, dados.HoraArrival, dados.DataSaling, dados.HoraSaling,
                           dados.CallingPort, QVariant::fromValue(dados.Adiantamento), utilizador, agoraCabecalho,
                           *registo})) {
            causa = conn.lastError();
            return false;
        }

        // The server's time is asked for again, so the line's DataSys can be slightly later than
        // the header's.
        const QDateTime agoraLinha = Orbo::Get_DataSysServer(&conn);
        if (!conn.execute(kInsereLinha,
                          {linha.Codigo, linha.Descricao, QVariant::fromValue(linha.Despesa),
                           QVariant::fromValue(linha.Receita), chave.Tipo, chave.Numero, data, chave.Ano,
                           chave.Cliente, chave.Navio, utilizador, agoraLinha})) {
            causa = conn.lastError();
            return false;
        }
    } catch (const DatabaseError &e) {
        // Raised errors become a plain false here, so the caller gets to its rollback and clears
        // its transaction flag.
        causa = e.error();
        return false;
    }
    return true;
}

} // namespace

// A statement added above must be added here too, or the check does not cover it. The search
// window's pieces are left out, as they are not whole statements without their where clause.
QStringList DocumentoAgencia::Instrucoes()
{
    return {kLinhas,          kCabecalhos,      kCabecalhoAberto,       kCabecalhoPorData,
            kItem,            kTaxaCambio,      kDadosGeraisPorChave,   kProcuraCabecalho,
            kInsereCabecalho, kInsereLinha,     kDadosGeraisPorRegisto, kActualizaLinha};
}

// A document without lines gives an empty list, not nullopt, which stands for a failed read.
std::optional<QList<DocumentoAgencia::Linha>> DocumentoAgencia::Linhas(Connection &conn, const Chave &chave,
                                                                      ErrorInfo *erro)
{
    Recordset rs;
    if (!rs.open(conn, kLinhas,
                 {chave.Cliente, chave.Navio, chave.Tipo, chave.Numero, chave.Ano})) {
        falha(erro, DatabaseError::of(rs, conn).error());
        return std::nullopt;
    }
    QList<Linha> linhas;
    while (!rs.isEOF()) {
        Linha l;
        l.NumRegisto = rs.toLong(QStringLiteral("NumRegisto"));
        l.Codigo = rs.text(QStringLiteral("Codigo"));
        l.Descricao = rs.text(QStringLiteral("Descricao"));
        l.Despesa = rs.money(QStringLiteral("Despesa"));
        l.Receita = rs.money(QStringLiteral("Receita"));
        linhas << l;
        // As in leCabecalhos, false before the end is a failure. Dropping the list matters here
        // because Soma over part of the lines would give totals that look valid.
        if (!rs.moveNext() && !rs.isEOF()) {
            falha(erro, DatabaseError::of(rs, conn).error());
            return std::nullopt;
        }
    }
    return linhas;
}

// Lines with expenses 100 and 50 and revenues 0 and 200 give Despesas 150 and Receitas 200, hence
// a Saldo of 50. No lines give zero totals.
DocumentoAgencia::Totais DocumentoAgencia::Soma(const QList<Linha> &linhas)
{
    Totais t;
    for (const Linha &l : linhas) {
        t.Despesas = t.Despesas + l.Despesa;
        t.Receitas = t.Receitas + l.Receita;
    }
    return t;
}

std::optional<QList<DocumentoAgencia::Cabecalho>> DocumentoAgencia::Documentos(Connection &conn, const QString &tipo,
                                                                              const QString &cliente,
                                                                              const QString &navio, ErrorInfo *erro)
{
    return leCabecalhos(conn, kCabecalhos, {tipo, cliente, navio}, erro);
}

std::optional<DocumentoAgencia::Cabecalho> DocumentoAgencia::Aberto(Connection &conn, const QString &tipo,
                                                                   const QString &cliente, const QString &navio)
{
    return primeiro(conn, kCabecalhoAberto, {tipo, cliente, navio});
}

std::optional<DocumentoAgencia::Cabecalho> DocumentoAgencia::PorData(Connection &conn, const QString &tipo,
                                                                    const QString &data, const QString &numero,
                                                                    const QString &cliente, const QString &navio)
{
    return primeiro(conn, kCabecalhoPorData, {tipo, data, numero, cliente, navio});
}

// Codigo is taken from the row, so the caller gets the code as stored rather than as asked for.
std::optional<DocumentoAgencia::Item> DocumentoAgencia::LeItem(Connection &conn, const QString &codigo)
{
    Recordset rs;
    if (!rs.open(conn, kItem, {codigo})
        || rs.isEOF())
        return std::nullopt;
    return Item{rs.text(QStringLiteral("Codigo")), rs.text(QStringLiteral("Descricao")),
                rs.toInt(QStringLiteral("Altera"))};
}

// A failed read gives the same 0 as an unknown code, so 0 must be read as "no rate" and not as a
// rate.
Money DocumentoAgencia::TaxaCambio(Connection &conn, const QString &cambio)
{
    Recordset rs;
    if (!rs.open(conn, kTaxaCambio, {cambio}) || rs.isEOF())
        return Money();
    return rs.money(QStringLiteral("Valor"));
}

// Falhou comes with the cause in erro; SemCabecalho leaves erro untouched, because a document that
// has no header yet is not an error here.
DocumentoAgencia::Actualizacao DocumentoAgencia::ActualizaDadosGerais(Connection &conn, const Chave &chave,
                                                                     const DadosGerais &dados,
                                                                     const QString &utilizador, ErrorInfo *erro)
{
    QDateTime agora;
    try {
        agora = Orbo::Get_DataSysServer(&conn);
    } catch (const DatabaseError &e) {
        falha(erro, e.error());
        return Actualizacao::Falhou;
    }
    qint64 alteradas = 0;
    if (!conn.execute(kDadosGeraisPorChave,
                      {dados.Cambio, dados.DataArrival, dados.HoraArrival, dados.DataSaling, dados.HoraSaling,
                       dados.CallingPort, QVariant::fromValue(dados.Adiantamento), utilizador, agora, chave.Tipo,
                       chave.Ano, chave.Numero, chave.Cliente, chave.Navio},
                      &alteradas)) {
        falha(erro, conn.lastError());
        return Actualizacao::Falhou;
    }
    // The key may match no row, and the update still succeeds then; only the count tells this from
    // a real write.
    return alteradas > 0 ? Actualizacao::Gravado : Actualizacao::SemCabecalho;
}

bool DocumentoAgencia::GravaLinhaNova(Connection &conn, const Chave &chave, const QString &data,
                                      const DadosGerais &dados, const Linha &linha, const QString &utilizador,
                                      ErrorInfo *erro)
{
    // Tested first, so a closed connection is reported as such and neither the transaction nor the
    // session flag is touched.
    if (!conn.isOpen())
        return falha(erro, ErrorInfo::objectClosed());
    if (!conn.beginTrans())
        return falha(erro, conn.lastError());
    Session &sessao = Session::instance();
    // Shared by the whole session, and set only once the transaction has begun. Every path from
    // here must reach the line that clears it, which is why escreveLinhaNova returns its failures
    // instead of raising them.
    sessao.blnEmTransaccao = true;

    ErrorInfo causa;
    bool escrito = escreveLinhaNova(conn, chave, data, dados, linha, utilizador, causa);
    if (escrito && !conn.commitTrans()) {
        causa = conn.lastError();
        escrito = false;
    } else if (!escrito) {
        // The cause was already copied by escreveLinhaNova, so the rollback cannot overwrite it.
        // It also undoes a header inserted for this line, so no header is left behind without its
        // line.
        conn.rollbackTrans();
    }
    sessao.blnEmTransaccao = false;
    return escrito || falha(erro, causa);
}

// A single update, so it needs no transaction of its own. The row is found by NumRegisto alone;
// the key and date are values written into it, not conditions, so the line ends up under whatever
// document chave names.
bool DocumentoAgencia::GravaLinhaAlterada(Connection &conn, const Chave &chave, const QString &data,
                                          const Linha &linha, const QString &utilizador, ErrorInfo *erro)
{
    QDateTime agora;
    try {
        agora = Orbo::Get_DataSysServer(&conn);
    } catch (const DatabaseError &e) {
        return falha(erro, e.error());
    }
    qint64 alteradas = 0;
    if (!conn.execute(kActualizaLinha,
                      {linha.Descricao, QVariant::fromValue(linha.Despesa), QVariant::fromValue(linha.Receita),
                       chave.Tipo, chave.Numero, data, chave.Ano, chave.Cliente, chave.Navio, utilizador, agora,
                       linha.NumRegisto},
                      &alteradas))
        return falha(erro, conn.lastError());
    // The update succeeds even when the line has been deleted meanwhile, so zero rows is turned
    // into a failure rather than reported as saved.
    if (alteradas == 0)
        return falha(erro, ErrorInfo(ErrorInfo::kNoCurrentRecord, Recordset::kNoCurrentRecordText));
    return true;
}

} // namespace wk
