/*
 * Prints ship movements as a journal with new pages for each movement type, then a summary of the
 * sums per type. Movimentos reads the entries sorted by affectation and type. Imprime goes through
 * them once and, while printing rows, also fills one list for expenses and one for revenue with
 * the code, description and running sum of each group. Seccao prints the summary from these lists
 * without another query. Journal pages break through NovaPagina and summary pages through
 * QuebraResumo, because the summary has a header of its own.
 */
#include "agency/ListagemDiario.h"

#include "agency/FiltroListagem.h"
#include "common/EDiv.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "print/cPrinter.h"

#include <QVariantList>

namespace wk {

namespace {

constexpr int kPrimeiraLinha = 42;
constexpr int kEntreLinhas = 4;
constexpr int kEntreSeccoes = 6;

const QString kMovimentos = QStringLiteral("Select Data, Tipo, Numero, Navio, Observa, Afecta, Total, Utilizador "
                                           "from NavlorMovNavios where NumRegisto > 0");
const QString kFiltroNavio = QStringLiteral(" and Navio = ?");
const QString kFiltroTipo = QStringLiteral(" and Tipo = ?");
const QString kFiltroDataInicial = QStringLiteral(" and Data >= ?");
const QString kFiltroDataFinal = QStringLiteral(" and Data <= ?");
// "D" sorts before "R", which puts the expenses first. Imprime relies on a group's entries being
// adjacent; otherwise a type would get several headings and several summary lines.
const QString kOrdem = QStringLiteral(" order by Afecta, Tipo, Data, Numero");
const QString kDescricao = QStringLiteral("Select Descricao from NavlorTipos where Codigo = ?");

const QString kDespesa = QStringLiteral("D");
const QString kReceita = QStringLiteral("R");

} // namespace

QStringList ListagemDiario::Instrucoes()
{
    // The shortest and the longest form of the query, then the lookup of a type's description.
    return {kMovimentos + kOrdem,
            kMovimentos + kFiltroNavio + kFiltroTipo + kFiltroDataInicial + kFiltroDataFinal + kOrdem, kDescricao};
}

std::optional<QList<ListagemDiario::Movimento>> ListagemDiario::Movimentos(Connection &conn, const Filtros &filtros,
                                                                           ErrorInfo *erro)
{
    if (!conn.isOpen())
        return FalhaLeitura(erro, nullptr, nullptr);
    // Conditions and values are gathered by the same calls, so the placeholders and Valores() keep
    // the same order.
    FiltroListagem filtro(kMovimentos);
    filtro.Texto(kFiltroNavio, filtros.Navio);
    filtro.Texto(kFiltroTipo, filtros.Tipo);
    filtro.Data(kFiltroDataInicial, filtros.DataInicial);
    filtro.Data(kFiltroDataFinal, filtros.DataFinal);
    Recordset rs;
    if (!rs.open(conn, filtro.Sql() + kOrdem, filtro.Valores()))
        return FalhaLeitura(erro, &rs, &conn);
    QList<Movimento> movimentos;
    while (!rs.isEOF()) {
        // A Null amount is kept apart from 0: Imprime leaves its value column empty and adds
        // nothing, while 0 is printed through Montante like other amounts.
        const QString total = QStringLiteral("Total");
        movimentos.append({rs.text(QStringLiteral("Data")), rs.text(QStringLiteral("Tipo")),
                           rs.text(QStringLiteral("Numero")), rs.text(QStringLiteral("Navio")),
                           rs.text(QStringLiteral("Observa")), rs.text(QStringLiteral("Afecta")),
                           rs.isNull(total) ? std::nullopt : std::optional<Money>(rs.money(total)),
                           rs.text(QStringLiteral("Utilizador"))});
        if (!rs.moveNext() && !rs.isEOF())
            return FalhaLeitura(erro, &rs, &conn);
    }
    return movimentos;
}

// The connection is held by reference for Descricao and has to outlive the listing.
ListagemDiario::ListagemDiario(cPrinter &printer, Connection &conn, const QString &titulo, const Filtros &filtros,
                               const QString &navio, const QString &tipo)
    : ListagemAgencia(printer, TituloPeriodo(titulo, filtros.DataInicial, filtros.DataFinal))
    , m_conn(conn)
    , m_navio(navio)
    , m_tipo(tipo)
{
}

QString ListagemDiario::Descricao(const QString &tipo)
{
    Recordset rs;
    // A failed query and an unknown code both give an empty text, so a missing description does
    // not stop the listing.
    if (!rs.open(m_conn, kDescricao, QVariantList{tipo}) || rs.isEOF())
        return QString();
    return rs.text(QStringLiteral("Descricao"));
}

void ListagemDiario::Imprime(const QList<Movimento> &movimentos)
{
    // Without entries nothing is printed, neither journal nor summary.
    if (movimentos.isEmpty())
        return;
    QList<Resumo> despesas;
    QList<Resumo> receitas;
    // A blank type means that no group is open yet, so the first group goes on the page begun by
    // the Cab call below.
    QString tipo;
    QString afecta;
    Money subtotal;
    int y = kPrimeiraLinha;
    passo([&] { m_printer.PFont(QStringLiteral("Times New Roman"), 10); });
    Cab();
    for (const Movimento &m : movimentos) {
        // Tested before the group change, so the subtotal of a group that ends here has the same
        // room as a row.
        if (PassaDoFim(y)) {
            NovaPagina();
            y = kPrimeiraLinha;
        }
        // A group is one type of one affectation: the revenue entries of a
        // code that also has expenses make a group of their own.
        if (!MesmoCodigo(m.Tipo, tipo) || (!EmBranco(tipo) && !MesmoCodigo(m.Afecta, afecta))) {
            // The subtotal goes on the line after the group's last entry, so it has to be printed
            // before the page changes and y is set back.
            if (!EmBranco(tipo)) {
                Subtotal(y, subtotal);
                NovaPagina();
                y = kPrimeiraLinha;
            }
            tipo = m.Tipo;
            afecta = m.Afecta;
            const bool despesa = m.Afecta == kDespesa;
            // An entry that is neither expense nor revenue still opens a group with rows and a
            // subtotal, but gets no heading and no line in the summary.
            if (despesa || m.Afecta == kReceita) {
                QString descricao;
                // Looked up once per group; the text serves both the heading and the summary line.
                passo([&] { descricao = Descricao(tipo); });
                (despesa ? despesas : receitas).append({tipo, descricao, Money()});
                passo([&] { m_printer.PFont({}, {}, true); });
                m_printer.L((despesa ? QStringLiteral("Movimentos de Despesas [ ")
                                     : QStringLiteral("Movimentos de Receitas [ "))
                                + tipo + QStringLiteral("  ") + descricao + QStringLiteral(" ]"),
                            30, 10);
                passo([&] { m_printer.PFont({}, {}, false); });
            }
            subtotal = Money();
        }
        m_printer.L(EDiv::GData(m.Data), y, 10);
        m_printer.L(m.Tipo, y, 28);
        m_printer.L(m.Numero, y, 36);
        m_printer.L(m.Navio, y, 52);
        m_printer.L(m.Observa, y, 62, 70);
        if (m.Afecta == kDespesa)
            m_printer.L(QStringLiteral("Despesas"), y, 140);
        else if (m.Afecta == kReceita)
            m_printer.L(QStringLiteral("Receitas"), y, 140);
        if (m.Total) {
            m_printer.r(Montante(*m.Total), y, 180);
            // The open group is the one appended last to its list, so last() is the right sum to
            // raise. Entries of 100 and 50 bring both Soma and subtotal to 150. The isEmpty test
            // matters because last() needs a list with an element.
            QList<Resumo> *lista = m.Afecta == kDespesa ? &despesas : m.Afecta == kReceita ? &receitas : nullptr;
            if (lista && !lista->isEmpty())
                lista->last().Soma = lista->last().Soma + *m.Total;
            subtotal = subtotal + *m.Total;
        }
        m_printer.r(m.Utilizador, y, 190);
        y += kEntreLinhas;
    }
    // The loop prints a subtotal only when the next group begins, so the last group gets its own
    // here.
    Subtotal(y, subtotal);

    // The summary.
    Rodape();
    // The page is changed step by step, as in QuebraResumo, so that CabResumo is printed on it
    // instead of the journal's header.
    passo([&] { m_printer.PNP(); });
    CabResumo();
    y = kPrimeiraLinha;
    // Seccao moves y on, so the revenue follows the expenses on the same page if there is room.
    // With two expense types the title is on 42, the types on 48 and 52, the total on 56 and the
    // next title on 62.
    Seccao(y, QStringLiteral("D E S P E S A S"), despesas, QStringLiteral("Total das Despesas"));
    Seccao(y, QStringLiteral("R E C E I T A S"), receitas, QStringLiteral("Total das Receitas"));
    Rodape();
}

void ListagemDiario::Subtotal(int y, Money subtotal)
{
    // Bold is switched off again afterwards, because the rows that follow do not set the font
    // themselves.
    passo([&] { m_printer.PFont({}, {}, true); });
    m_printer.r(QStringLiteral("Total do Tipo de Movimento"), y, 150);
    m_printer.r(Montante(subtotal), y, 180);
    passo([&] { m_printer.PFont({}, {}, false); });
}

void ListagemDiario::QuebraResumo(int &y)
{
    if (!PassaDoFim(y))
        return;
    // The footer has to be printed before PNP, while the full page is still the current one. y is
    // a reference, so the caller goes on at the top of the new page.
    Rodape();
    passo([&] { m_printer.PNP(); });
    CabResumo();
    y = kPrimeiraLinha;
}

void ListagemDiario::Seccao(int &y, const QString &titulo, const QList<Resumo> &tipos, const QString &total)
{
    // The page is tested before the title, before each type and before the total, as each of them
    // may be the first that no longer fits. An empty list still prints its title and a total.
    QuebraResumo(y);
    passo([&] { m_printer.c(titulo, y, 10, 190); });
    y += kEntreSeccoes;
    Money soma;
    for (const Resumo &tipo : tipos) {
        // A type with a blank code gets no line, and its sum stays out of the section's total.
        if (EmBranco(tipo.Codigo))
            continue;
        QuebraResumo(y);
        m_printer.L(tipo.Codigo, y, 10);
        m_printer.L(tipo.Descricao, y, 20);
        m_printer.r(Montante(tipo.Soma), y, 190);
        soma = soma + tipo.Soma;
        y += kEntreLinhas;
    }
    QuebraResumo(y);
    passo([&] { m_printer.PFont({}, {}, true); });
    m_printer.r(total, y, 150);
    m_printer.r(Montante(soma), y, 190);
    passo([&] { m_printer.PFont({}, {}, false); });
    y += kEntreSeccoes;
}

void ListagemDiario::Cab()
{
    CabComum();
    passo([&] { m_printer.PFont({}, 10, false); });
    // The ship and type texts come from the constructor and are printed as given; the filter codes
    // are not used here.
    m_printer.L(QStringLiteral("Navio ...: ") + m_navio, 20, 10);
    m_printer.L(QStringLiteral("Tipo ....: ") + m_tipo, 24, 10);
    passo([&] { m_printer.PFont({}, 10, true); });
    Regua(31);
    // These captions share their positions with the rows in Imprime, where they are plain numbers
    // too, so a column has to be moved in both places.
    m_printer.L(QStringLiteral("Data"), 36, 10);
    m_printer.L(QStringLiteral("Tipo"), 36, 28);
    m_printer.L(QStringLiteral("Número"), 36, 36);
    m_printer.L(QStringLiteral("Navio"), 36, 52);
    m_printer.L(QStringLiteral("Descritivo"), 36, 62);
    m_printer.L(QStringLiteral("Lançamento"), 36, 140);
    m_printer.r(QStringLiteral("Valor"), 36, 180);
    m_printer.r(QStringLiteral("Op"), 36, 190);
    Regua(37);
    passo([&] { m_printer.PFont({}, 10, false); });
}

void ListagemDiario::CabResumo()
{
    CabComum();
    passo([&] { m_printer.PFont({}, 14, false); });
    passo([&] { m_printer.c(QStringLiteral("RESUMO DE TIPOS DE MOVIMENTO"), 25, 10, 190); });
    passo([&] { m_printer.PFont({}, 10, true); });
    // The rules and captions stand on the same lines as in Cab, which lets kPrimeiraLinha serve
    // both kinds of page. The columns differ: 10, 20 and 190, as Seccao prints them.
    Regua(31);
    m_printer.L(QStringLiteral("Tipo"), 36, 10);
    m_printer.L(QStringLiteral("Descrição"), 36, 20);
    m_printer.r(QStringLiteral("Valor"), 36, 190);
    Regua(37);
    passo([&] { m_printer.PFont({}, 10, false); });
}

} // namespace wk
