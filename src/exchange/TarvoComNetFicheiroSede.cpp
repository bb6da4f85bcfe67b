// TarvoComNet: the records of a customer document for the head office:
// "5001" with its product lines and their taxes, "5002" without lines. Both
// are the customer document's record (TarvoComNetFicheiroDocumentos.cpp)
// addressed to the head office and carrying the document's signature.
#include "exchange/TarvoComNet.h"

#include "pricing/Impostos.h"

namespace wk {

QString TarvoComNet::Ficheiro_5001_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                                       QString &strNumeroDOC, const QString &strAnoDoc)
{
    return RegistoDocumentoCliente_str({"5001", true, true}, strEmissor, strReceptor, strTipoDOC, strNumeroDOC,
                                       strAnoDoc);
}

QString TarvoComNet::Ficheiro_5002_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                                       QString &strNumeroDOC, const QString &strAnoDoc)
{
    return RegistoDocumentoCliente_str({"5002", true, false}, strEmissor, strReceptor, strTipoDOC, strNumeroDOC,
                                       strAnoDoc);
}

void TarvoComNet::ImpostosLinhaSede(const QString &strProduto, const QString &strIdentifica,
                                    const QString &strVendedor, const QString &strCliente, const QString &strTipo,
                                    const QString &strNumero, const QString &strAno)
{
    strLinVendedor = strVendedor;
    // A line without its product or its identity (blank or Null) has no
    // taxes of its own: the readers would take those of every line.
    if (strProduto.trimmed().isEmpty() || strIdentifica.trimmed().isEmpty()) {
        strLinImpostoComIva = strLinIvaImpostos = strLinImpostoSemIva = NumeroLinha_str(Money(), 4);
        return;
    }
    Impostos &impostos = Impostos::instance();
    const QString cliFor = QStringLiteral("C");
    strLinImpostoComIva = NumeroLinha_str(impostos.Get_Imposto_ImpostosMovProduto(
                                              strProduto, strIdentifica, cliFor, strCliente, strTipo, strNumero,
                                              strAno, true),
                                          4);
    strLinIvaImpostos = NumeroLinha_str(
        impostos.Get_IVA_ImpostosMovProduto(strProduto, strIdentifica, cliFor, strCliente, strTipo, strNumero, strAno),
        4);
    strLinImpostoSemIva = NumeroLinha_str(impostos.Get_Imposto_ImpostosMovProduto(
                                              strProduto, strIdentifica, cliFor, strCliente, strTipo, strNumero,
                                              strAno, false),
                                          4);
}

} // namespace wk
