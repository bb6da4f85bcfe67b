#pragma once

// A company on each engine with the main connection open, a few products,
// their equivalences and stock, the stock and code procedures registered and
// a user whose quantities show three decimals:
//   Bomba (100) is the base of Bomba Y (102, order 1), Bomba X (101, order 2),
//   Bomba reservada (103, order 3, Interactividade 1) and of a code that is
//   no product (999, order 4); Motor (300) is a further base of Bomba X;
//   Válvula (400) lists only equivalents whose Interactividade is not 0;
//   Parafuso (200) belongs to no equivalence. Stocks: Bomba 10.25, Bomba X 3,
//   Bomba Y none, Bomba reservada 1; bar code 5601234567890 is Parafuso.
#include "PricingTestEnv.h"

#include "data/Calculos.h"
#include "data/Columns.h"
#include "data/SaldoProduto_SP.h"
#include "platform/db/SqlDialect.h"
#include "pricing/frmProdutosEquivalentes.h"

#include <tuple>

namespace wk {

inline const QString kBomba = QStringLiteral("000000000000100");
inline const QString kBombaX = QStringLiteral("000000000000101");
inline const QString kBombaY = QStringLiteral("000000000000102");
inline const QString kBombaReservada = QStringLiteral("000000000000103");
inline const QString kParafuso = QStringLiteral("000000000000200");
inline const QString kMotor = QStringLiteral("000000000000300");
inline const QString kValvula = QStringLiteral("000000000000400");
inline const QString kValvulaA = QStringLiteral("000000000000401");
inline const QString kValvulaB = QStringLiteral("000000000000402");
inline const QString kValvulaC = QStringLiteral("000000000000403");
inline const QString kSemProduto = QStringLiteral("000000000000999");
inline const QString kBarras = QStringLiteral("5601234567890");

class EquivalentesTestEnv : public PricingTestEnv
{
protected:
    void SetUp() override
    {
        PricingTestEnv::SetUp();
        if (!pronto())
            return;
        Connection &c = company();
        // The display order of the equivalents, where the schema lacks it.
        ASSERT_TRUE(c.dialect().addColumnIfMissing(c, QStringLiteral("ProdutosEquivalentes"),
                                                   Columns::integer(QStringLiteral("Ordem"))))
            << c.lastError().description().toStdString();

        const QString produto =
            QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, Situacao, DescricaoNavlor) VALUES (?, ?, ?, ?)");
        for (const QVariantList &row : QList<QVariantList>{
                 {kBomba, "Bomba de água", "A", "Pump"},
                 {kBombaX, "Bomba compatível X", "A", "Pump X"},
                 {kBombaY, "Bomba compatível Y", "B", "Pump Y"},
                 {kBombaReservada, "Bomba reservada", "A", ""},
                 {kParafuso, "Parafuso", "A", ""},
                 {kMotor, "Motor", "A", ""},
                 {kValvula, "Válvula", "A", ""},
                 {kValvulaA, "Válvula A", "A", ""},
                 {kValvulaB, "Válvula B", "A", ""},
                 {kValvulaC, "Válvula C", "A", ""}})
            executa(produto, row);

        const QString equivalencia = QStringLiteral("INSERT INTO ProdutosEquivalentes "
                                                    "(ProdutoBase, ProdutoEquivalente, Ordem, Interactividade) "
                                                    "VALUES (?, ?, ?, ?)");
        for (const QVariantList &row : QList<QVariantList>{{kBomba, kBombaY, 1, 0},
                                                          {kBomba, kBombaX, 2, 0},
                                                          {kBomba, kBombaReservada, 3, 1},
                                                          {kBomba, kSemProduto, 4, 0},
                                                          {kMotor, kBombaX, 1, 0},
                                                          {kValvula, kValvulaA, 1, 1},
                                                          {kValvula, kValvulaB, 2, 2},
                                                          {kValvula, kValvulaC, 3, -1}})
            executa(equivalencia, row);

        const QString movimento =
            QStringLiteral("INSERT INTO MovProduto (Codigo, AfectaStk, QuantNormal) VALUES (?, ?, ?)");
        for (const auto &[codigo, afecta, quantidade] : QList<std::tuple<QString, QString, QString>>{
                 {kBomba, "E+", "12.5"},
                 {kBomba, "S+", "2.25"},
                 {kBombaX, "E+", "3"},
                 {kBombaReservada, "E+", "1.5"},
                 {kBombaReservada, "S+", "0.5"}})
            executa(movimento, {codigo, afecta, mv(quantidade)});
        executa(QStringLiteral("INSERT INTO ProdutosCodigosBarras (CodigoBarras, ProdutoBase) VALUES (?, ?)"),
                {kBarras, kParafuso});

        Session &s = Session::instance();
        s.intZerarProduto = 1;
        s.lngCasasDecimaisQuant = 3;
        Calculos::RegistaProcedimentos();
        SaldoProduto_SP::RegistaProcedimentos();
    }

    void TearDown() override
    {
        frmProdutosEquivalentes::Unload();
        PricingTestEnv::TearDown();
    }

    // The number of rows of the tables the window reads, to show that
    // nothing was written.
    QStringList contagens()
    {
        return PricingTestEnv::contagens({"Produtos", "ProdutosEquivalentes", "MovProduto", "ProdutosCodigosBarras"});
    }
};

} // namespace wk
