// Orbo: the bar codes of product lines (MovProduto.CodigoBarras), made for
// each combination of a product with its garment attributes or its batch.
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "data/DatabaseError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

namespace wk {

namespace {

// Generated codes: this prefix and a sequence number of 9 digits.
const QString kPrefixo = QStringLiteral("654321");
constexpr int kDigitosSequencia = 9;
constexpr int kComprimentoCodigo = 15;

// Whether the company numbers the bar codes of its lines: ParamGeral's
// CodigoBarras is "1". No row, or a read that fails, means no.
bool codigosBarrasActivos(Connection &conn)
{
    if (!conn.isOpen())
        return false;
    Recordset rs;
    if (!rs.open(conn, conn.dialect().firstRows(QStringLiteral("Select CodigoBarras from ParamGeral order by NumRegisto"), 1))
        || rs.isEOF())
        return false;
    return rs.text(QStringLiteral("CodigoBarras")) == u"1";
}

// The first column of the first row, "" when there is none; a failure throws.
QString primeiroTexto(Connection &conn, const QString &select, const QVariantList &params)
{
    Recordset rs;
    if (!rs.open(conn, conn.dialect().firstRows(select, 1), params))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return {};
    const QString value = rs.text(rs.fieldName(0));
    rs.close();
    return value;
}

// A text of digits plus one, exactly, however long.
QString maisUm(QString digitos)
{
    while (digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    qsizetype i = digitos.size() - 1;
    for (; i >= 0 && digitos.at(i) == u'9'; --i)
        digitos[i] = u'0';
    if (i < 0)
        digitos.prepend(u'1');
    else
        digitos[i] = QChar(digitos.at(i).unicode() + 1);
    return digitos;
}

// The lines of MovProduto that share one bar code: the product with its
// eight garment attributes (managed by reference), else with its batch and
// dates (managed by batches), else the product alone.
struct Combinacao
{
    QString condicao;
    QVariantList params;
};

} // namespace

QString OrboRegras::CodigoBarras_Retorna_NovoCodigoBarras(
    const QString &strCodigoProduto, const QString &strEstacao, const QString &strSexo,
    const QString &strReferencia, const QString &strModelo, const QString &strCor, const QString &strTamanho,
    const QString &strComprimento, const QString &strFornece, const QString &strLote,
    const QString &strPDataFabrico, const QString &strPDataValidade, bool blnApenasLeitura,
    std::shared_ptr<Connection> &ConnLiga)
{
    Connection &conn = Orbo::ligacaoOuPrincipal(ConnLiga);
    if (!codigosBarrasActivos(conn))
        return {};

    Recordset produto;
    if (!produto.open(conn, QStringLiteral("Select Lote, Referencia from Produtos where Codigo=?"), {strCodigoProduto}))
        DatabaseError::raise(produto, conn);
    if (produto.isEOF())
        return {};
    const bool porReferencia = produto.toInt(QStringLiteral("Referencia")) == 1;
    const bool porLote = produto.toInt(QStringLiteral("Lote")) == 1;
    produto.close();

    Combinacao combinacao{QStringLiteral("Codigo=?"), {strCodigoProduto}};
    if (porReferencia) {
        combinacao.condicao += QStringLiteral(" and estacao=? and sexo=? and referencia=? and modelo=? and cor=? and "
                                              "tamanho=? and comprimento=? and fornece=?");
        combinacao.params << strEstacao << strSexo << strReferencia << strModelo << strCor << strTamanho
                          << strComprimento << strFornece;
    } else if (porLote) {
        combinacao.condicao += QStringLiteral(" and Lote=? and DataFabrico=? and DataValidade=?");
        combinacao.params << strLote << strPDataFabrico << strPDataValidade;
    }

    const auto codigoDaCombinacao = [&] {
        return primeiroTexto(conn,
                             QStringLiteral("Select CodigoBarras from MovProduto where ") + combinacao.condicao
                                 + QStringLiteral(" and CodigoBarras<>''"),
                             combinacao.params);
    };
    const QString existente = codigoDaCombinacao();
    if (!existente.isEmpty() || blnApenasLeitura)
        return existente;

    // A new number: the greatest digits-only code of any line plus one, read
    // and stamped under the company's numbering lock (LockCli), inside the
    // caller's transaction or one of its own.
    SobNumerador(conn, [&] {
        const QString maior = primeiroTexto(
            conn,
            QStringLiteral("Select CodigoBarras from MovProduto where %1 "
                           "order by length(ltrim(CodigoBarras,'0')) desc, ltrim(CodigoBarras,'0') desc")
                .arg(conn.dialect().digitsOnly(QStringLiteral("CodigoBarras"))),
            {});
        const QString numero = maisUm(maior);
        const QString novo = numero.size() < kComprimentoCodigo
                                 ? kPrefixo + EDiv::Zerar(numero, int(kDigitosSequencia))
                                 : numero;
        QVariantList params{novo};
        params += combinacao.params;
        if (!conn.execute(QStringLiteral("Update MovProduto set CodigoBarras=? where ") + combinacao.condicao
                              + QStringLiteral(" and (CodigoBarras='' or CodigoBarras is null)"),
                          params))
            DatabaseError::raise(nullptr, &conn);
    });
    // A combination without lines got nothing.
    return codigoDaCombinacao();
}

QString OrboRegras::CodigoBarras_Retorna_NovoCodigoBarras(
    const QString &strCodigoProduto, const QString &strEstacao, const QString &strSexo,
    const QString &strReferencia, const QString &strModelo, const QString &strCor, const QString &strTamanho,
    const QString &strComprimento, const QString &strFornece, const QString &strLote,
    const QString &strPDataFabrico, const QString &strPDataValidade, bool blnApenasLeitura)
{
    std::shared_ptr<Connection> conn;
    return CodigoBarras_Retorna_NovoCodigoBarras(strCodigoProduto, strEstacao, strSexo, strReferencia, strModelo,
                                                 strCor, strTamanho, strComprimento, strFornece, strLote,
                                                 strPDataFabrico, strPDataValidade, blnApenasLeitura, conn);
}

QString OrboRegras::CodigoBarras_Retorna_CodigoProduto(const QString &strCodigoBarras)
{
    Connection &conn = *Orbo::connPrincipal();
    if (!codigosBarrasActivos(conn))
        return {};
    return primeiroTexto(conn, QStringLiteral("Select Codigo from MovProduto where CodigoBarras=?"), {strCodigoBarras});
}

bool OrboRegras::CodigoBarras_Retorna_Referencias(const QString &strCodigoBarras, QString &strCodigoProduto,
                                                  QString &strEstacao, QString &strSexo, QString &strReferencia,
                                                  QString &strModelo, QString &strCor, QString &strTamanho,
                                                  QString &strComprimento, QString &strFornece, QString &strLote,
                                                  QString &strPDataFabrico, QString &strPDataValidade)
{
    if (strCodigoBarras.trimmed().isEmpty())
        return false;
    Connection &conn = *Orbo::connPrincipal();
    if (!codigosBarrasActivos(conn))
        return false;
    Recordset rs;
    if (!rs.open(conn,
                 conn.dialect().firstRows(
                     QStringLiteral("Select Codigo, estacao, sexo, referencia, modelo, cor, tamanho, comprimento, "
                                    "fornece, Lote, DataFabrico, DataValidade from MovProduto where CodigoBarras=?"),
                     1),
                 {strCodigoBarras}))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return false;
    // Null reads as "".
    const std::pair<QString *, const char *> saidas[] = {
        {&strCodigoProduto, "Codigo"}, {&strEstacao, "estacao"},     {&strSexo, "sexo"},
        {&strReferencia, "referencia"}, {&strModelo, "modelo"},       {&strCor, "cor"},
        {&strTamanho, "tamanho"},       {&strComprimento, "comprimento"}, {&strFornece, "fornece"},
        {&strLote, "Lote"},             {&strPDataFabrico, "DataFabrico"}, {&strPDataValidade, "DataValidade"},
    };
    for (const auto &[saida, campo] : saidas)
        *saida = rs.text(QString::fromLatin1(campo));
    return true;
}

} // namespace wk
