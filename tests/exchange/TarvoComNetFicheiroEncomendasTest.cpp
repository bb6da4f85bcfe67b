// The orders to suppliers: 0001 (and 0011) from an order, 0003 from a
// requisition, on both engines, against reference records, with the
// lengths and positions the receiver reads, what leaves a record empty or
// refuses it, Null and hostile values; and 0001 queued by the queue writer.
#include "common/EDiv.h"
#include "data/DatabaseError.h"
#include "exchange/CampoRegistoError.h"
#include "exchange/RelatorioExportacao.h"
#include "exchange/TarvoComNet.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/BaseTarvoComNetTeste.h"
#include "support/HostileInputs.h"

#include "EncomendaTesteApoio.h"
#include "RegistoTesteBase.h"

#include <QDateTime>

namespace wk {
namespace {

class TarvoComNetFicheiroEncomendasTest : public RegistoTesteBase
{
protected:
    void SetUp() override
    {
        RegistoTesteBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        executa(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, UnidadeCompra) VALUES (?, ?, ?)"),
                {"P1", "Cabo de aço", "CX"});
        // Order 0000000007 to FOR1: two product lines, a line of another kind
        // and a line of another order between them.
        executa(QStringLiteral("INSERT INTO ForMovEnc (Numenc, CodFornece, DataPedido, Descricao, Morada, Local, "
                               "CodPostal, Deferencia, Contribuinte, Observa, Utilizador, Armazem) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {"0000000007", "FOR1", "2026-12-15", "Reboques do Sado, SA", "Doca Seca, 3", "Setúbal", "2900-001",
                 "Exmos. Srs.", "502345678", "Entregar no cais 2", "01", "001"});
        const QString linha = QStringLiteral(
            "INSERT INTO ForLinEnc (Numenc, TipoMov, CodProduto, Descricao, Quantidade, DescC1, DescC2, DescC3, "
            "IvaTabCompra, IvaTaxaCompra, UnidadeCompra, Observa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        executa(linha, {"0000000007", "P", "P1", "Cabo de aço", dinheiro("1234.5"), dinheiro("5"), dinheiro("0"),
                        dinheiro("2.5"), "2", dinheiro("23"), "CX", "Urgente: antes da maré alta de sexta"});
        executa(linha, {"0000000007", "T", "X9", "Texto", dinheiro("1"), dinheiro("0"), dinheiro("0"),
                        dinheiro("0"), "", dinheiro("0"), "", ""});
        executa(linha, {"0000000008", "P", "P8", "De outra", dinheiro("8"), dinheiro("0"), dinheiro("0"),
                        dinheiro("0"), "", dinheiro("0"), "", ""});
        executa(linha, {"0000000007", "P", "P2", "Manilha", dinheiro("3"), dinheiro("0"), dinheiro("0"),
                        dinheiro("0"), "1", dinheiro("6"), "UN", ""});
        // Requisition RQ/00000003/2026 of two rows: the first names FOR1,
        // the second another supplier.
        const QString requisicao = QStringLiteral(
            "INSERT INTO ReqPedidos (TipoSTK, NumSTK, AnoSTK, Fornece, datasys, Utilizador, Produto, Descricao, "
            "Quantidade, PrecoCompra, DescC1, DescC2, DescC3, IvaTabC, IvaTxC) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        executa(requisicao, {"RQ", "00000003", "2026", "FOR1", QDateTime(QDate(2026, 12, 5), QTime(9, 15)), "02",
                             "P1", "Cabo de aço", dinheiro("10"), dinheiro("1234.5"), dinheiro("5"), dinheiro("0"),
                             dinheiro("0"), "2", dinheiro("23")});
        executa(requisicao, {"RQ", "00000003", "2026", "OUTRO", QDateTime(QDate(2026, 12, 6), QTime(9, 15)), "03",
                             "P7", "Sem ficha", dinheiro("2"), dinheiro("0.5"), dinheiro("0"), dinheiro("0"),
                             dinheiro("0"), "1", dinheiro("6")});
    }

    static TarvoComNet &tcn() { return TarvoComNet::instance(); }

    struct Saida
    {
        QString registo, emissor, receptor, numero;
    };
    // The builder of `codigo` for the number, type and year, the sender
    // " EMP1 " and the receiver "antes", as the queue writer hands them.
    static Saida constroi(const QString &codigo, const QString &numero, const QString &tipo = QString(),
                          const QString &ano = QString())
    {
        Saida s{QString(), QStringLiteral(" EMP1 "), QStringLiteral("antes"), numero};
        if (codigo == u"0001")
            s.registo = tcn().Ficheiro_0001_str(s.emissor, s.receptor, tipo, s.numero, ano);
        else if (codigo == u"0011")
            s.registo = tcn().Ficheiro_0011_str(s.emissor, s.receptor, tipo, s.numero, ano);
        else
            s.registo = tcn().Ficheiro_0003_str(s.emissor, s.receptor, tipo, s.numero, ano);
        return s;
    }
};

TEST_P(TarvoComNetFicheiroEncomendasTest, AnOrderToASupplierIsItsHeaderItsProductLinesAndZeroTotals)
{
    const Saida s = constroi(QStringLiteral("0001"), QStringLiteral(" 0000000007 "));
    comparaComReferencia(s.registo, QStringLiteral("0001-encomenda.txt"));

    // 697 + 2 + n x (685 + 2) + 90, n + 1 CR LF pairs and none at the end.
    EXPECT_EQ(s.registo.size(), 697 + 2 + 2 * 687 + 90);
    EXPECT_EQ(s.registo.count(QStringLiteral("\r\n")), 3);
    EXPECT_TRUE(s.registo.endsWith(totaisZero()));
    // The caller's variables as the header holds them; the supplier's code.
    EXPECT_EQ(s.emissor, QStringLiteral("EMP1"));
    EXPECT_EQ(s.numero, QStringLiteral("0000000007"));
    EXPECT_EQ(s.receptor, QStringLiteral("xyz"));

    const QStringList l = linhas(s.registo);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(em(l[0], 31, 4), QStringLiteral("0001"));
    EXPECT_EQ(em(l[0], 35, 10), QStringLiteral("0000000007"));
    EXPECT_EQ(em(l[0], 290, 20), QString(19, u' ') + u'0');
    EXPECT_EQ(em(l[0], 622, 2), QStringLiteral("FN"));
    EXPECT_EQ(em(l[0], 624, 50).trimmed(), QStringLiteral("Encomenda ao Fornecedor"));
    // No price; quantity and discounts as the receiver reads them; the
    // remark's first 20 characters.
    EXPECT_EQ(em(l[1], 86, 20), QStringLiteral("1,234.5000").rightJustified(20));
    EXPECT_EQ(em(l[1], 106, 20), QStringLiteral("0.0000").rightJustified(20));
    EXPECT_EQ(em(l[1], 126, 10), QStringLiteral("5.00").rightJustified(10));
    EXPECT_EQ(em(l[1], 158, 10), QStringLiteral("23.00").rightJustified(10));
    EXPECT_EQ(em(l[1], 408, 20), QStringLiteral("Urgente: antes da ma"));
    EXPECT_EQ(em(l[1], 628, 20), QStringLiteral("0.0000").rightJustified(20));
    EXPECT_EQ(em(l[2], 1, 15).trimmed(), QStringLiteral("P2"));

    // 0011: the same record but for the code at 31 to 34.
    const Saida onze = constroi(QStringLiteral("0011"), QStringLiteral("0000000007"));
    ASSERT_EQ(onze.registo.size(), s.registo.size());
    EXPECT_EQ(em(onze.registo, 31, 4), QStringLiteral("0011"));
    EXPECT_EQ(onze.registo.left(30) + onze.registo.mid(34), s.registo.left(30) + s.registo.mid(34));
}

TEST_P(TarvoComNetFicheiroEncomendasTest, WhatLeavesAnOrderRecordEmptyShortOrWithoutReceiver)
{
    executa(QStringLiteral("INSERT INTO ForMovEnc (Numenc, CodFornece) VALUES (?, ?)"), {"0000000020", "FOR1"});
    executa(QStringLiteral("INSERT INTO Fornece (Codigo, Descricao) VALUES (?, ?)"), {"FOR2", "Sem código"});
    executa(QStringLiteral("INSERT INTO ForMovEnc (Numenc, CodFornece) VALUES (?, ?)"), {"0000000021", "FOR2"});
    executa(QStringLiteral("INSERT INTO ForMovEnc (Numenc, CodFornece) VALUES (?, ?)"), {"0000000022", "FOR404"});
    executa(QStringLiteral("INSERT INTO ForMovEnc (Numenc) VALUES (?)"), {"0000000023"});
    const struct
    {
        const char *nome;
        const char *numero;
        int comprimento;
        const char *receptor;
    } casos[] = {
        {"an order the company does not hold", "0000000099", 0, "antes"},
        {"an order without product lines", "0000000020", 697 + 2 + 90, "xyz"},
        {"a supplier without exchange code", "0000000021", 697 + 2 + 90, ""},
        {"a supplier the company does not hold", "0000000022", 697 + 2 + 90, ""},
        {"an order without supplier", "0000000023", 697 + 2 + 90, ""},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Saida s = constroi(QStringLiteral("0001"), QString::fromLatin1(caso.numero));
        EXPECT_EQ(s.registo.size(), caso.comprimento);
        EXPECT_EQ(s.receptor, QString::fromLatin1(caso.receptor));
        if (caso.comprimento > 0) {
            EXPECT_TRUE(s.registo.endsWith(QStringLiteral("\r\n") + totaisZero()));
        }
    }
}

// A number longer than its field would find the order by one number and
// its lines by another: it is refused before any reading, nothing changed.
TEST_P(TarvoComNetFicheiroEncomendasTest, AnOrderNumberLongerThanItsFieldIsRefused)
{
    executa(QStringLiteral("INSERT INTO ForMovEnc (Numenc, CodFornece) VALUES (?, ?)"), {"000000000712", "FOR1"});
    for (const QString &numero : {QStringLiteral("000000000712"), QStringLiteral("' OR 1=1 --")}) {
        SCOPED_TRACE(numero.toStdString());
        QString emissor = QStringLiteral(" EMP1 "), receptor = QStringLiteral("antes"), variavel = numero;
        EXPECT_THROW(tcn().Ficheiro_0001_str(emissor, receptor, QString(), variavel, QString()), CampoRegistoError);
        EXPECT_EQ(receptor, QStringLiteral("antes"));
        EXPECT_EQ(variavel, numero);
    }
    // Ten characters after trimming fit.
    EXPECT_FALSE(constroi(QStringLiteral("0001"), QStringLiteral("  0000000007  ")).registo.isEmpty());
}

// Columns a row leaves unset are blanks and zeros, in the header as in the
// lines, whatever a line that failed before left in the slots; a
// requisition without time stamp (Null) has a blank date.
TEST_P(TarvoComNetFicheiroEncomendasTest, UnsetColumnsAreBlanksAndZeros)
{
    tcn().strLinLote = QStringLiteral("sobra");
    executa(QStringLiteral("INSERT INTO ForMovEnc (Numenc, CodFornece) VALUES (?, ?)"), {"0000000030", "FOR1"});
    executa(QStringLiteral("INSERT INTO ForLinEnc (Numenc, TipoMov) VALUES (?, ?)"), {"0000000030", "P"});
    executa(QStringLiteral("INSERT INTO ReqPedidos (TipoSTK, NumSTK, AnoSTK, Fornece) VALUES (?, ?, ?, ?)"),
            {"RQ", "00000030", "2026", "FOR1"});
    const QList<Saida> saidas{constroi(QStringLiteral("0001"), QStringLiteral("0000000030")),
                              constroi(QStringLiteral("0003"), QStringLiteral("00000030"), QStringLiteral("RQ"),
                                       QStringLiteral("2026"))};
    for (const Saida &s : saidas) {
        const QStringList l = linhas(s.registo);
        ASSERT_EQ(l.size(), 3);
        SCOPED_TRACE(em(l[0], 31, 4).toStdString());
        EXPECT_EQ(em(l[0], 21, 10), QString(10, u' '));
        EXPECT_EQ(em(l[0], 341, 100), QString(100, u' '));
        EXPECT_EQ(em(l[1], 1, 85), QString(85, u' '));
        EXPECT_EQ(em(l[1], 86, 20), QStringLiteral("0.0000").rightJustified(20));
        EXPECT_EQ(em(l[1], 126, 10), QStringLiteral("0.00").rightJustified(10));
        EXPECT_EQ(em(l[1], 158, 10), QStringLiteral("0.00").rightJustified(10));
        EXPECT_EQ(em(l[1], 408, 20), QString(20, u' '));
        EXPECT_EQ(em(l[1], 468, 20), QString(20, u' '));
    }
}

TEST_P(TarvoComNetFicheiroEncomendasTest, ARequisitionIsAnOrderToTheSupplierOfItsFirstRow)
{
    const Saida s = constroi(QStringLiteral("0003"), QStringLiteral("00000003"), QStringLiteral("RQ"),
                             QStringLiteral("2026"));
    comparaComReferencia(s.registo, QStringLiteral("0003-requisicao.txt"));
    EXPECT_EQ(s.registo.size(), 697 + 2 + 2 * 687 + 90);
    EXPECT_TRUE(s.registo.endsWith(totaisZero()));
    EXPECT_EQ(s.receptor, QStringLiteral("xyz"));
    EXPECT_EQ(s.numero, QStringLiteral("00000003"));

    const QStringList l = linhas(s.registo);
    ASSERT_EQ(l.size(), 4);
    // The first row's date year first, its user; the supplier's own row.
    EXPECT_EQ(em(l[0], 21, 10), QStringLiteral("2026-12-05"));
    EXPECT_EQ(em(l[0], 31, 4), QStringLiteral("0003"));
    EXPECT_EQ(em(l[0], 45, 10).trimmed(), QStringLiteral("FOR1"));
    EXPECT_EQ(em(l[0], 55, 50).trimmed(), QStringLiteral("Reboques do Sado, SA"));
    EXPECT_EQ(em(l[0], 441, 20).trimmed(), QStringLiteral("02"));
    EXPECT_EQ(em(l[0], 624, 50).trimmed(), QStringLiteral("Encomenda ao Fornecedor (Req.)"));
    // The purchase price in both price fields, the product's purchase unit;
    // a product the company does not hold has none.
    EXPECT_EQ(em(l[1], 106, 20), QStringLiteral("1,234.5000").rightJustified(20));
    EXPECT_EQ(em(l[1], 628, 20), QStringLiteral("1,234.5000").rightJustified(20));
    EXPECT_EQ(em(l[1], 168, 20).trimmed(), QStringLiteral("CX"));
    EXPECT_EQ(em(l[2], 1, 15).trimmed(), QStringLiteral("P7"));
    EXPECT_EQ(em(l[2], 168, 20), QString(20, u' '));

    // One query finds a requisition by its whole number, which the record
    // and the caller's variable then carry cut to 10.
    executa(QStringLiteral("INSERT INTO ReqPedidos (TipoSTK, NumSTK, AnoSTK, Fornece, Produto) VALUES (?, ?, ?, ?, ?)"),
            {"RQ", "RQ-2026-000042", "2026", "FOR1", "P1"});
    const Saida longa = constroi(QStringLiteral("0003"), QStringLiteral("RQ-2026-000042"), QStringLiteral("RQ"),
                                 QStringLiteral("2026"));
    EXPECT_EQ(em(longa.registo, 35, 10), QStringLiteral("RQ-2026-00"));
    EXPECT_EQ(longa.numero, QStringLiteral("RQ-2026-00"));
    EXPECT_EQ(linhas(longa.registo).size(), 3);
}

TEST_P(TarvoComNetFicheiroEncomendasTest, WhatLeavesARequisitionRecordEmptyOrWithoutHeader)
{
    executa(QStringLiteral("INSERT INTO ReqPedidos (TipoSTK, NumSTK, AnoSTK, Fornece, Produto, Quantidade) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {"RQ", "00000004", "2026", "FOR404", "P1", dinheiro("1")});
    executa(QStringLiteral("INSERT INTO ReqPedidos (TipoSTK, NumSTK, AnoSTK, Produto) VALUES (?, ?, ?, ?)"),
            {"RQ", "00000005", "2026", "P1"});
    const struct
    {
        const char *nome;
        const char *tipo, *numero, *ano;
        int comprimento;
    } casos[] = {
        {"another year", "RQ", "00000003", "2025", 0},
        {"another type", "RX", "00000003", "2026", 0},
        {"a number that is a condition", "RQ", "' OR 1=1 --", "2026", 0},
        {"a supplier the company does not hold", "RQ", "00000004", "2026", 687 + 90},
        {"no supplier", "RQ", "00000005", "2026", 687 + 90},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Saida s = constroi(QStringLiteral("0003"), QString::fromLatin1(caso.numero),
                                 QString::fromLatin1(caso.tipo), QString::fromLatin1(caso.ano));
        EXPECT_EQ(s.registo.size(), caso.comprimento);
        EXPECT_EQ(s.receptor, QStringLiteral("antes"));
    }
}

// Texts of every kind keep their fields' widths: one "?" for each
// character the record's code page lacks; a supplier code that reads as a
// condition finds no supplier.
TEST_P(TarvoComNetFicheiroEncomendasTest, HostileTextsKeepTheirFields)
{
    const QString insere = QStringLiteral("INSERT INTO ForMovEnc (Numenc, CodFornece, Descricao, Observa) "
                                          "VALUES (?, ?, ?, ?)");
    const QString linha = QStringLiteral("INSERT INTO ForLinEnc (Numenc, TipoMov, CodProduto, Descricao, "
                                         "Observa) VALUES (?, ?, ?, ?, ?)");
    int n = 40;
    for (const HostileInput &hostil : hostileInputs()) {
        SCOPED_TRACE(hostil.name);
        const QString numero = QStringLiteral("00000000%1").arg(n++);
        executa(insere, {numero, "' OR 1=1 --", hostil.text, hostil.text});
        executa(linha, {numero, "P", "P1", hostil.text, hostil.text});
        const Saida s = constroi(QStringLiteral("0001"), numero);
        const QStringList l = linhas(s.registo);
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(l[0].size(), 697);
        EXPECT_EQ(l[1].size(), 685);
        EXPECT_EQ(l[2], totaisZero());
        EXPECT_EQ(s.receptor, QString());
        EXPECT_EQ(em(l[0], 45, 10), QStringLiteral("' OR 1=1 -"));
        const QString registado = TarvoComNet::TextoRegisto_str(hostil.text);
        EXPECT_EQ(em(l[0], 55, 50), registado.left(50).leftJustified(50));
        EXPECT_EQ(em(l[0], 341, 100), registado.left(100).leftJustified(100));
        EXPECT_EQ(em(l[1], 16, 70), registado.left(70).leftJustified(70));
        EXPECT_EQ(em(l[1], 408, 20), registado.left(20).leftJustified(20));
    }
    EXPECT_EQ(TarvoComNet::TextoRegisto_str(QStringLiteral("Ωμέγα 船")), QStringLiteral("????? ?"));
}

// A failing read is the caller's: the builder throws and returns nothing.
TEST_P(TarvoComNetFicheiroEncomendasTest, AClosedConnectionThrows)
{
    Orbo::connPrincipal()->close();
    for (const QString &codigo : {QStringLiteral("0001"), QStringLiteral("0003")}) {
        SCOPED_TRACE(codigo.toStdString());
        EXPECT_THROW(constroi(codigo, QStringLiteral("00000003"), QStringLiteral("RQ"), QStringLiteral("2026")),
                     DatabaseError);
    }
}

// Through the queue writer, the dispatch table's 0001 queues one row to the
// supplier whose content is the record the builder makes; a number too long
// for its field queues nothing and the report gives the reason.
TEST_P(TarvoComNetFicheiroEncomendasTest, TheQueueWriterQueuesAnOrderToItsSupplier)
{
    BaseTarvoComNetTeste troca(server(), adminLogin(), adminPassword(), isPostgres());
    ASSERT_TRUE(troca.cria());
    ASSERT_TRUE(troca.aponta(company(), QStringLiteral("EMP1"), QStringLiteral("500000000"), QStringLiteral("SEDE")));
    const QString esperado = constroi(QStringLiteral("0001"), QStringLiteral("0000000007")).registo;

    TarvoComNet::DadosFicheiro dados;
    dados.strTipoTrans = QStringLiteral("0001");
    dados.strNumeroDOC = QStringLiteral(" 0000000007");
    RelatorioExportacao relatorio;
    ASSERT_TRUE(tcn().Gera_Ficheiro_bln(dados, {}, &relatorio)) << relatorio.texto().toStdString();
    EXPECT_EQ(relatorio.registo(), esperado);

    Recordset fila;
    ASSERT_TRUE(fila.open(troca.db(), QStringLiteral("SELECT Emissor, Receptor, NumDocumento, Tipo, Conteudo "
                                                     "FROM FicheirosEnviar")));
    ASSERT_FALSE(fila.isEOF());
    EXPECT_EQ(fila.text("Emissor") + u'|' + fila.text("Receptor") + u'|' + fila.text("NumDocumento") + u'|'
                  + fila.text("Tipo"),
              QStringLiteral("EMP1|xyz|0000000007|0001"));
    EXPECT_EQ(EDiv::instance().Decrypt_Novo(fila.text("Conteudo")), esperado);
    fila.moveNext();
    EXPECT_TRUE(fila.isEOF()) << "one row";
    fila.close();

    // Too long a number: nothing queued, and the report says why.
    dados = TarvoComNet::DadosFicheiro();
    dados.strTipoTrans = QStringLiteral("0001");
    dados.strNumeroDOC = QStringLiteral("000000000712");
    RelatorioExportacao recusa;
    EXPECT_FALSE(tcn().Gera_Ficheiro_bln(dados, {}, &recusa));
    EXPECT_TRUE(recusa.falhou());
    EXPECT_EQ(recusa.erro().description(),
              QStringLiteral("O valor \"000000000712\" não cabe no campo de 10 caracteres do registo."));
    EXPECT_EQ(troca.db().scalar(QStringLiteral("SELECT COUNT(*) FROM FicheirosEnviar")).toLongLong(), 1);
}

WK_DB_ENGINES(TarvoComNetFicheiroEncomendasTest);

} // namespace
} // namespace wk
