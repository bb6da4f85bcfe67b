// The pricing rules end to end through the program's wiring, on both
// engines: the supervisor logs in; on the main connection, in one
// transaction, a two-line supplier document gets its product taxes and its
// totals per tax code, read back with the readers, and a rollback leaves
// none; a product field given "|" reaches the equivalent-products window the
// program installs, whose search and list choose an equivalent.
#include "AppFlowFixture.h"

#include "common/Session.h"
#include "lookup/PesquisaTabelas.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "pricing/Impostos.h"
#include "pricing/frmProdutosEquivalentes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace wk {
namespace {

const QString kFornecedor = QStringLiteral("F001");
const QString kTipo = QStringLiteral("VF");
const QString kNumero = QStringLiteral("00000001");
const QString kAno = QStringLiteral("2026");
const QString kGasoleo = QStringLiteral("000000000000010");
const QString kOleo = QStringLiteral("000000000000020");
const QString kBomba = QStringLiteral("000000000000100");
const QString kBombaX = QStringLiteral("000000000000101");
const QString kBombaY = QStringLiteral("000000000000102");

QVariant dinheiro(const char *valor)
{
    return QVariant::fromValue(Money::fromText(QString::fromLatin1(valor)));
}

void semFalhas(const ScriptedDialogHost &dialogs)
{
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
}

class AppPricingFlow : public AppFlow
{
protected:
    void SetUp() override
    {
        AppFlow::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The supplier charges ISP (also a cost) and ECO (not a cost), his
        // line VAT and document VAT to the nearest cent.
        executa(QStringLiteral("INSERT INTO Fornece (Codigo, Descricao, Impostos, DecIvaLin, ArreIvaLin, "
                               "DecIvaGeral, ArreIvaGeral) VALUES (?, 'Petróleos do Norte, S.A.', "
                               "'§ISP;SS§ECO;NS', 2, 1, 2, 1)"),
                {kFornecedor});
        // Gasóleo: ISP 0.5 a unit, bearing VAT. Óleo: ECO 10 % of the gross
        // value less the discount, and ISP 0.25 a unit bearing VAT.
        const QString definicao = QStringLiteral(
            "INSERT INTO ProdutosImpostos (Produto, Codigo, ValorUnitario, Incid_Iliquido, Incid_Desconto, Factor1, "
            "ValorResulSujeitoIVA) VALUES (?, ?, ?, ?, ?, ?, ?)");
        executa(definicao, {kGasoleo, "ISP", dinheiro("0.5"), 0, 0, dinheiro("0"), 1});
        executa(definicao, {kOleo, "ECO", dinheiro("0"), 1, 1, dinheiro("10"), 0});
        executa(definicao, {kOleo, "ISP", dinheiro("0.25"), 0, 0, dinheiro("0"), 1});
        // The document's two lines: 3 x 10 at VAT N 23 %, 2 x 50 less 10 at
        // VAT I 13 %.
        const QString linha = QStringLiteral(
            "INSERT INTO MovProduto (Tipo, Numero, Ano, CliFor, Terceiro, Codigo, Identifica, QuantNormal, Preco, "
            "ValorIliq, TotalDesconto, IvaTabela, IvaTaxa, AfectaStk) VALUES (?, ?, ?, 'F', ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, 'E+')");
        executa(linha, {kTipo, kNumero, kAno, kFornecedor, kGasoleo, "1", dinheiro("3"), dinheiro("10"),
                        dinheiro("30"), dinheiro("0"), "N", dinheiro("23")});
        executa(linha, {kTipo, kNumero, kAno, kFornecedor, kOleo, "2", dinheiro("2"), dinheiro("50"),
                        dinheiro("100"), dinheiro("10"), "I", dinheiro("13")});

        // The pump and its two equivalents, Y listed first.
        const QString produto = QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, Situacao) VALUES (?, ?, 'A')");
        executa(produto, {kGasoleo, "Gasóleo"});
        executa(produto, {kOleo, "Óleo de motor"});
        executa(produto, {kBomba, "Bomba de água"});
        executa(produto, {kBombaX, "Bomba compatível X"});
        executa(produto, {kBombaY, "Bomba compatível Y"});
        const QString equivalencia = QStringLiteral(
            "INSERT INTO ProdutosEquivalentes (ProdutoBase, ProdutoEquivalente, Ordem, Interactividade) "
            "VALUES (?, ?, ?, 0)");
        executa(equivalencia, {kBomba, kBombaY, 1});
        executa(equivalencia, {kBomba, kBombaX, 2});
    }

    void executa(const QString &sql, const QVariantList &valores)
    {
        ASSERT_TRUE(company().execute(sql, valores))
            << sql.toStdString() << ": " << company().lastError().description().toStdString();
    }

    QStringList contagens()
    {
        return rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM ImpostosMovProduto), "
                                   "(SELECT COUNT(*) FROM ImpostosMovTerceiro)"));
    }
};

// The document's rows as the readers and the tables give them, inside the
// transaction, then none after its rollback.
TEST_P(AppPricingFlow, ASupplierDocumentsTaxesAreWrittenReadAndRolledBack)
{
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    Impostos &impostos = Impostos::instance();
    std::shared_ptr<Connection> principal = Session::instance().connPrincipal;
    ASSERT_TRUE(principal && principal->isOpen());
    const QString f = QStringLiteral("F");

    ASSERT_TRUE(principal->beginTrans());
    const auto numRegisto = [&](const QString &produto) {
        return long(principal->scalar(QStringLiteral("SELECT NumRegisto FROM MovProduto WHERE Codigo = ?"), {produto})
                        .toLongLong());
    };
    try {
        EXPECT_EQ(impostos.CalculaImposto(f, kFornecedor, kGasoleo, QStringLiteral("MovProduto"),
                                          numRegisto(kGasoleo), QStringLiteral("1"), kTipo, kNumero, kAno,
                                          &principal),
                  Money());
        EXPECT_EQ(impostos.CalculaImposto(f, kFornecedor, kOleo, QStringLiteral("MovProduto"), numRegisto(kOleo),
                                          QStringLiteral("2"), kTipo, kNumero, kAno, &principal),
                  Money());
        impostos.Calcula_Impostos_MovTerceiro(f, kFornecedor, kTipo, kNumero, kAno, {}, {}, {}, &principal);

        // The lines' taxes: with VAT (ISP) and without (ECO).
        const auto linha = [&](const QString &produto, const char *identifica, bool comIva) {
            return impostos
                .Get_Imposto_ImpostosMovProduto(produto, QString::fromLatin1(identifica), f, kFornecedor, kTipo,
                                                kNumero, kAno, comIva, {}, {}, &principal)
                .toString();
        };
        EXPECT_EQ(linha(kGasoleo, "1", true), QStringLiteral("1.5"));
        EXPECT_EQ(linha(kOleo, "2", true), QStringLiteral("0.5"));
        EXPECT_EQ(linha(kOleo, "2", false), QStringLiteral("9"));
        // The document's totals: every code, then ISP's base and VAT in the
        // brackets of tables N and I.
        std::shared_ptr<Connection> leitura = principal;
        EXPECT_EQ(impostos
                      .Get_Imposto_ImpostosMovTerceiro(f, kFornecedor, kTipo, kNumero, kAno, {}, 0, {}, {}, &leitura)
                      .toString(),
                  QStringLiteral("11"));
        EXPECT_EQ(impostos
                      .Get_Imposto_ImpostosMovTerceiro(f, kFornecedor, kTipo, kNumero, kAno, QStringLiteral("N"), 1,
                                                       {}, {}, &leitura)
                      .toString(),
                  QStringLiteral("1.5"));
        EXPECT_EQ(impostos
                      .Get_IVA_ImpostosMovTerceiro(f, kFornecedor, kTipo, kNumero, kAno, QStringLiteral("N"), 1,
                                                   &leitura)
                      .toString(),
                  QStringLiteral("0.35"));
        EXPECT_EQ(impostos
                      .Get_IVA_ImpostosMovTerceiro(f, kFornecedor, kTipo, kNumero, kAno, QStringLiteral("I"), 1,
                                                   &leitura)
                      .toString(),
                  QStringLiteral("0.07"));
        EXPECT_EQ(leitura, principal) << "the open connection is used and left open";
        EXPECT_TRUE(impostos.Ver_Se_Tem_Impostos_Lancados({}, {}, f, kFornecedor, kTipo, kNumero, kAno, {}, {},
                                                          &principal));
    } catch (const std::exception &erro) {
        ADD_FAILURE() << erro.what();
    }
    // The rows as stored, seen on the transaction's own connection (the
    // columns from `primeiraQuantia` on are amounts, but text ones).
    const auto linhas = [&](const QString &sql, int primeiraQuantia, const QList<int> &textos) {
        QStringList lidas;
        QSqlQuery q(principal->sqlDatabase());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << (i >= primeiraQuantia && !textos.contains(i)
                               ? principal->dialect().moneyFromDb(q.value(i)).toString()
                               : q.value(i).toString());
            lidas << campos.join(u'|');
        }
        return lidas;
    };
    EXPECT_EQ(linhas(QStringLiteral("SELECT Produto, Identifica, CodigoImposto, Processa, Act_UPC, Utilizador, "
                                    "TabIVA, Incidencia, Imposto, ValorIVA, TaxaIVA FROM ImpostosMovProduto ORDER BY "
                                    "NumRegisto"),
                     7, {}),
              (QStringList{kGasoleo + QStringLiteral("|1|ISP|S|S|01|N|0|1.5|0.35|23"),
                           kOleo + QStringLiteral("|2|ECO|S|N|01||90|9|0|0"),
                           kOleo + QStringLiteral("|2|ISP|S|S|01|I|0|0.5|0.07|13")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT CodigoImposto, Utilizador, Incidencia, Imposto, ValorIVA, TabIVA1, "
                                    "TaxaIVA1, IncidIVA1, ValIVA1, TabIVA2, TaxaIVA2, IncidIVA2, ValIVA2, TabIVA3 "
                                    "FROM ImpostosMovTerceiro ORDER BY CodigoImposto"),
                     2, {5, 9, 13}),
              (QStringList{QStringLiteral("ECO|01|90|9|0||0|0|0||0|0|0|"),
                           QStringLiteral("ISP|01|0|2|0.42|N|23|1.5|0.35|I|13|0.5|0.07|")}));

    ASSERT_TRUE(principal->rollbackTrans());
    EXPECT_EQ(contagens(), QStringList{QStringLiteral("0|0")});
    EXPECT_FALSE(impostos.Ver_Se_Tem_Impostos_Lancados({}, {}, f, kFornecedor, kTipo, kNumero, kAno));
    EXPECT_EQ(impostos.Get_Imposto_ImpostosMovTerceiro(f, kFornecedor, kTipo, kNumero, kAno, {}, 0), Money());
    logOff();
}

// "|Bomba" in a product field: the installed window searches the
// descriptions, the pump is chosen there, its list loads with its
// equivalents, and the one chosen comes back with its description.
TEST_P(AppPricingFlow, AProductFieldReachesTheEquivalentsWindow)
{
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *caixa = new QLineEdit(&form);
    auto *rotulo = new QLabel(&form);
    layout->addWidget(caixa);
    layout->addWidget(rotulo);
    form.show();

    ScriptedDialogHost dialogs;
    QString inicial, chave;
    QStringList achados, equivalentes;
    const auto activa = [](QWidget &w) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
        QCoreApplication::processEvents();
    };
    // Leaves the window's field with Enter, as the user does.
    const auto saiDoCampo = [&](frmProdutosEquivalentes &w) {
        activa(w);
        w.txtProdutoBase->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(w.txtProdutoBase, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    dialogs.onDialog([&](QDialog &d) {
        auto *w = qobject_cast<frmProdutosEquivalentes *>(&d);
        EXPECT_NE(w, nullptr) << "expected the equivalents window, got " << d.metaObject()->className();
        if (!w)
            return int(QDialog::Rejected);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Produtos Equivalentes"));
        inicial = w->txtProdutoBase->text();
        // The search of the descriptions, where the pump is chosen.
        dialogs.onDialog([&](QDialog &p) {
            auto *pesquisa = qobject_cast<WPesquisaNOVA *>(&p);
            EXPECT_NE(pesquisa, nullptr) << "expected the search window, got " << p.metaObject()->className();
            if (!pesquisa)
                return int(QDialog::Rejected);
            chave = pesquisa->txtChave->text();
            for (int i = 0; i < pesquisa->lvwTabela->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = pesquisa->lvwTabela->topLevelItem(i);
                achados << item->text(0);
                if (item->text(0) == kBomba)
                    pesquisa->lvwTabela->setCurrentItem(item);
            }
            QTest::mouseClick(pesquisa->Selecionar, Qt::LeftButton);
            return p.result();
        });
        saiDoCampo(*w);
        // Leaving the field with the pump loads its equivalents.
        saiDoCampo(*w);
        for (int i = 0; i < w->lvwProdutos->topLevelItemCount(); ++i)
            equivalentes << w->lvwProdutos->topLevelItem(i)->text(1);
        if (w->lvwProdutos->topLevelItemCount() > 1)
            w->lvwProdutos->setCurrentItem(w->lvwProdutos->topLevelItem(1));
        QTest::mouseClick(w->cmdSeleccionar_Equivalencia, Qt::LeftButton);
        return d.result();
    });
    caixa->setText(QStringLiteral("|Bomba"));
    bool browse = false;
    PesquisaTabelas::instance().Produtos(caixa, rotulo, browse);

    EXPECT_EQ(inicial, QStringLiteral("\\Bomba"));
    EXPECT_EQ(chave, QStringLiteral("Bomba"));
    EXPECT_TRUE(achados.contains(kBomba)) << achados.join(u',').toStdString();
    EXPECT_EQ(equivalentes, (QStringList{kBombaY, kBombaX}));
    EXPECT_EQ(caixa->text(), kBombaX);
    EXPECT_EQ(rotulo->text(), QStringLiteral("Bomba compatível X"));
    EXPECT_FALSE(frmProdutosEquivalentes::isLoaded());
    semFalhas(dialogs);
    logOff();
}

WK_DB_ENGINES(AppPricingFlow);

} // namespace
} // namespace wk
