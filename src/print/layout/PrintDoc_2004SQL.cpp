// PrintDoc_2004: the layout's queries.
#include "print/layout/PrintDoc_2004.h"

#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "print/layout/Impressoes.h"
#include "print/layout/ItemLayout.h"
#include "print/layout/TextoSqlLayout.h"
#include "print/layout/TiposColunasLayout.h"

#include <functional>
#include <optional>

namespace wk {

namespace {

// What a query of a layout is built from: the layout's row and the field
// items of its sections, each read once.
struct Partes
{
    QString tabela;  // after FROM
    QString juncoes; // a blank and the joins, their values as "?"
    QVariantList valoresJuncoes;
    bool agrupado = false;
    QString ordem2;
    QList<ItemLayout> itens;
    QStringList expressoes; // each item's expression written for the engine ("" for none)
};

// The field items (tipo 1) of the layout `codigo` whose section passes
// `seccoes` ("posdoc <= 2" or "posdoc = 3") that take part (enabled not 0),
// in the order of the page, and the layout row's columns of that query (the
// main one, or lines B with `linhasB`). No such item (or a read that fails):
// no parts. Every text of the layout that goes into the query is checked
// first (TextoSqlLayout), each field's expression written for the engine:
// one refused throws DatabaseError.
std::optional<Partes> lePartes(const QString &codigo, const QString &seccoes, bool linhasB)
{
    Connection &conn = *Orbo::connPrincipal();
    Recordset itens;
    if (!itens.open(conn,
                    QStringLiteral("SELECT * FROM PCampos WHERE codigodoc = ? AND tipo = 1 AND ") + seccoes
                        + QStringLiteral(" ORDER BY posdoc, y, x, ID"),
                    {codigo}, Recordset::Cursor::Static)
        || itens.isEOF())
        return std::nullopt;
    Partes p;
    for (; !itens.isEOF(); itens.moveNext()) {
        const ItemLayout item = ItemLayout::le(itens);
        // enabled 0 leaves an item out; Null keeps it.
        if (item.enabledNull || item.enabled != 0)
            p.itens << item;
    }
    if (p.itens.isEmpty())
        return std::nullopt;

    // A missing layout row leaves the table empty: the server refuses the
    // statement when it is opened.
    Recordset layout;
    if (layout.open(conn, QStringLiteral("SELECT * FROM PDocumentos WHERE Codigo = ?"), {codigo},
                    Recordset::Cursor::Static)
        && !layout.isEOF()) {
        const QString sufixo = linhasB ? QStringLiteral("2") : QString();
        // A blank table is left for the server to refuse, as a missing row.
        const QString tabela = layout.text(QStringLiteral("MainTable") + sufixo);
        p.tabela = tabela.trimmed().isEmpty() ? tabela : TextoSqlLayout::tabela(tabela);
        p.juncoes = u' ' + TextoSqlLayout::juncoes(layout.text(QStringLiteral("ligacoes") + sufixo), p.valoresJuncoes);
        const QString agrupado = QStringLiteral("agrupado") + sufixo;
        p.agrupado = !layout.isNull(agrupado) && layout.toInt(agrupado) == 1;
        if (linhasB)
            p.ordem2 = TextoSqlLayout::ordem(layout.text(QStringLiteral("Ordem2")));
    } else {
        p.juncoes = QStringLiteral(" ");
    }
    TiposColunasLayout tipos(conn, p.tabela);
    const ExpressaoLayout::TipoColuna tipoColuna = std::ref(tipos);
    for (const ItemLayout &item : p.itens)
        p.expressoes << (item.fieldid.isEmpty() ? QString()
                                                : TextoSqlLayout::campo(item.fieldid, conn.dialect(), tipoColuna));
    return p;
}

// The select list and, grouped, the GROUP BY list (without their final ",").
// A grouped query begins both with the condition's columns; an item marked
// agrupa 1 (an aggregate) stays out of GROUP BY.
void listas(const Partes &p, const QString &camposCondicao, QString &select, QString &groupBy)
{
    if (p.agrupado) {
        select = QStringLiteral("SELECT DISTINCT ") + camposCondicao + u',';
        groupBy = QStringLiteral(" group by ") + camposCondicao + u',';
    } else {
        select = QStringLiteral("SELECT ");
        groupBy.clear();
    }
    for (qsizetype i = 0; i < p.itens.size(); ++i) {
        const ItemLayout &item = p.itens[i];
        const QString &expressao = p.expressoes[i];
        if (p.agrupado && item.agrupa != 1)
            groupBy += expressao + QStringLiteral(" ,");
        if (!expressao.isEmpty())
            select += expressao + QStringLiteral(" AS ") + item.colunaValor() + QStringLiteral(" ,");
    }
    select.chop(1);
    groupBy.chop(1);
}

// The statement: the select list, FROM the table and its joins, then the
// tests, after WHERE or, grouped, after the GROUP BY list and HAVING.
QString instrucao(const Partes &p, const QString &camposCondicao, const QString &condicao)
{
    QString select, groupBy;
    listas(p, camposCondicao, select, groupBy);
    QString sql = select + QStringLiteral(" FROM ") + p.tabela + p.juncoes;
    if (p.agrupado)
        sql += u' ' + groupBy + QStringLiteral(" HAVING ") + condicao;
    else
        sql += QStringLiteral(" WHERE ") + condicao;
    return sql;
}

} // namespace

QString PrintDoc_2004::ConstroiSQL()
{
    m_parametros.clear();
    if (m_condicao.isEmpty())
        return {};
    const std::optional<Partes> p = lePartes(strConfig, QStringLiteral("posdoc <= 2"), false);
    if (!p)
        return {};
    // The joins' values come first: they stand before the tests.
    QVariantList params = p->valoresJuncoes;
    const QString condicao = Impressoes::CondicaoSQL(strMainTable, m_condicao, params);
    const QString ordem = Impressoes::OrdemSQL(strMainTable, m_condicao);
    QString sql = instrucao(*p, strCamposCondicao, condicao);
    if (!ordem.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordem;
    m_parametros = params;
    return sql;
}

QString PrintDoc_2004::ConstroiSQL_LinhasB()
{
    m_parametrosB.clear();
    if (m_condicao.isEmpty())
        return {};
    const std::optional<Partes> p = lePartes(strConfig, QStringLiteral("posdoc = 3"), true);
    if (!p)
        return {};
    // The same tests, on the lines-B table's columns, after the joins' values.
    QVariantList params = p->valoresJuncoes;
    const QString condicao = Impressoes::CondicaoSQL(p->tabela, m_condicao, params);
    const QString sql = instrucao(*p, strCamposCondicao2, condicao) + p->ordem2;
    m_parametrosB = params;
    return sql;
}

} // namespace wk
