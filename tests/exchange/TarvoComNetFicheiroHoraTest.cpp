// The time-stamped records 5014, 5016, 5019, 5020, 5025 and the text to a
// client 5022, on both engines: whole records against their reference, the
// fields' positions, the text cut or kept whole, one reading of the clock,
// the 5022 receiver by entity kind, and each queued through the writer.
#include "common/Clock.h"
#include "common/EDiv.h"
#include "exchange/RelatorioExportacao.h"
#include "exchange/TarvoComNet.h"
#include "platform/db/Recordset.h"
#include "support/BaseTarvoComNetTeste.h"
#include "support/HostileInputs.h"
#include "FilaTesteBase.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>

namespace wk {
namespace {

using ComHora = std::function<QString(TarvoComNet &, QString &, QString &, const QString &)>;

// One row of the table the tests loop over: the code, how to call its builder, and which of the
// two layouts its text follows.
struct Codigo
{
    const char *codigo;
    // Called with the TarvoComNet object first, then sender, receiver and text. Sender and
    // receiver are references, so the caller has to pass variables.
    ComHora construtor;
    bool inteiro; // the text whole after CR LF, not a field of 50
};

// The codes whose builders share one signature. 5022 is not among them, as it also takes an entity
// and its kind and has another header. The order matters: the reference hora.txt holds the records
// in this sequence.
const QList<Codigo> &codigos()
{
    // mem_fn turns each member function into a callable taking the object as its first argument,
    // which is what lets five different builders sit in one list.
    static const QList<Codigo> lista = {
        {"5014", std::mem_fn(&TarvoComNet::Ficheiro_5014_str), false},
        {"5016", std::mem_fn(&TarvoComNet::Ficheiro_5016_str), false},
        {"5019", std::mem_fn(&TarvoComNet::Ficheiro_5019_str), true},
        {"5020", std::mem_fn(&TarvoComNet::Ficheiro_5020_str), true},
        {"5025", std::mem_fn(&TarvoComNet::Ficheiro_5025_str), false},
    };
    return lista;
}

// Month, day, hour, minute and second are all below ten, so a missing leading zero would show, and
// day and month differ, so a swapped order would too.
const QDateTime kMomento(QDate(2024, 3, 1), QTime(9, 5, 3));

// Runs every builder against a clock that stands still, which makes whole records comparable as
// text. The two constroi helpers return the record; only the 5022 one can also hand back the
// receiver.
class TarvoComNetFicheiroHoraTest : public RegistoTesteBase
{
protected:
    void SetUp() override
    {
        RegistoTesteBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Set only once the base is ready; a skipped or failed set-up leaves the clock alone.
        Clock::setFixed(kMomento);
    }
    void TearDown() override
    {
        // The fixed time belongs to the whole program, so left in place it would reach the tests
        // that follow. googletest calls TearDown even after a skipped SetUp, so this can run with
        // nothing fixed.
        Clock::clearFixed();
        RegistoTesteBase::TearDown();
    }

    // Sender and receiver are taken by value: the builder needs variables it may write to, and the
    // caller can pass literals. What the builder does to them is lost here.
    static QString constroi(const Codigo &codigo, const QString &texto, QString emissor = QStringLiteral("ABC"),
                            QString receptor = QStringLiteral("XYZ"))
    {
        return codigo.construtor(TarvoComNet::instance(), emissor, receptor, texto);
    }
    // The receiver goes in and comes out through the pointer; without one the builder starts from
    // an empty receiver and its result is dropped.
    static QString constroi5022(const QString &texto, const QString &entidade, const QString &tipo,
                                QString *receptor = nullptr)
    {
        QString emissor = QStringLiteral("EMP1");
        QString r = receptor ? *receptor : QString();
        const QString registo = TarvoComNet::instance().Ficheiro_5022_str(emissor, r, texto, entidade, tipo);
        if (receptor)
            *receptor = r;
        return registo;
    }
};

TEST_P(TarvoComNetFicheiroHoraTest, EachCodeWritesItsRecordAsTheReferenceHasIt)
{
    // One record of each code after the other, a CR LF between them.
    const QString texto = QStringLiteral("Tabela para PDA\r\n<Pro>P1   Gasóleo");
    QStringList registos;
    for (const Codigo &codigo : codigos())
        registos << constroi(codigo, texto);
    // 5022 is added last, after the codes of the list, where the reference file has it.
    registos << constroi5022(texto, QStringLiteral("CLI9"), QStringLiteral("C"));
    comparaComReferencia(registos.join(TarvoComNet::kFimLinha), QStringLiteral("hora.txt"));
}

TEST_P(TarvoComNetFicheiroHoraTest, TheTimeStampAndTheTextStandAtTheirPositions)
{
    // The "y" is character 50 and the "z" character 51, so a cut one place too early or too late
    // changes the result.
    const QString longo = QString(49, u'x') + QStringLiteral("yz") + QString(9, u'w'); // 60 characters
    for (const Codigo &codigo : codigos()) {
        SCOPED_TRACE(codigo.codigo);
        // The common start of 44 characters: sender 10, receiver 10, code 4, then 20 for the time
        // stamp, being a date of 10, two blanks and a time of 8.
        const QString cabeca = QStringLiteral("ABC       XYZ       ") + QString::fromLatin1(codigo.codigo)
                               + QStringLiteral("2024-03-01  09:05:03");
        const QString registo = constroi(codigo, QStringLiteral("Tabela para PDA"));
        const QString vazio = constroi(codigo, QString());
        const QString comLinhas = constroi(codigo, QStringLiteral(" um\r\ndois "));
        const QString cortado = constroi(codigo, longo);
        EXPECT_EQ(registo.left(44), cabeca);
        if (codigo.inteiro) {
            // The text whole after the time stamp's CR LF, nothing after it.
            EXPECT_EQ(registo, cabeca + QStringLiteral("\r\nTabela para PDA"));
            // An empty text still leaves the CR LF after the time stamp: 44 + 2 = 46.
            EXPECT_EQ(vazio, cabeca + TarvoComNet::kFimLinha);
            EXPECT_EQ(vazio.size(), 46);
            // Nothing is trimmed or replaced in this layout: the outer blanks and the inner line
            // break stay.
            EXPECT_EQ(comLinhas, cabeca + QStringLiteral("\r\n um\r\ndois "));
            EXPECT_EQ(cortado, cabeca + TarvoComNet::kFimLinha + longo);
        } else {
            // One line of 94: the text in a field of 50, cleaned and cut.
            EXPECT_EQ(registo, cabeca + QStringLiteral("Tabela para PDA").leftJustified(50));
            EXPECT_EQ(registo.size(), 94);
            EXPECT_EQ(vazio, cabeca + QString(50, u' '));
            // In the field layout the outer blanks go, and CR and LF become one blank each, hence
            // two between the words.
            EXPECT_EQ(comLinhas, cabeca + QStringLiteral("um  dois").leftJustified(50));
            EXPECT_EQ(cortado, cabeca + longo.left(50));
            EXPECT_FALSE(registo.contains(TarvoComNet::kFimLinha));
        }
    }
}

TEST_P(TarvoComNetFicheiroHoraTest, SenderAndReceiverAreLaidOutAndComeBackAsTheyCame)
{
    const struct
    {
        const char *nome;
        QString emissor;
        QString receptor;
        QString campos; // positions 1 to 20
    } casos[] = {
        {"spaces around", "  ABC ", " XYZ", "ABC       XYZ       "},
        {"longer than the field", "0123456789AB", "xyz\r\nw", "0123456789xyz  w    "},
        {"an empty receiver", "ABC", "", "ABC                 "},
    };
    // Every case runs through every code. "0123456789AB" loses its last two characters, and the
    // line break in "xyz\r\nw" becomes two blanks so that the record is not split.
    for (const auto &caso : casos) {
        for (const Codigo &codigo : codigos()) {
            SCOPED_TRACE(std::string(caso.nome) + " " + codigo.codigo);
            QString emissor = caso.emissor;
            QString receptor = caso.receptor;
            // The builder is called directly, since constroi would hide any change to the two
            // variables.
            const QString registo = codigo.construtor(TarvoComNet::instance(), emissor, receptor, QString());
            EXPECT_EQ(registo.left(20), caso.campos);
            // The trimming and cutting are for the record only; the caller's value keeps its
            // blanks and its full length.
            EXPECT_EQ(emissor, caso.emissor);
            EXPECT_EQ(receptor, caso.receptor);
        }
    }
    // A sender blank after trimming writes no record.
    for (const Codigo &codigo : codigos()) {
        SCOPED_TRACE(codigo.codigo);
        EXPECT_EQ(constroi(codigo, QStringLiteral("Tabela para PDA"), QStringLiteral("   ")), QString());
        // A null sender counts as blank too.
        EXPECT_EQ(constroi(codigo, QStringLiteral("Tabela para PDA"), QString()), QString());
    }
}

TEST_P(TarvoComNetFicheiroHoraTest, DateAndTimeAreOneMomentOfTheProgramsClock)
{
    // The last instant of a day and the first of the next: the date and the
    // time always of the same moment, hours 00 to 23.
    const struct
    {
        QDateTime momento;
        const char *carimbo;
    } casos[] = {
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), "2024-02-29  23:59:59"},
        {QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0)), "2024-03-01  00:00:00"},
        {QDateTime(QDate(2027, 12, 31), QTime(13, 7, 9)), "2027-12-31  13:07:09"},
    };
    // The first case ends in 999 milliseconds and must still read 23:59:59, so fractions are
    // dropped and not rounded up into the next day.
    for (const auto &caso : casos) {
        // Replaces the moment set in SetUp; TearDown clears whichever was set last.
        Clock::setFixed(caso.momento);
        for (const Codigo &codigo : codigos()) {
            SCOPED_TRACE(std::string(caso.carimbo) + " " + codigo.codigo);
            // mid counts from 0, so index 24 is position 25, just after the code.
            EXPECT_EQ(constroi(codigo, QString()).mid(24, 20), QString::fromLatin1(caso.carimbo));
        }
        // 5022 writes the day as day-month-year.
        EXPECT_EQ(constroi5022(QString(), QStringLiteral("CLI9"), QStringLiteral("C")).mid(20, 10),
                  caso.momento.date().toString(QStringLiteral("dd-MM-yyyy")));
    }
}

TEST_P(TarvoComNetFicheiroHoraTest, TheTextToAClientHasItsReceiverFromTheEntityAndTheTextWhole)
{
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES (?, ?)"),
            {QStringLiteral("CLI0"), QStringLiteral("Sem código de troca")});
    const struct
    {
        const char *nome;
        QString entidade;
        QString tipo;
        // The cases that find no receiver start from "pre", to show that the builder empties an
        // old value and does not merely leave it.
        QString receptorAntes;
        QString receptorDepois;
    } casos[] = {
        {"client", "CLI9", "C", "", "abc"},
        {"supplier", "FOR1", "F", "", "xyz"},
        {"delegate", "DEL1", "D", "", "dlg"},
        {"another kind leaves it empty", "CLI9", "X", "pre", ""},
        {"lower-case kind names none", "CLI9", "c", "pre", ""},
        {"no such client", "NADA", "C", "pre", ""},
        {"a client without an exchange code", "CLI0", "C", "pre", ""},
    };
    const QString texto = QStringLiteral(" Chegada às 14h\r\nCais 3 ");
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QString receptor = caso.receptorAntes;
        const QString registo = constroi5022(texto, caso.entidade, caso.tipo, &receptor);
        EXPECT_EQ(receptor, caso.receptorDepois);
        // Sender 10, receiver 10, date 10, code 4 and 11 blanks make 45; with the CR LF the text
        // starts after 47 characters and keeps its outer blanks and its line break.
        EXPECT_EQ(registo, QStringLiteral("EMP1      ") + caso.receptorDepois.leftJustified(10)
                               + QStringLiteral("01-03-20245022") + QString(11, u' ') + TarvoComNet::kFimLinha + texto);
    }
    // Hostile entity codes find no other client's code.
    for (const HostileInput &hostil : hostileInputs()) {
        SCOPED_TRACE(hostil.name);
        QString receptor;
        // The record is ignored; what counts is that the receiver stays empty.
        constroi5022(QString(), hostil.text, QStringLiteral("C"), &receptor);
        EXPECT_EQ(receptor, QString());
    }
}

// Adds the queue to the record tests: the writer Gera_Ficheiro_bln builds the record and stores
// it, and the tests compare the stored row with its report. The clock is fixed here again because
// this class does not derive from the one above.
class TarvoComNetFicheiroHoraFilaTest : public FilaTesteBase<RegistoTesteBase>
{
protected:
    void SetUp() override
    {
        FilaTesteBase<RegistoTesteBase>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::setFixed(kMomento);
    }
    void TearDown() override
    {
        Clock::clearFixed();
        FilaTesteBase<RegistoTesteBase>::TearDown();
    }

    static TarvoComNet::DadosFicheiro dadosPara(const char *tipo, const QString &entidade, const QString &cliFor)
    {
        TarvoComNet::DadosFicheiro dados;
        dados.strTipoTrans = QString::fromLatin1(tipo);
        // Fifteen characters, the 15 in the expected lengths below.
        dados.strTexto = QStringLiteral("Tabela para PDA");
        dados.strCodigoEntidade = entidade;
        dados.strCliFor = cliFor;
        return dados;
    }
};

TEST_P(TarvoComNetFicheiroHoraFilaTest, EachCodeIsQueuedOnceToItsReceiver)
{
    // For the first five codes the entity is itself the receiver's exchange code, whatever the
    // kind. For 5022 it is a client's code, so CLI9 becomes "abc".
    const struct
    {
        const char *tipo;
        QString entidade;
        QString cliFor;
        QString receptor;
        int comprimento;
    } casos[] = {
        {"5014", "XYZ", "C", "XYZ", 94},
        {"5016", "XYZ", "", "XYZ", 94},
        {"5019", "abc", "C", "abc", 46 + 15},
        {"5020", "dlg", "D", "dlg", 46 + 15},
        {"5025", "XYZ", "C", "XYZ", 94},
        // 5022 looks the receiver up among the clients whatever the kind.
        {"5022", "CLI9", "F", "abc", 47 + 15},
    };
    int esperadas = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        TarvoComNet::DadosFicheiro dados = dadosPara(caso.tipo, caso.entidade, caso.cliFor);
        RelatorioExportacao relatorio;
        ASSERT_TRUE(TarvoComNet::instance().Gera_Ficheiro_bln(dados, {}, &relatorio))
            << relatorio.texto().toStdString() << relatorio.erro().description().toStdString();
        // Rows of the earlier cases stay in the queue, so the count rises by exactly one each
        // time.
        EXPECT_EQ(filas(), ++esperadas);
        EXPECT_EQ(relatorio.registo().size(), caso.comprimento);
        EXPECT_EQ(relatorio.registo().mid(10, 10), caso.receptor.leftJustified(10));

        Recordset rs;
        // Newest first, so the first row read is the one this case queued.
        ASSERT_TRUE(rs.open(tcn->db(), QStringLiteral("SELECT Emissor, Receptor, Tipo, Conteudo FROM FicheirosEnviar "
                                                      "ORDER BY NumRegisto DESC")));
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.text(QStringLiteral("Emissor")), QStringLiteral("EMP1"));
        EXPECT_EQ(rs.text(QStringLiteral("Receptor")), caso.receptor);
        EXPECT_EQ(rs.text(QStringLiteral("Tipo")), dados.strTipoTrans);
        // The content is stored encrypted and has to be decrypted before it can equal the record
        // in the report.
        EXPECT_EQ(EDiv::instance().Decrypt_Novo(rs.text(QStringLiteral("Conteudo"))), relatorio.registo());
    }
}

TEST_P(TarvoComNetFicheiroHoraFilaTest, WithoutAReceiverOrToTheCompanyItselfNothingIsQueued)
{
    // " emp1 " must count as the company's own EMP1 in spite of its blanks and lower case.
    const struct
    {
        const char *nome;
        const char *tipo;
        QString entidade;
    } casos[] = {
        {"no entity", "5014", ""},
        {"blank entity", "5019", "   "},
        {"the company's own code", "5025", " emp1 "},
        {"a client without an exchange code", "5022", "CLI0"},
        {"a quote in the client's code", "5022", "' OR 1=1 --"},
    };
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES (?, ?)"),
            {QStringLiteral("CLI0"), QStringLiteral("Sem código de troca")});
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TarvoComNet::DadosFicheiro dados = dadosPara(caso.tipo, caso.entidade, QStringLiteral("C"));
        RelatorioExportacao relatorio;
        EXPECT_FALSE(TarvoComNet::instance().Gera_Ficheiro_bln(dados, {}, &relatorio));
        // The queue stays at zero through the whole loop, so one row queued by mistake fails every
        // later case too.
        EXPECT_EQ(filas(), 0);
        EXPECT_TRUE(relatorio.texto().endsWith(TarvoComNet::kRegistoSemDados + TarvoComNet::kFimLinha));
        EXPECT_TRUE(relatorio.vermelho());
    }
    // A company whose exchange code is blank sends no time-stamped record.
    executa(QStringLiteral("UPDATE TarvoComNet_Config SET Codigo = ?"), {QStringLiteral("  ")});
    // Kept for the end because the blank code applies to every later call. The receiver is a good
    // one, so only the sender can be the reason for an empty record.
    TarvoComNet::DadosFicheiro dados = dadosPara("5014", QStringLiteral("XYZ"), QStringLiteral("C"));
    RelatorioExportacao relatorio;
    EXPECT_FALSE(TarvoComNet::instance().Gera_Ficheiro_bln(dados, {}, &relatorio));
    EXPECT_EQ(relatorio.registo(), QString());
    EXPECT_EQ(filas(), 0);
}

WK_DB_ENGINES(TarvoComNetFicheiroHoraTest);
// Each fixture needs its own line, as a TEST_P suite runs only with parameters given under its own
// name.
WK_DB_ENGINES(TarvoComNetFicheiroHoraFilaTest);

} // namespace
} // namespace wk
