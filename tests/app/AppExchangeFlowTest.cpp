// A closed agency document on its way to the data exchange, end to end
// through the program's wiring, on both engines: the exchange database and
// its login made by `--admin create-exchange` of the program binary, the
// supervisor logs in, types a shipowner's document in "Movimentos na
// Agência" and closes it, adding in the shipowner's address book the address
// the customer document takes; the closed document is then handed to the
// export form as a customer document (0002, the form never shown) and as a
// head-office document (5001, Exportar pressed in the form), and printed
// with its layout as an attachment (1006). Each hand-over queues one row in
// FicheirosEnviar through the exchange login, whose rights on PostgreSQL are
// those create-exchange granted it. A table sent to a client's order-taking
// program shows its steps in the progress window the program wires. A PDF
// exported from a closed document's preview with "Enviar por TCN" is sent to
// the shipowner as a file (1006), and a file he sent is opened and its
// reception confirmed.
#include "AppFlowFixture.h"

#include "addresses/frmMoradas.h"
#include "addresses/frmMoradasADD.h"
#include "agency/frmMovNavlor.h"
#include "agency/frmMovNavlorFecha.h"
#include "agency/frmMovNavlorLanc.h"
#include "common/Clock.h"
#include "common/EDiv.h"
#include "platform/PrivateFiles.h"
#include "common/Session.h"
#include "common/Valor.h"
#include "common/frmMsgBox.h"
#include "data/Orbo.h"
#include "exchange/ExchangeDatabaseTables.h"
#include "exchange/TarvoComNet.h"
#include "exchange/frmComNetMandaFicheiros.h"
#include "exchange/frmTarvoComNet_Exporta.h"
#include "platform/DateText.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "print/PrintControl.h"
#include "print/PrintExchange.h"
#include "print/WVSExportPDF.h"
#include "print/WVSPrint.h"
#include "print/layout/PrintDoc_2004.h"
#include "session/frmProcessando.h"
#include "support/BaseProdutoTeste.h"
#include "support/BaseTarvoComNetTeste.h"
#include "support/ChaveTeste.h"
#include "support/ExternalTools.h"
#include "support/JanelasRespostas.h"
#include "support/ProgramDatabaseLock.h"
#include "support/Teclado.h"
#include "support/TemporariosProprios.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace wk {
namespace {

using test::atalho;
using test::digita;
using test::respondeAlerta;
using test::tecla;

const QString kArmador = QStringLiteral("0000000001");
const QString kNomeArmador = QStringLiteral("Armador Atlântico, Lda");
const QString kArmadorTroca = QStringLiteral("ARM1");
const QString kNavio = QStringLiteral("00024");
const QString kNomeNavio = QStringLiteral("Estrela do Mar");
const QString kPasswordTroca = QStringLiteral("Troca-2026");
const QString kCRLF = QStringLiteral("\r\n");
// The program's clock for the whole walk: the document's date, and with it
// its number's year and every date its records carry.
const QDateTime kAgora(QDate(2026, 3, 16), QTime(10, 30));

void semFalhas(const ScriptedDialogHost &dialogs)
{
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
}

// A box of a form clicked, the text typed key by key, then Tab.
void escreve(QLineEdit *caixa, const QString &texto)
{
    QTest::mouseClick(caixa, Qt::LeftButton);
    ASSERT_TRUE(caixa->hasFocus());
    digita(texto);
    tecla(Qt::Key_Tab);
}

// The record's lines, split at CR LF (the last CR LF ends the last line).
QStringList linhasDoRegisto(const QString &registo)
{
    QStringList linhas = registo.split(kCRLF);
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The field of a header line, as TarvoComNet::LayoutCabecalho places it.
QString campoCabecalho(const QString &linha, const char *nome)
{
    for (const TarvoComNet::Campo &campo : TarvoComNet::LayoutCabecalho()) {
        if (qstrcmp(campo.nome, nome) == 0)
            return linha.mid(campo.inicio - 1, campo.largura);
    }
    ADD_FAILURE() << "no header field " << nome;
    return {};
}

// Compares the record's lines with tests/app/references/<nome> (UTF-8, one
// line a line). With WK_UPDATE_REFERENCES=1 the file is written instead.
void comparaComReferencia(const QString &registo, const QString &nome)
{
    const QStringList obtidas = linhasDoRegisto(registo);
    QFile ficheiro(QStringLiteral(WK_APP_REFERENCES) + u'/' + nome);
    if (qEnvironmentVariableIntValue("WK_UPDATE_REFERENCES") == 1) {
        ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ficheiro.write((obtidas.join(u'\n') + u'\n').toUtf8());
        return;
    }
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly)) << ficheiro.fileName().toStdString();
    QStringList esperadas = QString::fromUtf8(ficheiro.readAll()).split(u'\n');
    if (!esperadas.isEmpty() && esperadas.last().isEmpty())
        esperadas.removeLast();
    for (qsizetype i = 0; i < std::min(esperadas.size(), obtidas.size()); ++i)
        EXPECT_EQ(obtidas.at(i).toStdString(), esperadas.at(i).toStdString()) << nome.toStdString() << " linha " << i + 1;
    EXPECT_EQ(obtidas.size(), esperadas.size()) << nome.toStdString();
}

// The PDFs handed to the exchange that are still on disk.
QStringList pdfsEntregues()
{
    return QDir(PrivateFiles::temporaryFolder()).entryList({QStringLiteral("envio-*.pdf")}, QDir::Files);
}


// What the progress window shows each time it is painted: caption, label,
// bar value and maximum; a state repeated by a later paint is noted once.
// Also whether a modal window stood over the run.
class ProgressoVisto : public QObject
{
public:
    ProgressoVisto() { QCoreApplication::instance()->installEventFilter(this); }
    ~ProgressoVisto() override { QCoreApplication::instance()->removeEventFilter(this); }

    QStringList estados;
    bool modal = false;

protected:
    bool eventFilter(QObject *objecto, QEvent *evento) override
    {
        auto *janela = qobject_cast<frmProcessando *>(objecto);
        if (janela && evento->type() == QEvent::Paint && janela->isVisible()) {
            const QString estado = janela->windowTitle() + u'|' + janela->Label1->text() + u'|'
                                   + QString::number(janela->pgBar->value()) + u'|'
                                   + QString::number(janela->pgBar->maximum());
            if (estados.isEmpty() || estados.last() != estado)
                estados << estado;
            modal = modal || janela->isModal() || QApplication::activeModalWidget() != nullptr;
        }
        return QObject::eventFilter(objecto, evento);
    }
};

class AppExchangeFlow : public AppFlow
{
protected:
    void SetUp() override
    {
        AppFlow::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program database is one per PostgreSQL cluster: the test holds
        // it and keeps a VendedoresTCN of its own. The exchange database is
        // this process's own (TestMain names it), and the test starts without
        // one.
        m_programLock = std::make_unique<ProgramDatabaseLock>(isPostgres(), server(), adminLogin(), adminPassword());
        ASSERT_TRUE(m_programLock->setAsideVendedoresTCN());
        m_login = QStringLiteral("tcn_");
        for (int i = 0; i < 6; ++i)
            m_login += QChar(u'a' + QRandomGenerator::global()->bounded(26));
        dropExchange();
        Clock::setFixed(kAgora);
        esqueceImpressoras();

        // What no form makes: the shipowner with his exchange code and his
        // first further address. The ship and the agency's items as the
        // agency's flow has them.
        const struct
        {
            const char *sql;
            QVariantList valores;
        } linhas[] = {
            {"INSERT INTO Clientes (Codigo, Descricao, Contribuinte, Morada, Local, ID_TarvoComNet) "
             "VALUES (?, ?, ?, ?, ?, ?)",
             {kArmador, kNomeArmador, QStringLiteral("503123450"), QStringLiteral("Rua A, 1"),
              QStringLiteral("Lisboa"), kArmadorTroca}},
            {"INSERT INTO ClientesMoradas (Cliente, Codigo, Descricao, Morada, CodPost) VALUES (?, ?, ?, ?, ?)",
             {kArmador, QStringLiteral("001"), QStringLiteral("Escritório"), QStringLiteral("Rua B"),
              QStringLiteral("1000-001")}},
            {"INSERT INTO NavlorNavios (Codigo, Descricao) VALUES (?, ?)", {kNavio, kNomeNavio}},
            {"INSERT INTO NavlorItems (Codigo, Descricao, Altera) VALUES (?, ?, ?)",
             {QStringLiteral("001"), QStringLiteral("Taxa de Pilotagem"), 0}},
            {"INSERT INTO NavlorItems (Codigo, Descricao, Altera) VALUES (?, ?, ?)",
             {QStringLiteral("002"), QStringLiteral("Reboque"), 0}},
        };
        for (const auto &linha : linhas)
            ASSERT_TRUE(company().execute(QString::fromLatin1(linha.sql), linha.valores))
                << linha.sql << ": " << company().lastError().description().toStdString();
    }

    void TearDown() override
    {
        Orbo::setFileOpener({});
        frmTarvoComNet_Exporta::Unload();
        fechaImpressao();
        Clock::clearFixed();
        if (!m_login.isEmpty())
            dropExchange();
        m_programLock.reset();
        AppFlow::TearDown();
    }

    static QString exchange() { return ServerCatalog::exchangeDatabaseName(); }

    void dropExchange()
    {
        BaseTarvoComNetTeste::removeFeitaPorComando(server(), adminLogin(), adminPassword(), isPostgres(), m_login);
    }

    // `WKelmNavlor --admin create-exchange` for the test's company, the
    // administering password and the exchange login's on its standard input;
    // its exit code and what it wrote.
    int criaTroca(QString *saida)
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("HOME"), m_home.path());
        ambiente.insert(QStringLiteral("WK_SETTINGS_ROOT"), m_home.filePath(QStringLiteral("definicoes")));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess programa;
        programa.setProcessEnvironment(ambiente);
        programa.start(QStringLiteral(WK_PROGRAM_BINARY),
                       {QStringLiteral("--admin"), QStringLiteral("create-exchange"), QStringLiteral("--server"),
                        server(), QStringLiteral("--company"), code(), QStringLiteral("--code"),
                        QStringLiteral("EMP1"), QStringLiteral("--taxpayer"), QStringLiteral("500000000"),
                        QStringLiteral("--head-office"), QStringLiteral("SEDE"), QStringLiteral("--exchange-login"),
                        m_login, QStringLiteral("--login"), adminLogin()});
        if (!programa.waitForStarted())
            return -1;
        programa.write((adminPassword() + u'\n' + kPasswordTroca + u'\n').toUtf8());
        programa.closeWriteChannel();
        if (!programa.waitForFinished(120000) || programa.exitStatus() != QProcess::NormalExit)
            return -1;
        *saida = QString::fromUtf8(programa.readAllStandardOutput() + programa.readAllStandardError());
        return programa.exitCode();
    }

    // The queue row of the type, read as the administering login (the
    // exchange login may not read the queue): its columns by name.
    QVariantMap fila(const QString &tipo)
    {
        Connection admin;
        EXPECT_TRUE(admin.open(server(), exchange(), adminLogin(), adminPassword()));
        Recordset rs;
        EXPECT_TRUE(rs.open(admin, QStringLiteral("SELECT * FROM FicheirosEnviar WHERE Tipo = ?"), {tipo}));
        QVariantMap linha;
        int linhas = 0;
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext(), ++linhas) {
            for (int i = 0; i < rs.fieldCount(); ++i)
                linha.insert(rs.fieldName(i).toLower(), rs.value(i));
        }
        EXPECT_EQ(linhas, 1) << "queue rows of " << tipo.toStdString();
        return linha;
    }
    qlonglong filas()
    {
        Connection admin;
        EXPECT_TRUE(admin.open(server(), exchange(), adminLogin(), adminPassword()));
        return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM FicheirosEnviar")).toLongLong();
    }
    static QString conteudo(const QVariantMap &linha)
    {
        return EDiv::instance().Decrypt_Novo(linha.value(QStringLiteral("conteudo")).toString());
    }

    // "Agência Marítima > Movimentos na Agência": the shipowner and the ship
    // typed by their codes, and in the line's dialog item 1 of 1.500,00,
    // saved with "&Gravar".
    void lancaDocumento(frmMovNavlor *&form)
    {
        QAction *entrada = menuEntry("Navlorit", "MovNavlor", QStringLiteral("Movimentos na Agência"));
        ASSERT_NE(entrada, nullptr);
        entrada->trigger();
        QMdiSubWindow *janela = openedByTheMenu(frmMovNavlor::kNome);
        ASSERT_NE(janela, nullptr);
        form = qobject_cast<frmMovNavlor *>(janela->widget());
        ASSERT_NE(form, nullptr);
        test::activa(form->window());
        escreve(form->txtCliente, kArmador);
        EXPECT_EQ(form->lblCliente->text(), kNomeArmador);
        escreve(form->txtNavio, QStringLiteral("24"));
        EXPECT_EQ(form->txtNavio->text(), kNavio);
        {
            ScriptedDialogHost dialogs;
            dialogs.onDialog([](QDialog &d) {
                auto *linha = qobject_cast<frmMovNavlorLanc *>(&d);
                EXPECT_NE(linha, nullptr) << "expected the line dialog, got " << d.windowTitle().toStdString();
                if (!linha)
                    return int(QDialog::Rejected);
                test::activa(&d);
                escreve(linha->txtItem, QStringLiteral("1"));
                EXPECT_EQ(linha->txtItem->text(), QStringLiteral("001"));
                EXPECT_EQ(linha->txtItemDesc->text(), QStringLiteral("Taxa de Pilotagem"));
                escreve(linha->evalReceitas->Text1, QStringLiteral("1500"));
                EXPECT_EQ(linha->evalReceitas->heldValue().toString(), QStringLiteral("1500"));
                atalho(Qt::Key_G, linha->cmdGravar);
                return d.result();
            });
            QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);
            semFalhas(dialogs);
        }
        EXPECT_EQ(form->evalReceitas->heldValue().toString(), QStringLiteral("1500"));
    }

    // "&Sair Processo" and "Encerrar o Documento"; in the closing dialog
    // `noFecho` runs, then "&Processar".
    static void fechaDocumento(frmMovNavlor &form, ScriptedDialogHost &dialogs,
                               const std::function<void(frmMovNavlorFecha &)> &noFecho)
    {
        dialogs.onDialog(respondeAlerta(2, QStringLiteral("Situação do Documento"),
                                        {QStringLiteral("Deixa em Aberto"), QStringLiteral("Encerrar o Documento")}));
        dialogs.onDialog([noFecho](QDialog &d) {
            auto *fecho = qobject_cast<frmMovNavlorFecha *>(&d);
            EXPECT_NE(fecho, nullptr) << "expected the closing dialog, got " << d.windowTitle().toStdString();
            if (!fecho)
                return int(QDialog::Rejected);
            noFecho(*fecho);
            atalho(Qt::Key_P, fecho->cmdProcessar);
            return d.result();
        });
        QTest::mouseClick(form.cmdSairProc, Qt::LeftButton);
        semFalhas(dialogs);
    }

    // The closed document handed to the export form.
    static PrintExchange::Documento documentoFechado(const QString &codigo, bool mostra)
    {
        PrintExchange::Documento d;
        d.strTipoTransac = codigo;
        d.strCodigoEntidade = kArmador;
        d.strTipoDocumento = QStringLiteral("FA");
        d.strNumDocumento = QStringLiteral("00000001");
        d.strGDataDocumento = DateText::toScreen(kAgora.date());
        d.strCliFor = QStringLiteral("C");
        d.blnMostraFORM = mostra;
        return d;
    }

    std::unique_ptr<ProgramDatabaseLock> m_programLock;
    QString m_login;
    QTemporaryDir m_home;
};

TEST_P(AppExchangeFlow, AClosedDocumentWithTheAddressAddedInTheBookIsQueuedForTheExchange)
{
    QTemporaryDir chaves;
    ASSERT_TRUE(chaves.isValid());
    test::ChaveTeste::instala(chaves.path());

    // The exchange database, its login and the company's configuration, by
    // the administration command: user "01", the supervisor, sends every type.
    {
        QString saida;
        ASSERT_EQ(criaTroca(&saida), 0) << saida.toStdString();
    }
    for (const char *tipo : {"0002", "1006", "5001"})
        EXPECT_EQ(company()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM TarvoComNet_ConfigUtil WHERE Utilizador = ? "
                                             "AND TipoTransaccao = ?"),
                              {QStringLiteral("01"), QString::fromLatin1(tipo)})
                      .toInt(),
                  1)
            << tipo;

    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Session::instance().strCodigoUtilizador, QStringLiteral("01"));

    // "Agência Marítima > Movimentos na Agência": the shipowner and the ship
    // typed by their codes, one line of 1.500,00.
    frmMovNavlor *form = nullptr;
    lancaDocumento(form);
    if (HasFatalFailure())
        return;

    // "&Sair Processo", "Encerrar o Documento", "&Processar": the closing
    // opens the shipowner's address book; "&Adicionar Morada" opens the
    // editor, where the proposed code is kept and the rest typed; the new
    // address is chosen with "&Seleccionar Morada"; the document is not
    // printed.
    {
        ScriptedDialogHost dialogs;
        QStringList livroAntes, livroDepois;
        fechaDocumento(*form, dialogs, [&](frmMovNavlorFecha &fecho) {
            EXPECT_EQ(fecho.txtTipoGestao->text(), QStringLiteral("FA"));
            EXPECT_EQ(fecho.txtNumeroGestao->text(), QStringLiteral("00000001"));
            dialogs.onDialog([&](QDialog &l) {
                auto *livro = qobject_cast<frmMoradas *>(&l);
                EXPECT_NE(livro, nullptr) << "expected the address book, got " << l.windowTitle().toStdString();
                if (!livro)
                    return int(QDialog::Rejected);
                for (int i = 0; i < livro->trvMoradas->topLevelItemCount(); ++i)
                    livroAntes << livro->trvMoradas->topLevelItem(i)->text(0);
                dialogs.onDialog([](QDialog &e) {
                    auto *editor = qobject_cast<frmMoradasADD *>(&e);
                    EXPECT_NE(editor, nullptr) << "expected the address editor, got "
                                               << e.windowTitle().toStdString();
                    if (!editor)
                        return int(QDialog::Rejected);
                    test::activa(&e);
                    QCoreApplication::processEvents();
                    // The proposed code, kept: Enter leaves it zero-filled.
                    EXPECT_TRUE(editor->txtCodigo->hasFocus());
                    EXPECT_EQ(editor->txtCodigo->text(), QStringLiteral("2"));
                    tecla(Qt::Key_Return);
                    EXPECT_EQ(editor->txtCodigo->text(), QStringLiteral("002"));
                    EXPECT_TRUE(editor->txtDescricao->hasFocus());
                    digita(QStringLiteral("Armazém"));
                    tecla(Qt::Key_Return);
                    tecla(Qt::Key_Return); // no reference
                    EXPECT_TRUE(editor->txtCodPost->hasFocus());
                    digita(QStringLiteral("1000-001"));
                    tecla(Qt::Key_Return);
                    tecla(Qt::Key_Return); // no street
                    tecla(Qt::Key_Return); // no door number
                    EXPECT_TRUE(editor->txtMorada->hasFocus());
                    digita(QStringLiteral("Rua C, 3"));
                    tecla(Qt::Key_Return);
                    digita(QStringLiteral("Lisboa"));
                    atalho(Qt::Key_G, editor->cmdGravar);
                    return e.result();
                });
                atalho(Qt::Key_A, livro->cmdAdicionar);
                QTreeWidget *arvore = livro->trvMoradas;
                for (int i = 0; i < arvore->topLevelItemCount(); ++i)
                    livroDepois << arvore->topLevelItem(i)->text(0);
                // The new address's group, its first line clicked.
                QTreeWidgetItem *nova = nullptr;
                for (int i = 0; i < arvore->topLevelItemCount() && !nova; ++i) {
                    if (arvore->topLevelItem(i)->text(0).contains(QStringLiteral("Armazém")))
                        nova = arvore->topLevelItem(i)->childCount() > 0 ? arvore->topLevelItem(i)->child(0)
                                                                          : arvore->topLevelItem(i);
                }
                EXPECT_NE(nova, nullptr);
                if (nova) {
                    arvore->scrollToItem(nova);
                    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->visualItemRect(nova).center());
                    EXPECT_EQ(arvore->currentItem(), nova);
                }
                dialogs.onDialog(respondeAlerta(2, QStringLiteral("Imprime Documento ?"),
                                                {QStringLiteral("Sim"), QStringLiteral("Não")}));
                atalho(Qt::Key_S, livro->cmdSelecionar);
                return l.result();
            });
        });
        EXPECT_EQ(livroAntes.size(), 2) << livroAntes.join(u'\n').toStdString();
        EXPECT_EQ(livroDepois.size(), 3) << livroDepois.join(u'\n').toStdString();
    }
    EXPECT_TRUE(form->txtCliente->text().isEmpty()) << "the form is cleared";
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Tipo, Numero, Ano, Data, CodigoMorada, TotalDoc, HashControl "
                                  "FROM MovCliente")),
              QStringList{kArmador + QStringLiteral("|FA|00000001|2026|2026-03-16|002|1500|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao, Morada, CodPost, Local, Utilizador FROM ClientesMoradas "
                                  "ORDER BY Codigo")),
              (QStringList{QStringLiteral("001|Escritório|Rua B|1000-001||"),
                           QStringLiteral("002|Armazém|Rua C, 3|1000-001|Lisboa|01")}));

    // 0002, the form never shown: one row, its record the reference, the
    // receiver the shipowner's exchange code, the address chosen in the book.
    const QString hoje = DateText::toStorage(kAgora.date());
    {
        ScriptedDialogHost dialogs;
        EXPECT_TRUE(PrintExchange::Exporta_Documento(documentoFechado(QStringLiteral("0002"), false)));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        semFalhas(dialogs);
    }
    EXPECT_FALSE(frmTarvoComNet_Exporta::isLoaded());
    ASSERT_EQ(filas(), 1);
    {
        const QVariantMap linha = fila(QStringLiteral("0002"));
        EXPECT_EQ(linha.value(QStringLiteral("emissor")).toString(), QStringLiteral("EMP1"));
        EXPECT_EQ(linha.value(QStringLiteral("contribuinte")).toString(), QStringLiteral("500000000"));
        EXPECT_EQ(linha.value(QStringLiteral("receptor")).toString(), kArmadorTroca);
        EXPECT_EQ(linha.value(QStringLiteral("numdocumento")).toString(), QStringLiteral("00000001"));
        EXPECT_EQ(linha.value(QStringLiteral("data")).toString(), hoje);
        EXPECT_EQ(linha.value(QStringLiteral("enviada")).toString(), QStringLiteral("N"));
        EXPECT_EQ(linha.value(QStringLiteral("modulo")).toInt(), 2);
        EXPECT_EQ(linha.value(QStringLiteral("utilizador")).toString(), QStringLiteral("01"));
        EXPECT_EQ(linha.value(QStringLiteral("resposta")).toInt(), 0);
        EXPECT_EQ(linha.value(QStringLiteral("tentativas")).toInt(), 0);
        QString registo = conteudo(linha);
        const QString cabecalho = linhasDoRegisto(registo).value(0);
        EXPECT_EQ(campoCabecalho(cabecalho, "CodigoMorada").trimmed(), QStringLiteral("002"));
        EXPECT_EQ(campoCabecalho(cabecalho, "Receptor").trimmed(), kArmadorTroca);
        // The certification note begins with four characters of the
        // signature, which signs the server's time of the closing: the
        // record carries the stored note, and the reference "####" there.
        const QString nota = company().scalar(QStringLiteral("SELECT NotaCertificacao FROM MovCliente")).toString();
        ASSERT_EQ(campoCabecalho(cabecalho, "NotaCertificacao").trimmed(), nota);
        ASSERT_GT(nota.size(), 4);
        registo.replace(nota, QStringLiteral("####") + nota.mid(4));
        comparaComReferencia(registo, QStringLiteral("0002-fecho-agencia.txt"));
    }

    // 5001, the form shown: "&Exportar" queues the record for the head
    // office with the document's signature; "&Fechar" ends the form.
    {
        ScriptedDialogHost dialogs;
        QString tipo, cabecalho;
        dialogs.onDialog([&](QDialog &d) {
            auto *exporta = qobject_cast<frmTarvoComNet_Exporta *>(&d);
            EXPECT_NE(exporta, nullptr) << "expected the export form, got " << d.windowTitle().toStdString();
            if (!exporta)
                return int(QDialog::Rejected);
            EXPECT_EQ(d.windowTitle(), frmTarvoComNet_Exporta::kCaption);
            tipo = exporta->cmbTipo->currentText();
            atalho(Qt::Key_E, exporta->cmdExportar);
            cabecalho = exporta->lblCabecalho->text();
            atalho(Qt::Key_F, exporta->cmdFechar);
            return d.result();
        });
        EXPECT_TRUE(PrintExchange::Exporta_Documento(documentoFechado(QStringLiteral("5001"), true)));
        semFalhas(dialogs);
        EXPECT_TRUE(tipo.startsWith(QStringLiteral("5001"))) << tipo.toStdString();
        EXPECT_TRUE(cabecalho.endsWith(TarvoComNet::kProcessoConcluido + kCRLF)) << cabecalho.toStdString();
    }
    ASSERT_EQ(filas(), 2);
    {
        const QVariantMap linha = fila(QStringLiteral("5001"));
        EXPECT_EQ(linha.value(QStringLiteral("receptor")).toString(), QStringLiteral("SEDE"));
        EXPECT_EQ(linha.value(QStringLiteral("data")).toString(), hoje);
        const QString cabecalho = linhasDoRegisto(conteudo(linha)).value(0);
        const QString hash = company().scalar(QStringLiteral("SELECT Hash FROM MovCliente")).toString();
        EXPECT_FALSE(hash.isEmpty());
        EXPECT_EQ(campoCabecalho(cabecalho, "Hash").trimmed(), hash);
        EXPECT_EQ(campoCabecalho(cabecalho, "HashControl").trimmed(), QStringLiteral("1"));
        EXPECT_EQ(campoCabecalho(cabecalho, "CodigoMorada").trimmed(), QStringLiteral("002"));
    }

    // 1006: the document printed with its layout "01" is handed over as a
    // PDF; the form shows it, "&Exportar" queues it in Anexo1, and the
    // handed file is gone once the print returns.
    TemporariosProprios temporarios;
    ASSERT_TRUE(pdfsEntregues().isEmpty());
    {
        ScriptedDialogHost dialogs;
        QString tipo, texto, cabecalho;
        QStringList pdfsDurante;
        dialogs.onDialog([&](QDialog &d) {
            auto *exporta = qobject_cast<frmTarvoComNet_Exporta *>(&d);
            EXPECT_NE(exporta, nullptr) << "expected the export form, got " << d.windowTitle().toStdString();
            if (!exporta)
                return int(QDialog::Rejected);
            tipo = exporta->cmbTipo->currentText();
            texto = exporta->rtfTextoGeralApoio->toPlainText();
            pdfsDurante = pdfsEntregues();
            atalho(Qt::Key_E, exporta->cmdExportar);
            cabecalho = exporta->lblCabecalho->text();
            atalho(Qt::Key_F, exporta->cmdFechar);
            return d.result();
        });
        CondicaoImpressao condicao;
        condicao.campos = {{QStringLiteral("Numero"), QStringLiteral("00000001")},
                           {QStringLiteral("Tipo"), QStringLiteral("FA")},
                           {QStringLiteral("Ano"), QStringLiteral("2026")},
                           {QStringLiteral("Cliente"), kArmador},
                           {QStringLiteral("Navio"), kNavio}};
        condicao.ordem = {QStringLiteral("NumRegisto")};
        const QString mainTable =
            company().scalar(QStringLiteral("SELECT MainTable FROM PDocumentos WHERE Codigo = ?"), {QStringLiteral("01")})
                .toString();
        PrintDoc_2004 doc;
        doc.Imprime(QStringLiteral("01"), condicao, true, Session::instance().strCambioDefeito, mainTable,
                    QStringLiteral("1006"), kArmador, QString(), QStringLiteral("FA"), QStringLiteral("00000001"),
                    QStringLiteral("2026"), DateText::toScreen(kAgora.date()));
        semFalhas(dialogs);
        EXPECT_TRUE(tipo.startsWith(QStringLiteral("1006"))) << tipo.toStdString();
        EXPECT_EQ(texto, QStringLiteral("2ª Via do Documento FA nº 00000001 do ano 2026"));
        EXPECT_EQ(pdfsDurante.size(), 1) << "the PDF is on disk while the form is shown";
        EXPECT_TRUE(cabecalho.endsWith(TarvoComNet::kProcessoConcluido + kCRLF)) << cabecalho.toStdString();
    }
    EXPECT_TRUE(pdfsEntregues().isEmpty()) << "the handed PDF is deleted";
    ASSERT_EQ(filas(), 3);
    {
        const QVariantMap linha = fila(QStringLiteral("1006"));
        EXPECT_EQ(linha.value(QStringLiteral("receptor")).toString(), kArmadorTroca);
        EXPECT_EQ(linha.value(QStringLiteral("data")).toString(), hoje);
        const QStringList registo = linhasDoRegisto(conteudo(linha));
        ASSERT_EQ(registo.size(), 1);
        // Sender, receiver, the program's date and the type, then the
        // description and the text in their fields.
        EXPECT_EQ(registo.at(0).left(34).toStdString(), "EMP1      ARM1      16-03-20261006");
        EXPECT_TRUE(registo.at(0).contains(QStringLiteral("2ª Via do Documento FA nº 00000001 do ano 2026")))
            << registo.at(0).toStdString();
        EXPECT_TRUE(linha.value(QStringLiteral("nomeficheiro1")).toString().endsWith(QStringLiteral(".pdf")));
        const QByteArray anexo = linha.value(QStringLiteral("anexo1")).toByteArray();
        ASSERT_TRUE(anexo.startsWith("%PDF-")) << anexo.left(16).toStdString();
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString pdf = pasta.filePath(QStringLiteral("anexo.pdf"));
        {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(anexo);
        }
        const QString impresso = test::pdfText(pdf).simplified();
        for (const QString &esperado : {QStringLiteral("00000001"), kNomeArmador, kNomeNavio,
                                        QStringLiteral("Taxa de Pilotagem"), QStringLiteral("1.500,00")})
            EXPECT_TRUE(impresso.contains(esperado)) << esperado.toStdString() << "\n" << impresso.toStdString();
    }
    logOff();
}

// The product table sent to a client's order-taking program, the progress
// as the program wires it: the progress window, not modal, shows the caption
// with the client's exchange identity, then each step's label and the bar,
// and is closed at the end; the table is queued as one 5019.
TEST_P(AppExchangeFlow, ATableSentShowsItsStepsInTheProgressWindowWhichClosesAtTheEnd)
{
    {
        QString saida;
        ASSERT_EQ(criaTroca(&saida), 0) << saida.toStdString();
    }
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    const struct
    {
        const char *sql;
        QVariantList valores;
    } linhas[] = {
        {"INSERT INTO TabIva (Codigo, Descricao, Taxa, Incluido) VALUES (?, ?, ?, ?)",
         {QStringLiteral("1"), QStringLiteral("Normal"), 23, 1}},
        {"INSERT INTO Produtos (Codigo, Descricao, IvaTabVenda, IvaTaxaVenda, Medic, IvaTaxaCompra, PrecoVenda1) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)",
         {QStringLiteral("GAS1"), QStringLiteral("Gasóleo"), QStringLiteral("1"), 23, 0, 0, 1230}},
        {"INSERT INTO TarvoComNetTabelasEnviar_EncoTCN (Chave, Activo, SelectEnviar) VALUES (?, ?, ?)",
         {kArmador + QStringLiteral("Produtos"), QStringLiteral("SIM"),
          QStringLiteral("SELECT Codigo, Descricao, IvaTabVenda, IvaTaxaVenda, IvaTaxaCompra, Medic FROM Produtos")}},
    };
    for (const auto &linha : linhas)
        ASSERT_TRUE(company().execute(QString::fromLatin1(linha.sql), linha.valores))
            << linha.sql << ": " << company().lastError().description().toStdString();

    ScriptedDialogHost dialogs;
    ProgressoVisto visto;
    EXPECT_TRUE(TarvoComNet::instance().Enviar_Tabela_Para_EncoTCN_bln(kArmador, QStringLiteral("Produtos")));
    semFalhas(dialogs);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    const QString legenda = QStringLiteral("Enviando dados para EncoTCN -> (ARM1)");
    EXPECT_EQ(visto.estados, (QStringList{legenda + QStringLiteral("|Processando Dados.  Aguarde Por Favor!|0|5"),
                                          legenda + QStringLiteral("|Tabela de Produtos|1|5"),
                                          legenda + QStringLiteral("|Enviando Ficheiros|2|5"),
                                          legenda + QStringLiteral("|Fim de Envio|5|5")}))
        << visto.estados.join(u'\n').toStdString();
    EXPECT_FALSE(visto.modal);
    EXPECT_FALSE(frmProcessando::isLoaded()) << "closed at the end";
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(fila(QStringLiteral("5019")).value(QStringLiteral("receptor")).toString(), kArmadorTroca);
    logOff();
}

// A file exchanged with a client, end to end: a closed agency document
// previewed, "Exportar para PDF" on disk with "Enviar por TCN" opens the file
// exchange form on the PDF; the shipowner typed, "&Enviar" and "&Exportar"
// queue one 1006 with the PDF's bytes in Anexo1. A file the shipowner sent to
// the company is then opened from its FicheirosRecebe row ("&Visualizar"
// saves it in a private folder and opens it) and its reception confirmed.
TEST_P(AppExchangeFlow, APdfOfAPreviewIsSentAsAFileAndAReceivedFileIsOpenedAndConfirmed)
{
    QTemporaryDir chaves;
    ASSERT_TRUE(chaves.isValid());
    test::ChaveTeste::instala(chaves.path());
    {
        QString saida;
        ASSERT_EQ(criaTroca(&saida), 0) << saida.toStdString();
    }
    // The shipowner with no further address: the closing asks for none.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM ClientesMoradas")));
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    QStringList abertos;
    Orbo::setFileOpener([&abertos](const QString &path, QWidget *) { abertos << path; });

    frmMovNavlor *form = nullptr;
    lancaDocumento(form);
    if (HasFatalFailure())
        return;

    // "&Sair Processo", "Encerrar o Documento", "&Processar", "Imprime
    // Documento ?" "Sim", "Modo de Impressão" "Ecran": the preview.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString pdf = pasta.filePath(QStringLiteral("Factura 1.pdf"));
    struct
    {
        QString caminho, identidade, tipo;
        bool quadro = true, tcn = false;
    } visto;
    {
        ScriptedDialogHost dialogs;
        fechaDocumento(*form, dialogs, [&](frmMovNavlorFecha &) {
            dialogs.onDialog(respondeAlerta(1, QStringLiteral("Imprime Documento ?"),
                                            {QStringLiteral("Sim"), QStringLiteral("Não")}));
            imprimeNoEcran(dialogs);
            dialogs.onDialog([&](QDialog &p) {
                auto *preview = qobject_cast<WVSPrint *>(&p);
                EXPECT_NE(preview, nullptr) << "expected the preview, got " << p.windowTitle().toStdString();
                if (!preview)
                    return int(QDialog::Rejected);
                // "Exportar para PDF": on disk, "Enviar por TCN" ticked.
                exportaPdf(dialogs, *preview, pdf, [&](WVSExportPDF &exporta) {
                    EXPECT_TRUE(exporta.chkEnviarTCN->isVisible()) << "the company exchanges data";
                    test::activa(&exporta);
                    exporta.chkEnviarTCN->setFocus();
                    tecla(Qt::Key_Space);
                    visto.tcn = exporta.chkEnviarTCN->isChecked();
                    // The file exchange form on the PDF: the shipowner
                    // typed, a message, "&Enviar", then "&Fechar".
                    dialogs.onDialog([&](QDialog &f) {
                        auto *ficheiros = qobject_cast<frmComNetMandaFicheiros *>(&f);
                        EXPECT_NE(ficheiros, nullptr)
                            << "expected the file exchange form, got " << f.windowTitle().toStdString();
                        if (!ficheiros)
                            return int(QDialog::Rejected);
                        test::activa(&f);
                        visto.caminho = ficheiros->txtCaminho->text();
                        visto.quadro = ficheiros->fraCaminho->isEnabled();
                        EXPECT_TRUE(ficheiros->optCliente->isChecked());
                        ficheiros->txtCliente->setFocus();
                        digita(kArmador);
                        tecla(Qt::Key_Tab);
                        visto.identidade = ficheiros->lblID_TarvoComNet->text();
                        ficheiros->txtObservacao->setFocus();
                        digita(QStringLiteral("Segue a factura de 1.500,00"));
                        dialogs.onDialog([&](QDialog &x) {
                            auto *exportacao = qobject_cast<frmTarvoComNet_Exporta *>(&x);
                            EXPECT_NE(exportacao, nullptr)
                                << "expected the export form, got " << x.windowTitle().toStdString();
                            if (!exportacao)
                                return int(QDialog::Rejected);
                            visto.tipo = exportacao->cmbTipo->currentText();
                            atalho(Qt::Key_E, exportacao->cmdExportar);
                            atalho(Qt::Key_F, exportacao->cmdFechar);
                            return x.result();
                        });
                        atalho(Qt::Key_E, ficheiros->cmdEnviar);
                        atalho(Qt::Key_F, ficheiros->cmdFechar);
                        return f.result();
                    });
                });
                QTest::keyClick(preview->VP, Qt::Key_Escape);
                return p.result();
            });
        });
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    }
    EXPECT_TRUE(visto.tcn);
    EXPECT_EQ(visto.caminho, pdf);
    EXPECT_FALSE(visto.quadro) << "the path is fixed";
    EXPECT_EQ(visto.identidade, kArmadorTroca);
    EXPECT_TRUE(visto.tipo.startsWith(QStringLiteral("1006"))) << visto.tipo.toStdString();
    QByteArray bytes;
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    ASSERT_EQ(filas(), 1);
    {
        const QVariantMap linha = fila(QStringLiteral("1006"));
        EXPECT_EQ(linha.value(QStringLiteral("receptor")).toString().trimmed(), kArmadorTroca);
        EXPECT_EQ(linha.value(QStringLiteral("utilizador")).toString(), QStringLiteral("01"));
        EXPECT_EQ(linha.value(QStringLiteral("nomeficheiro1")).toString(), QStringLiteral("Factura 1.pdf"));
        EXPECT_TRUE(linha.value(QStringLiteral("anexo1")).toByteArray() == bytes) << "Anexo1 is the PDF as written";
        EXPECT_TRUE(conteudo(linha).contains(QStringLiteral("Segue a factura de 1.500,00")));
    }

    // A file the shipowner sent to the company, opened from its row: saved in
    // a folder of its own under the private temporary folder and handed to
    // the opener; "&Fechar", "Confirma a recepção do ficheiro?" "Sim".
    TemporariosProprios temporarios;
    const QByteArray recebido = QByteArray("%PDF-1.4\n") + QByteArray(2000, 'x');
    qlonglong numero = 0;
    {
        Connection admin;
        ASSERT_TRUE(admin.open(server(), exchange(), adminLogin(), adminPassword()));
        ASSERT_TRUE(admin.execute(QStringLiteral("INSERT INTO FicheirosRecebe (Tipo, Emissor, Receptor, Conteudo, "
                                                 "NomeFicheiro1, Anexo1, Processada) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                  {QStringLiteral("1006"), kArmadorTroca, QStringLiteral("EMP1"),
                                   QStringLiteral("00FF"), QStringLiteral("Guia de Carga.pdf"), recebido,
                                   QStringLiteral("N")}))
            << admin.lastError().description().toStdString();
        numero = admin.scalar(QStringLiteral("SELECT MAX(NumRegisto) FROM FicheirosRecebe")).toLongLong();
    }
    QString pergunta, remetente;
    {
        ScriptedDialogHost dialogs;
        dialogs.onDialog([&](QDialog &d) {
            auto *ficheiros = qobject_cast<frmComNetMandaFicheiros *>(&d);
            EXPECT_NE(ficheiros, nullptr) << "expected the file exchange form, got " << d.windowTitle().toStdString();
            if (!ficheiros)
                return int(QDialog::Rejected);
            remetente = ficheiros->txtCliente->text();
            atalho(Qt::Key_V, ficheiros->cmdVisualizar);
            dialogs.onDialog([&pergunta](QDialog &c) {
                auto *caixa = qobject_cast<frmMsgBox *>(&c);
                EXPECT_NE(caixa, nullptr) << c.windowTitle().toStdString();
                if (!caixa)
                    return int(QDialog::Rejected);
                pergunta = caixa->lblMensagem->text();
                QTest::mouseClick(caixa->cmdOpcao[1], Qt::LeftButton);
                return c.result();
            });
            atalho(Qt::Key_F, ficheiros->cmdFechar);
            return d.result();
        });
        frmComNetMandaFicheiros::AbrirRegisto(long(numero));
        semFalhas(dialogs);
    }
    EXPECT_EQ(remetente, kArmador);
    EXPECT_EQ(pergunta, frmComNetMandaFicheiros::kConfirmaRecepcao);
    ASSERT_EQ(abertos.size(), 1);
    const QFileInfo aberto(abertos.at(0));
    EXPECT_EQ(aberto.fileName(), QStringLiteral("Guia de Carga.pdf"));
    EXPECT_EQ(QFileInfo(aberto.absolutePath()).absolutePath(),
              QFileInfo(PrivateFiles::temporaryFolder()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(aberto.absolutePath()).permissions() & 0x0077, 0) << "a private folder";
    {
        QFile f(aberto.absoluteFilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == recebido);
    }
    QDir(aberto.absolutePath()).removeRecursively();
    {
        Connection admin;
        ASSERT_TRUE(admin.open(server(), exchange(), adminLogin(), adminPassword()));
        Recordset rs;
        ASSERT_TRUE(rs.open(admin,
                            QStringLiteral("SELECT Processada, Utilizador, DataSys FROM FicheirosRecebe "
                                           "WHERE NumRegisto = ?"),
                            {numero}));
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.text(0), QStringLiteral("S"));
        EXPECT_EQ(rs.text(1), QStringLiteral("01"));
        // The server's time, not the program's clock.
        const QDateTime quando = rs.value(2).toDateTime();
        EXPECT_LE(qAbs(quando.secsTo(QDateTime::currentDateTime())), 300) << quando.toString().toStdString();
    }
    logOff();
}

WK_DB_ENGINES(AppExchangeFlow);

} // namespace
} // namespace wk
