/*
 * Rewrites one layout expression as SQL for the engine behind a SqlDialect: the text is cut into
 * parts, read by recursive descent and written out again piece by piece, so what the grammar does
 * not know is refused instead of passed on. The value methods, from valor down to primario, and
 * the condition methods, from condicao down to predicado, meet in CASE. Each value travels as an
 * Escrito, whose type decides how amounts are compared, added or made text. A refusal is thrown as
 * Recusa and leaves escreve as a DatabaseError, unless predicado catches it to try another
 * reading. tipoDoCatalogo maps a catalogue column to the same types.
 */
#include "print/layout/ExpressaoLayout.h"

#include "data/DatabaseError.h"
#include "platform/Money.h"
#include "platform/db/CatalogColumn.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlIdentifier.h"
#include "print/layout/LeitorSqlLayout.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace wk {

namespace {

using Tipo = ExpressaoLayout::Tipo;
using Parte = LeitorSqlLayout::Parte;
using Funcao = SqlDialect::LayoutFunction;

// Thrown inside the reading when the text is no expression of the grammar.
struct Recusa
{
};

// Being noreturn, it can stand as the last statement of functions that return a value, as in
// tipoSql and predicado.
[[noreturn]] void recusa()
{
    throw Recusa{};
}

// A part of the expression written for the engine, with what is known of
// its value.
struct Escrito
{
    // The form says what the type cannot: a Numero may still be rewritten as an amount, a Nulo
    // does not count when types are joined, and a Coluna of type Dinheiro still has its stored
    // type.
    enum class Forma { Outra, Coluna, Numero, Nulo }; // a column alone, a number, NULL
    QString sql;
    Tipo tipo = Tipo::Desconhecido;
    Forma forma = Forma::Outra;
};

// Words that are never a column's name: a text that needs them as names is
// not a field.
const QSet<QString> kReservadas = {
    QStringLiteral("SELECT"), QStringLiteral("FROM"),   QStringLiteral("WHERE"),   QStringLiteral("UNION"),
    QStringLiteral("EXISTS"), QStringLiteral("CASE"),   QStringLiteral("WHEN"),    QStringLiteral("THEN"),
    QStringLiteral("ELSE"),   QStringLiteral("END"),    QStringLiteral("AND"),     QStringLiteral("OR"),
    QStringLiteral("NOT"),    QStringLiteral("IS"),     QStringLiteral("NULL"),    QStringLiteral("IN"),
    QStringLiteral("LIKE"),   QStringLiteral("AS"),     QStringLiteral("ON"),      QStringLiteral("JOIN"),
    QStringLiteral("GROUP"),  QStringLiteral("ORDER"),  QStringLiteral("BY"),      QStringLiteral("HAVING"),
    QStringLiteral("DISTINCT"), QStringLiteral("ALL"),  QStringLiteral("INTO"),    QStringLiteral("VALUES"),
    QStringLiteral("BETWEEN"), QStringLiteral("EXEC"),  QStringLiteral("EXECUTE"), QStringLiteral("INSERT"),
    QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("DROP"),    QStringLiteral("DECLARE"),
};

// Parentheses and CASEs nested deeper than this are refused (the reading
// recurses once per level), and so is a text whose reading takes more steps
// than this (a condition in parentheses is read again as a value when it
// turns out to be one).
constexpr int kProfundidadeMaxima = 32;
// A CASE in parentheses at the start of a WHEN's comparison is read twice, one nested in it the
// same way four times, and so on. The work can double with each nesting, which the depth limit
// alone would not keep small.
constexpr int kPassosMaximos = 100000;

// A cast's target, from SQL Server's type names.
struct TipoSql
{
    // The dialect's function for the cast. Several type names share one: INT, BIGINT and BIT all
    // give Integer.
    Funcao funcao;
    QStringList argumentos; // Text: its length; Decimal: precision and scale
};

// One reading of one text. m_pos moves over the parts, and each reading method leaves it just
// after what it took; only predicado moves it back. An object serves for a single call of
// expressao, since a second one would begin where the first ended.
class Leitura
{
public:
    // The arguments are kept by reference and must outlive the object. escreve uses it as a
    // temporary within one statement, while all three still exist.
    Leitura(const QList<Parte> &partes, const SqlDialect &dialecto, const ExpressaoLayout::TipoColuna &tipoColuna)
        : m_partes(partes), m_dialecto(dialecto), m_tipoColuna(tipoColuna)
    {
    }

    QString expressao()
    {
        Escrito e = valor();
        // The whole text has to be one value: in "A B" the reading ends after A, a part is left
        // over and the text is refused.
        if (m_pos != m_partes.size())
            recusa();
        // An amount computed here has lost its column's money type: its
        // exact text is what the print reads.
        if (e.tipo == Tipo::Dinheiro && e.forma != Escrito::Forma::Coluna)
            return m_dialecto.moneyText(e.sql);
        return e.sql;
    }

private:
    // --- the parts -------------------------------------------------------------
    const Parte *atual() const { return m_pos < m_partes.size() ? &m_partes[m_pos] : nullptr; }
    // False at the end of the parts, where atual gives null, so the callers need no end test of
    // their own.
    bool eOperador(QLatin1StringView o) const { return atual() && atual()->operador(o); }
    // Only a part of kind Palavra can be a keyword, in upper or lower case; a part of kind Nome
    // with the same letters does not match.
    bool ePalavra(QLatin1StringView p) const
    {
        return atual() && atual()->tipo == LeitorSqlLayout::Tipo::Palavra
               && atual()->texto.compare(p, Qt::CaseInsensitive) == 0;
    }
    // The two espera methods demand a part and refuse on a mismatch. The two aceita methods leave
    // m_pos where it was instead, so that the caller can try the next alternative.
    void esperaOperador(QLatin1StringView o)
    {
        if (!eOperador(o))
            recusa();
        ++m_pos;
    }
    void esperaPalavra(QLatin1StringView p)
    {
        if (!ePalavra(p))
            recusa();
        ++m_pos;
    }
    bool aceitaOperador(QLatin1StringView o)
    {
        if (!eOperador(o))
            return false;
        ++m_pos;
        return true;
    }
    bool aceitaPalavra(QLatin1StringView p)
    {
        if (!ePalavra(p))
            return false;
        ++m_pos;
        return true;
    }

    // Counts one level of nesting for as long as the scope that declares it lasts, so the many
    // return paths need no code of their own. Level 32 still passes, level 33 is refused.
    struct Nivel
    {
        explicit Nivel(int &profundidade) : m_profundidade(profundidade)
        {
            if (++m_profundidade > kProfundidadeMaxima)
                recusa();
        }
        ~Nivel() { --m_profundidade; }
        // A copy would lower the count a second time when destroyed.
        Nivel(const Nivel &) = delete;
        Nivel &operator=(const Nivel &) = delete;
        int &m_profundidade;
    };

    // --- types -------------------------------------------------------------------
    // A value as text, for a concatenation or a text function.
    QString texto(const Escrito &e) const
    {
        switch (e.tipo) {
        case Tipo::Texto:
            return e.sql;
        case Tipo::Dinheiro:
            return m_dialecto.moneyText(e.sql);
        default:
            // NULL stays bare; numbers, dates and values of unknown type are cast by the dialect.
            return e.forma == Escrito::Forma::Nulo ? e.sql : m_dialecto.layoutFunction(Funcao::Text, {e.sql});
        }
    }
    // A value where an amount cannot stay as stored: its amount as a number.
    Escrito simples(const Escrito &e) const
    {
        if (e.tipo != Tipo::Dinheiro)
            return e;
        // The stored form of an amount is the dialect's affair, so it is read through moneyText
        // before it becomes a float. The result is an ordinary number with form Outra, which
        // comoDinheiro is not asked to turn back.
        return {m_dialecto.layoutFunction(Funcao::Float, {m_dialecto.moneyText(e.sql)}), Tipo::Numero};
    }
    // A number written beside an amount, as an amount.
    static bool numero(const Escrito &e) { return e.forma == Escrito::Forma::Numero; }
    std::optional<Escrito> comoDinheiro(const Escrito &e) const
    {
        // A number may have gathered parentheses on its way here: -5 is held as (-5) and has to
        // reach Money::parse as -5. When the digits make no amount the result is empty, and the
        // callers fall back to plain numbers.
        QString digitos = e.sql;
        digitos.remove(u'(').remove(u')');
        const std::optional<Money> quantia = Money::parse(digitos);
        if (!quantia)
            return std::nullopt;
        return Escrito{m_dialecto.moneyLiteral(*quantia), Tipo::Dinheiro};
    }
    // Two values that meet (compared, added, alternatives of one result):
    // an amount beside a number keeps its form and the number becomes an
    // amount; an amount beside anything else becomes a number.
    void acerta(Escrito &a, Escrito &b) const
    {
        // Two amounts, or two values of which neither is one, already fit each other.
        if ((a.tipo == Tipo::Dinheiro) == (b.tipo == Tipo::Dinheiro))
            return;
        Escrito &outro = a.tipo == Tipo::Dinheiro ? b : a;
        // NULL can stand beside an amount as it is, so the amount need not give up its form.
        if (outro.forma == Escrito::Forma::Nulo)
            return;
        // With an amount column Valor, Valor > 100 turns the 100 into a money literal and leaves
        // the column as stored. Valor > Quantidade, with a number column, fails this test, and
        // simples then turns Valor into a float.
        if (numero(outro)) {
            if (const std::optional<Escrito> quantia = comoDinheiro(outro)) {
                outro = *quantia;
                return;
            }
        }
        a = simples(a);
        b = simples(b);
    }
    // The type of alternatives (CASE's results, COALESCE's values).
    Tipo uniao(QList<Escrito> &valores) const
    {
        // The list is changed in place, and the callers write their SQL from it afterwards.
        // Joining the pieces before this call would lose the changes.
        const auto dinheiro = [](const Escrito &e) { return e.tipo == Tipo::Dinheiro; };
        if (std::any_of(valores.begin(), valores.end(), dinheiro)) {
            bool todos = true;
            for (Escrito &e : valores) {
                if (e.tipo == Tipo::Dinheiro || e.forma == Escrito::Forma::Nulo)
                    continue;
                const std::optional<Escrito> quantia = numero(e) ? comoDinheiro(e) : std::nullopt;
                if (quantia)
                    e = *quantia;
                else
                    todos = false;
            }
            if (todos)
                return Tipo::Dinheiro;
            // One value that can be no amount takes the amount form from the whole list. Numbers
            // already made into amounts by the loop above pass through simples as well, so that
            // they come out as floats like the rest.
            for (Escrito &e : valores)
                e = simples(e);
        }
        // With no amounts left, the type is the one shared by the values that are not NULL: 'a'
        // and NULL give Texto, while 'a' and 1, or nothing but NULLs, give Desconhecido.
        std::optional<Tipo> tipo;
        for (const Escrito &e : valores) {
            if (e.forma == Escrito::Forma::Nulo)
                continue;
            if (tipo && *tipo != e.tipo)
                return Tipo::Desconhecido;
            tipo = e.tipo;
        }
        return tipo.value_or(Tipo::Desconhecido);
    }

    // --- values ----------------------------------------------------------------
    Escrito valor()
    {
        // The operators ||, + and - have equal rank here and are taken from left to right, each
        // result becoming the left side of the next. In Codigo + '-' + Nome the first + makes a
        // text, so the second one joins whatever the type of Nome.
        Escrito esquerda = multiplicativo();
        for (;;) {
            if (aceitaOperador(QLatin1StringView("||"))) {
                esquerda = concatenacao(esquerda, multiplicativo());
            } else if (aceitaOperador(QLatin1StringView("+"))) {
                const Escrito direita = multiplicativo();
                // In SQL Server + also joins texts, so the types have to decide. One text side is
                // enough for a concatenation; two columns of unknown type are added.
                esquerda = esquerda.tipo == Tipo::Texto || direita.tipo == Tipo::Texto
                               ? concatenacao(esquerda, direita)
                               : aritmetica(esquerda, QStringLiteral("+"), direita);
            } else if (aceitaOperador(QLatin1StringView("-"))) {
                esquerda = aritmetica(esquerda, QStringLiteral("-"), multiplicativo());
            } else {
                return esquerda;
            }
        }
    }

    Escrito multiplicativo()
    {
        // Takes * and / before valor sees the next + or -, so A + B * 2 reaches valor as A and (B
        // * 2).
        Escrito esquerda = unario();
        for (;;) {
            if (aceitaOperador(QLatin1StringView("*")))
                esquerda = aritmetica(esquerda, QStringLiteral("*"), unario());
            else if (aceitaOperador(QLatin1StringView("/")))
                esquerda = aritmetica(esquerda, QStringLiteral("/"), unario());
            else
                return esquerda;
        }
    }

    Escrito unario()
    {
        if (!aceitaOperador(QLatin1StringView("-")))
            return primario();
        // Each further minus sign recurses, so a row of them has to count as nesting too.
        const Nivel nivel(m_profundidade);
        const Escrito e = unario();
        const Tipo tipo = e.tipo == Tipo::Dinheiro ? Tipo::Dinheiro : Tipo::Numero;
        // The parentheses keep signs apart: - -5 comes out as (-(-5)), where a bare -- would begin
        // an SQL comment. A negated number keeps the form Numero, so that beside an amount it can
        // still become one.
        return {QStringLiteral("(-") + e.sql + u')', tipo, numero(e) ? Escrito::Forma::Numero : Escrito::Forma::Outra};
    }

    Escrito concatenacao(const Escrito &a, const Escrito &b) const
    {
        return {u'(' + texto(a) + QStringLiteral(" || ") + texto(b) + u')', Tipo::Texto};
    }

    Escrito aritmetica(Escrito a, const QString &operador, Escrito b) const
    {
        const bool soma = operador == QLatin1String("+") || operador == QLatin1String("-");
        Tipo tipo = Tipo::Desconhecido;
        if (a.tipo == Tipo::Dinheiro || b.tipo == Tipo::Dinheiro) {
            const bool ambos = a.tipo == Tipo::Dinheiro && b.tipo == Tipo::Dinheiro;
            // An amount times or divided by a number stays an amount, and so
            // does the sum of two amounts; amounts times or over amounts are
            // numbers.
            if (soma) {
                // acerta may leave two amounts or two plain values, so the types are looked at
                // again after it. Valor + 10 stays an amount; Valor plus a number column becomes a
                // sum of numbers, typed by the test further down.
                acerta(a, b);
                if (a.tipo == Tipo::Dinheiro && b.tipo == Tipo::Dinheiro)
                    tipo = Tipo::Dinheiro;
            } else if (!ambos
                       && (b.tipo == Tipo::Numero || (operador == QLatin1String("*") && a.tipo == Tipo::Numero))) {
                // Division depends on the order: Valor / 2 is an amount, whereas 2 / Valor goes to
                // the branch below and is worked out in floats.
                tipo = Tipo::Dinheiro;
            } else {
                a = simples(a);
                b = simples(b);
            }
        }
        if (tipo == Tipo::Desconhecido && a.tipo == Tipo::Numero && b.tipo == Tipo::Numero)
            tipo = Tipo::Numero;
        // The parentheses fix the order in which the text was read, whatever rank the engine gives
        // its operators.
        return {u'(' + a.sql + u' ' + operador + u' ' + b.sql + u')', tipo};
    }

    Escrito primario()
    {
        const Parte *parte = atual();
        // The step count is not put back when predicado returns to an earlier part, so it measures
        // the total work. Once it is over the limit, the second reading that predicado tries is
        // refused at its first value too.
        if (!parte || ++m_passos > kPassosMaximos)
            recusa();
        if (parte->tipo == LeitorSqlLayout::Tipo::Valor) {
            ++m_pos;
            if (parte->textoCitado()) {
                const QString texto = parte->valor.toString();
                if (texto.contains(QChar(0)))
                    recusa();
                return {m_dialecto.textLiteral(texto), Tipo::Texto};
            }
            // The digits as written, which the engines read only in ASCII.
            for (const QChar c : parte->texto) {
                if (c.unicode() > 0x7f)
                    recusa();
            }
            // The digits are copied as written and do not pass through a double, so 0.10 stays
            // 0.10.
            return {parte->texto, Tipo::Numero, Escrito::Forma::Numero};
        }
        if (parte->operador(QLatin1StringView("("))) {
            const Nivel nivel(m_profundidade);
            ++m_pos;
            Escrito e = valor();
            esperaOperador(QLatin1StringView(")"));
            // Only the SQL gains the parentheses; type and form stay, so (5) beside an amount can
            // still become an amount, and a column in parentheses still counts as a column alone.
            e.sql = u'(' + e.sql + u')';
            return e;
        }
        if (parte->tipo != LeitorSqlLayout::Tipo::Palavra && parte->tipo != LeitorSqlLayout::Tipo::Nome)
            recusa();
        // Upper case serves the comparisons only; a column goes out in the letters it was written
        // with.
        const QString palavra = parte->texto.toUpper();
        ++m_pos;
        // A name with "(" after it is a function call, and only a Palavra may be one. The "(" is
        // taken here, so funcao begins at the first argument.
        if (eOperador(QLatin1StringView("("))) {
            if (parte->tipo != LeitorSqlLayout::Tipo::Palavra)
                recusa();
            ++m_pos;
            const Nivel nivel(m_profundidade);
            return funcao(palavra);
        }
        if (palavra == QLatin1String("CASE")) {
            const Nivel nivel(m_profundidade);
            return caso();
        }
        if (palavra == QLatin1String("NULL"))
            return {QStringLiteral("NULL"), Tipo::Desconhecido, Escrito::Forma::Nulo};
        if (!SqlIdentifier::isValid(parte->texto))
            recusa();
        // A column may carry its table: C.Valor is cut at the first dot into C and Valor. The
        // whole and the column alone are both held against the reserved words, so C.SELECT is
        // refused just as SELECT is.
        const qsizetype ponto = parte->texto.indexOf(u'.');
        const QString tabela = ponto < 0 ? QString() : parte->texto.left(ponto);
        const QString coluna = ponto < 0 ? parte->texto : parte->texto.mid(ponto + 1);
        if (kReservadas.contains(palavra) || kReservadas.contains(coluna.toUpper()))
            recusa();
        // Without a type lookup the column is of type Desconhecido, and none of the rules for
        // amounts apply to it.
        return {parte->texto, m_tipoColuna ? m_tipoColuna(tabela, coluna) : Tipo::Desconhecido,
                Escrito::Forma::Coluna};
    }

    // The arguments of a function up to its ")" (the "(" read).
    QList<Escrito> argumentos()
    {
        // At least one argument is needed: with empty parentheses valor meets the ")" and refuses
        // it.
        QList<Escrito> lista{valor()};
        while (aceitaOperador(QLatin1StringView(",")))
            lista << valor();
        esperaOperador(QLatin1StringView(")"));
        return lista;
    }

    Escrito funcao(const QString &nome)
    {
        // CAST and CONVERT hold a type name, which valor would take for a column, so they are read
        // apart from the other functions.
        if (nome == QLatin1String("CAST")) {
            const Escrito v = valor();
            esperaPalavra(QLatin1StringView("AS"));
            const TipoSql t = tipoSql();
            esperaOperador(QLatin1StringView(")"));
            return converte(v, t);
        }
        if (nome == QLatin1String("CONVERT")) {
            // CONVERT names the type first. It is read with exactly two arguments; a third one,
            // SQL Server's style number, is refused.
            const TipoSql t = tipoSql();
            esperaOperador(QLatin1StringView(","));
            const Escrito v = valor();
            esperaOperador(QLatin1StringView(")"));
            return converte(v, t);
        }
        if (nome == QLatin1String("COUNT") || nome == QLatin1String("SUM") || nome == QLatin1String("MIN")
            || nome == QLatin1String("MAX") || nome == QLatin1String("AVG"))
            return agregado(nome);

        struct Conhecida
        {
            const char *nome;
            Funcao funcao;
            int argumentos; // 0: two or more
        };
        // The list is closed: a function outside it is refused, not passed on under its own name.
        // ISNULL and COALESCE share a dialect function but differ in how many arguments they take.
        static const Conhecida kConhecidas[] = {
            {"SUBSTRING", Funcao::Substring, 3}, {"LEFT", Funcao::Left, 2},   {"RIGHT", Funcao::Right, 2},
            {"LTRIM", Funcao::LTrim, 1},         {"RTRIM", Funcao::RTrim, 1}, {"UPPER", Funcao::Upper, 1},
            {"LOWER", Funcao::Lower, 1},         {"LEN", Funcao::Length, 1},  {"ISNULL", Funcao::Coalesce, 2},
            {"COALESCE", Funcao::Coalesce, 0},
        };
        const Conhecida *conhecida = nullptr;
        for (const Conhecida &c : kConhecidas) {
            if (nome == QLatin1String(c.nome))
                conhecida = &c;
        }
        if (!conhecida)
            recusa();
        QList<Escrito> lista = argumentos();
        if (conhecida->argumentos == 0 ? lista.size() < 2 : lista.size() != conhecida->argumentos)
            recusa();
        if (conhecida->funcao == Funcao::Coalesce) {
            // uniao may rewrite the values, so their SQL is gathered only after it.
            // COALESCE(Valor, 0) on an amount makes the 0 a money literal and the result an
            // amount.
            const Tipo tipo = uniao(lista);
            QStringList sql;
            for (const Escrito &e : lista)
                sql << e.sql;
            return {m_dialecto.layoutFunction(Funcao::Coalesce, sql), tipo};
        }
        // The text first, then counts and positions.
        QStringList sql{texto(lista[0])};
        for (qsizetype i = 1; i < lista.size(); ++i)
            sql << simples(lista[i]).sql;
        // The first argument was made text above, so these functions give text even for a number
        // column: LEFT(Codigo, 2) is Texto. Only LEN gives a number.
        const Tipo tipo = conhecida->funcao == Funcao::Length ? Tipo::Numero : Tipo::Texto;
        return {m_dialecto.layoutFunction(conhecida->funcao, sql), tipo};
    }

    Escrito agregado(const QString &nome)
    {
        // The star has to be looked for first, since valor would refuse it as an operator without
        // a left side.
        if (nome == QLatin1String("COUNT") && aceitaOperador(QLatin1StringView("*"))) {
            esperaOperador(QLatin1StringView(")"));
            return {QStringLiteral("COUNT(*)"), Tipo::Numero};
        }
        const bool distinto = aceitaPalavra(QLatin1StringView("DISTINCT"));
        Escrito v = valor();
        esperaOperador(QLatin1StringView(")"));
        const QString prefixo = distinto ? QStringLiteral("DISTINCT ") : QString();
        // A count is a number whatever it counts, so an amount can stay in its stored form.
        if (nome == QLatin1String("COUNT"))
            return {nome + u'(' + prefixo + v.sql + u')', Tipo::Numero};
        // A SUM(DISTINCT ...) of amounts does not use sumMoney, which is handed no DISTINCT; it
        // goes on to the float form below.
        if (nome == QLatin1String("SUM") && v.tipo == Tipo::Dinheiro && !distinto)
            return {m_dialecto.sumMoney(v.sql), Tipo::Dinheiro};
        if (nome == QLatin1String("AVG") || nome == QLatin1String("SUM"))
            v = simples(v);
        // MIN and MAX change neither the value nor its type, so the largest of several amounts is
        // still an amount. SUM has the type that simples left.
        const Tipo tipo = nome == QLatin1String("AVG") ? Tipo::Numero : v.tipo;
        return {nome + u'(' + prefixo + v.sql + u')', tipo};
    }

    // A type name of CAST and CONVERT, with its size.
    TipoSql tipoSql()
    {
        const Parte *parte = atual();
        if (!parte || parte->tipo != LeitorSqlLayout::Tipo::Palavra)
            recusa();
        const QString nome = parte->texto.toUpper();
        ++m_pos;
        QStringList tamanho;
        if (aceitaOperador(QLatin1StringView("("))) {
            // Reads one or two sizes. MAX is accepted only in first place and noted as an empty
            // entry: the text types take that as no length, and the check after them refuses it
            // for the other types.
            do {
                const Parte *n = atual();
                const bool maximo = n && n->tipo == LeitorSqlLayout::Tipo::Palavra
                                    && n->texto.compare(QLatin1String("MAX"), Qt::CaseInsensitive) == 0;
                if (maximo && tamanho.isEmpty())
                    tamanho << QString();
                else if (n && n->tipo == LeitorSqlLayout::Tipo::Valor && n->valor.typeId() == QMetaType::LongLong
                         && n->valor.toLongLong() > 0 && n->valor.toLongLong() <= 8000)
                    tamanho << n->texto;
                else
                    recusa();
                ++m_pos;
            } while (tamanho.size() < 2 && aceitaOperador(QLatin1StringView(",")));
            esperaOperador(QLatin1StringView(")"));
        }
        static const QSet<QString> kTexto = {QStringLiteral("VARCHAR"), QStringLiteral("NVARCHAR"),
                                              QStringLiteral("CHAR"),    QStringLiteral("NCHAR"),
                                              QStringLiteral("TEXT"),    QStringLiteral("NTEXT")};
        static const QSet<QString> kInteiro = {QStringLiteral("INT"),      QStringLiteral("INTEGER"),
                                                QStringLiteral("BIGINT"),   QStringLiteral("SMALLINT"),
                                                QStringLiteral("TINYINT"),  QStringLiteral("BIT")};
        const bool semTamanho = tamanho.isEmpty();
        if (kTexto.contains(nome) && tamanho.size() <= 1) {
            // value(0) is also empty when no size was written, so VARCHAR and VARCHAR(MAX) both
            // become a cast without length, while VARCHAR(20) hands on the 20.
            const QString n = tamanho.value(0);
            return {Funcao::Text, n.isEmpty() ? QStringList() : QStringList{n}};
        }
        if (tamanho.contains(QString()))
            recusa();
        if (kInteiro.contains(nome) && semTamanho)
            return {Funcao::Integer, {}};
        if (nome == QLatin1String("NUMERIC") || nome == QLatin1String("DECIMAL")) {
            // Sizes left out take SQL Server's defaults: DECIMAL(10) becomes precision 10 and
            // scale 0, and a plain DECIMAL 18 and 0.
            const QString precisao = tamanho.value(0, QStringLiteral("18"));
            const QString escala = tamanho.value(1, QStringLiteral("0"));
            // The scale is part of the precision, so DECIMAL(4, 6) is refused; 38 is SQL Server's
            // highest precision.
            if (escala.toInt() > precisao.toInt() || precisao.toInt() > 38)
                recusa();
            return {Funcao::Decimal, {precisao, escala}};
        }
        // SQL Server's money types have four decimals. The cast gives a decimal that converte
        // types as Numero, so its result does not count as an amount here.
        if ((nome == QLatin1String("MONEY") || nome == QLatin1String("SMALLMONEY")) && semTamanho)
            return {Funcao::Decimal, {QStringLiteral("19"), QStringLiteral("4")}};
        // A size given to FLOAT is accepted but not handed on.
        if ((nome == QLatin1String("FLOAT") && tamanho.size() <= 1) || (nome == QLatin1String("REAL") && semTamanho))
            return {Funcao::Float, {}};
        if ((nome == QLatin1String("DATETIME") || nome == QLatin1String("SMALLDATETIME")
             || nome == QLatin1String("DATETIME2"))
            && semTamanho)
            return {Funcao::DateTime, {}};
        if (nome == QLatin1String("DATE") && semTamanho)
            return {Funcao::Date, {}};
        recusa();
    }

    Escrito converte(const Escrito &v, const TipoSql &t) const
    {
        if (t.funcao == Funcao::Text) {
            // A text (an amount's exact text) needs no cast unless it is cut.
            const bool texto = v.tipo == Tipo::Texto || v.tipo == Tipo::Dinheiro;
            const QString base = v.tipo == Tipo::Dinheiro ? m_dialecto.moneyText(v.sql) : v.sql;
            if (texto && t.argumentos.isEmpty())
                return {base, Tipo::Texto};
            return {m_dialecto.layoutFunction(Funcao::Text, QStringList{base} + t.argumentos), Tipo::Texto};
        }
        // The targets left are dates and numbers. An amount passes through simples first, so the
        // cast meets a plain number and not the stored form.
        const Tipo tipo = t.funcao == Funcao::DateTime || t.funcao == Funcao::Date ? Tipo::Data : Tipo::Numero;
        return {m_dialecto.layoutFunction(t.funcao, QStringList{simples(v).sql} + t.argumentos), tipo};
    }

    // CASE, read up to its END (the CASE read).
    Escrito caso()
    {
        std::optional<Escrito> base;
        // A CASE with a base value is written without it: CASE Tipo WHEN 1 THEN 'A' END becomes
        // CASE WHEN Tipo = 1 THEN 'A' END. compara works on copies, so the base is settled afresh
        // against the value of each WHEN.
        if (!ePalavra(QLatin1StringView("WHEN")))
            base = valor();
        QStringList condicoes;
        QList<Escrito> resultados;
        while (aceitaPalavra(QLatin1StringView("WHEN"))) {
            if (base)
                condicoes << compara(*base, QStringLiteral("="), valor());
            else
                condicoes << condicao();
            esperaPalavra(QLatin1StringView("THEN"));
            resultados << valor();
        }
        if (condicoes.isEmpty())
            recusa();
        const bool senao = aceitaPalavra(QLatin1StringView("ELSE"));
        if (senao)
            resultados << valor();
        esperaPalavra(QLatin1StringView("END"));
        // With an ELSE there is one result more than there are conditions, and it is the last.
        // uniao has to see them all before any is written: an amount in a THEN turns a plain 0 in
        // the ELSE into an amount.
        const Tipo tipo = uniao(resultados);
        QString sql = QStringLiteral("CASE");
        for (qsizetype i = 0; i < condicoes.size(); ++i)
            sql += QStringLiteral(" WHEN ") + condicoes[i] + QStringLiteral(" THEN ") + resultados[i].sql;
        if (senao)
            sql += QStringLiteral(" ELSE ") + resultados.last().sql;
        return {sql + QStringLiteral(" END"), tipo};
    }

    // --- conditions ------------------------------------------------------------
    QString condicao()
    {
        // OR binds weakest, then AND, then NOT, and the parentheses written show it: A = 1 OR B =
        // 2 AND C = 3 becomes (A = 1 OR (B = 2 AND C = 3)).
        QString sql = conjuncao();
        while (aceitaPalavra(QLatin1StringView("OR")))
            sql = u'(' + sql + QStringLiteral(" OR ") + conjuncao() + u')';
        return sql;
    }

    QString conjuncao()
    {
        QString sql = negacao();
        while (aceitaPalavra(QLatin1StringView("AND")))
            sql = u'(' + sql + QStringLiteral(" AND ") + negacao() + u')';
        return sql;
    }

    QString negacao()
    {
        // NOT covers the next predicate only: NOT A = 1 AND B = 2 becomes ((NOT A = 1) AND B = 2).
        if (aceitaPalavra(QLatin1StringView("NOT"))) {
            const Nivel nivel(m_profundidade);
            return QStringLiteral("(NOT ") + negacao() + u')';
        }
        return predicado();
    }

    QString predicado()
    {
        // A condition in parentheses, unless they hold the first value of
        // a comparison ("(a + b) > c").
        if (eOperador(QLatin1StringView("("))) {
            // The first reading is a trial. In (A + B) > C it fails at the ")", because A + B
            // alone is no condition; the refusal is caught, m_pos goes back to the "(" and the
            // same parts are read as a value. A refusal in that second reading is not caught here.
            const qsizetype inicio = m_pos;
            try {
                const Nivel nivel(m_profundidade);
                ++m_pos;
                const QString dentro = condicao();
                esperaOperador(QLatin1StringView(")"));
                if (!continuaValor())
                    return u'(' + dentro + u')';
            } catch (const Recusa &) {
            }
            m_pos = inicio;
        }
        Escrito esquerda = valor();
        static const QStringList kComparacoes = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                                 QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                                 QStringLiteral(">=")};
        const Parte *parte = atual();
        if (parte && parte->tipo == LeitorSqlLayout::Tipo::Operador && kComparacoes.contains(parte->texto)) {
            ++m_pos;
            return compara(esquerda, parte->texto, valor());
        }
        if (aceitaPalavra(QLatin1StringView("IS"))) {
            const bool nao = aceitaPalavra(QLatin1StringView("NOT"));
            esperaPalavra(QLatin1StringView("NULL"));
            return esquerda.sql + (nao ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        }
        // This NOT belongs to a LIKE or an IN. When neither follows, the predicate ends in the
        // refusal below, as does a value with no test after it or one followed by BETWEEN.
        const bool nao = aceitaPalavra(QLatin1StringView("NOT"));
        const QString negado = nao ? QStringLiteral(" NOT") : QString();
        // Both sides are made text, so LIKE '12%' can also be asked of a number column.
        if (aceitaPalavra(QLatin1StringView("LIKE")))
            return texto(esquerda) + negado + QStringLiteral(" LIKE ") + texto(valor());
        if (aceitaPalavra(QLatin1StringView("IN"))) {
            esperaOperador(QLatin1StringView("("));
            // The tested value goes in front of the list so that uniao settles it together with
            // the others; only the changes to the list matter, not the type returned. For an
            // amount, IN (10, 20) gets two money literals.
            QList<Escrito> lista = QList<Escrito>{esquerda} + argumentos();
            uniao(lista);
            QStringList sql;
            for (qsizetype i = 1; i < lista.size(); ++i)
                sql << lista[i].sql;
            esquerda = lista[0];
            return esquerda.sql + negado + QStringLiteral(" IN (") + sql.join(QStringLiteral(", ")) + u')';
        }
        recusa();
    }

    // Whether what follows a ")" continues a value, so that the
    // parentheses held a value and not a condition.
    bool continuaValor() const
    {
        const Parte *parte = atual();
        if (!parte)
            return false;
        // A ")" or "," closes what surrounds the condition. After another operator, as in (A = 1)
        // = 2, the parentheses are read again as a value, which is refused at the inner "=".
        if (parte->tipo == LeitorSqlLayout::Tipo::Operador)
            return parte->texto != QLatin1String(")") && parte->texto != QLatin1String(",");
        return ePalavra(QLatin1StringView("IS")) || ePalavra(QLatin1StringView("LIKE"))
               || ePalavra(QLatin1StringView("IN")) || ePalavra(QLatin1StringView("NOT"));
    }

    QString compara(Escrito a, const QString &operador, Escrito b) const
    {
        // a and b are the method's own copies, so acerta can rewrite them without touching the
        // caller's values.
        acerta(a, b);
        const QString op = operador == QLatin1String("!=") ? QStringLiteral("<>") : operador;
        return a.sql + u' ' + op + u' ' + b.sql;
    }

    const QList<Parte> &m_partes;
    const SqlDialect &m_dialecto;
    const ExpressaoLayout::TipoColuna &m_tipoColuna;
    // Index of the next part to read; it equals the number of parts once all are taken.
    qsizetype m_pos = 0;
    int m_profundidade = 0;
    int m_passos = 0;
};

} // namespace

// The type names are compared as they come, in lower case; a name outside the lists gives
// Desconhecido instead of an error.
ExpressaoLayout::Tipo ExpressaoLayout::tipoDoCatalogo(const CatalogColumn &coluna)
{
    const QString &catalogo = coluna.typeName;
    static const QSet<QString> kTexto = {QStringLiteral("text"), QStringLiteral("ntext"), QStringLiteral("varchar"),
                                          QStringLiteral("nvarchar"), QStringLiteral("char"), QStringLiteral("nchar")};
    static const QSet<QString> kNumero = {QStringLiteral("int"),     QStringLiteral("bigint"), QStringLiteral("smallint"),
                                           QStringLiteral("tinyint"), QStringLiteral("bit"),    QStringLiteral("numeric"),
                                           QStringLiteral("decimal"), QStringLiteral("float"),  QStringLiteral("real")};
    static const QSet<QString> kData = {QStringLiteral("datetime"), QStringLiteral("smalldatetime"),
                                         QStringLiteral("date"), QStringLiteral("time")};
    // A numeric with precision 19 and as many decimals as Money counts as an amount. This has to
    // be settled before kNumero, which also holds numeric and decimal; a numeric(10, 2) goes on to
    // be a number.
    const bool quantia = (catalogo == QLatin1String("numeric") || catalogo == QLatin1String("decimal"))
                         && coluna.precision.toInt() == 19 && coluna.scale.toInt() == Money::kDecimals;
    if (quantia || catalogo == QLatin1String("money") || catalogo == QLatin1String("smallmoney"))
        return Tipo::Dinheiro;
    if (kTexto.contains(catalogo))
        return Tipo::Texto;
    if (kNumero.contains(catalogo))
        return Tipo::Numero;
    if (kData.contains(catalogo))
        return Tipo::Data;
    return Tipo::Desconhecido;
}

QString ExpressaoLayout::escreve(const QString &expressao, const SqlDialect &dialecto, const TipoColuna &tipoColuna)
{
    // A text that gives no list of parts, one with an empty list and one that the grammar refuses
    // all end in the same error, which quotes the expression as written.
    const std::optional<QList<Parte>> partes = LeitorSqlLayout::partes(expressao);
    if (partes && !partes->isEmpty()) {
        try {
            return Leitura(*partes, dialecto, tipoColuna).expressao();
        } catch (const Recusa &) {
        }
    }
    throw DatabaseError(
        ErrorInfo(ErrorInfo::kProviderSyntax, QStringLiteral("Campo do layout inválido: %1").arg(expressao)));
}

} // namespace wk
