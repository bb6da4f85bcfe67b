#include "print/layout/Impressoes.h"

#include "data/DatabaseError.h"
#include "platform/db/SqlIdentifier.h"

#include <QStringList>

namespace wk {

namespace {

bool caracterDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The words that end a condition's tests.
bool fimDaCondicao(const QString &palavra)
{
    const QString p = palavra.toUpper();
    return p == QLatin1String("ORDER") || p == QLatin1String("BY") || p == QLatin1String("GROUP")
           || p == QLatin1String("INNER");
}

// The name a column takes in a statement: the column alone, or qualified with
// the table; refused names throw.
QString nomeQualificado(const QString &strTabela, const QString &coluna)
{
    const QString nome = strTabela.isEmpty() ? coluna : strTabela.trimmed() + u'.' + coluna.trimmed();
    // One check of the whole name: a table that is itself qualified, or a
    // column that is, makes a name of three parts, which is refused; a
    // column alone is never qualified.
    const QString aceite = SqlIdentifier::checked(nome);
    if (aceite.isEmpty() || (strTabela.isEmpty() && aceite.contains(u'.')))
        throw DatabaseError(SqlIdentifier::refused(nome));
    return aceite;
}

} // namespace

QString Impressoes::CamposCondicaoSQL(const QString &strTabela, const QString &strCondicao)
{
    QStringList colunas;
    const QString &s = strCondicao;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\'') {
            // A quoted value (doubled quotes inside it included).
            ++i;
            while (i < n) {
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            continue;
        }
        if (!caracterDeNome(c)) {
            ++i;
            continue;
        }
        // A whole word: a name, a number or a keyword.
        qsizetype fim = i;
        while (fim < n && caracterDeNome(s[fim]))
            ++fim;
        const QString palavra = s.mid(i, fim - i);
        if (fimDaCondicao(palavra))
            break;
        if (fim < n && s[fim] == u'.' && !palavra.front().isDigit()) {
            // A qualified column: the name after the dot.
            const qsizetype inicio = fim + 1;
            qsizetype fimColuna = inicio;
            while (fimColuna < n && caracterDeNome(s[fimColuna]))
                ++fimColuna;
            const QString coluna = s.mid(inicio, fimColuna - inicio);
            if (!coluna.isEmpty() && !coluna.front().isDigit() && fimColuna < n)
                colunas << strTabela + u'.' + coluna;
            i = fimColuna;
            continue;
        }
        i = fim;
    }
    return colunas.join(u',');
}

QString Impressoes::CondicaoSQL(const QString &strTabela, const CondicaoImpressao &condicao, QVariantList &params)
{
    QStringList testes;
    QVariantList valores;
    for (const CondicaoImpressao::Campo &campo : condicao.campos) {
        testes << nomeQualificado(strTabela, campo.coluna) + QStringLiteral(" = ?");
        valores << campo.valor;
    }
    params += valores;
    return testes.join(QStringLiteral(" AND "));
}

QString Impressoes::OrdemSQL(const QString &strTabela, const CondicaoImpressao &condicao)
{
    QStringList colunas;
    for (const QString &coluna : condicao.ordem)
        colunas << nomeQualificado(strTabela, coluna);
    return colunas.join(QStringLiteral(", "));
}

} // namespace wk
