// The print options "Definições de Impressão" and the one print routine of the
// document forms, on both engines: a company with movement types, layouts and
// currencies, and the CUPS test server's queues as the workstation's printers.
#include "common/Session.h"
#include "common/WAlert1.h"
#include "layout/DocumentoLayoutTestEnv.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "print/CatalogoImpressoras.h"
#include "print/ImpressaoDocumento.h"
#include "print/frmImpVias.h"
#include "support/CupsTestServer.h"
#include "support/ExternalTools.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace wk {
namespace {

// The messages the dialog is expected to show when the layout or the currency in its box is not
// found.
const QString kPapelInexistente = QStringLiteral("Tipo de Documento inexistente ou não se aplica a esta situação");
const QString kCambioInexistente = QStringLiteral("Câmbio Inexistente");
const QString kSegunda = QStringLiteral("Laser-B");

// One CUPS server for the whole run (started before the first printer
// lookup), with the test queue and a second one.
class ImpressorasTeste : public ::testing::Environment
{
public:
    // The outcome is only recorded here, and the fixture's SetUp turns it into a skip or a failure
    // for each test.
    void SetUp() override
    {
        if (!cups.start()) {
            // An empty erro means that the server had a reason to be skipped; a text in it means
            // that the start went wrong.
            erro = cups.skipReason().isEmpty() ? cups.error() : QString();
            return;
        }
        // The second queue uses the queue.ppd that lies beside the server's socket, and -h sends
        // lpadmin to that socket instead of the system's own CUPS. Its output goes to /dev/null,
        // so only the test queue leaves files to look at.
        const QString pasta = QFileInfo(cups.socketPath()).absolutePath();
        QProcess lpadmin;
        lpadmin.start(QStringLiteral("lpadmin"),
                      {QStringLiteral("-h"), cups.socketPath(), QStringLiteral("-p"), kSegunda, QStringLiteral("-E"),
                       QStringLiteral("-v"), QStringLiteral("file:///dev/null"), QStringLiteral("-P"),
                       pasta + QStringLiteral("/queue.ppd")});
        lpadmin.waitForFinished(30000);
        if (lpadmin.exitCode() != 0)
            erro = QString::fromLocal8Bit(lpadmin.readAllStandardError());
        else
            ativo = true;
    }
    void TearDown() override { cups.stop(); }

    CupsTestServer cups;
    QString erro;
    // Becomes true only after both the server and the second queue are there.
    bool ativo = false;
};

// Registered while statics are initialised, before the tests run. GoogleTest owns the object and
// deletes it, so this pointer must not be deleted here.
ImpressorasTeste *impressoras = static_cast<ImpressorasTeste *>(
    ::testing::AddGlobalTestEnvironment(new ImpressorasTeste));

// Reads the settings directly from the store, so a test sees what the dialog has really saved and
// not what its boxes show.
QString definicao(const QString &seccao, const QString &chave)
{
    return SettingsStore::value(SettingsStore::kProgramArea, seccao, chave);
}

// Returns void because ASSERT_TRUE needs that. A failure leaves only this helper, and the calling
// test goes on.
void define(const QString &seccao, const QString &chave, const QString &valor)
{
    ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, seccao, chave, valor));
}

// A tree can have a current item that is not selected, so both are asked for; an empty string
// means that no printer is chosen.
QString selecionada(const frmImpVias &w)
{
    const QTreeWidgetItem *item = w.lvwImpressora->currentItem();
    return item && item->isSelected() ? item->text(0) : QString();
}

// Gives each test the same company data and settings and the test queue as the program's printer.
// The dialog is one shared instance, reached through static functions, so whatever a test leaves
// loaded has to be unloaded before the next one.
class frmImpViasTest : public DocumentoLayoutTestEnv
{
protected:
    void SetUp() override
    {
        DocumentoLayoutTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that method, so it has to
        // be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!impressoras->ativo) {
            if (impressoras->erro.isEmpty())
                GTEST_SKIP() << "cupsd is not installed";
            FAIL() << impressoras->erro.toStdString();
        }
        Session &s = Session::instance();
        // "E" is the default that the currency box falls back to; it must be among the rows put
        // into Cambios below.
        s.strCambioDefeito = QStringLiteral("E");
        s.strCambioEuro = QStringLiteral("E");
        // Settings outlive a dialog, so a currency or printer saved by an earlier test would
        // change what the next one proposes.
        for (const char *seccao : {"IMPVIAS", "Impressoras"})
            SettingsStore::removeSection(SettingsStore::kProgramArea, QLatin1String(seccao));
        SettingsStore::removeSection(SettingsStore::kProgramArea, empresa());
        define(QStringLiteral("Impressoras"), QStringLiteral("Padrao"), CupsTestServer::queueName());

        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM Cambios")));
        for (const auto &[codigo, abreviatura] : {std::pair{"E", "EUR"}, std::pair{"D", "USD"}})
            ASSERT_TRUE(company().execute(
                QStringLiteral("INSERT INTO Cambios (Codigo, Abreviatura, Valor) VALUES (?, ?, 1)"),
                {QString::fromLatin1(codigo), QString::fromLatin1(abreviatura)}));
        // Two layouts on one main table and one on another, so that a main table passed to
        // Carregar can accept or refuse layout 11, the one named by the movement types.
        layout({.codigo = "01", .mainTable = "NavlorMov"});
        layout({.codigo = "11", .mainTable = "NavlorMov"});
        layout({.codigo = "12", .mainTable = "NavlorMovNavios"});
        item("11", {.id = 1, .posdoc = 0, .fieldid = "NavlorMov.Numero"});
        // An invalid QVariant is bound as SQL Null, which the dialog has to tell from a stored 0.
        const QVariant nulo;
        // V3 has three copies, V0 none, VN Null for both copies and layout, and VM a negative
        // number. All but VN name layout 11.
        for (const auto &[codigo, vias, impDoc] :
             {std::tuple{"V3", QVariant(3), QVariant("11")}, std::tuple{"V0", QVariant(0), QVariant("11")},
              std::tuple{"VN", nulo, nulo}, std::tuple{"VM", QVariant(-1), QVariant("11")}})
            ASSERT_TRUE(company().execute(
                QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, Vias, ImpDoc) VALUES (?, 'Teste', ?, ?)"),
                {QString::fromLatin1(codigo), vias, impDoc}))
                << company().lastError().description().toStdString();
    }
    void TearDown() override
    {
        // The dialog is unloaded and deletions posted with deleteLater are carried out now, while
        // the base environment is still up; the base TearDown must come last.
        frmImpVias::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocumentoLayoutTestEnv::TearDown();
    }

    // The section kept per company, for example code "X" gives "XIMPVIAS". It holds the printer
    // control and the remembered printers, while the chosen currency lives in the plain "IMPVIAS"
    // section.
    static QString empresa() { return Session::instance().strCodigoEmpresa + QStringLiteral("IMPVIAS"); }
    static QString impressoraDoPrograma() { return definicao(QStringLiteral("Impressoras"), QStringLiteral("Padrao")); }

    // The tables the dialog reads, whole.
    QStringList tabelas()
    {
        // Sorted by code, so two calls give equal lists unless the data itself has changed.
        return rows(QStringLiteral("SELECT Codigo, Nome, MainTable FROM PDocumentos ORDER BY Codigo"))
               + rows(QStringLiteral("SELECT Codigo, Abreviatura, Valor FROM Cambios ORDER BY Codigo"))
               + rows(QStringLiteral("SELECT Codigo, Vias, ImpDoc FROM TabTipoMov ORDER BY Codigo"));
    }
};

// What the dialog proposes, read while it shows; then "&Cancelar".
TEST_P(frmImpViasTest, CarregarProposesTheTypesCopiesAndLayout)
{
    // The first four fields after the name are the arguments of Carregar in their order; the rest
    // is what the boxes must show and which messages must come first.
    struct Row
    {
        const char *name;
        QString tipo;
        bool ecran;
        QString mainTable;
        QString documento;
        QString vias;
        bool viasActivas;
        QString papel;
        QString nome;
        QStringList mensagens;
    };
    // A stored 0 stays "0" while Null becomes "1", and the screen forces "1" whatever the type
    // says. A given layout wins over the type's, so V3 with "12" keeps its three copies but shows
    // layout 12. A short "1" is filled up to "01". Layout 11 belongs to NavlorMov, so asking for
    // NavlorMovNavios empties the box with a message.
    const Row rows[] = {
        {"three copies to the printer", "V3", false, {}, {}, "3", true, "11", "Documento 11", {}},
        {"the screen: one copy, fixed", "V3", true, {}, {}, "1", false, "11", "Documento 11", {}},
        {"no copies stored", "V0", false, {}, {}, "0", true, "11", "Documento 11", {}},
        {"Null copies and layout", "VN", false, {}, {}, "1", true, "", "", {}},
        {"no type, no layout", "", false, {}, {}, "1", true, "", "", {}},
        {"an unknown type with a layout", "ZZ", false, {}, "12", "1", true, "12", "Documento 12", {}},
        {"the layout given over the type's", "V3", false, {}, "12", "3", true, "12", "Documento 12", {}},
        {"a layout typed short", "", false, {}, "1", "1", true, "01", "Documento 01", {}},
        {"the right main table", "V3", false, "NavlorMov", {}, "3", true, "11", "Documento 11", {}},
        {"another main table", "V3", false, "NavlorMovNavios", {}, "3", true, "", "", {kPapelInexistente}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        for (const QString &m : row.mensagens)
            dialogs.expectMessage(m, MessageAnswer::Ok);
        // Runs while Carregar waits on the open dialog, so it has to end the dialog itself. The
        // checks come before the click because "&Cancelar" changes the copies box.
        dialogs.onDialog([&row](QDialog &d) {
            auto &w = static_cast<frmImpVias &>(d);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Definições de Impressão"));
            EXPECT_EQ(w.txtVias->text(), row.vias);
            EXPECT_EQ(w.txtVias->isEnabled(), row.viasActivas);
            EXPECT_EQ(w.txtPapel->text(), row.papel);
            EXPECT_EQ(w.lblPapel->text(), row.nome);
            EXPECT_EQ(w.txtCambio->text(), QStringLiteral("E"));
            EXPECT_EQ(w.lblDescCambio->text(), QStringLiteral("EUR"));
            QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
            return d.result();
        });
        frmImpVias::Carregar(row.tipo, row.ecran, row.mainTable, row.documento);
        ASSERT_TRUE(frmImpVias::isLoaded()) << "hidden, still loaded";
        EXPECT_FALSE(frmImpVias::instance().isVisible());
        // After "&Cancelar" the copies read "0" although the row proposed another number; this is
        // how a caller can tell that nothing is to be printed.
        EXPECT_EQ(frmImpVias::instance().txtVias->text(), QStringLiteral("0"));
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        // The next row must start from a newly loaded dialog, not from the boxes this one left
        // behind.
        frmImpVias::Unload();
    }
}

// Without any printer the empty list says so, and a print to the screen
// goes on; with printers the note is not there.
TEST_P(frmImpViasTest, WithoutAnyPrinterTheEmptyListSaysSo)
{
    struct Row
    {
        const char *name;
        bool semImpressoras;
    };
    for (const Row &row : {Row{"no printer installed", true}, Row{"the test server's printer", false}}) {
        SCOPED_TRACE(row.name);
        // Replaced before Carregar loads the dialog, because the list is expected to be empty by
        // the time it shows.
        if (row.semImpressoras)
            CatalogoImpressoras::setCatalogo([] { return QStringList(); });
        ScriptedDialogHost dialogs;
        dialogs.onDialog([&row](QDialog &d) {
            auto &w = static_cast<frmImpVias &>(d);
            EXPECT_EQ(w.lvwImpressora->topLevelItemCount() == 0, row.semImpressoras);
            EXPECT_EQ(w.lblSemImpressoras->isVisible(), row.semImpressoras);
            EXPECT_EQ(w.lblSemImpressoras->text(), QStringLiteral("Não há nenhuma impressora instalada."));
            // The note has to lie over the empty list, not somewhere beside it.
            EXPECT_TRUE(w.lblSemImpressoras->geometry().intersects(w.lvwImpressora->geometry()));
            QTest::mouseClick(w.cmdFechar, Qt::LeftButton);
            EXPECT_FALSE(w.isVisible());
            return d.result();
        });
        frmImpVias::Carregar(QStringLiteral("V3"), true);
        // An empty function takes the replacement away again; without this the second row would
        // not find the test server's printer.
        CatalogoImpressoras::setCatalogo({});
        // Closed with "&Imprimir", the dialog keeps its values: one copy, as for any print to the
        // screen, and the layout of V3.
        EXPECT_EQ(frmImpVias::instance().txtVias->text(), QStringLiteral("1"));
        EXPECT_EQ(frmImpVias::instance().txtPapel->text(), QStringLiteral("11"));
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        frmImpVias::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_P(frmImpViasTest, LeavingTheCopiesBoxKeepsItsNumber)
{
    struct Row
    {
        const char *name;
        QString typed;
        QString left;
    };
    // The number at the start of the text counts, and 0 or no number becomes "1". So "3x" leaves
    // "3" and "abc" leaves "1", but "-1" stays, since only zero is replaced.
    const Row rows[] = {
        {"letters", "abc", "1"}, {"zero", "0", "1"}, {"digits then letters", "3x", "3"},
        {"negative", "-1", "-1"}, {"blank", "", "1"}, {"two digits", "12", "12"},
    };
    frmImpVias &w = frmImpVias::instance();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        w.txtVias->clear();
        // Typed key by key, so the text passes through whatever the box does with real input,
        // which setText would partly go around.
        QTest::keyClicks(w.txtVias, row.typed);
        // Called directly, so the result does not depend on which window has the focus.
        w.txtVias_LostFocus();
        EXPECT_EQ(w.txtVias->text(), row.left);
    }
}

// "&Imprimir" keeps the dialog open, its focus on the first box that
// stops it, until copies, layout and currency are there.
TEST_P(frmImpViasTest, ImprimirWaitsForCopiesLayoutAndCurrency)
{
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        auto &w = static_cast<frmImpVias &>(d);
        // The type V0 stores 0 copies, which is the first thing that must stop the button.
        EXPECT_EQ(w.txtVias->text(), QStringLiteral("0"));
        // The button pressed without leaving a box (leaving the copies box
        // would make them "1").
        w.cmdFechar_Click();
        EXPECT_TRUE(w.isVisible());
        // The boxes are checked in the order copies, layout, currency. Each step below fills the
        // box that stopped the last attempt and empties the next one, so the focus shows which
        // check has spoken.
        EXPECT_EQ(w.focusWidget(), w.txtVias);
        w.txtVias->setText(QStringLiteral("2"));
        w.txtPapel->clear();
        w.cmdFechar_Click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.focusWidget(), w.txtPapel);
        w.txtPapel->setText(QStringLiteral("11"));
        // Blanks alone count as no currency.
        w.txtCambio->setText(QStringLiteral("  "));
        w.cmdFechar_Click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.focusWidget(), w.txtCambio);
        w.txtCambio->setText(QStringLiteral("D"));
        QTest::keyClick(&w, Qt::Key_Escape); // nothing: only the two buttons hide it
        EXPECT_TRUE(w.isVisible());
        QTest::mouseClick(w.cmdFechar, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        return d.result();
    });
    frmImpVias::Carregar(QStringLiteral("V0"), false);
    frmImpVias &w = frmImpVias::instance();
    // Accepted values stay in the hidden dialog for the caller to read, unlike the "0" left by
    // "&Cancelar".
    EXPECT_EQ(w.txtVias->text(), QStringLiteral("2"));
    EXPECT_EQ(w.txtPapel->text(), QStringLiteral("11"));
    EXPECT_EQ(w.txtCambio->text(), QStringLiteral("D"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmImpViasTest, TheCurrencyComesFromTheSettingOrTheDefaultAndIsChecked)
{
    struct Row
    {
        const char *name;
        // No value means that the setting does not exist at all, which is a different case from a
        // stored blank.
        std::optional<QString> guardado;
        QString cambio;
        QString abreviatura;
        QStringList mensagens;
    };
    // A missing or blank setting gives the default "E" without a message. "Z" is not in Cambios,
    // so the box is emptied with a message and does not fall back to the default.
    const Row rows[] = {
        {"no setting yet", std::nullopt, "E", "EUR", {}},
        {"the last one chosen", QStringLiteral("D"), "D", "USD", {}},
        {"a blank one", QStringLiteral(" "), "E", "EUR", {}},
        {"one no longer there", QStringLiteral("Z"), "", "", {kCambioInexistente}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Unloading saves the currency in the box, so without this the row "no setting yet" could
        // find one left by an earlier dialog.
        SettingsStore::removeSection(SettingsStore::kProgramArea, QStringLiteral("IMPVIAS"));
        if (row.guardado)
            define(QStringLiteral("IMPVIAS"), QStringLiteral("CAMBIOS"), *row.guardado);
        ScriptedDialogHost dialogs;
        for (const QString &m : row.mensagens)
            dialogs.expectMessage(m, MessageAnswer::Ok);
        // The first call of instance() loads the dialog and checks the currency, so the expected
        // message has to be scripted before it.
        frmImpVias &w = frmImpVias::instance();
        EXPECT_EQ(w.txtCambio->text(), row.cambio);
        EXPECT_EQ(w.lblDescCambio->text(), row.abreviatura);
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        frmImpVias::Unload();
    }
}

// Quotes, wildcards, a long text, Greek and Chinese in every box: refused
// as what they are, nothing written.
TEST_P(frmImpViasTest, HostileInputIsRefusedLiterally)
{
    // Taken before any input, to be compared with the tables after the last one.
    const QStringList antes = tabelas();
    frmImpVias &w = frmImpVias::instance();
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        ScriptedDialogHost dialogs;
        // One message for each box: the copies box corrects its text without asking.
        dialogs.expectMessage(kPapelInexistente, MessageAnswer::Ok);
        dialogs.expectMessage(kCambioInexistente, MessageAnswer::Ok);
        w.txtPapel->setText(input.text);
        w.txtPapel_LostFocus();
        EXPECT_EQ(w.txtPapel->text(), QString());
        EXPECT_EQ(w.lblPapel->text(), QString());
        w.txtCambio->setText(input.text);
        w.txtCambio_LostFocus();
        EXPECT_EQ(w.txtCambio->text(), QString());
        w.txtVias->setText(input.text);
        w.txtVias_LostFocus();
        // The rule for copies holds here too: a text that starts with 50 leaves "50", and the
        // others have no usable number and leave "1".
        EXPECT_EQ(w.txtVias->text(), input.text.startsWith(QStringLiteral("50")) ? QStringLiteral("50")
                                                                                   : QStringLiteral("1"));
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // A layout's main table given hostile is a bound value too.
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kPapelInexistente, MessageAnswer::Ok);
    dialogs.onDialog([](QDialog &d) {
        EXPECT_EQ(static_cast<frmImpVias &>(d).txtPapel->text(), QString());
        QTest::mouseClick(static_cast<frmImpVias &>(d).cmdCancelar, Qt::LeftButton);
        return d.result();
    });
    // Pasted into the SQL text, the quote would end the value and '1'='1' would hold for each row,
    // so layout 11 would be found. Bound as a value it matches no main table, hence the message
    // and the empty box.
    frmImpVias::Carregar(QStringLiteral("V3"), false, QStringLiteral("NavlorMov' or '1'='1"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(tabelas(), antes);
}

TEST_P(frmImpViasTest, UnloadingRemembersCurrencyControlAndTheLayoutsPrinter)
{
    // Set before the dialog is loaded, since it reads the check box from this setting.
    define(empresa(), QStringLiteral("ActivaControloDocImpressora"), QStringLiteral("1"));
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        auto &w = static_cast<frmImpVias &>(d);
        EXPECT_TRUE(w.chkActivaControloDocImpressora->isChecked());
        EXPECT_EQ(w.chkActivaControloDocImpressora->text(),
                  QStringLiteral("&Activar o controlo de Documento + Impressora"));
        EXPECT_EQ(selecionada(w), CupsTestServer::queueName());
        // Nothing is remembered yet for layout 11, so the program's own printer is taken over.
        EXPECT_EQ(w.txtUltimaImpressora->text(), CupsTestServer::queueName()) << "the first use adopts it";
        w.txtCambio->setText(QStringLiteral("D"));
        QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
        return d.result();
    });
    frmImpVias::Carregar(QStringLiteral("V3"), false);
    // The settings are written on unloading, not by the buttons, which is why they are saved
    // although the dialog was cancelled.
    frmImpVias::Unload();
    EXPECT_FALSE(frmImpVias::isLoaded());
    EXPECT_EQ(definicao(QStringLiteral("IMPVIAS"), QStringLiteral("CAMBIOS")), QStringLiteral("D"));
    EXPECT_EQ(definicao(empresa(), QStringLiteral("ActivaControloDocImpressora")), QStringLiteral("1"));
    // The layout code is part of the key, so each layout remembers its own printer.
    EXPECT_EQ(definicao(empresa(), QStringLiteral("Papel_Impressora11")), CupsTestServer::queueName());

    // Control off: saved as "0", no printer remembered.
    dialogs.onDialog([](QDialog &d) {
        auto &w = static_cast<frmImpVias &>(d);
        // The box starts checked, because the first half of the test saved "1"; one click switches
        // it off, and the focus moves on to the layout.
        QTest::mouseClick(w.chkActivaControloDocImpressora, Qt::LeftButton);
        EXPECT_FALSE(w.chkActivaControloDocImpressora->isChecked());
        EXPECT_EQ(w.focusWidget(), w.txtPapel);
        QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
        return d.result();
    });
    // Layout 12 has had no printer so far; with layout 11 the key written above would still be
    // there and prove nothing.
    frmImpVias::Carregar(QString(), false, {}, QStringLiteral("12"));
    frmImpVias::Unload();
    EXPECT_EQ(definicao(empresa(), QStringLiteral("ActivaControloDocImpressora")), QStringLiteral("0"));
    // Asks whether the key exists, because reading it would not tell a missing key from an empty
    // value.
    EXPECT_FALSE(SettingsStore::contains(SettingsStore::kProgramArea, empresa(), QStringLiteral("Papel_Impressora12")));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// With the control on, the layout's remembered printer is selected and made
// the program's printer before the dialog shows; a name differing only in
// case, or one no longer installed, changes nothing.
TEST_P(frmImpViasTest, TheLayoutsRememberedPrinterBecomesTheProgramsOwn)
{
    struct Row
    {
        const char *name;
        QString lembrada;
        QString selecionada;
        QString doPrograma;
    };
    // Only the exact name of an installed printer is taken, so Laser-B replaces the test queue in
    // the first row, while the other two rows leave the test queue selected and as the program's
    // printer.
    const Row rows[] = {
        {"another installed printer", kSegunda, kSegunda, kSegunda},
        {"the same but for case", QStringLiteral("wktestpdf"), CupsTestServer::queueName(),
         CupsTestServer::queueName()},
        {"no longer installed", QStringLiteral("Desaparecida"), CupsTestServer::queueName(),
         CupsTestServer::queueName()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The first row changes the program's printer to Laser-B, so it has to be put back for the
        // rows that expect no change.
        define(QStringLiteral("Impressoras"), QStringLiteral("Padrao"), CupsTestServer::queueName());
        define(empresa(), QStringLiteral("ActivaControloDocImpressora"), QStringLiteral("1"));
        define(empresa(), QStringLiteral("Papel_Impressora11"), row.lembrada);
        ScriptedDialogHost dialogs;
        dialogs.onDialog([&row](QDialog &d) {
            auto &w = static_cast<frmImpVias &>(d);
            EXPECT_EQ(selecionada(w), row.selecionada);
            // Checked while the dialog is open and before any click, so loading alone must have
            // changed the setting.
            EXPECT_EQ(impressoraDoPrograma(), row.doPrograma);
            // The box shows the remembered name as stored, even when no such printer can be
            // selected.
            EXPECT_EQ(w.txtUltimaImpressora->text(), row.lembrada);
            QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
            return d.result();
        });
        frmImpVias::Carregar(QStringLiteral("V3"), false);
        frmImpVias::Unload();
        // Unloading must not overwrite the remembered name with the printer selected in its place;
        // a printer that is installed again can then still be found.
        EXPECT_EQ(definicao(empresa(), QStringLiteral("Papel_Impressora11")), row.lembrada);
        EXPECT_EQ(impressoraDoPrograma(), row.doPrograma);
    }
}

// A click on a printer makes it the program's printer, even when the dialog
// is then cancelled; with the control on it is remembered for the layout.
TEST_P(frmImpViasTest, AClickedPrinterStaysTheProgramsAfterCancelar)
{
    define(empresa(), QStringLiteral("ActivaControloDocImpressora"), QStringLiteral("1"));
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        auto &w = static_cast<frmImpVias &>(d);
        QStringList nomes;
        for (int i = 0; i < w.lvwImpressora->topLevelItemCount(); ++i)
            nomes << w.lvwImpressora->topLevelItem(i)->text(0);
        // Both queues must be listed before one is clicked. The check uses contains, since neither
        // the order nor the number of printers matters.
        EXPECT_TRUE(nomes.contains(kSegunda) && nomes.contains(CupsTestServer::queueName()))
            << nomes.join(u',').toStdString();
        QTreeWidgetItem *segunda = w.lvwImpressora->findItems(kSegunda, Qt::MatchExactly).value(0);
        EXPECT_NE(segunda, nullptr);
        const QRect onde = w.lvwImpressora->visualItemRect(segunda);
        // visualItemRect gives coordinates of the viewport, so the click has to go there and not
        // to the tree widget itself.
        QTest::mouseClick(w.lvwImpressora->viewport(), Qt::LeftButton, {}, onde.center());
        EXPECT_EQ(w.txtUltimaImpressora->text(), kSegunda);
        QTest::mouseClick(w.cmdCancelar, Qt::LeftButton);
        return d.result();
    });
    frmImpVias::Carregar(QStringLiteral("V3"), false);
    frmImpVias::Unload();
    // The click saves the program's printer at once, and "&Cancelar" does not take it back.
    EXPECT_EQ(impressoraDoPrograma(), kSegunda);
    EXPECT_EQ(definicao(empresa(), QStringLiteral("Papel_Impressora11")), kSegunda);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// The print routine of the document forms: "Modo de Impressão", then the
// options, then one print with the dialog's layout, currency and copies.
class ImpressaoDocumentoTest : public frmImpViasTest
{
protected:
    // "Modo de Impressão" answered with option 1 "Impressora", 2 "Ecran" or
    // 0 (cancelled).
    static void modo(ScriptedDialogHost &dialogs, int opcao)
    {
        // The number is captured by value, because the script runs only when the dialog opens,
        // long after this helper has returned.
        dialogs.onDialog([opcao](QDialog &d) {
            auto &alerta = static_cast<WAlert1 &>(d);
            EXPECT_EQ(alerta.windowTitle(), QStringLiteral("Modo de Impressão"));
            EXPECT_EQ(alerta.List1->count(), 2);
            EXPECT_EQ(alerta.List1->item(0)->text(), QStringLiteral("Impressora"));
            EXPECT_EQ(alerta.List1->item(1)->text(), QStringLiteral("Ecran"));
            if (opcao == 0) {
                QTest::mouseClick(alerta.CancelarG, Qt::LeftButton);
            } else {
                // The options count from 1 and the list rows from 0, so option 2, "Ecran", is row
                // 1.
                alerta.List1->setCurrentRow(opcao - 1);
                QTest::mouseClick(alerta.GravarG, Qt::LeftButton);
            }
            return d.result();
        });
    }
    static int paginas(const QString &ficheiro)
    {
        // pdfinfo prints a line such as "Pages:   3"; what follows the six characters of "Pages:"
        // is trimmed and read as 3. Without such a line the result is -1, which matches no number
        // of copies.
        const QString info = QString::fromUtf8(test::runTool(QStringLiteral("pdfinfo"), {ficheiro}));
        for (const QString &linha : info.split(u'\n'))
            if (linha.startsWith(QStringLiteral("Pages:")))
                return linha.mid(6).trimmed().toInt();
        return -1;
    }
    static ImpressaoDocumento::Pedido pedido(const QString &tipo)
    {
        // A request with just the movement type and one condition, Numero equal to 00000001;
        // copies, layout and currency are left to the dialog.
        ImpressaoDocumento::Pedido p;
        p.strTipoMov = tipo;
        p.condicao.campos = {{QStringLiteral("Numero"), QStringLiteral("00000001")}};
        return p;
    }
};

TEST_P(ImpressaoDocumentoTest, ThePrinterGetsTheCopiesOfTheDialog)
{
    CupsTestServer &cups = impressoras->cups;
    // The dialog proposes 3 both times because V3 stores 3. The case with one copy shows that the
    // number left in the box counts, not the stored one.
    for (const auto &[nome, vias] : {std::pair{"one copy", "1"}, std::pair{"three copies", "3"}}) {
        SCOPED_TRACE(nome);
        // Clears what the previous round printed, so that waitForOutput cannot return the old
        // file.
        cups.clearOutput();
        ScriptedDialogHost dialogs;
        // Scripts are used in the order they are added: first the mode, then the options.
        modo(dialogs, 1);
        dialogs.onDialog([vias](QDialog &d) {
            auto &w = static_cast<frmImpVias &>(d);
            EXPECT_EQ(w.txtVias->text(), QStringLiteral("3"));
            EXPECT_EQ(w.txtPapel->text(), QStringLiteral("11"));
            w.txtVias->setText(QString::fromLatin1(vias));
            QTest::mouseClick(w.cmdFechar, Qt::LeftButton);
            return d.result();
        });
        EXPECT_TRUE(ImpressaoDocumento::Imprime(pedido(QStringLiteral("V3"))));
        EXPECT_FALSE(frmImpVias::isLoaded()) << "unloaded after the print";
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        const QString saida = cups.waitForOutput();
        ASSERT_FALSE(saida.isEmpty()) << cups.error().toStdString();
        // The document fills one page and the copies end up in one file, so three copies give
        // three pages.
        EXPECT_EQ(paginas(saida), QString::fromLatin1(vias).toInt());
    }
}

// Nothing is printed when the mode is cancelled, after "&Cancelar" or with
// copies not above 0; the dialog is unloaded all the
// same and remembers the currency.
TEST_P(ImpressaoDocumentoTest, NothingIsPrintedWithoutLayoutOrCopies)
{
    {
        // Only the mode dialog is scripted here, since the options must not open once it is
        // cancelled.
        ScriptedDialogHost dialogs;
        modo(dialogs, 0);
        EXPECT_FALSE(ImpressaoDocumento::Imprime(pedido(QStringLiteral("V3"))));
        EXPECT_FALSE(frmImpVias::isLoaded()) << "never shown";
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }
    struct Row
    {
        const char *name;
        QString tipo;
        // What the user does to end the options dialog; the rest of the round is the same for each
        // row.
        std::function<void(frmImpVias &)> resposta;
    };
    const Row rows[] = {
        {"cancelled", "V3", [](frmImpVias &w) { QTest::mouseClick(w.cmdCancelar, Qt::LeftButton); }},
        {"negative copies", "VM",
         [](frmImpVias &w) {
             // The -1 stored for VM is proposed as it stands. Unlike 0 it is not replaced on
             // leaving the box, so Imprime itself has to return false for it.
             EXPECT_EQ(w.txtVias->text(), QStringLiteral("-1"));
             w.cmdFechar_Click();
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        modo(dialogs, 1);
        dialogs.onDialog([&row](QDialog &d) {
            auto &w = static_cast<frmImpVias &>(d);
            // "D" is not the default, so finding it in the settings afterwards means that it came
            // from this box.
            w.txtCambio->setText(QStringLiteral("D"));
            row.resposta(w);
            return d.result();
        });
        EXPECT_FALSE(ImpressaoDocumento::Imprime(pedido(row.tipo)));
        EXPECT_FALSE(frmImpVias::isLoaded());
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_EQ(definicao(QStringLiteral("IMPVIAS"), QStringLiteral("CAMBIOS")), QStringLiteral("D"));
    }
}

// Runs the tests of each fixture once per database engine. The derived fixture needs a line of its
// own, because GoogleTest ties TEST_P cases to the fixture they name and does not pass them on by
// inheritance.
WK_DB_ENGINES(frmImpViasTest);
WK_DB_ENGINES(ImpressaoDocumentoTest);

} // namespace
} // namespace wk
