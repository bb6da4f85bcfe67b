// The form helpers without a database: coded-list texts, fonts, a picture
// fitted into its box, a chart's next type, a button renamed by the user,
// grid cells and columns, and the colour helpers.
#include "common/SelOpta.h"
#include "common/Twips.h"
#include "data/GraficoTipo.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include <stdexcept>

namespace wk {
namespace {

// --- Coded lists -------------------------------------------------------------

TEST(OrboControlos, DescricaoListaFindsTheTextOfAKey)
{
    // Longer than the 200 characters a description may have, to show where it is cut.
    const QString longText(250, u'x');
    // The whole key must match: in 1:Um;10:Dez; the key 1 gives Um and 10 gives Dez. An entry is
    // divided at its first colon, so H:10:30 gives 10:30. Blanks around keys and texts are
    // dropped, case counts, and a key that is missing gives an empty text.
    const struct
    {
        const char *name;
        QString lista;
        QString chave;
        QString esperado;
    } rows[] = {
        {"two digits", "1:Um;10:Dez;", "10", "Dez"},
        {"one digit not a prefix of ten", "1:Um;10:Dez;", "1", "Um"},
        {"missing key", "1:Um;10:Dez;", "2", ""},
        {"empty list", "", "1", ""},
        {"case counts", "cl:Clientes;", "CL", ""},
        {"entries trimmed", " A : Alfa ; B:Beta;", "B", "Beta"},
        {"text trimmed", "A:  Alfa  ;", "A", "Alfa"},
        {"cut at 200", "L:" + longText + ";", "L", QString(200, u'x')},
        {"colon inside the text", "H:10:30;", "H", "10:30"},
        {"greek", "Ω:Ωμέγα;", "Ω", "Ωμέγα"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Orbo::Descricao_Lista(row.lista, row.chave), row.esperado) << row.name;
}

TEST(OrboControlos, DescricaoEselReadsTheSelectedEntry)
{
    SelOpta esel;
    EXPECT_EQ(Orbo::Descricao_Esel(&esel), "") << "no list, no line selected";
    esel.setLista("R:Receita;D:Despesa;");
    esel.setChave("D");
    EXPECT_EQ(Orbo::Descricao_Esel(&esel), "Despesa");
    // The list is still there but no line is selected, which gives an empty text just as having no
    // list does.
    esel.Combo1->setCurrentIndex(-1);
    EXPECT_EQ(Orbo::Descricao_Esel(&esel), "");
    EXPECT_EQ(Orbo::Descricao_Esel(nullptr), "");
}

TEST(OrboControlos, FontsReplaceTheLinesAndProposeTimesNewRoman)
{
    QComboBox box;
    // An editable box can show a text that is not among its lines, so the proposed font does not
    // depend on the fonts installed.
    box.setEditable(true);
    box.addItem("antiga");
    Orbo::CarregarFontes(&box);
    QStringList lines;
    for (int i = 0; i < box.count(); ++i)
        lines << box.itemText(i);
    // The old line is gone, and the families come in the order Qt gives them.
    EXPECT_EQ(lines, QFontDatabase::families());
    EXPECT_EQ(box.currentText(), "Times New Roman");
}

// --- The picture -------------------------------------------------------------

TEST(OrboControlos, ImagemAjustrarShrinksEvenASmallPictureTo0_9504)
{
    QWidget form;
    auto *image = new QLabel(&form);
    image->setPixmap(QPixmap(2500, 1250));
    // The size the label has beforehand does not count; the work starts from that of the picture.
    image->resize(10, 10);
    // A box far larger than the picture: 0.8, back to 0.96, then 0.9504.
    Orbo::Imagem_Ajustrar(image, 100000, 100000);
    // The factor is 0.8 * 1.2 * 0.99 = 0.9504, so 2500 becomes 2376 and 1250 becomes 1188. The
    // room left in the box makes no difference.
    EXPECT_EQ(image->size(), QSize(2376, 1188));
    EXPECT_TRUE(image->hasScaledContents());
    EXPECT_FALSE(image->isHidden());
}

TEST(OrboControlos, ImagemAjustrarFitsAWidePictureAndCentresIt)
{
    QWidget form;
    auto *image = new QLabel(&form);
    image->setPixmap(QPixmap(400, 100));
    // A starting place away from 0, so that an edge left alone can be told from one moved to the
    // corner.
    image->move(7, 9);
    // Twice as wide as the box (200 px = 3000 twips), centred 150 twips in.
    Orbo::Imagem_Ajustrar(image, 3000, 3000, 150, 0);
    // The size is found by steps of a fixed ratio, so the picture ends at or a little under the
    // 200 px of the box; the check allows up to 10 px less.
    EXPECT_LE(image->width(), 200);
    EXPECT_GE(image->width(), 190);
    EXPECT_EQ(image->y(), 9) << "no top offset: the top edge stays";
    // In twips, 15 to a pixel: half the box, less half the picture, plus the offset. A width of
    // 198 px, for example, would give 1500 - 1485 + 150 = 165 twips, which is 11 px.
    EXPECT_EQ(image->x(), qRound((3000 / 2.0 - image->width() * 15 / 2.0 + 150) / 15));

    Orbo::Imagem_Ajustrar(image, 3000, 3000, 0, 300);
    // Now the vertical offset is given, and the height is centred in the same way; one pixel is
    // allowed for rounding.
    EXPECT_NEAR(image->y(), (1500 - image->height() * 15 / 2.0 + 300) / 15, 1);
}

TEST(OrboControlos, ImagemAjustrarOnABoxOfNoSizeEndsAtNoSize)
{
    QLabel image;
    image.setPixmap(QPixmap(50, 40));
    Orbo::Imagem_Ajustrar(&image, 0, 0);
    EXPECT_EQ(image.size(), QSize(0, 0));
    // A negative box must end as well, at the same empty size, although no picture could shrink
    // enough to fit it.
    Orbo::Imagem_Ajustrar(&image, -100, -100);
    EXPECT_EQ(image.size(), QSize(0, 0));
}

// --- The chart ---------------------------------------------------------------

// A chart that keeps only the codes it accepts, and notes every code tried.
struct FakeChart : GraficoTipo
{
    QSet<int> accepted;
    int current = 0;
    // The codes in the order they were tried, refused ones included; its length is the number of
    // tries.
    QList<int> tried;
    int tipo() const override { return current; }
    // A refused code changes nothing and gives no error, so a caller learns of it by reading
    // tipo() again.
    void setTipo(int codigo) override
    {
        tried << codigo;
        if (accepted.contains(codigo))
            current = codigo;
    }
};

TEST(OrboControlos, GraficoMudaTipoMovesToTheNextCodeTheChartKeeps)
{
    const QSet<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const struct
    {
        const char *name;
        QSet<int> accepted;
        int from;
        int expected;
        // Codes run from 0 to 15 and start again at 0. From 7 with 3 and 7 accepted, 8 to 15 are
        // eight tries and 0 to 3 four more, 12 in all. Sixteen tries are a full turn, and there
        // the search must stop, or a chart that keeps no code would hold it for ever.
        int tries;
    } rows[] = {
        {"next", all, 4, 5, 1},
        {"15 wraps to 0", all, 15, 0, 1},
        {"skips refused codes", {3, 7}, 3, 7, 4},
        {"wraps past 15", {3, 7}, 7, 3, 12},
        {"keeps only its own", {9}, 9, 9, 16},
        {"keeps none", {}, 6, 6, 16},
        {"a code out of range starts at 0", all, 40, 0, 1},
    };
    for (const auto &row : rows) {
        FakeChart chart;
        chart.accepted = row.accepted;
        chart.current = row.from;
        Orbo::Grafico_MudaTipo(&chart);
        EXPECT_EQ(chart.current, row.expected) << row.name;
        EXPECT_EQ(chart.tried.size(), row.tries) << row.name;
    }
    // Passing no chart must simply return.
    Orbo::Grafico_MudaTipo(nullptr);
}

// --- Renaming a button ---------------------------------------------------------

// Answers the rename box: checks its wording, types `answer` in place of the
// proposed caption and presses OK, or Cancelar when `cancel`.
ScriptedDialogHost::DialogHandler answerRename(const QString &answer, bool cancel, QString *proposed)
{
    // The answer and the choice are copied into the handler, but proposed is a pointer, so the
    // caller's string has to live until the dialog has been answered.
    return [=](QDialog &d) {
        auto *box = qobject_cast<QInputDialog *>(&d);
        EXPECT_NE(box, nullptr);
        if (!box)
            return int(QDialog::Rejected);
        EXPECT_EQ(box->windowTitle(), "Alteração de Nomes");
        EXPECT_EQ(box->labelText(), "Nome do Botão seleccionado");
        *proposed = box->textValue();
        auto *edit = box->findChild<QLineEdit *>();
        EXPECT_NE(edit, nullptr);
        if (edit) {
            // The proposed caption is selected and deleted by key; insert() then puts in the whole
            // text at once, whatever characters it holds.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            edit->insert(answer);
        }
        auto *buttons = box->findChild<QDialogButtonBox *>();
        QPushButton *press = buttons->button(cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok);
        EXPECT_EQ(press->text(), cancel ? "Cancelar" : "OK");
        QTest::mouseClick(press, Qt::LeftButton);
        // The click has already closed the dialog, so its result tells which button was pressed.
        return d.result();
    };
}

// A form and a button with object names, because a renamed caption is stored under the names of
// both. The form is declared first: the button is built with it as parent and is deleted with it.
struct ButtonForm
{
    QWidget form;
    QPushButton *button = new QPushButton("Gravar", &form);
    explicit ButtonForm(const QString &formName)
    {
        form.setObjectName(formName);
        button->setObjectName("cmdGravar");
    }
};

TEST(OrboControlos, AlterarCaptionsRenamesAndStoresTheCaptionAsTyped)
{
    // Trailing blanks, slashes and backslashes would show a store that trims values or takes them
    // for paths.
    QStringList captions = {"Guardar  ", "a/b", "c\\d", "50%", "O'Neil"};
    for (const HostileInput &input : hostileInputs())
        captions << input.text;
    int n = 0;
    for (const QString &caption : captions) {
        // A form name for each caption, so a value stored by the case before cannot be mistaken
        // for this one.
        const QString formName = QStringLiteral("frmRenomear%1").arg(n++);
        ButtonForm f(formName);
        ScriptedDialogHost dialogs;
        QString proposed;
        // The handler is set before the call, because AlterarCaptions() does not return until its
        // box has been answered.
        dialogs.onDialog(answerRename(caption, false, &proposed));
        Orbo::AlterarCaptions(f.button, 2);
        EXPECT_TRUE(dialogs.failures().isEmpty());
        EXPECT_EQ(proposed, "Gravar");
        EXPECT_EQ(f.button->text(), caption);
        // The text must reach the settings exactly as typed, and be found under the form's name
        // and the button's.
        EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, formName, "cmdGravar"), caption)
            << caption.left(20).toStdString();
    }
}

TEST(OrboControlos, AlterarCaptionsChangesNothingWithoutTheRightButtonOrAnAnswer)
{
    ButtonForm f("frmSemAlteracao");
    ScriptedDialogHost dialogs;
    // The second argument is the mouse button: 1 is the left, which does nothing, and 2 the right,
    // which opens the box.
    Orbo::AlterarCaptions(f.button, 1);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << "the left button asks nothing";

    QString proposed;
    // Blanks confirmed with OK count as no answer; Cancelar then discards a valid name. Both leave
    // the caption and the settings as they were.
    dialogs.onDialog(answerRename("   ", false, &proposed));
    Orbo::AlterarCaptions(f.button, 2);
    dialogs.onDialog(answerRename("Novo", true, &proposed));
    Orbo::AlterarCaptions(f.button, 2);
    EXPECT_TRUE(dialogs.failures().isEmpty());
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(f.button->text(), "Gravar");
    EXPECT_FALSE(SettingsStore::contains(SettingsStore::kProgramArea, "frmSemAlteracao", "cmdGravar"));
}

// --- Grid cells and columns ----------------------------------------------------

TEST(OrboControlos, FlexStylesOneCellOrTheWholeRow)
{
    QTableWidget grid(3, 4);
    // Colours keep red in the lowest byte, so 0x0000FF is red and 0xFF0000, used below, is blue.
    // Column -1 stands for the whole row.
    Orbo::Flex_Back_Cor(&grid, 0x0000FF, 1, -1);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid.item(1, c)->background().color(), QColor(255, 0, 0)) << c;
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 3) << "the last cell styled stays current";

    Orbo::Flex_Back_Cor(&grid, 0xFF0000, 2, 2);
    EXPECT_EQ(grid.item(2, 2)->background().color(), QColor(0, 0, 255));
    // Styling one cell makes an item for that cell alone; its neighbours still have none.
    EXPECT_EQ(grid.item(2, 1), nullptr);
    EXPECT_EQ(grid.item(2, 3), nullptr);
    EXPECT_EQ(grid.currentColumn(), 2);

    // Column 0 stands for the whole row as well, so all four cells take the colour.
    Orbo::Flex_Fore_Cor(&grid, 0x00FF00, 0, 0);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid.item(0, c)->foreground().color(), QColor(0, 255, 0)) << c;

    grid.setItem(0, 1, new QTableWidgetItem("x"));
    QFont before = grid.item(0, 1)->font();
    before.setPointSize(13);
    grid.item(0, 1)->setFont(before);
    // An empty family and a size of 0 mean no change; the bold setting is applied in any case.
    Orbo::Flex_Fonte(&grid, "", 0, true, 0, 1);
    EXPECT_EQ(grid.item(0, 1)->font().pointSize(), 13) << "no size keeps the size";
    EXPECT_TRUE(grid.item(0, 1)->font().bold());
    Orbo::Flex_Fonte(&grid, "Courier", 9, false, 0, 1);
    EXPECT_EQ(grid.item(0, 1)->font().family(), "Courier");
    EXPECT_EQ(grid.item(0, 1)->font().pointSize(), 9);
    EXPECT_FALSE(grid.item(0, 1)->font().bold());
    EXPECT_EQ(grid.item(0, 1)->text(), "x");

    // Indexes start at 0, so row 3 of three and column 4 of four are just past the end. They are
    // refused, as is a negative row.
    EXPECT_THROW(Orbo::Flex_Back_Cor(&grid, 0, 3, 1), std::out_of_range);
    EXPECT_THROW(Orbo::Flex_Fore_Cor(&grid, 0, 0, 4), std::out_of_range);
    EXPECT_THROW(Orbo::Flex_Fonte(&grid, "", 0, false, -1, 0), std::out_of_range);
}

TEST(OrboControlos, FlexColunasTamanhosAddsTheCaptionRowWidthsAndAlignments)
{
    QTableWidget grid(0, 3);
    // Entries end with a slash and hold the caption, the width in twips and a letter for the
    // alignment: E is left and D is right. The third column has no entry, so it gets no caption.
    Orbo::Flex_Colunas_Tamanhos(&grid, "Código,1000,E/Descrição,3000,D/");
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 0)->text(), "Código");
    EXPECT_EQ(grid.item(0, 1)->text(), "Descrição");
    EXPECT_EQ(grid.item(0, 2), nullptr);
    EXPECT_EQ(grid.columnWidth(0), Twips::toPixels(1000));
    EXPECT_EQ(grid.columnWidth(1), Twips::toPixels(3000));
    EXPECT_EQ(grid.item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(grid.item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    // A blank entry keeps its position; a half twip goes to the even twip
    // (1012.5 -> 1012 twips = 67 px, where 1013 would give 68); "C" centres,
    // a lower-case letter leaves the alignment alone.
    QTableWidget other(1, 3);
    // A cell in a row that already exists, with its own alignment, to show what the lower-case d
    // leaves alone.
    other.setItem(0, 2, new QTableWidgetItem("antes"));
    other.item(0, 2)->setTextAlignment(Qt::AlignRight);
    Orbo::Flex_Colunas_Tamanhos(&other, "A,1012.5,C/ /C,450,d/");
    ASSERT_EQ(other.rowCount(), 2);
    EXPECT_EQ(other.item(1, 0)->text(), "A");
    // The blank entry counts for widths but not for captions: C is written in column 1, while its
    // width of 450 goes to column 2.
    EXPECT_EQ(other.item(1, 1)->text(), "C") << "captions fill the row in order";
    EXPECT_EQ(other.columnWidth(0), 67);
    EXPECT_EQ(other.columnWidth(2), Twips::toPixels(450));
    EXPECT_EQ(other.item(1, 0)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(other.item(0, 0)->textAlignment(), int(Qt::AlignCenter)) << "every row of the column";
    EXPECT_EQ(other.item(0, 2)->textAlignment(), int(Qt::AlignRight));
}

TEST(OrboControlos, FlexColunasTamanhosStopsAtAnIncompleteEntry)
{
    QTableWidget grid(0, 3);
    // The entry for B has no alignment. By then all the captions are written and A has its width,
    // so the exception leaves the grid partly set.
    EXPECT_THROW(Orbo::Flex_Colunas_Tamanhos(&grid, "A,600,E/B,900/C,300,E/"), std::out_of_range);
    EXPECT_EQ(grid.rowCount(), 1) << "the caption row is added first";
    EXPECT_EQ(grid.item(0, 2)->text(), "C");
    EXPECT_EQ(grid.columnWidth(0), Twips::toPixels(600)) << "the columns before it are set";
    // A new grid gives the default width to compare with, as that depends on the style.
    const int untouched = QTableWidget(0, 3).columnWidth(2);
    EXPECT_EQ(grid.columnWidth(2), untouched);

    QTableWidget narrow(0, 1);
    // Two entries for a grid of one column: the first caption is written before the second is
    // found to have no column.
    EXPECT_THROW(Orbo::Flex_Colunas_Tamanhos(&narrow, "A,600,E/B,900,E/"), std::out_of_range);
    EXPECT_EQ(narrow.item(0, 0)->text(), "A");
}

// --- Colours --------------------------------------------------------------------

TEST(OrboControlos, InverteCoresComplementsEachComponent)
{
    // Each component becomes 255 less itself, which is the same as 16777215 - cor: 0x10, 0x20 and
    // 0x30 give 0xEF, 0xDF and 0xCF. For -2130706432 the result is 2147483647, the greatest 32-bit
    // value, so one less must overflow even where long is wider.
    const struct
    {
        const char *name;
        long cor;
        long esperado;
    } rows[] = {
        {"black", 0, 16777215},
        {"white", 16777215, 0},
        {"mixed", 0x102030, 0xEFDFCF},
        {"the lowest system colour that fits", -2130706432L, 2147483647L},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Orbo::Inverte_Cores(row.cor), row.esperado) << row.name;
    EXPECT_THROW(Orbo::Inverte_Cores(-2130706433L), std::overflow_error);
}

TEST(OrboControlos, GetCoresGivesEachKeyItsOwnColour)
{
    // Row 0 is not used, so four rows have room for three keys.
    QList<Orbo::LinhaCor> cores(4);
    const long first = Orbo::GetCores(cores, "CL001");
    EXPECT_EQ(cores[1].chave.toString(), "CL001");
    EXPECT_EQ(cores[1].cor.toLongLong(), first);
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 16777215);
    EXPECT_FALSE(cores[0].chave.isValid()) << "row 0 is never used";

    // A known key gets its stored colour back, and no further row is taken.
    EXPECT_EQ(Orbo::GetCores(cores, "CL001"), first);
    const long second = Orbo::GetCores(cores, "O'Neil");
    EXPECT_EQ(cores[2].chave.toString(), "O'Neil");
    EXPECT_EQ(cores[2].cor.toLongLong(), second);

    // A key whose colour is 0 takes a new one in its own row.
    cores[2].cor = 0;
    // A stored 0 counts as no colour yet. The new one goes into row 2, and row 3 is still free for
    // the next key.
    const long again = Orbo::GetCores(cores, "O'Neil");
    EXPECT_EQ(cores[2].cor.toLongLong(), again);
    EXPECT_FALSE(cores[3].chave.isValid());

    Orbo::GetCores(cores, "Ωμέγα");
    EXPECT_EQ(cores[3].chave.toString(), "Ωμέγα");
    // Full: a new key gives 0 and stores nothing.
    EXPECT_EQ(Orbo::GetCores(cores, "novo"), 0);
    EXPECT_EQ(cores.size(), 4);
    EXPECT_EQ(Orbo::GetCores(cores, "CL001"), first);

    QList<Orbo::LinhaCor> none;
    // A list without rows has no room either and is not made longer.
    EXPECT_EQ(Orbo::GetCores(none, "x"), 0);
}

TEST(OrboControlos, RandomColoursDiffer)
{
    QSet<long> seen;
    // Fifty keys and the unused row 0. With fewer rows the last keys would all get 0.
    QList<Orbo::LinhaCor> cores(51);
    for (int i = 0; i < 50; ++i)
        seen << Orbo::GetCores(cores, QString::number(i));
    // Random colours may now and then coincide, so a few repeats are allowed instead of asking for
    // fifty different ones.
    EXPECT_GT(seen.size(), 45);
}

} // namespace
} // namespace wk
