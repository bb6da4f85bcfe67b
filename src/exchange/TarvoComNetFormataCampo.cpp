/*
 * Turns typed values into the fixed-width text fields of an exchange record. A value goes through
 * TextoValor_str to become text, through TextoRegisto_str to keep only what one record byte per
 * character can hold, and then FormataCampo_str trims it and pads it to the width. Widths are
 * counted after that conversion, so the length in characters is the length in the record.
 */
#include "common/EDiv.h"
#include "exchange/CampoRegistoError.h"
#include "exchange/TarvoComNet.h"
#include "platform/Ansi.h"

#include <QDate>
#include <QDateTime>

namespace wk {

namespace {

// Trimmed of spaces only: a tab or a line break at an end stays.
QString semEspacos(const QString &texto)
{
    // Text made up of spaces alone moves inicio up to fim, so the second loop does not run and the
    // result is empty.
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio) == u' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1) == u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

} // namespace

QString TarvoComNet::TextoRegisto_str(const QString &texto)
{
    QString registo;
    registo.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // A surrogate pair is one character held in two units, so it gives a single "?" and the
        // second unit is skipped: "A", a pair, "B" becomes "A?B", three positions and not four.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            registo += u'?';
            ++i;
        } else if (c.isSurrogate()) {
            registo += u'?';
        } else {
            // The character the record's byte stands for: itself, or "?".
            registo += Ansi::charOf(Ansi::byteOf(c));
        }
    }
    return registo;
}

QString TarvoComNet::TextoValor_str(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    const int tipo = valor.metaType().id();
    // Tested before the switch because Money's type id is given at run time and cannot be a case
    // label.
    if (tipo == qMetaTypeId<Money>())
        return EDiv::CurToSQL(valor.value<Money>());
    switch (tipo) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3".
        return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
    default:
        return valor.toString();
    }
}

QString TarvoComNet::NumeroLinha_str(Money valor, int decimais)
{
    return EDiv::FDNumTexto(valor, decimais, QStringLiteral(","), QStringLiteral(".")).trimmed();
}

// Writes back to its arguments: alinhamento in upper case, a null valor as empty text and, for
// "E", valor as the text cut to the width. An alignment other than "E" or "D" gives an empty
// string with no padding.
QString TarvoComNet::FormataCampo_str(QVariant &valor, int largura, QString &alinhamento)
{
    alinhamento = alinhamento.toUpper();
    if (valor.isNull() || !valor.isValid())
        valor = QString();

    if (alinhamento == u"E") {
        QString texto = semEspacos(TextoRegisto_str(TextoValor_str(valor)));
        texto.replace(u'\r', u' ').replace(u'\n', u' ');
        if (texto.size() > largura)
            texto.truncate(largura);
        valor = texto;
        // Trimmed again because the cut or a replaced line break can leave a space at the end: "AB
        // CD" at width 3 is cut to "AB ", which valor keeps, while the field is "AB" and one space
        // of padding.
        const QString campo = semEspacos(texto);
        return campo + QString(largura - campo.size(), u' ');
    }
    if (alinhamento == u"D") {
        const QString texto = semEspacos(TextoRegisto_str(TextoValor_str(valor)));
        // Right-aligned text is refused rather than cut, since losing characters of a number would
        // change its value.
        if (texto.size() > largura)
            throw CampoRegistoError(texto, largura);
        return QString(largura - texto.size(), u' ') + texto;
    }
    return QString();
}

QString TarvoComNet::FormataCampo_str(const QVariant &valor, int largura, const QString &alinhamento)
{
    // Works on copies, so the caller's value and alignment stay as they were; being non-const,
    // they select the other overload.
    QVariant copia = valor;
    QString codigo = alinhamento;
    return FormataCampo_str(copia, largura, codigo);
}

} // namespace wk
