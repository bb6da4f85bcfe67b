/*
 * Lays out the parts that agency listings share, on the printer's current page. A derived listing
 * prints its rows, asks PassaDoFim about the next line and calls NovaPagina, which closes the page
 * and calls the listing's own Cab. Most printer calls run inside passo, so one that throws a
 * std::exception does not stop the rest.
 */
#include "agency/ListagemAgencia.h"

#include "common/Clock.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "platform/DateText.h"
#include "print/cPrinter.h"

namespace wk {

ListagemAgencia::ListagemAgencia(cPrinter &printer, const QString &titulo, double fimLinhas)
    : m_printer(printer)
    , m_titulo(titulo)
    , m_fimLinhas(fimLinhas)
{
}

ListagemAgencia::~ListagemAgencia() = default;

void ListagemAgencia::CabComum()
{
    passo([&] { m_printer.PFont({}, 18, true); });
    // The two texts run outside passo: an exception from L leaves this method, while a failed font
    // change is passed over.
    m_printer.L(Session::instance().strNomeEmpresaListagens, 8, 10);
    passo([&] { m_printer.PFont({}, 12); });
    m_printer.L(m_titulo, 14, 10);
}

void ListagemAgencia::Regua(double linha)
{
    passo([&] { m_printer.pLine(linha, 10, linha, m_fimLinhas, 1); });
}

bool ListagemAgencia::PassaDoFim(double y) const
{
    // With mY 277 the limit is 247: a row on 247 still fits, one on 248 does not.
    return y > m_printer.mY() - 30;
}

void ListagemAgencia::NovaPagina()
{
    // The footer has to come before PNP, as it is written on the current page.
    Rodape();
    passo([&] { m_printer.PNP(); });
    Cab();
}

void ListagemAgencia::Rodape()
{
    passo([&] { m_printer.PFont({}, 8); });
    // Regua already passes over a failed pLine; this outer step covers mY().
    passo([&] { Regua(m_printer.mY() - 15); });
    passo([&] {
        m_printer.L(QStringLiteral("Data Emissão : ") + DateText::toScreen(Clock::today()), m_printer.mY() - 10, 10);
    });
    passo([&] { m_printer.L(Creditos(Session::instance().strNomeEmpresaListagens), m_printer.mY() - 5, 10); });
}

QString ListagemAgencia::Creditos(const QString &empresa) const
{
    return QStringLiteral("Processado por Computador") + QStringLiteral("  -  ") + empresa
        + QStringLiteral("  / WKelmGest - Tarvo");
}

QString ListagemAgencia::TituloPeriodo(const QString &caption, const QString &inicial, const QString &final)
{
    return caption + QStringLiteral(" de ") + inicial + QStringLiteral(" a ") + final;
}

QString ListagemAgencia::Montante(Money valor, int decimais)
{
    // FDNum's text whole: its 18-character field would cut a longer amount.
    return EDiv::FDNumTexto(valor, decimais, QStringLiteral(","), QStringLiteral(".")).trimmed();
}

QString ListagemAgencia::Montante(Money valor)
{
    return Montante(valor, int(Session::instance().lngCasasDecimais));
}

std::nullopt_t ListagemAgencia::FalhaLeitura(ErrorInfo *erro, const Recordset *rs, const Connection *conn)
{
    if (erro)
        *erro = DatabaseError::of(rs, conn).error();
    return std::nullopt;
}

bool ListagemAgencia::EmBranco(const QString &texto)
{
    return texto.trimmed().isEmpty();
}

bool ListagemAgencia::MesmoCodigo(const QString &a, const QString &b)
{
    // " ab1" and "AB1 " match, but blanks inside a code count.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace wk
