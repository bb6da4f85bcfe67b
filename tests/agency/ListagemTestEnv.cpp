/*
 * Puts the company, session and clock into the state the listing tests count on, and gives them
 * inserts and a print run. SetUp builds on the company environment and must finish before a helper
 * is used; TearDown releases the clock and then lets the base clean up. The insert helpers all go
 * through executa, which binds the values by position, so the order of each value list has to
 * follow its column list.
 */
#include "ListagemTestEnv.h"

#include "common/Clock.h"
#include "platform/Money.h"
#include "common/Session.h"
#include "print/cPrinterTestDocumento.h"

#include "PaginasImpressas.h"

namespace wk {

void ListagemTestEnv::SetUp()
{
    CompanyTestEnv::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    openMainConnection();
    Session &s = Session::instance();
    s.strNomeEmpresaListagens = QStringLiteral("Agência Teste");
    s.lngCasasDecimais = 2;
    // The clock is set through a static call and so outlives this fixture; TearDown has to clear
    // it, or later tests would keep this time.
    Clock::setFixed(QDateTime(QDate(2025, 3, 15), QTime(10, 30)));
}

void ListagemTestEnv::TearDown()
{
    Clock::clearFixed();
    CompanyTestEnv::TearDown();
}

void ListagemTestEnv::executa(const QString &sql, const QVariantList &valores)
{
    // ASSERT_TRUE leaves only this helper: the calling test goes on without the row, its failure
    // already recorded.
    ASSERT_TRUE(company().execute(sql, valores)) << company().lastError().description().toStdString();
}

void ListagemTestEnv::navio(const QString &codigo, const QString &nome)
{
    executa(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES (?, ?)"), {codigo, nome});
}

void ListagemTestEnv::navioComMorada(const QString &codigo, const QString &nome, const QString &morada,
                                     const char *tonelagem)
{
    executa(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao, Morada, Local, CodPostal, Tonelagem, "
                           "Comandante) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {codigo, nome, morada, QStringLiteral("Funchal"), QStringLiteral("9000-055"),
             QVariant::fromValue(Money::fromText(QString::fromLatin1(tonelagem))),
             QStringLiteral("Comandante Gouveia")});
}

void ListagemTestEnv::lancamento(const QString &navio, const QString &tipo, const QString &ano, const QString &data,
                                 const QString &afecta, const char *total, const QString &observa,
                                 const QString &utilizador)
{
    // The counter belongs to the fixture, which gtest builds anew for each test, so the first
    // entry is 00000001 and no number comes twice within a test, whatever the ship, type or year.
    QVariantList valores{navio,
                         tipo,
                         QStringLiteral("%1").arg(++m_numero, 8, 10, QLatin1Char('0')),
                         ano,
                         data,
                         QVariant::fromValue(Money::fromText(QString::fromLatin1(total))),
                         afecta,
                         observa};
    // Leaving the column out lets the database fill in its default, whereas binding the empty text
    // would store that text.
    if (utilizador.isEmpty()) {
        executa(QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta, Observa) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                valores);
        return;
    }
    valores << utilizador;
    executa(QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta, Observa, "
                           "Utilizador) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            valores);
}

QStringList ListagemTestEnv::imprimeEmRetrato(const std::function<void(cPrinter &)> &desenha)
{
    auto printer = test::documentoAberto(QStringLiteral("Impressão de Documentos"));
    EXPECT_EQ(printer->mY(), 290);
    desenha(*printer);
    return test::paginasDoPrinter(*printer);
}

} // namespace wk
