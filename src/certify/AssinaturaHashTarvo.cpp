// Assinatura: the signature of a customer document's whole header (Hash_Tarvo).
#include "certify/Assinatura.h"

#include "certify/CadeiaAssinatura.h"
#include "common/EDiv.h"
#include "data/DatabaseError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ResultShape.h"
#include "platform/db/SqlDialect.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace wk {

namespace {

// Fields 5 to 24 (texts) and 25 to 54 (amounts) of the whole-header text;
// the six "M" columns are computed by the query, so a Null there reads as
// the empty text or 0.
const char *const kTextos[] = {"Codigo",     "Descricao", "Contribuinte", "Morada",     "Local",
                               "CodPostal",  "Pais",      "Afecta",       "Modulo",     "Utilizador",
                               "Armazem",    "MMatricula", "MCarga",      "MDescarga",  "NotaCertificacao",
                               "VersaoApp",  "TabIva1",   "TabIva2",      "TabIva3",    "TabIva4"};
const char *const kMontantes[] = {
    "TaxIva1",   "TaxIva2",   "TaxIva3",   "TaxIva4",   "Valor1",      "Valor2",     "Valor3",
    "Valor4",    "Desconto1", "Desconto2", "Desconto3", "Desconto4",   "ValIva1",    "ValIva2",
    "ValIva3",   "ValIva4",   "MPortes",   "IncidIRS",  "ValorIRS",    "Juro",       "ImpSelo",
    "MDescFinPer", "MDescFinVal", "DescontoPP", "DescontoFinanceiroPERC", "DescontoFinanceiro", "Valor",
    "IVA",       "Desconto",  "TotalDoc"};

// The six "M" columns and how the query works each out.
const char *const kCalculados[][2] = {
    {"MPortes", "COALESCE(Portes, 0)"},         {"MCarga", "COALESCE(Carga, '')"},
    {"MDescarga", "COALESCE(Descarga, '')"},     {"MMatricula", "COALESCE(Matricula, '')"},
    {"MDescFinPer", "COALESCE(DescFinPer, 0)"}, {"MDescFinVal", "COALESCE(DescFinVal, 0)"}};

// The header's row: the fields the text reads, the "M" columns worked out.
// Named one by one (no "MovCliente.*"), so that the connection keeps the
// statement prepared from one closing to the next.
const QString kCabecalho = [] {
    const auto calculado = [](const char *nome) {
        return std::any_of(std::begin(kCalculados), std::end(kCalculados),
                           [nome](const auto &c) { return qstrcmp(c[0], nome) == 0; });
    };
    QStringList campos{QStringLiteral("Tipo"), QStringLiteral("Numero"), QStringLiteral("Data"),
                       QStringLiteral("Ano")};
    const auto acrescenta = [&](const auto &nomes) {
        for (const char *nome : nomes) {
            if (!calculado(nome))
                campos << QString::fromLatin1(nome);
        }
    };
    acrescenta(kTextos);
    acrescenta(kMontantes);
    for (const auto &c : kCalculados)
        campos << QStringLiteral("%1 AS %2").arg(QLatin1String(c[1]), QLatin1String(c[0]));
    return QStringLiteral("SELECT %1 FROM MovCliente WHERE Tipo = ? AND Numero = ? AND Ano = ?")
        .arg(campos.join(QStringLiteral(", ")));
}();
const QString kGravaHash =
    QStringLiteral("UPDATE MovCliente SET Hash_Tarvo = ? WHERE Tipo = ? AND Numero = ? AND Ano = ?");

[[noreturn]] void campoNulo()
{
    throw DatabaseError(ErrorInfo(ErrorInfo::kInvalidUseOfNull, QStringLiteral("Invalid use of Null")));
}

// A field of the row: a failed read raises, a Null raises "Invalid use of Null".
QVariant campo(const Recordset &rs, Connection &conn, const char *nome)
{
    const QVariant valor = rs.value(QString::fromLatin1(nome));
    if (!valor.isValid())
        DatabaseError::raise(rs, conn);
    if (valor.isNull())
        campoNulo();
    return valor;
}

QString texto(const Recordset &rs, Connection &conn, const char *nome)
{
    campo(rs, conn, nome);
    return rs.text(QString::fromLatin1(nome));
}

Money montante(const Recordset &rs, Connection &conn, const char *nome)
{
    const QVariant valor = campo(rs, conn, nome);
    if (valor.metaType() == QMetaType::fromType<Money>())
        return valor.value<Money>();
    // A computed column: the engine's own form of an amount.
    const std::optional<Money> lido = conn.dialect().readMoney(valor);
    if (!lido)
        throw DatabaseError(ResultShape::unreadableMoney(QString::fromLatin1(nome), valor));
    return *lido;
}

} // namespace

QStringList Assinatura::InstrucoesHash_Tarvo()
{
    // The fields the text reads by name from the header's row, named in a
    // statement over that row: a field the row lacks fails its preparation.
    QStringList campos{QStringLiteral("Tipo"), QStringLiteral("Numero"), QStringLiteral("Data"),
                       QStringLiteral("Ano")};
    for (const char *nome : kTextos)
        campos << QString::fromLatin1(nome);
    for (const char *nome : kMontantes)
        campos << QString::fromLatin1(nome);
    const QString camposLidos = QStringLiteral("SELECT %1 FROM (%2) AS Cabecalho")
                                    .arg(campos.join(QStringLiteral(", ")), kCabecalho);
    return {kCabecalho, camposLidos, kGravaHash};
}

QString Assinatura::TextoHash_Tarvo(Connection &conn, QString &strTipo, QString &strNumero, QString &strAno)
{
    Recordset rs;
    if (!rs.open(conn, kCabecalho, {strTipo, strNumero, strAno}))
        DatabaseError::raise(rs, conn);

    QStringList textos;
    QStringList montantes;
    QString data;
    if (!rs.isEOF()) {
        strTipo = texto(rs, conn, "Tipo");
        strNumero = texto(rs, conn, "Numero");
        data = texto(rs, conn, "Data");
        strAno = texto(rs, conn, "Ano");
        for (const char *nome : kTextos)
            textos << texto(rs, conn, nome);
        for (const char *nome : kMontantes)
            montantes << EDiv::CurToSQL(montante(rs, conn, nome));
    } else {
        for (qsizetype i = 0; i < qsizetype(std::size(kTextos)); ++i)
            textos << QString();
        for (qsizetype i = 0; i < qsizetype(std::size(kMontantes)); ++i)
            montantes << EDiv::CurToSQL(Money());
    }
    rs.close();

    QString resultado = strTipo + u';' + strNumero + u';' + data + u';' + strAno + u';';
    for (const QString &valor : std::as_const(textos))
        resultado += valor + u';';
    for (const QString &valor : std::as_const(montantes))
        resultado += valor + u';';
    return resultado;
}

QString Assinatura::GerarHash_Tarvo_str(bool blnGrava, Connection &conn, QString &strTipo, QString &strNumero,
                                        QString &strAno)
{
    const QString assinatura = CadeiaAssinatura::Assina(TextoHash_Tarvo(conn, strTipo, strNumero, strAno));
    if (blnGrava
        && !conn.execute(kGravaHash, {assinatura, strTipo, strNumero, strAno}))
        throw DatabaseError(conn.lastError());
    return assinatura;
}

} // namespace wk
