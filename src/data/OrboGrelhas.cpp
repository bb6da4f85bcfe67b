// Orbo: cells of a grid styled, a grid's columns laid out from a column
// specification, and the colour helpers.
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Twips.h"

#include <QFont>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableWidget>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace wk {

namespace {

// White as a colour number: 255 + 256 * 255 + 65536 * 255, the highest value Cor_Aleatoria can
// give.
constexpr long kBranco = 16777215;

// The cell's item, made when the cell has none yet.
QTableWidgetItem *cellItem(QTableWidget *grid, int row, int column)
{
    // A grid holds no item for a cell that was never filled, and styling needs one. The grid owns
    // the new item once it is set.
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    return item;
}

// Makes row `row` current and styles column `column` of it, or every column
// when `column` is 0 or less, each made current in turn.
template<typename Style>
void styleCells(QTableWidget *grid, int row, int column, Style style)
{
    if (!grid)
        return;
    // Checked before the current cell moves, so a wrong row leaves the grid as it was.
    if (row < 0 || row >= grid->rowCount())
        throw std::out_of_range("grid row out of range");
    // Column 0 cannot be styled alone, as 0 already means the whole row. After a whole row the
    // last column is the current one.
    if (column > 0) {
        if (column >= grid->columnCount())
            throw std::out_of_range("grid column out of range");
        grid->setCurrentCell(row, column);
        style(cellItem(grid, row, column));
        return;
    }
    for (int c = 0; c < grid->columnCount(); ++c) {
        grid->setCurrentCell(row, c);
        style(cellItem(grid, row, c));
    }
}

// The alignment of an alignment letter; nothing for another letter.
std::optional<Qt::Alignment> alignmentOf(const QString &letter)
{
    // The letters count in capitals only: "E" or an empty text is left, "C" centre and "D" right,
    // while "d" gives nothing.
    if (letter.isEmpty() || letter == u"E")
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (letter == u"C")
        return Qt::AlignCenter;
    if (letter == u"D")
        return Qt::AlignRight | Qt::AlignVCenter;
    return std::nullopt;
}

// A width in twips: -1 is the grid's default width, as the grid takes it.
void setColumnWidthTwips(QTableWidget *grid, int column, double twips)
{
    // The exact comparison works because the width arrives already rounded to a whole number.
    if (twips == -1.0) {
        grid->setColumnWidth(column, grid->horizontalHeader()->defaultSectionSize());
        return;
    }
    // The upper limit keeps the conversion to int below within range. A width of 0 is accepted.
    if (twips < 0 || twips > std::numeric_limits<int>::max())
        throw std::out_of_range("grid column width out of range");
    grid->setColumnWidth(column, Twips::toPixels(int(twips)));
}

// A slot is free when its key is unset, null or an empty text. A key holding the number 0 is
// taken.
bool isFreeKey(const QVariant &key)
{
    return !key.isValid() || key.isNull() || (key.typeId() == QMetaType::QString && key.toString().isEmpty());
}

} // namespace

void Orbo::Flex_Back_Cor(QTableWidget *mFlex, long Mcor, int intLinha, int intColuna)
{
    const QColor colour = EDiv::toColor(Mcor);
    styleCells(mFlex, intLinha, intColuna, [&](QTableWidgetItem *cell) { cell->setBackground(colour); });
}

void Orbo::Flex_Fore_Cor(QTableWidget *mFlex, long Mcor, int intLinha, int intColuna)
{
    const QColor colour = EDiv::toColor(Mcor);
    styleCells(mFlex, intLinha, intColuna, [&](QTableWidgetItem *cell) { cell->setForeground(colour); });
}

void Orbo::Flex_Fonte(QTableWidget *mFlex, const QString &strFonte, int intTamanho, bool blnBolt, int intLinha,
                      int intColuna)
{
    styleCells(mFlex, intLinha, intColuna, [&](QTableWidgetItem *cell) {
        // Starts from the cell's own font, so a blank name or a size of 0 keeps what the cell had.
        // Bold has no such neutral value: false takes it away.
        QFont font = cell->font();
        if (!strFonte.trimmed().isEmpty())
            font.setFamily(strFonte);
        if (intTamanho > 0)
            font.setPointSize(intTamanho);
        font.setBold(blnBolt);
        cell->setFont(font);
    });
}

// Lays out the grid from entries parted by "/", each with caption, width in twips and alignment
// letter. "Nome,2000,E/Valor,1200,D" gives column 0 the caption Nome, 2000 twips and left
// alignment, and column 1 the caption Valor, 1200 twips and right alignment.
void Orbo::Flex_Colunas_Tamanhos(QTableWidget *mFlex, const QString &strCompletos)
{
    if (!mFlex)
        return;
    QStringList entries;
    EDiv::StripString(strCompletos, QStringLiteral("/"), entries);
    QList<QStringList> fields;
    QStringList captions;
    for (const QString &entry : entries) {
        QStringList parts;
        EDiv::StripString(entry, QStringLiteral(","), parts);
        fields << parts;
        if (!parts.first().isEmpty())
            captions << parts.first();
    }

    // The caption row; captions past the grid's columns have no cell.
    const int row = mFlex->rowCount();
    // The captions go into a new row below the existing ones, so every call adds one more.
    mFlex->insertRow(row);
    for (int c = 0; c < captions.size() && c < mFlex->columnCount(); ++c)
        mFlex->setItem(row, c, new QTableWidgetItem(captions.at(c)));

    for (int i = 0; i < fields.size(); ++i) {
        const QStringList &parts = fields.at(i);
        // An entry without a caption leaves the width and alignment of its column alone.
        if (parts.first().isEmpty())
            continue;
        // A throw from this loop comes after the caption row was added and the earlier columns
        // were laid out; nothing is undone.
        if (parts.size() < 3)
            throw std::out_of_range("column specification entry without width or alignment");
        if (i >= mFlex->columnCount())
            throw std::out_of_range("grid column out of range");
        // To the nearest twip, a half to the even one (the default rounding).
        setColumnWidthTwips(mFlex, i, std::nearbyint(NumberReader::toDouble(parts.at(1))));
        if (const auto alignment = alignmentOf(parts.at(2))) {
            // The row count is read again here, so the new caption row is aligned too. Empty cells
            // get an item to carry the alignment.
            for (int r = 0; r < mFlex->rowCount(); ++r)
                cellItem(mFlex, r, i)->setTextAlignment(*alignment);
        }
    }
}

// Subtracts the colour from white, which inverts each of its three parts: 255 gives 16776960, and
// inverting that gives 255 again.
long Orbo::Inverte_Cores(long lngCorOrigem)
{
    const qint64 result = qint64(kBranco) - qint64(lngCorOrigem);
    // Both the input and the result must fit 32 bits. An input of -2147483648 fits, but its result
    // would exceed the upper limit, so it throws.
    if (lngCorOrigem < std::numeric_limits<qint32>::min() || lngCorOrigem > std::numeric_limits<qint32>::max()
        || result > std::numeric_limits<qint32>::max() || result < std::numeric_limits<qint32>::min())
        throw std::overflow_error("colour out of range");
    return long(result);
}

// Gives a key the same colour on every call by remembering it in the caller's list. Entry 0 is
// neither read nor written, so a list of 5 has room for 4 keys. When no key matches and no slot is
// free, the result is 0.
long Orbo::GetCores(QList<LinhaCor> &varCores, const QString &strChave)
{
    const int upper = int(varCores.size()) - 1;
    long colour = 0;
    int i = 1;
    for (; i <= upper; ++i) {
        const QVariant &key = varCores.at(i).chave;
        // A known key whose colour is missing, unreadable or 0 also stops the search here, and is
        // given a new colour below.
        if (key.toString() == strChave) {
            bool ok = false;
            colour = long(varCores.at(i).cor.toLongLong(&ok));
            if (!ok)
                colour = 0;
            break;
        }
        // The first free slot ends the search, so keys must fill the list without gaps; one
        // standing after a gap would not be found.
        if (isFreeKey(key))
            break;
    }
    if (colour != 0)
        return colour;
    if (i > upper)
        return 0;
    colour = Cor_Aleatoria();
    // The list is changed in place, which is what lets the next call find this key.
    varCores[i].chave = strChave;
    varCores[i].cor = qlonglong(colour);
    return colour;
}

long Orbo::Cor_Aleatoria()
{
    QRandomGenerator *random = QRandomGenerator::global();
    // generateDouble stays below 1, so each part runs from 0 to 255; 0.5 gives 128. Red takes the
    // lowest byte: parts 10, 20 and 30 make 10 + 5120 + 1966080 = 1971210.
    const long red = long(random->generateDouble() * 256);
    const long green = long(random->generateDouble() * 256);
    const long blue = long(random->generateDouble() * 256);
    return red + 256 * green + 65536 * blue;
}

} // namespace wk
