// The option dialog (EDiv::Alert) and the older two-option question, answered
// through the dialog layer.
#include "common/Alert.h"
#include "common/EDiv.h"
#include "common/WAlert.h"
#include "common/WAlert1.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

namespace wk {
namespace {

// Drives the option dialog and the two-option question without a user. Each test hands a handler
// to ScriptedDialogHost before it makes the call that opens the dialog; the handler works the
// widgets and returns the dialog's result, and the test then checks what the call returned. An
// answer is the position of the chosen option counted from 1, with 0 for no choice. What a handler
// sees is copied into variables of the test, because the dialog is only looked at inside the
// handler.
const QVariantList kThree = {QStringLiteral("Para o Ecran"), QStringLiteral("Para a Impressora"),
                             QStringLiteral("Cancelar Listagem")};

// Finds the list by its object name, so the dialog must keep the name List1: findChild gives null
// for another name, and the handlers use the pointer at once.
QListWidget *listOf(QDialog &dialog)
{
    return dialog.findChild<QListWidget *>(QStringLiteral("List1"));
}

TEST(EDivAlert, AnswersByDoubleClickEnterAndEscape)
{
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        QListWidget *list = listOf(d);
        // visualItemRect answers in viewport coordinates, which is why the clicks go to
        // list->viewport() and not to the list itself. Item 1 is the second row, hence the
        // expected answer 2.
        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        // The result is read inside the handler, so the double click must already have closed the
        // dialog with its answer by now.
        return d.result();
    });
    EXPECT_EQ(EDiv::instance().Alert(QStringLiteral("Tipo de Listagem?"), kThree), 2);

    QString title;
    dialogs.onDialog([&title](QDialog &d) {
        title = d.windowTitle();
        // No row is picked first: Return takes the row the dialog starts on, which gives 1.
        QTest::keyClick(listOf(d), Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(EDiv::instance().Alert(QStringLiteral("Tipo de Listagem?"), kThree), 1);
    EXPECT_EQ(title, QStringLiteral("Tipo de Listagem?"));

    dialogs.onDialog([](QDialog &d) {
        // Moving to the second row first shows that Escape answers 0 whatever row is current, and
        // not the row's number.
        QTest::keyClick(listOf(d), Qt::Key_Down);
        QTest::keyClick(listOf(d), Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(EDiv::instance().Alert(QStringLiteral("Tipo de Listagem?"), kThree), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// A short question keeps the designed width; a long one widens the window so
// that the title bar shows it whole beside its icon and buttons, with the two
// buttons centred under the list.
TEST(EDivAlert, ALongQuestionWidensTheWindowToItsTitle)
{
    ScriptedDialogHost dialogs;
    QList<int> widths;
    QStringList faults;
    // One handler serves all three titles. It only measures and leaves the dialog unanswered, so
    // the value Alert returns is ignored below.
    const auto look = [&](QDialog &d) {
        widths.append(d.width());
        // The title is measured in bold, the wider case, and 100 pixels are added for the icon and
        // the window buttons.
        QFont bold = d.font();
        bold.setBold(true);
        if (QFontMetrics(bold).horizontalAdvance(d.windowTitle()) + 100 > d.width())
            faults << d.windowTitle();
        auto *gravar = d.findChild<QPushButton *>(QStringLiteral("GravarG"));
        auto *cancelar = d.findChild<QPushButton *>(QStringLiteral("CancelarG"));
        // QRect::right() is the last pixel inside the button, so the free space to its right is
        // width - right - 1. In a window 265 wide, a right edge at 229 leaves 265 - 229 - 1 = 35,
        // and the left button must then start at 35. One pixel of difference is allowed for an odd
        // remainder.
        if (std::abs(gravar->geometry().left() - (d.width() - cancelar->geometry().right() - 1)) > 1)
            faults << d.windowTitle() + QStringLiteral(": buttons not centred");
        return d.result();
    };
    for (const char *title : {"Cópias", "Confirma a Eliminação da Morada?",
                              "Confirma a Eliminação da Morada e de todas as suas Listagens?"}) {
        dialogs.onDialog(look);
        EDiv::instance().Alert(QString::fromUtf8(title), kThree);
    }
    // Fatal on purpose: the at() calls below need three entries, which exist only if each dialog
    // really opened.
    ASSERT_EQ(widths.size(), 3);
    EXPECT_EQ(widths.at(0), 265) << "the designed width";
    EXPECT_GT(widths.at(2), widths.at(1));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST(EDivAlert, EachQuestionStartsOnItsFirstOptionAndFitsItsList)
{
    ScriptedDialogHost dialogs;
    QList<int> rows, heights;
    QStringList texts;
    const auto look = [&](QDialog &d) {
        QListWidget *list = listOf(d);
        rows.append(list->currentRow());
        heights.append(list->height());
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        // Accepts without touching the list, so the answer comes from the starting row alone.
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("GravarG")), Qt::LeftButton);
        return d.result();
    };
    dialogs.onDialog(look);
    EXPECT_EQ(EDiv::instance().Alert(QStringLiteral("Situação do Documento"),
                                     {QStringLiteral("Deixa em Aberto"), QStringLiteral("Encerrar o Documento")}),
              1);
    dialogs.onDialog(look);
    EXPECT_EQ(EDiv::instance().Alert(QStringLiteral("Cópias"), {1, 2.5, 3}), 1);
    // Compared before the third dialog runs, because look appends to the same lists again.
    EXPECT_EQ(rows, (QList<int>{0, 0}));
    // Two lines against three, cross-multiplied to stay in whole numbers: heights of 40 and 60
    // give 120 on both sides. A fixed margin added to the height would break the equality.
    EXPECT_EQ(heights.at(0) * 3, heights.at(1) * 2) << "the list's height follows its lines";
    // The first two texts belong to the previous question, so mid(2) starts at the numbers.
    EXPECT_EQ(texts.mid(2), (QStringList{"1", "2.5", "3"})) << "numbers shown as their text";

    dialogs.onDialog(look);
    EXPECT_EQ(EDiv::instance().Alert(QStringLiteral("Nada"), {}), 0) << "nothing to select";
}

TEST(Alert, TwoOptionQuestion)
{
    ScriptedDialogHost dialogs;
    // Starts as true so that the EXPECT_FALSE below can pass only if the handler ran and found the
    // button hidden.
    bool secondShown = true;
    dialogs.onDialog([&secondShown](QDialog &d) {
        // The cast is unchecked: it relies on DoAlert opening a WAlert and nothing else.
        auto *window = static_cast<WAlert *>(&d);
        EXPECT_EQ(window->Label1->text(), QStringLiteral("Gravar as alterações?"));
        secondShown = window->Command2->isVisible();
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible()) << "Escape does nothing here";
        QTest::mouseClick(window->Command1, Qt::LeftButton);
        return d.result();
    });
    Alert question;
    question.Titulo = QStringLiteral("Atenção:");
    question.Messa = QStringLiteral("Gravar as alterações?");
    question.Opcao1 = QStringLiteral("&Gravar");
    EXPECT_EQ(question.DoAlert(), 1);
    EXPECT_FALSE(secondShown);

    dialogs.onDialog([](QDialog &d) {
        QTest::mouseClick(static_cast<WAlert *>(&d)->Command4, Qt::LeftButton);
        return d.result();
    });
    // The same object is asked again with only the second option added. Command4 answers 0 where
    // Command1 answered 1.
    question.Opcao2 = QStringLiteral("&Sair");
    EXPECT_EQ(question.DoAlert(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

} // namespace
} // namespace wk
