#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

// The list records: the rows of the export form's hidden list, each its
// text and then its sub-items 1, 2, ... (a sub-item the row lacks is empty),
// to an entity (0005, 0006), to the head office (5009) or to an exchange
// code the caller gives (5010).
class RegistosListasTCN
{
public:
    RegistosListasTCN() = delete;

    // Empty when the list has no rows (the receiver as it came); otherwise
    // the receiver is set from the entity and the record is the prefix and
    // CR LF, then one line and CR LF a row: 0005 the text and sub-items 1 to
    // 7 (185 characters), 0006 the text and sub-items 1 to 16 (365),
    // leaving out rows whose text is blank. Sub-items 2 and 8 to 16 are
    // right-aligned and never cut: a longer one throws CampoRegistoError;
    // a list of more than kMaxLinhasLista rows throws ListaRegistoError.
    static QString Ficheiro_0005_str(QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade,
                                     const QString &strCliFor, const QList<QStringList> &lista);
    static QString Ficheiro_0006_str(QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade,
                                     const QString &strCliFor, const QList<QStringList> &lista);
    static constexpr qsizetype kMaxLinhasLista = 32766;

    // 5009, 5010: the rows as 0005 and 0006 lay them out (5009 every row,
    // 185 characters a line; 5010 leaving out rows whose text is blank,
    // 365), after the head line (the message prefix and the entity code, 10
    // characters) and CR LF, each line followed by CR LF. The receiver is
    // CodigoSede of the first TarvoComNet_Config row (5009) or
    // strCodigoEntidade_TCN as it came (5010). Empty when the list has no
    // rows (the receiver as it came). Throws as 0005 and 0006.
    static QString Ficheiro_5009_str(QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade,
                                     const QList<QStringList> &lista);
    static QString Ficheiro_5010_str(QString &strEmissor, QString &strReceptor, const QString &strCodigoEntidade_TCN,
                                     const QString &strCodigoEntidade, const QList<QStringList> &lista);
};

} // namespace wk
