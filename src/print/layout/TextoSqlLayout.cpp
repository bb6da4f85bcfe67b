#include "print/layout/TextoSqlLayout.h"

#include "data/DatabaseError.h"
#include "platform/db/SqlIdentifier.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace wk {

namespace {

enum class Tipo
{
    Palavra,   // letters, digits and "_": a word of the clause or a plain name
    Nome,      // such words joined by ".": a qualified name
    Valor,     // a quoted text or a number
    Operador,  // one of kOperadores
};

struct Parte
{
    Tipo tipo;
    QString texto;
    QVariant valor;
};

// Longest first, so that "<=" is not read as "<" and "=".
const QStringList kOperadores = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                 QStringLiteral("!="), QStringLiteral("="),  QStringLiteral("<"),
                                 QStringLiteral(">"),  QStringLiteral("+"),  QStringLiteral("-"),
                                 QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("("),
                                 QStringLiteral(")"),  QStringLiteral(",")};

[[noreturn]] void recusa(const QString &mensagem)
{
    throw DatabaseError(ErrorInfo(ErrorInfo::kProviderSyntax, mensagem));
}

[[noreturn]] void recusaJuncoes(const QString &texto)
{
    recusa(QStringLiteral("Ligações do layout inválidas: %1").arg(texto.trimmed()));
}

[[noreturn]] void recusaOrdem(const QString &texto)
{
    recusa(QStringLiteral("Ordem do layout inválida: %1").arg(texto.trimmed()));
}

bool caracterDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The parts of a text; none when it holds anything that is not one of them
// (a quote left open, a comment, ";", a double quote, a bracket, a marker).
std::optional<QList<Parte>> partes(const QString &s)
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
            lidas.append({Tipo::Valor, QString(), valor});
            continue;
        }
        if (c.isDigit()) {
            qsizetype fim = i;
            while (fim < n && s[fim].isDigit())
                ++fim;
            bool decimal = false;
            if (fim + 1 < n && s[fim] == u'.' && s[fim + 1].isDigit()) {
                decimal = true;
                for (++fim; fim < n && s[fim].isDigit();)
                    ++fim;
            }
            if (fim < n && (caracterDeNome(s[fim]) || s[fim] == u'.'))
                return std::nullopt;
            const QString numero = s.mid(i, fim - i);
            lidas.append({Tipo::Valor, QString(), decimal ? QVariant(numero.toDouble()) : QVariant(numero.toLongLong())});
            i = fim;
            continue;
        }
        if (caracterDeNome(c)) {
            qsizetype fim = i;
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
        if (!conhecido)
            return std::nullopt;
    }
    return lidas;
}

// A name SqlIdentifier accepts, plain or qualified.
bool nome(const Parte &parte)
{
    return (parte.tipo == Tipo::Palavra || parte.tipo == Tipo::Nome) && SqlIdentifier::isValid(parte.texto);
}

} // namespace

QString TextoSqlLayout::tabela(const QString &nome)
{
    const QString aceite = SqlIdentifier::checked(nome);
    if (aceite.isEmpty())
        throw DatabaseError(SqlIdentifier::refused(nome));
    return aceite;
}

QString TextoSqlLayout::campo(const QString &expressao)
{
    if (SqlIdentifier::isValid(expressao))
        return expressao;
    static const QRegularExpression agregado(
        QStringLiteral("^\\s*(COUNT|SUM|MIN|MAX|AVG)\\s*\\(\\s*(DISTINCT\\s+)?([^()\\s]+)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = agregado.match(expressao);
    if (m.hasMatch()) {
        const QString dentro = m.captured(3);
        const bool todas = dentro == QLatin1String("*") && m.captured(1).compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0
                           && m.captured(2).isEmpty();
        if (todas || SqlIdentifier::isValid(dentro))
            return expressao;
    }
    recusa(QStringLiteral("Campo do layout inválido: %1").arg(expressao));
}

QString TextoSqlLayout::juncoes(const QString &texto, QVariantList &valores)
{
    const std::optional<QList<Parte>> lidas = partes(texto);
    if (!lidas)
        recusaJuncoes(texto);

    static const QSet<QString> kTipoJuncao = {QStringLiteral("INNER"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
                                              QStringLiteral("FULL"), QStringLiteral("OUTER"), QStringLiteral("CROSS")};
    static const QSet<QString> kCondicao = {QStringLiteral("AND"), QStringLiteral("OR"),   QStringLiteral("NOT"),
                                            QStringLiteral("IS"),  QStringLiteral("NULL"), QStringLiteral("IN"),
                                            QStringLiteral("LIKE"), QStringLiteral("BETWEEN")};
    // Where the text is: before JOIN (its kind), at the joined table, after
    // it (ON or the next join), in the join's condition.
    enum class Estado { Inicio, Tabela, DepoisTabela, Condicao };
    Estado estado = Estado::Inicio;
    bool condicaoVazia = true;
    int parenteses = 0;
    QStringList saida;
    QVariantList novos;
    for (const Parte &parte : *lidas) {
        const QString palavra = parte.tipo == Tipo::Palavra ? parte.texto.toUpper() : QString();
        const bool juncao = kTipoJuncao.contains(palavra) || palavra == QLatin1String("JOIN");
        const bool condicaoAcabada = estado == Estado::Condicao && !condicaoVazia && parenteses == 0;
        if (juncao && (estado == Estado::Inicio || estado == Estado::DepoisTabela || condicaoAcabada)) {
            estado = palavra == QLatin1String("JOIN") ? Estado::Tabela : Estado::Inicio;
            saida << parte.texto;
            continue;
        }
        switch (estado) {
        case Estado::Inicio:
            recusaJuncoes(texto);
        case Estado::Tabela:
            if (!nome(parte))
                recusaJuncoes(texto);
            saida << parte.texto;
            estado = Estado::DepoisTabela;
            continue;
        case Estado::DepoisTabela:
            if (palavra != QLatin1String("ON"))
                recusaJuncoes(texto);
            saida << parte.texto;
            estado = Estado::Condicao;
            condicaoVazia = true;
            continue;
        case Estado::Condicao:
            break;
        }
        // The condition: qualified columns, its words, operators and values.
        condicaoVazia = false;
        if (parte.tipo == Tipo::Valor) {
            saida << QStringLiteral("?");
            novos << parte.valor;
        } else if (parte.tipo == Tipo::Nome && nome(parte)) {
            saida << parte.texto;
        } else if (parte.tipo == Tipo::Palavra && kCondicao.contains(palavra)) {
            saida << parte.texto;
        } else if (parte.tipo == Tipo::Operador) {
            if (parte.texto == QLatin1String("("))
                ++parenteses;
            else if (parte.texto == QLatin1String(")") && --parenteses < 0)
                recusaJuncoes(texto);
            saida << parte.texto;
        } else {
            recusaJuncoes(texto);
        }
    }
    const bool acabado = saida.isEmpty() || estado == Estado::DepoisTabela
                         || (estado == Estado::Condicao && !condicaoVazia && parenteses == 0);
    if (!acabado)
        recusaJuncoes(texto);
    valores += novos;
    return saida.join(u' ');
}

QString TextoSqlLayout::ordem(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return {};
    const std::optional<QList<Parte>> lidas = partes(texto);
    if (!lidas || lidas->size() < 3 || lidas->at(0).texto.compare(QLatin1String("ORDER"), Qt::CaseInsensitive) != 0
        || lidas->at(1).texto.compare(QLatin1String("BY"), Qt::CaseInsensitive) != 0)
        recusaOrdem(texto);
    // After ORDER BY: a name, then ASC or DESC or neither, then a comma and
    // the next name, or the end.
    enum class Esperado { Nome, DirecaoOuVirgula, Virgula };
    Esperado esperado = Esperado::Nome;
    QStringList saida{lidas->at(0).texto, lidas->at(1).texto};
    for (qsizetype i = 2; i < lidas->size(); ++i) {
        const Parte &parte = lidas->at(i);
        const QString palavra = parte.tipo == Tipo::Palavra ? parte.texto.toUpper() : QString();
        const bool virgula = parte.tipo == Tipo::Operador && parte.texto == QLatin1String(",");
        if (esperado == Esperado::Nome && nome(parte)) {
            esperado = Esperado::DirecaoOuVirgula;
        } else if (esperado == Esperado::DirecaoOuVirgula
                   && (palavra == QLatin1String("ASC") || palavra == QLatin1String("DESC"))) {
            esperado = Esperado::Virgula;
        } else if (esperado != Esperado::Nome && virgula) {
            esperado = Esperado::Nome;
        } else {
            recusaOrdem(texto);
        }
        saida << parte.texto;
    }
    if (esperado == Esperado::Nome)
        recusaOrdem(texto);
    return u' ' + saida.join(u' ');
}

} // namespace wk
