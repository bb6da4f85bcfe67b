// The address per listing without its window: the listings read with the
// address each uses, and the rewrite of the party's rows in one
// transaction, on both engines.
#include "MoradasTestEnv.h"
#include "addresses/MoradasListagens.h"
#include "common/EDiv.h"
#include "data/DatabaseError.h"
#include "support/HostileInputs.h"

#include <QRegularExpression>

namespace wk {
namespace {

using L = MoradasListagens;
const QString kCliente = QStringLiteral("0000000001");
const QString kOutro = QStringLiteral("0000000002");

class MoradasListagensTest : public MoradasTestEnv
{
protected:
    void morada(const MoradasDados::Tipo &t, const QString &dono, const QString &codigo, const QString &descricao)
    {
        executa(QStringLiteral("INSERT INTO %1 (%2, Codigo, Descricao) VALUES (?, ?, ?)")
                    .arg(t.tabelaMoradas, t.colunaTerceiro),
                {dono, codigo, descricao});
    }
    void listagem(const MoradasDados::Tipo &t, const QString &dono, const QString &codigo, const QVariant &morada)
    {
        executa(QStringLiteral("INSERT INTO %1 (%2, CodigoListagem, CodigoMorada) VALUES (?, ?, ?)")
                    .arg(t.tabelaListagens, t.colunaListagens),
                {dono, codigo, morada});
    }
    // The listings as "code|name|address code|description".
    static QStringList lidas(const QList<L::Listagem> &listagens)
    {
        QStringList linhas;
        for (const L::Listagem &l : listagens)
            linhas << QStringList{l.CodigoListagem, l.Nome, l.CodigoMorada, l.Morada}.join(u'|');
        return linhas;
    }
    QStringList guardadas(const MoradasDados::Tipo &t)
    {
        return rows(QStringLiteral("SELECT %2, CodigoListagem, CodigoMorada FROM %1 ORDER BY %2, CodigoListagem")
                        .arg(t.tabelaListagens, t.colunaListagens));
    }
};

// Each listing shows the address its row names: none, "000", blank or null
// rows are the own address (told apart by "D" and "d"); a further address
// shows its description, the party's own and no other's; a gone one its code
// alone. Rows for listings the kind does not list are not shown.
TEST_P(MoradasListagensTest, EachListingShowsTheAddressItsRowNames)
{
    const MoradasDados::Tipo &c = MoradasDados::Clientes();
    const MoradasDados::Tipo &f = MoradasDados::Fornecedores();
    morada(c, kCliente, QStringLiteral("001"), QStringLiteral("Cais"));
    morada(c, kOutro, QStringLiteral("001"), QStringLiteral("Cais do outro"));
    morada(f, kCliente, QStringLiteral("001"), QStringLiteral("Armazém"));
    listagem(c, kCliente, QStringLiteral("002"), QStringLiteral("000"));
    listagem(c, kCliente, QStringLiteral("003"), QString(QLatin1String("")));
    listagem(c, kCliente, QStringLiteral("004"), QStringLiteral("001"));
    listagem(c, kCliente, QStringLiteral("005"), QStringLiteral("001"));
    listagem(c, kOutro, QStringLiteral("001"), QStringLiteral("  "));
    listagem(c, kOutro, QStringLiteral("002"), QStringLiteral("009"));
    listagem(c, kOutro, QStringLiteral("003"), QStringLiteral("001"));
    listagem(f, kCliente, QStringLiteral("001"), QStringLiteral("001"));
    listagem(f, kCliente, QStringLiteral("004"), QStringLiteral("001"));

    const QString extracto = QStringLiteral("001|Extracto de Conta|");
    const QString saldos = QStringLiteral("002|Carta para Confirmação de Saldos|");
    const QString notas = QStringLiteral("003|Carta para Confirmação de Notas Débito/Crédito|");
    const QString avisos = QStringLiteral("004|Avisos de Vencimento|");
    const QString semRegisto = QStringLiteral("000|Morada Definida na Ficha");
    const QString ficha = QStringLiteral("000|Morada definida na Ficha");
    const struct
    {
        const char *nome;
        const MoradasDados::Tipo &tipo;
        QString dono;
        QStringList esperado;
    } casos[] = {
        {"client without rows", c, QStringLiteral("0000000009"),
         {extracto + semRegisto, saldos + semRegisto, notas + semRegisto, avisos + semRegisto}},
        {"client with rows", c, kCliente,
         {extracto + semRegisto, saldos + ficha, notas + ficha, avisos + QStringLiteral("001|Cais")}},
        {"blank, gone and another's", c, kOutro,
         {extracto + ficha, saldos + QStringLiteral("009|"), notas + QStringLiteral("001|Cais do outro"),
          avisos + semRegisto}},
        {"supplier", f, kCliente,
         {extracto + QStringLiteral("001|Armazém"), saldos + semRegisto, notas + semRegisto}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(lidas(L::Ler(caso.tipo, caso.dono)), caso.esperado);
    }
}

// "&Fechar" leaves one row per listing not on the own address: the party's
// other rows go (also those of listings not listed), "000" is never written,
// a gone address is written back as it was, other parties keep theirs; the
// reader of the listings' address answers accordingly.
TEST_P(MoradasListagensTest, TheRewriteKeepsOnlyTheListingsOnAFurtherAddress)
{
    const MoradasDados::Tipo &c = MoradasDados::Clientes();
    const MoradasDados::Tipo &f = MoradasDados::Fornecedores();
    morada(c, kCliente, QStringLiteral("001"), QStringLiteral("Cais"));
    listagem(c, kCliente, QStringLiteral("001"), QStringLiteral("001"));
    listagem(c, kCliente, QStringLiteral("002"), QStringLiteral("000"));
    listagem(c, kCliente, QStringLiteral("003"), QStringLiteral("007"));
    listagem(c, kCliente, QStringLiteral("005"), QStringLiteral("001"));
    listagem(c, kOutro, QStringLiteral("001"), QStringLiteral("001"));
    listagem(f, kCliente, QStringLiteral("004"), QStringLiteral("001"));

    // As read, unchanged.
    L::Grava(c, kCliente, L::Ler(c, kCliente));
    EXPECT_EQ(guardadas(c), (QStringList{"0000000001|001|001", "0000000001|003|007", "0000000002|001|001"}));

    // The first on the own address, the second on a further one.
    QList<L::Listagem> listagens = L::Ler(c, kCliente);
    listagens[0].CodigoMorada = L::kMoradaDaFicha;
    listagens[1].CodigoMorada = QStringLiteral("001");
    L::Grava(c, kCliente, listagens);
    EXPECT_EQ(guardadas(c), (QStringList{"0000000001|002|001", "0000000001|003|007", "0000000002|001|001"}));
    EXPECT_EQ(Orbo::Morada_Listagem_str(QStringLiteral("C"), kCliente, QStringLiteral("001")), L::kMoradaDaFicha);
    EXPECT_EQ(Orbo::Morada_Listagem_str(QStringLiteral("C"), kCliente, QStringLiteral("002")), QStringLiteral("001"));

    // A supplier without changes: no row left.
    L::Grava(f, kCliente, L::Ler(f, kCliente));
    EXPECT_EQ(guardadas(f), QStringList());
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
}

// A statement that fails rolls the whole rewrite back: the party keeps the
// rows it had, the transaction is closed and the flag cleared.
TEST_P(MoradasListagensTest, AFailedRewriteLeavesTheRowsAsTheyWere)
{
    const MoradasDados::Tipo &c = MoradasDados::Clientes();
    listagem(c, kCliente, QStringLiteral("001"), QStringLiteral("001"));
    listagem(c, kCliente, QStringLiteral("002"), QStringLiteral("002"));
    const QStringList antes = guardadas(c);

    // The same listing twice: the party's unique key refuses the second.
    QList<L::Listagem> listagens = L::Ler(c, kCliente);
    listagens[1].CodigoListagem = listagens[0].CodigoListagem;
    EXPECT_THROW(L::Grava(c, kCliente, listagens), DatabaseError);
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
    EXPECT_EQ(guardadas(c), antes);

    // Without the table nothing is written, and the connection stays usable.
    executa(QStringLiteral("DROP TABLE ClientesMoradasListagens"));
    EXPECT_THROW(L::Grava(c, kCliente, L::Ler(c, kCliente)), DatabaseError);
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    EXPECT_EQ(lidas(L::Ler(c, kCliente)).first(), QStringLiteral("001|Extracto de Conta|000|Morada Definida na Ficha"));
}

// Party codes and descriptions are values: a quote or a LIKE wildcard in the
// code reaches no other party's rows, and every description shows as stored.
TEST_P(MoradasListagensTest, HostilePartyCodesAndDescriptionsAreValues)
{
    const MoradasDados::Tipo &c = MoradasDados::Clientes();
    const struct
    {
        QString dono;
        QString vizinho; // what a LIKE or a spliced quote would reach too
    } partes[] = {
        {QStringLiteral("O'Neil"), QStringLiteral("O''Neil")},
        {QStringLiteral("50%"), QStringLiteral("50xyz")},
        {QStringLiteral("a_b"), QStringLiteral("aXb")},
        {QStringLiteral("Ωμέγα 船"), QStringLiteral("?????? ?")},
    };
    for (const auto &p : partes) {
        SCOPED_TRACE(p.dono.toStdString());
        int i = 0;
        for (const QString &descricao : hostileTexts()) {
            const QString codigo = EDiv::Zerar(QString::number(++i), 3);
            morada(c, p.dono, codigo, descricao);
            morada(c, p.vizinho, codigo, QStringLiteral("do vizinho"));
        }
        listagem(c, p.vizinho, QStringLiteral("001"), QStringLiteral("001"));
        listagem(c, p.vizinho, QStringLiteral("002"), QStringLiteral("002"));

        QList<L::Listagem> listagens = L::Ler(c, p.dono);
        ASSERT_EQ(listagens.size(), 4);
        EXPECT_EQ(listagens[0].Morada, L::kSemRegisto);
        for (int n = 0; n < 4; ++n)
            listagens[n].CodigoMorada = EDiv::Zerar(QString::number(n + 2), 3);
        L::Grava(c, p.dono, listagens);
        const QStringList lidasDepois = lidas(L::Ler(c, p.dono));
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(lidasDepois[n].section(u'|', 3), hostileTexts()[n + 1]);
        L::Grava(c, p.dono, L::Ler(c, p.dono));
        EXPECT_EQ(lidas(L::Ler(c, p.dono)), lidasDepois);
        // The neighbour keeps its rows.
        const QRegularExpression doVizinho(u'^' + QRegularExpression::escape(p.vizinho) + QStringLiteral("\\|"));
        EXPECT_EQ(guardadas(c).filter(doVizinho),
                  (QStringList{p.vizinho + QStringLiteral("|001|001"), p.vizinho + QStringLiteral("|002|002")}));
        executa(QStringLiteral("DELETE FROM ClientesMoradas"));
        executa(QStringLiteral("DELETE FROM ClientesMoradasListagens"));
    }
}

WK_DB_ENGINES(MoradasListagensTest);

} // namespace
} // namespace wk
