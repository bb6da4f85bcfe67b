/*
 * Cuts the SQL text of a layout into a flat list of values, words, dotted names and operators, in
 * one pass from left to right. It checks only that each piece can be read, not that the pieces
 * make sense together, which is left to the caller. The first piece it cannot read refuses the
 * whole text, so a partial list is never returned. An empty or blank text gives an empty list,
 * which is not a refusal.
 */
#include "print/layout/LeitorSqlLayout.h"

#include <QStringList>

namespace wk {

namespace {

// Longest first, so that "<=" is not read as "<" and "=".
const QStringList kOperadores = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                 QStringLiteral("!="), QStringLiteral("||"), QStringLiteral("="),
                                 QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("+"),
                                 QStringLiteral("-"),  QStringLiteral("*"),  QStringLiteral("/"),
                                 QStringLiteral("("),  QStringLiteral(")"),  QStringLiteral(",")};

bool caracterDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

std::optional<QList<LeitorSqlLayout::Parte>> LeitorSqlLayout::partes(const QString &s)
{
    QList<Parte> lidas;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'\'') {
            QString valor;
            bool fechado = false;
            for (++i; i < n; ++i) {
                if (s[i] == u'\'') {
                    // A doubled quote stands for one quote inside the text: 'a''b' gives a'b. A
                    // single quote closes it.
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        valor += u'\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    fechado = true;
                    break;
                }
                valor += s[i];
            }
            if (!fechado)
                return std::nullopt;
            // The middle field stays empty for a quoted text, whereas a number puts its digits
            // there; that tells '12' from 12.
            lidas.append({Tipo::Valor, QString(), valor});
            continue;
        }
        // Tested before the names, because caracterDeNome accepts digits as well.
        if (c.isDigit()) {
            qsizetype fim = i;
            while (fim < n && s[fim].isDigit())
                ++fim;
            bool decimal = false;
            // The dot belongs to the number only when a digit follows it. In "1." it is left over
            // and refused by the next test, as are "1.5.2" and "12ab".
            if (fim + 1 < n && s[fim] == u'.' && s[fim + 1].isDigit()) {
                decimal = true;
                for (++fim; fim < n && s[fim].isDigit();)
                    ++fim;
            }
            if (fim < n && (caracterDeNome(s[fim]) || s[fim] == u'.'))
                return std::nullopt;
            const QString numero = s.mid(i, fim - i);
            bool cabe = true;
            // Only whole numbers can fail here: 9223372036854775807 is the largest that fits. The
            // written digits are kept beside the converted value.
            const QVariant valor = decimal ? QVariant(numero.toDouble()) : QVariant(numero.toLongLong(&cabe));
            if (!cabe) // more digits than a number holds
                return std::nullopt;
            lidas.append({Tipo::Valor, numero, valor});
            i = fim;
            continue;
        }
        if (caracterDeNome(c)) {
            qsizetype fim = i;
            // Dots are taken in wherever they stand, so "a.b.c" and "a." each become one Nome; how
            // many parts a name may have is not checked here.
            while (fim < n && (caracterDeNome(s[fim]) || s[fim] == u'.'))
                ++fim;
            const QString palavra = s.mid(i, fim - i);
            lidas.append({palavra.contains(u'.') ? Tipo::Nome : Tipo::Palavra, palavra, {}});
            i = fim;
            continue;
        }
        // Comments would hide the rest of the statement.
        if (i + 1 < n && ((c == u'-' && s[i + 1] == u'-') || (c == u'/' && s[i + 1] == u'*')))
            return std::nullopt;
        bool conhecido = false;
        for (const QString &operador : kOperadores) {
            if (QStringView(s).mid(i).startsWith(operador)) {
                lidas.append({Tipo::Operador, operador, {}});
                i += operador.size();
                conhecido = true;
                break;
            }
        }
        // A character that starts none of the pieces above, such as ";" or a double quote, ends
        // the reading.
        if (!conhecido)
            return std::nullopt;
    }
    return lidas;
}

} // namespace wk
