// The product table of a client's order-taking program (5019), on both
// engines: the prices without and with VAT as the VAT table and Medic say,
// the lines' positions, the configured statement run read-only and as one
// SELECT, the rows that keep the table from going, and the queue's answer.
#include "common/Session.h"
#include "exchange/TarvoComNet.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QSqlDatabase>
#include "FilaTesteBase.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Amounts go from text straight to Money, so 12.5 or 123 reaches the database without passing
// through a binary floating-point number.
Money m(const char *texto) { return Money::fromText(QString::fromLatin1(texto)); }

// Sets up one client's product table with four products whose price rules differ, and catches
// progress steps and error boxes as text. Tests change the configured row through configura and
// read the outcome from the queue, from relatos and from progresso.
class TarvoComNetTabelaEncoTCNTest : public FilaTesteBase<RegistoTesteBase>
{
protected:
    void SetUp() override
    {
        FilaTesteBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registaRelatos();
        // Each progress step is kept as caption, text and value joined by bars; the last number is
        // dropped, so the expected list does not depend on it.
        registaProgresso([](const QString &legenda, const QString &texto, int valor, int) {
            return legenda + u'|' + texto + u'|' + QString::number(valor);
        });
        // The user code is process-wide state: it is saved here and restored in TearDown, and "01"
        // must match the UtilConfGeral row written below for the price list to apply.
        utilizador = Session::instance().strCodigoUtilizador;
        Session::instance().strCodigoUtilizador = QStringLiteral("01");
        // The user's prices: list 1; discounts 1 to 3 the product's.
        executa(QStringLiteral("DELETE FROM UtilConfGeral WHERE Utilizador = ?"), {QStringLiteral("01")});
        executa(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador, Precario, PVP, Descontos, Desconto1, "
                               "Desconto2, Desconto3) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("01"), QStringLiteral("P"), QStringLiteral("1"), QStringLiteral("P"),
                 QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        // The two VAT rows share the rate of 23 and differ in Incluido. A price of 123 is
        // therefore read as 100 plus VAT under table 1 and becomes 151.29 with VAT under table 2.
        executa(QStringLiteral("INSERT INTO TabIva (Codigo, Descricao, Taxa, Incluido) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("1"), QStringLiteral("Incluído"), QVariant::fromValue(m("23")), 1});
        executa(QStringLiteral("INSERT INTO TabIva (Codigo, Descricao, Taxa, Incluido) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("2"), QStringLiteral("Acrescido"), QVariant::fromValue(m("23")), 0});
        const struct
        {
            // A1 and A2 carry no Medic mark and differ by VAT table. A3 and A4 are marked, have a
            // purchase rate of 6 and sit in tables 2 and 1, so equal prices for them show that the
            // table's Incluido plays no part.
            const char *codigo, *tabela, *taxa, *medic, *compra, *preco;
        } produtos[] = {
            {"A1", "1", "23", "0", "0", "123"},
            {"A2", "2", "23", "0", "0", "123"},
            {"A3", "2", "23", "1", "6", "106"},
            {"A4", "1", "23", "1", "6", "106"},
        };
        for (const auto &p : produtos)
            executa(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, IvaTabVenda, IvaTaxaVenda, Medic, "
                                   "IvaTaxaCompra, PrecoVenda1) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {QString::fromLatin1(p.codigo), QStringLiteral("Gasóleo ") + QString::fromLatin1(p.codigo),
                     QString::fromLatin1(p.tabela), QVariant::fromValue(m(p.taxa)), QString::fromLatin1(p.medic),
                     QVariant::fromValue(m(p.compra)), QVariant::fromValue(m(p.preco))});
        // The discounts of 100 and 12.5 go to A1 alone and the third is left unset, which gives a
        // field filled to its width, a padded one and a zero in the same line.
        executa(QStringLiteral("UPDATE Produtos SET DescontoVenda1 = ?, DescontoVenda2 = ? WHERE Codigo = ?"),
                {QVariant::fromValue(m("100")), QVariant::fromValue(m("12.5")), QStringLiteral("A1")});
        configura(QStringLiteral("SIM"), kSelect);
    }
    void TearDown() override
    {
        // The replacement builder is static and would reach the next test; an empty one takes it
        // away, also after a test that never set it.
        TarvoComNet::setConstrutorTeste(QStringLiteral("5019"), {});
        Session::instance().strCodigoUtilizador = utilizador;
        FilaTesteBase::TearDown();
    }

    // Leaves the configuration with a single row, as the table is emptied first. Its key is the
    // client's code followed by the table name, the two arguments a send is called with.
    void configura(const QString &activo, const QString &select)
    {
        executa(QStringLiteral("DELETE FROM TarvoComNetTabelasEnviar_EncoTCN"));
        executa(QStringLiteral("INSERT INTO TarvoComNetTabelasEnviar_EncoTCN (Chave, Activo, SelectEnviar) "
                               "VALUES (?, ?, ?)"),
                {QStringLiteral("CLI9Produtos"), activo, select});
    }

    // The body of the one queued 5019 record, deciphered: its lines after
    // the head line.
    QStringList linhasEnviadas()
    {
        QStringList linhas;
        // The replacement builder stands where the 5019 record would be made and receives the
        // finished body in strTexto, which lets the test read the lines without undoing the record
        // itself.
        TarvoComNet::setConstrutorTeste(QStringLiteral("5019"),
                                        [&linhas](TarvoComNet &, TarvoComNet::DadosFicheiro &d) {
                                            // The body ends in CR LF, so splitting leaves an empty
                                            // last element: four products give five entries.
                                            linhas = d.strTexto.split(QStringLiteral("\r\n"));
                                            d.strReceptor = d.strCodigoEntidade;
                                            // The answer must not be empty, because an empty
                                            // record counts as nothing queued and the send would
                                            // return false.
                                            return QStringLiteral("x");
                                        });
        EXPECT_TRUE(TarvoComNet::instance().Enviar_Tabela_Para_EncoTCN_bln(QStringLiteral("CLI9"),
                                                                            QStringLiteral("Produtos")));
        return linhas;
    }

    // ORDER BY ties line i to product i, which the comparison by index needs. Price and discounts
    // are not among the columns although they appear in the lines, so they must come from
    // elsewhere than this statement.
    static inline const QString kSelect =
        QStringLiteral("SELECT Codigo, Descricao, IvaTabVenda, IvaTaxaVenda, IvaTaxaCompra, Medic FROM Produtos "
                       "ORDER BY Codigo");
    QString utilizador;
};

TEST_P(TarvoComNetTabelaEncoTCNTest, PricesWithoutAndWithVatStandAtTheirPositions)
{
    const QStringList linhas = linhasEnviadas();
    // The size is asserted rather than expected because the loop below reads four lines by index.
    ASSERT_EQ(linhas.size(), 5) << linhas.join(u'\n').toStdString(); // four lines and what follows the last CR LF
    comparaComReferencia(linhas.join(QStringLiteral("\r\n")), QStringLiteral("5019_Pro.txt"));
    EXPECT_EQ(linhas.last(), QString());
    const struct
    {
        // Without VAT, 123 / 1.23 gives 100.00 for A1; with it, 123 × 1.23 gives 151.29 for A2.
        // For the Medic products the rate is 6, so 106 / 1.06 gives 100.00.
        const char *codigo, *semIva, *comIva, *descontos;
        QString tabela;
    } esperadas[] = {
        // Included at 23; a discount of 100 fills its six characters.
        {"A1", "100.00", "123.00", "100.00 12.50  0.00", QStringLiteral("1")},
        {"A2", "123.00", "151.29", "  0.00  0.00  0.00", QStringLiteral("2")}, // added at 23
        // Medic: the purchase rate 6, whatever Incluido says.
        {"A3", "100.00", "106.00", "  0.00  0.00  0.00", QStringLiteral("2")},
        {"A4", "100.00", "106.00", "  0.00  0.00  0.00", QStringLiteral("1")},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(esperadas[i].codigo);
        const QString &l = linhas.at(i);
        // 135 is the sum of the widths checked below: 5 + 10 + 15 + 50 + 15 + 15 + 18 + 1 + 6. The
        // width is asserted first, since a shorter line would shift the later positions.
        ASSERT_EQ(l.size(), 135);
        EXPECT_EQ(l.left(5), QStringLiteral("<Pro>"));
        // The line names the client by its exchange identity, abc, and not by the code CLI9 that
        // the caller gave.
        EXPECT_EQ(l.mid(5, 10), QStringLiteral("abc       "));
        EXPECT_EQ(l.mid(15, 15), QString::fromLatin1(esperadas[i].codigo).leftJustified(15));
        EXPECT_EQ(l.mid(30, 50), (QStringLiteral("Gasóleo ") + QString::fromLatin1(esperadas[i].codigo)).leftJustified(50));
        EXPECT_EQ(l.mid(80, 15), QString::fromLatin1(esperadas[i].semIva).rightJustified(15));
        EXPECT_EQ(l.mid(95, 15), QString::fromLatin1(esperadas[i].comIva).rightJustified(15));
        // Three discounts of six characters each, aligned to the right and with no separator: A1's
        // 100.00 touches the start of the field that follows it.
        EXPECT_EQ(l.mid(110, 18), QString::fromLatin1(esperadas[i].descontos));
        EXPECT_EQ(l.mid(128, 1), esperadas[i].tabela);
        // The rate in the line is the sale rate of 23 for the Medic products too, although their
        // prices were worked out at 6.
        EXPECT_EQ(l.mid(129, 6), QStringLiteral("    23"));
    }
    // The order of the steps is part of what is checked, and the closing step with value -1 comes
    // last; the error test further down expects that same step after a failure.
    EXPECT_EQ(progresso, (QStringList{"Enviando dados para EncoTCN -> (abc)||0",
                                      "Enviando dados para EncoTCN -> (abc)|Tabela de Produtos|1",
                                      "Enviando dados para EncoTCN -> (abc)|Enviando Ficheiros|2",
                                      "Enviando dados para EncoTCN -> (abc)|Fim de Envio|5",
                                      "Enviando dados para EncoTCN -> (abc)||-1"}))
        << progresso.join(u'\n').toStdString();
    EXPECT_EQ(relatos.join(u'\n'), QString());
}

TEST_P(TarvoComNetTabelaEncoTCNTest, QueuedToTheClientsIdentityAndTheQueuesAnswerIsTheResult)
{
    // The name is given in lower case while the configured key holds "Produtos", so the table has
    // to be found without regard to case on both engines.
    ASSERT_TRUE(TarvoComNet::instance().Enviar_Tabela_Para_EncoTCN_bln(QStringLiteral("CLI9"),
                                                                        QStringLiteral("produtos")));
    EXPECT_EQ(filas(), 1);
    Recordset rs;
    ASSERT_TRUE(rs.open(tcn->db(), QStringLiteral("SELECT Tipo, Receptor FROM FicheirosEnviar")));
    EXPECT_EQ(rs.text(0) + u'|' + rs.text(1).trimmed(), QStringLiteral("5019|abc"));

    // A builder that returns an empty record stands for a queue that takes nothing. The send must
    // answer false, and the row count stays at the 1 left by the first send.
    TarvoComNet::setConstrutorTeste(QStringLiteral("5019"),
                                    [](TarvoComNet &, TarvoComNet::DadosFicheiro &) { return QString(); });
    EXPECT_FALSE(TarvoComNet::instance().Enviar_Tabela_Para_EncoTCN_bln(QStringLiteral("CLI9"),
                                                                         QStringLiteral("Produtos")));
    EXPECT_EQ(filas(), 1);
}

TEST_P(TarvoComNetTabelaEncoTCNTest, WhatKeepsTheTableFromGoing)
{
    executa(QStringLiteral("INSERT INTO TarvoComNetTabelasEnviar_EncoTCN (Chave, Activo, SelectEnviar) VALUES (?, ?, ?)"),
            {QStringLiteral("CLI9Clientes"), QStringLiteral("sim"), kSelect});
    executa(QStringLiteral("INSERT INTO TarvoComNetTabelasEnviar_EncoTCN (Chave, Activo, SelectEnviar) VALUES (?, ?, ?)"),
            {QStringLiteral("CLI9Nada; DROP TABLE Produtos"), QStringLiteral("SIM"), kSelect});
    const struct
    {
        const char *caso;
        QString activo, cliente, tabela;
    } casos[] = {
        {"blank client", QStringLiteral("SIM"), QStringLiteral("  "), QStringLiteral("Produtos")},
        {"client without exchange identity", QStringLiteral("SIM"), QStringLiteral("SEMID"), QStringLiteral("Produtos")},
        {"inactive", QStringLiteral("NAO"), QStringLiteral("CLI9"), QStringLiteral("Produtos")},
        {"empty Activo", QString(), QStringLiteral("CLI9"), QStringLiteral("Produtos")},
        {"a table other than products", QStringLiteral("SIM"), QStringLiteral("CLI9"), QStringLiteral("Clientes")},
        {"no table of the company", QStringLiteral("SIM"), QStringLiteral("CLI9"), QStringLiteral("Nada; DROP TABLE Produtos")},
    };
    // SEMID exists as a client but gets no ID_TarvoComNet, so its case is about the missing
    // identity and not about an unknown code.
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES (?, ?)"),
            {QStringLiteral("SEMID"), QStringLiteral("Sem identidade")});
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        configura(caso.activo, kSelect);
        EXPECT_FALSE(TarvoComNet::instance().Enviar_Tabela_Para_EncoTCN_bln(caso.cliente, caso.tabela));
    }
    EXPECT_EQ(filas(), 0);
    // These refusals are silent: no error box appears, unlike the refused statements in the next
    // test.
    EXPECT_EQ(relatos.join(u'\n'), QString());
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM Produtos")).toInt(), 4);
}

TEST_P(TarvoComNetTabelaEncoTCNTest, TheConfiguredStatementOnlyReads)
{
    // The last case begins with a harmless SELECT, so looking at the first word alone would let
    // its UPDATE through; the first case puts the write after the full, valid statement.
    const struct
    {
        const char *caso;
        QString select;
    } casos[] = {
        {"a second statement", kSelect + QStringLiteral("; DELETE FROM Produtos")},
        {"a write", QStringLiteral("DELETE FROM Produtos")},
        {"a write behind a select", QStringLiteral("SELECT 1; UPDATE Produtos SET Descricao = 'x'")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The reports pile up from case to case, and the comparison below is with a list of
        // exactly one.
        relatos.clear();
        configura(QStringLiteral("SIM"), caso.select);
        EXPECT_FALSE(TarvoComNet::instance().Enviar_Tabela_Para_EncoTCN_bln(QStringLiteral("CLI9"),
                                                                             QStringLiteral("Produtos")));
        EXPECT_EQ(relatos, QStringList{QStringLiteral("TarvoComNet|Enviar Tabela para TARVO|")
                                       + TarvoComNet::kConsultaRecusada});
    }
    // Counting by description catches both kinds of write: a DELETE would lower the count, and the
    // UPDATE to 'x' would leave rows that no longer match the pattern.
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM Produtos WHERE Descricao LIKE ?"),
                               {QStringLiteral("Gasóleo%")}).toInt(),
              4);
    EXPECT_EQ(filas(), 0);
}

// A statement whose rows lack a column the line needs: the error box names
// it and nothing is queued.
TEST_P(TarvoComNetTabelaEncoTCNTest, AMissingColumnShowsTheErrorBox)
{
    // Only IvaTaxaCompra is left out compared with kSelect, so the column named in the error box
    // can be no other.
    configura(QStringLiteral("SIM"), QStringLiteral("SELECT Codigo, Descricao, IvaTabVenda, IvaTaxaVenda, Medic "
                                                    "FROM Produtos"));
    EXPECT_FALSE(TarvoComNet::instance().Enviar_Tabela_Para_EncoTCN_bln(QStringLiteral("CLI9"),
                                                                         QStringLiteral("Produtos")));
    EXPECT_EQ(relatos, QStringList{QStringLiteral("TarvoComNet|Enviar Tabela para TARVO|IvaTaxaCompra")});
    EXPECT_EQ(filas(), 0);
    // The closing step must come after a failure as well, or the progress display would stay open.
    EXPECT_EQ(progresso.last(), QStringLiteral("Enviando dados para EncoTCN -> (abc)||-1"));
}

// The connection the statement runs on refuses writes on either engine,
// whatever a statement would try.
TEST_P(TarvoComNetTabelaEncoTCNTest, AReadOnlyConnectionRefusesWrites)
{
    std::shared_ptr<Connection> leitura;
    ASSERT_TRUE(Orbo::Abre_Connexao_Local(leitura));
    // A QSqlDatabase is a handle: this copy and the Connection share one underlying connection, so
    // making the copy read-only also binds the statements run through leitura.
    QSqlDatabase db = leitura->sqlDatabase();
    ErrorInfo erro;
    ASSERT_TRUE(leitura->dialect().makeReadOnly(db, &erro)) << erro.description().toStdString();
    // The read comes first to show that the connection still works; otherwise the refused writes
    // below could come from a connection that does nothing at all.
    EXPECT_EQ(leitura->scalar(QStringLiteral("SELECT COUNT(*) FROM Produtos")).toInt(), 4);
    EXPECT_FALSE(leitura->executeQuietly(QStringLiteral("DELETE FROM Produtos")));
    EXPECT_FALSE(leitura->executeQuietly(QStringLiteral("UPDATE Produtos SET Descricao = ?"), {QStringLiteral("x")}));
    // The reading connection is closed before the rows are counted through the company's own one,
    // which shows what the database really holds.
    Orbo::Fecha_Conneccao(leitura);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM Produtos WHERE Descricao LIKE ?"),
                               {QStringLiteral("Gasóleo%")}).toInt(),
              4);
}

WK_DB_ENGINES(TarvoComNetTabelaEncoTCNTest);

} // namespace
} // namespace wk
