// TarvoComNet: the records of stored customer and supplier documents: "0002"
// and "0004", and the customer document's record that "5001" and "5002"
// (TarvoComNetFicheiroSede.cpp) share with "0002".
#include "exchange/TarvoComNet.h"

#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <array>
#include <iterator>

namespace wk {

namespace {

// The header fields a document's row fills under its own column names.
const char *const kColunasCabecalho[] = {
    "Data",     "Descricao",  "Morada",  "Local",      "CodPostal", "Deferencia", "Contribuinte", "CondPag",
    "DataVenc", "DescFinPer", "Entregou", "PagaComo",  "ObservaExt", "Observa",   "Utilizador",   "Armazem",
    "Carga",    "Descarga",   "Matricula", "Caixa",    "CodigoMorada", "Expedicao", "NotaCertificacao",
};

// The totals' amounts, under the document's column names.
const char *const kColunasTotais[] = {"Valor", "Desconto", "IVA", "TotalDoc"};

// The product lines' columns: each slot, its column, and the decimals of a
// number (0: the column's text).
struct ColunaLinha
{
    QString TarvoComNet::*slot;
    const char *coluna;
    int decimais;
};
const ColunaLinha kColunasLinha[] = {
    {&TarvoComNet::strLinProduto, "Codigo", 0},
    {&TarvoComNet::strLinDescricao, "Descricao", 0},
    {&TarvoComNet::strLinQuantidade, "QuantNormal", 4},
    {&TarvoComNet::strLinPreco, "Preco", 4},
    {&TarvoComNet::strLinDesconto1, "DescontoPer1", 2},
    {&TarvoComNet::strLinDesconto2, "DescontoPer2", 2},
    {&TarvoComNet::strLinDesconto3, "DescontoPer3", 2},
    {&TarvoComNet::strLinTabelaIva, "IvaTabela", 0},
    {&TarvoComNet::strLinTaxaIva, "IvaTaxa", 2},
    {&TarvoComNet::strLinUnidade, "Unidade", 0},
    {&TarvoComNet::strLinValorIva, "ValorIva", 4},
    {&TarvoComNet::strLinDescontoPerGeral, "DescontoPerGeral", 4},
    {&TarvoComNet::strLinValDescontoGeral, "ValDescontoGeral", 4},
    {&TarvoComNet::strLinValDesconto1, "ValDesconto1", 4},
    {&TarvoComNet::strLinValDesconto2, "ValDesconto2", 4},
    {&TarvoComNet::strLinValDesconto3, "ValDesconto3", 4},
    {&TarvoComNet::strLinTotalDesconto, "TotalDesconto", 4},
    {&TarvoComNet::strLinValDespesa, "ValDespesa", 4},
    {&TarvoComNet::strLinDespesaPer, "DespesaPer", 4},
    {&TarvoComNet::strLinValorIliq, "ValorIliq", 4},
    {&TarvoComNet::strLinPortes, "Portes", 4},
    {&TarvoComNet::strLinObservacao, "ObsLinha", 0},
    {&TarvoComNet::strLinOutUniCod, "OutUniCod", 0},
    {&TarvoComNet::strLinOutUniQuant, "OutUniQuant", 4},
    {&TarvoComNet::strLinLote, "Lote", 0},
    {&TarvoComNet::strLinDataValidade, "DataValidade", 0},
    {&TarvoComNet::strLinDataFabrico, "DataFabrico", 0},
    {&TarvoComNet::strLinTaxaIRS, "TaxaIRS", 4},
    {&TarvoComNet::strLinIncidIRS, "IncidIRS", 4},
    {&TarvoComNet::strLinValorIRS, "ValorIRS", 4},
    {&TarvoComNet::strLinPrecoAplicado, "PrecoAplicado", 4},
    {&TarvoComNet::strLinLocalizacao, "Localizacao", 0},
    {&TarvoComNet::strLinArmazem, "Armazem", 0},
};

const QString kSqlDescricaoTipo =
    QStringLiteral("SELECT Descricao FROM TabTipoMov WHERE Codigo = ? ORDER BY NumRegisto");

// A line's amount: 0 for Null.
Money quantia(const QVariant &valor)
{
    if (valor.isNull())
        return Money();
    if (valor.metaType() == QMetaType::fromType<Money>())
        return valor.value<Money>();
    return Money::fromText(valor.toString());
}

// The document of the type, number and year, read whole (its row stays in
// memory while the builder reads the rest); EOF when there is none.
Recordset documento(const QString &tabela, const QString &strTipoDOC, const QString &strNumeroDOC,
                    const QString &strAnoDoc)
{
    Recordset rs;
    TarvoComNet::AbreLeitura(
        rs,
        Orbo::connPrincipalAberta().dialect().firstRows(
            QStringLiteral("SELECT * FROM %1 WHERE Tipo = ? AND Numero = ? AND Ano = ? ORDER BY NumRegisto")
                .arg(tabela),
            1),
        {strTipoDOC, strNumeroDOC, strAnoDoc});
    return rs;
}

// The header values of the document's row, with what every document's
// header carries besides the sender, receiver and number: transaction code,
// entity, type, its description and the entity's kind.
QVariantMap valoresCabecalho(const Recordset &rs, const char *codigo, const QString &strTipoDOC,
                             const QString &cliFor)
{
    QVariantMap valores;
    for (const char *coluna : kColunasCabecalho) {
        const QString nome = QString::fromLatin1(coluna);
        if (rs.hasField(nome))
            valores.insert(nome, rs.value(nome));
    }
    valores.insert(QStringLiteral("TipoTransaccao"), QString::fromLatin1(codigo));
    valores.insert(QStringLiteral("CodigoEntidade"), rs.value(QStringLiteral("Codigo")));
    valores.insert(QStringLiteral("TipoDocumento"), rs.value(QStringLiteral("Tipo")));
    valores.insert(QStringLiteral("CliFor"), cliFor);
    valores.insert(QStringLiteral("Indicador"), QStringLiteral("N"));
    valores.insert(QStringLiteral("DescricaoTipoDoc"),
                   TarvoComNet::PrimeiroValor_str(kSqlDescricaoTipo, {strTipoDOC}));
    return valores;
}

// The totals line of the document's row (the VAT groups' columns too when
// the layout has them).
QString linhaTotais(const Recordset &rs, bool gruposIva)
{
    const QList<TarvoComNet::Campo> &layout = TarvoComNet::LayoutTotais(gruposIva);
    QVariantMap valores;
    for (const TarvoComNet::Campo &campo : layout) {
        const QString nome = QString::fromLatin1(campo.nome);
        if (rs.hasField(nome))
            valores.insert(nome, rs.value(nome));
    }
    return TarvoComNet::FormataLinha_str(layout, valores);
}

} // namespace

QString TarvoComNet::LinhaCabecalho_str(QVariantMap &valores, QString &strEmissor, QString &strReceptor,
                                        QString &strNumeroDOC, int campos)
{
    valores.insert(QStringLiteral("Emissor"), strEmissor);
    valores.insert(QStringLiteral("Receptor"), strReceptor);
    valores.insert(QStringLiteral("NumDocumento"), strNumeroDOC);
    const QString linha = FormataLinha_str(LayoutCabecalho(), valores, campos);
    strEmissor = valores.value(QStringLiteral("Emissor")).toString();
    strReceptor = valores.value(QStringLiteral("Receptor")).toString();
    strNumeroDOC = valores.value(QStringLiteral("NumDocumento")).toString();
    return linha + kFimLinha;
}

QString TarvoComNet::RegistoDocumentoCliente_str(const FormaDocumentoCliente &forma, QString &strEmissor,
                                                 QString &strReceptor, const QString &strTipoDOC,
                                                 QString &strNumeroDOC, const QString &strAnoDoc)
{
    const Recordset doc = documento(QStringLiteral("MovCliente"), strTipoDOC, strNumeroDOC, strAnoDoc);
    if (doc.isEOF())
        return QString();

    const QString cliente = doc.text(QStringLiteral("Codigo"));
    if (forma.paraSede)
        strReceptor = CodigoSede_str();
    else
        ReceptorEntidade(strReceptor, cliente, QStringLiteral("C"));

    QVariantMap valores = valoresCabecalho(doc, forma.codigo, strTipoDOC, QStringLiteral("C"));
    if (forma.paraSede) {
        for (const char *coluna : {"Hash", "HashControl", "DataSys"})
            valores.insert(QString::fromLatin1(coluna), doc.value(QString::fromLatin1(coluna)));
    }
    QString registo = LinhaCabecalho_str(valores, strEmissor, strReceptor, strNumeroDOC, kCamposCabecalhoLongo);

    if (forma.comLinhas) {
        // The document's own key for the line taxes, as its row holds it.
        const QString tipo = doc.text(QStringLiteral("Tipo"));
        const QString numero = doc.text(QStringLiteral("Numero"));
        const QString ano = doc.text(QStringLiteral("Ano"));
        // Read whole: the line taxes are read while the lines are walked.
        Connection &conn = Orbo::connPrincipalAberta();
        Recordset linhas;
        if (!linhas.open(conn,
                         QStringLiteral("SELECT * FROM MovProduto WHERE Tipo = ? AND Numero = ? AND Ano = ? "
                                        "ORDER BY NumRegisto"),
                         {strTipoDOC, strNumeroDOC, strAnoDoc},
                         forma.paraSede ? Recordset::Cursor::Static : Recordset::Cursor::ForwardOnly))
            DatabaseError::raise(linhas, conn);
        // Each column found once; a Null is an empty text or 0.
        QList<int> indices;
        for (const ColunaLinha &c : kColunasLinha)
            indices << linhas.fieldIndex(QString::fromLatin1(c.coluna));
        const int identifica = linhas.fieldIndex(QStringLiteral("Identifica"));
        const int vendedor = linhas.fieldIndex(QStringLiteral("Vendedor"));
        // A column's amount mostly repeats from line to line (zeros, rates,
        // prices): its text is written again only when the amount changes.
        struct UltimoNumero
        {
            qint64 valor = 0;
            QString texto;
        };
        std::array<UltimoNumero, std::size(kColunasLinha)> ultimos;
        const QString zero = NumeroLinha_str(Money(), 4);
        for (; !linhas.isEOF(); linhas.moveNext()) {
            for (qsizetype i = 0; i < indices.size(); ++i) {
                const ColunaLinha &c = kColunasLinha[i];
                if (c.decimais == 0) {
                    this->*c.slot = linhas.text(indices.at(i));
                    continue;
                }
                const Money valor = quantia(linhas.value(indices.at(i)));
                UltimoNumero &ultimo = ultimos[size_t(i)];
                if (ultimo.texto.isNull() || ultimo.valor != valor.raw()) {
                    ultimo.valor = valor.raw();
                    ultimo.texto = NumeroLinha_str(valor, c.decimais);
                }
                this->*c.slot = ultimo.texto;
            }
            if (forma.paraSede) {
                ImpostosLinhaSede(strLinProduto, linhas.text(identifica), linhas.text(vendedor), cliente, tipo,
                                  numero, ano);
            } else {
                strLinImpostoComIva = zero;
                strLinIvaImpostos = zero;
                strLinImpostoSemIva = zero;
            }
            registo += Gera_Linha_Detalhe_str();
            registo += kFimLinha;
        }
        if (linhas.lastError().isError())
            DatabaseError::raise(linhas, conn);
    }

    return registo + linhaTotais(doc, false);
}

QString TarvoComNet::Ficheiro_0002_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                                       QString &strNumeroDOC, const QString &strAnoDoc)
{
    return RegistoDocumentoCliente_str({"0002", false, true}, strEmissor, strReceptor, strTipoDOC, strNumeroDOC,
                                       strAnoDoc);
}

QString TarvoComNet::Ficheiro_0004_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                                       QString &strNumeroDOC, const QString &strAnoDoc)
{
    const Recordset doc = documento(QStringLiteral("MovFornece"), strTipoDOC, strNumeroDOC, strAnoDoc);
    if (doc.isEOF())
        return QString();

    ReceptorEntidade(strReceptor, doc.text(QStringLiteral("Codigo")), QStringLiteral("F"));
    QVariantMap valores = valoresCabecalho(doc, "0004", strTipoDOC, QStringLiteral("F"));
    // A supplier's document delivers nothing and has no plate, cash box or
    // shipping.
    valores.insert(QStringLiteral("Entregou"), 0);
    for (const char *coluna : {"Matricula", "Caixa", "Expedicao"})
        valores.remove(QString::fromLatin1(coluna));
    return LinhaCabecalho_str(valores, strEmissor, strReceptor, strNumeroDOC, kCamposCabecalhoCurto)
        + linhaTotais(doc, true);
}

} // namespace wk
