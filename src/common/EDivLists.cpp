/*
 * Splits text into lists, looks keys up in coded lists, sorts values and converts between numbers
 * and binary digits. The splitters and GetArg replace whatever the caller's list held before.
 * TiraNulos and DecToBin also change the argument they are given, so a caller that still needs the
 * original must keep a copy. Nothing is remembered between calls.
 */
#include "common/EDiv.h"

#include "platform/Ansi.h"

#include <stdexcept>

namespace wk {

namespace {

// Trims spaces only: tabs, line breaks and NULs stay.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

bool isNumber(const QVariant &v)
{
    // A bool, or digits held as text, does not count as a number. Money is a registered type with
    // no constant id to switch on, so it is compared apart.
    switch (v.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<Money>();
    }
}

double numberOf(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toDouble();
    return v.toDouble();
}

// a > b: numbers by value, anything else by the character codes of its text.
bool greater(const QVariant &a, const QVariant &b)
{
    // One number against one text is compared as text, where "10" comes before "9".
    if (isNumber(a) && isNumber(b))
        return numberOf(a) > numberOf(b);
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive) > 0;
}

} // namespace

bool EDiv::StripString(const QString &SString, const QString &sChar, QStringList &ARR)
{
    const QString separator = trimBlanks(sChar);
    ARR.clear();
    // A separator made of blanks alone trims to nothing, and the whole text is then the single
    // entry.
    if (separator.isEmpty() || !SString.contains(separator)) {
        ARR << trimBlanks(SString);
        return true;
    }
    qsizetype start = 0;
    qsizetype at = SString.indexOf(separator, start);
    while (at >= 0) {
        // Empty pieces keep their place: "a; b;;c" cut at ";" gives "a", "b", "" and "c".
        ARR << trimBlanks(SString.mid(start, at - start));
        start = at + separator.size();
        at = SString.indexOf(separator, start);
    }
    ARR << trimBlanks(SString.mid(start));
    return true;
}

bool EDiv::FastStripString(const QString &StringToStrip, const QString &Character, QStringList &aReturn)
{
    aReturn = QStringList{QString()};
    if (trimBlanks(StringToStrip).isEmpty())
        return false;
    // Reuses the last slot while it is empty, so an empty piece is overwritten by the next one:
    // "a;;b" cut at ";" gives "a" and "b". Pieces are not trimmed.
    const auto store = [&aReturn](const QString &piece) {
        if (!aReturn.constLast().isEmpty())
            aReturn << QString();
        aReturn.last() = piece;
    };
    qsizetype p = 0;
    while (p < StringToStrip.size()) {
        // An empty separator would be found at p itself and p would not advance, so the rest is
        // taken as one piece instead.
        const qsizetype at = Character.isEmpty() ? -1 : StringToStrip.indexOf(Character, p);
        if (at < 0) {
            store(StringToStrip.mid(p));
            break;
        }
        store(StringToStrip.mid(p, at - p));
        p = at + Character.size();
    }
    return true;
}

QString EDiv::StripVBCRLFString(const QString &xString)
{
    QString text = xString;
    // Each character is replaced on its own, so a CR LF pair inside the text becomes two blanks.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return trimBlanks(text);
}

QString EDiv::eselChave(const QString &Chave, const QString &Lista)
{
    if (Lista.isEmpty())
        return {};
    const QStringList pieces = Lista.split(QLatin1Char(';'));
    // The text after the last ";" is no entry.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QString &entry = pieces.at(i);
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        if (colon < 0)
            throw std::invalid_argument("coded list entry without ':'");
        // Only the first colon divides an entry, so the value may hold more of them. With
        // "A:Um;B:Dois;" the key "b" gives "Dois".
        if (entry.left(colon).compare(Chave, Qt::CaseInsensitive) == 0)
            return entry.mid(colon + 1);
    }
    return {};
}

// Bubble sort in place, rising for ordType 1 and falling for any other value. The comparison is
// strict, so equal neighbours are not swapped and keep their order.
void EDiv::SortArray(QVariantList &aArray, long ordType)
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (qsizetype i = 0; i + 1 < aArray.size(); ++i) {
            const QVariant &a = aArray.at(i);
            const QVariant &b = aArray.at(i + 1);
            const bool outOfOrder = ordType == 1 ? greater(a, b) : greater(b, a);
            if (outOfOrder) {
                aArray.swapItemsAt(i, i + 1);
                swapped = true;
            }
        }
    }
}

// Cuts the caller's text at its first NUL but trims only the returned copy: "ab ", NUL, "xyz"
// leaves "ab " in texto and returns "ab".
QString EDiv::TiraNulos(QString &texto)
{
    const qsizetype nul = texto.indexOf(QChar(u'\0'));
    if (nul >= 0)
        texto.truncate(nul);
    return trimBlanks(texto);
}

QString EDiv::BytesParaTexto(const QByteArray &bytes)
{
    QString text = Ansi::toUnicode(bytes);
    return TiraNulos(text);
}

short EDiv::BinToDec(const QString &Binario)
{
    long value = 0;
    const qsizetype n = Binario.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Read from the right, so i is the power of two; "101" gives 1 + 4 = 5. A character other
        // than "1" counts as zero, which lets leading zeros of any length through.
        if (Binario.at(n - 1 - i) != QLatin1Char('1'))
            continue;
        if (i >= 15)
            throw std::overflow_error("binary value above 32767");
        value += 1L << i;
        if (value > 32767)
            throw std::overflow_error("binary value above 32767");
    }
    return short(value);
}

QString EDiv::DecToBin(short &Num)
{
    QString digits;
    // Halving consumes Num: a positive number comes back as 0. 5 gives "101" before padding; zero
    // or a negative number gives no digits and is left unchanged.
    while (Num > 0) {
        digits.prepend(Num % 2 ? QLatin1Char('1') : QLatin1Char('0'));
        Num = short(Num / 2);
    }
    return Zerar(digits, 8, QStringLiteral("0"));
}

QString EDiv::InverteBin(const QString &Bin)
{
    QString inverted = Bin;
    for (QChar &c : inverted) {
        if (c == QLatin1Char('1'))
            c = QLatin1Char('0');
        else if (c == QLatin1Char('0'))
            c = QLatin1Char('1');
    }
    // The halves change places after the flip: "01000001" becomes "10111110", then "11101011".
    // Characters past the eighth are dropped.
    return inverted.mid(4, 4) + inverted.left(4);
}

void EDiv::GetArg(const QString &MCommand, QStringList &Argv, short &Argc)
{
    const qsizetype blanks = MCommand.count(QLatin1Char(' '));
    if (blanks == 0) {
        Argv = QStringList{QString(), MCommand};
        Argc = 1;
        return;
    }
    Argv = QStringList();
    // Slot 0 stays empty and arguments count from 1, hence one slot more than Argc. Two blanks in
    // a row use up only one slot, so trailing slots can stay empty.
    for (qsizetype i = 0; i < blanks + 2; ++i)
        Argv << QString();
    Argc = short(blanks + 1);
    qsizetype next = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i < MCommand.size(); ++i) {
        if (MCommand.at(i) != QLatin1Char(' '))
            continue;
        Argv[next++] = trimBlanks(MCommand.mid(start, i - start));
        start = i + 1;
        ++i; // the character after a blank is never itself a separator
    }
    Argv[next] = MCommand.mid(start);
}

} // namespace wk
