// The records of stored customer and supplier documents: "0002" and "0004",
// and the customer document's record that the head office's "5001" (with
// its product lines and their taxes) and "5002" (without lines) share with
// "0002", addressed to the head office and carrying the document's
// signature.
#include "exchange/RegistosDocumentosTCN.h"

#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/CampoRegistoTCN.h"
#include "exchange/LayoutRegistoTCN.h"
#include "exchange/LeituraEmpresaTCN.h"
#include "exchange/LinhaDetalheTCN.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "pricing/Impostos.h"

#include <array>
#include <iterator>

namespace wk {

namespace {

// The header fields a document's row fills under its own column names.
const char *const kColunasCabecalho[] = {
    "Data",     "Descricao",  "Morada",    "Local",    "CodPostal",    "Deferencia", "Contribuinte",     "CondPag",
    "DataVenc", "DescFinPer", "Entregou",  "PagaComo", "ObservaExt",   "Observa",    "Utilizador",       "Armazem",
    "Carga",    "Descarga",   "Matricula", "Caixa",    "CodigoMorada", "Expedicao",  "NotaCertificacao",
};

// The totals' amounts, under the document's column names.
const char *const kColunasTotais[] = {"Valor", "Desconto", "IVA", "TotalDoc"};

// The product lines' columns: each slot, its column, and the decimals of a
// number (0: the column's text).
struct ColunaLinha
{
    QString LinhaDetalheTCN::*slot;
    const char *coluna;
    int decimais;
};
const ColunaLinha kColunasLinha[] = {
    {&LinhaDetalheTCN::strLinProduto, "Codigo", 0},
    {&LinhaDetalheTCN::strLinDescricao, "Descricao", 0},
    {&LinhaDetalheTCN::strLinQuantidade, "QuantNormal", 4},
    {&LinhaDetalheTCN::strLinPreco, "Preco", 4},
    {&LinhaDetalheTCN::strLinDesconto1, "DescontoPer1", 2},
    {&LinhaDetalheTCN::strLinDesconto2, "DescontoPer2", 2},
    {&LinhaDetalheTCN::strLinDesconto3, "DescontoPer3", 2},
    {&LinhaDetalheTCN::strLinTabelaIva, "IvaTabela", 0},
    {&LinhaDetalheTCN::strLinTaxaIva, "IvaTaxa", 2},
    {&LinhaDetalheTCN::strLinUnidade, "Unidade", 0},
    {&LinhaDetalheTCN::strLinValorIva, "ValorIva", 4},
    {&LinhaDetalheTCN::strLinDescontoPerGeral, "DescontoPerGeral", 4},
    {&LinhaDetalheTCN::strLinValDescontoGeral, "ValDescontoGeral", 4},
    {&LinhaDetalheTCN::strLinValDesconto1, "ValDesconto1", 4},
    {&LinhaDetalheTCN::strLinValDesconto2, "ValDesconto2", 4},
    {&LinhaDetalheTCN::strLinValDesconto3, "ValDesconto3", 4},
    {&LinhaDetalheTCN::strLinTotalDesconto, "TotalDesconto", 4},
    {&LinhaDetalheTCN::strLinValDespesa, "ValDespesa", 4},
    {&LinhaDetalheTCN::strLinDespesaPer, "DespesaPer", 4},
    {&LinhaDetalheTCN::strLinValorIliq, "ValorIliq", 4},
    {&LinhaDetalheTCN::strLinPortes, "Portes", 4},
    {&LinhaDetalheTCN::strLinObservacao, "ObsLinha", 0},
    {&LinhaDetalheTCN::strLinOutUniCod, "OutUniCod", 0},
    {&LinhaDetalheTCN::strLinOutUniQuant, "OutUniQuant", 4},
    {&LinhaDetalheTCN::strLinLote, "Lote", 0},
    {&LinhaDetalheTCN::strLinDataValidade, "DataValidade", 0},
    {&LinhaDetalheTCN::strLinDataFabrico, "DataFabrico", 0},
    {&LinhaDetalheTCN::strLinTaxaIRS, "TaxaIRS", 4},
    {&LinhaDetalheTCN::strLinIncidIRS, "IncidIRS", 4},
    {&LinhaDetalheTCN::strLinValorIRS, "ValorIRS", 4},
    {&LinhaDetalheTCN::strLinPrecoAplicado, "PrecoAplicado", 4},
    {&LinhaDetalheTCN::strLinLocalizacao, "Localizacao", 0},
    {&LinhaDetalheTCN::strLinArmazem, "Armazem", 0},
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
    LeituraEmpresaTCN::AbreLeitura(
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
QVariantMap valoresCabecalho(const Recordset &rs, const char *codigo, const QString &strTipoDOC, const QString &cliFor)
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
                   LeituraEmpresaTCN::PrimeiroValor_str(kSqlDescricaoTipo, {strTipoDOC}));
    return valores;
}

// The totals line of the document's row (the VAT groups' columns too when
// the layout has them).
QString linhaTotais(const Recordset &rs, bool gruposIva)
{
    const QList<LayoutRegistoTCN::Campo> &layout = LayoutRegistoTCN::LayoutTotais(gruposIva);
    QVariantMap valores;
    for (const LayoutRegistoTCN::Campo &campo : layout) {
        const QString nome = QString::fromLatin1(campo.nome);
        if (rs.hasField(nome))
            valores.insert(nome, rs.value(nome));
    }
    return LayoutRegistoTCN::FormataLinha_str(layout, valores);
}

// The three tax slots and the salesman of a line for the head office: the
// line's product and identity, the client and the document's key. A line
// without its product or identity has no taxes (0).
void impostosLinhaSede(LinhaDetalheTCN &detalhe, const QString &strProduto, const QString &strIdentifica,
                       const QString &strVendedor, const QString &strCliente, const QString &strTipo,
                       const QString &strNumero, const QString &strAno)
{
    detalhe.strLinVendedor = strVendedor;
    // A line without its product or its identity (blank or Null) has no
    // taxes of its own: the readers would take those of every line.
    if (strProduto.trimmed().isEmpty() || strIdentifica.trimmed().isEmpty()) {
        detalhe.strLinImpostoComIva = detalhe.strLinIvaImpostos = detalhe.strLinImpostoSemIva =
            CampoRegistoTCN::NumeroLinha_str(Money(), 4);
        return;
    }
    Impostos &impostos = Impostos::instance();
    const QString cliFor = QStringLiteral("C");
    detalhe.strLinImpostoComIva = CampoRegistoTCN::NumeroLinha_str(
        impostos.Get_Imposto_ImpostosMovProduto(strProduto, strIdentifica, cliFor, strCliente, strTipo, strNumero,
                                                strAno, true),
        4);
    detalhe.strLinIvaImpostos = CampoRegistoTCN::NumeroLinha_str(
        impostos.Get_IVA_ImpostosMovProduto(strProduto, strIdentifica, cliFor, strCliente, strTipo, strNumero, strAno),
        4);
    detalhe.strLinImpostoSemIva = CampoRegistoTCN::NumeroLinha_str(
        impostos.Get_Imposto_ImpostosMovProduto(strProduto, strIdentifica, cliFor, strCliente, strTipo, strNumero,
                                                strAno, false),
        4);
}

// How a customer document's record is made: its transaction code,
// whether it goes to the head office (receiver, signature, line taxes and
// salesman) and whether it carries the product lines.
struct FormaDocumentoCliente
{
    const char *codigo;
    bool paraSede;
    bool comLinhas;
};

// The record of a customer document, shared by "0002", "5001" and "5002".
QString registoDocumentoCliente(LinhaDetalheTCN &detalhe, const FormaDocumentoCliente &forma, QString &strEmissor,
                                QString &strReceptor, const QString &strTipoDOC, QString &strNumeroDOC,
                                const QString &strAnoDoc)
{
    const Recordset doc = documento(QStringLiteral("MovCliente"), strTipoDOC, strNumeroDOC, strAnoDoc);
    if (doc.isEOF())
        return QString();

    const QString cliente = doc.text(QStringLiteral("Codigo"));
    if (forma.paraSede)
        strReceptor = LeituraEmpresaTCN::CodigoSede_str();
    else
        LeituraEmpresaTCN::ReceptorEntidade(strReceptor, cliente, QStringLiteral("C"));

    QVariantMap valores = valoresCabecalho(doc, forma.codigo, strTipoDOC, QStringLiteral("C"));
    if (forma.paraSede) {
        for (const char *coluna : {"Hash", "HashControl", "DataSys"})
            valores.insert(QString::fromLatin1(coluna), doc.value(QString::fromLatin1(coluna)));
    }
    QString registo = RegistosDocumentosTCN::LinhaCabecalho_str(valores, strEmissor, strReceptor, strNumeroDOC,
                                                                LayoutRegistoTCN::kCamposCabecalhoLongo);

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
        const QString zero = CampoRegistoTCN::NumeroLinha_str(Money(), 4);
        for (; !linhas.isEOF(); linhas.moveNext()) {
            for (qsizetype i = 0; i < indices.size(); ++i) {
                const ColunaLinha &c = kColunasLinha[i];
                if (c.decimais == 0) {
                    detalhe.*c.slot = linhas.text(indices.at(i));
                    continue;
                }
                const Money valor = quantia(linhas.value(indices.at(i)));
                UltimoNumero &ultimo = ultimos[size_t(i)];
                if (ultimo.texto.isNull() || ultimo.valor != valor.raw()) {
                    ultimo.valor = valor.raw();
                    ultimo.texto = CampoRegistoTCN::NumeroLinha_str(valor, c.decimais);
                }
                detalhe.*c.slot = ultimo.texto;
            }
            if (forma.paraSede) {
                impostosLinhaSede(detalhe, detalhe.strLinProduto, linhas.text(identifica), linhas.text(vendedor),
                                  cliente, tipo, numero, ano);
            } else {
                detalhe.strLinImpostoComIva = zero;
                detalhe.strLinIvaImpostos = zero;
                detalhe.strLinImpostoSemIva = zero;
            }
            registo += detalhe.Gera_Linha_Detalhe_str();
            registo += LayoutRegistoTCN::kFimLinha;
        }
        if (linhas.lastError().isError())
            DatabaseError::raise(linhas, conn);
    }

    return registo + linhaTotais(doc, false);
}

} // namespace

QString RegistosDocumentosTCN::LinhaCabecalho_str(QVariantMap &valores, QString &strEmissor, QString &strReceptor,
                                                  QString &strNumeroDOC, int campos)
{
    valores.insert(QStringLiteral("Emissor"), strEmissor);
    valores.insert(QStringLiteral("Receptor"), strReceptor);
    valores.insert(QStringLiteral("NumDocumento"), strNumeroDOC);
    const QString linha = LayoutRegistoTCN::FormataLinha_str(LayoutRegistoTCN::LayoutCabecalho(), valores, campos);
    strEmissor = valores.value(QStringLiteral("Emissor")).toString();
    strReceptor = valores.value(QStringLiteral("Receptor")).toString();
    strNumeroDOC = valores.value(QStringLiteral("NumDocumento")).toString();
    return linha + LayoutRegistoTCN::kFimLinha;
}

QString RegistosDocumentosTCN::Ficheiro_0002_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                                 const QString &strTipoDOC, QString &strNumeroDOC,
                                                 const QString &strAnoDoc)
{
    return registoDocumentoCliente(detalhe, {"0002", false, true}, strEmissor, strReceptor, strTipoDOC, strNumeroDOC,
                                   strAnoDoc);
}

QString RegistosDocumentosTCN::Ficheiro_0004_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                                                 QString &strNumeroDOC, const QString &strAnoDoc)
{
    const Recordset doc = documento(QStringLiteral("MovFornece"), strTipoDOC, strNumeroDOC, strAnoDoc);
    if (doc.isEOF())
        return QString();

    LeituraEmpresaTCN::ReceptorEntidade(strReceptor, doc.text(QStringLiteral("Codigo")), QStringLiteral("F"));
    QVariantMap valores = valoresCabecalho(doc, "0004", strTipoDOC, QStringLiteral("F"));
    // A supplier's document delivers nothing and has no plate, cash box or
    // shipping.
    valores.insert(QStringLiteral("Entregou"), 0);
    for (const char *coluna : {"Matricula", "Caixa", "Expedicao"})
        valores.remove(QString::fromLatin1(coluna));
    return LinhaCabecalho_str(valores, strEmissor, strReceptor, strNumeroDOC, LayoutRegistoTCN::kCamposCabecalhoCurto)
           + linhaTotais(doc, true);
}

QString RegistosDocumentosTCN::Ficheiro_5001_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                                 const QString &strTipoDOC, QString &strNumeroDOC,
                                                 const QString &strAnoDoc)
{
    return registoDocumentoCliente(detalhe, {"5001", true, true}, strEmissor, strReceptor, strTipoDOC, strNumeroDOC,
                                   strAnoDoc);
}

QString RegistosDocumentosTCN::Ficheiro_5002_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                                 const QString &strTipoDOC, QString &strNumeroDOC,
                                                 const QString &strAnoDoc)
{
    return registoDocumentoCliente(detalhe, {"5002", true, false}, strEmissor, strReceptor, strTipoDOC, strNumeroDOC,
                                   strAnoDoc);
}

} // namespace wk
