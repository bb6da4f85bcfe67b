#pragma once

#include <QString>

namespace wk {

// The message and text records: messages to an entity (1000 to 1006, 4900),
// to the head office or a partner (5003 to 5008), the time-stamped records
// (5014, 5016, 5019, 5020, 5025) and the text to a client (5022). None ends
// with CR LF after its last field.
class RegistosMensagensTCN
{
public:
    RegistosMensagensTCN() = delete;

    // The message prefix (44 characters, no CR LF): the sender, the receiver,
    // today as "dd-mm-yyyy", the code and 10 spaces. The sender and the
    // receiver are formatted in place (trimmed, line breaks as spaces, cut
    // to 10 characters).
    static QString PrefixoMensagem_str(QString &strEmissor, QString &strReceptor, const QString &strTipoTransaccao);

    // Messages. Each sets the receiver from the entity, then writes the
    // prefix and its own part.
    // 4900: the prefix, one space, CR LF and the free text exactly as given.
    static QString Ficheiro_4900_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strCodigoEntidade, const QString &strCliFor);
    // 1000, 1002, 1004: the prefix, 10 spaces and the free text followed by
    // the type's description as one field of 200 characters (254 in all).
    // 1001, 1003, 1005, 1006: the prefix, 10 spaces, the description (100)
    // and the free text (200), 354 in all.
    static QString Ficheiro_1000_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade,
                                     const QString &strCliFor);
    static QString Ficheiro_1001_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade,
                                     const QString &strCliFor);
    static QString Ficheiro_1002_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade,
                                     const QString &strCliFor);
    static QString Ficheiro_1003_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade,
                                     const QString &strCliFor);
    static QString Ficheiro_1004_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade,
                                     const QString &strCliFor);
    static QString Ficheiro_1005_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade,
                                     const QString &strCliFor);
    static QString Ficheiro_1006_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade,
                                     const QString &strCliFor);

    // Messages for the head office (5003, 5005, 5007: the receiver is
    // CodigoSede of the first TarvoComNet_Config row) or for an exchange code
    // the caller gives (5004, 5006, 5008: the receiver is
    // strCodigoEntidade_TCN as it came). Each begins with the head line: the
    // message prefix, then the entity code (10 characters, 54 in all).
    // 5003, 5005, 5007: the head line and the free text followed by the
    // description as one field (200), 254 in all.
    static QString Ficheiro_5003_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade);
    static QString Ficheiro_5005_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade);
    static QString Ficheiro_5007_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade);
    // 5004, 5006, 5008: the head line, the description (100) and the free
    // text (200), 354 in all.
    static QString Ficheiro_5004_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                                     const QString &strCodigoEntidade);
    static QString Ficheiro_5006_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                                     const QString &strCodigoEntidade);
    static QString Ficheiro_5008_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strDescricao, const QString &strCodigoEntidade_TCN,
                                     const QString &strCodigoEntidade);

    // Time-stamped records to the receiver the writer set from the entity's
    // code. Each reads the program's clock once (Clock::now()), so the date
    // and the time are of the same moment. The sender and the receiver are
    // laid out in the record (trimmed, line breaks as spaces, cut to 10) and
    // handed back as they came. A sender blank after trimming gives "".
    // 5014, 5016, 5025: the time-stamped prefix (44 characters: sender,
    // receiver, the code, the date "yyyy-mm-dd", two spaces, the time
    // "HH:mm:ss") and the text in a field of 50 (line breaks as spaces, cut):
    // 94 characters, no CR LF.
    static QString Ficheiro_5014_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    static QString Ficheiro_5016_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    static QString Ficheiro_5025_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    // 5019, 5020: the time-stamped prefix, CR LF and the text whole, line
    // breaks kept, nothing after it.
    static QString Ficheiro_5019_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    static QString Ficheiro_5020_str(QString &strEmissor, QString &strReceptor, const QString &strTexto);
    // 5022: the receiver set from the entity (as
    // LeituraEmpresaTCN::ReceptorEntidade; "" for a kind other than "C", "F"
    // or "D"), then the message prefix (today as "dd-mm-yyyy"), one space,
    // CR LF and the text whole.
    static QString Ficheiro_5022_str(QString &strEmissor, QString &strReceptor, const QString &strTexto,
                                     const QString &strCodigoEntidade, const QString &strCliFor);
};

} // namespace wk
