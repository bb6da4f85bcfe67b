// The records of the exchange network (9000, 9002, 9003, 9009 to 9012), on
// both engines: whole records against their reference, each field at its
// position, the request's code kept in TarvoComNet_Config, the partner's
// receiver by kind, the service's texts, and hostile texts.
#include "common/Clock.h"
#include "common/Session.h"
#include "exchange/TarvoComNet.h"
#include "support/HostileInputs.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace wk {
namespace {

using Servico = QString (TarvoComNet::*)(QString &, QString &, const QString &);

// A row pairs the code expected at position 20 of a record with a member pointer to its builder,
// so the loops below can call the four alike. The table's order is also the order of these records
// in rede.txt, so a row added or moved here changes that reference.
const struct
{
    const char *codigo;
    Servico construtor;
    bool textoEmCampo; // 9009, 9010: the text in a field of 50
} kServico[] = {
    {"9009", &TarvoComNet::Ficheiro_9009_str, true},
    {"9010", &TarvoComNet::Ficheiro_9010_str, true},
    {"9011", &TarvoComNet::Ficheiro_9011_str, false},
    {"9012", &TarvoComNet::Ficheiro_9012_str, false},
};

class TarvoComNetRedeTest : public RegistoTesteBase
{
protected:
    void SetUp() override
    {
        RegistoTesteBase::SetUp();
        // A skip or fatal failure in the base ends only the base's SetUp, so it has to be asked
        // for here before the configuration and the Session are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The fixed day is what the 9009 to 9012 records carry as 2024-03-01; with the running
        // clock neither the reference nor the expected heads could match.
        Clock::setFixed(QDateTime(QDate(2024, 3, 1), QTime(9, 5, 3)));
        // The UPDATE has no WHERE and relies on the base having left a configuration row. The nine
        // digits fill positions 70 to 78 of the 9000 record.
        executa(QStringLiteral("UPDATE TarvoComNet_Config SET Contribuinte = ?"), {QStringLiteral("501234567")});
        Session &sessao = Session::instance();
        // Session is shared by the whole process, so both names are kept before they are
        // overwritten and TearDown puts them back.
        nomes = {sessao.strNomeEmpresa, sessao.strNomeEmpresaListagens};
        sessao.strNomeEmpresa = QStringLiteral("Empresa X");
        sessao.strNomeEmpresaListagens = QStringLiteral("Empresa X");
    }
    void TearDown() override
    {
        Session::instance().strNomeEmpresa = nomes.first;
        Session::instance().strNomeEmpresaListagens = nomes.second;
        Clock::clearFixed();
        RegistoTesteBase::TearDown();
    }

    QString codigoTMP()
    {
        // Without a WHERE one row's value is enough, because the request writes the same code into
        // every configuration row.
        return company().scalar(QStringLiteral("SELECT CodigoTMP FROM TarvoComNet_Config")).toString();
    }

    // Gives 9002 and 9003 one call shape, since both builders take the same parameters. The
    // builders expect the receiver before the number, the reverse of the order here. Both are
    // passed on by reference so that the tests can see what was written back.
    static QString identificacao(bool fornecedor, QString &numero, QString &receptor, const QString &texto,
                                 const QString &entidade, const QString &cliFor)
    {
        QString e = QStringLiteral("EMP1");
        TarvoComNet &t = TarvoComNet::instance();
        return fornecedor ? t.Ficheiro_9003_str(e, receptor, numero, texto, entidade, cliFor)
                          : t.Ficheiro_9002_str(e, receptor, numero, texto, entidade, cliFor);
    }

    std::pair<QString, QString> nomes;
};

TEST_P(TarvoComNetRedeTest, EachCodeWritesItsRecordAsTheReferenceHasIt)
{
    // Seven records are gathered in a fixed order: 9000, 9002, 9003, then the four services. The
    // reference is one text, so the order counts as much as the contents.
    QStringList registos;
    QString e = QStringLiteral("EMP1"), r, numero = QStringLiteral("123");
    registos << TarvoComNet::instance().Ficheiro_9000_str(e, r, numero);
    for (bool fornecedor : {false, true}) {
        QString n = QStringLiteral("1"), receptor;
        registos << identificacao(fornecedor, n, receptor, QStringLiteral("Olá,\r\nsomos a Empresa X."),
                                  fornecedor ? QStringLiteral("FOR1") : QStringLiteral("CLI9"),
                                  fornecedor ? QStringLiteral("F") : QStringLiteral("C"));
    }
    for (const auto &servico : kServico) {
        // Sender and receiver are declared anew in each round because the builders take them by
        // reference and may write to them.
        QString emissor = QStringLiteral("EMP1"), receptor;
        registos << (TarvoComNet::instance().*servico.construtor)(emissor, receptor, QStringLiteral("Produtos"));
    }
    comparaComReferencia(registos.join(TarvoComNet::kFimLinha), QStringLiteral("rede.txt"));
}

TEST_P(TarvoComNetRedeTest, TheNetworkCodeRequestGoesFromAndToTheServiceAndKeepsTheCode)
{
    // Sender and receiver start with values other than 0000, so finding 0000 in them afterwards
    // proves that the builder replaced them.
    QString emissor = QStringLiteral("EMP1"), receptor = QStringLiteral("abc"), numero = QStringLiteral("123");
    // A second configuration row, so that a code kept in only one of them would give a count of 1
    // instead of 2 below.
    executa(QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo) VALUES (?)"), {QStringLiteral("OUTRA")});
    const QString registo = TarvoComNet::instance().Ficheiro_9000_str(emissor, receptor, numero);
    // The fields add up to 279: sender 10, receiver 10, code 50, taxpayer number 9 and two names
    // of 100.
    EXPECT_EQ(registo.size(), 279);
    EXPECT_EQ(emissor, QStringLiteral("0000"));
    EXPECT_EQ(receptor, QStringLiteral("0000"));
    // The caller's number becomes ten X while the record and CodigoTMP hold 123, so the code must
    // be used before the variable is overwritten.
    EXPECT_EQ(numero, QStringLiteral("XXXXXXXXXX"));
    EXPECT_EQ(registo.left(70), QStringLiteral("0000      0000      123") + QString(47, u' '));
    EXPECT_EQ(registo.mid(70, 9), QStringLiteral("501234567"));
    EXPECT_EQ(registo.mid(79, 100), QStringLiteral("Empresa X").leftJustified(100));
    EXPECT_EQ(registo.mid(179), QStringLiteral("Empresa X").leftJustified(100));
    // Every row of the configuration keeps the code.
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM TarvoComNet_Config WHERE CodigoTMP = ?"),
                               {QStringLiteral("123")}).toInt(), 2);

    // The whole code is kept, whatever its field holds of it; a quote is a value.
    const QString longo = QString(60, u'7') + QStringLiteral("' OR 1=1 --");
    // The number has to be set again, as the first call left the X's in it. The new one has 71
    // characters: the record shows the first 50, all sevens, and the table keeps the 71.
    numero = longo;
    const QString cortado = TarvoComNet::instance().Ficheiro_9000_str(emissor, receptor, numero);
    EXPECT_EQ(cortado.mid(20, 50), longo.left(50));
    EXPECT_EQ(cortado.size(), 279);
    EXPECT_EQ(codigoTMP(), longo);
}

TEST_P(TarvoComNetRedeTest, TheIdentificationGoesToTheClientOrSupplierByKind)
{
    // A client with the delegate's code and an identity of its own: a lookup that ignored the kind
    // would answer "cli" where the "D" case expects an empty receiver.
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, ID_TarvoComNet) VALUES (?, ?, ?)"),
            {QStringLiteral("DEL1"), QStringLiteral("Cliente com o código do delegado"), QStringLiteral("cli")});
    const struct
    {
        const char *nome;
        QString entidade;
        QString cliFor;
        QString receptor;
    } casos[] = {
        {"a client", "CLI9", "C", "abc"},
        {"no kind: a client", "CLI9", "", "abc"},
        {"a supplier", "FOR1", "F", "xyz"},
        {"a delegate has none", "DEL1", "D", ""},
        {"a lower-case kind has none", "CLI9", "c", ""},
        {"a code of another kind's table", "FOR1", "C", ""},
        {"a quote in the code", "' OR 1=1 --", "C", ""},
    };
    // The spaces at both ends and the line break must come through unchanged, so trimming the text
    // would fail the comparison below.
    const QString texto = QStringLiteral("  Linha 1\r\nLinha 2  ");
    for (const auto &caso : casos) {
        for (bool fornecedor : {false, true}) {
            SCOPED_TRACE(std::string(caso.nome) + (fornecedor ? " 9003" : " 9002"));
            // The receiver starts as "antes" to show that an entity without an identity empties it
            // rather than leaving the earlier value.
            QString numero = QStringLiteral("DOC1"), receptor = QStringLiteral("antes");
            const QString registo = identificacao(fornecedor, numero, receptor, texto, caso.entidade, caso.cliFor);
            EXPECT_EQ(receptor, caso.receptor);
            EXPECT_EQ(numero, QStringLiteral("XXXXXXXXXX"));
            // The head before the text is 81 characters: 10 for the sender, 10 for the receiver, 9
            // for the taxpayer number, 50 for the name and 2 for CR LF. An empty receiver still
            // takes its ten spaces.
            EXPECT_EQ(registo, QStringLiteral("EMP1      ") + caso.receptor.leftJustified(10)
                                   + QStringLiteral("501234567") + QStringLiteral("Empresa X").leftJustified(50)
                                   + QStringLiteral("\r\n") + texto);
        }
    }
    // Without an entity code: nothing, the number and receiver as they came.
    for (bool fornecedor : {false, true}) {
        // An entity code of spaces counts as none, and it must be turned away before either
        // reference is written.
        QString numero = QStringLiteral("DOC1"), receptor = QStringLiteral("antes");
        EXPECT_EQ(identificacao(fornecedor, numero, receptor, texto, QStringLiteral("  "), QStringLiteral("C")),
                  QString());
        EXPECT_EQ(numero, QStringLiteral("DOC1"));
        EXPECT_EQ(receptor, QStringLiteral("antes"));
    }
}

TEST_P(TarvoComNetRedeTest, TextsToTheServiceCarryTheDayAndTheirText)
{
    const QString nome60 = QStringLiteral("TabelaDeProdutosComUmNomeMuitoComprido") + QString(22, u'Z');
    ASSERT_EQ(nome60.size(), 60);
    for (const auto &servico : kServico) {
        SCOPED_TRACE(servico.codigo);
        TarvoComNet &t = TarvoComNet::instance();
        QString emissor = QStringLiteral("EMP1"), receptor = QStringLiteral("abc");
        const QString vazio = (t.*servico.construtor)(emissor, receptor, QString());
        EXPECT_EQ(receptor, QStringLiteral("0000"));
        EXPECT_EQ(emissor, QStringLiteral("EMP1"));
        // The head takes 34 characters: 10 + 10 for the identities, 4 for the code and 10 for the
        // day.
        const QString cabeca =
            QStringLiteral("EMP1      0000      ") + QString::fromLatin1(servico.codigo) + QStringLiteral("2024-03-01");
        EXPECT_EQ(vazio, servico.textoEmCampo ? cabeca + QString(50, u' ') : cabeca);
        // With a field the 60 characters are cut to 50 and the CR LF goes with the rest; as free
        // text the name and its line break stay whole.
        const QString comNome = (t.*servico.construtor)(emissor, receptor, nome60 + QStringLiteral("\r\n"));
        EXPECT_EQ(comNome, cabeca + (servico.textoEmCampo ? nome60.left(50) : nome60 + QStringLiteral("\r\n")));
        // A company without an exchange code sends nothing.
        QString semCodigo = QStringLiteral("  "), intacto = QStringLiteral("antes");
        EXPECT_EQ((t.*servico.construtor)(semCodigo, intacto, QStringLiteral("x")), QString());
        EXPECT_EQ(intacto, QStringLiteral("antes"));
    }
}

TEST_P(TarvoComNetRedeTest, HostileTextsKeepEveryFieldsWidth)
{
    for (const QString &texto : hostileTexts()) {
        SCOPED_TRACE(texto.left(20).toStdString());
        Session::instance().strNomeEmpresa = texto;
        Session::instance().strNomeEmpresaListagens = texto;
        QString e = QStringLiteral("EMP1"), r, numero = texto;
        EXPECT_EQ(TarvoComNet::instance().Ficheiro_9000_str(e, r, numero).size(), 279);
        EXPECT_EQ(codigoTMP(), texto);
        QString n, receptor;
        // With an empty text the record is just its head, so comparing it with the first 81
        // characters of the other shows that the text neither moves nor widens the head.
        EXPECT_EQ(identificacao(false, n, receptor, texto, QStringLiteral("CLI9"), QStringLiteral("C")).left(81),
                  identificacao(false, n, receptor, QString(), QStringLiteral("CLI9"), QStringLiteral("C")));
        QString emissor = QStringLiteral("EMP1");
        // 84 is the head of 34 and the field of 50, whatever the text's own length. The 9011
        // record has no field, so its text is read from position 34 to the end.
        EXPECT_EQ(TarvoComNet::instance().Ficheiro_9009_str(emissor, receptor, texto).size(), 84);
        EXPECT_EQ(TarvoComNet::instance().Ficheiro_9011_str(emissor, receptor, texto).mid(34),
                  TarvoComNet::TextoRegisto_str(texto));
    }
}

// A TEST_P body runs only through an instantiation, so another parameterised fixture needs a line
// like this of its own.
WK_DB_ENGINES(TarvoComNetRedeTest);

} // namespace
} // namespace wk
