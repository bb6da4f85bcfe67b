// The provisions clients editor, driven as the user drives it, on both engines.
#include "agency/EditorTestEnv.h"

#include "data/ListView.h"
#include "platform/ScriptedDialogHost.h"
#include "provisions/GenerosClientesData.h"
#include "provisions/ProvisionsForms.h"
#include "provisions/frmTabClientes.h"
#include "session/AcessosTabela.h"
#include "session/GatedForms.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace wk {
namespace {

const QString kCaption = QStringLiteral("Tabela de Clientes");
// Matched against what the form shows whenever a typed code is already in the table. The leading
// space and the run of spaces after the exclamation mark belong to the text, so a tidied copy
// would be a different message.
const QString kExistente = QStringLiteral(" A T E N Ç Ã O !    Registo já existente.");
// The text handed to expectMessage in each test that types letters into the taxpayer box. The CR
// LF pairs are part of the message, blank lines included.
const QString kAviso = QStringLiteral("Este Contribuinte contém caracteres não numéricos!\r\n"
                                      "\r\n"
                                      "Condições a evitar na composição do Contribuinte:\r\n"
                                      "   - Prefixo do país;\r\n"
                                      "   - Espaços e letras;\r\n"
                                      "\r\n"
                                      "Em resumo, digite apenas o contribuinte Oficial.");

// Fixture for the editor's tests. Its static helpers act on the form through key events and button
// clicks, so the checks a box runs when it is left take place as they would for a user, while
// insereCliente and cliente go straight to the GenerosClientes table and so set up and verify rows
// without relying on the form under test. Every test here is a TEST_P and takes its database
// engine from the instantiation at the end.
class frmTabClientesTest : public EditorTestEnv
{
protected:
    // A key pressed and released, as a person types it.
    static void tecla(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QTest::keyPress(w, key, mod);
        QTest::keyRelease(w, key, mod);
        // Lets whatever the key has posted, such as a focus change, run before the caller looks at
        // the form.
        QCoreApplication::processEvents();
    }
    // Types a box's text over what it held (Ctrl+A, then a key for each
    // character, letters outside Latin-1 too). Past the first hundred keys
    // the rest of a long text goes in as one input, as an input method
    // commits it: a notes box takes ten thousand keys only slowly.
    static void escreve(QWidget *box, const QString &texto)
    {
        // Taking the focus makes the box that held it run its leaving check, so a helper call on
        // one box can raise the message of another. The events are processed at once so that this
        // is over before the first key arrives.
        box->setFocus();
        QCoreApplication::processEvents();
        // Selecting and deleting first means an empty texto leaves the box empty. The empty-field
        // test relies on this to remove the code the form has proposed.
        tecla(box, Qt::Key_A, Qt::ControlModifier);
        tecla(box, Qt::Key_Delete);
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto.at(i);
            // Single characters up to index 99, then everything left in one go: a text of 250 goes
            // in as 100 one-character inputs and one of 150. A text of 101 gets a last input of
            // one character, and the loop ends by its own condition.
            const QString entrada = i < 100 ? QString(c) : texto.mid(i);
            // Qt's key codes for ASCII letters are those of the capitals, hence toUpper: 'a' is
            // sent as Key_A. The case and the accents travel in the event's text, which is what
            // the box inserts, so Key_unknown is enough for the other characters.
            const Qt::Key key = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, box, key, entrada, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, key, entrada, Qt::NoModifier);
            // An input longer than one character was the whole remainder, so going on would type
            // its tail again.
            if (entrada.size() > 1)
                break;
        }
        QCoreApplication::processEvents();
    }
    // Types a box's text and leaves it with Enter.
    static void escreveESai(QLineEdit *box, const QString &texto)
    {
        escreve(box, texto);
        // Enter passes the focus on, and leaving the box is what pads a code, looks up a postal
        // code or warns about a taxpayer number. Use escreve alone when the box must still be
        // unchecked afterwards.
        tecla(box, Qt::Key_Return);
    }
    // An access key of the form, given in the box that holds the focus;
    // returns once the button's click (animated by the key) has run.
    static void atalho(frmTabClientes &f, Qt::Key key, QPushButton *botao)
    {
        // The key goes to whichever box has the focus, so the caller chooses the box whose check
        // is tried by typing in it last.
        QWidget *foco = QApplication::focusWidget();
        // A failed ASSERT returns from this helper only. The calling test carries on, so its own
        // expectations still have to hold or fail by themselves.
        ASSERT_NE(foco, nullptr);
        tecla(foco, key, Qt::AltModifier);
        // An access key presses the button and releases it a moment later, and the click handler
        // runs on that release. Checking the form straight after the key would see it before the
        // save or cancel.
        EXPECT_TRUE(QTest::qWaitFor([botao] { return !botao->isDown(); }, 5000));
        QCoreApplication::processEvents();
        (void)f;
    }
    static void adiciona(frmTabClientes &f)
    {
        // click() runs the button's handler directly, with no key or mouse event. Tests about
        // access keys use atalho instead.
        f.cmdAdicionar->click();
        QCoreApplication::processEvents();
    }
    // A client typed in full on the record page after "&Adicionar"; the
    // code box is left before the rest is typed.
    static void escreveCliente(frmTabClientes &f, const QString &codigo, const QString &nome,
                               const QString &postal = QStringLiteral("1000-001"))
    {
        // Leaves the record page filled with the three boxes a save insists on, but not yet saved,
        // so a caller can fill more boxes before grava. The default postal code is one the lookup
        // knows; an unknown one would raise a message and be cleared.
        adiciona(f);
        escreveESai(f.txtCodigo, codigo);
        escreveESai(f.txtDescricao, nome);
        escreveESai(f.txtCodPost, postal);
    }
    static void grava(frmTabClientes &f)
    {
        f.cmdGravar->click();
        QCoreApplication::processEvents();
    }
    void insereCliente(const QString &codigo, const QString &nome)
    {
        // This goes past the form's padding, so callers pass the code in its stored ten-character
        // shape, "0000000007" and not "7". The values are bound, not spliced into the statement.
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO GenerosClientes (Codigo, Descricao) VALUES (?, ?)"), {codigo, nome}));
    }
    // Every stored column of the client with this code, by name.
    QVariantMap cliente(const QString &codigo)
    {
        QVariantMap linha;
        Recordset rs;
        EXPECT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM GenerosClientes WHERE Codigo = ?"), {codigo}));
        // With no such row the map stays empty. A later value() then gives a null variant, which
        // differs from any non-empty text a test expects, so a missing client fails the comparison
        // instead of passing unnoticed.
        if (!rs.isOpen() || rs.isEOF())
            return linha;
        // A column added to the table has to be added here too, or the whole-map comparison in the
        // hostile input test will not notice changes to it.
        for (const char *coluna : {"NumRegisto", "Codigo", "Descricao", "Morada", "Local", "CodPostal", "Telefone",
                                   "Fax", "Contribuinte", "Contacto", "Observa", "Utilizador"})
            linha.insert(QLatin1String(coluna), rs.text(QLatin1String(coluna)));
        // Read as a date and not as text, so that a test can ask whether it is valid.
        linha.insert(QStringLiteral("DataSys"), rs.dateTime(QStringLiteral("DataSys")));
        return linha;
    }
};

TEST_P(frmTabClientesTest, IsTheMenusFormWithItsBoxesAndLimits)
{
    // The form is first made by name through GatedForms, the way the menu reaches it, and only
    // then opened directly for the rest of the test.
    ProvisionsForms::install();
    std::unique_ptr<QWidget> criado(GatedForms::create(frmTabClientes::kNome));
    ASSERT_NE(qobject_cast<frmTabClientes *>(criado.get()), nullptr);
    EXPECT_EQ(criado->windowTitle(), GatedForms::find(frmTabClientes::kNome)->caption);
    criado.reset();
    // The factories are static state shared by the tests of the process, so this form's entry is
    // emptied again once it has been tried.
    GatedForms::setFactory(frmTabClientes::kNome, {});

    // Inserted in descending order on purpose: the list is expected in ascending order further
    // down, which insertion order alone would not give.
    insereCliente(QStringLiteral("0000000002"), QStringLiteral("Estrela"));
    insereCliente(QStringLiteral("0000000001"), QStringLiteral("Boa Esperança"));
    auto f = abre<frmTabClientes>();
    EXPECT_EQ(f->windowTitle(), kCaption);
    EXPECT_EQ(f->SSTab->currentIndex(), 0);
    EXPECT_FALSE(f->SSTab->isTabEnabled(1));
    EXPECT_EQ(ListView::headerText(f->lvwLista, 1), QStringLiteral("Código"));
    EXPECT_EQ(ListView::headerText(f->lvwLista, 2), QStringLiteral("Descrição"));
    // Column 0 is there but has no width, so the columns the user sees start at 1.
    EXPECT_EQ(f->lvwLista->columnWidth(0), 0);
    EXPECT_EQ(codigosDaLista(*f), (QStringList{QStringLiteral("0000000001"), QStringLiteral("0000000002")}));

    struct Caixa
    {
        QLineEdit *box;
        const char *rotulo;
        int limite;
    };
    const QList<Caixa> caixas = {
        {f->txtCodigo, "Codigo", 10},      {f->txtDescricao, "Descrição", 50}, {f->txtMorada, "Morada", 50},
        {f->txtLocal, "Local", 50},        {f->txtCodPost, "Cód. Postal", 10}, {f->txtTelefone, "Telefone", 20},
        {f->txtFax, "Fax", 20},            {f->txtContribuinte, "Contribuinte", 20},
        {f->txtContacto, "Contacto", 50},
    };
    // Label texts are gathered from the record page alone, so one on the list page cannot satisfy
    // the check.
    QStringList rotulos;
    for (QLabel *l : f->paginaRegisto()->findChildren<QLabel *>())
        rotulos << l->text();
    for (const Caixa &c : caixas) {
        SCOPED_TRACE(c.rotulo);
        EXPECT_EQ(c.box->maxLength(), c.limite);
        // The captions in the table are narrow literals with accents, such as "Cód. Postal", and
        // have to be decoded as UTF-8 to match the labels.
        EXPECT_TRUE(rotulos.contains(QString::fromUtf8(c.rotulo)));
    }
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Observação")));

    // The buttons the rights table would restrict, judged by object name and text, must be exactly
    // those registered for this form. Adding or renaming a restricted button therefore means
    // changing its GatedForms entry as well.
    QStringList restritos;
    for (QPushButton *b : f->findChildren<QPushButton *>())
        if (AcessosTabela::isRestrictedButton(b->objectName(), b->text()))
            restritos << b->objectName();
    // findChildren follows the object tree and the registered list has its own order, so both are
    // sorted to compare as sets.
    restritos.sort();
    QStringList esperados = GatedForms::find(frmTabClientes::kNome)->buttons;
    esperados.sort();
    EXPECT_EQ(restritos, esperados);
}

TEST_P(frmTabClientesTest, ProposesTheNextNumericCodeAndPadsTypedCodesToTen)
{
    struct Caso
    {
        const char *nome;
        QStringList existentes;
        QString proposto, tecleado, guardado;
    };
    // An empty tecleado means the proposal is accepted as it stands. In the second case the codes
    // are 7, 12 and ABC: the letters are ignored, the highest number is 12, so 13 is proposed
    // unpadded and becomes 0000000013 on leaving the box. In the third, ABC gets seven zeros in
    // front, just as digits would.
    const QList<Caso> casos = {
        {"tabela vazia", {}, QStringLiteral("1"), QString(), QStringLiteral("0000000001")},
        {"depois de 12", {QStringLiteral("0000000007"), QStringLiteral("0000000012"), QStringLiteral("0000000ABC")},
         QStringLiteral("13"), QString(), QStringLiteral("0000000013")},
        {"letras", {}, QStringLiteral("1"), QStringLiteral("ABC"), QStringLiteral("0000000ABC")},
    };
    // Declared before the form, here and in the other tests, so that it is destroyed after it and
    // is still in place while the form goes away.
    ScriptedDialogHost dialogs;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The proposal depends on the codes already stored, so each case starts from an empty
        // table.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM GenerosClientes")));
        for (const QString &codigo : caso.existentes)
            insereCliente(codigo, QStringLiteral("Já cá"));
        auto f = abre<frmTabClientes>();
        adiciona(*f);
        EXPECT_EQ(f->lblControlo->text(), QStringLiteral("N"));
        EXPECT_TRUE(f->txtCodigo->hasFocus());
        EXPECT_EQ(f->txtCodigo->text(), caso.proposto);
        if (!caso.tecleado.isEmpty())
            escreve(f->txtCodigo, caso.tecleado);
        // Until this key the box holds the short code; leaving it is what pads to ten.
        tecla(f->txtCodigo, Qt::Key_Return);
        EXPECT_EQ(f->txtCodigo->text(), caso.guardado);
        EXPECT_TRUE(f->txtDescricao->hasFocus());
        escreveESai(f->txtDescricao, QStringLiteral("Cliente"));
        escreveESai(f->txtCodPost, QStringLiteral("1000-001"));
        grava(*f);
        EXPECT_EQ(f->SSTab->currentIndex(), 0);
        EXPECT_EQ(cliente(caso.guardado).value(QStringLiteral("Descricao")), QStringLiteral("Cliente"));
    }
    // One check for all the cases: neither the padding, the postal lookup nor the save had
    // anything to say.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
}

TEST_P(frmTabClientesTest, AnExistingCodeGetsTheMessageAndTheNextCodeUnpadded)
{
    insereCliente(QStringLiteral("0000000007"), QStringLiteral("Sete"));
    insereCliente(QStringLiteral("0000000012"), QStringLiteral("Doze"));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kExistente, MessageAnswer::Ok);
    auto f = abre<frmTabClientes>();
    adiciona(*f);
    // The comparison is made on the padded code: "7" becomes 0000000007, which exists. The form
    // then offers the highest number plus one, 12 + 1 = 13, and not the first free one, which
    // would be 1.
    escreveESai(f->txtCodigo, QStringLiteral("7"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
    EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("13"));
    // Waited for, as the focus may come back to the box only after further events have run.
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f->txtCodigo->hasFocus(); }, 2000));
    // Leaving it again pads and checks the proposal.
    tecla(f->txtCodigo, Qt::Key_Return);
    EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("0000000013"));
    // Still one message: 0000000013 is free, so the second leaving raises nothing.
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(cliente(QStringLiteral("0000000007")).value(QStringLiteral("Descricao")), QStringLiteral("Sete"));
}

TEST_P(frmTabClientesTest, AnEmptyCodeNameOrPostalCodeStopsTheSaveThereWithoutAMessage)
{
    struct Caso
    {
        const char *nome;
        QString codigo, descricao, postal;
        // A pointer to member lets the table name the box expected to stop the save without
        // holding a pointer into a particular form.
        QLineEdit *frmTabClientes::*foco;
    };
    const QList<Caso> casos = {
        {"codigo", QString(), QStringLiteral("Onda"), QStringLiteral("1000-001"), &frmTabClientes::txtCodigo},
        {"descricao", QStringLiteral("3"), QString(), QStringLiteral("1000-001"), &frmTabClientes::txtDescricao},
        {"codigo postal", QStringLiteral("3"), QStringLiteral("Onda"), QString(), &frmTabClientes::txtCodPost},
    };
    ScriptedDialogHost dialogs;
    auto f = abre<frmTabClientes>();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        adiciona(*f);
        // In the first case this wipes the proposed code and leaves the box empty. Leaving an
        // empty box raises no message; it is the save that stops there.
        escreveESai(f->txtCodigo, caso.codigo);
        escreveESai(f->txtDescricao, caso.descricao);
        escreveESai(f->txtCodPost, caso.postal);
        grava(*f);
        EXPECT_TRUE((f.get()->*caso.foco)->hasFocus());
        EXPECT_EQ(f->SSTab->currentIndex(), 1);
        EXPECT_EQ(f->lblControlo->text(), QStringLiteral("N"));
        // One form serves all the cases, so each is cancelled back to the list before the next
        // "&Adicionar".
        f->cmdCancelar->click();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    // A refused save must leave no trace: no client row and no log entry.
    EXPECT_TRUE(codigos(GenerosClientesData::kTabela).isEmpty());
    EXPECT_TRUE(registosLog().isEmpty());
}

TEST_P(frmTabClientesTest, ATaxpayerNumberWithLettersIsWarnedAboutAndKeptAsTyped)
{
    ScriptedDialogHost dialogs;
    auto f = abre<frmTabClientes>();
    escreveCliente(*f, QStringLiteral("4"), QStringLiteral("Maré"));
    // Expected only once the other boxes are filled, right before the Enter that raises it.
    dialogs.expectMessage(kAviso, MessageAnswer::Ok);
    escreveESai(f->txtContribuinte, QStringLiteral("PT123456789"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("AVISO"));
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(f->txtContribuinte->text(), QStringLiteral("PT123456789"));
    // The warning informs and does not block: the text stays and the focus still moves on to the
    // next box.
    EXPECT_TRUE(f->txtContacto->hasFocus());

    // Digits only: no warning.
    escreveESai(f->txtContribuinte, QStringLiteral("123456789"));
    EXPECT_EQ(dialogs.shown().size(), 1);
    // Typed but not left, so the check for this text is still pending when the access key arrives.
    escreve(f->txtContribuinte, QStringLiteral("PT123456789"));
    // "&Gravar" by its access key, the focus still in the box: the warning
    // once, and the number stored as typed.
    dialogs.expectMessage(kAviso, MessageAnswer::Ok);
    atalho(*f, Qt::Key_G, f->cmdGravar);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // One warning from leaving by Enter and one from the access key. A save that repeated the
    // check of the box would bring a third.
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(f->SSTab->currentIndex(), 0);
    EXPECT_EQ(cliente(QStringLiteral("0000000004")).value(QStringLiteral("Contribuinte")),
              QStringLiteral("PT123456789"));
}

TEST_P(frmTabClientesTest, SavingLogsTheNewClientAndAlteringRewritesItsRow)
{
    ScriptedDialogHost dialogs;
    auto f = abre<frmTabClientes>();
    escreveCliente(*f, QStringLiteral("1"), QStringLiteral("Navio X"));
    // The place name is filled in by the lookup that runs when the postal code box is left, before
    // any save.
    EXPECT_EQ(f->lblCodPost->text(), QStringLiteral("Lisboa"));
    grava(*f);
    EXPECT_EQ(f->SSTab->currentIndex(), 0);
    EXPECT_TRUE(f->lvwLista->hasFocus());
    EXPECT_EQ(codigosDaLista(*f), QStringList{QStringLiteral("0000000001")});

    Recordset log;
    ASSERT_TRUE(log.open(company(), QStringLiteral("SELECT * FROM LogGeral")));
    ASSERT_FALSE(log.isEOF());
    EXPECT_EQ(log.text(QStringLiteral("Utilizador")), QStringLiteral("01"));
    EXPECT_EQ(log.text(QStringLiteral("Modulo")), QStringLiteral("TB"));
    EXPECT_EQ(log.text(QStringLiteral("Accao")), QStringLiteral("N"));
    // The log entry reuses general columns: the padded code goes in Produto, the client's name in
    // Observa and the window's caption in Descricao. The columns with no meaning for a client are
    // expected empty, and the amount zero.
    EXPECT_EQ(log.text(QStringLiteral("Produto")), QStringLiteral("0000000001"));
    EXPECT_EQ(log.text(QStringLiteral("Observa")), QStringLiteral("Navio X"));
    EXPECT_EQ(log.text(QStringLiteral("Descricao")), kCaption);
    EXPECT_EQ(log.money(QStringLiteral("Valor")), Money());
    for (const char *vazia : {"Tipo", "Numero", "Ano", "Terceiro"})
        EXPECT_EQ(log.text(QLatin1String(vazia)), QString()) << vazia;
    // Moving past the first row must reach the end, so one save writes exactly one entry.
    log.moveNext();
    EXPECT_TRUE(log.isEOF());
    log.close();

    // Altering: every box shows the row; the code stays; every column is
    // written again, in the same row.
    const QVariantMap antes = cliente(QStringLiteral("0000000001"));
    altera(*f, QStringLiteral("0000000001"));
    EXPECT_EQ(f->lblControlo->text(), QStringLiteral("A"));
    // The code identifies the row being altered, so its box is locked and the focus starts on the
    // name instead.
    EXPECT_FALSE(f->txtCodigo->isEnabled());
    EXPECT_TRUE(f->txtDescricao->hasFocus());
    EXPECT_EQ(f->txtDescricao->text(), QStringLiteral("Navio X"));
    EXPECT_EQ(f->txtCodPost->text(), QStringLiteral("1000-001"));
    EXPECT_EQ(f->lblCodPost->text(), QStringLiteral("Lisboa"));
    escreveESai(f->txtDescricao, QStringLiteral("Navio Y"));
    escreveESai(f->txtMorada, QStringLiteral("Cais 3"));
    escreveESai(f->txtLocal, QStringLiteral("Lisboa"));
    escreveESai(f->txtCodPost, QStringLiteral("1000-001"));
    escreveESai(f->txtTelefone, QStringLiteral("213 000 000"));
    escreveESai(f->txtFax, QStringLiteral("213 000 001"));
    escreveESai(f->txtContribuinte, QStringLiteral("500000000"));
    escreveESai(f->txtContacto, QStringLiteral("Comandante"));
    // The notes box is not a QLineEdit, so it is typed into but not left with Enter.
    escreve(f->txtObserva, QStringLiteral("Entregar a bordo"));
    grava(*f);
    const QVariantMap depois = cliente(QStringLiteral("0000000001"));
    // The same row number before and after shows that the row was updated in place and not
    // replaced by a new one.
    EXPECT_EQ(depois.value(QStringLiteral("NumRegisto")), antes.value(QStringLiteral("NumRegisto")));
    // DataSys is left out because its value depends on the moment of the save; only its validity
    // is checked below.
    const QVariantMap esperado{
        {QStringLiteral("Descricao"), QStringLiteral("Navio Y")},   {QStringLiteral("Morada"), QStringLiteral("Cais 3")},
        {QStringLiteral("Local"), QStringLiteral("Lisboa")},        {QStringLiteral("CodPostal"), QStringLiteral("1000-001")},
        {QStringLiteral("Telefone"), QStringLiteral("213 000 000")}, {QStringLiteral("Fax"), QStringLiteral("213 000 001")},
        {QStringLiteral("Contribuinte"), QStringLiteral("500000000")}, {QStringLiteral("Contacto"), QStringLiteral("Comandante")},
        {QStringLiteral("Observa"), QStringLiteral("Entregar a bordo")}, {QStringLiteral("Utilizador"), QStringLiteral("01")},
    };
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it)
        EXPECT_EQ(depois.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(depois.value(QStringLiteral("DataSys")).toDateTime().isValid());
    const QList<Entrada> entradas = registosLog();
    ASSERT_EQ(entradas.size(), 2);
    // Index 0 is the entry of the first save and index 1 that of the alteration, which logs the
    // new name and not the old one.
    EXPECT_EQ(entradas[1].accao, QStringLiteral("A"));
    EXPECT_EQ(entradas[1].observa, QStringLiteral("Navio Y"));
    EXPECT_EQ(codigos(GenerosClientesData::kTabela), QStringList{QStringLiteral("0000000001")});
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
}

TEST_P(frmTabClientesTest, TwoWorkstationsSavingTheSameNewCodeLeaveOneRowAndOneMessage)
{
    // The other workstation saves 0000000005 while this one is adding it,
    // under the numbering lock as the program does, or without it.
    for (const bool sobNumerador : {true, false}) {
        SCOPED_TRACE(sobNumerador ? "sob o numerador" : "sem o numerador");
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM GenerosClientes")));
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(kExistente, MessageAnswer::Ok);
        auto f = abre<frmTabClientes>();
        escreveCliente(*f, QStringLiteral("5"), QStringLiteral("Meu"));
        // A box the save does not insist on, filled so that its survival after the refusal can be
        // checked.
        escreveESai(f->txtMorada, QStringLiteral("Doca 1"));
        auto outro = outroPostoAdiciona(GenerosClientesData::kTabela, QStringLiteral("0000000005"),
                                        QStringLiteral("Dele"), sobNumerador);
        // Clicked directly and not through grava, because the other workstation has to be waited
        // for before the remaining events are processed and the table is read.
        f->cmdGravar->click();
        outro->wait();
        QCoreApplication::processEvents();

        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(codigos(GenerosClientesData::kTabela), QStringList{QStringLiteral("0000000005")});
        // The other workstation's row wins and is not overwritten. The log being empty as well
        // shows that the refused save wrote neither of its two rows.
        EXPECT_EQ(cliente(QStringLiteral("0000000005")).value(QStringLiteral("Descricao")), QStringLiteral("Dele"));
        EXPECT_TRUE(registosLog().isEmpty());
        // Still adding, the next code proposed, the other boxes kept.
        EXPECT_EQ(f->SSTab->currentIndex(), 1);
        EXPECT_EQ(f->lblControlo->text(), QStringLiteral("N"));
        // 5 is taken by now, so 5 + 1 is proposed, unpadded as in a fresh "&Adicionar".
        EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("6"));
        EXPECT_TRUE(QTest::qWaitFor([&f] { return f->txtCodigo->hasFocus(); }, 2000));
        EXPECT_EQ(f->txtDescricao->text(), QStringLiteral("Meu"));
        EXPECT_EQ(f->txtMorada->text(), QStringLiteral("Doca 1"));
        EXPECT_EQ(f->txtCodPost->text(), QStringLiteral("1000-001"));

        // Saved again with the proposal.
        tecla(f->txtCodigo, Qt::Key_Return);
        grava(*f);
        EXPECT_EQ(f->SSTab->currentIndex(), 0);
        EXPECT_EQ(cliente(QStringLiteral("0000000006")).value(QStringLiteral("Morada")), QStringLiteral("Doca 1"));
        EXPECT_EQ(registosLog().size(), 1);
        // The second pass expects an empty log after its own refusal, so the entry of this pass is
        // removed. The clients table is cleared at the top of the loop.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM LogGeral")));
    }
}

TEST_P(frmTabClientesTest, AccessKeysRunTheCheckOfTheBoxHoldingTheFocusFirst)
{
    insereCliente(QStringLiteral("0000000009"), QStringLiteral("Nove"));
    ScriptedDialogHost dialogs;
    auto f = abre<frmTabClientes>();

    // An existing code typed, "&Gravar" by its key: the code check answers
    // and nothing is saved.
    adiciona(*f);
    // The name and postal code are filled first and the code last. Nothing but the code can then
    // stop the save, and its box still has the focus, unchecked, when the key arrives.
    escreveESai(f->txtDescricao, QStringLiteral("Outro Nove"));
    escreveESai(f->txtCodPost, QStringLiteral("1000-001"));
    escreve(f->txtCodigo, QStringLiteral("9"));
    dialogs.expectMessage(kExistente, MessageAnswer::Ok);
    atalho(*f, Qt::Key_G, f->cmdGravar);
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(f->SSTab->currentIndex(), 1);
    // 9 + 1, unpadded.
    EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("10"));
    EXPECT_EQ(codigos(GenerosClientesData::kTabela), QStringList{QStringLiteral("0000000009")});

    // An unknown postal code typed, "&Gravar" by its key: the lookup
    // refuses it, the box takes the focus, nothing is saved.
    escreveESai(f->txtCodigo, QStringLiteral("10"));
    escreve(f->txtCodPost, QStringLiteral("9999-999"));
    dialogs.expectMessage(QStringLiteral("Código Postal Inexistente (9999-999)"), MessageAnswer::Ok);
    atalho(*f, Qt::Key_G, f->cmdGravar);
    EXPECT_EQ(dialogs.shown().size(), 2);
    // A refused postal code is cleared, unlike a taxpayer number with letters, which stays as
    // typed.
    EXPECT_TRUE(f->txtCodPost->text().isEmpty());
    EXPECT_EQ(f->SSTab->currentIndex(), 1);
    EXPECT_EQ(codigos(GenerosClientesData::kTabela).size(), 1);

    // A new code typed unpadded, "&Gravar" by its key: padded and saved,
    // with no message on the way back to the list.
    escreve(f->txtCodPost, QStringLiteral("1000-001"));
    // Moving to the code box leaves the postal code box and so runs its lookup; the code is then
    // the one check pending. The name is still the one typed at the start.
    escreve(f->txtCodigo, QStringLiteral("11"));
    atalho(*f, Qt::Key_G, f->cmdGravar);
    EXPECT_EQ(f->SSTab->currentIndex(), 0);
    EXPECT_EQ(codigos(GenerosClientesData::kTabela),
              (QStringList{QStringLiteral("0000000009"), QStringLiteral("0000000011")}));
    EXPECT_EQ(cliente(QStringLiteral("0000000011")).value(QStringLiteral("Descricao")), QStringLiteral("Outro Nove"));

    // "&Gravar" by its key from the taxpayer box with the name empty: the
    // warning once, then the name box takes the focus.
    adiciona(*f);
    // The proposed code is kept and the name left empty on purpose, so that the save gets past the
    // warning and stops at the name.
    escreveESai(f->txtCodPost, QStringLiteral("1000-001"));
    escreve(f->txtContribuinte, QStringLiteral("PT1"));
    dialogs.expectMessage(kAviso, MessageAnswer::Ok);
    atalho(*f, Qt::Key_G, f->cmdGravar);
    EXPECT_TRUE(f->txtDescricao->hasFocus());
    EXPECT_EQ(dialogs.shown().size(), 3);
    // The focus is on the name box by now, so cancelling does not raise the taxpayer warning
    // again.
    f->cmdCancelar->click();
    QCoreApplication::processEvents();

    // "&Cancelar" by its key from the taxpayer box: its warning, then the list.
    adiciona(*f);
    escreve(f->txtContribuinte, QStringLiteral("PT1"));
    dialogs.expectMessage(kAviso, MessageAnswer::Ok);
    // Cancelling by key leaves the box like any other key does, so the warning appears even though
    // the text is about to be thrown away.
    atalho(*f, Qt::Key_C, f->cmdCancelar);
    EXPECT_EQ(f->SSTab->currentIndex(), 0);
    // Neither "N" nor "A": no record is being added or altered.
    EXPECT_TRUE(f->lblControlo->text().isEmpty());

    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // One existing code, one unknown postal code and two taxpayer warnings.
    EXPECT_EQ(dialogs.shown().size(), 4) << dialogs.shownTexts().join(u'\n').toStdString();
}

TEST_P(frmTabClientesTest, HostileInputIsStoredAndShownAsTypedWithinEachBoxsLimit)
{
    insereCliente(QStringLiteral("0000000001"), QStringLiteral("Outro"));
    // A neighbouring row, photographed before any text is typed and compared whole at the end.
    const QVariantMap intacto = cliente(QStringLiteral("0000000001"));
    ScriptedDialogHost dialogs;
    auto f = abre<frmTabClientes>();
    for (const QString &texto : hostileTexts()) {
        SCOPED_TRACE(texto.left(20).toStdString());
        // What the box holds once typed: an apostrophe becomes a grave accent.
        const auto tecleado = [&texto](int limite) {
            QString t = texto.left(limite);
            return t.replace(u'\'', u'`');
        };
        // The postal code must be one of TabPostal, whose codes the lookup
        // takes in capitals.
        const QString postal = tecleado(10).toUpper();
        // Stored with the grave accent and in capitals, as the lookup will search for it. Without
        // this row the postal code would be refused and cleared, and the save would stop.
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO TabPostal (Codigo, Descricao) VALUES (?, ?)"),
                                      {postal, QStringLiteral("Hostil")}));
        adiciona(*f);
        escreveESai(f->txtCodigo, texto.left(10));
        // Read back from the box because the form has padded it; this is the key for the rest of
        // the pass.
        const QString codigo = f->txtCodigo->text();
        // A short text such as a'b is expected as seven zeros followed by a`b; one of ten
        // characters or more gets no zeros.
        EXPECT_EQ(codigo, tecleado(10).rightJustified(10, u'0'));
        escreveESai(f->txtDescricao, texto.left(50));
        for (QLineEdit *box : {f->txtMorada, f->txtLocal, f->txtContacto})
            escreveESai(box, texto.left(50));
        escreveESai(f->txtCodPost, texto.left(10));
        EXPECT_EQ(f->txtCodPost->text(), postal);
        EXPECT_EQ(f->lblCodPost->text(), QStringLiteral("Hostil"));
        escreveESai(f->txtTelefone, texto.left(20));
        escreveESai(f->txtFax, texto.left(20));
        // Every hostile text holds more than digits: the warning, nothing else.
        dialogs.expectMessage(kAviso, MessageAnswer::Ok);
        escreveESai(f->txtContribuinte, texto.left(20));
        // Typed whole, as the notes have no limit here. Passing the text's own size to tecleado
        // below cuts nothing and leaves only the apostrophe rule.
        escreve(f->txtObserva, texto);
        grava(*f);
        // An ASSERT, since without a saved row the comparisons that follow would only add noise.
        // The messages shown are printed to tell which check stopped it.
        ASSERT_EQ(f->SSTab->currentIndex(), 0) << dialogs.shownTexts().join(u'\n').toStdString();

        const QVariantMap linha = cliente(codigo);
        ASSERT_FALSE(linha.isEmpty());
        for (const char *coluna : {"Descricao", "Morada", "Local", "Contacto"})
            EXPECT_EQ(linha.value(QLatin1String(coluna)).toString(), tecleado(50)) << coluna;
        for (const char *coluna : {"Telefone", "Fax", "Contribuinte"})
            EXPECT_EQ(linha.value(QLatin1String(coluna)).toString(), tecleado(20)) << coluna;
        EXPECT_EQ(linha.value(QStringLiteral("CodPostal")).toString(), postal);
        EXPECT_EQ(linha.value(QStringLiteral("Observa")).toString(), tecleado(int(texto.size())));

        // Shown again as stored.
        altera(*f, codigo);
        EXPECT_EQ(f->txtDescricao->text(), tecleado(50));
        EXPECT_EQ(f->txtContribuinte->text(), tecleado(20));
        EXPECT_EQ(f->txtObserva->toPlainText(), tecleado(int(texto.size())));
        f->cmdCancelar->click();
        QCoreApplication::processEvents();

        // A search takes the text as a value.
        f->cmdPesquisar->click();
        f->optDescricao->click();
        // Set directly and not typed, so the grave accent has to be put in beforehand to match the
        // stored name.
        f->txtPesq->setText(tecleado(50));
        f->cmdProcurar->click();
        // Tested with contains and not equality, since the search may find other clients too.
        EXPECT_TRUE(codigosDaLista(*f).contains(codigo));
        // Ends the search before the next text is added and looked for in the list.
        f->cmdRefresh->click();
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // Exactly one message for each text, the taxpayer warning.
    EXPECT_EQ(dialogs.shown().size(), hostileTexts().size()) << dialogs.shownTexts().join(u'\n').toStdString();
    // Unchanged in every column read, so no text acted on a row other than its own.
    EXPECT_EQ(cliente(QStringLiteral("0000000001")), intacto);
}

TEST_P(frmTabClientesTest, DoesNoDataWorkWhileTheRightsAreRegistered)
{
    insereCliente(QStringLiteral("0000000001"), QStringLiteral("Estrela"));
    // Set before the form is built and cleared right after, as Session is a single instance shared
    // with the other tests. Left on, it would make their forms open empty too.
    Session::instance().blnCriandoAcessos = true;
    auto f = abre<frmTabClientes>();
    Session::instance().blnCriandoAcessos = false;
    // One column is what a QTreeWidget has before anyone sets it up.
    EXPECT_EQ(f->lvwLista->columnCount(), 1) << "no columns built";
    // The table does hold a client, so an empty list shows that it was not read.
    EXPECT_EQ(ListView::rowCount(f->lvwLista), 0);
}

// Supplies the engine parameter for the TEST_P cases above. A new case on this fixture is covered
// without any change here.
WK_DB_ENGINES(frmTabClientesTest);

} // namespace
} // namespace wk
