// The printer chooser of the main window's "Definir Impressoras".
#include "print/frmPrintDlg.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

class frmPrintDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frmPrintDlg::setListaImpressoras([this] { return printers; });
    }
    void TearDown() override
    {
        frmPrintDlg::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmPrintDlg::setListaImpressoras({});
        SettingsStore::removeSection(SettingsStore::kProgramArea, QStringLiteral("Impressoras"));
    }
    static QString own()
    {
        return SettingsStore::value(SettingsStore::kProgramArea, QStringLiteral("Impressoras"),
                                    QStringLiteral("Padrao"));
    }
    static void setOwn(const QString &name)
    {
        ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Impressoras"),
                                            QStringLiteral("Padrao"), name));
    }
    static QStringList listed(const QDialog &d)
    {
        QStringList names;
        const auto *list = d.findChild<QListWidget *>(QStringLiteral("lstLista"));
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    static QString selected(const QDialog &d)
    {
        const auto *list = d.findChild<QListWidget *>(QStringLiteral("lstLista"));
        return list->currentItem() ? list->currentItem()->text() : QString();
    }

    QStringList printers{QStringLiteral("Matricial"), QStringLiteral("Laser-B"), QStringLiteral("Cores"),
                         QStringLiteral("  ")};
};

TEST_F(frmPrintDlgTest, TheChosenPrinterBecomesTheProgramsOwn)
{
    setOwn(QStringLiteral("laser-b"));
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Impressoras Disponíveis"));
        EXPECT_EQ(listed(d), (QStringList{QStringLiteral("Cores"), QStringLiteral("Laser-B"),
                                          QStringLiteral("Matricial")}));
        EXPECT_EQ(selected(d), QStringLiteral("Laser-B")) << "the current one, in any case";
        auto *list = d.findChild<QListWidget *>(QStringLiteral("lstLista"));
        list->setCurrentRow(2);
        QTest::keyClick(list, Qt::Key_Return); // the default button
        return d.result();
    });
    EXPECT_TRUE(frmPrintDlg::ShowPrinters());
    EXPECT_EQ(own(), QStringLiteral("Matricial"));
    EXPECT_TRUE(frmPrintDlg::isLoaded()) << "hidden until the caller unloads it";
    EXPECT_FALSE(frmPrintDlg::instance().isVisible());
    frmPrintDlg::Unload();
    EXPECT_FALSE(frmPrintDlg::isLoaded());
}

TEST_F(frmPrintDlgTest, CancelOrClosingChangesNothing)
{
    setOwn(QStringLiteral("Cores"));
    for (const char *how : {"Cancelar", "Escape"}) {
        SCOPED_TRACE(how);
        ScriptedDialogHost dialogs;
        dialogs.onDialog([how](QDialog &d) {
            d.findChild<QListWidget *>(QStringLiteral("lstLista"))->setCurrentRow(0);
            if (QByteArrayView(how) == "Cancelar")
                QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
            else
                QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
        EXPECT_FALSE(frmPrintDlg::ShowPrinters());
        EXPECT_EQ(own(), QStringLiteral("Cores"));
        frmPrintDlg::Unload();
    }
}

TEST_F(frmPrintDlgTest, APrinterNotListedSelectsTheLastAndAnEmptyListChangesNothing)
{
    setOwn(QStringLiteral("Desaparecida"));
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        EXPECT_EQ(selected(d), QStringLiteral("Matricial"));
        d.reject();
        return d.result();
    });
    EXPECT_FALSE(frmPrintDlg::ShowPrinters());
    frmPrintDlg::Unload();

    printers.clear();
    dialogs.onDialog([](QDialog &d) {
        EXPECT_EQ(selected(d), QString());
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdSelecionar")), Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(frmPrintDlg::ShowPrinters());
    EXPECT_EQ(own(), QStringLiteral("Desaparecida"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

} // namespace
} // namespace wk
