/*
 * Prints agency documents grouped by shipowner and ship, with the balance of revenue less
 * expenses. Documentos reads them already sorted; Imprime goes through the list once, compares
 * each document's codes with those of the open group, and closes and opens groups as they change.
 * The totals grow in that same pass and are printed by LinhaTotal, while Nome queries the database
 * for the headings, so the connection has to stay usable during printing. In summary mode the
 * documents only feed the totals, and the shipowner level is not printed.
 */
#include "agency/ListagemBalanco.h"

#include "agency/FiltroListagem.h"
#include "common/EDiv.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "print/cPrinter.h"

#include <QVariantList>

namespace wk {

namespace {

constexpr int kPrimeiraLinha = 35;
constexpr int kLinhaAposQuebra = 45;
constexpr int kEntreLinhas = 4;
constexpr int kEntreNavios = 6;
// The balance column and the totals end at 280 as well, written as plain numbers in Cab,
// LinhaTotal and LinhaDocumento; they have to change together.
constexpr double kFimLinhas = 280;

// The documents with the sums of their item lines (tied by shipowner, ship,
// type, number and year; no line sums 0).
const QString kDocumentos = QStringLiteral(
    "Select m.Cliente, m.Navio, m.Tipo, m.Numero, m.Ano, m.Data, m.DataArrival, m.HoraArrival, m.DataSaling, "
    "m.HoraSaling, m.CallingPort, %1 as Receita, %2 as Despesa from NavlorMov m where m.NumRegisto > 0");
// Gives one value per document, with %1 as the sum of one column, so a document with several item
// lines still yields a single row. COALESCE turns the Null sum of a document without lines into 0.
const QString kSomaLinhas = QStringLiteral(
    "(Select COALESCE(%1, 0) from NavlorMovItem i where i.Cliente = m.Cliente and i.Navio = m.Navio "
    "and i.Tipo = m.Tipo and i.Numero = m.Numero and i.Ano = m.Ano)");
// The filters can begin with "and" because the document statement already ends in a WHERE
// condition.
const QString kFiltroCliente = QStringLiteral(" and m.Cliente = ?");
const QString kFiltroNavio = QStringLiteral(" and m.Navio = ?");
const QString kFiltroDataInicial = QStringLiteral(" and m.Data >= ?");
const QString kFiltroDataFinal = QStringLiteral(" and m.Data <= ?");
// Shipowner and ship have to lead the order: Imprime notices a group's end only by a change of
// code, so scattered documents would repeat headings and split totals.
const QString kOrdem = QStringLiteral(" order by m.Cliente, m.Navio, m.Data, m.Tipo, m.Numero, m.NumRegisto");
const QString kNomeCliente = QStringLiteral("Select Descricao from Clientes where Codigo = ?");
const QString kNomeNavio = QStringLiteral("Select Descricao from NavlorNavios where Codigo = ?");

QString documentos(const SqlDialect &dialect)
{
    // The two-argument arg fills %1 and %2 in one pass, so the text put in for %1 is not itself
    // searched for %2.
    return kDocumentos.arg(kSomaLinhas.arg(dialect.sumMoney(QStringLiteral("i.Receita"))),
                           kSomaLinhas.arg(dialect.sumMoney(QStringLiteral("i.Despesa"))));
}

} // namespace

QStringList ListagemBalanco::Instrucoes(const SqlDialect &dialect)
{
    return {documentos(dialect) + kFiltroCliente + kFiltroNavio + kFiltroDataInicial + kFiltroDataFinal + kOrdem,
            kNomeCliente, kNomeNavio};
}

std::optional<QList<ListagemBalanco::Documento>> ListagemBalanco::Documentos(Connection &conn,
                                                                             const Filtros &filtros, ErrorInfo *erro)
{
    if (!conn.isOpen())
        return FalhaLeitura(erro, nullptr, nullptr);
    // Each call hands over a condition together with its filter value, in the order of the
    // statement. The sort order is added last, since no condition may follow it.
    FiltroListagem filtro(documentos(conn.dialect()));
    filtro.Texto(kFiltroCliente, filtros.Cliente);
    filtro.Texto(kFiltroNavio, filtros.Navio);
    filtro.Data(kFiltroDataInicial, filtros.DataInicial);
    filtro.Data(kFiltroDataFinal, filtros.DataFinal);
    Recordset rs;
    if (!rs.open(conn, filtro.Sql() + kOrdem, filtro.Valores()))
        return FalhaLeitura(erro, &rs, &conn);
    QList<Documento> lista;
    while (!rs.isEOF()) {
        const auto texto = [&](const char *campo) { return rs.text(QString::fromLatin1(campo)); };
        lista.append({texto("Cliente"), texto("Navio"), texto("Tipo"), texto("Numero"), texto("Ano"), texto("Data"),
                      texto("DataArrival"), texto("HoraArrival"), texto("DataSaling"), texto("HoraSaling"),
                      texto("CallingPort"), rs.money(QStringLiteral("Receita")),
                      rs.money(QStringLiteral("Despesa"))});
        // Returning nothing instead of a shortened list keeps Imprime from printing totals that
        // lack documents.
        if (!rs.moveNext() && !rs.isEOF())
            return FalhaLeitura(erro, &rs, &conn);
    }
    return lista;
}

// The connection is kept as a reference and used by Nome, so it has to outlive this object.
ListagemBalanco::ListagemBalanco(cPrinter &printer, Connection &conn, const QString &titulo, const Filtros &filtros,
                                 bool resumo)
    : ListagemAgencia(printer, TituloPeriodo(titulo, filtros.DataInicial, filtros.DataFinal), kFimLinhas)
    , m_conn(conn)
    , m_resumo(resumo)
{
}

void ListagemBalanco::Imprime(const QList<Documento> &documentos)
{
    // Without documents nothing is printed, not even a header or footer.
    if (documentos.isEmpty())
        return;
    passo([&] { m_printer.PFont({}, 10); });
    Cab();
    int y = kPrimeiraLinha;
    // A blank code means that no group is open yet, which is why no total comes before the first
    // heading.
    QString cliente;
    QString navio;
    Money totalNavio;
    Money totalCliente;
    for (const Documento &d : documentos) {
        if (PassaDoFim(y)) {
            NovaPagina();
            y = kLinhaAposQuebra;
        }
        // A new shipowner closes the open ship first and then the shipowner. Both sums go back to
        // a fresh Money before the new document is added.
        if (!m_resumo && !MesmoCodigo(d.Cliente, cliente)) {
            if (!EmBranco(cliente)) {
                LinhaTotal(QStringLiteral("Total do Navio "), y, totalNavio);
                totalNavio = Money();
                y += kEntreLinhas;
                LinhaTotal(QStringLiteral("Total do Cliente "), y, totalCliente);
                totalCliente = Money();
                y += kEntreLinhas;
            }
            passo([&] { m_printer.PFont({}, 12, true); });
            m_printer.L(QStringLiteral("Armador : ") + d.Cliente + QStringLiteral("  ") + Nome(kNomeCliente, d.Cliente),
                        y, 20);
            y += kEntreLinhas;
            passo([&] { m_printer.PFont({}, 10, false); });
            cliente = d.Cliente;
            // Clearing the ship forces a new ship heading even if the next shipowner's first ship
            // has the same code. It also keeps the ship test below from printing the total just
            // printed a second time.
            navio.clear();
        }
        if (!MesmoCodigo(d.Navio, navio)) {
            if (!EmBranco(navio)) {
                // Takes back the advance made after the ship's heading. With no page break in
                // between, a heading on 37 leaves y at 43, the total returns to 37, and the next
                // heading comes on 37 + 4 + 2 = 43.
                if (m_resumo)
                    y -= kEntreNavios;
                LinhaTotal(QStringLiteral("Total do Navio "), y, totalNavio);
                totalNavio = Money();
                y += kEntreLinhas;
            }
            passo([&] { m_printer.PFont({}, 10, true); });
            // In detail the first page runs: shipowner on 35, ship on 39 + 2 = 41, first document
            // on 47, the next on 51.
            y += 2;
            m_printer.L(QStringLiteral("Navio : ") + d.Navio + QStringLiteral("  ") + Nome(kNomeNavio, d.Navio), y, 40);
            y += kEntreNavios;
            passo([&] { m_printer.PFont({}, 10, false); });
            navio = d.Navio;
        }
        if (!m_resumo) {
            LinhaDocumento(d, y);
            y += kEntreLinhas;
        }
        // Revenue of 500 and expenses of 320 add 180 to both totals; a document with more expenses
        // than revenue lowers them.
        const Money balanco = d.Receita - d.Despesa;
        totalNavio = totalNavio + balanco;
        totalCliente = totalCliente + balanco;
    }
    // The loop closes a group only when another begins, so the last one is closed here.
    if (m_resumo)
        y -= kEntreNavios;
    LinhaTotal(QStringLiteral("Total do Navio"), y, totalNavio);
    if (!m_resumo) {
        y += kEntreLinhas;
        LinhaTotal(QStringLiteral("Total do Cliente"), y, totalCliente);
        passo([&] { m_printer.PFont({}, 10, false); });
    }
    // In summary the bold of the last total stays for the footer.
    Rodape();
}

void ListagemBalanco::Cab()
{
    CabComum();
    passo([&] { m_printer.PFont({}, 10, true); });
    Regua(21);
    m_printer.L(QStringLiteral("Tipo"), 26, 10);
    m_printer.L(QStringLiteral("Número"), 26, 20);
    m_printer.L(QStringLiteral("Data"), 26, 40);
    m_printer.L(QStringLiteral("Data/Hora Chegada"), 26, 65);
    m_printer.L(QStringLiteral("Data/Hora Partida"), 26, 100);
    m_printer.L(QStringLiteral("Calling Port"), 26, 130);
    m_printer.r(QStringLiteral("Receita"), 26, 220);
    m_printer.r(QStringLiteral("Despesa"), 26, 250);
    m_printer.r(QStringLiteral("Balanço"), 26, 280);
    Regua(27);
    passo([&] { m_printer.PFont({}, 10, false); });
}

QString ListagemBalanco::Nome(const QString &sql, const QString &codigo)
{
    QString nome;
    passo([&] {
        Recordset rs;
        // A failed query and an unknown code both leave the name empty; the heading then shows the
        // code alone.
        if (rs.open(m_conn, sql, QVariantList{codigo}) && !rs.isEOF())
            nome = rs.text(QStringLiteral("Descricao"));
    });
    return nome;
}

void ListagemBalanco::LinhaTotal(const QString &texto, int y, Money total)
{
    // The bold stays on afterwards, so whoever prints regular text next has to set the font.
    passo([&] { m_printer.PFont({}, 10, true); });
    m_printer.L(texto, y, 200);
    m_printer.r(Montante(total), y + 1, 280);
}

void ListagemBalanco::LinhaDocumento(const Documento &d, int y)
{
    // The positions repeat those of the captions in Cab. Arrival and sailing each put date and
    // time, at 65 and 85 and at 100 and 120, under one caption.
    m_printer.L(d.Tipo, y, 10);
    m_printer.L(d.Numero, y, 20);
    m_printer.L(EDiv::GData(d.Data), y, 40);
    m_printer.L(d.DataArrival, y, 65);
    m_printer.L(d.HoraArrival, y, 85);
    m_printer.L(d.DataSaling, y, 100);
    m_printer.L(d.HoraSaling, y, 120);
    m_printer.L(d.CallingPort, y, 130);
    m_printer.r(Montante(d.Receita), y, 220);
    m_printer.r(Montante(d.Despesa), y, 250);
    // The same subtraction as in Imprime; if one changes, the rows no longer add up to the totals.
    m_printer.r(Montante(d.Receita - d.Despesa), y, 280);
}

} // namespace wk
