#pragma once

#include <QString>

namespace wk {

// The records of the exchange network that carry no document: the request
// of a network code (9000), the company's identification to a partner
// (9002, 9003) and the dated texts to the service (9009 to 9012).
class RegistosRedeTCN
{
public:
    RegistosRedeTCN() = delete;

    // The company's taxpayer number read by these builders: Contribuinte of
    // the first TarvoComNet_Config row ("" without one).
    static const QString kInstrucaoContribuinte;
    // The code requested by 9000, kept on every TarvoComNet_Config row.
    static const QString kInstrucaoCodigoTMP;
    // The number a 9000, 9002 or 9003 hands back in place of the document
    // number: "XXXXXXXXXX".
    static const QString kNumeroRede;

    // 9000, the request of a network code (279 characters): sender and
    // receiver become "0000", then the requested code strNumeroDOC (50),
    // the company's taxpayer number (9) and the company's name twice
    // (strNomeEmpresaListagens, strNomeEmpresa: 100 each). The whole code is
    // stored as CodigoTMP before anything is queued (it stays when queueing
    // fails), and strNumeroDOC becomes kNumeroRede.
    static QString Ficheiro_9000_str(QString &strEmissor, QString &strReceptor, QString &strNumeroDOC);
    // 9002, 9003: the sender, the receiver (the exchange code of the client,
    // strCliFor "C" or "", or of the supplier, "F"; any other kind or no
    // such entity: ""), the taxpayer number (9) and the company's name (50),
    // 79 characters, CR LF and the free text as given; strNumeroDOC becomes
    // kNumeroRede. An entity code blank: "", nothing changed.
    static QString Ficheiro_9002_str(QString &strEmissor, QString &strReceptor, QString &strNumeroDOC,
                                     const QString &strTexto, const QString &strCodigoEntidade,
                                     const QString &strCliFor);
    static QString Ficheiro_9003_str(QString &strEmissor, QString &strReceptor, QString &strNumeroDOC,
                                     const QString &strTexto, const QString &strCodigoEntidade,
                                     const QString &strCliFor);
    // 9009 to 9012, to the service: the sender, the receiver "0000", the code
    // and today as "yyyy-mm-dd" (34 characters), then the free text: 9009 and
    // 9010 as a field of 50 (84 in all), 9011 and 9012 as given. A blank
    // sender: "", the receiver as it came.
    static QString Ficheiro_9009_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    static QString Ficheiro_9010_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    static QString Ficheiro_9011_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    static QString Ficheiro_9012_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
};

} // namespace wk
