#pragma once

#include "platform/Money.h"

#include <QString>
#include <QVariant>

namespace wk {

// The field formatter of the exchange record. A record is Windows-1252 text:
// every character the code page lacks, a surrogate pair included, is one "?"
// in the record, and widths count the record's characters, so a width in
// characters is a width in bytes.
class CampoRegistoTCN
{
public:
    CampoRegistoTCN() = delete;

    // The field of `valor` at `largura` characters. `alinhamento` is put into
    // capitals and handed back so. "E": the text trimmed of spaces, each
    // carriage return and each line feed a space, cut to the width and padded
    // on the right; the caller's value becomes that text unpadded. "D": the
    // text trimmed of spaces, padded on the left and never cut; the caller's
    // value is handed back as it was, and a text longer than the width throws
    // CampoRegistoError (the record is abandoned). Any other code gives an
    // empty field. A Null value becomes an empty text (spaces at the width).
    // Values: Money and other numbers as plain text ("2.5", "0"), dates as
    // "dd-mm-yyyy", date-times as "dd-mm-yyyy hh:mm:ss", text as it is.
    static QString FormataCampo_str(QVariant &valor, int largura, QString &alinhamento);
    // The same for a value and code the caller does not keep.
    static QString FormataCampo_str(const QVariant &valor, int largura, const QString &alinhamento);
    // FormataCampo_str of a text, written at the end of `linha` (nothing for
    // a code other than "E" or "D"); for "E" the text the caller's value
    // becomes goes to `limpo` when one is given. Throws as FormataCampo_str,
    // `linha` then as it was.
    static void AcrescentaCampo(QString &linha, const QString &texto, int largura, QChar alinhamento,
                                QString *limpo = nullptr);
    // The field of AcrescentaCampo written over `destino`, which has room for
    // `largura` characters; the characters written (`largura`, or 0 for a
    // code other than "E" or "D").
    static qsizetype EscreveCampo(QChar *destino, const QString &texto, int largura, QChar alinhamento,
                                  QString *limpo = nullptr);

    // The text as the record carries it: one "?" for every character outside
    // Windows-1252 and for every surrogate pair.
    static QString TextoRegisto_str(const QString &texto);
    // A value as a record writes it, before its field is laid out.
    static QString TextoValor_str(const QVariant &valor);
    // A detail line's amount as EDiv::FDNum writes it with `decimais`
    // decimals, "," between thousands and "." before the decimals, trimmed
    // and never cut ("1,234.5000", "0.00").
    static QString NumeroLinha_str(Money valor, int decimais);
};

} // namespace wk
