#pragma once

#include <QString>
#include <QStringList>

namespace wk {

class LinhaDetalheTCN;

// The order records: the orders to suppliers (0001, 0011, 0003) and the
// client order to the head office (5000), each order line composed on
// `detalhe` as a detail line.
class RegistosEncomendasTCN
{
public:
    RegistosEncomendasTCN() = delete;

    // An order placed with a supplier (ForMovEnc, the "P" lines of ForLinEnc)
    // to the supplier's exchange code: the short header, a detail line per
    // order line (no prices), and zero totals. The sender, receiver and order
    // number come back as their header fields hold them; the receiver is ""
    // when the supplier has no exchange code. 0011 is the same record under
    // its own code. strTipoDOC and strAnoDoc are not read. An order not found
    // gives "" and leaves the receiver as it was; an order number longer than
    // its 10-character field throws CampoRegistoError, before any reading.
    static QString Ficheiro_0001_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                     const QString &strTipoDOC, QString &strNumeroDOC, const QString &strAnoDoc);
    static QString Ficheiro_0011_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                     const QString &strTipoDOC, QString &strNumeroDOC, const QString &strAnoDoc);
    // An order to a supplier from the requisition (ReqPedidos) of type
    // strTipoDOC, number strNumeroDOC and year strAnoDoc: its first row names
    // the supplier (Fornece), the date and the user; every row is a line,
    // with its purchase price. A supplier the company does not hold gives the
    // lines and totals without a header, the receiver as it was. No
    // requisition: "".
    static QString Ficheiro_0003_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                     const QString &strTipoDOC, QString &strNumeroDOC, const QString &strAnoDoc);
    // A client order to the head office (CodigoSede of TarvoComNet_Config,
    // whatever the order's client): from CliMovEnc and its "P" lines of
    // CliLinEnc, or with blnModuloVendedores from the salesmen's VendEncCab
    // and VendEncCli, names from Clientes and Produtos, and a header of 683
    // characters marked "S". Not found, and too long a number, as 0001.
    static QString Ficheiro_5000_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                     const QString &strTipoDOC, QString &strNumeroDOC, const QString &strAnoDoc,
                                     bool blnModuloVendedores);
    // The statements the order records run on the company, each shape once.
    static QStringList InstrucoesEncomendas();
};

} // namespace wk
