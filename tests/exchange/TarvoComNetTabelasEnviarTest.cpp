// The marked tables sent to the service as XML files (9009), on both engines:
// the products' stock brought up to date before they go, each known table's
// columns in order, the pictures file, the automatic requests a table
// refuses, and the queue's answer as the result.
#include "data/SaldoProduto_SP.h"
#include "exchange/TarvoComNet.h"
#include "platform/Money.h"
#include "platform/PrivateFiles.h"
#include "platform/db/Recordset.h"
#include "support/TemporariosProprios.h"
#include "FilaTesteBase.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace wk {
namespace {

// Marks four products for one client, each with its own stock, and reads the outcome in three
// places: the marked rows, the queue's attachments and the XML files in the temporary folder. The
// helpers turn each of them into one short text, so a failed comparison shows the whole state.
class TarvoComNetTabelasEnviarTest : public FilaTesteBase<RegistoTesteBase>
{
protected:
    // The files written and read are this test's own, whatever other test
    // processes write into the temporary folder meanwhile.
    TemporariosProprios temporarios;

    void SetUp() override
    {
        FilaTesteBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SaldoProduto_SP::RegistaProcedimentos();
        // The error number comes first in the text. The three strings are filled in by a single
        // arg call, so a percent sign followed by a digit inside a message is not taken for a
        // place to fill.
        registaRelatos([](long numero, const QString &titulo, const QString &opcao, const QString &descricao) {
            return QStringLiteral("%1|%2|%3|%4").arg(numero).arg(titulo, opcao, descricao);
        });
        // Marked rows under "ProdutosCLI9": Existencia -1 (stock 7), 5
        // (stock 3), 4 (stock -2) and 3 (stock 3); P1 has pictures.
        const struct
        {
            const char *codigo;
            // The marked quantity, which the send compares with the stock that the movement below
            // produces. P2 and P3 are marked above their stock, P4 exactly at it, and P1 with -1,
            // which the send leaves alone.
            const char *existencia;
            const char *movimento; // AfectaStk
            const char *quantidade;
        } produtos[] = {{"P1", "-1", "E+", "7"}, {"P2", "5", "E+", "3"}, {"P3", "4", "E-", "2"}, {"P4", "3", "E+", "3"}};
        for (const auto &p : produtos) {
            const QString codigo = QString::fromLatin1(p.codigo);
            executa(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao) VALUES (?, ?)"),
                    {codigo, QStringLiteral("Produto ") + codigo});
            executa(QStringLiteral("INSERT INTO MovProduto (Codigo, Armazem, AfectaStk, QuantNormal) VALUES (?, ?, ?, ?)"),
                    {codigo, QStringLiteral("01"), QString::fromLatin1(p.movimento),
                     QVariant::fromValue(Money::fromText(QString::fromLatin1(p.quantidade)))});
            // The key joins the table name and the client's code, the reverse of the order used
            // for the order-taking program's key.
            executa(QStringLiteral("INSERT INTO TarvoComNetTabelasEnviarRegistos (Chave, Codigo, Accao, Descricao, "
                                   "PrecoVenda, Existencia, LimiteMinimo, Bonus) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("ProdutosCLI9"), codigo, QStringLiteral("A"), QStringLiteral("Produto ") + codigo,
                     QVariant::fromValue(Money::fromText(QStringLiteral("1234.5"))),
                     QVariant::fromValue(Money::fromText(QString::fromLatin1(p.existencia))),
                     QVariant::fromValue(Money::fromText(QStringLiteral("10"))),
                     QVariant::fromValue(Money::fromText(QStringLiteral("2")))});
        }
        // The lengths are given because the first picture holds a zero byte, at which a plain C
        // string would end. Only P1 gets pictures, so the pictures file must have a single row.
        executa(QStringLiteral("UPDATE Produtos SET FotoWeb = ?, FotoWeb1 = ? WHERE Codigo = ?"),
                {QByteArray("\x89PNG\x00\x01", 6), QByteArray("\x89PNG", 4), QStringLiteral("P1")});
    }
    void TearDown() override
    {
        // Takes away the static replacement builder, so that a test which set one does not change
        // the sends of the next.
        TarvoComNet::setConstrutorTeste(QStringLiteral("9009"), {});
        FilaTesteBase::TearDown();
    }

    // Every row of the key marked again under `chave`.
    void marcaComo(const QString &chave)
    {
        // The first parameter is the new key, selected as a constant, and the second picks the
        // rows to copy. Existencia is not copied, so the new rows carry none of the marked
        // quantities.
        executa(QStringLiteral("INSERT INTO TarvoComNetTabelasEnviarRegistos (Chave, Codigo, Accao, Descricao, "
                               "PrecoVenda, LimiteMinimo, Bonus) SELECT ?, Codigo, Accao, Descricao, PrecoVenda, "
                               "LimiteMinimo, Bonus FROM TarvoComNetTabelasEnviarRegistos WHERE Chave = ?"),
                {chave, QStringLiteral("ProdutosCLI9")});
    }

    QString existencias()
    {
        Recordset rs;
        // The order by code makes the text independent of the order in which an engine returns the
        // rows.
        EXPECT_TRUE(rs.open(company(), QStringLiteral("SELECT Codigo, Existencia FROM TarvoComNetTabelasEnviarRegistos "
                                                      "WHERE Chave = ? ORDER BY Codigo"),
                            {QStringLiteral("ProdutosCLI9")}));
        QStringList lista;
        for (; !rs.isEOF(); rs.moveNext())
            lista << rs.text(0) + u'=' + rs.money(QStringLiteral("Existencia")).toString(0);
        return lista.join(u',');
    }

    // The queued 9009 rows: attachment name, then whether the attachment is
    // byte for byte the file left in the temporary folder.
    QString fila()
    {
        Recordset rs;
        // NumRegisto puts the rows in the order they were queued, so the result also tells which
        // file went first.
        EXPECT_TRUE(rs.open(tcn->db(), QStringLiteral("SELECT Tipo, NomeFicheiro1, Anexo1 FROM FicheirosEnviar "
                                                      "ORDER BY NumRegisto")));
        QStringList lista;
        for (; !rs.isEOF(); rs.moveNext()) {
            const QString nome = rs.text(QStringLiteral("NomeFicheiro1"));
            QFile ficheiro(QDir(PrivateFiles::temporaryFolder()).filePath(nome));
            // A file that is missing or cannot be opened counts as different and ends in ≠, the
            // same as one whose bytes do not match the attachment.
            const bool igual = ficheiro.open(QIODevice::ReadOnly)
                               && ficheiro.readAll() == rs.value(QStringLiteral("Anexo1")).toByteArray();
            lista << rs.text(QStringLiteral("Tipo")) + u'|' + nome + (igual ? QStringLiteral("|=") : QStringLiteral("|≠"));
        }
        return lista.join(u',');
    }

    // The column names of an XML file's schema, in order, and the value of
    // `atributo` in each row ("-" where the row has none).
    static QString colunas(const QString &nome, const QString &atributo = {}, QStringList *valores = nullptr)
    {
        QFile ficheiro(QDir(PrivateFiles::temporaryFolder()).filePath(nome));
        // A missing file gives a text that can be no column list, so the caller's comparison fails
        // and shows the reason.
        if (!ficheiro.open(QIODevice::ReadOnly))
            return QStringLiteral("sem ficheiro");
        QXmlStreamReader xml(&ficheiro);
        QStringList nomes;
        // readNextStartElement answers false at each closing tag too, not just at the end of the
        // document. The second condition keeps the loop going past those, and the check inside
        // skips them, so elements at any depth are visited. A parse error makes atEnd true and
        // ends the loop.
        while (xml.readNextStartElement() || !xml.atEnd()) {
            if (!xml.isStartElement())
                continue;
            if (xml.qualifiedName() == u"s:AttributeType") {
                // A column whose name cannot serve as an XML attribute has its real name in
                // rs:name; name is the fallback for the others.
                const QString rsNome = xml.attributes().value(QStringLiteral("rs:name")).toString();
                nomes << (rsNome.isEmpty() ? xml.attributes().value(QStringLiteral("name")).toString() : rsNome);
            } else if (xml.qualifiedName() == u"z:row" && valores) {
                // Values are appended and the list is not cleared, so callers pass a fresh one.
                // "-" keeps a row without the attribute apart from one with an empty value.
                const auto a = xml.attributes();
                *valores << (a.hasAttribute(atributo) ? a.value(atributo).toString() : QStringLiteral("-"));
            }
        }
        return nomes.join(u',');
    }

};

TEST_P(TarvoComNetTabelasEnviarTest, ProductsGoWithTheirStockAndTheirPictures)
{
    // An older file of the same name lies in the folder beforehand. The send must replace it,
    // since neither the queued attachment nor the columns read below could come from its contents.
    QFile antigo(QDir(PrivateFiles::temporaryFolder()).filePath(QStringLiteral("Produtos.xml")));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();

    EXPECT_TRUE(TarvoComNet::instance().Enviar_Tabela_Para_TARVO_bln(QStringLiteral("Produtos"), QStringLiteral("CLI9"),
                                                                      false));
    EXPECT_EQ(relatos.join(u'\n'), QString());
    // -1 stays; 5 with a stock of 3 becomes 3; 4 with -2 becomes 0; 3 stays.
    EXPECT_EQ(existencias(), QStringLiteral("P1=-1,P2=3,P3=0,P4=3"));
    // Two records are queued, first the table and then the pictures, each with the same bytes as
    // the file left in the folder.
    EXPECT_EQ(fila(), QStringLiteral("9009|Produtos.xml|=,9009|ProdutosImagens.xml|="));

    QStringList existencia;
    EXPECT_EQ(colunas(QStringLiteral("Produtos.xml"), QStringLiteral("Existencia"), &existencia),
              QStringLiteral("EntidadeDestino,Accao,Codigo,Descricao,OutroDescritivo,PrecoVenda,Desc1,Desc2,Desc3,"
                             "TaxaIVA,IvaIncluido,PromoPreco,PromoDesc1,PromoDataInicial,PromoDataFinal,Existencia,"
                             "PrecoPublico,Categoria"));
    // The file shows the same quantities as the marked rows after the send, so the stock has to be
    // refreshed before the file is written.
    EXPECT_EQ(existencia.join(u','), QStringLiteral("-1,3,0,3"));
    QStringList entidade;
    // The column list is not needed here, only the values: each row is addressed to the client's
    // exchange identity abc and not to its code CLI9.
    colunas(QStringLiteral("Produtos.xml"), QStringLiteral("EntidadeDestino"), &entidade);
    EXPECT_EQ(entidade.join(u','), QStringLiteral("abc,abc,abc,abc"));
    QStringList imagens;
    EXPECT_EQ(colunas(QStringLiteral("ProdutosImagens.xml"), QStringLiteral("Codigo"), &imagens),
              QStringLiteral("Codigo,Imagem,ImagemReduzida"));
    EXPECT_EQ(imagens.join(u','), QStringLiteral("P1"));
    for (const QString &nome : {QStringLiteral("Produtos.xml"), QStringLiteral("ProdutosImagens.xml")}) {
        QFile ficheiro(QDir(PrivateFiles::temporaryFolder()).filePath(nome));
        ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
        // The line feeds read from the file become CR LF before the comparison with the reference
        // text.
        comparaComReferencia(QString::fromUtf8(ficheiro.readAll()).replace(u'\n', QStringLiteral("\r\n")),
                             // The schema part gives each engine's catalogue types.
                             QStringLiteral("9009_") + engine() + u'_' + nome);
    }
}

TEST_P(TarvoComNetTabelasEnviarTest, EachKnownTableHasItsColumnsAndAnyOtherSendsNothing)
{
    const struct
    {
        // The name in lower case checks that a table is recognised whatever its case, while the
        // file and the attachment keep the spelling the caller used.
        QString tabela;
        QString colunas;
    } casos[] = {
        {QStringLiteral("clientes"), QStringLiteral("Accao,Codigo,Descricao,Contribuinte")},
        {QStringLiteral("TabBonusPatamares"),
         QStringLiteral("EntidadeDestino,Codigo,LimiteMinimo,LimiteMaximo,BonusQuantidade")},
        {QStringLiteral("TarvoComNetTabPortes"),
         QStringLiteral("Produto,Descricao,Localizacao,TipoTransporte,Preco,IvaIncluido,TaxaIva")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tabela.toStdString());
        marcaComo(caso.tabela + QStringLiteral("CLI9"));
        // The queue is emptied in each round, so fila() shows only the record of the table at
        // hand.
        ASSERT_TRUE(tcn->db().execute(QStringLiteral("DELETE FROM FicheirosEnviar")));
        EXPECT_TRUE(TarvoComNet::instance().Enviar_Tabela_Para_TARVO_bln(caso.tabela, QStringLiteral("CLI9"), false));
        EXPECT_EQ(colunas(caso.tabela + QStringLiteral(".xml")), caso.colunas);
        EXPECT_EQ(fila(), QStringLiteral("9009|") + caso.tabela + QStringLiteral(".xml|="));
    }
    ASSERT_TRUE(tcn->db().execute(QStringLiteral("DELETE FROM FicheirosEnviar")));
    // Rows are marked for Fornecedores on purpose: the refusal then comes from the table not being
    // a known one, and not from a lack of rows to send.
    marcaComo(QStringLiteral("FornecedoresCLI9"));
    EXPECT_FALSE(TarvoComNet::instance().Enviar_Tabela_Para_TARVO_bln(QStringLiteral("Fornecedores"),
                                                                       QStringLiteral("CLI9"), false));
    // A key without marked rows: no file, nothing queued.
    EXPECT_FALSE(TarvoComNet::instance().Enviar_Tabela_Para_TARVO_bln(QStringLiteral("Clientes"),
                                                                       QStringLiteral("FOR1"), false));
    // The queue was emptied before the two refused sends, so a count of zero covers both; neither
    // of them shows an error box either.
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(relatos.join(u'\n'), QString());
}

TEST_P(TarvoComNetTabelasEnviarTest, AutomaticRequestsAndTheQueuesAnswer)
{
    // Automatico "N" closes this key to automatic requests alone: the last send below passes false
    // for the third argument and goes out with the same row in place.
    executa(QStringLiteral("INSERT INTO TarvoComNetTabelasEnviar (Chave, Automatico) VALUES (?, ?)"),
            {QStringLiteral("ProdutosCLI9"), QStringLiteral("N")});
    EXPECT_FALSE(TarvoComNet::instance().Enviar_Tabela_Para_TARVO_bln(QStringLiteral("Produtos"), QStringLiteral("CLI9"),
                                                                       true));
    EXPECT_EQ(filas(), 0);
    // Untouched when refused.
    EXPECT_EQ(existencias(), QStringLiteral("P1=-1,P2=5,P3=4,P4=3"));

    // A queue that takes nothing: nothing was sent.
    TarvoComNet::setConstrutorTeste(QStringLiteral("9009"),
                                    [](TarvoComNet &, TarvoComNet::DadosFicheiro &) { return QString(); });
    EXPECT_FALSE(TarvoComNet::instance().Enviar_Tabela_Para_TARVO_bln(QStringLiteral("Produtos"), QStringLiteral("CLI9"),
                                                                       false));
    EXPECT_EQ(filas(), 0);
    // With the real builder back, the same call succeeds and queues two records, which shows that
    // the false before it came from the empty answer.
    TarvoComNet::setConstrutorTeste(QStringLiteral("9009"), {});
    EXPECT_TRUE(TarvoComNet::instance().Enviar_Tabela_Para_TARVO_bln(QStringLiteral("Produtos"), QStringLiteral("CLI9"),
                                                                      false));
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(relatos.join(u'\n'), QString());
}

// A failure after the table file was queued shows the error box and keeps
// the result of what went.
TEST_P(TarvoComNetTabelasEnviarTest, AFailureAfterTheTableFileWentKeepsItSent)
{
    // The pictures need this column and the table file does not, so the failure falls between the
    // two: Produtos.xml is already queued when the reading of the pictures breaks.
    executa(QStringLiteral("ALTER TABLE Produtos DROP COLUMN FotoWeb1"));
    // The result stays true because the table file went, even though the pictures did not follow.
    EXPECT_TRUE(TarvoComNet::instance().Enviar_Tabela_Para_TARVO_bln(QStringLiteral("Produtos"), QStringLiteral("CLI9"),
                                                                      false));
    EXPECT_EQ(fila(), QStringLiteral("9009|Produtos.xml|="));
    ASSERT_EQ(relatos.size(), 1);
    // The number before this part and the description after it come from the failure itself, so
    // only the fixed middle is compared, with a bar on either side.
    EXPECT_TRUE(relatos.first().contains(QStringLiteral("|TarvoComNet|Enviar Tabela para TARVO|")))
        << relatos.first().toStdString();
}

// Each engine gets its own run of the tests above, which is why the XML references carry the
// engine's name.
WK_DB_ENGINES(TarvoComNetTabelasEnviarTest);

} // namespace
} // namespace wk
