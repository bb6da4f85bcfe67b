// The deletion of what the agency document form shows, on both engines: a
// closed document whole with its customer document, allocations, cash entry
// and ship-ledger entry in one transaction; the rules' refusals before any
// question; a line of an open document, and its header with the last line.
#include "DocumentosFechadosTestEnv.h"

#include "agency/EliminacaoDocumentoAgencia.h"
#include "common/Session.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using Resultado = EliminacaoDocumentoAgencia::Resultado;

const QString kAtencao = QStringLiteral("A T E N Ç Ã O !\rNote que ao eliminar este Processo, também irá eliminar o "
                                        "Documento correspondente no Armador");
const QString kConfirma = QStringLiteral("Confirma a Eliminação?");
const QStringList kNaoSim{QStringLiteral("Não"), QStringLiteral("Sim")};
const QString kNotaInformativa = QStringLiteral("Esta função foi desactivada ao abrigo da Alínea d) do Artigo 3º, da "
                                                "Portaria nº 363/2010 de 23 de Junho.\n\n(Tipo de Movimento: %1)");

// The closed documents are of unsigned types of the test's own, "FN" with its
// ledger entries of "DN": the company's starting "FA" and "DA" are signed, and
// their closed documents are not deleted.
class EliminacaoDocumentoAgenciaTest : public DocumentosFechadosTestEnv
{
protected:
    void SetUp() override
    {
        DocumentosFechadosTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        executa(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, UltNumero, Modulo, AfectaCli, AfectaCaixa, "
                               "ControloHash) VALUES ('FN', 'Factura Não Assinada', '00000000', 'CL', 'D+', 'NA', 0)"));
        executa(QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta, AfectaCaixa, UltNumero, "
                               "ControloHash) VALUES ('DN', 'Agência Não Assinada', 'R', 'NA', '00000000', 0)"));
    }
    void insereFechado(const QString &numero, const QString &numMovNavio, const QString &anoMovNavio = QStringLiteral("2026"))
    {
        DocumentosFechadosTestEnv::insereFechado(numero, numMovNavio, anoMovNavio, QStringLiteral("FN"),
                                                 QStringLiteral("DN"));
    }
    static EliminacaoDocumentoAgencia::Documento fechado(const QString &numero)
    {
        EliminacaoDocumentoAgencia::Documento d;
        d.Tipo = QStringLiteral("FN");
        d.Numero = numero;
        d.Data = QStringLiteral("15-03-2026");
        d.Cliente = kArmador;
        d.Navio = kNavio;
        d.Fechado = true;
        d.Linhas = 2;
        return d;
    }
    static EliminacaoDocumentoAgencia::Documento aberto(const QString &tipo, int linhas, qint64 seleccionada)
    {
        EliminacaoDocumentoAgencia::Documento d;
        d.Tipo = tipo;
        d.Cliente = kArmador;
        d.Navio = kNavio;
        d.Linhas = linhas;
        d.LinhaSeleccionada = seleccionada;
        return d;
    }

    // Two receipts allocated against document 00000007, once on each side
    // of the allocation, and an allocation of another document.
    void insereRecibos()
    {
        for (const char *numero : {"00000001", "00000002", "00000003"})
            executa(QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data, Codigo, Afecta, Modulo, TotalDoc, "
                                   "SaldoDoc) VALUES ('RE', ?, '2026', '2026-03-20', ?, 'C+', 'CL', ?, 0)"),
                    {QString::fromLatin1(numero), kArmador, dinheiro("1000")});
        const struct
        {
            const char *tipo0, *num0, *tipo1, *num1, *valor;
        } atribuicoes[] = {
            {"FN", "00000007", "RE", "00000001", "1000"},
            {"RE", "00000002", "FN", "00000007", "499.99"},
            {"FN", "00000008", "RE", "00000003", "300"},
        };
        for (const auto &a : atribuicoes)
            executa(QStringLiteral("INSERT INTO Atribui (Tipo0, Num0, Ano0, Tipo1, Num1, Ano1, AValor) "
                                   "VALUES (?, ?, '2026', ?, ?, '2026', ?)"),
                    {QString::fromLatin1(a.tipo0), QString::fromLatin1(a.num0), QString::fromLatin1(a.tipo1),
                     QString::fromLatin1(a.num1), dinheiro(a.valor)});
    }
};

// The document goes whole with what its closing wrote; the document beside it
// and its allocation stay; both receipts get their allocated amounts back.
TEST_P(EliminacaoDocumentoAgenciaTest, AClosedDocumentGoesWholeWithItsAllocationsAndCashEntry)
{
    insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"));
    insereFechado(QStringLiteral("00000008"), QStringLiteral("00000004"));
    insereRecibos();

    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kAtencao, MessageAnswer::Ok);
    responde(dialogs, kConfirma, kNaoSim, 2);
    EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(fechado(QStringLiteral("00000007"))), Resultado::DocumentoEliminado);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(Session::instance().intRespostaAlert, 2);
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());

    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMov")), QStringList{QStringLiteral("00000008")});
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Numero FROM NavlorMovItem")), QStringList{QStringLiteral("00000008")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMovNavios")), QStringList{QStringLiteral("00000004")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM MovCaixa")), QStringList{QStringLiteral("00000008")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, SaldoDoc FROM MovCliente ORDER BY Tipo, Numero")),
              (QStringList{QStringLiteral("FN|00000008|1500"), QStringLiteral("RE|00000001|1000"),
                           QStringLiteral("RE|00000002|499.99"), QStringLiteral("RE|00000003|0")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo0, Num0, Tipo1, Num1 FROM Atribui")),
              QStringList{QStringLiteral("FN|00000008|RE|00000003")});
    // The customer document was copied into the log of deleted documents.
    EXPECT_EQ(rows(QStringLiteral("SELECT Modulo, Tipo, Numero, Ano, Entidade, TotalDoc FROM Log_MovTerceiro")),
              QStringList{QStringLiteral("CL|FN|00000007|2026|0000000001|1500")});
}

// "Não" or a cancelled question leaves everything; the warning came first.
// With an empty line list nothing is asked at all.
TEST_P(EliminacaoDocumentoAgenciaTest, NothingChangesUnlessTheAnswerIsSim)
{
    insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"));
    const QStringList antes = estado();
    for (const auto &[nome, opcao] : {std::pair{"Não", 1}, std::pair{"cancelled", 0}}) {
        SCOPED_TRACE(nome);
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(kAtencao, MessageAnswer::Ok);
        responde(dialogs, kConfirma, kNaoSim, opcao);
        EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(fechado(QStringLiteral("00000007"))), Resultado::Cancelado);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(estado(), antes);
    }
    {
        ScriptedDialogHost dialogs; // any box would fail
        EliminacaoDocumentoAgencia::Documento semLinhas = fechado(QStringLiteral("00000007"));
        semLinhas.Linhas = 0;
        EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(semLinhas), Resultado::Nada);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.failures().isEmpty());
    }
    EXPECT_EQ(estado(), antes);
}

// The customer document's rules refuse before any message of the deletion:
// integrated into the accounting, used by the receipts processing, signed.
TEST_P(EliminacaoDocumentoAgenciaTest, TheCustomerDocumentsRulesRefuseBeforeAnyQuestion)
{
    struct Caso
    {
        const char *nome;
        QStringList preparacao;
        QString mensagem;  // a critical message box, or
        QString nota;      // the information window "NOTA INFORMATIVA"
    };
    const QList<Caso> casos{
        {"integrated into the accounting",
         {QStringLiteral("UPDATE ParamGeral SET NaoDelDocIntegraContab = 1"),
          QStringLiteral("UPDATE MovCliente SET Integrou = 'S'")},
         QStringLiteral("Não pode Eliminar o Documento FN - Número 00000007 - Ano 2026 !\rDocumento Integrado na "
                        "Contabilidade"),
         {}},
        {"used by the receipts processing",
         {QStringLiteral("INSERT INTO LinRec (Tipo, Num, Ano) VALUES ('FN', '00000007', '2026')")},
         QStringLiteral("Não pode Eliminar o Documento FN com o Número 00000007 do Ano de 2026 !\rDocumento Integrado "
                        "no Processamento Automático de Recibos"),
         {}},
        {"signed customer-document type",
         {QStringLiteral("UPDATE TabTipoMov SET ControloHash = 1 WHERE Codigo = 'FN'")},
         {},
         kNotaInformativa.arg(QStringLiteral("FN"))},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM LinRec")));
        ASSERT_TRUE(company().execute(QStringLiteral("UPDATE ParamGeral SET NaoDelDocIntegraContab = 0")));
        ASSERT_TRUE(company().execute(QStringLiteral("UPDATE TabTipoMov SET ControloHash = 0")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM MovCliente")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMov")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovItem")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovNavios")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM MovCaixa")));
        insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"));
        for (const QString &sql : caso.preparacao)
            executa(sql);
        const QStringList antes = estado();

        ScriptedDialogHost dialogs;
        QString titulo, texto;
        if (!caso.mensagem.isEmpty())
            dialogs.expectMessage(caso.mensagem, MessageAnswer::Ok);
        else
            fechaInformacao(dialogs, &titulo, &texto);
        EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(fechado(QStringLiteral("00000007"))), Resultado::Recusado);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(dialogs.shown().size(), caso.mensagem.isEmpty() ? 0 : 1) << "no warning after the refusal";
        if (caso.mensagem.isEmpty()) {
            EXPECT_EQ(titulo, QStringLiteral("NOTA INFORMATIVA"));
            EXPECT_EQ(texto, caso.nota);
        }
        EXPECT_EQ(estado(), antes);
    }
}

// A closed document of the types a company starts with, both signed, is
// refused by its customer document's rule before any question.
TEST_P(EliminacaoDocumentoAgenciaTest, AClosedDocumentOfTheStartingTypesIsRefused)
{
    DocumentosFechadosTestEnv::insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"));
    const QStringList antes = estado();
    ScriptedDialogHost dialogs;
    QString titulo, texto;
    fechaInformacao(dialogs, &titulo, &texto);
    EliminacaoDocumentoAgencia::Documento d = fechado(QStringLiteral("00000007"));
    d.Tipo = QStringLiteral("FA");
    EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(d), Resultado::Recusado);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(titulo, QStringLiteral("NOTA INFORMATIVA"));
    EXPECT_EQ(texto, kNotaInformativa.arg(QStringLiteral("FA")));
    EXPECT_EQ(estado(), antes);
}

// A ship-ledger entry of a signed type from 2011 on is refused after the
// confirmation, and nothing changes (no log copy either); one of 2010 goes
// with its document while the certification does not reach back.
TEST_P(EliminacaoDocumentoAgenciaTest, ASignedShipLedgerTypeIsRefusedFrom2011On)
{
    executa(QStringLiteral("UPDATE NavlorTipos SET ControloHash = 1 WHERE Codigo = 'DN'"));
    insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"), QStringLiteral("2026"));
    insereFechado(QStringLiteral("00000008"), QStringLiteral("00000009"), QStringLiteral("2010"));
    {
        const QStringList antes = estado();
        ScriptedDialogHost dialogs;
        QString titulo, texto;
        dialogs.expectMessage(kAtencao, MessageAnswer::Ok);
        responde(dialogs, kConfirma, kNaoSim, 2);
        fechaInformacao(dialogs, &titulo, &texto);
        EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(fechado(QStringLiteral("00000007"))), Resultado::Recusado);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(titulo, QStringLiteral("NOTA INFORMATIVA"));
        EXPECT_EQ(texto, kNotaInformativa.arg(QStringLiteral("DN")));
        EXPECT_EQ(estado(), antes);
        EXPECT_FALSE(Session::instance().blnEmTransaccao);
    }
    {
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(kAtencao, MessageAnswer::Ok);
        responde(dialogs, kConfirma, kNaoSim, 2);
        EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(fechado(QStringLiteral("00000008"))),
                  Resultado::DocumentoEliminado);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Ano FROM NavlorMovNavios")),
                  QStringList{QStringLiteral("00000003|2026")});
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMov")), QStringList{QStringLiteral("00000007")});
    }
}

// A log of deleted documents that cannot be written rolls the whole deletion
// back through the error box.
TEST_P(EliminacaoDocumentoAgenciaTest, AFailingDeletedDocumentLogRollsTheDeletionBack)
{
    insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"));
    executa(QStringLiteral("DROP TABLE Log_MovTerceiro"));
    QStringList antes;
    for (const char *tabela : {"NavlorMov", "NavlorMovItem", "MovCliente", "NavlorMovNavios", "MovCaixa"})
        antes << rows(QStringLiteral("SELECT * FROM %1 ORDER BY NumRegisto").arg(QLatin1String(tabela)));

    ScriptedDialogHost dialogs;
    QString titulo, texto;
    dialogs.expectMessage(kAtencao, MessageAnswer::Ok);
    responde(dialogs, kConfirma, kNaoSim, 2);
    fechaInformacao(dialogs, &titulo, &texto);
    EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(fechado(QStringLiteral("00000007"))), Resultado::Erro);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(titulo, QStringLiteral("Entrada Movimentos Agência Marítima -> Eliminar"));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possivel terminar o Processo"))) << texto.toStdString();
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());

    QStringList depois;
    for (const char *tabela : {"NavlorMov", "NavlorMovItem", "MovCliente", "NavlorMovNavios", "MovCaixa"})
        depois << rows(QStringLiteral("SELECT * FROM %1 ORDER BY NumRegisto").arg(QLatin1String(tabela)));
    EXPECT_EQ(depois, antes);
}

// Of an open document only the selected line goes, without the warning; the
// last line takes the open header with it, and another type's open document
// of the same shipowner and ship stays.
TEST_P(EliminacaoDocumentoAgenciaTest, AnOpenDocumentLosesTheSelectedLineAndWithTheLastItsHeader)
{
    const QList<qint64> linhas =
        insereAberto(QStringLiteral("FA"), {QStringLiteral("Um"), QStringLiteral("Dois"), QStringLiteral("Três")});
    const QList<qint64> outro = insereAberto(QStringLiteral("AD"), {QStringLiteral("Outro")});
    const QList<qint64> ultima = insereAberto(QStringLiteral("ND"), {QStringLiteral("Última")});
    ASSERT_EQ(linhas.size(), 3);

    {
        ScriptedDialogHost dialogs;
        responde(dialogs, kConfirma, kNaoSim, 2);
        EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(aberto(QStringLiteral("FA"), 3, linhas[1])),
                  Resultado::LinhaEliminada);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << "no warning for an open document";
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Descricao FROM NavlorMovItem WHERE Tipo = 'FA' ORDER BY NumRegisto")),
              (QStringList{QStringLiteral("Um"), QStringLiteral("Três")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo FROM NavlorMov ORDER BY Tipo")),
              (QStringList{QStringLiteral("AD"), QStringLiteral("FA"), QStringLiteral("ND")}));

    {
        ScriptedDialogHost dialogs;
        responde(dialogs, kConfirma, kNaoSim, 2);
        EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(aberto(QStringLiteral("ND"), 1, ultima[0])),
                  Resultado::DocumentoVazio);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo FROM NavlorMov ORDER BY Tipo")),
              (QStringList{QStringLiteral("AD"), QStringLiteral("FA")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Descricao FROM NavlorMovItem ORDER BY NumRegisto")),
              (QStringList{QStringLiteral("Um"), QStringLiteral("Três"), QStringLiteral("Outro")}));
    Q_UNUSED(outro);
}

// A closed document whose header is gone still loses its lines, its customer
// document and cash entry; the ledger entry, found only through the header,
// stays.
TEST_P(EliminacaoDocumentoAgenciaTest, WithoutItsHeaderTheLedgerEntryStays)
{
    insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"));
    executa(QStringLiteral("DELETE FROM NavlorMov"));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kAtencao, MessageAnswer::Ok);
    responde(dialogs, kConfirma, kNaoSim, 2);
    EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(fechado(QStringLiteral("00000007"))), Resultado::DocumentoEliminado);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    for (const char *tabela : {"NavlorMovItem", "MovCliente", "MovCaixa"})
        EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabela))).isEmpty()) << tabela;
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMovNavios")), QStringList{QStringLiteral("00000003")});
}

// Keys that are SQL text or wildcards name no document: nothing goes.
TEST_P(EliminacaoDocumentoAgenciaTest, HostileKeysDeleteNothing)
{
    insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"));
    insereAberto(QStringLiteral("FA"), {QStringLiteral("Um")});
    const QStringList antes = estado();
    for (const QString &chave : {QStringLiteral("' OR 1=1 --"), QStringLiteral("%"), QStringLiteral("_")}) {
        SCOPED_TRACE(chave.toStdString());
        {
            ScriptedDialogHost dialogs;
            responde(dialogs, kConfirma, kNaoSim, 2);
            EliminacaoDocumentoAgencia::Documento d = aberto(QStringLiteral("FA"), 1, 0);
            d.Cliente = chave;
            EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(d), Resultado::DocumentoVazio);
            EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        }
        {
            ScriptedDialogHost dialogs;
            dialogs.expectMessage(kAtencao, MessageAnswer::Ok);
            responde(dialogs, kConfirma, kNaoSim, 2);
            EliminacaoDocumentoAgencia::Documento d = fechado(chave);
            d.Cliente = chave;
            EXPECT_EQ(EliminacaoDocumentoAgencia::Elimina(d), Resultado::DocumentoEliminado);
            EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        }
        EXPECT_EQ(estado(), antes);
    }
}

WK_DB_ENGINES(EliminacaoDocumentoAgenciaTest);

} // namespace
} // namespace wk
