// The printer chooser of the main window's "Definir Impressoras", on a fake
// printer catalogue.
#include "print/CatalogoImpressoras.h"
#include "print/frmPrintDlg.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace wk {
namespace {

// Each test drives the dialog from inside a ScriptedDialogHost handler, which runs while
// ShowPrinters is open, and then checks the answer of ShowPrinters and the printer name in the
// settings. The catalogue is faked through the members below, so the machine's real printers do
// not matter.
class frmPrintDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callbacks read the members when they are called, so a test may still change printers
        // or systemDefault after SetUp. They hold the fixture's address and must not outlive it,
        // which is why TearDown replaces them.
        CatalogoImpressoras::setCatalogo([this] { return printers; }, [this] { return systemDefault; });
    }
    void TearDown() override
    {
        // Unloading comes before the settings are cleared, because the dialog stores its check box
        // when it unloads. In the other order that value would be left behind for the next test.
        frmPrintDlg::Unload();
        // Deferred deletions wait for an event loop, so they are sent by hand to have them done
        // before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CatalogoImpressoras::setCatalogo({});
        SettingsStore::removeSection(SettingsStore::kProgramArea, QStringLiteral("Impressoras"));
        SettingsStore::removeSection(SettingsStore::kProgramArea, QStringLiteral("frmPrintDlg"));
    }
    static QString own()
    {
        return SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("Impressoras"),
                                    QStringLiteral("Padrao"));
    }
    static void setOwn(const QString &name)
    {
        // ASSERT_TRUE returns from this helper only; after a failure the test goes on, marked as
        // failed.
        ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Impressoras"),
                                            QStringLiteral("Padrao"), name));
    }
    // The default "missing" tells a value never stored from a stored "0", which means unticked.
    static QString onlyThisUser()
    {
        return SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("frmPrintDlg"),
                                    QStringLiteral("ApenasImpressorasUtilizador"), QStringLiteral("missing"));
    }
    // Widgets are found by object name, and findChild gives null for a name that does not exist.
    // The helpers below use the result unchecked, so the names here must match the dialog's.
    static QListWidget *list(const QDialog &d) { return d.findChild<QListWidget *>(QStringLiteral("lstLista")); }
    static QCheckBox *onlyBox(const QDialog &d)
    {
        return d.findChild<QCheckBox *>(QStringLiteral("chkApenasImpressorasUtilizador"));
    }
    static QStringList listed(const QDialog &d)
    {
        QStringList names;
        for (int i = 0; i < list(d)->count(); ++i)
            names << list(d)->item(i)->text();
        return names;
    }
    static QString selected(const QDialog &d)
    {
        return list(d)->currentItem() ? list(d)->currentItem()->text() : QString();
    }
    // Opens the chooser, notes what it lists and selects, and cancels it.
    void look(QStringList *names, QString *selection = nullptr)
    {
        // The names are copied inside the handler, while the dialog is open. Rejecting makes
        // ShowPrinters answer false but leaves the dialog loaded, so a test that looks several
        // times unloads it in between.
        ScriptedDialogHost dialogs;
        dialogs.onDialog([&](QDialog &d) {
            *names = listed(d);
            if (selection)
                *selection = selected(d);
            d.reject();
            return d.result();
        });
        EXPECT_FALSE(frmPrintDlg::ShowPrinters());
    }

    // The lower-case "cores" shows how the list is sorted: with regard to case it would come last,
    // after "Matricial", without it first. The blank name must not be listed, which leaves three
    // rows.
    QStringList printers{QStringLiteral("Matricial"), QStringLiteral("Laser-B"), QStringLiteral("cores"),
                         QStringLiteral("  ")};
    QString systemDefault;
};

TEST_F(frmPrintDlgTest, TheChosenPrinterBecomesTheProgramsOwn)
{
    setOwn(QStringLiteral("Laser-B"));
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Impressoras Disponíveis"));
        EXPECT_EQ(onlyBox(d)->text(),
                  QStringLiteral("Apenas visualizar as Impressoras disponíveis para este Utilizador de Sistema"));
        EXPECT_EQ(d.findChild<QPushButton *>(QStringLiteral("cmdSelecionar"))->text(),
                  QStringLiteral("&Selecionar Impressora"));
        EXPECT_EQ(listed(d), (QStringList{QStringLiteral("cores"), QStringLiteral("Laser-B"),
                                          QStringLiteral("Matricial")}))
            << "sorted without regard to case, blank names left out";
        EXPECT_EQ(selected(d), QStringLiteral("Laser-B"));
        // Row 2 of the sorted list is "Matricial", while the catalogue's own order has "cores"
        // there, so the name stored below must come from the list and not from an index into the
        // catalogue.
        list(d)->setCurrentRow(2);
        QTest::keyClick(list(d), Qt::Key_Return); // the default button
        return d.result();
    });
    EXPECT_TRUE(frmPrintDlg::ShowPrinters());
    EXPECT_EQ(own(), QStringLiteral("Matricial"));
    EXPECT_TRUE(frmPrintDlg::isLoaded()) << "hidden until the caller unloads it";
    EXPECT_FALSE(frmPrintDlg::instance().isVisible());
    frmPrintDlg::Unload();
    EXPECT_FALSE(frmPrintDlg::isLoaded());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_F(frmPrintDlgTest, CancelEscapeOrClosingChangesNothing)
{
    // The stored "cores" is row 0 and the handler moves to row 2, so a choice saved in spite of
    // the cancelling would show as "Matricial".
    setOwn(QStringLiteral("cores"));
    for (const char *how : {"Cancelar", "Escape", "Fechar"}) {
        SCOPED_TRACE(how);
        ScriptedDialogHost dialogs;
        dialogs.onDialog([how](QDialog &d) {
            list(d)->setCurrentRow(2);
            if (QByteArrayView(how) == "Cancelar")
                QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
            else if (QByteArrayView(how) == "Escape")
                QTest::keyClick(list(d), Qt::Key_Escape);
            else
                d.close();
            return d.result();
        });
        EXPECT_FALSE(frmPrintDlg::ShowPrinters());
        EXPECT_EQ(own(), QStringLiteral("cores"));
        // Each way of leaving needs a dialog of its own. After "Fechar" the dialog has already
        // unloaded itself, so Unload is also called here with nothing loaded.
        frmPrintDlg::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(frmPrintDlgTest, TheProgramsPrinterIsSelectedOnlyWhenListedExactly)
{
    // The choice falls through three steps: the program's own printer, the system's default, the
    // last row of the list. A name counts only if it equals a listed one exactly: "LASER-B" does
    // not match "Laser-B", and with no default the selection ends on "Matricial", the last of the
    // three sorted names.
    const struct
    {
        const char *row;
        QString own;
        QString systemDefault;
        QString expected;
    } rows[] = {
        {"the program's own", QStringLiteral("cores"), QStringLiteral("Laser-B"), QStringLiteral("cores")},
        {"none of its own: the system's default", QString(), QStringLiteral("Laser-B"), QStringLiteral("Laser-B")},
        {"its own no longer installed: the system's default", QStringLiteral("Velha"), QStringLiteral("Laser-B"),
         QStringLiteral("Laser-B")},
        {"neither listed: the last", QStringLiteral("Velha"), QStringLiteral("Outra"), QStringLiteral("Matricial")},
        {"no default at all: the last", QString(), QString(), QStringLiteral("Matricial")},
        {"differing only in case: the last", QStringLiteral("LASER-B"), QString(), QStringLiteral("Matricial")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.row);
        setOwn(row.own);
        systemDefault = row.systemDefault;
        QStringList names;
        QString selection;
        look(&names, &selection);
        EXPECT_EQ(selection, row.expected);
        frmPrintDlg::Unload();
    }
}

TEST_F(frmPrintDlgTest, AnEmptyListChoosesNothingAndStillAnswersTrue)
{
    setOwn(QStringLiteral("Laser-B"));
    // The catalogue is not empty here, but its one name is blank, so the list is. Accepting with
    // no current row must leave the stored name alone.
    printers = {QStringLiteral(" ")};
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        EXPECT_EQ(list(d)->count(), 0);
        EXPECT_EQ(selected(d), QString());
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdSelecionar")), Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(frmPrintDlg::ShowPrinters());
    EXPECT_EQ(own(), QStringLiteral("Laser-B"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_F(frmPrintDlgTest, WithoutAnyPrinterTheEmptyListSaysSo)
{
    setOwn(QStringLiteral("Laser-B"));
    // A copy is kept because the first round empties printers and the second needs them back.
    const QStringList installed = printers;
    for (const bool none : {true, false}) {
        SCOPED_TRACE(none ? "no printer installed" : "printers installed");
        printers = none ? QStringList() : installed;
        ScriptedDialogHost dialogs;
        dialogs.onDialog([none](QDialog &d) {
            auto *note = d.findChild<QLabel *>(QStringLiteral("lblSemImpressoras"));
            // ASSERT_NE cannot be used in a lambda that returns a value, so the if below guards
            // against null instead.
            EXPECT_NE(note, nullptr);
            if (note) {
                EXPECT_EQ(note->isVisible(), none);
                EXPECT_EQ(note->text(), QStringLiteral("Não há nenhuma impressora instalada."));
                EXPECT_TRUE(note->geometry().intersects(list(d)->geometry())) << "over the list";
            }
            EXPECT_EQ(list(d)->count() == 0, none);
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdSelecionar")), Qt::LeftButton);
            return d.result();
        });
        EXPECT_TRUE(frmPrintDlg::ShowPrinters());
        // The name survives both rounds for different reasons: first there is no row to choose,
        // then "Laser-B" is preselected and chosen again.
        EXPECT_EQ(own(), QStringLiteral("Laser-B"));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        frmPrintDlg::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(frmPrintDlgTest, TheCheckBoxCaptionReadsWholeInsideTheDialog)
{
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        QCheckBox *box = onlyBox(d);
        EXPECT_EQ(box->text(),
                  QStringLiteral("Apenas visualizar as Impressoras disponíveis para este Utilizador de Sistema"));
        // A check box cuts a caption that is too long without any sign, so the room it needs is
        // added up from the style: indicator, gap and text. Style and font decide the numbers, so
        // none is written down here.
        const int needed = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
                           + box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box)
                           + box->fontMetrics().horizontalAdvance(box->text());
        EXPECT_LE(needed, box->width()) << "the caption is cut";
        EXPECT_LE(box->geometry().right(), d.width()) << "the box passes the dialog's edge";
        d.reject();
        return d.result();
    });
    EXPECT_FALSE(frmPrintDlg::ShowPrinters());
}

TEST_F(frmPrintDlgTest, TheCheckBoxIsStoredOnClosingAndChoosesTheListNextTime)
{
    // 53 printers, the catalogue's order the reverse of the list's: the
    // control's first 51 leave out "P00" and "P01".
    printers.clear();
    // Two digits with a leading zero keep the order of the texts the same as that of the numbers;
    // unpadded, "P10" would sort before "P2". The catalogue starts with "P52", so its 51st name is
    // "P02".
    for (int i = 52; i >= 0; --i)
        printers << QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));

    // Nothing stored: unticked, every printer.
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        EXPECT_FALSE(onlyBox(d)->isChecked());
        EXPECT_EQ(list(d)->count(), 53);
        QTest::mouseClick(onlyBox(d), Qt::LeftButton);
        EXPECT_EQ(list(d)->count(), 53) << "the list changes at the next opening";
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
        return d.result();
    });
    EXPECT_FALSE(frmPrintDlg::ShowPrinters());
    // Cancelling drops the choice of a printer but not the tick, which is written when the dialog
    // unloads.
    EXPECT_EQ(onlyThisUser(), QStringLiteral("missing")) << "stored when it is unloaded";
    frmPrintDlg::Unload();
    EXPECT_EQ(onlyThisUser(), QStringLiteral("1"));

    // Ticked: the control's 51 devices; closing the window stores it at once.
    dialogs.onDialog([](QDialog &d) {
        EXPECT_TRUE(onlyBox(d)->isChecked());
        const QStringList names = listed(d);
        EXPECT_EQ(names.size(), 51);
        EXPECT_EQ(names.value(0), QStringLiteral("P02"));
        EXPECT_EQ(names.value(50), QStringLiteral("P52"));
        QTest::mouseClick(onlyBox(d), Qt::LeftButton);
        d.close();
        return d.result();
    });
    EXPECT_FALSE(frmPrintDlg::ShowPrinters());
    EXPECT_EQ(onlyThisUser(), QStringLiteral("0"));
    EXPECT_FALSE(frmPrintDlg::isLoaded()) << "closing unloads it";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QStringList names;
    look(&names);
    EXPECT_EQ(names.size(), 53);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

} // namespace
} // namespace wk
