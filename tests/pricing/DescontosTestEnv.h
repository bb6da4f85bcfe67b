#pragma once

// A company on each engine with the main connection open, the session's user
// "05" (price decimals 2), and the rows the price and discount proposals read:
//   tabulated-discount sets A 10/5/0, B 20/0/0, C 0/10/0, D 10/0/0;
//   clients C1 (set A, group G1, family F1, sub-family S1, list "2",
//   discounts 1.5/2.5/3.5, salesman V1), C2 (set B, group G2, list
//   "2; DROP TABLE Produtos"), C3 (set C, list "4"), C4 (no set), C5 (set
//   "SEMLINHA", which has no row), C6 (list "3", surcharge 10 %);
//   products P1 (set B, lists 1.11 to 7.77, last purchase 8.5, last cost 50,
//   average cost 40.05, sale discounts 11/12/13, purchase discounts 21/22/23,
//   salesman VP), P2 (set A), P3 (set D), P4 (set "SEMLINHA"), P5 (no set);
//   supplier F1 (discounts 31/32/33);
//   tiers of set B, type FT, group G1: 150-300 15 %, 100-200 10/1 %, 0-100
//   5 %, 0-50 4 % (in that order, in mixed letter case), and group G2 0-1000
//   7 %, set A 0-1000 8 %, type NC 0-1000 9 %;
//   works O1 (C3, type PS: "PrecoStock"), O2 (C1, type BL: blank), O3 (C1,
//   type MC: " precomediocusto "), O4 (C1, type XX: "Descricao"), O5 (C2,
//   PS), O6 (C6, PS); the works configuration UltPrecoCusto and 10 %.
#include "PricingTestEnv.h"

#include <string>
#include <tuple>
#include <utility>

namespace wk {

class DescontosTestEnv : public PricingTestEnv
{
protected:
    void SetUp() override
    {
        PricingTestEnv::SetUp();
        if (!pronto())
            return;
        Session &s = Session::instance();
        s.lngCasasDecimais = 2;
        s.lngCasasDecimaisPreco = 2;

        executa("INSERT INTO UtilConfGeral (Utilizador, VendedorUtil) VALUES ('05', 'VU')");
        for (const auto &[codigo, d1, d2, d3] :
             {std::tuple{"A", "10", "5", "0"}, {"B", "20", "0", "0"}, {"C", "0", "10", "0"}, {"D", "10", "0", "0"}})
            executa("INSERT INTO TabDescontosTabelados (Codigo, Descricao, Desconto1, Desconto2, Desconto3) "
                    "VALUES (?, 'Conjunto', ?, ?, ?)",
                    {codigo, mv(d1), mv(d2), mv(d3)});

        const char *cliente = "INSERT INTO Clientes (Codigo, Descricao, DescontoTabelado, Grupo, Familia, Subfamilia, "
                              "PrecoStock, Desconto1, Desconto2, Desconto3, Vendedor, TaxaAgravamento) "
                              "VALUES (?, 'Cliente', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        executa(cliente, {"C1", "A", "G1", "F1", "S1", "2", mv("1.5"), mv("2.5"), mv("3.5"), "V1", mv("0")});
        executa(cliente, {"C2", "B", "G2", "", "", "2; DROP TABLE Produtos", mv("0"), mv("0"), mv("0"), "", mv("0")});
        executa(cliente, {"C3", "C", "", "", "", "4", mv("0"), mv("0"), mv("0"), "", mv("0")});
        executa(cliente, {"C4", "", "", "", "", "", mv("0"), mv("0"), mv("0"), "", mv("0")});
        executa(cliente, {"C5", "SEMLINHA", "", "", "", "", mv("0"), mv("0"), mv("0"), "", mv("0")});
        executa(cliente, {"C6", "", "", "", "", "3", mv("0"), mv("0"), mv("0"), "", mv("10")});

        executa("INSERT INTO Produtos (Codigo, Descricao, DescontoTabelado, PrecoVenda1, PrecoVenda2, PrecoVenda3, "
                "PrecoVenda4, PrecoVenda5, PrecoVenda6, PrecoVenda7, UltprecoCompra, UltPrecoCusto, PrecoMedioCusto, "
                "DescontoVenda1, DescontoVenda2, DescontoVenda3, DescontoCompra1, DescontoCompra2, DescontoCompra3, "
                "VendedorHabitual) VALUES ('P1', 'Produto', 'B', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'VP')",
                {mv("1.11"), mv("2.22"), mv("3.33"), mv("4.44"), mv("5.55"), mv("6.66"), mv("7.77"), mv("8.5"),
                 mv("50"), mv("40.05"), mv("11"), mv("12"), mv("13"), mv("21"), mv("22"), mv("23")});
        for (const auto &[codigo, conjunto] :
             {std::pair{"P2", "A"}, {"P3", "D"}, {"P4", "SEMLINHA"}, {"P5", ""}})
            executa("INSERT INTO Produtos (Codigo, Descricao, DescontoTabelado) VALUES (?, 'Produto', ?)",
                    {codigo, conjunto});

        executa("INSERT INTO Fornece (Codigo, Descricao, Desconto1, Desconto2, Desconto3) "
                "VALUES ('F1', 'Fornecedor', ?, ?, ?)",
                {mv("31"), mv("32"), mv("33")});

        insereTiers();

        for (const auto &[codigo, precario] : {std::pair{"PS", "PrecoStock"},
                                              {"BL", ""},
                                              {"MC", " precomediocusto "},
                                              {"XX", "Descricao"}})
            executa("INSERT INTO TabTipoObra (Codigo, Descricao, Precario) VALUES (?, 'Tipo', ?)", {codigo, precario});
        for (const auto &[obra, cliente, tipo] : {std::tuple{"O1", "C3", "PS"},
                                                 {"O2", "C1", "BL"},
                                                 {"O3", "C1", "MC"},
                                                 {"O4", "C1", "XX"},
                                                 {"O5", "C2", "PS"},
                                                 {"O6", "C6", "PS"}})
            executa("INSERT INTO Obras (NumObra, Cliente, TipoObra) VALUES (?, ?, ?)", {obra, cliente, tipo});
        executa("INSERT INTO ConfigObras (Precario, Percentagem) VALUES ('UltPrecoCusto', ?)", {mv("10")});
    }

    // The tiers of the header, in that order.
    void insereTiers()
    {
        for (const auto &[tipo, patamar, codigo, movimento, minimo, maximo, d1, d2] :
             {std::tuple{"TabGrupoCli", "G1", "B", "FT", "150", "300", "15", "0"},
              {"tabgrupocli", "G1", "B", "FT", "100", "200", "10", "1"},
              {"TABGRUPOCLI", "G1", "B", "FT", "0", "100", "5", "0"},
              {"TabGrupoCli", "G1", "B", "FT", "0", "50", "4", "0"},
              {"TabGrupoCli", "G2", "B", "FT", "0", "1000", "7", "0"},
              {"TabGrupoCli", "G1", "A", "FT", "0", "1000", "8", "0"},
              {"TabGrupoCli", "G1", "B", "NC", "0", "1000", "9", "0"}})
            insereTier(tipo, patamar, codigo, movimento, minimo, maximo, d1, d2);
    }

    void insereTier(const char *tipo, const char *patamar, const char *codigo, const char *movimento,
                    const char *minimo, const char *maximo, const char *d1, const char *d2 = "0")
    {
        executa("INSERT INTO TabPatamaresDescontos (TipoPatamarCliente, PatamarCliente, CodigoDesconto, "
                "TipoMovimento, LimiteMinimoPreco, LimiteMaximoPreco, DescontoVenda1, DescontoVenda2, "
                "DescontoVenda3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {tipo, patamar, codigo, movimento, mv(minimo), mv(maximo), mv(d1), mv(d2), mv("0")});
    }

    // Sets the user's settings, each a column of UtilConfGeral and its text.
    void define(const QList<std::pair<const char *, QString>> &definicoes)
    {
        for (const auto &[coluna, valor] : definicoes)
            executa(
                QStringLiteral("UPDATE UtilConfGeral SET %1 = ? WHERE Utilizador = '05'").arg(QLatin1String(coluna)),
                {valor});
    }

    // Every row of the tables the proposals read, to show nothing changed.
    QStringList fotografia()
    {
        return PricingTestEnv::fotografia({"UtilConfGeral", "TabDescontosTabelados", "Clientes", "Produtos", "Fornece",
                                           "TabPatamaresDescontos", "Obras", "TabTipoObra", "ConfigObras"});
    }

    // Three discounts as text, "10/5/0".
    static std::string tres(Money d1, Money d2, Money d3)
    {
        return (d1.toString() + u'/' + d2.toString() + u'/' + d3.toString()).toStdString();
    }
};

} // namespace wk
