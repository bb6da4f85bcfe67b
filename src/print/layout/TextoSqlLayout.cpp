/*
 * Turns configured SQL fragments into text for a statement, refusing what does not fit a small
 * grammar. Joins and orders are split into parts by LeitorSqlLayout::partes, walked by a state
 * machine and rebuilt from the parts it accepts. Tables and fields go through SqlIdentifier and
 * ExpressaoLayout instead. The refusals made here leave as a DatabaseError, and the calls share no
 * changing state, so their order is free.
 */
#include "print/layout/TextoSqlLayout.h"

#include "data/DatabaseError.h"
#include "platform/db/SqlIdentifier.h"
#include "print/layout/LeitorSqlLayout.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace wk {

namespace {

using Tipo = LeitorSqlLayout::Tipo;
using Parte = LeitorSqlLayout::Parte;

// The [[noreturn]] on the three refusals is relied on: callers go on to read an optional, or end a
// case without a break, right after calling one.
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

QString TextoSqlLayout::campo(const QString &expressao, const SqlDialect &dialecto,
                              const ExpressaoLayout::TipoColuna &tipoColuna)
{
    if (SqlIdentifier::isValid(expressao))
        return expressao;
    return ExpressaoLayout::escreve(expressao, dialecto, tipoColuna);
}

QString TextoSqlLayout::juncoes(const QString &texto, QVariantList &valores)
{
    const std::optional<QList<Parte>> lidas = LeitorSqlLayout::partes(texto);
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
    // Kept apart from valores until the whole text is accepted; a refusal midway then leaves the
    // caller's list as it was.
    QVariantList novos;
    for (const Parte &parte : *lidas) {
        // Stays empty for parts that are not words, so a name or value spelled like a keyword does
        // not match one.
        const QString palavra = parte.tipo == Tipo::Palavra ? parte.texto.toUpper() : QString();
        const bool juncao = kTipoJuncao.contains(palavra) || palavra == QLatin1String("JOIN");
        // A new join may follow a condition that has content and closed parentheses. In "JOIN B ON
        // A.x = B.x LEFT JOIN C" the LEFT meets this; straight after ON, or inside an open
        // parenthesis, it reaches the word list below and is refused.
        const bool condicaoAcabada = estado == Estado::Condicao && !condicaoVazia && parenteses == 0;
        if (juncao && (estado == Estado::Inicio || estado == Estado::DepoisTabela || condicaoAcabada)) {
            // A kind word leads back to Inicio, where more kinds or JOIN may follow: LEFT OUTER
            // JOIN passes Inicio, Inicio, Tabela.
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
        // Marker and value are added together, so the markers and novos keep the same order: "A.x
        // = 5" gives "A.x = ?" and the value 5.
        if (parte.tipo == Tipo::Valor) {
            saida << QStringLiteral("?");
            novos << parte.valor;
        } else if (parte.tipo == Tipo::Nome && nome(parte)) {
            saida << parte.texto;
        } else if (parte.tipo == Tipo::Palavra && kCondicao.contains(palavra)) {
            saida << parte.texto;
        } else if (parte.tipo == Tipo::Operador) {
            // The count is checked at the closing sign itself: "A.x ) = ( B.x" would end at 0, but
            // falls to -1 at the first sign and is refused.
            if (parte.texto == QLatin1String("("))
                ++parenteses;
            else if (parte.texto == QLatin1String(")") && --parenteses < 0)
                recusaJuncoes(texto);
            saida << parte.texto;
        } else {
            recusaJuncoes(texto);
        }
    }
    // A text may end after a table (CROSS JOIN C) or after a finished condition; "LEFT" alone and
    // "JOIN B ON" are refused.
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
    const std::optional<QList<Parte>> lidas = LeitorSqlLayout::partes(texto);
    // The size test comes first and guards at(0) and at(1); three parts are the least an order can
    // have: ORDER, BY and a name.
    if (!lidas || lidas->size() < 3 || lidas->at(0).texto.compare(QLatin1String("ORDER"), Qt::CaseInsensitive) != 0
        || lidas->at(1).texto.compare(QLatin1String("BY"), Qt::CaseInsensitive) != 0)
        recusaOrdem(texto);
    // After ORDER BY: a name, then ASC or DESC or neither, then a comma and
    // the next name, or the end.
    enum class Esperado { Nome, DirecaoOuVirgula, Virgula };
    // "ORDER BY A.x desc, B.y" goes Nome, DirecaoOuVirgula, Virgula, Nome, DirecaoOuVirgula and
    // comes out as " ORDER BY A.x desc , B.y".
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
    // Still waiting for a name here means the text ended on a comma.
    if (esperado == Esperado::Nome)
        recusaOrdem(texto);
    return u' ' + saida.join(u' ');
}

} // namespace wk
