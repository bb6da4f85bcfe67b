// The handheld's table file as the program sends it, on both engines: the
// refusals before anything is shown, the salesman's job defined by the admin
// command and run by the program's own runner (and once by run-jobs as a
// second process), the progress window and the main window's bar, each
// variant's file against its reference and its queue row, a failing job, a
// job that does not end in time, a value too long for its field, and the
// queue's answer as the result.
#include "app/AdminRun.h"
#include "common/EDiv.h"
#include "data/JobRunner.h"
#include "exchange/TarvoComNet.h"
#include "exchange/handheld/TabelasPDA.h"
#include "platform/Ansi.h"
#include "platform/Money.h"
#include "platform/PrivateFiles.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "support/TemporariosProprios.h"

#include "../FilaTesteBase.h"
#include "../RegistoTesteBase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QTemporaryDir>

namespace wk {
namespace {

const QString kLegenda = QStringLiteral("Enviando dados para PDA via TCN (Vendedor->V1)");

// A text as a literal of a job's step.
QString lit(const QString &texto)
{
    return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}

class TarvoComNetTabelaPDATest : public FilaTesteBase<RegistoTesteBase>
{
protected:
    // The files written and read are this test's own.
    TemporariosProprios temporarios;

    void SetUp() override
    {
        FilaTesteBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The job runner runs with a company login's rights only: the export
        // runs as one, which the supervisor lets exchange.
        openMainConnectionAsCompanyLogin();
        {
            ServerCatalog catalog;
            ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword())
                        && catalog.grantRole(companyLogin(), ServerCatalog::kPostgresExchangeRole, true))
                << catalog.lastError().description().toStdString();
        }
        registaRelatos();
        registaProgresso([this](const QString &legenda, const QString &texto, int valor, int maximo) {
            EXPECT_EQ(legenda, kLegenda);
            EXPECT_EQ(maximo, 16);
            const QString barra = barraMenu.isVisible() ? QStringLiteral("%1/%2").arg(barraMenu.value()).arg(
                                                              barraMenu.maximum())
                                                        : QStringLiteral("-");
            return texto + u'|' + QString::number(valor) + u'|' + barra;
        });
        barraMenu.show();
        barraMenu.hide();
        Orbo::setMenuProgressBar(&barraMenu);
        // The client CLI9 ("abc") stands for salesman V1's handheld.
        executa(QStringLiteral("UPDATE Clientes SET Vendedor = ? WHERE Codigo = ?"),
                {QStringLiteral("V1"), QStringLiteral("CLI9")});
        executa(QStringLiteral("INSERT INTO TarvoComNetTabelasEnviar (Chave) VALUES (?)"), {QStringLiteral("PDACLI9")});
        // What the last run left (gone after the job), and salesman V2's rows.
        executa(QStringLiteral("INSERT INTO PDA_Config (Vendedor, Armazem, VendedorDescricao) VALUES (?, ?, ?)"),
                {QStringLiteral("V1"), QStringLiteral("OLD"), QStringLiteral("Configuração antiga")});
        executa(QStringLiteral("INSERT INTO PDA_Clientes (Vendedor, Codigo, Descricao) VALUES (?, ?, ?)"),
                {QStringLiteral("V1"), QStringLiteral("VELHO"), QStringLiteral("Cliente antigo")});
        executa(QStringLiteral("INSERT INTO PDA_Clientes (Vendedor, Codigo, Descricao) VALUES (?, ?, ?)"),
                {QStringLiteral("V2"), QStringLiteral("CL99"), QStringLiteral("Outro vendedor")});
        executa(QStringLiteral("INSERT INTO PDA_Vet_Vendedores (Vendedor, Codigo, Descricao) VALUES (?, ?, ?)"),
                {QStringLiteral("V2"), QStringLiteral("V2"), QStringLiteral("Vendedor Dois")});
    }
    void TearDown() override
    {
        JobRunner::setPauseHook({});
        JobRunner::waitForWorkers();
        SettingsStore::removeSection(SettingsStore::kProgramArea, QStringLiteral("Tarefas"));
        Orbo::setMenuProgressBar(nullptr);
        TarvoComNet::setConstrutorTeste(QStringLiteral("5016"), {});
        FilaTesteBase::TearDown();
    }

    QString tarefa() const { return TarvoComNet::TarefaPDA_str(code(), QStringLiteral("V1")); }

    // An amount as a literal of a job's step, as the engine keeps amounts.
    QString dinheiro(const char *texto)
    {
        return company().dialect().toDb(QVariant::fromValue(Money::fromText(QString::fromLatin1(texto)))).toString();
    }

    // Salesman V1's job: every work table of the salesman emptied, then
    // filled (some kinds left without rows), PDA_Config last; `ultimo`
    // replaces the configuration's step.
    QString script(const QString &ultimo = {})
    {
        QStringList passos;
        for (const TableSpec &tabela : TabelasPDA::tables())
            passos << QStringLiteral("DELETE FROM %1 WHERE Vendedor = 'V1'").arg(tabela.name);
        const auto insere = [&](const char *tabela, const char *colunas, const QStringList &valores) {
            passos << QStringLiteral("INSERT INTO %1 (Vendedor, %2) VALUES ('V1', %3)")
                          .arg(QString::fromLatin1(tabela), QString::fromLatin1(colunas), valores.join(QStringLiteral(", ")));
        };
        insere("PDA_Clientes", "Codigo, Descricao, LimiteCredito, Saldo, DecValor",
               {lit(QStringLiteral("CL02")), lit(QStringLiteral("Zé Navegação")), dinheiro("5000"),
                dinheiro("-1234.5"), QStringLiteral("2")});
        insere("PDA_Clientes", "Codigo, Descricao", {lit(QStringLiteral("CL01")), lit(QStringLiteral("Alfa D'Ávila"))});
        insere("PDA_Produtos", "Codigo, Descricao, TaxaIva, PrecoVenda1",
               {lit(QStringLiteral("P1")), lit(QStringLiteral("Gasóleo")), dinheiro("23"), dinheiro("1.5")});
        insere("PDA_MovCliente", "Cliente, Data, Tipo, Numero, Afecta, TotalDoc",
               {lit(QStringLiteral("CL01")), lit(QStringLiteral("2024-03-01")), lit(QStringLiteral("FAC")),
                QStringLiteral("123"), lit(QStringLiteral("D+")), dinheiro("-12.5")});
        insere("PDA_Bonus", "Codigo, Armazem", {lit(QStringLiteral("1")), lit(QStringLiteral("A1"))});
        for (const char *codigo : {"2", "1"})
            insere("PDA_BonusPatamares", "Codigo, LimiteMinimo, LimiteMaximo, BonusQuantidade",
                   {lit(QString::fromLatin1(codigo)), dinheiro("1"), dinheiro("10"), dinheiro("2")});
        insere("PDA_PagaComo", "Codigo, Descricao", {lit(QStringLiteral("2")), QStringLiteral("NULL")});
        insere("PDA_PagaComo", "Codigo, Descricao", {lit(QStringLiteral("1")), lit(QStringLiteral("Dinheiro"))});
        insere("PDA_ClienteProdutos", "Cliente, Produto", {lit(QStringLiteral("CL01")), lit(QStringLiteral("P1"))});
        insere("PDA_Obras", "ObraNumero, ObraDescricao", {lit(QStringLiteral("123")), lit(QStringLiteral("Obra do cais"))});
        insere("PDA_ObrasEmpregados", "Empregado, Descricao", {lit(QStringLiteral("12")), lit(QStringLiteral("Operário"))});
        insere("PDA_Vet_TabAnimais", "NumSanitario, Descricao, DiasGestacao",
               {lit(QStringLiteral("PT1")), lit(QStringLiteral("Mimosa")), QStringLiteral("283")});
        insere("PDA_Vet_Vendedores", "Codigo, Descricao", {lit(QStringLiteral("V1")), lit(QStringLiteral("Vendedor Um"))});
        insere("PDA_Vet_MovProduto", "Data, Cliente, Movimento, NumSanitario_ANIMAl, Quantidade",
               {lit(QStringLiteral("2024-03-01")), lit(QStringLiteral("CL01")), lit(QStringLiteral("INS")),
                lit(QStringLiteral("PT1")), dinheiro("12.5")});
        if (ultimo.isEmpty())
            insere("PDA_Config", "Armazem, VendedorDescricao, DecimaisPreco, NomeEmpresa",
                   {lit(QStringLiteral("A1")), lit(QStringLiteral("João")), QStringLiteral("2"),
                    lit(QStringLiteral("Navegação, Lda"))});
        else
            passos << ultimo;
        return passos.join(QStringLiteral("\nGO\n"));
    }

    // The job defined through the admin command.
    void defineTarefa(const QString &passos)
    {
        const AdminRun run = runAdmin({QStringLiteral("define-job"), QStringLiteral("--server"), server(),
                                       QStringLiteral("--company"), code(), QStringLiteral("--name"), tarefa(),
                                       QStringLiteral("--login"), adminLogin()},
                                      adminPassword() + u'\n' + passos);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
    }

    // The wait for the in-program runner: each second's pause waits for its
    // worker instead.
    void esperaPeloExecutor()
    {
        JobRunner::setPauseHook([](int) { JobRunner::waitForWorkers(); });
    }

    bool envia(const QString &transaccao, bool automatico = false)
    {
        progresso.clear();
        return TarvoComNet::instance().Enviar_Tabela_Para_TARVO_PDA_bln(QStringLiteral("CLI9"), transaccao, automatico);
    }

    static QString caminho(const QString &nome) { return QDir(PrivateFiles::temporaryFolder()).filePath(nome); }
    static QByteArray bytes(const QString &nome)
    {
        QFile ficheiro(caminho(nome));
        return ficheiro.open(QIODevice::ReadOnly) ? ficheiro.readAll() : QByteArray("sem ficheiro");
    }
    QStringList ficheirosTemporarios() const
    {
        return QDir(PrivateFiles::temporaryFolder()).entryList(QDir::Files);
    }

    // The queued rows: type, receiver, the record's text after its prefix,
    // the attachment's name, and whether the attachment is byte for byte
    // the file in the temporary folder.
    QStringList fila()
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(tcn->db(), QStringLiteral("SELECT Tipo, Receptor, Conteudo, NomeFicheiro1, Anexo1, "
                                                      "NomeFicheiro2 FROM FicheirosEnviar ORDER BY NumRegisto")));
        QStringList lista;
        for (; !rs.isEOF(); rs.moveNext()) {
            const QString nome = rs.text(QStringLiteral("NomeFicheiro1"));
            const bool igual = rs.value(QStringLiteral("Anexo1")).toByteArray() == bytes(nome);
            lista << QStringList{rs.text(QStringLiteral("Tipo")), rs.text(QStringLiteral("Receptor")),
                                 EDiv::instance().Decrypt_Novo(rs.text(QStringLiteral("Conteudo"))).mid(44).trimmed(),
                                 nome, igual ? QStringLiteral("=") : QStringLiteral("≠"),
                                 rs.text(QStringLiteral("NomeFicheiro2"))}
                         .join(u'|');
        }
        return lista;
    }
    long pedidos(const char *estado)
    {
        return company()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM TarefasPedidos WHERE Estado = ?"), {QString::fromLatin1(estado)})
            .toLongLong();
    }

    QProgressBar barraMenu;
};

// Each variant: the job run by the program, the window's steps and the main
// window's bar (each kind's rows; hidden for a kind without rows), the file
// against its reference in Windows-1252 bytes, replacing an older one, and
// its queue row. A type of no variant runs the job and makes no file.
TEST_P(TarvoComNetTabelaPDATest, TheProgramRunsTheJobAndQueuesEachVariantsFile)
{
    defineTarefa(script());
    esperaPeloExecutor();
    QFile antigo(caminho(QStringLiteral("Tabelas_PDA.txt")));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write(QByteArray(5000, 'x'));
    antigo.close();

    // Automatico "N" refuses only an automatic request.
    executa(QStringLiteral("UPDATE TarvoComNetTabelasEnviar SET Automatico = ?"), {QStringLiteral("N")});
    EXPECT_TRUE(envia(QStringLiteral("5014")));
    EXPECT_EQ(relatos, QStringList());
    EXPECT_EQ(progresso, (QStringList{
                             QStringLiteral("Preparando Informação (Job)|0|-"),
                             QStringLiteral("Tabela de Configurações|1|-"),
                             QStringLiteral("Tabela de Clientes (2)|2|-"),
                             QStringLiteral("Tabela de Produtos (1)|3|2/2"),
                             QStringLiteral("Tabela de Existências (0)|4|1/1"),
                             QStringLiteral("Tabela de Movimentos de Clientes (1)|5|-"),
                             QStringLiteral("Tabela de Movimentos de Produtos (0)|6|1/1"),
                             QStringLiteral("Tabela de Preços/Descontos (Promoções) (0)|7|-"),
                             QStringLiteral("Tabela de Bónus (1)|8|-"),
                             QStringLiteral("Tabela de Bónus (Patamares) (2)|9|1/1"),
                             QStringLiteral("Tabela de Objectivos (0)|10|2/2"),
                             QStringLiteral("Tabela de Formas de Pagamento (2)|11|-"),
                             QStringLiteral("Tabela de Cliente / Produtos (1)|12|2/2"),
                             QStringLiteral("Enviando Ficheiros|13|1/1"),
                             QStringLiteral("Fim de Envio|16|1/1"),
                             QStringLiteral("|-1|1/1"),
                         }));
    EXPECT_FALSE(barraMenu.isVisible());
    EXPECT_EQ(pedidos("F"), 1);
    const QByteArray vendas = bytes(QStringLiteral("Tabelas_PDA.txt"));
    comparaComReferencia(Ansi::toUnicode(vendas), QStringLiteral("pda_tarefa_5014.txt"));
    EXPECT_TRUE(vendas.contains("Z\xE9 Navega\xE7\xE3o")) << "Windows-1252";
    EXPECT_EQ(fila(), QStringList{QStringLiteral("5014|abc|Tabela para PDA|Tabelas_PDA.txt|=|")});

    executa(QStringLiteral("UPDATE TarvoComNetTabelasEnviar SET Automatico = ?"), {QStringLiteral("S")});
    const struct
    {
        const char *transaccao, *ficheiro, *texto, *referencia;
        QStringList progresso;
    } casos[] = {
        {"5016",
         "Tabelas_PDA_REC.txt",
         "Tabela para PDA (Quorvane)",
         "pda_tarefa_5016.txt",
         {QStringLiteral("Preparando Informação (Job)|0|-"), QStringLiteral("Tabela de Configurações|1|-"),
          QStringLiteral("Tabela de Obras (1)|2|-"), QStringLiteral("Tabela de Empregados (1)|3|1/1"),
          QStringLiteral("Enviando Ficheiros|4|1/1"), QStringLiteral("Fim de Envio|16|1/1"),
          QStringLiteral("|-1|1/1")}},
        {"5025",
         "Tabelas_PDA_VET.txt",
         "Tabela para PDA",
         "pda_tarefa_5025.txt",
         {QStringLiteral("Preparando Informação (Job)|0|-"), QStringLiteral("Tabela de Configurações|1|-"),
          QStringLiteral("Tabela de Clientes (2)|2|-"), QStringLiteral("Tabela de Produtos (1)|3|2/2"),
          QStringLiteral("Tabela de Formas de Pagamento (2)|4|1/1"), QStringLiteral("Tabela de Animais (1)|5|2/2"),
          QStringLiteral("Tabela de Sémen (0)|6|1/1"), QStringLiteral("Tabela de Tipos de Movimento (0)|7|-"),
          // Every salesman's rows, the count the salesman's.
          QStringLiteral("Tabela de Vendedores VET (1)|8|-"),
          // Two rows read on a bar of one: it stays at its end.
          QStringLiteral("Tabela de Movimentos de Animais (1)|9|1/1"),
          QStringLiteral("Tabela de Existências (0)|10|1/1"), QStringLiteral("Enviando Ficheiros|11|-"),
          QStringLiteral("Fim de Envio|16|-"), QStringLiteral("|-1|-")}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.transaccao);
        ASSERT_TRUE(tcn->db().execute(QStringLiteral("DELETE FROM FicheirosEnviar")));
        EXPECT_TRUE(envia(QString::fromLatin1(caso.transaccao), true));
        EXPECT_EQ(relatos, QStringList());
        EXPECT_EQ(progresso, caso.progresso);
        comparaComReferencia(Ansi::toUnicode(bytes(QString::fromLatin1(caso.ficheiro))),
                             QString::fromLatin1(caso.referencia));
        const QString linha = QStringList{QString::fromLatin1(caso.transaccao), QStringLiteral("abc"),
                                          QString::fromUtf8(caso.texto), QString::fromLatin1(caso.ficheiro),
                                          QStringLiteral("="), QString()}
                                  .join(u'|');
        EXPECT_EQ(fila(), QStringList{linha});
    }
    EXPECT_EQ(pedidos("F"), 3);

    // "5014 ": the job runs and the window shows its first steps; no file.
    ASSERT_TRUE(tcn->db().execute(QStringLiteral("DELETE FROM FicheirosEnviar")));
    const QStringList antes = ficheirosTemporarios();
    EXPECT_FALSE(envia(QStringLiteral("5014 ")));
    EXPECT_EQ(progresso, (QStringList{QStringLiteral("Preparando Informação (Job)|0|-"),
                                      QStringLiteral("Tabela de Configurações|1|-"), QStringLiteral("|-1|-")}));
    EXPECT_EQ(pedidos("F"), 4);
    EXPECT_EQ(ficheirosTemporarios(), antes);
    EXPECT_EQ(fila(), QStringList());
    EXPECT_EQ(relatos, QStringList());
}

// The queue's answer is the result: a record the queue refuses leaves the
// file written and the export false.
TEST_P(TarvoComNetTabelaPDATest, AFileTheQueueRefusesIsNotSent)
{
    defineTarefa(script());
    esperaPeloExecutor();
    TarvoComNet::setConstrutorTeste(QStringLiteral("5016"), [](TarvoComNet &, TarvoComNet::DadosFicheiro &) {
        return QString();
    });
    EXPECT_FALSE(envia(QStringLiteral("5016")));
    comparaComReferencia(Ansi::toUnicode(bytes(QStringLiteral("Tabelas_PDA_REC.txt"))),
                         QStringLiteral("pda_tarefa_5016.txt"));
    EXPECT_EQ(fila(), QStringList());
    EXPECT_EQ(progresso.last(), QStringLiteral("|-1|1/1"));
}

// Before the job: each refusal is false, shows nothing and requests nothing;
// one of the job pending refuses too, and a job the company lacks is the
// error box's.
TEST_P(TarvoComNetTabelaPDATest, RefusalsShowNothingAndStartNothing)
{
    defineTarefa(script());
    esperaPeloExecutor();
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, ID_TarvoComNet, Vendedor) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("CX1"), QStringLiteral("X"), QStringLiteral("x1"), QStringLiteral("V1")});
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, ID_TarvoComNet, Vendedor) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("C%1"), QStringLiteral("Hostil"), QStringLiteral("c1"), QStringLiteral("V1")});
    executa(QStringLiteral("INSERT INTO TarvoComNetTabelasEnviar (Chave) VALUES (?)"), {QStringLiteral("PDACX1")});
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, ID_TarvoComNet, Vendedor) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("CSV"), QStringLiteral("Sem vendedor"), QStringLiteral("sv"), QStringLiteral(" ")});
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, ID_TarvoComNet, Vendedor) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("CV3"), QStringLiteral("Sem configuração"), QStringLiteral("v3"), QStringLiteral("V3")});
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Vendedor) VALUES (?, ?, ?)"),
            {QStringLiteral("CSI"), QStringLiteral("Sem identidade"), QStringLiteral("V1")});
    for (const char *chave : {"PDACSV", "PDACV3", "PDACSI"})
        executa(QStringLiteral("INSERT INTO TarvoComNetTabelasEnviar (Chave) VALUES (?)"), {QString::fromLatin1(chave)});
    executa(QStringLiteral("UPDATE TarvoComNetTabelasEnviar SET Automatico = ? WHERE Chave = ?"),
            {QStringLiteral("N"), QStringLiteral("PDACLI9")});

    const struct
    {
        const char *caso;
        QString cliente;
        bool automatico;
    } casos[] = {
        {"blank client", QStringLiteral("  "), false},
        {"no exchange identity", QStringLiteral("CSI"), false},
        {"no client", QStringLiteral("CNADA"), false},
        // "PDA%C%1" as a pattern would take CX1's key.
        {"no key of its own", QStringLiteral("C%1"), false},
        {"no salesman", QStringLiteral("CSV"), false},
        {"no configuration of the salesman", QStringLiteral("CV3"), false},
        {"Automatico N, automatic", QStringLiteral("CLI9"), true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        EXPECT_FALSE(TarvoComNet::instance().Enviar_Tabela_Para_TARVO_PDA_bln(caso.cliente, QStringLiteral("5014"),
                                                                             caso.automatico));
        EXPECT_EQ(progresso, QStringList());
        EXPECT_EQ(relatos, QStringList());
    }
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM TarefasPedidos")).toLongLong(), 0);

    // One of the job pending: refused, nothing shown, no second request.
    const JobRunner::Request pendente = JobRunner::request(company(), tarefa(), QStringLiteral("01"));
    ASSERT_EQ(pendente.outcome, JobRunner::Outcome::Accepted);
    EXPECT_FALSE(envia(QStringLiteral("5014")));
    EXPECT_EQ(progresso, QStringList());
    EXPECT_EQ(relatos, QStringList());
    EXPECT_EQ(pedidos("P"), 1);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM TarefasPedidos")).toLongLong(), 1);

    // Its own key: the hostile code's file holds the salesman's rows.
    executa(QStringLiteral("DELETE FROM TarefasPedidos"));
    executa(QStringLiteral("INSERT INTO TarvoComNetTabelasEnviar (Chave) VALUES (?)"), {QStringLiteral("PDAC%1")});
    EXPECT_TRUE(TarvoComNet::instance().Enviar_Tabela_Para_TARVO_PDA_bln(QStringLiteral("C%1"), QStringLiteral("5016"),
                                                                        true));
    comparaComReferencia(Ansi::toUnicode(bytes(QStringLiteral("Tabelas_PDA_REC.txt"))),
                         QStringLiteral("pda_tarefa_5016.txt"));
    EXPECT_EQ(fila(), QStringList{QStringLiteral("5016|c1|Tabela para PDA (Quorvane)|Tabelas_PDA_REC.txt|=|")});

    // No job of the salesman's name: the error box, before anything is read.
    executa(QStringLiteral("DELETE FROM TarefasPassos"));
    executa(QStringLiteral("DELETE FROM TarefasPedidos"));
    executa(QStringLiteral("DELETE FROM Tarefas"));
    progresso.clear();
    EXPECT_FALSE(envia(QStringLiteral("5014")));
    EXPECT_EQ(relatos, QStringList{QStringLiteral("TarvoComNet|Enviar Tabela para TARVO|A tarefa \"%1\" não está "
                                                  "definida nesta empresa.")
                                       .arg(tarefa())});
    EXPECT_EQ(progresso, QStringList());
}

// A failing step: its error in the message, every step undone (the tables
// as the last run left them), no file. A job that does not end in time: the
// minutes waited, no file. A value too long for its field: the error box
// naming table, column and row, no file.
TEST_P(TarvoComNetTabelaPDATest, AFailedJobATimeOutAndAValueTooLongMakeNoFile)
{
    ScriptedDialogHost dialogos;
    defineTarefa(script(QStringLiteral("INSERT INTO PDA_Inexistente (Vendedor) VALUES ('V1')")));
    esperaPeloExecutor();
    dialogos.expectMessage(MessageAnswer::Ok);
    EXPECT_FALSE(envia(QStringLiteral("5014")));
    const QString erro = company()
                             .scalar(QStringLiteral("SELECT Erro FROM TarefasPedidos WHERE Estado = ?"),
                                     {QStringLiteral("E")})
                             .toString();
    EXPECT_TRUE(erro.contains(QStringLiteral("pda_inexistente"), Qt::CaseInsensitive)) << erro.toStdString();
    ASSERT_EQ(dialogos.shown().size(), 1);
    EXPECT_EQ(dialogos.shown().at(0).text,
              QStringLiteral("A tarefa \"%1\" terminou com erro:\n%2\nO ficheiro para o PDA não foi criado.")
                  .arg(tarefa(), erro));
    EXPECT_EQ(dialogos.shown().at(0).icon, MessageIcon::Critical);
    EXPECT_EQ(dialogos.shown().at(0).title, ProgramInfo::title());
    EXPECT_EQ(progresso, (QStringList{QStringLiteral("Preparando Informação (Job)|0|-"), QStringLiteral("|-1|-")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Armazem FROM PDA_Config WHERE Vendedor = 'V1'")),
              QStringList{QStringLiteral("OLD")});
    EXPECT_EQ(ficheirosTemporarios(), QStringList());
    EXPECT_EQ(fila(), QStringList());

    // The runner outside the program, not running: the wait's limit (ten
    // minutes unless set) passes.
    defineTarefa(script());
    ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Tarefas"),
                                        QStringLiteral("Executor"), QStringLiteral("externo")));
    int segundos = 0;
    JobRunner::setPauseHook([&segundos](int s) { segundos += s; });
    dialogos.expectMessage(MessageAnswer::Ok);
    EXPECT_FALSE(envia(QStringLiteral("5014")));
    EXPECT_EQ(segundos, 600);
    ASSERT_EQ(dialogos.shown().size(), 2);
    EXPECT_EQ(dialogos.shown().at(1).text,
              QStringLiteral("A tarefa \"%1\" não terminou no tempo de espera (10 minutos).\nO ficheiro para o PDA "
                             "não foi criado.")
                  .arg(tarefa()));
    EXPECT_EQ(progresso, (QStringList{QStringLiteral("Preparando Informação (Job)|0|-"), QStringLiteral("|-1|-")}));
    EXPECT_EQ(ficheirosTemporarios(), QStringList());
    // The request no runner took is withdrawn: the next export is not busy.
    EXPECT_EQ(pedidos("P"), 0);
    EXPECT_EQ(pedidos("E"), 2) << "the failed job's request and the withdrawn one";

    // A number of decimals of two digits in a field of one.
    executa(QStringLiteral("DELETE FROM TarefasPedidos"));
    SettingsStore::removeSection(SettingsStore::kProgramArea, QStringLiteral("Tarefas"));
    defineTarefa(script(QStringLiteral("INSERT INTO PDA_Config (Vendedor, Armazem, DecimaisPreco) VALUES ('V1', 'A1', 12)")));
    esperaPeloExecutor();
    EXPECT_FALSE(envia(QStringLiteral("5014")));
    const QString registo =
        company().scalar(QStringLiteral("SELECT NumRegisto FROM PDA_Config WHERE Vendedor = 'V1'")).toString();
    EXPECT_EQ(relatos, QStringList{QStringLiteral("TarvoComNet|Enviar Tabela para TARVO|O valor \"12\" da coluna "
                                                  "DecimaisPreco da tabela PDA_Config (registo %1) não cabe no campo "
                                                  "de 1 caracteres.")
                                       .arg(registo)});
    EXPECT_EQ(progresso, (QStringList{QStringLiteral("Preparando Informação (Job)|0|-"),
                                      QStringLiteral("Tabela de Configurações|1|-"), QStringLiteral("|-1|-")}));
    EXPECT_EQ(ficheirosTemporarios(), QStringList());
    EXPECT_EQ(fila(), QStringList());
    EXPECT_EQ(dialogos.shown().size(), 2);
    EXPECT_TRUE(dialogos.failures().isEmpty()) << dialogos.failures().join(u'\n').toStdString();
}

// The runner outside the program: run-jobs, a second process of the
// program, runs the request while the export waits.
TEST_P(TarvoComNetTabelaPDATest, RunJobsAsASecondProcessRunsTheJobTheExportWaitsFor)
{
    defineTarefa(script());
    ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Tarefas"),
                                        QStringLiteral("Executor"), QStringLiteral("externo")));
    QTemporaryDir casa;
    int corridas = 0;
    JobRunner::setPauseHook([&](int) {
        if (corridas++ > 0)
            return;
        EXPECT_EQ(pedidos("P"), 1) << "the program does not run it";
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("HOME"), casa.path());
        ambiente.insert(QStringLiteral("WK_SETTINGS_ROOT"), casa.filePath(QStringLiteral("definicoes")));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess programa;
        programa.setProcessEnvironment(ambiente);
        programa.start(QStringLiteral(WK_PROGRAM_BINARY),
                       {QStringLiteral("--admin"), QStringLiteral("run-jobs"), QStringLiteral("--server"), server(),
                        QStringLiteral("--company"), code(), QStringLiteral("--login"), companyLogin()});
        ASSERT_TRUE(programa.waitForStarted());
        programa.write((companyLoginPassword() + u'\n').toUtf8());
        programa.closeWriteChannel();
        ASSERT_TRUE(programa.waitForFinished(120000));
        EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(programa.readAllStandardOutput()).trimmed(),
                  QStringLiteral("Pedidos de tarefas executados na empresa %1: 1")
                      .arg(ServerCatalog::companyDatabaseName(code())));
    });
    EXPECT_TRUE(envia(QStringLiteral("5014")));
    EXPECT_EQ(corridas, 1);
    EXPECT_EQ(relatos, QStringList());
    comparaComReferencia(Ansi::toUnicode(bytes(QStringLiteral("Tabelas_PDA.txt"))), QStringLiteral("pda_tarefa_5014.txt"));
    EXPECT_EQ(fila(), QStringList{QStringLiteral("5014|abc|Tabela para PDA|Tabelas_PDA.txt|=|")});
}

WK_DB_ENGINES(TarvoComNetTabelaPDATest);

} // namespace
} // namespace wk
