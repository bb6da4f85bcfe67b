/*
 * Prints either of two code tables through one description of their columns. The arrays kItens and
 * kTipos give heading, position and field; Linhas reads the fields in that order, Cab prints the
 * headings and Imprime places the cells by index. Linhas and the constructor must therefore get
 * the same table, and also the same order, since Imprime does not sort.
 */
#include "agency/ListagemTabela.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "print/cPrinter.h"

#include <span>

namespace wk {

namespace {

constexpr int kPrimeiraLinha = 34;
constexpr int kEntreLinhas = 4;

// The heading is UTF-16 because it carries accents; the field name is plain and is converted when
// a row is read.
struct Coluna
{
    const char16_t *titulo;
    double x;
    const char *campo;
};

// A column added here is read, headed and printed without further changes, provided the table has
// the field.
constexpr Coluna kItens[] = {
    {u"Código", 10, "codigo"},
    {u"Descrição", 50, "descricao"},
};
constexpr Coluna kTipos[] = {
    {u"Código", 10, "codigo"},
    {u"Descrição", 30, "descricao"},
    {u"Afectação", 150, "Afecta"},
    {u"Caixa", 170, "AfectaCaixa"},
};

// The span does not own the columns; it stays valid because both arrays last as long as the
// program.
std::span<const Coluna> colunas(ListagemTabela::Tabela tabela)
{
    if (tabela == ListagemTabela::Tabela::Itens)
        return kItens;
    return kTipos;
}

// Items by name, for example, give "select * from NavlorItems order by descricao".
QString instrucao(ListagemTabela::Tabela tabela, ListagemTabela::Ordem ordem)
{
    return (tabela == ListagemTabela::Tabela::Itens ? QStringLiteral("select * from NavlorItems")
                                                    : QStringLiteral("select * from NavlorTipos"))
        + (ordem == ListagemTabela::Ordem::Numerica ? QStringLiteral(" order by codigo")
                                                    : QStringLiteral(" order by descricao"));
}

} // namespace

QStringList ListagemTabela::Instrucoes()
{
    QStringList instrucoes;
    // Goes through the same function as the real read, so the four statements listed cannot drift
    // from those that are run.
    for (const Tabela tabela : {Tabela::Itens, Tabela::TiposMovimento})
        for (const Ordem ordem : {Ordem::Numerica, Ordem::Alfabetica})
            instrucoes << instrucao(tabela, ordem);
    return instrucoes;
}

std::optional<QList<QStringList>> ListagemTabela::Linhas(Connection &conn, Tabela tabela, Ordem ordem, ErrorInfo *erro)
{
    if (!conn.isOpen())
        return FalhaLeitura(erro, nullptr, nullptr);
    Recordset rs;
    if (!rs.open(conn, instrucao(tabela, ordem), Recordset::Cursor::Static))
        return FalhaLeitura(erro, &rs, &conn);
    QList<QStringList> linhas;
    while (!rs.isEOF()) {
        QStringList linha;
        // Cell i of the row belongs to column i, which is what Imprime counts on.
        for (const Coluna &coluna : colunas(tabela))
            linha << rs.text(QString::fromLatin1(coluna.campo));
        linhas.append(linha);
        // False before the end of the rows is a failed read, and the rows gathered so far are
        // discarded.
        if (!rs.moveNext() && !rs.isEOF())
            return FalhaLeitura(erro, &rs, &conn);
    }
    return linhas;
}

ListagemTabela::ListagemTabela(cPrinter &printer, const QString &titulo, Tabela tabela, Ordem ordem)
    : ListagemAgencia(printer, titulo)
    , m_tabela(tabela)
    , m_ordem(ordem)
{
}

void ListagemTabela::Imprime(const QList<QStringList> &linhas)
{
    int y = kPrimeiraLinha;
    Cab();
    const std::span<const Coluna> cols = colunas(m_tabela);
    for (const QStringList &linha : linhas) {
        if (PassaDoFim(y)) {
            NovaPagina();
            y = kPrimeiraLinha;
        }
        // The shorter of the two lengths sets the limit: a row with too few cells leaves its last
        // columns blank, and surplus cells are ignored.
        for (qsizetype i = 0; i < qsizetype(cols.size()) && i < linha.size(); ++i)
            passo([&] { m_printer.L(linha.at(i), y, cols[i].x); });
        y += kEntreLinhas;
    }
    // Reached for an empty list as well, which prints as a header and a footer.
    Rodape();
}

void ListagemTabela::Cab()
{
    CabComum();
    passo([&] { m_printer.PFont({}, 10, true); });
    m_printer.L(m_ordem == Ordem::Numerica ? QStringLiteral("Ordem : Numérica") : QStringLiteral("Ordem : Alfabética"),
                20, 10);
    Regua(21);
    for (const Coluna &coluna : colunas(m_tabela))
        m_printer.L(QString::fromUtf16(coluna.titulo), 26, coluna.x);
    Regua(27);
    passo([&] { m_printer.PFont({}, 10, false); });
}

} // namespace wk
