/*
 * Drives the find dialog with simulated clicks and checks where the preview lands, what it marks
 * and what is said. A test builds a preview with known texts on known pages, then hands its steps
 * to a helper that runs them while the dialog is modal. The preview window and the scripted host
 * are shared by both sides: the steps read the page shown and queue the messages they are about to
 * provoke, and the test reads the host's record once the dialog has closed.
 */
#include "print/WVSFind.h"

#include "platform/ScriptedDialogHost.h"
#include "print/PrintControl.h"
#include "print/WVSPrint.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

// A preview of `pages` pages; `texts` puts a text on a page.
struct Preview
{
    // Each page gets one common text at height 1000, and the texts asked for go below it at 3000.
    // An entry whose page is not between 1 and `pages` is silently left out, and two entries for
    // one page land on the same spot.
    explicit Preview(int pages, const std::vector<std::pair<int, QString>> &texts)
    {
        PrintControl &vp = *window.VP;
        vp.startDoc();
        for (int page = 1; page <= pages; ++page) {
            // The document already has its first page after startDoc, so a break before page 1
            // would shift every number the tests count on.
            if (page > 1)
                vp.newPage();
            vp.textBox(QStringLiteral("Página de texto"), 1000, 1000, 6000, 400);
            for (const auto &[on, text] : texts)
                if (on == page)
                    vp.textBox(text, 1000, 3000, 6000, 400);
        }
        vp.endDoc();
    }
    WVSPrint window;
};

// Runs the find dialog from the preview's "Procurar" and works it with
// `steps` before it closes.
void procura(Preview &preview, ScriptedDialogHost &dialogs, const std::function<void(WVSFind &)> &steps)
{
    // Queued before the click, because the click runs the dialog to its end. Capturing by
    // reference is enough: the handler has been used up by the time this function returns, which
    // the pending count confirms.
    dialogs.onDialog([&](QDialog &dialog) {
        auto *find = qobject_cast<WVSFind *>(&dialog);
        EXPECT_NE(find, nullptr);
        if (find)
            steps(*find);
        return int(QDialog::Rejected);
    });
    preview.window.cmdProcurar_Click();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

TEST(WVSFind, AnAbsentTextEndsTheSearchAtTheFirstPress)
{
    ScriptedDialogHost dialogs;
    Preview preview(3, {{2, QStringLiteral("Armador")}});
    // The message appears inside the mouse click below, so its answer has to be queued first.
    dialogs.expectMessage(QStringLiteral("Fim de Pesquisa!"), MessageAnswer::Ok);
    procura(preview, dialogs, [](WVSFind &find) {
        EXPECT_EQ(find.windowTitle(), QStringLiteral("Procurar"));
        EXPECT_TRUE(find.txtTexto->text().isEmpty());
        QTest::keyClicks(find.txtTexto, QStringLiteral("Navio"));
        QTest::mouseClick(find.cmdProcurar, Qt::LeftButton);
    });
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(preview.window.VP->previewPage(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST(WVSFind, AFirstMatchOnALaterPageTurnsThePreviewThereAndMarksItOnTheScreenOnly)
{
    ScriptedDialogHost dialogs;
    Preview preview(6, {{5, QStringLiteral("Armador ARMADOR")}, {6, QStringLiteral("armador")}});
    // Counted before the search, so that a mark drawn into the page itself would show up as an
    // extra item.
    const std::size_t itemsOn5 = preview.window.VP->page(5).items.size();
    procura(preview, dialogs, [&](WVSFind &find) {
        EXPECT_EQ(find.txtPagIni->text(), QStringLiteral("1"));
        EXPECT_EQ(find.txtPagFim->text(), QStringLiteral("6"));
        find.chkMarca->setChecked(true);
        // With this box ticked only "Armador" on page 5 matches, so the first press finds it and
        // the second has nothing left.
        find.chkDifMn->setChecked(true);
        QTest::keyClicks(find.txtTexto, QStringLiteral("Armador"));
        QTest::mouseClick(find.cmdProcurar, Qt::LeftButton);
        EXPECT_EQ(preview.window.VP->previewPage(), 5);
        EXPECT_EQ(preview.window.fraButPag->title(), QStringLiteral("Página 5 de 6"));
        EXPECT_EQ(find.txtPagIni->text(), QStringLiteral("5"));
        // The mark is over the match on the preview ...
        EXPECT_EQ(preview.window.VP->previewMarkPage(), 5);
        EXPECT_EQ(preview.window.VP->previewMark(), preview.window.VP->matchBox());
        // Without this, two null rectangles would pass the comparison above.
        EXPECT_FALSE(preview.window.VP->matchBox().isNull());
        // ... and never in the page the printer and the PDF get.
        EXPECT_EQ(preview.window.VP->page(5).items.size(), itemsOn5);

        // Matching case: "ARMADOR" and "armador" are not matches; the next
        // press ends the search and the mark goes.
        dialogs.expectMessage(QStringLiteral("Fim de Pesquisa!"), MessageAnswer::Ok);
        QTest::mouseClick(find.cmdProcurar, Qt::LeftButton);
        EXPECT_EQ(preview.window.VP->previewMarkPage(), 0);

        // Any case: from page 5 again, three matches, then the end.
        find.chkDifMn->setChecked(false);
        // Page 5 comes twice because "Armador" and "ARMADOR" are separate matches on it; "armador"
        // on page 6 is the third.
        const int expected[] = {5, 5, 6};
        for (int page : expected) {
            QTest::mouseClick(find.cmdProcurar, Qt::LeftButton);
            EXPECT_EQ(preview.window.VP->previewPage(), page);
        }
        dialogs.expectMessage(QStringLiteral("Fim de Pesquisa!"), MessageAnswer::Ok);
        QTest::mouseClick(find.cmdProcurar, Qt::LeftButton);
    });
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST(WVSFind, FindsHostileTextsLiterally)
{
    const QStringList texts{QStringLiteral("50% _x_"), QStringLiteral("d'Ávila \"aspas\""),
                            QStringLiteral("Ωμέγα"), QStringLiteral("中文字")};
    std::vector<std::pair<int, QString>> placed;
    for (int i = 0; i < texts.size(); ++i)
        placed.push_back({i + 1, texts[i]});
    ScriptedDialogHost dialogs;
    Preview preview(int(texts.size()), placed);
    procura(preview, dialogs, [&](WVSFind &find) {
        for (int i = 0; i < texts.size(); ++i) {
            SCOPED_TRACE(texts[i].toStdString());
            // The start page follows each match, so it is put back to 1 to make every text be
            // looked for from the beginning.
            find.txtPagIni->setText(QStringLiteral("1"));
            find.txtTexto->setText(texts[i]);
            QTest::mouseClick(find.cmdProcurar, Qt::LeftButton);
            EXPECT_EQ(preview.window.VP->previewPage(), i + 1);
        }
        // A wildcard finds nothing.
        dialogs.expectMessage(QStringLiteral("Fim de Pesquisa!"), MessageAnswer::Ok);
        find.txtPagIni->setText(QStringLiteral("1"));
        // If "_" stood for one character and "%" for any run, this would match "50% _x_" on page
        // 1.
        find.txtTexto->setText(QStringLiteral("5_%"));
        QTest::mouseClick(find.cmdProcurar, Qt::LeftButton);
    });
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST(WVSFind, APageBoxLeftWithoutANumberBecomesOne)
{
    struct Row
    {
        const char *name;
        QString typed;
        QString left;
    };
    const Row rows[] = {
        {"letters", QStringLiteral("abc"), QStringLiteral("1")},
        {"empty", QString(), QStringLiteral("1")},
        {"quotes and percent", QStringLiteral("'%\""), QStringLiteral("1")},
        {"Greek", QStringLiteral("Ωμέγα"), QStringLiteral("1")},
        {"a number stays", QStringLiteral("4"), QStringLiteral("4")},
    };
    ScriptedDialogHost dialogs;
    Preview preview(5, {});
    procura(preview, dialogs, [&](WVSFind &find) {
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            for (QLineEdit *box : {find.txtPagIni, find.txtPagFim}) {
                box->setText(row.typed);
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                // Delivers the loss of focus synchronously, so the corrected text can be read on
                // the next line. Both boxes fall back to 1: the last-page box left with "abc" does
                // not return to the page count of 5.
                QCoreApplication::sendEvent(box, &out);
                EXPECT_EQ(box->text(), row.left);
            }
        }
    });
    // The dialog is released on closing: the next one starts afresh.
    procura(preview, dialogs, [](WVSFind &find) {
        EXPECT_TRUE(find.txtTexto->text().isEmpty());
        // The last row left "4" in this box, so a "1" here cannot be a leftover of the first
        // dialog.
        EXPECT_EQ(find.txtPagIni->text(), QStringLiteral("1"));
    });
    EXPECT_EQ(WVSFind::instance(), nullptr);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

} // namespace
} // namespace wk
