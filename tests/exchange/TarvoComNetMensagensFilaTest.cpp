// Message and list records through the queue writer, on both engines: a
// record addressed to an entity is queued once, enciphered, under the
// receiver its builder found, with the type's description from the company;
// a record without a receiver, an empty list and a list the builder refuses
// queue nothing.
#include "common/EDiv.h"
#include "exchange/CampoRegistoError.h"
#include "exchange/RelatorioExportacao.h"
#include "exchange/TarvoComNet.h"
#include "platform/db/Recordset.h"
#include "support/BaseTarvoComNetTeste.h"
#include "FilaTesteBase.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Runs the queue writer on records built by hand. dadosPara fills in what the writer is given, and
// each test then reads the queue table back. It sets just the fields these types are tested with,
// so the other members of DadosFicheiro keep their defaults.
class TarvoComNetMensagensFilaTest : public FilaTesteBase<RegistoTesteBase>
{
protected:
    // What the export form hands the writer for a record of `tipo` to an
    // entity, with the free text "Chegada".
    static TarvoComNet::DadosFicheiro dadosPara(const char *tipo, const QString &entidade, const QString &cliFor,
                                                const QList<QStringList> &lista = {})
    {
        TarvoComNet::DadosFicheiro dados;
        dados.strTipoTrans = QString::fromLatin1(tipo);
        dados.strTexto = QStringLiteral("Chegada");
        dados.strCodigoEntidade = entidade;
        dados.strCliFor = cliFor;
        dados.lista = lista;
        return dados;
    }
};

TEST_P(TarvoComNetMensagensFilaTest, ARecordToAnEntityIsQueuedOnceAsItsBuilderWroteIt)
{
    // One case for each record shape. 254 is a 54-character prefix and one shared field of 200;
    // 354 has a description of 100 before the 200. In 4900 the text follows 47 characters, and
    // "Chegada" adds 7. The lists are a 44-character head, a line break and rows that each end in
    // one: 44 + 2 + 185 + 2 = 233 for 0005. The second row of 0006 has no text and is left out, so
    // just one row of 365 counts.
    const struct
    {
        const char *tipo;
        QString entidade;
        QString cliFor;
        QList<QStringList> lista;
        QString receptor;
        int comprimento;
    } casos[] = {
        {"1000", "CLI9", "C", {}, "abc", 254},
        {"1006", "DEL1", "D", {}, "dlg", 354},
        {"4900", "FOR1", "F", {}, "xyz", 47 + 7},
        {"0005", "FOR1", "F", {{"P1", "Gasóleo", "12,5"}}, "xyz", 233},
        {"0006", "CLI9", "C", {{"P1", "Gasóleo", "12,5"}, {"", "sem texto"}}, "abc", 44 + 2 + 365 + 2},
    };
    // The queue is not emptied between cases, so the count expected is a running total: 1 after
    // the first record, 5 after the last. A record queued twice would show up as one too many.
    int esperadas = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        TarvoComNet::DadosFicheiro dados = dadosPara(caso.tipo, caso.entidade, caso.cliFor, caso.lista);
        RelatorioExportacao relatorio;
        // ASSERT and not EXPECT: if nothing were queued, the query below would read the row of the
        // case before and report misleading differences.
        ASSERT_TRUE(TarvoComNet::instance().Gera_Ficheiro_bln(dados, {}, &relatorio))
            << relatorio.texto().toStdString() << relatorio.erro().description().toStdString();
        ++esperadas;
        EXPECT_EQ(filas(), esperadas);
        EXPECT_TRUE(relatorio.texto().endsWith(TarvoComNet::kProcessoConcluido + TarvoComNet::kFimLinha));
        EXPECT_EQ(relatorio.registo().size(), caso.comprimento);

        Recordset rs;
        // The highest NumRegisto comes first, so the row read is the one this case has just
        // queued.
        ASSERT_TRUE(rs.open(tcn->db(),
                            QStringLiteral("SELECT Emissor, Receptor, Tipo, Conteudo FROM FicheirosEnviar "
                                           "ORDER BY NumRegisto DESC")));
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.text(QStringLiteral("Emissor")), QStringLiteral("EMP1"));
        EXPECT_EQ(rs.text(QStringLiteral("Receptor")), caso.receptor);
        EXPECT_EQ(rs.text(QStringLiteral("Tipo")), dados.strTipoTrans);
        // The stored content is enciphered, so it is deciphered before it is compared with the
        // plain record kept in the report.
        EXPECT_EQ(EDiv::instance().Decrypt_Novo(rs.text(QStringLiteral("Conteudo"))), relatorio.registo());
    }
    // The message carries the type's description the company keeps.
    TarvoComNet::DadosFicheiro dados = dadosPara("1000", QStringLiteral("CLI9"), QStringLiteral("C"));
    // The leading space belongs to the value: in 1000 the text and the description are joined with
    // nothing between them, so "Chegada" and " Aviso" give "Chegada Aviso".
    executa(QStringLiteral("UPDATE TarvoComNet_TiposTransaccoes SET DescricaoEnvia = ? WHERE Codigo = ?"),
            {QStringLiteral(" Aviso"), QStringLiteral("1000")});
    RelatorioExportacao relatorio;
    ASSERT_TRUE(TarvoComNet::instance().Gera_Ficheiro_bln(dados, {}, &relatorio));
    // The shared field starts at 54 and is padded to 200 characters, hence the trim before
    // comparing.
    EXPECT_EQ(relatorio.registo().mid(54).trimmed(), QStringLiteral("Chegada Aviso"));
}

TEST_P(TarvoComNetMensagensFilaTest, WithoutAReceiverOrRowsOrWithARefusedValueNothingIsQueued)
{
    // The cases end in two different ways. The first four give no receiver or no rows, which the
    // writer reports as a record without data. In the last, 21 digits do not fit the 20 characters
    // of sub-item 2, and the list is refused with an error instead of being cut.
    const struct
    {
        const char *nome;
        const char *tipo;
        QString entidade;
        QString cliFor;
        QList<QStringList> lista;
        QString falha; // the reason the writer reports; empty: "Registo sem Dados"
    } casos[] = {
        {"a quote in the entity's code", "4900", "' OR 1=1 --", "C", {}, ""},
        {"a lower-case kind", "1001", "CLI9", "c", {}, ""},
        {"a client without an exchange code", "1000", "CLI0", "C", {}, ""},
        {"an empty list", "0005", "CLI9", "C", {}, ""},
        {"a list whose sub-item 2 does not fit", "0006", "CLI9", "C", {{"P1", "x", QString(21, u'9')}},
         CampoRegistoError(QString(21, u'9'), 20).mensagem()},
    };
    // The client exists but is inserted with no exchange code, which tells this case apart from a
    // code that finds nobody.
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES (?, ?)"),
            {QStringLiteral("CLI0"), QStringLiteral("Sem código de troca")});
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TarvoComNet::DadosFicheiro dados = dadosPara(caso.tipo, caso.entidade, caso.cliFor, caso.lista);
        RelatorioExportacao relatorio;
        EXPECT_FALSE(TarvoComNet::instance().Gera_Ficheiro_bln(dados, {}, &relatorio));
        // Since no case may queue anything, the total stays at 0 through the whole loop.
        EXPECT_EQ(filas(), 0);
        // An empty `falha` selects the check for missing data: its message last in the text and
        // the report marked red. Otherwise the report must have failed with exactly the builder's
        // message.
        if (caso.falha.isEmpty()) {
            EXPECT_TRUE(relatorio.texto().endsWith(TarvoComNet::kRegistoSemDados + TarvoComNet::kFimLinha));
            EXPECT_TRUE(relatorio.vermelho());
        } else {
            EXPECT_TRUE(relatorio.falhou());
            EXPECT_EQ(relatorio.erro().description(), caso.falha);
        }
    }
}

// A TEST_P suite has no runs until it is instantiated; this gives it one for each database engine.
WK_DB_ENGINES(TarvoComNetMensagensFilaTest);

} // namespace
} // namespace wk
