/*
 * Writes the MovCliente row for a closed agency document and the cash entry that goes with it.
 * Escreve loads the client, moves the number on until it is free, raises the type's counter, works
 * out balance, due date and discount, and has the document signed before the row is inserted. The
 * helpers each do one read, update or text, and those that touch the database throw DatabaseError
 * on failure. The steps share the connection they are given and never begin, commit or roll back
 * on it, so undoing a half-done save is left to the caller.
 */
#include "agency/MovClienteEncerramento.h"

#include "certify/Assinatura.h"
#include "certify/MovCaixa.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/DateText.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "startup/MainMod.h"

#include <QStringList>
#include <QVariantList>

namespace wk {

const QString MovClienteEncerramento::kObserva = QStringLiteral("Doc. Agência Marítima");

namespace {

// The limit counts taken numbers, the first one included, so at most 99 replacement numbers are
// worked out before the search gives up.
constexpr int kTentativas = 100;

const QString kCliente =
    QStringLiteral("Select Codigo, Descricao, Pais, Vendedor, PagaComo, CondPag, Cobrador, ArreValor, "
                   "DecValor, ArreMerGeral, DecMerGeral, ArreDescGeral, DecDescGeral, ArreIvaGeral, "
                   "DecIvaGeral, ArreTotalGeral, DecTotalGeral from Clientes where Codigo=?");
const QString kDocumento = QStringLiteral("Select NumRegisto from MovCliente where Tipo=? and Numero=? and Ano=?");
const QString kTipoMov =
    QStringLiteral("Select UltNumero, AfectaCli, AfectaCaixa, Modulo from TabTipoMov where Codigo=?");
const QString kSobeUltNumero = QStringLiteral("Update TabTipoMov set UltNumero=? where Codigo=?");

// Document numbers are kept as text, so they pass through here before they are compared or added
// to.
double numeroDe(const QString &texto)
{
    return Orbo::TextoParaNumero(texto, QStringLiteral(","), QStringLiteral("."));
}

QString zeros8(qint64 numero)
{
    return EDiv::Zerar(QString::number(numero), 8);
}

// The client's columns the document copies; all must exist.
struct Cliente
{
    QString Codigo, Descricao, Pais, Vendedor, PagaComo, Cobrador;
    int CondPag = 0;
    // Two rounding rules of the client: the Valor pair rounds the document's Valor1, the MerGeral
    // pair its Valor.
    long ArreValor = 0, DecValor = 0, ArreMerGeral = 0, DecMerGeral = 0;
};

// Throws when the client has no row, so the caller never works with a half-filled Cliente.
Cliente leCliente(Connection &conn, const QString &codigo)
{
    Recordset rs;
    if (!rs.open(conn, kCliente, {codigo}))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        throw DatabaseError(
            ErrorInfo(0, QStringLiteral("Cliente Inexistente ou não pode Movimentar nesta Opção!")));
    Cliente c;
    c.Codigo = rs.text(QStringLiteral("Codigo"));
    c.Descricao = rs.text(QStringLiteral("Descricao"));
    c.Pais = rs.text(QStringLiteral("Pais"));
    c.Vendedor = rs.text(QStringLiteral("Vendedor"));
    c.PagaComo = rs.text(QStringLiteral("PagaComo"));
    c.Cobrador = rs.text(QStringLiteral("Cobrador"));
    c.CondPag = rs.toInt(QStringLiteral("CondPag"));
    c.ArreValor = rs.toInt(QStringLiteral("ArreValor"));
    c.DecValor = rs.toInt(QStringLiteral("DecValor"));
    c.ArreMerGeral = rs.toInt(QStringLiteral("ArreMerGeral"));
    c.DecMerGeral = rs.toInt(QStringLiteral("DecMerGeral"));
    return c;
}

bool existe(Connection &conn, const QString &tipo, const QString &numero, const QString &ano)
{
    const QVariant encontrado = conn.scalar(conn.dialect().firstRows(kDocumento, 1), {tipo, numero, ano});
    // An invalid result can mean no row or a failed read. The connection's last error tells them
    // apart, so that a failed read is not taken for a free number.
    if (!encontrado.isValid() && conn.lastError().isError())
        throw DatabaseError(conn.lastError());
    return encontrado.isValid() && !encontrado.isNull();
}

// The type's row: its last number, effects and module.
struct TipoMov
{
    QString UltNumero, AfectaCli, AfectaCaixa, Modulo;
};

// A missing row is an empty result and not an error, because the number search can go on without
// one; Escreve stops on it after the search.
std::optional<TipoMov> leTipo(Connection &conn, const QString &tipo)
{
    Recordset rs;
    if (!rs.open(conn, kTipoMov, {tipo}))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return std::nullopt;
    return TipoMov{rs.text(QStringLiteral("UltNumero")), rs.text(QStringLiteral("AfectaCli")),
                   rs.text(QStringLiteral("AfectaCaixa")), rs.text(QStringLiteral("Modulo"))};
}

// Raises the type's UltNumero to `numero` when the stored one is lower
// (compared as numbers); a type without a row changes nothing.
void sobeUltNumero(Connection &conn, const QString &tipo, const std::optional<TipoMov> &lido, const QString &numero)
{
    // The check uses the row the caller read earlier and does not read it again. With 12 stored
    // and 15 used the counter becomes 15; with 15 or 20 stored it stays as it is.
    if (!lido || numeroDe(lido->UltNumero) >= numeroDe(numero))
        return;
    if (!conn.execute(kSobeUltNumero, {numero, tipo}))
        throw DatabaseError(conn.lastError());
}

// What the customer document's row takes besides the client, the type and
// the closing's data: its keys and the values worked out for it.
struct Calculado
{
    QString tipo, numero, data, ano;
    Money saldo;
    QDate vencimento;
    Money descontoPP;
    QDateTime dataSys;
    QString hash;
    int hashControl = 0;
    QString notaCertificacao;
};

// The row's columns, in the order of its insert, and their values.
struct LinhaDocumento
{
    QStringList colunas;
    QVariantList valores;
};

LinhaDocumento linhaDocumento(const Cliente &cliente, const TipoMov &tipoMov, const EncerramentoDocumento::Dados &d,
                              const Calculado &c)
{
    const Session &s = Session::instance();
    const Money total = d.curTotalGeral;
    // One zero amount, wrapped once, fills the amount and rate columns that this kind of document
    // leaves unused.
    const QVariant z = QVariant::fromValue(Money());
    LinhaDocumento linha;
    // Name and value are appended together, so the nth placeholder of the insert binds the nth
    // value. A new column needs only one more call here.
    const auto coluna = [&linha](const char *nome, const QVariant &valor) {
        linha.colunas << QString::fromLatin1(nome);
        linha.valores << valor;
    };
    coluna("Codigo", cliente.Codigo);
    coluna("Descricao", cliente.Descricao);
    coluna("CodigoMorada", d.terceiro.CodigoMorada);
    coluna("Morada", d.terceiro.Morada);
    coluna("Local", d.terceiro.Local);
    coluna("CodPostal", d.terceiro.CodPostal);
    coluna("Deferencia", d.terceiro.Deferencia);
    coluna("Pais", cliente.Pais);
    coluna("Contribuinte", d.terceiro.Contribuinte);
    coluna("Data", c.data);
    coluna("Afecta", tipoMov.AfectaCli);
    coluna("Modulo", tipoMov.Modulo);
    coluna("Tipo", c.tipo);
    coluna("Numero", c.numero);
    coluna("Ano", c.ano);
    coluna("Vendedor", cliente.Vendedor);
    coluna("ComissaoPer", z);
    coluna("PagaComo", cliente.PagaComo);
    coluna("CondPag", cliente.CondPag);
    coluna("DataVenc", DateText::toStorage(c.vencimento));
    // The total is stored three times: in Valor1 and Valor, each rounded by its own client rule,
    // and in TotalDoc as it came.
    coluna("Valor1", QVariant::fromValue(MainMod::ArredondaCur(total, cliente.DecValor, cliente.ArreValor)));
    // The whole total sits in the first value slot, so the other slots and their discounts and
    // taxes are zero.
    for (const char *nome : {"Valor2", "Valor3", "Valor4", "Desconto1", "Desconto2", "Desconto3", "Desconto4",
                             "ValIva1", "ValIva2", "ValIva3", "ValIva4", "TaxIva1", "TaxIva2", "TaxIva3", "TaxIva4",
                             "IvaIntra1", "IvaIntra2", "IvaIntra3", "IvaIntra4"})
        coluna(nome, z);
    for (const char *nome : {"TabIva1", "TabIva2", "TabIva3", "TabIva4"})
        coluna(nome, QString());
    coluna("Valor", QVariant::fromValue(MainMod::ArredondaCur(total, cliente.DecMerGeral, cliente.ArreMerGeral)));
    for (const char *nome : {"Desconto", "IVA", "DescFinVal", "DescFinPer", "DescontoFinanceiroPerc",
                             "DescontoFinanceiro", "IncidIRS", "ValorIRS", "Juro", "ImpSelo"})
        coluna(nome, z);
    coluna("TotalDoc", QVariant::fromValue(total));
    coluna("SaldoDoc", QVariant::fromValue(c.saldo));
    coluna("ObservaExt", MovClienteEncerramento::kObserva);
    coluna("Observa", QString());
    coluna("Matricula", QString());
    coluna("Armazem", s.strArmazemUtilizador);
    coluna("Integrou", QStringLiteral("N"));
    coluna("Cambio", d.strCambio);
    coluna("ValCambio", QVariant::fromValue(d.curValorCambio));
    coluna("Cobrador", cliente.Cobrador);
    coluna("Caixa", s.strCaixaUtilizador);
    coluna("DescontoPP", QVariant::fromValue(c.descontoPP));
    coluna("Utilizador", s.strCodigoUtilizador);
    coluna("DataSys", c.dataSys);
    coluna("Hash", c.hash);
    coluna("HashControl", c.hashControl);
    coluna("NotaCertificacao", c.notaCertificacao);
    return linha;
}

// The insert of a row of these columns.
QString insercao(const QStringList &colunas)
{
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    // Both parts go in through a single arg call, so the text put in for %1 is not searched again
    // for %2. Three columns give three question marks.
    return QStringLiteral("Insert into MovCliente (%1) values (%2)")
        .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

} // namespace

QStringList MovClienteEncerramento::Instrucoes(const SqlDialect &dialecto)
{
    // Empty structs are enough here: the column names do not depend on the data, and the values
    // are dropped.
    return {kCliente, dialecto.firstRows(kDocumento, 1), kTipoMov, kSobeUltNumero,
            insercao(linhaDocumento({}, {}, {}, {}).colunas)};
}

// strNumero changes during the search, so after a refusal or an exception it may already hold a
// later number than the one passed in. The counter updates have run by then too and go away only
// if the caller rolls back.
bool MovClienteEncerramento::Escreve(Connection &conn, const EncerramentoDocumento::Dados &d, QString &strNumero,
                                     QString *nota)
{
    Session &s = Session::instance();
    const Cliente cliente = leCliente(conn, d.strCliente);
    const QString tipo = d.strTipoGestao.trimmed();
    const QString data = EDiv::PData(d.strData);
    // The stored form of a date starts with the year, so 2024-03-15 gives 2024. The year is part
    // of the key that the search below tests.
    const QString ano = data.left(4);

    // The first free number of the type and year.
    for (int tentativa = 1; existe(conn, tipo, strNumero, ano); ++tentativa) {
        if (tentativa == kTentativas)
            throw DatabaseError(ErrorInfo(0, QString()));
        // With number 7 taken and the counter at 5, the counter is raised to 7 and 8 is tried
        // next. With the counter at 20 it stays there and 21 is tried, which skips the numbers in
        // between.
        sobeUltNumero(conn, tipo, leTipo(conn, tipo), strNumero);
        // Read again after the raise, so that the next number follows the new counter and not the
        // old one.
        const std::optional<TipoMov> depois = leTipo(conn, tipo);
        strNumero = zeros8(qint64(numeroDe(depois ? depois->UltNumero : QString())) + 1);
    }

    // The search may have moved the counter, so the row is read afresh; the raise below compares
    // against this reading.
    const std::optional<TipoMov> tipoMov = leTipo(conn, tipo);
    if (!tipoMov)
        throw DatabaseError(ErrorInfo(ErrorInfo::kNoCurrentRecord,
                                      QStringLiteral("Tipo de Movimento Inexistente: ") + tipo));
    // Covers the number that was finally free, for which the search made no update.
    sobeUltNumero(conn, tipo, tipoMov, strNumero);

    const Money total = d.curTotalGeral;
    const QString afectaCli = tipoMov->AfectaCli;
    // Types marked exactly S- or S+ start with nothing outstanding, others with the full total:
    // 250 gives a balance of 0 for S+ and 250 for another mark.
    const Money saldo = (afectaCli == QStringLiteral("S-") || afectaCli == QStringLiteral("S+")) ? Money() : total;
    // CondPag counts calendar days from the document's date: 2024-01-31 with 30 days falls due on
    // 2024-03-01.
    const QDate vencimento = DateText::fromStorage(data).addDays(cliente.CondPag);
    std::shared_ptr<Connection> ligacao = Orbo::connPrincipal();
    const Money descontoPP =
        Money::fromDouble(Orbo::DescontoPP_Percentagem_cur(QStringLiteral("C"), cliente.Codigo, total, tipo, ligacao));
    // Taken once and used for both the signature and the DataSys column, so the row holds the very
    // time that was signed. A second call could give another one.
    const QDateTime dataSys = Orbo::Get_DataSysServer(&conn);

    QString hash, notaCertificacao;
    int hashControl = 0;
    // Number, date and total are final from here on: the row must carry the same values that were
    // signed.
    if (!Assinatura::GerarAssinatura_bln(hash, hashControl, notaCertificacao, conn, tipo, strNumero, data, dataSys,
                                         total, QStringLiteral("C"))) {
        // On a refusal this text is the reason; on success it goes into the row's
        // NotaCertificacao.
        if (nota)
            *nota = notaCertificacao;
        return false;
    }

    // Calculado is filled by position, so this list must keep the order of its fields. The first
    // four are all strings, and a swap among them would still compile.
    const LinhaDocumento linha =
        linhaDocumento(cliente, *tipoMov, d, {tipo, strNumero, data, ano, saldo, vencimento, descontoPP, dataSys, hash,
                                              hashControl, notaCertificacao});
    if (!conn.execute(insercao(linha.colunas), linha.valores))
        throw DatabaseError(conn.lastError());

    // The call gets the document's key and not its values, so it comes after the insert. It works
    // on copies, which keeps the caller's strNumero and the values used below out of its reach.
    QString tipoHash = tipo, numeroHash = strNumero, anoHash = ano;
    Assinatura::GerarHash_Tarvo_str(true, conn, tipoHash, numeroHash, anoHash);

    // Spaces and case are ignored, so " na" also means no cash entry. Any other mark, a blank one
    // included, makes one.
    if (tipoMov->AfectaCaixa.trimmed().toUpper() != QStringLiteral("NA")) {
        MovCaixa::Lancamento caixa;
        caixa.strDescricaoLog = QStringLiteral("Ag.Marítima");
        caixa.strCaixa = s.strCaixaUtilizador;
        // The date goes as the closing gave it, not in the converted form used for the row.
        caixa.strData = d.strData;
        caixa.strAfecta = tipoMov->AfectaCaixa;
        caixa.strTipo = tipo;
        caixa.strNumero = strNumero;
        caixa.strPagaComo = cliente.PagaComo;
        caixa.curValor[0] = total;
        caixa.curTotal = total;
        caixa.strObserva = QStringLiteral("Ag. Marítima");
        // Comes from the session's default, while the document's row takes its Cambio from the
        // closing.
        caixa.strCambio = s.strCambioDefeito;
        caixa.strArmazem = s.strArmazemUtilizador;
        MovCaixa::LancaMovCaixa(caixa);
    }
    return true;
}

} // namespace wk
