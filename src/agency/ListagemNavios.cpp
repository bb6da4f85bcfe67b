#include "agency/ListagemNavios.h"

#include "common/Clock.h"
#include "common/Session.h"
#include "platform/DateText.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "print/cPrinter.h"

#include <exception>

namespace wk {

namespace {

constexpr double kPrimeiraLinha = 34;
constexpr double kEntreLinhas = 4;
constexpr double kColunaCodigo = 10;
constexpr double kColunaNome = 30;
constexpr double kColunaArmador = 110;
constexpr double kLarguraNome = 79;
constexpr double kLarguraArmador = 80;
constexpr double kFimLinhas = 190;

const QString kPorCodigo = QStringLiteral("Select * from NavlorNavios Order by Codigo");
const QString kPorNome = QStringLiteral("Select * from NavlorNavios Order by Descricao");

// One step of the listing: a step that fails is passed over and the next
// one runs.
template<typename Passo>
void passo(Passo &&p)
{
    try {
        p();
    } catch (const std::exception &) {
    }
}

} // namespace

QStringList ListagemNavios::Instrucoes()
{
    return {kPorCodigo, kPorNome};
}

std::optional<QList<ListagemNavios::Navio>> ListagemNavios::Navios(Connection &conn, Ordem ordem)
{
    if (!conn.isOpen())
        return std::nullopt;
    const QString &sql = ordem == Ordem::Numerica ? kPorCodigo : kPorNome;
    Recordset rs;
    if (!rs.open(conn, sql, Recordset::Cursor::Static))
        return std::nullopt;
    QList<Navio> navios;
    while (!rs.isEOF()) {
        navios.append({rs.text(QStringLiteral("Codigo")), rs.text(QStringLiteral("Descricao")),
                       rs.text(QStringLiteral("Armador"))});
        rs.moveNext();
    }
    rs.close();
    return navios;
}

ListagemNavios::ListagemNavios(cPrinter &printer, const QString &titulo, Ordem ordem)
    : m_printer(printer)
    , m_titulo(titulo)
    , m_ordem(ordem)
{
}

void ListagemNavios::Imprime(const QList<Navio> &navios)
{
    double y = kPrimeiraLinha;
    Cab();
    for (const Navio &navio : navios) {
        passo([&] {
            if (y > m_printer.mY() - 30) {
                Rodape();
                m_printer.PNP();
                Cab();
                y = kPrimeiraLinha;
            }
        });
        m_printer.L(navio.Codigo, y, kColunaCodigo);
        m_printer.L(navio.Descricao, y, kColunaNome, kLarguraNome);
        m_printer.L(navio.Armador, y, kColunaArmador, kLarguraArmador);
        y += kEntreLinhas;
    }
    Rodape();
}

void ListagemNavios::Cab()
{
    passo([&] { m_printer.PFont({}, 18, true); });
    m_printer.L(Session::instance().strNomeEmpresaListagens, 8, 10);
    passo([&] { m_printer.PFont({}, 12); });
    m_printer.L(m_titulo, 14, 10);
    passo([&] { m_printer.PFont({}, 10, true); });
    m_printer.L(m_ordem == Ordem::Numerica ? QStringLiteral("Ordem : Numérica") : QStringLiteral("Ordem : Alfabética"),
                20, 10);
    passo([&] { m_printer.pLine(21, 10, 21, kFimLinhas, 1); });
    m_printer.L(QStringLiteral("Código"), 26, kColunaCodigo);
    m_printer.L(QStringLiteral("Descrição"), 26, kColunaNome);
    m_printer.L(QStringLiteral("Armador"), 26, kColunaArmador);
    passo([&] { m_printer.pLine(27, 10, 27, kFimLinhas, 1); });
    passo([&] { m_printer.PFont({}, 10, false); });
}

void ListagemNavios::Rodape()
{
    passo([&] {
        const double fundo = m_printer.mY();
        m_printer.pLine(fundo - 15, 10, fundo - 15, kFimLinhas, 1);
    });
    passo([&] { m_printer.PFont({}, 8, false); });
    passo([&] {
        m_printer.L(QStringLiteral("Data Emissão : ") + DateText::toScreen(Clock::today()), m_printer.mY() - 10, 10);
    });
    passo([&] {
        m_printer.L(Creditos(Session::instance().strNomeEmpresaListagens), m_printer.mY() - 5, 10);
    });
}

QString ListagemNavios::Creditos(const QString &empresa)
{
    return QStringLiteral("Processado por Computador") + QStringLiteral("  -  ") + empresa + QStringLiteral("  -  ")
        + ProgramInfo::title();
}

} // namespace wk
