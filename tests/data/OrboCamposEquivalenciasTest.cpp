// The captions of column and table names: whole names in any case, the two
// prefix entries, the numbered runs, and names without an entry.
#include "data/Orbo.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Passes column and table names to the caption lookup and expects either a caption or the very
// same text back. One table holds the cases, grouped by the way a name can match: whole name,
// prefix, numbered run, or no match. The lookup needs no database or session, so a plain test is
// enough.
TEST(OrboCamposEquivalencias, GivesTheCaptionOrTheNameUnchanged)
{
    // Serves as both input and expected caption, since a long name without an entry must come back
    // whole.
    const QString longo = QString(10000, u'x');
    struct Caso
    {
        const char *nome;
        QString campo;
        QString legenda;
    };
    // Case is ignored but blanks are not trimmed, so 'Codigo ' finds nothing. A prefix counts only
    // at the start: Vendedor2 gives Vendedor, while TabVendedor has a caption of its own. Runs end
    // at a fixed number, so VALOR4 has a caption and VALOR5 does not. Odd keys and spellings are
    // pinned as they stand, because callers see these exact texts.
    const Caso casos[] = {
        {"lower case", QStringLiteral("codigo"), QStringLiteral("Código")},
        {"trailing blank", QStringLiteral("Codigo "), QStringLiteral("Codigo ")},
        {"prefix AFECTA", QStringLiteral("AfectaCaixa"), QStringLiteral("Afectação")},
        {"AFECTA itself", QStringLiteral("AFECTA"), QStringLiteral("Afectação")},
        {"prefix VENDEDOR", QStringLiteral("Vendedor2"), QStringLiteral("Vendedor")},
        {"shorter than the prefix", QStringLiteral("Vended"), QStringLiteral("Vended")},
        {"a table holding the prefix later", QStringLiteral("TabVendedor"), QStringLiteral("Vendedores")},
        {"armazem", QStringLiteral("armazem"), QStringLiteral("Arm.")},
        {"a table name", QStringLiteral("tabpostal"), QStringLiteral("Tab. Códigos Postal")},
        {"a mixed-case key", QStringLiteral("PRECO"), QStringLiteral("Preço")},
        {"no entry", QStringLiteral("NumRegisto"), QStringLiteral("NumRegisto")},
        {"first of a run", QStringLiteral("VALOR1"), QStringLiteral("Incidência 1")},
        {"last of a run", QStringLiteral("Valor4"), QStringLiteral("Incidência 4")},
        {"past a run", QStringLiteral("VALOR5"), QStringLiteral("VALOR5")},
        {"a run without a blank", QStringLiteral("IVAINTRA3"), QStringLiteral("IVA Intr.3")},
        {"a run with a suffix", QStringLiteral("DescontoCompra2"), QStringLiteral("Desc.Compra 2 (%)")},
        {"a run of seven", QStringLiteral("PRECOVENDA7"), QStringLiteral("Prç Venda 7")},
        {"the key written without c", QStringLiteral("HistorioObsCli"),
         QStringLiteral("Histórico - Observações de Clientes")},
        {"the other one", QStringLiteral("HistoricoObsCli"), QStringLiteral("HistoricoObsCli")},
        {"the last entry", QStringLiteral("TotalGeral"), QStringLiteral("T. Geral")},
        {"the last column entry", QStringLiteral("produtos"), QStringLiteral("Produtos")},
        {"odd spelling kept", QStringLiteral("LIMITEMAXIMO"), QStringLiteral("Liminte Máximo")},
        {"empty", QString(), QString()},
        {"Greek", QStringLiteral("Ωμέγα"), QStringLiteral("Ωμέγα")},
        {"quotes and percent", QStringLiteral("O'Neil 50%"), QStringLiteral("O'Neil 50%")},
        {"10,000 characters", longo, longo},
    };
    for (const Caso &caso : casos) {
        // Names the case in a failure message, which would otherwise show only the two texts.
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(Orbo::Campos_Equivalencias_str(caso.campo), caso.legenda);
    }
}

} // namespace
} // namespace wk
