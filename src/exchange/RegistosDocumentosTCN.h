#pragma once

#include <QString>
#include <QVariantMap>

namespace wk {

class LinhaDetalheTCN;

// The records of stored customer and supplier documents: "0002" and "0004",
// and the customer document for the head office, "5001" and "5002". Each
// reads the document of type strTipoDOC, number strNumeroDOC and year
// strAnoDoc on the session's main connection and returns its record, or ""
// when there is no such document (nothing else read, the arguments
// untouched). Once the document is found the receiver is set, and the
// sender, receiver and number come back as their fields carry them (trimmed,
// line breaks as spaces, cut to 10). A Null column of the document or of a
// line is an empty field, or 0 where the field holds a number. A failing read
// throws DatabaseError; an amount too long for its field, CampoRegistoError.
// The product lines are composed one at a time on `detalhe`.
class RegistosDocumentosTCN
{
public:
    RegistosDocumentosTCN() = delete;

    // "0002": a customer document (MovCliente) for the client's exchange
    // code: the long header with the signature fields blank, one detail line
    // per product line (MovProduto, in the order they were posted) with no
    // product taxes and no salesman, the totals line.
    static QString Ficheiro_0002_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                     const QString &strTipoDOC, QString &strNumeroDOC, const QString &strAnoDoc);
    // "0004": a supplier document (MovFornece) for the supplier's exchange
    // code: the short header (Entregou 0; Matricula, Caixa, Expedicao blank),
    // no detail lines, the totals line with the four VAT groups.
    static QString Ficheiro_0004_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                                     QString &strNumeroDOC, const QString &strAnoDoc);
    // "5001": a customer document for the head office (CodigoSEDE of the
    // first TarvoComNet_Config row): as "0002" with the document's Hash,
    // HashControl and DataSys, and each line's product taxes (Impostos) and
    // salesman. A line without its product or identity has no taxes (0).
    static QString Ficheiro_5001_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                     const QString &strTipoDOC, QString &strNumeroDOC, const QString &strAnoDoc);
    // "5002": the header and totals of "5001", without detail lines.
    static QString Ficheiro_5002_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                     const QString &strTipoDOC, QString &strNumeroDOC, const QString &strAnoDoc);

    // A document header line and its CR LF: the first `campos` fields of the
    // header layout from `valores`, with the sender, receiver and number
    // added; the three variables take their fields' text (trimmed, line
    // breaks as spaces, cut to 10).
    static QString LinhaCabecalho_str(QVariantMap &valores, QString &strEmissor, QString &strReceptor,
                                      QString &strNumeroDOC, int campos);
};

} // namespace wk
