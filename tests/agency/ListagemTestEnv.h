#pragma once
// The agency listings' data tests share one setting: a company named
// "Agência Teste" for the listings, at 2 decimals, the clock at 15-03-2025
// 10:30, the rows they list inserted with their values bound, and the pages
// a listing prints kept as text.
#include "support/CompanyTestEnv.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace wk {

class cPrinter;

class ListagemTestEnv : public CompanyTestEnv
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `sql` on the company with `valores` bound; fails the test with the
    // database's message when it does not run.
    void executa(const QString &sql, const QVariantList &valores);

    // A ship with its code and name only.
    void navio(const QString &codigo, const QString &nome);
    // A ship with its address at `morada`, Funchal 9000-055, its tonnage and
    // its master.
    void navioComMorada(const QString &codigo, const QString &nome, const QString &morada, const char *tonelagem);
    // A ship-ledger entry numbered after the one before (8 digits); an empty
    // `utilizador` leaves the column out.
    void lancamento(const QString &navio, const QString &tipo, const QString &ano, const QString &data,
                    const QString &afecta, const char *total, const QString &observa,
                    const QString &utilizador = QString());

    // The pages `desenha` prints on a portrait document as the listing
    // windows open it ("Impressão de Documentos", 290 mm usable), before the
    // printer numbers them.
    static QStringList imprimeEmRetrato(const std::function<void(cPrinter &)> &desenha);

    // What a listing's reading gave, each row as `linha` writes it; "nada
    // lido" when it read nothing.
    template<typename Registo, typename Linha>
    static QStringList lidosComo(const std::optional<QList<Registo>> &registos, Linha linha)
    {
        if (!registos)
            return {QStringLiteral("nada lido")};
        QStringList linhas;
        for (const Registo &registo : *registos)
            linhas << linha(registo);
        return linhas;
    }

private:
    int m_numero = 0;
};

} // namespace wk
