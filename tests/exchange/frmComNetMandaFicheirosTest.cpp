// The file exchange form on both engines, typed as a person does: a file sent
// as a 1006 through the export form, its bytes in the queue's Anexo1; a path
// that names no file; a received file saved into a fresh private folder and
// opened only when its peer-given name is a plain name and it is no program;
// the reception confirmed or left as it was; rows addressed to another
// company neither read nor confirmed; hostile texts typed as the entity's code
// and as the message.
#include "app/ProgramWiring.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "print/PrintExchange.h"
#include "data/Orbo.h"
#include "exchange/frmComNetMandaFicheiros.h"
#include "exchange/VerificacaoExportacao.h"
#include "exchange/TarvoComNet.h"
#include "exchange/frmTarvoComNet_Exporta.h"
#include "lookup/PesquisaTabelas.h"
#include "common/frmMsgBox.h"
#include "platform/PrivateFiles.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/Recordset.h"
#include "support/BaseTarvoComNetTeste.h"
#include "support/HostileInputs.h"
#include "support/SessionTestEnv.h"
#include "support/Teclado.h"
#include "support/TemporariosProprios.h"
#include "FilaTesteBase.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace wk {
namespace {

using test::atalho;
using test::digita;
using test::tecla;

// Drives the file exchange form by keyboard and mouse and compares the result with the queue, the
// received rows, the settings and the disk. The form is modal, so each test first queues handlers
// and expected messages in a ScriptedDialogHost and then opens it; the handlers do the typing
// while the opening call waits. Answers must be queued before the key that raises their dialog.
// Handlers store what they see in local variables, which most tests check after the window has
// closed. Files the form would open are only recorded in abertos.
class MandaFicheirosTest : public FilaTesteBase<SessionTestEnv>
{
protected:
    void SetUp() override
    {
        FilaTesteBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Three parties with different uses: CLI9 has the exchange identity "abc", CLI7 has an
        // empty one and must be refused, and FOR1 is a supplier with "xyz". The last row lets user
        // 01 send type 1006; without it the export refuses.
        const QList<std::pair<QString, QVariantList>> linhas{
            {QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, ID_TarvoComNet) VALUES (?, ?, ?)"),
             {"CLI9", "Cliente TCN", "abc"}},
            {QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, ID_TarvoComNet) VALUES (?, ?, ?)"),
             {"CLI7", "Cliente sem código", ""}},
            {QStringLiteral("INSERT INTO Fornece (Codigo, Descricao, ID_TarvoComNet) VALUES (?, ?, ?)"),
             {"FOR1", "Fornecedor TCN", "xyz"}},
            {QStringLiteral("INSERT INTO TarvoComNet_ConfigUtil (Utilizador, TipoTransaccao) VALUES (?, ?)"),
             {"01", "1006"}},
        };
        for (const auto &[sql, valores] : linhas)
            ASSERT_TRUE(company().execute(sql, valores)) << company().lastError().description().toStdString();
        PesquisaTabelas::InstalaRelatorioErros();
        // The form keeps the last path in the settings, which outlive a single test. Removing it
        // makes the path box start from a known state.
        SettingsStore::removeValue(SettingsStore::kProgramArea, frmComNetMandaFicheiros::kSeccaoDefinicoes,
                                   frmComNetMandaFicheiros::kChaveCaminho);
        // Puts a recorder in place of the real opener, so no test starts a program. It captures
        // this fixture, so it must be replaced before the fixture goes away.
        Orbo::setFileOpener([this](const QString &path, QWidget *) { abertos << path; });
    }
    void TearDown() override
    {
        // Removes the recorder set in SetUp, which would otherwise keep pointing at a destroyed
        // fixture.
        Orbo::setFileOpener({});
        frmTarvoComNet_Exporta::Unload();
        FilaTesteBase::TearDown();
    }

    // A received row; its NumRegisto.
    qlonglong recebido(const QString &nome, const QByteArray &bytes, const QString &receptor = QStringLiteral("EMP1"),
                       const QString &tipo = QStringLiteral("1006"))
    {
        EXPECT_TRUE(tcn->db().execute(QStringLiteral("INSERT INTO FicheirosRecebe (Tipo, Emissor, Receptor, "
                                                     "Conteudo, NomeFicheiro1, Anexo1) VALUES (?, ?, ?, ?, ?, ?)"),
                                      {tipo, "xyz", receptor, "00FF", nome, bytes}))
            << tcn->db().lastError().description().toStdString();
        // The highest number is taken to be the row just inserted. That holds while nothing else
        // writes to this table between the two statements.
        return tcn->db().scalar(QStringLiteral("SELECT MAX(NumRegisto) FROM FicheirosRecebe")).toLongLong();
    }
    // Gives Processada and Utilizador as text and DataSys as the raw value, so that a caller can
    // turn it into a date. With no such row the list is empty; value(0) is then an invalid
    // QVariant, which does not equal "N", so the check fails without reading out of bounds.
    QVariantList estado(qlonglong numero)
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(tcn->db(),
                            QStringLiteral("SELECT Processada, Utilizador, DataSys FROM FicheirosRecebe "
                                           "WHERE NumRegisto = ?"),
                            {numero}));
        return rs.isEOF() ? QVariantList{} : QVariantList{rs.text(0), rs.text(1), rs.value(2)};
    }
    // A file of `bytes` named `nome` in `pasta`: its path, or empty when it
    // could not be written.
    static QString escreve(const QTemporaryDir &pasta, const QString &nome, const QByteArray &bytes)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        // A short write counts as a failure too. The file is closed when `f` goes out of scope, so
        // the bytes are on disk by the time the caller uses the path.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? caminho : QString();
    }
    static QStringList entradas(const QString &pasta)
    {
        // Hidden and system entries are listed as well, so a dot file or a broken link left behind
        // also shows when two listings are compared.
        return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    // The answer to "Confirma a recepção do ficheiro?": 1 Sim, 2 Não.
    static ScriptedDialogHost::DialogHandler confirma(int resposta, QString *texto)
    {
        // The handler runs later, when the question appears, so `texto` must point to something
        // that lives until then.
        return [resposta, texto](QDialog &d) {
            auto *caixa = qobject_cast<frmMsgBox *>(&d);
            EXPECT_NE(caixa, nullptr) << d.windowTitle().toStdString();
            if (!caixa)
                return int(QDialog::Rejected);
            *texto = caixa->lblMensagem->text();
            // "Não" has the focus at the start, which is why the other answer below needs only
            // Return. A change of default button would turn that key press into a confirmation.
            EXPECT_TRUE(caixa->cmdOpcao[2]->hasFocus());
            EXPECT_FALSE(caixa->cmdOpcao[0]->isVisible());
            if (resposta == 1)
                QTest::mouseClick(caixa->cmdOpcao[1], Qt::LeftButton);
            else
                tecla(Qt::Key_Return);
            return d.result();
        };
    }
    // Shows the received row `numero`, presses "&Visualizar" and then
    // "&Fechar", answering "Não" to "Confirma a recepção do ficheiro?" (its
    // text kept in `pergunta`); `aviso` queues the message "&Visualizar" is to
    // show, if any. Gives the path the file was saved under (empty if none).
    static QString visualizaEFecha(ScriptedDialogHost &dialogs, qlonglong numero, QString &pergunta,
                                   const std::function<void()> &aviso = {})
    {
        QString guardado;
        dialogs.onDialog([&](QDialog &d) {
            auto *janela = qobject_cast<frmComNetMandaFicheiros *>(&d);
            if (!janela)
                return int(QDialog::Rejected);
            // The message is queued before the key is pressed, because the box is modal and the
            // key press does not return until it has been answered.
            if (aviso)
                aviso();
            atalho(Qt::Key_V, janela->cmdVisualizar);
            // The path is read while the window still exists; after closing, the pointer could no
            // longer be used.
            guardado = janela->ficheiroGuardado();
            // The question is queued only now, after "&Visualizar", so that its handler cannot be
            // taken by a dialog raised earlier.
            dialogs.onDialog(confirma(2, &pergunta));
            atalho(Qt::Key_F, janela->cmdFechar);
            return d.result();
        });
        frmComNetMandaFicheiros::AbrirRegisto(long(numero));
        return guardado;
    }

    // The paths handed to the file opener, in the order of the calls. It stays empty when the form
    // opened nothing.
    QStringList abertos;
};

TEST_P(MandaFicheirosTest, EnviarHandsTheFileToTheExportAsA1006WithItsBytes)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Nine bytes of heading and 3000 more that run through all values from 0 to 255, zero bytes
    // and quotes included. A queue that treated the content as text would cut or change it.
    QByteArray bytes("%PDF-1.4\n");
    for (int i = 0; i < 3000; ++i)
        bytes.append(char(i % 256));
    const QString caminho = escreve(pasta, QStringLiteral("Factura 1.234.pdf"), bytes);
    ASSERT_FALSE(caminho.isEmpty());
    ScriptedDialogHost dialogs;
    // Filled inside the dialog handler and checked after the form has closed. A handler that never
    // ran leaves the texts empty, and the comparisons with real values then fail.
    struct
    {
        QString nome, identidade, aposFornecedor, registoTipo, entidade;
    } visto;
    dialogs.onDialog([&](QDialog &d) {
        auto *janela = qobject_cast<frmComNetMandaFicheiros *>(&d);
        EXPECT_NE(janela, nullptr);
        if (!janela)
            return int(QDialog::Rejected);
        EXPECT_EQ(janela->windowTitle(), frmComNetMandaFicheiros::kCaption);
        EXPECT_FALSE(janela->cmdVisualizar->isVisible());
        EXPECT_TRUE(janela->optCliente->isChecked());
        // A client without an exchange identity is refused by the lookup.
        janela->txtCliente->setFocus();
        // The lookup runs when the box loses the focus, so its message has to be expected before
        // Tab is pressed.
        dialogs.expectMessage(QStringLiteral("Cliente Inexistente ou não pode Movimentar nesta Opção!"),
                              MessageAnswer::Ok);
        digita(QStringLiteral("CLI7"));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(janela->txtCliente->text(), QString());
        // A supplier chosen, then the kind changed: all three emptied.
        janela->txtCliente->setFocus();
        QTest::mouseClick(janela->optFornecedor, Qt::LeftButton);
        janela->txtCliente->setFocus();
        digita(QStringLiteral("FOR1"));
        tecla(Qt::Key_Tab);
        // Proves that the supplier was really found; otherwise the emptiness checked after
        // changing the kind would mean nothing.
        EXPECT_EQ(janela->lblID_TarvoComNet->text(), QStringLiteral("xyz"));
        QTest::mouseClick(janela->optCliente, Qt::LeftButton);
        // The three texts are joined so that one comparison with an empty string covers them all:
        // anything left in any box makes the result non-empty.
        visto.aposFornecedor =
            janela->txtCliente->text() + janela->lblCliente->text() + janela->lblID_TarvoComNet->text();

        janela->txtCliente->setFocus();
        digita(QStringLiteral("CLI9"));
        tecla(Qt::Key_Tab);
        visto.nome = janela->lblCliente->text();
        visto.identidade = janela->lblID_TarvoComNet->text();
        janela->txtObservacao->setFocus();
        digita(QStringLiteral("Segue a factura de 1,234.50"));
        janela->txtCaminho->setFocus();
        // Selects what is in the box so that the typed path replaces it and is not added to it.
        tecla(Qt::Key_A, Qt::ControlModifier);
        digita(caminho);
        tecla(Qt::Key_Tab);
        EXPECT_EQ(janela->txtCaminho->text(), caminho);
        // The export form: Exportar, then Fechar.
        dialogs.onDialog([&](QDialog &e) {
            auto *exporta = qobject_cast<frmTarvoComNet_Exporta *>(&e);
            EXPECT_NE(exporta, nullptr);
            if (!exporta)
                return int(QDialog::Rejected);
            // The entries begin with a code of four characters, as in "1006 - ", so the first four
            // tell which type the form chose.
            visto.registoTipo = exporta->cmbTipo->currentText().left(4);
            visto.entidade = exporta->lblCodigoEntidade->text();
            atalho(Qt::Key_E, exporta->cmdExportar);
            atalho(Qt::Key_F, exporta->cmdFechar);
            return e.result();
        });
        atalho(Qt::Key_E, janela->cmdEnviar);
        // After a send the focus must be on "&Fechar", so that a further Return closes the form
        // and does not send the file again.
        EXPECT_EQ(janela->focusWidget(), janela->cmdFechar);
        atalho(Qt::Key_F, janela->cmdFechar);
        return d.result();
    });
    frmComNetMandaFicheiros::Mostrar();
    // Failures inside the host are only collected there, so each test has to ask for them. The
    // next check is the other half: an expected message that never appeared is still pending.
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingMessages(), 0);

    EXPECT_EQ(visto.aposFornecedor, QString());
    EXPECT_EQ(visto.nome, QStringLiteral("Cliente TCN"));
    EXPECT_EQ(visto.identidade, QStringLiteral("abc"));
    EXPECT_EQ(visto.registoTipo, QStringLiteral("1006"));
    EXPECT_EQ(visto.entidade, QStringLiteral("CLI9"));
    // The test stops here unless there is exactly one row, since the values below are read from
    // the first one.
    ASSERT_EQ(filas(), 1);
    Recordset rs;
    ASSERT_TRUE(rs.open(tcn->db(), QStringLiteral("SELECT Tipo, Receptor, NomeFicheiro1, Anexo1 FROM FicheirosEnviar")));
    EXPECT_EQ(rs.text(0), QStringLiteral("1006"));
    // Trimmed because the column may give the identity back padded with spaces.
    EXPECT_EQ(rs.text(1).trimmed(), QStringLiteral("abc"));
    // Only the file's own name goes into the row, without the folder it was sent from.
    EXPECT_EQ(rs.text(2), QStringLiteral("Factura 1.234.pdf"));
    EXPECT_EQ(rs.value(3).toByteArray(), bytes);
    // The path is kept for the next use.
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, frmComNetMandaFicheiros::kSeccaoDefinicoes,
                                   frmComNetMandaFicheiros::kChaveCaminho),
              caminho);
}

TEST_P(MandaFicheirosTest, APathNamingNoFileIsRefusedAndEmptied)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ScriptedDialogHost dialogs;
    // The second path does exist but is a folder, so a check for mere existence would let it
    // through.
    const QStringList caminhos{pasta.filePath(QStringLiteral("nao_existe.txt")), pasta.path()};
    dialogs.onDialog([&](QDialog &d) {
        auto *janela = qobject_cast<frmComNetMandaFicheiros *>(&d);
        if (!janela)
            return int(QDialog::Rejected);
        for (const QString &caminho : caminhos) {
            // One message is queued for each turn of the loop, so both paths have to be refused
            // separately.
            dialogs.expectMessage(frmComNetMandaFicheiros::kFicheiroInexistente, MessageAnswer::Ok);
            janela->txtCaminho->setFocus();
            tecla(Qt::Key_A, Qt::ControlModifier);
            digita(caminho);
            tecla(Qt::Key_Tab);
            EXPECT_EQ(janela->txtCaminho->text(), QString()) << caminho.toStdString();
        }
        // Enviar without a path does nothing.
        atalho(Qt::Key_E, janela->cmdEnviar);
        atalho(Qt::Key_F, janela->cmdFechar);
        return d.result();
    });
    frmComNetMandaFicheiros::Mostrar();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    // Neither the refused paths nor "&Enviar" with an empty box put a row in the queue.
    EXPECT_EQ(filas(), 0);
}

TEST_P(MandaFicheirosTest, AReceivedFileIsSavedPrivatelyAndOpenedOnlyWhenItsNameAndKindAllowIt)
{
    // What the test counts in the temporary folder is its own.
    TemporariosProprios temporarios;
    const QString base = PrivateFiles::temporaryFolder();
    ASSERT_FALSE(base.isEmpty());
    // The listing taken before anything is received. The same listing after the refused names
    // proves that no file or folder was left behind, not even an empty one.
    const QStringList antes = entradas(base);
    const QByteArray pdf("%PDF-1.4\nconteudo\n");

    // Names a peer may not give: refused, nothing written anywhere.
    for (const QString &nome : {QStringLiteral("../../x"), QStringLiteral("/etc/x"), QStringLiteral(".."),
                                QString(), QStringLiteral("."), QStringLiteral("a\\b"), QStringLiteral("a\nb"),
                                QString(256, u'a')}) {
        // The names either lead out of the folder, name no file, or hold a character that is
        // refused. The last has 256 letters, one more than the 255 bytes common Linux file systems
        // take.
        SCOPED_TRACE(nome.toStdString());
        const qlonglong numero = recebido(nome, pdf);
        ScriptedDialogHost dialogs;
        QString pergunta;
        visualizaEFecha(dialogs, numero, pergunta, [&] {
            dialogs.expectMessage(frmComNetMandaFicheiros::kNomeRecusado, MessageAnswer::Ok);
        });
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        // The question about the reception is asked on closing even when the name was refused, and
        // "Não" leaves the row at "N".
        EXPECT_EQ(pergunta, frmComNetMandaFicheiros::kConfirmaRecepcao);
        EXPECT_EQ(estado(numero).value(0), QStringLiteral("N"));
    }
    EXPECT_EQ(entradas(base), antes);
    // An absolute name joined carelessly to the folder would have been written here, outside the
    // folder that the listing above covers.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/etc/x")));
    EXPECT_TRUE(abertos.isEmpty());

    // A plain name: a fresh 0600 file in a fresh 0700 folder, then opened;
    // twice, each in a folder of its own.
    const qlonglong numero = recebido(QStringLiteral("Relatório.pdf"), pdf);
    QStringList guardados;
    // The same row is shown twice, because a folder named only after the row or the file would be
    // shared by both turns and pass a single one.
    for (int vez = 0; vez < 2; ++vez) {
        ScriptedDialogHost dialogs;
        QString pergunta;
        dialogs.onDialog([&](QDialog &d) {
            auto *janela = qobject_cast<frmComNetMandaFicheiros *>(&d);
            if (!janela)
                return int(QDialog::Rejected);
            EXPECT_EQ(janela->lblID_TarvoComNet->text(), QStringLiteral("xyz"));
            // A sender found among the suppliers, "Cliente" still selected.
            EXPECT_EQ(janela->txtCliente->text(), QStringLiteral("FOR1"));
            EXPECT_EQ(janela->lblCliente->text(), QStringLiteral("Fornecedor TCN"));
            EXPECT_TRUE(janela->optCliente->isChecked());
            EXPECT_FALSE(janela->txtCliente->isEnabled());
            EXPECT_FALSE(janela->fraCaminho->isVisible());
            EXPECT_FALSE(janela->cmdEnviar->isVisible());
            atalho(Qt::Key_V, janela->cmdVisualizar);
            guardados << janela->ficheiroGuardado();
            dialogs.onDialog(confirma(2, &pergunta));
            atalho(Qt::Key_F, janela->cmdFechar);
            return d.result();
        });
        frmComNetMandaFicheiros::AbrirRegisto(long(numero));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    ASSERT_EQ(guardados.size(), 2);
    // Same file name, different folders: the second copy neither replaces the first nor gets a
    // changed name.
    EXPECT_NE(QFileInfo(guardados[0]).absolutePath(), QFileInfo(guardados[1]).absolutePath());
    // The opener must have received exactly the paths the form reports, once each and in the same
    // order.
    EXPECT_EQ(abertos, guardados);
    for (const QString &g : guardados) {
        const QFileInfo info(g);
        EXPECT_EQ(info.fileName(), QStringLiteral("Relatório.pdf"));
        // The grandparent of the file is the temporary folder, so the file lies exactly one level
        // down, in a folder of its own.
        EXPECT_EQ(QFileInfo(info.absolutePath()).absolutePath(), QFileInfo(base).absoluteFilePath());
        // Qt reports the owner's rights and the current user's rights in separate bits. A file
        // with mode 0600 that belongs to this user therefore shows read and write twice, 0x6600,
        // and the mask 0x7777 also proves that the group, the others and the execute bits are
        // clear.
        EXPECT_EQ(info.permissions() & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                   | QFileDevice::WriteUser);
        // The mask 0x0077 picks the rights of the group and of others. Zero means that only the
        // owner can enter the folder.
        EXPECT_EQ(QFileInfo(info.absolutePath()).permissions() & 0x0077, 0);
        QFile f(g);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), pdf);
        // Each folder is removed by the test that caused it, since the form leaves the saved file
        // in place after closing.
        QDir(info.absolutePath()).removeRecursively();
    }

    // A script and a desktop entry: saved, named in the message, not opened.
    abertos.clear();
    // Neither file gets an execute bit or is run; the test is only whether the form refuses to
    // pass these kinds on to the opener, which could start them.
    for (const auto &[nome, bytes] : {std::pair{QStringLiteral("correr.sh"), QByteArray("#!/bin/sh\necho ola\n")},
                                      std::pair{QStringLiteral("abrir.desktop"),
                                                QByteArray("[Desktop Entry]\nType=Application\nExec=true\n")}}) {
        SCOPED_TRACE(nome.toStdString());
        const qlonglong n = recebido(nome, bytes);
        ScriptedDialogHost dialogs;
        QString pergunta;
        const QString guardado =
            visualizaEFecha(dialogs, n, pergunta, [&] { dialogs.expectMessage(MessageAnswer::Ok); });
        ASSERT_FALSE(guardado.isEmpty());
        EXPECT_TRUE(QFile::exists(guardado));
        ASSERT_FALSE(dialogs.shown().isEmpty());
        // The text is checked afterwards and not when the message was queued, because it contains
        // the new folder's name, which is not known until the file has been saved.
        EXPECT_EQ(dialogs.shown().last().text,
                  frmComNetMandaFicheiros::kGuardadoSemAbrir.arg(QFileInfo(guardado).absolutePath()));
        QDir(QFileInfo(guardado).absolutePath()).removeRecursively();
    }
    EXPECT_TRUE(abertos.isEmpty());
}

TEST_P(MandaFicheirosTest, ANameBeginningWithAColonOrThatIsOnlyAnEndingIsSavedInThePrivateFolder)
{
    TemporariosProprios temporarios;
    const QString base = PrivateFiles::temporaryFolder();
    ASSERT_FALSE(base.isEmpty());
    struct Caso
    {
        const char *nome;
        QString ficheiro;
        QByteArray bytes;
        // Whether the opener is to receive the file. When false, the message that it was saved
        // without being opened is expected in its place.
        bool aberto;
    };
    // Qt takes a path that begins with a colon as one of its built-in resources, so such a name is
    // only a file when the folder stands before it. A name that is just an ending has nothing
    // before the dot, and ".EXE" also tries capitals; both must still count as programs.
    const Caso casos[] = {
        {"a colon first, not a resource", QStringLiteral(":relatorio.pdf"),
         QByteArray("%PDF-1.4\nconteudo\n"), true},
        {"a colon and a resource's name", QStringLiteral(":qt-project.org"), QByteArray("texto\n"), true},
        {"only a program's ending", QStringLiteral(".EXE"), QByteArray("conteudo\n"), false},
        {"only a script's ending", QStringLiteral(".sh"), QByteArray("echo ola\n"), false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Emptied for every case, as the comparison below expects the list to hold this case's
        // file alone.
        abertos.clear();
        const qlonglong numero = recebido(caso.ficheiro, caso.bytes);
        ScriptedDialogHost dialogs;
        QString pergunta;
        const QString guardado = visualizaEFecha(dialogs, numero, pergunta, [&] {
            // Queued only for the cases that are not opened. An unused expectation would stay
            // pending and fail the check below.
            if (!caso.aberto)
                dialogs.expectMessage(MessageAnswer::Ok);
        });
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        ASSERT_FALSE(guardado.isEmpty());
        const QFileInfo info(guardado);
        EXPECT_EQ(info.fileName(), caso.ficheiro);
        // The same one-level check as in the test before: the colon or the dot in front must not
        // move the file out of its private folder.
        EXPECT_EQ(QFileInfo(info.absolutePath()).absolutePath(), QFileInfo(base).absoluteFilePath());
        QFile f(info.absoluteFilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), caso.bytes);
        // Closed before the folder is removed, as some systems do not delete a file that is still
        // open.
        f.close();
        if (caso.aberto) {
            EXPECT_EQ(abertos, QStringList{guardado});
        } else {
            EXPECT_TRUE(abertos.isEmpty());
            ASSERT_FALSE(dialogs.shown().isEmpty());
            EXPECT_EQ(dialogs.shown().last().text,
                      frmComNetMandaFicheiros::kGuardadoSemAbrir.arg(info.absolutePath()));
        }
        QDir(info.absolutePath()).removeRecursively();
    }
}

TEST_P(MandaFicheirosTest, TheReceptionIsConfirmedBySimOnlyForThisCompanysRows)
{
    const qlonglong nosso = recebido(QStringLiteral("a.txt"), QByteArray("a"));
    // Addressed to "OUTRA", while the form works for the company "EMP1".
    const qlonglong alheio = recebido(QStringLiteral("b.txt"), QByteArray("b"), QStringLiteral("OUTRA"));
    // Two minutes are allowed on either side when the mark's time is checked, so that a clock
    // slightly apart or a time stored without fractions does not fail the test.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-120);

    // Opens a row, keeps the identity shown and closes with the given answer. The question is
    // expected for every row, including those the form shows nothing of.
    const auto abre = [&](qlonglong numero, int resposta, QString *identidade) {
        ScriptedDialogHost dialogs;
        QString pergunta;
        dialogs.onDialog([&](QDialog &d) {
            auto *janela = qobject_cast<frmComNetMandaFicheiros *>(&d);
            if (!janela)
                return int(QDialog::Rejected);
            *identidade = janela->lblID_TarvoComNet->text();
            dialogs.onDialog(confirma(resposta, &pergunta));
            atalho(Qt::Key_F, janela->cmdFechar);
            return d.result();
        });
        frmComNetMandaFicheiros::AbrirRegisto(long(numero));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(pergunta, frmComNetMandaFicheiros::kConfirmaRecepcao);
    };
    QString identidade;
    // "Não" is tried first on the row that is confirmed at the end; the other way round it would
    // already be marked.
    abre(nosso, 2, &identidade);
    EXPECT_EQ(identidade, QStringLiteral("xyz"));
    EXPECT_EQ(estado(nosso).value(0), QStringLiteral("N"));
    // An unconfirmed row has no date either, so refusing must leave the whole mark alone and not
    // only the letter.
    EXPECT_FALSE(estado(nosso).value(2).toDateTime().isValid());

    // A record of another type: only the sender's identity.
    abre(recebido(QStringLiteral("c.txt"), QByteArray("c"), QStringLiteral("EMP1"), QStringLiteral("1000")), 2,
         &identidade);
    EXPECT_EQ(identidade, QStringLiteral("xyz"));

    // Another company's row: nothing shown, Sim confirms nothing.
    abre(alheio, 1, &identidade);
    EXPECT_EQ(identidade, QString());
    // "Sim" was pressed here, so only the form's own check of the receiver can have kept the row
    // at "N".
    EXPECT_EQ(estado(alheio).value(0), QStringLiteral("N"));

    abre(nosso, 1, &identidade);
    const QVariantList depois = estado(nosso);
    EXPECT_EQ(depois.value(0), QStringLiteral("S"));
    // The mark names the user of the current session, so the row tells who confirmed it.
    EXPECT_EQ(depois.value(1), Session::instance().strCodigoUtilizador);
    const QDateTime quando = depois.value(2).toDateTime();
    EXPECT_TRUE(quando.isValid());
    EXPECT_GE(quando, antes);
    EXPECT_LE(quando, QDateTime::currentDateTime().addSecs(120));
}

// Each hostile text typed as a person does. As the entity's code it finds no
// entity: the lookup's message, the box emptied and nothing queued. As the
// message to a real client it is queued once, the box's text in the message
// field of the deciphered record, the rest of the record and its length as a
// plain message's.
TEST_P(MandaFicheirosTest, HostileTextsFindNoEntityAndAreQueuedAsTheMessageTyped)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = escreve(pasta, QStringLiteral("guia.txt"), QByteArray("guia"));
    ASSERT_FALSE(caminho.isEmpty());
    struct Visto
    {
        QString codigo, nome, identidade, mensagem;
    };
    // The code, the message and the path typed, then Enviar (and the export
    // form's Exportar when the code finds the client) and Fechar.
    const auto envia = [&](const QString &codigo, const QString &mensagem, bool encontra) {
        ScriptedDialogHost dialogs;
        Visto visto;
        dialogs.onDialog([&](QDialog &d) {
            auto *janela = qobject_cast<frmComNetMandaFicheiros *>(&d);
            EXPECT_NE(janela, nullptr);
            if (!janela)
                return int(QDialog::Rejected);
            janela->txtCliente->setFocus();
            tecla(Qt::Key_A, Qt::ControlModifier);
            digita(codigo);
            // Expected only for codes that should not be found. With CLI9 no message comes, and an
            // unused expectation would be reported as pending.
            if (!encontra)
                dialogs.expectMessage(QStringLiteral("Cliente Inexistente ou não pode Movimentar nesta Opção!"),
                                      MessageAnswer::Ok);
            tecla(Qt::Key_Tab);
            visto.codigo = janela->txtCliente->text();
            visto.nome = janela->lblCliente->text();
            visto.identidade = janela->lblID_TarvoComNet->text();
            janela->txtObservacao->setFocus();
            tecla(Qt::Key_A, Qt::ControlModifier);
            digita(mensagem);
            // Read back from the box and not taken from `mensagem`, because the box shortens the
            // text and replaces quotes. The record is later compared with what the box really
            // held.
            visto.mensagem = janela->txtObservacao->toPlainText();
            janela->txtCaminho->setFocus();
            tecla(Qt::Key_A, Qt::ControlModifier);
            digita(caminho);
            tecla(Qt::Key_Tab);
            // The export form appears only when the client was found. A handler queued in the
            // other case would remain and could be taken by the next dialog.
            if (encontra)
                dialogs.onDialog([](QDialog &e) {
                    auto *exporta = qobject_cast<frmTarvoComNet_Exporta *>(&e);
                    EXPECT_NE(exporta, nullptr);
                    if (!exporta)
                        return int(QDialog::Rejected);
                    atalho(Qt::Key_E, exporta->cmdExportar);
                    atalho(Qt::Key_F, exporta->cmdFechar);
                    return e.result();
                });
            // Pressed in both cases. Without an entity it must do nothing, which the caller checks
            // by counting the queue.
            atalho(Qt::Key_E, janela->cmdEnviar);
            atalho(Qt::Key_F, janela->cmdFechar);
            return d.result();
        });
        frmComNetMandaFicheiros::Mostrar();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        return visto;
    };
    // The one queued row's deciphered record, the row then taken away.
    const auto registoNaFila = [&] {
        QString registo;
        EXPECT_EQ(filas(), 1);
        Recordset rs;
        EXPECT_TRUE(rs.open(tcn->db(), QStringLiteral("SELECT Tipo, Receptor, Conteudo FROM FicheirosEnviar")));
        if (!rs.isEOF()) {
            EXPECT_EQ(rs.text(0), QStringLiteral("1006"));
            EXPECT_EQ(rs.text(1).trimmed(), QStringLiteral("abc"));
            registo = EDiv::instance().Decrypt_Novo(rs.text(2));
        }
        // The row is removed so that the next send again leaves exactly one, as the count at the
        // start of this helper requires.
        EXPECT_TRUE(tcn->db().execute(QStringLiteral("DELETE FROM FicheirosEnviar")));
        return registo;
    };

    // This harmless message gives the record that the others are measured against. It has 24
    // characters, so the 200-character field at the end holds them and 176 spaces.
    const Visto simples = envia(QStringLiteral("CLI9"), QStringLiteral("Segue a guia de 1,234 kg"), true);
    EXPECT_EQ(simples.identidade, QStringLiteral("abc"));
    const QString registoSimples = registoNaFila();
    ASSERT_FALSE(registoSimples.isEmpty());
    // The message field is the record's last 200 characters.
    EXPECT_EQ(registoSimples.right(200), QStringLiteral("Segue a guia de 1,234 kg").leftJustified(200));

    for (const HostileInput &hostil : hostileInputs()) {
        SCOPED_TRACE(hostil.name);
        // First use of the text, as a code: the lookup must refuse it before anything reaches the
        // export.
        const Visto recusado = envia(hostil.text, QStringLiteral("Segue a guia"), false);
        EXPECT_EQ(recusado.codigo + recusado.nome + recusado.identidade, QString());
        EXPECT_EQ(filas(), 0);

        // Second use, as the message to a real client. Here the text is accepted and has to arrive
        // as it stands in the box.
        const Visto enviado = envia(QStringLiteral("CLI9"), hostil.text, true);
        EXPECT_EQ(enviado.identidade, QStringLiteral("abc"));
        // The box takes 200 characters, a quote typed turned into a grave
        // accent as in every box of the program; the record holds the box's
        // text in its code page.
        EXPECT_EQ(enviado.mensagem, hostil.text.left(200).replace(u'\'', u'`'));
        const QString registo = registoNaFila();
        // The record has fixed fields, so its length must not depend on the message. A text that
        // broke out of its field or was stored longer would change it.
        EXPECT_EQ(registo.size(), registoSimples.size());
        // All that comes before the message must equal the plain record character by character, so
        // nothing typed in the message can reach another field.
        EXPECT_EQ(registo.left(registo.size() - 200), registoSimples.left(registoSimples.size() - 200));
        EXPECT_EQ(registo.right(200), TarvoComNet::TextoRegisto_str(enviado.mensagem).leftJustified(200));
    }
    EXPECT_EQ(filas(), 0);
}

// The PDF export's "Enviar por TCN" as the program wires it: the form opens on
// the PDF, its path fixed, and the path is kept for the next use. A hostile
// code typed in the code box finds no one.
TEST_P(MandaFicheirosTest, ThePrintedPdfOpensTheFormOnItsPathAsTheProgramWiresIt)
{
    // Installs the program's own handlers in PrintExchange, so the test goes the way a printed PDF
    // goes and does not open the form itself.
    ProgramWiring::install();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString pdf = escreve(pasta, QStringLiteral("FA 1234.pdf"), QByteArray("%PDF-1.4 segunda via"));
    ASSERT_FALSE(pdf.isEmpty());
    ScriptedDialogHost dialogs;
    struct
    {
        QString caminho, hostil;
        // Starts as true while false is expected, so the check fails if the handler never ran. The
        // count below starts at 0 for the same reason.
        bool quadro = true;
        qsizetype observacao = 0;
    } visto;
    dialogs.onDialog([&](QDialog &d) {
        auto *janela = qobject_cast<frmComNetMandaFicheiros *>(&d);
        EXPECT_NE(janela, nullptr);
        if (!janela)
            return int(QDialog::Rejected);
        visto.caminho = janela->txtCaminho->text();
        visto.quadro = janela->fraCaminho->isEnabled();
        dialogs.expectMessage(QStringLiteral("Cliente Inexistente ou não pode Movimentar nesta Opção!"),
                              MessageAnswer::Ok);
        janela->txtCliente->setFocus();
        // The lookup is bound to find nobody: taken as part of the statement, this text would
        // match every client.
        digita(QStringLiteral("' OR 1=1 --"));
        tecla(Qt::Key_Tab);
        visto.hostil = janela->txtCliente->text() + janela->lblCliente->text() + janela->lblID_TarvoComNet->text();
        // The message takes at most 200 characters.
        janela->txtObservacao->setFocus();
        // Types 205 characters, so the last five must be dropped and 200 remain.
        digita(QString(205, u'x'));
        visto.observacao = janela->txtObservacao->toPlainText().size();
        atalho(Qt::Key_F, janela->cmdFechar);
        return d.result();
    });
    EXPECT_TRUE(PrintExchange::MandaFicheiro(pdf));
    // The handlers are global and would stay for the tests that follow, so both are taken out
    // again here.
    PrintExchange::setFileSender({});
    PrintExchange::setDocumentExport({});
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(visto.caminho, pdf);
    EXPECT_FALSE(visto.quadro);
    EXPECT_EQ(visto.hostil, QString());
    EXPECT_EQ(visto.observacao, 200);
    // The form was closed without "&Enviar", so keeping the path, checked next, does not depend on
    // a send.
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, frmComNetMandaFicheiros::kSeccaoDefinicoes,
                                   frmComNetMandaFicheiros::kChaveCaminho),
              pdf);
}

// Every statement the form runs prepares on the exchange database.
TEST_P(MandaFicheirosTest, ItsStatementsPrepareOnTheExchangeDatabase)
{
    for (const QString &sql : frmComNetMandaFicheiros::Instrucoes()) {
        // The statements are prepared but not run, so no row is needed and none is changed. Each
        // gets its own query object and its error is reported with its text.
        QSqlQuery query(tcn->db().sqlDatabase());
        EXPECT_TRUE(query.prepare(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    }
}

// "&C" opens the file dialog at the path's folder; a chosen file fills the
// path, Cancelar empties it. Enviar for a user who may not send files: the
// export refuses and the form says why; nothing queued.
TEST_P(MandaFicheirosTest, TheFileDialogFillsThePathAndARefusedSendSaysWhy)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = escreve(pasta, QStringLiteral("guia.txt"), QByteArray("guia"));
    ASSERT_FALSE(caminho.isEmpty());
    // Takes away the right that SetUp gave, so the export refuses user 01 although the client and
    // the file are both good.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM TarvoComNet_ConfigUtil")));
    // This file does not exist. The form shows the stored path all the same, and the dialog needs
    // only its folder to know where to open.
    SettingsStore::setValue(SettingsStore::kProgramArea, frmComNetMandaFicheiros::kSeccaoDefinicoes,
                            frmComNetMandaFicheiros::kChaveCaminho, pasta.filePath(QStringLiteral("antiga.txt")));
    ScriptedDialogHost dialogs;
    struct
    {
        QString inicial, pasta, filtro, escolhido, cancelado;
    } visto;
    dialogs.onDialog([&](QDialog &d) {
        auto *janela = qobject_cast<frmComNetMandaFicheiros *>(&d);
        if (!janela)
            return int(QDialog::Rejected);
        visto.inicial = janela->txtCaminho->text();
        // Queued inside the form's handler because the file dialog opens on top of the form and
        // has to be answered before the shortcut returns.
        dialogs.onDialog([&](QDialog &f) {
            auto *dialogo = qobject_cast<QFileDialog *>(&f);
            EXPECT_NE(dialogo, nullptr);
            if (!dialogo)
                return int(QDialog::Rejected);
            visto.pasta = dialogo->directory().absolutePath();
            visto.filtro = dialogo->nameFilters().join(u';');
            // The file's name typed in the name box, then Enter.
            auto *nome = dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            EXPECT_NE(nome, nullptr);
            if (!nome)
                return int(QDialog::Rejected);
            nome->setFocus();
            digita(QStringLiteral("guia.txt"));
            tecla(Qt::Key_Return);
            return f.result();
        });
        atalho(Qt::Key_C, janela->cmdFicheiroTXT);
        visto.escolhido = janela->txtCaminho->text();
        // The second dialog is cancelled while the box holds the file chosen before, so an empty
        // box afterwards means the form cleared it.
        dialogs.onDialog([](QDialog &) { return int(QDialog::Rejected); });
        atalho(Qt::Key_C, janela->cmdFicheiroTXT);
        visto.cancelado = janela->txtCaminho->text();
        // Sets the path directly, as cancelling emptied it and the send below needs a valid file
        // to reach the check of the user's rights.
        janela->txtCaminho->setText(caminho);

        test::activa(janela);
        janela->txtCliente->setFocus();
        digita(QStringLiteral("CLI9"));
        tecla(Qt::Key_Tab);
        // The expected text is asked of the form by the reason for the refusal, so a send refused
        // for some other reason shows a different text and fails.
        dialogs.expectMessage(frmComNetMandaFicheiros::TextoRecusa(
                                  int(VerificacaoExportacao::Recusa::UtilizadorSemPermissao)),
                              MessageAnswer::Ok);
        atalho(Qt::Key_E, janela->cmdEnviar);
        atalho(Qt::Key_F, janela->cmdFechar);
        return d.result();
    });
    frmComNetMandaFicheiros::Mostrar();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(visto.inicial, pasta.filePath(QStringLiteral("antiga.txt")));
    // The folder comes from the stored path "antiga.txt" and not from the working folder of the
    // test.
    EXPECT_EQ(visto.pasta, QFileInfo(pasta.path()).absoluteFilePath());
    EXPECT_EQ(visto.filtro, frmComNetMandaFicheiros::kFiltroFicheiros);
    EXPECT_EQ(visto.escolhido, caminho);
    EXPECT_EQ(visto.cancelado, QString());
    EXPECT_EQ(filas(), 0);
}

// The exchange database out of reach: the opener's message at the opening,
// at "&Visualizar" and at a confirmed "&Fechar"; nothing saved, opened or
// marked.
TEST_P(MandaFicheirosTest, AnExchangeDatabaseOutOfReachSavesAndMarksNothing)
{
    // What the test counts in the temporary folder is its own.
    TemporariosProprios temporarios;
    // Written while the exchange database can still be reached, so there is a real row that could
    // be marked by mistake.
    const qlonglong numero = recebido(QStringLiteral("a.pdf"), QByteArray("%PDF"));
    // A blank login: the opener says it cannot reach the database.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE TarvoComNet_Config SET Login = ?"), {QString()}));
    const QString base = PrivateFiles::temporaryFolder();
    const QStringList antes = entradas(base);
    const QString semLigacao = QStringLiteral("Não foi possível a ligação à base de dados TarvoComNet!");
    ScriptedDialogHost dialogs;
    // The message appears while the form is opening, before its own dialog runs, so it is queued
    // ahead of the form's handler. In all, the same text is expected three times.
    dialogs.expectMessage(semLigacao, MessageAnswer::Ok);
    QString identidade, pergunta;
    dialogs.onDialog([&](QDialog &d) {
        auto *janela = qobject_cast<frmComNetMandaFicheiros *>(&d);
        if (!janela)
            return int(QDialog::Rejected);
        identidade = janela->lblID_TarvoComNet->text();
        dialogs.expectMessage(semLigacao, MessageAnswer::Ok);
        atalho(Qt::Key_V, janela->cmdVisualizar);
        // "Sim" is answered here, so the form does try to mark the row. The message about the
        // connection must follow the question, which is why it is queued after it.
        dialogs.onDialog(confirma(1, &pergunta));
        dialogs.expectMessage(semLigacao, MessageAnswer::Ok);
        atalho(Qt::Key_F, janela->cmdFechar);
        return d.result();
    });
    frmComNetMandaFicheiros::AbrirRegisto(long(numero));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    // The row exists and has a sender, so an empty identity shows that the form read nothing and
    // still opened.
    EXPECT_EQ(identidade, QString());
    EXPECT_EQ(pergunta, frmComNetMandaFicheiros::kConfirmaRecepcao);
    // estado() reads through the test's own connection, which the blank login does not touch, so
    // the row can still be examined.
    EXPECT_EQ(estado(numero).value(0), QStringLiteral("N"));
    EXPECT_EQ(entradas(base), antes);
    EXPECT_TRUE(abertos.isEmpty());
}

WK_DB_ENGINES(MandaFicheirosTest);

} // namespace
} // namespace wk
