/*
 * Turns the text of a column definition into a ColumnSpec in two stages. The tokenizer first cuts
 * the text into words, bracketed lists, quoted texts and numbers; the parser then takes the type,
 * its optional arguments and the clauses in turn. The type is settled before the clauses because
 * it decides how a numeric default is converted. Anything unexpected at either stage makes the
 * whole parse fail, and the caller's column is written only at the very end.
 */
#include "startup/SqlColumnDefinition.h"

#include "platform/Money.h"

#include <QRegularExpression>

namespace wk {

namespace {

// One word of the definition: a bracketed or plain name, a bracketed
// argument list, a quoted text, a number, or a lone bracket.
struct Token
{
    enum Kind { Word, Arguments, Text, Number };
    Kind kind;
    QString text;
};

// Returns false on an unclosed bracket or quote and on any character that starts no token; tokens
// found before that stay in the list.
bool tokenize(const QString &definition, QList<Token> *tokens)
{
    int i = 0;
    const int n = definition.size();
    while (i < n) {
        const QChar c = definition.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'[') {
            const int end = definition.indexOf(u']', i + 1);
            if (end < 0)
                return false;
            tokens->append({Token::Word, definition.mid(i + 1, end - i - 1).trimmed()});
            i = end + 1;
        } else if (c == u'(') {
            const int end = definition.indexOf(u')', i + 1);
            if (end < 0)
                return false;
            // The inside is kept as raw text, since its meaning depends on the place: arguments()
            // reads it after a type, and tokenize() runs on it again after DEFAULT.
            tokens->append({Token::Arguments, definition.mid(i + 1, end - i - 1).trimmed()});
            i = end + 1;
        } else if (c == u'\'' || (c.toUpper() == u'N' && i + 1 < n && definition.at(i + 1) == u'\'')) {
            // Finds the opening quote whether i stands on it or on the N before it. For N'a' with
            // i = 0 the quote is at 1, so j starts at 2.
            int j = definition.indexOf(u'\'', i) + 1;
            QString text;
            for (;;) {
                if (j >= n)
                    return false;
                if (definition.at(j) == u'\'') {
                    // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
                    if (j + 1 < n && definition.at(j + 1) == u'\'') {
                        text += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += definition.at(j++);
            }
            tokens->append({Token::Text, text});
            i = j + 1;
        } else if (c.isDigit() || c == u'-' || c == u'.') {
            // A minus sign is taken only as the first character. Dots are not counted here; the
            // conversion in defaultOf() decides whether the number is valid.
            int j = i + 1;
            while (j < n && (definition.at(j).isDigit() || definition.at(j) == u'.'))
                ++j;
            tokens->append({Token::Number, definition.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == u'_') {
            int j = i + 1;
            while (j < n && (definition.at(j).isLetterOrNumber() || definition.at(j) == u'_'))
                ++j;
            tokens->append({Token::Word, definition.mid(i, j - i)});
            i = j;
        } else {
            return false;
        }
    }
    return true;
}

bool isWord(const QList<Token> &tokens, int i, const char *word)
{
    // The bounds test lets callers ask about i + 1 at the end of the list. Words match in any
    // case, bracketed or not.
    return i < tokens.size() && tokens[i].kind == Token::Word
        && tokens[i].text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The numbers of an argument list "100", "18, 2" or "max" (-1).
bool arguments(const QString &text, QList<int> *numbers)
{
    // Empty brackets still give one empty item, which is no number, so "varchar()" is refused.
    for (const QString &part : text.split(u',')) {
        const QString item = part.trimmed();
        if (item.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0) {
            numbers->append(-1);
            continue;
        }
        bool ok = false;
        const int number = item.toInt(&ok);
        // Negative numbers are refused, which keeps -1 free as the mark for "max".
        if (!ok || number < 0)
            return false;
        numbers->append(number);
    }
    return true;
}

bool typeOf(const QString &name, const QList<int> &args, ColumnSpec *column)
{
    const QString type = name.toLower();
    const auto noArgs = [&] { return args.isEmpty(); };
    if (type == QLatin1String("bit") && noArgs())
        column->type = ColumnType::Bit;
    else if ((type == QLatin1String("tinyint") || type == QLatin1String("smallint") || type == QLatin1String("int")
              || type == QLatin1String("integer"))
             && noArgs())
        column->type = ColumnType::Integer;
    else if (type == QLatin1String("bigint") && noArgs())
        column->type = ColumnType::BigInt;
    else if ((type == QLatin1String("money") || type == QLatin1String("smallmoney")) && noArgs())
        column->type = ColumnType::Money;
    else if (type == QLatin1String("decimal") || type == QLatin1String("numeric")) {
        if (args.size() > 2 || args.contains(-1))
            return false;
        // decimal(18, 2) has scale 2 and becomes Money, decimal(18, 6) becomes Double, and without
        // a second argument the scale is 0.
        const int scale = args.size() == 2 ? args[1] : 0;
        column->type = scale <= 4 ? ColumnType::Money : ColumnType::Double;
    } else if ((type == QLatin1String("float") || type == QLatin1String("real")) && args.size() <= 1
               && !args.contains(-1))
        column->type = ColumnType::Double;
    else if ((type == QLatin1String("datetime") || type == QLatin1String("smalldatetime")
              || type == QLatin1String("date") || type == QLatin1String("datetime2"))
             && args.size() <= (type == QLatin1String("datetime2") ? 1 : 0))
        column->type = ColumnType::DateTime;
    else if (type == QLatin1String("char") || type == QLatin1String("varchar") || type == QLatin1String("nchar")
             || type == QLatin1String("nvarchar")) {
        if (args.size() > 1)
            return false;
        column->type = ColumnType::Text;
        // varchar(100) gives 100, plain varchar gives 1, and max arrives as -1 and is stored as 0.
        column->length = args.isEmpty() ? 1 : qMax(0, args[0]); // max: unbounded
    } else if ((type == QLatin1String("text") || type == QLatin1String("ntext")) && noArgs())
        column->type = ColumnType::Text;
    else if ((type == QLatin1String("image") && noArgs())
             || ((type == QLatin1String("binary") || type == QLatin1String("varbinary")) && args.size() <= 1))
        column->type = ColumnType::Blob;
    else
        return false;
    return true;
}

// A quoted text is returned as it is, whatever the column type. A bare word such as a function
// name is refused.
QVariant defaultOf(const Token &token, ColumnType type, bool *ok)
{
    *ok = true;
    if (token.kind == Token::Text)
        return token.text;
    if (token.kind != Token::Number) {
        *ok = false;
        return {};
    }
    if (type == ColumnType::Money) {
        const std::optional<Money> amount = Money::parse(token.text);
        *ok = amount.has_value();
        return amount ? QVariant::fromValue(*amount) : QVariant();
    }
    if (type == ColumnType::Double)
        return token.text.toDouble(ok);
    // All remaining types need a whole number, so 1.5 is refused for an int column.
    return token.text.toLongLong(ok);
}

} // namespace

// For "[varchar] (100) NULL" the tokens are the word varchar, the arguments 100 and the word NULL:
// typeOf() sets Text with length 100, and the loop then takes the NULL.
bool SqlColumnDefinition::parse(const QString &name, const QString &definition, ColumnSpec *column)
{
    QList<Token> tokens;
    if (!tokenize(definition, &tokens) || tokens.isEmpty() || tokens[0].kind != Token::Word)
        return false;

    ColumnSpec parsed;
    parsed.name = name.trimmed();
    parsed.nullable = true;
    int i = 1;
    QList<int> args;
    if (i < tokens.size() && tokens[i].kind == Token::Arguments) {
        if (!arguments(tokens[i].text, &args))
            return false;
        ++i;
    }
    if (!typeOf(tokens[0].text, args, &parsed))
        return false;

    // One flag covers both NULL and NOT NULL, so "NULL NOT NULL" is refused, as is a second
    // DEFAULT.
    bool nullSeen = false;
    bool defaultSeen = false;
    while (i < tokens.size()) {
        if (isWord(tokens, i, "NOT") && isWord(tokens, i + 1, "NULL") && !nullSeen) {
            parsed.nullable = false;
            nullSeen = true;
            i += 2;
        } else if (isWord(tokens, i, "NULL") && !nullSeen) {
            nullSeen = true;
            ++i;
        } else if (isWord(tokens, i, "DEFAULT") && !defaultSeen && i + 1 < tokens.size()) {
            Token value = tokens[i + 1];
            if (value.kind == Token::Arguments) { // DEFAULT (0), DEFAULT ('')
                QList<Token> inner;
                // The brackets must hold exactly one token: (0) yields the number 0, while (1 2)
                // is refused.
                if (!tokenize(value.text, &inner) || inner.size() != 1)
                    return false;
                value = inner[0];
            }
            bool ok = false;
            parsed.defaultValue = defaultOf(value, parsed.type, &ok);
            if (!ok)
                return false;
            defaultSeen = true;
            i += 2;
        } else {
            return false;
        }
    }
    *column = parsed;
    return true;
}

} // namespace wk
