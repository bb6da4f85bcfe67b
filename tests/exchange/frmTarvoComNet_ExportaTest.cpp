// The export form on both engines: the checks of Exporta_Documento and the
// check that refused, the form filled and shown, Exportar pressed as a person
// does (once, even when pressed again while the writer works), a failure's
// reason in the error box with Exportar enabled again, an exchange database
// out of reach and reached again, the form that is never shown, and the
// "FechaJanela" setting. Builders of the test's own stand for the real ones.
#include "app/ProgramWiring.h"
#include "common/Clock.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/ErrorReporter.h"
#include "data/Orbo.h"
#include "exchange/TarvoComNet.h"
#include "exchange/frmTarvoComNet_Exporta.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/Recordset.h"
#include "support/BaseTarvoComNetTeste.h"
#include "support/JanelasRespostas.h"
#include "support/SessionTestEnv.h"
#include "support/Teclado.h"
#include "FilaTesteBase.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

namespace wk {
namespace {

using Recusa = VerificacaoExportacao::Recusa;
using test::atalho;
using test::fechaInformacao;

// Ends a record and each line of the form's progress text. A comparison with the record box must
// turn it into a plain newline first, because toPlainText gives one newline per paragraph.
const QString kCRLF = QStringLiteral("\r\n");
// Joined into SQL text, this would turn a WHERE clause into one that is true for each row. Handled
// as a plain value it is a code that no row has, so the cases using it expect the same refusal as
// an unknown entity or document type.
const QString kHostil = QStringLiteral("' OR 1=1 --");

// Fills the company database with pairs of entities, one with an exchange code and one without, so
// a test can choose the check that refuses by the code it hands over. The builders write to the
// counters at the end of the class, and the tests read them after the form has gone.
class ExportaTest : public FilaTesteBase<SessionTestEnv>
{
protected:
    void SetUp() override
    {
        FilaTesteBase::SetUp();
        // A skip or a fatal failure in the base only leaves the base's own SetUp. Without this
        // return the inserts below would run against a company database that was not made ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString cliente =
            QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, ID_TarvoComNet) VALUES (?, ?, ?)");
        const QString fornecedor =
            QStringLiteral("INSERT INTO Fornece (Codigo, Descricao, ID_TarvoComNet) VALUES (?, ?, ?)");
        const QString delegado =
            QStringLiteral("INSERT INTO Delegados (Codigo, Descricao, ID_TarvoComNet) VALUES (?, ?, ?)");
        const QString tipo = QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, AfectaCli) VALUES (?, ?, ?)");
        const QString direito =
            QStringLiteral("INSERT INTO TarvoComNet_ConfigUtil (Utilizador, TipoTransaccao) VALUES (?, ?)");
        // CLI7 holds two blanks where FOR2 and DEL2 hold an empty text, so both ways of having no
        // exchange code are covered. ZD, ZS and ZV differ in AfectaCli (D+, S+, empty), which
        // decides whether a document type may be sent. ZE has D+ like ZD, so for CLI9 only its row
        // in TarvoComNet_ConfigClienteTipos can cause a refusal.
        const QList<std::pair<QString, QVariantList>> linhas{
            {cliente, {"CLI9", "Cliente", "abc"}},
            {cliente, {"CLI7", "Cliente sem código", "  "}},
            {fornecedor, {"FOR1", "Fornecedor", "xyz"}},
            {fornecedor, {"FOR2", "Fornecedor sem código", ""}},
            {delegado, {"DEL1", "Delegado", "dlg"}},
            {delegado, {"DEL2", "Delegado sem código", ""}},
            {tipo, {"ZD", "Factura", "D+"}},
            {tipo, {"ZS", "Nota de Crédito", "S+"}},
            {tipo, {"ZV", "Guia", ""}},
            {tipo, {"ZE", "Factura Excluída", "D+"}},
            {QStringLiteral("INSERT INTO TarvoComNet_ConfigClienteTipos (Cliente, TipoMov) VALUES (?, ?)"),
             {"CLI9", "ZE"}},
        };
        // ASSERT leaves SetUp at the first insert that fails, and gtest then does not run the test
        // body. A missing row is so reported here and not as a puzzling refusal later.
        for (const auto &[sql, valores] : linhas)
            ASSERT_TRUE(company().execute(sql, valores)) << company().lastError().description().toStdString();
        // The rights of user 01. 1003 must stay out of this list, because the case of a type the
        // user may not send relies on it. 9000, 9002 and 9005 are absent as well, yet tests below
        // expect them to pass the checks.
        for (const char *codigo : {"0001", "0002", "0005", "1000", "1004", "4900", "5001", "5020"})
            ASSERT_TRUE(company().execute(direito, {"01", QString::fromLatin1(codigo)}));
        PesquisaTabelas::InstalaRelatorioErros();
        // Each test starts without the setting: a missing key reads as 0.
        SettingsStore::removeValue(SettingsStore::kProgramArea, QStringLiteral("frmTarvoComNet_Exporta"),
                                   QStringLiteral("FechaJanela"));
    }
    // gtest calls this even when SetUp skipped or failed, so each step must work with nothing
    // installed. The builders, the form, the fixed clock and the error reporter are shared by the
    // whole program and would otherwise reach the next test.
    void TearDown() override
    {
        // An empty function takes the test builder away again. The builders made by constroi hold
        // a pointer to this fixture, so they must not stay registered after it is destroyed.
        for (const QString &codigo : codigos)
            TarvoComNet::setConstrutorTeste(codigo, {});
        frmTarvoComNet_Exporta::Unload();
        Clock::clearFixed();
        ErrorReporter::install({});
        FilaTesteBase::TearDown();
    }

    // A builder for `codigo` addressing `receptor`: a one-line record of the
    // values it was handed. Counts its calls and keeps what it was given.
    void constroi(const QString &codigo, const QString &receptor = QStringLiteral("abc"),
                  std::function<void()> durante = {})
    {
        codigos << codigo;
        TarvoComNet::setConstrutorTeste(codigo, [this, receptor, durante](TarvoComNet &,
                                                                           TarvoComNet::DadosFicheiro &d) {
            // Counted before anything else, so that `durante` below can tell the first call from
            // later ones.
            ++chamadas;
            // Copied before strReceptor is set, so a test sees the values as the form handed them
            // over and not what the builder added.
            recebidos = d;
            // Runs during the first call only. If a press made inside `durante` did reach the
            // builder again, the test would end with a count of 2 instead of calling itself
            // without end.
            if (durante && chamadas == 1)
                durante();
            // The data comes by reference, and this is how the builder tells its caller which
            // exchange code the record is for.
            d.strReceptor = receptor;
            QString e = QStringLiteral("E");
            // Four characters of type, then fields of 10, 10 and 20 filled with blanks on the
            // right. For type 0002, sender EMP1, receiver abc and the text "Segunda via" (11
            // characters, so 9 blanks) the record is 44 characters long, followed by CRLF.
            return d.strTipoTrans + TarvoComNet::FormataCampo_str(QVariant(d.strEmissor), 10, e)
                + TarvoComNet::FormataCampo_str(QVariant(d.strReceptor), 10, e)
                + TarvoComNet::FormataCampo_str(QVariant(d.strTexto), 20, e) + kCRLF;
        });
    }

    // Makes a hand-over that differs from case to case only in what the checks look at: code,
    // entity, document type and kind of entity (C, F or D). Number, date and text are fixed, and
    // the tests compare them with what the form shows and the builder receives. Tests of the
    // hidden form set blnMostraFORM to false themselves.
    static PrintExchange::Documento documento(const QString &codigo, const QString &entidade,
                                              const QString &tipo = {}, const QString &cliFor = QStringLiteral("C"))
    {
        PrintExchange::Documento d;
        d.strTipoTransac = codigo;
        d.strCodigoEntidade = entidade;
        d.strTipoDocumento = tipo;
        d.strNumDocumento = QStringLiteral("1234");
        d.strGDataDocumento = QStringLiteral("15-03-2025");
        d.strTexto = QStringLiteral("Segunda via");
        d.strCliFor = cliFor;
        return d;
    }

    // The queue keeps the record encrypted, so it is decrypted before comparing. The query has no
    // condition and no order, so the answer is definite only while the queue holds a single row;
    // check filas() first.
    QString conteudo()
    {
        return EDiv::instance().Decrypt_Novo(
            tcn->db().scalar(QStringLiteral("SELECT Conteudo FROM FicheirosEnviar")).toString());
    }
    static QString fechaJanela()
    {
        return SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("frmTarvoComNet_Exporta"),
                                    QStringLiteral("FechaJanela"));
    }
    // Puts a CRLF after the last line too, as the form's header label does, so the result can be
    // compared with the whole label.
    static QString linhas(std::initializer_list<QString> lista)
    {
        QString texto;
        for (const QString &l : lista)
            texto += l + kCRLF;
        return texto;
    }

    // Codes whose test builder TearDown removes. A test that calls setConstrutorTeste without
    // constroi must add its code here.
    QStringList codigos;
    // Calls of the builders made by constroi, over the whole test. Builders set directly do not
    // count here.
    int chamadas = 0;
    // What the latest counted call was given; it stays unchanged when a later export does not
    // reach such a builder.
    TarvoComNet::DadosFicheiro recebidos;
};

TEST_P(ExportaTest, EachCheckRefusesInItsTurnAndSaysWhichRefused)
{
    // A client that is sent the state of its orders.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, ID_TarvoComNet, "
                                                 "EnviarEstadoEncomendaEncoTCN) VALUES (?, ?, ?, ?)"),
                                  {"CLI5", "Cliente com estado", "def", 1}))
        << company().lastError().description().toStdString();
    // Each refused case is meant to pass the checks before the one it names, so a change in their
    // order shows up as a different Recusa. 5020 is given an exchange code and not an entity code:
    // "abc" leads to CLI9, whose insert leaves the flag out, and "def" to CLI5, whose flag is 1.
    // The lower case "c" lets CLI7 through although that client has no exchange code, since the
    // kind is compared exactly.
    const struct
    {
        const char *caso;
        PrintExchange::Documento documento;
        Recusa recusa;
    } casos[] = {
        {"a code of three digits", documento(QStringLiteral("100"), QStringLiteral("CLI9")), Recusa::CodigoInvalido},
        {"a code with a letter", documento(QStringLiteral("10a0"), QStringLiteral("CLI9")),
         Recusa::CodigoInvalido},
        {"a code of five digits", documento(QStringLiteral("10000"), QStringLiteral("CLI9")), Recusa::CodigoInvalido},
        {"a code with a blank", documento(QStringLiteral(" 100"), QStringLiteral("CLI9")), Recusa::CodigoInvalido},
        {"a message to a client", documento(QStringLiteral("1000"), QStringLiteral("CLI9")), Recusa::Nenhuma},
        {"an entity excluded for the type",
         documento(QStringLiteral("0002"), QStringLiteral("CLI9"), QStringLiteral("ZE")), Recusa::EntidadeExcluida},
        {"5020 for an exchange code of no client", documento(QStringLiteral("5020"), QStringLiteral("zzz")),
         Recusa::EstadoEncomendaRecusado},
        {"5020 for a client whose flag is 0", documento(QStringLiteral("5020"), QStringLiteral("abc")),
         Recusa::EstadoEncomendaRecusado},
        {"5020 for a client whose flag is 1", documento(QStringLiteral("5020"), QStringLiteral("def")),
         Recusa::Nenhuma},
        {"0001 to a supplier without a code", documento(QStringLiteral("0001"), QStringLiteral("FOR2")),
         Recusa::FornecedorSemCodigo},
        {"0001 to a hostile code", documento(QStringLiteral("0001"), kHostil), Recusa::FornecedorSemCodigo},
        {"0001 to a supplier", documento(QStringLiteral("0001"), QStringLiteral("FOR1")), Recusa::Nenhuma},
        {"0002 to a client without a code (blanks)", documento(QStringLiteral("0002"), QStringLiteral("CLI7"),
                                                               QStringLiteral("ZD")),
         Recusa::ClienteSemCodigo},
        {"0002 to a hostile code", documento(QStringLiteral("0002"), kHostil, QStringLiteral("ZD")),
         Recusa::ClienteSemCodigo},
        {"a message to a client without a code", documento(QStringLiteral("1000"), QStringLiteral("CLI7")),
         Recusa::EntidadeSemCodigo},
        {"a message to a supplier without a code",
         documento(QStringLiteral("1000"), QStringLiteral("FOR2"), {}, QStringLiteral("F")), Recusa::EntidadeSemCodigo},
        {"a message to a delegate without a code",
         documento(QStringLiteral("1000"), QStringLiteral("DEL2"), {}, QStringLiteral("D")), Recusa::EntidadeSemCodigo},
        {"a message to a delegate", documento(QStringLiteral("1000"), QStringLiteral("DEL1"), {}, QStringLiteral("D")),
         Recusa::Nenhuma},
        {"free text to a hostile code", documento(QStringLiteral("4900"), kHostil), Recusa::EntidadeSemCodigo},
        {"a kind in lower case names no kind",
         documento(QStringLiteral("1000"), QStringLiteral("CLI7"), {}, QStringLiteral("c")), Recusa::Nenhuma},
        {"1004 is not checked for the entity", documento(QStringLiteral("1004"), QStringLiteral("CLI7")),
         Recusa::Nenhuma},
        {"a type the user may not send", documento(QStringLiteral("1003"), QStringLiteral("CLI9")),
         Recusa::UtilizadorSemPermissao},
        {"9002 needs no right", documento(QStringLiteral("9002"), QStringLiteral("CLI9")), Recusa::Nenhuma},
        {"0002 of a type with AfectaCli empty", documento(QStringLiteral("0002"), QStringLiteral("CLI9"),
                                                          QStringLiteral("ZV")),
         Recusa::TipoDocumentoRecusado},
        {"0002 of a type with D+", documento(QStringLiteral("0002"), QStringLiteral("CLI9"), QStringLiteral("ZD")),
         Recusa::Nenhuma},
        {"5001 of a type with S+", documento(QStringLiteral("5001"), QStringLiteral("CLI9"), QStringLiteral("ZS")),
         Recusa::Nenhuma},
        {"5001 of a type unknown", documento(QStringLiteral("5001"), QStringLiteral("CLI9"), kHostil),
         Recusa::TipoDocumentoRecusado},
    };
    // Calls the checks directly, without a form. EXPECT lets the remaining cases run after a
    // mismatch, and the case's name tells which one it was.
    for (const auto &caso : casos)
        EXPECT_EQ(VerificacaoExportacao::Verifica(caso.documento, QStringLiteral("01")), caso.recusa) << caso.caso;

    // Without the company's exchange code only 9000 passes.
    for (const char *sql : {"UPDATE TarvoComNet_Config SET Codigo = '   '", "DELETE FROM TarvoComNet_Config"}) {
        ASSERT_TRUE(company().execute(QString::fromLatin1(sql)));
        EXPECT_EQ(VerificacaoExportacao::Verifica(documento(QStringLiteral("1000"), QStringLiteral("CLI9")),
                                                  QStringLiteral("01")),
                  Recusa::SemCodigoEmpresa)
            << sql;
        // 9000 passes here even with an empty entity, so neither the company's code nor the entity
        // is asked for.
        EXPECT_EQ(VerificacaoExportacao::Verifica(documento(QStringLiteral("9000"), QString()), QStringLiteral("01")),
                  Recusa::Nenhuma)
            << sql;
    }
}

TEST_P(ExportaTest, ARefusalClosesTheFormSilentlyAndAFailingCompanyConnectionShowsItsBox)
{
    ScriptedDialogHost dialogs;
    constroi(QStringLiteral("0002"));
    // ZV has an empty AfectaCli, so the document is refused by its type. No answer to a dialog has
    // been prepared yet, and shown() must stay empty: the refusal is known only from the returned
    // value.
    EXPECT_EQ(frmTarvoComNet_Exporta::Exporta_Documento(
                  documento(QStringLiteral("0002"), QStringLiteral("CLI9"), QStringLiteral("ZV"))),
              Recusa::TipoDocumentoRecusado);
    EXPECT_FALSE(frmTarvoComNet_Exporta::isLoaded());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    QString titulo, texto;
    dialogs.onDialog(fechaInformacao(&titulo, &texto));
    // A wrong password makes opening the company connection fail inside Exporta_Documento. That is
    // answered with LigacaoEmpresa and an error box, unlike the refusal above, which shows
    // nothing.
    Session::instance().strPasswordSQL = QStringLiteral("errada");
    EXPECT_EQ(frmTarvoComNet_Exporta::Exporta_Documento(
                  documento(QStringLiteral("0002"), QStringLiteral("CLI9"), QStringLiteral("ZD"))),
              Recusa::LigacaoEmpresa);
    EXPECT_EQ(titulo, QStringLiteral("Ligação à Base de Dados (%1) -> Abrir Ligação").arg(server()));
    EXPECT_FALSE(frmTarvoComNet_Exporta::isLoaded());
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(filas(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ExportaTest, TheShownFormExportsOnceAtExportarAndThenLeavesOnlyFechar)
{
    ScriptedDialogHost dialogs;
    // The builder is made before the form exists, so it captures this pointer by reference and the
    // dialog script fills it in. As a QPointer it becomes null when the form is deleted.
    QPointer<frmTarvoComNet_Exporta> janela;
    // A second press while the writer lets pending events run: a click posted
    // to the button, and the handler called again.
    constroi(QStringLiteral("0002"), QStringLiteral("abc"), [&janela] {
        // The two presses come by different ways. The queued click waits until events are
        // processed, while the direct call enters the handler at once, although the first press
        // has not yet returned from it. Neither may lead to a second record.
        QMetaObject::invokeMethod(janela->cmdExportar, "click", Qt::QueuedConnection);
        janela->cmdExportar_Click();
    });
    // Collected while the form is open, because it is unloaded by the time Exporta_Documento
    // returns. The flags start as the opposite of what is expected, so the checks fail if the
    // script never ran.
    struct
    {
        QString tipo, tipoDoc, numero, data, texto, entidade, cabecalho, registo;
        bool exportarAntes = false, exportarDepois = true, focoFechar = false;
        QPalette::ColorRole papel = QPalette::WindowText;
        QColor cor;
    } visto;
    dialogs.onDialog([&](QDialog &d) {
        janela = qobject_cast<frmTarvoComNet_Exporta *>(&d);
        EXPECT_NE(janela, nullptr);
        // EXPECT does not leave the function, and ASSERT cannot be used in a lambda that returns a
        // value, so the null pointer needs its own way out.
        if (!janela)
            return int(QDialog::Rejected);
        visto.tipo = janela->cmbTipo->currentText();
        visto.tipoDoc = janela->lblTipoDoc->text();
        visto.numero = janela->lblNumero->text();
        visto.data = janela->lblData->text();
        visto.texto = janela->rtfTextoGeralApoio->toPlainText();
        visto.entidade = janela->lblCodigoEntidade->text();
        visto.exportarAntes = janela->cmdExportar->isEnabled();
        EXPECT_EQ(janela->lblCabecalho->text(), QStringLiteral("Relatório"));
        // The export runs to its end within this call, so the reads that follow see its outcome.
        atalho(Qt::Key_E, janela->cmdExportar);
        visto.cabecalho = janela->lblCabecalho->text();
        visto.cor = janela->lblCabecalho->palette().color(QPalette::WindowText);
        visto.registo = janela->rtfFicheiro->toPlainText();
        visto.exportarDepois = janela->cmdExportar->isEnabled();
        visto.focoFechar = janela->cmdFechar->hasFocus();
        // Exportar again does nothing; Fechar ends the form.
        atalho(Qt::Key_E, janela->cmdExportar);
        atalho(Qt::Key_F, janela->cmdFechar);
        return d.result();
    });
    EXPECT_EQ(frmTarvoComNet_Exporta::Exporta_Documento(
                  documento(QStringLiteral("0002"), QStringLiteral("CLI9"), QStringLiteral("ZD"))),
              Recusa::Nenhuma);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_FALSE(frmTarvoComNet_Exporta::isLoaded());

    EXPECT_EQ(visto.tipo, QStringLiteral("0002 - Documento de Cliente"));
    EXPECT_EQ(visto.tipoDoc, QStringLiteral("ZD"));
    EXPECT_EQ(visto.numero, QStringLiteral("1234"));
    EXPECT_EQ(visto.data, QStringLiteral("15-03-2025"));
    EXPECT_EQ(visto.texto, QStringLiteral("Segunda via"));
    EXPECT_EQ(visto.entidade, QStringLiteral("CLI9"));
    EXPECT_TRUE(visto.exportarAntes);
    // Each stage adds its line, so the text is a trail of how far the export got. The failure
    // tests below look at its last line to learn at which stage it stopped.
    EXPECT_EQ(visto.cabecalho, linhas({TarvoComNet::kAbrindoConfiguracoes, TarvoComNet::kCarregandoDados,
                                       TarvoComNet::kFimCarregamento, TarvoComNet::kLigacaoBaseDados,
                                       TarvoComNet::kProcessoConcluido}));
    EXPECT_EQ(visto.cor, QColor(Qt::blue));
    EXPECT_FALSE(visto.exportarDepois);
    EXPECT_TRUE(visto.focoFechar);

    EXPECT_EQ(chamadas, 1);
    // ASSERT, because conteudo() reads a definite record only when there is exactly one row.
    ASSERT_EQ(filas(), 1);
    const QString registo = QStringLiteral("0002EMP1      abc       Segunda via         ") + kCRLF;
    EXPECT_EQ(conteudo(), registo);
    // The record box keeps the record's lines as its paragraphs.
    EXPECT_EQ(visto.registo, QString(registo).replace(kCRLF, QStringLiteral("\n")));
    // The writer had the form's values, the year from the document's date.
    EXPECT_EQ(recebidos.strTipoDOC, QStringLiteral("ZD"));
    EXPECT_EQ(recebidos.strAnoDoc, QStringLiteral("2025"));
    EXPECT_EQ(recebidos.strCodigoEntidade, QStringLiteral("CLI9"));
    EXPECT_EQ(recebidos.strCliFor, QStringLiteral("C"));
    EXPECT_EQ(fechaJanela(), QStringLiteral("0"));
}

TEST_P(ExportaTest, AFailureShowsItsReasonAndExportarMayBePressedAgain)
{
    ScriptedDialogHost dialogs;
    // Captured by reference, so one builder fails at the first press and succeeds at the second
    // once the dialog script has changed it.
    bool falha = true;
    // This builder is set without constroi, so its code must be listed by hand for TearDown.
    codigos << QStringLiteral("1000");
    TarvoComNet::setConstrutorTeste(QStringLiteral("1000"), [&falha](TarvoComNet &, TarvoComNet::DadosFicheiro &d) {
        d.strReceptor = QStringLiteral("abc");
        // Called only for its failure: 11 characters do not fit a field of 10. The error box is
        // later expected to quote the value.
        if (falha)
            TarvoComNet::FormataCampo_str(QVariant(QStringLiteral("12345678901")), 10, QStringLiteral("D"));
        return QStringLiteral("1000 texto") + kCRLF;
    });
    QString titulo, texto, cabecalho;
    bool exportarAposFalha = false, exportarNoFim = true;
    // The scripts are used in the order in which dialogs open. The form comes first, and the error
    // box opens while this script is still inside its first press, so the box's script is added
    // second.
    dialogs.onDialog([&](QDialog &d) {
        auto *janela = qobject_cast<frmTarvoComNet_Exporta *>(&d);
        EXPECT_NE(janela, nullptr);
        if (!janela)
            return int(QDialog::Rejected);
        atalho(Qt::Key_E, janela->cmdExportar);
        exportarAposFalha = janela->cmdExportar->isEnabled();
        cabecalho = janela->lblCabecalho->text();
        // The failed press must leave nothing in the queue, so the single row counted at the end
        // comes from the second press.
        EXPECT_EQ(filas(), 0);
        falha = false;
        atalho(Qt::Key_E, janela->cmdExportar);
        exportarNoFim = janela->cmdExportar->isEnabled();
        atalho(Qt::Key_F, janela->cmdFechar);
        return d.result();
    });
    dialogs.onDialog(fechaInformacao(&titulo, &texto));
    frmTarvoComNet_Exporta::Exporta_Documento(documento(QStringLiteral("1000"), QStringLiteral("CLI9")));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();

    EXPECT_EQ(titulo, QStringLiteral("Exportação de Ficheiros (TarvoComNet) -> Exportar"));
    EXPECT_TRUE(texto.contains(QStringLiteral("12345678901"))) << texto.toStdString();
    EXPECT_TRUE(exportarAposFalha);
    // The trail ends at loading the data, which shows that the builder's failure stopped the
    // export before it turned to the exchange database.
    EXPECT_TRUE(cabecalho.endsWith(TarvoComNet::kCarregandoDados + kCRLF)) << cabecalho.toStdString();
    EXPECT_FALSE(exportarNoFim);
    EXPECT_EQ(filas(), 1);
}

TEST_P(ExportaTest, AnExchangeServerOutOfReachLeavesExportarEnabledAndOnePressQueuesOnceItIsReached)
{
    constroi(QStringLiteral("1000"));
    QTemporaryDir vazia;
    ASSERT_TRUE(vazia.isValid());
    // A place with no exchange database for either engine: on PostgreSQL a local port where no
    // server is expected to listen, otherwise an empty folder. The folder object lives to the end
    // of the test, so the path stays valid while the form is open.
    const QString fora = isPostgres() ? QStringLiteral("127.0.0.1:1") : vazia.path();
    // Changes the exchange settings in the company database. The shorter call inside the script
    // points them back to the database that can be reached.
    ASSERT_TRUE(tcn->aponta(company(), fora, QStringLiteral("EMP1"), QStringLiteral("500000000"), QString(),
                            QString(), QString()));

    ScriptedDialogHost dialogs;
    QString titulo, texto, cabecalho;
    bool exportarAposFalha = false;
    // Starts at -1, a number no count can give, so a script that never ran is not taken for an
    // empty queue.
    qlonglong filasAposFalha = -1;
    dialogs.onDialog([&](QDialog &d) {
        auto *janela = qobject_cast<frmTarvoComNet_Exporta *>(&d);
        EXPECT_NE(janela, nullptr);
        if (!janela)
            return int(QDialog::Rejected);
        atalho(Qt::Key_E, janela->cmdExportar);
        exportarAposFalha = janela->cmdExportar->isEnabled();
        cabecalho = janela->lblCabecalho->text();
        filasAposFalha = filas();
        EXPECT_TRUE(tcn->aponta(company()));
        atalho(Qt::Key_E, janela->cmdExportar);
        atalho(Qt::Key_F, janela->cmdFechar);
        return d.result();
    });
    dialogs.onDialog(fechaInformacao(&titulo, &texto));
    frmTarvoComNet_Exporta::Exporta_Documento(documento(QStringLiteral("1000"), QStringLiteral("CLI9")));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();

    EXPECT_EQ(titulo, QStringLiteral("Classe O -> Abrir a Ligação à Base de Dados TarvoComNet"));
    EXPECT_TRUE(exportarAposFalha);
    // Here the trail goes one stage further than after a builder's failure: the record was made,
    // and opening the exchange database is what failed.
    EXPECT_TRUE(cabecalho.endsWith(TarvoComNet::kLigacaoBaseDados + kCRLF)) << cabecalho.toStdString();
    EXPECT_EQ(filasAposFalha, 0);
    // The record is built before the connection is opened, so both presses call the builder, but
    // only the second puts a row in the queue.
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(filas(), 1);
}

TEST_P(ExportaTest, TheHiddenFormExportsOnceAndClosesWhateverTheWriterAnswers)
{
    ScriptedDialogHost dialogs; // no window may show
    QTreeWidget lista;
    lista.setColumnCount(3);
    lista.setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor")});
    // The list owns its rows, so they are not deleted by hand. "1,250.50" and "12,5" are written
    // in different styles on purpose of the comparison below, which expects the cells to arrive as
    // unchanged text.
    for (const QStringList &linha : {QStringList{"P1", "Parafuso", "1,250.50"}, QStringList{"P2", "Porca", "12,5"}})
        new QTreeWidgetItem(&lista, linha);
    constroi(QStringLiteral("1000"));
    // The program's clock gives the year of a hand-over without a date.
    Clock::setFixed(QDateTime(QDate(2024, 6, 30), QTime(10, 0)));

    // "31-02-2025" has the form of a date but names no day, so the year stays empty and is not cut
    // out of the text. With no date at all the year is 2024, from the fixed clock. The case
    // without a record must come last, because it replaces the builder for good.
    const struct
    {
        const char *caso;
        QString data;
        QString ano;
        bool constroi;
    } casos[] = {
        {"a date", QStringLiteral("15-03-2025"), QStringLiteral("2025"), true},
        {"no date: this year", QString(), QStringLiteral("2024"), true},
        {"not a date: no year", QStringLiteral("31-02-2025"), QString(), true},
        {"a record without data", QStringLiteral("15-03-2025"), QStringLiteral("2025"), false},
    };
    // Rows stay in the queue from case to case, so the expected count runs 1, 2, 3 and stays at 3
    // for the empty record.
    qlonglong esperadas = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        if (!caso.constroi)
            TarvoComNet::setConstrutorTeste(QStringLiteral("1000"),
                                            [](TarvoComNet &, TarvoComNet::DadosFicheiro &) { return QString(); });
        PrintExchange::Documento d = documento(QStringLiteral("1000"), QStringLiteral("CLI9"));
        d.strGDataDocumento = caso.data;
        d.LVW_Lista = &lista;
        d.strCodigoEntidade_TCN = QStringLiteral("abc");
        d.blnModuloVendedores = true;
        d.blnMostraFORM = false;
        const int antes = chamadas;
        // Nenhuma speaks of the checks and not of the export: it is also the answer when the
        // builder returns an empty record and nothing is queued.
        EXPECT_EQ(frmTarvoComNet_Exporta::Exporta_Documento(d), Recusa::Nenhuma);
        EXPECT_FALSE(frmTarvoComNet_Exporta::isLoaded());
        esperadas += caso.constroi ? 1 : 0;
        EXPECT_EQ(filas(), esperadas);
        // The replacing builder touches neither chamadas nor recebidos, so the checks below would
        // compare values left from the case before.
        if (!caso.constroi)
            continue;
        EXPECT_EQ(chamadas, antes + 1);
        EXPECT_EQ(recebidos.strAnoDoc, caso.ano);
        EXPECT_EQ(recebidos.strDataDoc, caso.data);
        EXPECT_EQ(recebidos.strTexto, QStringLiteral("Segunda via"));
        EXPECT_EQ(recebidos.strCodigoEntidade_TCN, QStringLiteral("abc"));
        EXPECT_TRUE(recebidos.blnModuloVendedores);
        EXPECT_EQ(recebidos.lista, (QList<QStringList>{{"P1", "Parafuso", "1,250.50"}, {"P2", "Porca", "12,5"}}));
    }
    // The caller's list stays as it was.
    EXPECT_EQ(lista.topLevelItemCount(), 2);
    EXPECT_EQ(lista.columnCount(), 3);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ExportaTest, ACodeMissingFromTheTypesPassesTheChecksButExportarDoesNothing)
{
    // The builder is there so that a count of 0 proves the export stopped before reaching it, and
    // not that 9005 had nothing to call.
    constroi(QStringLiteral("9005"));
    PrintExchange::Documento d = documento(QStringLiteral("9005"), QStringLiteral("CLI9"));
    d.blnMostraFORM = false;
    EXPECT_EQ(frmTarvoComNet_Exporta::Exporta_Documento(d), Recusa::Nenhuma);
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(filas(), 0);
}

TEST_P(ExportaTest, FechaJanelaIsKeptWhenTheFormClosesAndATickedBoxClosesItAfterExportar)
{
    constroi(QStringLiteral("1000"));
    ScriptedDialogHost dialogs;
    // The first opening ticks the box and closes without exporting, so the setting is shown to be
    // kept by closing alone.
    dialogs.onDialog([](QDialog &d) {
        auto *janela = qobject_cast<frmTarvoComNet_Exporta *>(&d);
        EXPECT_FALSE(janela->chkFechaJanela->isChecked());
        QTest::mouseClick(janela->chkFechaJanela, Qt::LeftButton);
        atalho(Qt::Key_F, janela->cmdFechar);
        return d.result();
    });
    frmTarvoComNet_Exporta::Exporta_Documento(documento(QStringLiteral("1000"), QStringLiteral("CLI9")));
    EXPECT_EQ(fechaJanela(), QStringLiteral("1"));
    EXPECT_EQ(filas(), 0);

    bool marcada = false;
    // The second opening must find the box ticked from the stored setting. Exportar then closes
    // the form by itself, so this script never presses Fechar.
    dialogs.onDialog([&marcada](QDialog &d) {
        auto *janela = qobject_cast<frmTarvoComNet_Exporta *>(&d);
        marcada = janela->chkFechaJanela->isChecked();
        atalho(Qt::Key_E, janela->cmdExportar);
        // Closed by Exportar: nothing more to press.
        EXPECT_FALSE(janela->isVisible());
        return d.result();
    });
    frmTarvoComNet_Exporta::Exporta_Documento(documento(QStringLiteral("1000"), QStringLiteral("CLI9")));
    EXPECT_TRUE(marcada);
    EXPECT_EQ(filas(), 1);
    EXPECT_FALSE(frmTarvoComNet_Exporta::isLoaded());
    EXPECT_EQ(fechaJanela(), QStringLiteral("1"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ExportaTest, APrintedDocumentHandedOverReachesTheFormAsTheProgramWiresIt)
{
    // Connects PrintExchange's hand-over to the export form, so this test enters where a printed
    // document does and not through the form's own function.
    ProgramWiring::install();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString pdf = pasta.filePath(QStringLiteral("FA 1234.pdf"));
    {
        // The inner block closes the file, which writes its bytes to disk before the export reads
        // them.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 segunda via");
    }
    constroi(QStringLiteral("1000"));
    PrintExchange::Documento d = documento(QStringLiteral("1000"), QStringLiteral("CLI9"));
    // The path says where to read the attachment, and strNomeFicheiro1 is the name stored beside
    // it. The queue is expected to hold the file's bytes and not its path.
    d.strAnexo1 = pdf;
    d.strNomeFicheiro1 = QStringLiteral("FA 1234.pdf");
    d.blnMostraFORM = false;
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(PrintExchange::Exporta_Documento(d));
    // Takes the connection away again, since TearDown does not. It stands before the ASSERT below,
    // which would otherwise leave the test with the connection still in place.
    PrintExchange::setDocumentExport({});
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(tcn->db().scalar(QStringLiteral("SELECT Anexo1 FROM FicheirosEnviar")).toByteArray(),
              QByteArray("%PDF-1.4 segunda via"));
    EXPECT_EQ(tcn->db().scalar(QStringLiteral("SELECT NomeFicheiro1 FROM FicheirosEnviar")).toString(),
              QStringLiteral("FA 1234.pdf"));
}

// Gives the tests above their engine parameter. Tests written with TEST_P do not run until they
// are instantiated.
WK_DB_ENGINES(ExportaTest);

} // namespace
} // namespace wk
