// The tax lists of clients and suppliers, read as the product taxes read them.
#include "pricing/ImpostosErro.h"
#include "pricing/ImpostosLista.h"

#include <gtest/gtest.h>

namespace wk {

// An entry in failure messages; in wk, where gtest's printer finds it by the
// entry's namespace.
void PrintTo(const ImpostosLista::Entrada &e, std::ostream *os)
{
    *os << e.posicao << ':' << e.codigo.toStdString() << '/' << e.custo.toStdString() << e.cobra.toStdString();
}

namespace {

// One list text and the codes expected from it, in list order; nome only labels a failure.
struct CasoCliente
{
    const char *nome;
    QString lista;
    QStringList codigos;
};

TEST(ImpostosLista, codigosCliente)
{
    // Expected codes and list text grow in one loop, so they cannot disagree: C1 to C30 against
    // "§C1§C2" and so on. Thirty is above the 20 positions a supplier list may have, so that limit
    // must not reach client lists.
    QStringList trinta;
    QString listaTrinta;
    for (int i = 1; i <= 30; ++i) {
        trinta << QStringLiteral("C%1").arg(i);
        listaTrinta += QStringLiteral("§C%1").arg(i);
    }
    const CasoCliente casos[] = {
        {"two entries", QStringLiteral("§A§B"), {"A", "B"}},
        {"text before the first separator is no entry", QStringLiteral("A§B"), {"B"}},
        {"no separator", QStringLiteral("A"), {}},
        {"empty", QString(), {}},
        {"blank entries skipped, entries trimmed", QStringLiteral("§ A §§  §B"), {"A", "B"}},
        {"thirty codes read whole", listaTrinta, trinta},
        {"characters beyond Latin-1", QStringLiteral("§Ωμέγα§船"), {QStringLiteral("Ωμέγα"), QStringLiteral("船")}},
    };
    for (const CasoCliente &c : casos)
        EXPECT_EQ(ImpostosLista::codigosCliente(c.lista), c.codigos) << c.nome;
}

// The expected entries hold position, code, cost and charge, in that order.
struct CasoFornecedor
{
    const char *nome;
    QString lista;
    QList<ImpostosLista::Entrada> entradas;
};

TEST(ImpostosLista, entradasFornecedor)
{
    QString vinte;
    for (int i = 1; i <= 20; ++i)
        vinte += QStringLiteral("§X%1;SN").arg(i);
    // An entry is read from its end: the last character is the charge, the one before it the cost,
    // the third from the end is dropped whatever it is, and the rest is the code. So "IEC-2026 NN"
    // works with a blank where the others have ";".
    const CasoFornecedor casos[] = {
        {"code, separator, cost, charge", QStringLiteral("§T;NS"), {{1, "T", "N", "S"}}},
        {"three characters give an empty code", QStringLiteral("§;SS"), {{1, "", "S", "S"}}},
        {"positions count blank entries", QStringLiteral("§§ §AB;SN"), {{3, "AB", "S", "N"}}},
        {"a long code", QStringLiteral("§IEC-2026 NN"), {{1, "IEC-2026", "N", "N"}}},
        {"no separator", QStringLiteral("T;NS"), {}},
        {"empty", QString(), {}},
        {"twenty entries", vinte, {}},
    };
    for (const CasoFornecedor &c : casos) {
        const QList<ImpostosLista::Entrada> lidas = ImpostosLista::entradasFornecedor(c.lista, QStringLiteral("F1"));
        // The twenty-entry row leaves its expected list empty, so it is recognised by its text and
        // checked by size and last entry. The size is asserted first because last() needs a list
        // that is not empty.
        if (c.lista == vinte) {
            ASSERT_EQ(lidas.size(), 20) << c.nome;
            EXPECT_EQ(lidas.last(), (ImpostosLista::Entrada{20, "X20", "S", "N"})) << c.nome;
        } else {
            EXPECT_EQ(lidas, c.entradas) << c.nome;
        }
    }
}

TEST(ImpostosLista, entradasFornecedorRecusadas)
{
    QString vinteUma;
    for (int i = 1; i <= 21; ++i)
        vinteUma += QStringLiteral("§X%1;SN").arg(i);
    const struct
    {
        const char *nome;
        QString lista;
    } casos[] = {
        {"a 21st entry", vinteUma},
        {"a 21st entry after blanks", QStringLiteral("§").repeated(20) + QStringLiteral("§T;SS")},
        {"one character", QStringLiteral("§A;SS§X")},
        {"two characters", QStringLiteral("§XY")},
    };
    // The limit is on the position, not on the number of filled entries: twenty blank ones before
    // "§T;SS" put T at 21 and the list is refused. A valid first entry does not save a list with a
    // short one after it.
    for (const auto &c : casos) {
        // A try block instead of EXPECT_THROW, because the message must also name the supplier
        // passed in.
        try {
            ImpostosLista::entradasFornecedor(c.lista, QStringLiteral("F0042"));
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const ImpostosErro &erro) {
            EXPECT_TRUE(erro.mensagem().contains(QStringLiteral("F0042"))) << c.nome;
        }
    }
    // Blank entries beyond position 20 are no entries.
    EXPECT_EQ(ImpostosLista::entradasFornecedor(QStringLiteral("§T;SS") + QStringLiteral("§ ").repeated(25),
                                                QStringLiteral("F1"))
                  .size(),
              1);
}

} // namespace
} // namespace wk
