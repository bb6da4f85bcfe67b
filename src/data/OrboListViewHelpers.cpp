/*
 * Works on the contents of QTreeWidget lists: loads movement types, keeps column widths in the
 * settings, copies and reorders rows, merges equal rows, turns ticked rows into a query condition
 * and imports a spreadsheet. The routines hold no state of their own; the widget is the data,
 * reached largely through the ListView helpers. Column 0 is the row's main text and is often
 * treated apart from the sub-item columns after it. Saving and restoring widths share one key and
 * one unit, so those two routines have to change together.
 */
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "data/ErrorReporter.h"
#include "data/ListView.h"
#include "data/XlsxSheet.h"
#include "platform/Money.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <cmath>
#include <stdexcept>

namespace wk {

namespace {

// Widths are stored in twips, so a column 100 pixels wide is saved as 1500.
constexpr int kTwipsPerPixel = 15;

// A column's width in twips: 0 for a hidden column.
int widthTwips(const QTreeWidget *list, int column)
{
    return list->isColumnHidden(column) ? 0 : list->columnWidth(column) * kTwipsPerPixel;
}

// Reverses widthTwips: a width that comes to no pixels hides the column, so one that was hidden
// when saved is hidden again when restored. A positive width also brings a hidden column back.
void setWidthTwips(QTreeWidget *list, int column, double twips)
{
    const int pixels = ListView::twipsToPixels(twips);
    if (pixels <= 0) {
        list->setColumnHidden(column, true);
    } else {
        list->setColumnHidden(column, false);
        list->setColumnWidth(column, pixels);
    }
}

// The key joins the widget's object name and the column number counted from 1, so column 0 of a
// list named lista is lista_1. Renaming the widget or moving its columns breaks the link to widths
// already saved.
QString settingsKey(const QTreeWidget *list, int column)
{
    return list->objectName() + u'_' + QString::number(column + 1);
}

// A quantity as the list writes it: "," groups thousands, "." marks decimals.
Money quantityOf(const QString &text)
{
    // "1,234.50" reads as 1234.50; a text that is no number counts as zero, so an empty cell does
    // not stop a sum.
    return NumberReader::toMoney(QString(text).remove(u',')).value_or(Money());
}

// Selects exactly this row.
void selectOnly(QTreeWidget *list, QTreeWidgetItem *row)
{
    // The old selection goes first, because in a multi-selection list setting the current item
    // need not deselect the others.
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
}

// Moves the texts after the first column between the selected row and the
// one `step` rows away, and selects that one.
void swapWithNeighbour(QTreeWidget *list, int step)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const int index = list->indexOfTopLevelItem(selected.first());
    const int target = index + step;
    // Moving past either end does nothing, and neither does a selected child row, whose top-level
    // index is -1.
    if (index < 0 || target < 0 || target >= list->topLevelItemCount())
        return;
    QTreeWidgetItem *from = list->topLevelItem(index);
    QTreeWidgetItem *to = list->topLevelItem(target);
    // Column 0 stays in place, so a running number there keeps its order. As just the texts are
    // exchanged, check marks and fonts remain with the position and do not follow the record.
    for (int c = 1; c < list->columnCount(); ++c) {
        const QString kept = to->text(c);
        to->setText(c, from->text(c));
        from->setText(c, kept);
    }
    selectOnly(list, to);
}

// Compares two rows by exact text in each column but the summed one; column 0 counts too.
bool sameOutside(const QTreeWidgetItem *a, const QTreeWidgetItem *b, int columns, int summed)
{
    for (int c = 0; c < columns; ++c) {
        if (c != summed && a->text(c) != b->text(c))
            return false;
    }
    return true;
}

// Pending events run in here and their handlers may touch the list, so row pointers are fetched
// after this call and not held across it.
void settle(QTreeWidget *list)
{
    list->viewport()->update();
    QCoreApplication::processEvents();
}

} // namespace

void Orbo::Carregar_TiposMovimento_lvw(QTreeWidget *lvwListinha, const QString &strSQL_AND, bool blnCarregaModulo,
                                       bool blnCarregaAfecta_Cli, bool blnCarregaAfecta_For,
                                       bool blnCarregaAfecta_STK, bool blnItemCheck, bool blnCarregaAfecta_CAIXA,
                                       bool blnCarregaAfecta_Banco, const QVariantList &params)
{
    if (!lvwListinha)
        return;
    ListView::clearRows(lvwListinha);
    const std::shared_ptr<Connection> &connection = connPrincipal();
    if (!connection || !connection->isOpen())
        return;
    Recordset rs;
    // strSQL_AND is joined onto the WHERE clause as it stands, so it has to bring its own AND; its
    // values belong in params, in the order of their placeholders. If the query fails, the list
    // stays empty.
    if (!rs.open(*connection,
                 QStringLiteral("SELECT * FROM TabTipoMov WHERE NumRegisto > 0 ") + strSQL_AND
                     + QStringLiteral(" ORDER BY Modulo, Descricao"),
                 params))
        return;
    // The order of this table fixes the order of the optional columns. With just Modulo and
    // AfectaSTK wanted, Modulo goes to column 2 and AfectaSTK to column 3, with no gap for the
    // fields between them.
    const struct
    {
        bool wanted;
        const char *field;
    } extras[] = {{blnCarregaModulo, "Modulo"},          {blnCarregaAfecta_Cli, "AfectaCli"},
                  {blnCarregaAfecta_For, "AfectaFor"},   {blnCarregaAfecta_STK, "AfectaSTK"},
                  {blnCarregaAfecta_CAIXA, "AfectaCAIXA"}, {blnCarregaAfecta_Banco, "AfectaBan"}};
    while (!rs.isEOF()) {
        QTreeWidgetItem *row = ListView::addRow(lvwListinha, rs.text(QStringLiteral("Codigo")));
        if (lvwListinha->columnCount() > 1)
            row->setText(1, rs.text(QStringLiteral("Descricao")));
        if (blnItemCheck)
            ListView::setChecked(row, true);
        int column = 2;
        for (const auto &extra : extras) {
            // A column the list lacks is skipped: the list keeps its columns.
            if (extra.wanted && column < lvwListinha->columnCount())
                row->setText(column, rs.text(QString::fromLatin1(extra.field)));
            column += extra.wanted ? 1 : 0;
        }
        if (!rs.moveNext())
            break;
    }
}

void Orbo::LVW_Lista_SaveSettings(const QTreeWidget *LVWlistass, const QString &strNomeForm)
{
    if (!LVWlistass)
        return;
    for (int c = 0; c < LVWlistass->columnCount(); ++c)
        SettingsStore::setValue(SettingsStore::kProgramArea, strNomeForm, settingsKey(LVWlistass, c),
                                QString::number(widthTwips(LVWlistass, c)));
}

void Orbo::LVW_Lista_GetSettings(QTreeWidget *LVWlistass, const QString &strNomeForm)
{
    if (!LVWlistass)
        return;
    for (int c = 0; c < LVWlistass->columnCount(); ++c) {
        const QString stored = SettingsStore::value(SettingsStore::kProgramArea, strNomeForm,
                                                    settingsKey(LVWlistass, c), QString());
        // A column without a stored width keeps the one it has, which covers the first run and
        // columns added later.
        if (!stored.isEmpty())
            setWidthTwips(LVWlistass, c, NumberReader::toDouble(stored, false));
    }
}

void Orbo::LVW_Copiar_para_Outro(const QTreeWidget *lvwOriggem, QTreeWidget *lvwDesttino,
                                 bool blnPassaRegistos_da_Origem)
{
    // Nothing clears the destination here, and the texts are written at the source's column
    // numbers, so the destination is expected to start without columns.
    if (!lvwOriggem || !lvwDesttino)
        return;
    const int columns = lvwOriggem->columnCount();
    for (int c = 0; c < columns; ++c) {
        const int width = lvwOriggem->isColumnHidden(c) ? 0 : lvwOriggem->columnWidth(c);
        ListView::addColumn(lvwDesttino, ListView::headerText(lvwOriggem, c), width,
                            ListView::alignment(lvwOriggem, c));
    }
    if (!blnPassaRegistos_da_Origem)
        return;
    // The destination decides whether check marks are copied; without check boxes there, the
    // source's marks are dropped.
    const bool ticks = ListView::checkBoxes(lvwDesttino);
    for (int r = 0; r < lvwOriggem->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *source = lvwOriggem->topLevelItem(r);
        QTreeWidgetItem *row = ListView::addRow(lvwDesttino, source->text(0));
        if (ticks)
            ListView::setChecked(row, ListView::isChecked(source));
        for (int c = 1; c < columns; ++c)
            row->setText(c, source->text(c));
    }
}

void Orbo::LVW_PassaRegisto_Cima_Baixo(QTreeWidget *lvwOriggem, bool blnParaCima, bool blnParaBaixo)
{
    if (!lvwOriggem)
        return;
    // With both flags set the moves run one after the other, the second starting from the row the
    // first one selected. A row in the middle ends where it began; the top row cannot go up and so
    // moves down by one.
    if (blnParaCima)
        swapWithNeighbour(lvwOriggem, -1);
    if (blnParaBaixo)
        swapWithNeighbour(lvwOriggem, 1);
}

// Merges rows that agree in each column but the summed one, leaving one row with the total. A null
// list or a column outside the sub-items throws before anything is changed.
void Orbo::LVW_AcumularColuna(QTreeWidget *lvwListita, int intColunaAcumuladora)
{
    if (!lvwListita)
        throw std::invalid_argument("LVW_AcumularColuna: no list");
    const int columns = lvwListita->columnCount();
    if (intColunaAcumuladora < 1 || intColunaAcumuladora >= columns)
        throw std::out_of_range("LVW_AcumularColuna: the summed column is not a sub-item column");

    WaitCursor hourglass;
    const int keptSortColumn = ListView::sortColumn(lvwListita);
    ListView::setSorted(lvwListita, true);
    // Only neighbouring rows are compared, so the list is sorted by each column in turn to bring
    // equal rows together.
    for (int c = 0; c < columns; ++c) {
        ListView::setSortColumn(lvwListita, c, ListView::sortOrder(lvwListita));
        settle(lvwListita);
        int i = 0;
        while (i + 1 < lvwListita->topLevelItemCount()) {
            QTreeWidgetItem *row = lvwListita->topLevelItem(i);
            QTreeWidgetItem *next = lvwListita->topLevelItem(i + 1);
            if (!sameOutside(row, next, columns, intColunaAcumuladora)) {
                ++i;
                continue;
            }
            // With the second column summed, rows A 2, A 3 and B 1 become A 5 and B 1.
            const Money sum = quantityOf(row->text(intColunaAcumuladora))
                + quantityOf(next->text(intColunaAcumuladora));
            // The total is written with the separators quantityOf expects, because it is read
            // again when a third equal row follows.
            const QString text = EDiv::FDNum(sum, static_cast<int>(Session::instance().lngCasasDecimaisQuant), 0,
                                             0, QStringLiteral(","), QStringLiteral("."))
                                     .trimmed();
            // Deleting the item also takes it out of the list. Its quantity has been read by now,
            // and next must not be used after this.
            delete next;
            row->setText(intColunaAcumuladora, text);
            // Sorting is still on, so the new text may move the row; the scan starts over because
            // the old index may point at another one.
            i = 0;
        }
    }
    ListView::setSortColumn(lvwListita, keptSortColumn, ListView::sortOrder(lvwListita));
    settle(lvwListita);
}

// Has two uses. For a heading it joins the ticked rows' texts, as in "10/12"; for a condition it
// returns " AND (Codigo = ? OR Codigo = ?) " and appends 10 and 12 to params. The condition reads
// column 0 whatever intColunaChave says.
QString Orbo::lvw_Gerar_SQL_str(const QTreeWidget *lvwListta, const QString &strCampo,
                                const QString &strAspaAdicional, bool blnParaCabListagem, int intColunaChave,
                                QVariantList *params)
{
    if (!lvwListta)
        throw std::invalid_argument("lvw_Gerar_SQL_str: no list");
    if (!blnParaCabListagem && !params)
        throw std::invalid_argument("lvw_Gerar_SQL_str: a condition needs its parameter list");
    const int column = blnParaCabListagem ? intColunaChave : 0;
    QString header;
    QStringList comparisons;
    for (int r = 0; r < lvwListta->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = lvwListta->topLevelItem(r);
        if (!ListView::isChecked(row))
            continue;
        const QString value = row->text(column);
        if (blnParaCabListagem) {
            if (header.trimmed().isEmpty())
                header = value;
            else
                header += u'/' + value;
        } else {
            // strCampo becomes part of the SQL text, while the value is bound. The placeholders
            // follow the order of the append below, so params for earlier parts of the statement
            // must already be in the list.
            comparisons << strCampo + QStringLiteral(" = ?");
            params->append(strAspaAdicional + value + strAspaAdicional);
        }
    }
    if (blnParaCabListagem)
        return header;
    // With nothing ticked no condition is added, so this list does not narrow the caller's query.
    if (comparisons.isEmpty())
        return QString();
    return QStringLiteral(" AND (") + comparisons.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
}

void Orbo::ImportExcel(QString &strCaminhoFicheiro, const QString &strNomeFicheiro, QTreeWidget *lvwOutput,
                       int intPrimeiraLinha, int intUltimaLinha, int intUltimaColuna)
{
    if (strNomeFicheiro.isEmpty() || strCaminhoFicheiro.isEmpty() || !lvwOutput)
        return;
    // The path is a reference parameter, so the added slash is seen by the caller too.
    if (!strCaminhoFicheiro.endsWith(u'/') && !strCaminhoFicheiro.endsWith(u'\\'))
        strCaminhoFicheiro += u'/';

    // Declared outside the block so that the error is reported after the wait cursor has gone.
    ErrorInfo failure;
    {
        WaitCursor hourglass;
        XlsxSheet sheet;
        if (sheet.open(strCaminhoFicheiro + strNomeFicheiro, &failure)) {
            ListView::clearColumns(lvwOutput);
            ListView::addColumn(lvwOutput, QStringLiteral("Linha"), 0, Qt::AlignLeft);
            for (int k = 1; k <= intUltimaColuna; ++k)
                ListView::addColumn(lvwOutput, QStringLiteral("Coluna %1").arg(k), ListView::twipsToPixels(2000),
                                    Qt::AlignLeft);
            prgMenu(true, intUltimaLinha);
            for (int r = intPrimeiraLinha; r <= intUltimaLinha; ++r) {
                prgMenu_Value();
                QTreeWidgetItem *row = nullptr;
                for (int k = 1; k <= intUltimaColuna; ++k) {
                    const QString text = sheet.cell(r, k);
                    if (text.trimmed().isEmpty())
                        continue;
                    if (!row)
                        row = ListView::addRow(lvwOutput,
                                               EDiv::Zerar(QString::number(ListView::rowCount(lvwOutput) + 1), 5));
                    row->setText(k, text);
                }
                if (row) {
                    selectOnly(lvwOutput, row);
                    lvwOutput->scrollToItem(row);
                    QCoreApplication::processEvents();
                }
            }
            if (QTreeWidgetItem *first = lvwOutput->topLevelItem(0)) {
                selectOnly(lvwOutput, first);
                lvwOutput->scrollToItem(first);
            }
        }
        prgMenu(false, 0);
    }
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("Abrir Ficheiro de Excel"), QStringLiteral("ImportaExcel"));
}

} // namespace wk
