// Country names by their two- or three-letter codes, compared exactly.
#include "data/Orbo.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

TEST(OrboPais, NamesTheCountryOfAnExactCode)
{
    struct Caso
    {
        const char *codigo;
        const char *nome;
    };
    // An empty name stands for no match: the wrong case, a space on either side, one letter or
    // four all give empty text and raise nothing. AN still has a name while SS, CW and BQ have
    // none, so a change to the country list shows here.
    const Caso casos[] = {
        {"PT", "Portugal"},
        {"PRT", "Portugal"},
        {"ZW", "Zimbabwe"},
        {"ZWE", "Zimbabwe"},
        {"AN", "Antilhas Holandesas"},
        {"ANT", "Antilhas Holandesas"},
        {"GB", "Reino Unido da Grã-Bretanha e Irlanda do Norte"},
        {"KP", "Coreia, República Democrática da (Coreia do Norte)"},
        {"KOR", "Coreia do Sul"},
        {"AX", "Åland, Ilhas"},
        {"EGY", "Egipto"},
        {"CZ", "Checa, República"},
        {"pt", ""},
        {"prt", ""},
        {" PT", ""},
        {"PT ", ""},
        {"", ""},
        {"SS", ""},
        {"CW", ""},
        {"BQ", ""},
        {"P", ""},
        {"PRTX", ""},
        {"Ωμέγα", ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        // Both sides are decoded as UTF-8, since names such as Åland hold letters outside ASCII.
        EXPECT_EQ(Orbo::Pais(QString::fromUtf8(caso.codigo)), QString::fromUtf8(caso.nome));
    }
}

} // namespace
} // namespace wk
