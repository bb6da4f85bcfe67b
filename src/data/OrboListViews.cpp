/*
 * Creates list columns from a text layout, fills them from a query and keeps them sortable, with a
 * few helpers for colours, check marks and numbering. Cria_lvwLISTA comes first: it gives each
 * column a tag, the field it shows, and a key that marks dates and amounts. Each marked column
 * gets a zero-width companion holding a sortable form of its value. CarregaLVW_GERAL writes both
 * while loading, Carrega_Lista_CamposESPCIAL rebuilds the companions from the shown texts, and
 * OrdenaLista sorts by the companion when the visible column is clicked. The three find companions
 * by header text, so the naming rule binds them together.
 */
#include "data/Orbo.h"

#include "common/DateReader.h"
#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "data/ErrorReporter.h"
#include "data/ListView.h"
#include "data/ListViewInverteMenu.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/NumberText.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QCursor>
#include <QTreeWidget>

#include <cmath>
#include <stdexcept>

namespace wk {

namespace {

// Runtime numbers of the failures the list routines raise themselves.
constexpr long kSubscriptOutOfRange = 9;
constexpr long kObjectNotSet = 91;
constexpr long kDuplicateKey = 457;

const QString kDuplicateColumns = QStringLiteral("Duplicação de Campos");
// Ends the key of each companion column. isSortColumnKey looks for this ending without the leading
// underscore, so the two texts have to agree.
const QString kCompanionSuffix = QStringLiteral("_Especial_Order");
// Date and amount columns of one specification.
constexpr int kMaxCompanions = 40;
// Keyed columns the sort-key writer handles.
constexpr int kMaxKeys = 100;

// A type of its own lets Cria_lvwLISTA catch layout failures alone; other exceptions pass through
// to its caller.
struct BuildFailure
{
    ErrorInfo error;
};

// A sort column noted while the layout is read and created once the visible ones are in place.
struct Companion
{
    QString header;
    QString tag;
};

// Letters are turned into the digit codes first, so E and 0, D and 1, C and 2 mean the same. An
// empty or unknown code aligns left.
Qt::Alignment alignmentOf(const QString &buffer)
{
    QString code = buffer.toUpper();
    if (code == u"E")
        code = QStringLiteral("0");
    else if (code == u"D")
        code = QStringLiteral("1");
    else if (code == u"C")
        code = QStringLiteral("2");
    if (code == u"1")
        return Qt::AlignRight;
    if (code == u"2")
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Keys have to be unique, since columns are looked up by them, but an empty key may repeat. The
// test comes before the column is added, so a duplicate leaves no half-made column behind.
void addKeyedColumn(QTreeWidget *list, const QString &caption, int width, Qt::Alignment alignment,
                    const QString &key, const QString &tag)
{
    if (!key.isEmpty() && ListView::columnOfKey(list, key) >= 0)
        throw BuildFailure{ErrorInfo(kDuplicateKey, kDuplicateColumns)};
    const int column = ListView::addColumn(list, caption, width, alignment);
    ListView::setKey(list, column, key);
    ListView::setTag(list, column, tag);
}

// Turns one layout entry into a column; the fields are caption, width in twips, alignment, key and
// tag. "Total,1500,D,VALOR,Montante" gives a right-aligned column Total with key VALOR_Total and
// tag Montante, and notes a companion headed VALOR_Total with the same tag.
void finishEntry(QTreeWidget *list, const QString (&field)[5], QList<Companion> &companions)
{
    const QString &caption = field[0];
    QString key = field[3];
    const QString tag = field[4].trimmed();
    if (!key.trimmed().isEmpty()) {
        const QString upper = key.toUpper();
        if (upper == u"DATA" || upper == u"VALOR") {
            if (companions.size() >= kMaxCompanions)
                throw BuildFailure{ErrorInfo(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"))};
            companions.append({upper + u'_' + caption, tag});
        }
        // Adding the caption keeps keys distinct when one list has several date or amount columns.
        key = key + u'_' + caption;
    }
    const int width = ListView::twipsToPixels(NumberReader::toDouble(field[1], true));
    addKeyedColumn(list, caption, width, alignmentOf(field[2]), key, tag);
}

void buildColumns(QTreeWidget *list, QString layout)
{
    // An entry is finished at its slash, so the last one needs one too. Slash and comma act as
    // separators everywhere, so a caption cannot contain either.
    if (!layout.endsWith(u'/'))
        layout += u'/';
    QString field[5];
    int fieldNumber = 0;
    QList<Companion> companions;
    for (const QChar c : std::as_const(layout)) {
        if (c == u'/') {
            finishEntry(list, field, companions);
            for (QString &f : field)
                f.clear();
            fieldNumber = 0;
        } else if (c == u',') {
            ++fieldNumber;
        } else if (fieldNumber == 2) {
            // The alignment is a single character, and the last one read wins: " D" counts as D.
            field[2] = c;
        } else if (fieldNumber < 5) {
            field[fieldNumber] += c;
        }
    }
    // Companions go after the visible columns, so those keep the positions they have in the
    // layout.
    for (const Companion &companion : std::as_const(companions))
        addKeyedColumn(list, companion.header, 0, Qt::AlignLeft, companion.header + kCompanionSuffix,
                       companion.tag);
}

QString cellText(const QTreeWidgetItem *row, int column)
{
    return row->text(column);
}

// A number as plain decimal text: "." as decimal mark, no grouping, no
// exponent, the shortest form that reads back as the same number.
QString plainNumber(double value)
{
    QString text = QString::number(value, 'f', 15);
    // Keep 15 significant digits, as the runtime writes a double.
    const qsizetype point = text.indexOf(u'.');
    int digits = 0;
    qsizetype keep = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isDigit())
            continue;
        // Zeros before the first other digit are not significant. In 1234.5 the fifteenth
        // significant digit is the eleventh decimal, so the number is written again with 11
        // decimals and then trimmed to "1234.5".
        if (digits > 0 || c != u'0')
            ++digits;
        if (digits == 15) {
            keep = qMax(i + 1, point);
            break;
        }
    }
    if (keep < text.size() && keep > point) {
        // Round at the fifteenth significant digit.
        const int decimals = int(keep - point - 1);
        text = QString::number(value, 'f', decimals);
    }
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A tiny negative value can shrink to "-0" once its decimals are trimmed; it has to read as
    // plain zero.
    if (text == u"-0")
        text = QStringLiteral("0");
    return text;
}

// Sort key of an amount text written as the program shows amounts.
QString amountSortKey(const QString &shown)
{
    QString plain = QString(shown).remove(u',');
    plain = plainNumber(NumberReader::toDouble(plain, true));
    Orbo::AcertaDecimais(plain);
    // Padding makes text order follow the size of the numbers; without it "9" would sort after
    // "10".
    return EDiv::Zerar(plain, 20, QStringLiteral("0"));
}

// A value of a recordset field as the list shows it.
QString fieldText(const Recordset &rs, const QString &field)
{
    const QVariant value = rs.value(field);
    if (rs.lastError())
        throw rs.lastError();
    if (value.isNull())
        return QString(QLatin1String(""));
    const int type = value.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
        return ListView::storedText(value);
    return rs.text(field);
}

// Date and amount columns refuse a null, unlike plain columns, which show it as empty. The error
// ends the load.
void requireValue(const Recordset &rs, const QString &field)
{
    const QVariant value = rs.value(field);
    if (rs.lastError())
        throw rs.lastError();
    if (value.isNull())
        throw ErrorInfo(ErrorInfo::kInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
}

// The amount sort key of the loader: 4 decimals, padded to 12 characters.
QString loaderAmountKey(Money amount)
{
    // Fixed decimals and width let the texts compare as the numbers do: 5 and 12.5 both take 12
    // characters, and 5 gets more leading zeros, so it sorts first.
    return EDiv::Zerar(NumberText::format(amount, 4, false), 12, QStringLiteral("0"));
}

// Has to be asked before testing for VALOR or DATA, because companion keys begin with those words
// as well.
bool isSortColumnKey(const QString &key)
{
    return key.endsWith(QStringLiteral("Especial_Order"));
}

// Fills the columns after the first, which belongs to the caller. A column without a tag is
// emptied, one with a tag but no key shows the field as it is, and a key of any other kind leaves
// the cell untouched.
void fillRow(QTreeWidget *list, QTreeWidgetItem *row, const Recordset &rs)
{
    Session &session = Session::instance();
    for (int c = 1; c < list->columnCount(); ++c) {
        const QString tag = ListView::tag(list, c).trimmed();
        const QString key = ListView::key(list, c);
        if (tag.isEmpty()) {
            row->setText(c, QString());
        } else if (key.trimmed().isEmpty()) {
            row->setText(c, fieldText(rs, tag));
        } else if (isSortColumnKey(key)) {
            continue;
        } else if (key.left(5).trimmed().toUpper() == u"VALOR") {
            requireValue(rs, tag);
            const Money amount = rs.money(tag);
            row->setText(c, EDiv::FDNum(amount, int(session.lngCasasDecimais)).trimmed());
            // The companion's header equals the visible column's key, so the key serves as the
            // search text. A negative result means there is no companion and the value is just
            // shown.
            const int sortColumn = ListView::columnOfHeader(list, key);
            if (sortColumn >= 0)
                row->setText(sortColumn, loaderAmountKey(amount));
        } else if (key.left(4).trimmed().toUpper() == u"DATA") {
            requireValue(rs, tag);
            // The shown date is reformatted, while the companion keeps the stored form for
            // sorting.
            const QString stored = fieldText(rs, tag);
            row->setText(c, EDiv::GData(stored));
            const int sortColumn = ListView::columnOfHeader(list, key);
            if (sortColumn >= 0)
                row->setText(sortColumn, stored);
        }
    }
}

} // namespace

// Replaces the list's rows and columns with those of the layout. If an entry fails, the columns
// made before it stay and the grid lines are not set; the message appears after the wait cursor
// has gone.
void Orbo::Cria_lvwLISTA(QTreeWidget *lvwLisTTview, const QString &strNome_Comp_Alinha_KEY_BARRAdireita)
{
    QTreeWidget *list = lvwLisTTview;
    ErrorInfo failure;
    {
        WaitCursor wait;
        ListView::clearRows(list);
        ListView::clearColumns(list);
        ListView::prepare(list);
        try {
            buildColumns(list, strNome_Comp_Alinha_KEY_BARRAdireita);
            ListView::setGridLines(list, Session::instance().blnGridLine);
            return;
        } catch (const BuildFailure &f) {
            failure = f.error;
        }
    }
    Dialogs::message(MessageIcon::Critical, failure.description());
}

void Orbo::OrdenaLista(QTreeWidget *lvwLisTTview, int intColumnHeader_Index_CLICK)
{
    QTreeWidget *list = lvwLisTTview;
    int &direction = instance().m_intOrdemLista;
    // The direction is one value shared through the Orbo instance, so each call flips it whatever
    // list or column was clicked. From 0 it goes to 1, which sorts descending.
    direction = 1 - direction;
    const Qt::SortOrder order = direction == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    const QString mark = direction == 1 ? QStringLiteral("(Des.)") : QStringLiteral("(Asc.)");
    {
        WaitCursor wait;
        for (int c = 0; c < list->columnCount(); ++c) {
            const QString header = ListView::headerText(list, c);
            // Both marks are six characters long. They come off before the companion search, which
            // builds its text from the clicked header: "Total (Asc.)" has to be "Total" again to
            // match VALOR_TOTAL.
            if (header.endsWith(QStringLiteral("(Asc.)")) || header.endsWith(QStringLiteral("(Des.)")))
                ListView::setHeaderText(list, c, header.left(header.size() - 6).trimmed());
        }

        const int clicked = intColumnHeader_Index_CLICK - 1;
        // Stays the clicked column when that one is not a date or amount, or has no companion.
        int sortColumn = clicked;
        const QString clickedKey = ListView::key(list, clicked).toUpper();
        for (const QString &prefix : {QStringLiteral("DATA_"), QStringLiteral("VALOR_")}) {
            if (!clickedKey.startsWith(prefix))
                continue;
            const QString wanted = prefix + ListView::headerText(list, clicked).toUpper();
            for (int c = 0; c < list->columnCount(); ++c) {
                if (ListView::headerText(list, c).toUpper() == wanted) {
                    sortColumn = c;
                    break;
                }
            }
            break;
        }

        if (sortColumn >= 0 && sortColumn < list->columnCount()) {
            ListView::setSortColumn(list, sortColumn, order);
            ListView::setSorted(list, true);
        }
        // The mark goes on the clicked column, since the companion that may be doing the sorting
        // has no width.
        if (clicked >= 0 && clicked < list->columnCount())
            ListView::setHeaderText(list, clicked, ListView::headerText(list, clicked) + u' ' + mark);
    }
    QApplication::processEvents();
    list->setFocus();
}

// Rebuilds the companion texts from what the visible cells show. A record number of 0 means the
// whole list, otherwise it is one row counted from 1. A list without date or amount keys is left
// alone, sorting included.
void Orbo::Carrega_Lista_CamposESPCIAL(QTreeWidget *lvwLisTTview, long lngRegisto_LVW)
{
    QTreeWidget *list = lvwLisTTview;
    bool keyed = false;
    for (int c = 0; c < list->columnCount() && !keyed; ++c) {
        const QString key = ListView::key(list, c).toUpper();
        keyed = key.startsWith(u"VALOR") || key.startsWith(u"DATA");
    }
    if (!keyed)
        return;

    // Writing into the sort column while sorting is on could move rows during a walk that goes by
    // index.
    ListView::setSorted(list, false);
    const bool wholeList = lngRegisto_LVW == 0;
    const long first = wholeList ? 1 : lngRegisto_LVW;
    const long last = wholeList ? ListView::rowCount(list) : lngRegisto_LVW;
    // The main window's progress bar follows a whole-list run; it is hidden
    // again also when the run fails.
    struct ProgressGuard
    {
        bool shown;
        ~ProgressGuard()
        {
            if (shown)
                Orbo::prgMenu(false, 0);
        }
    } progress{wholeList};
    if (wholeList)
        prgMenu(true, last);
    WaitCursor wait;
    if (ListView::rowCount(list) > 0) {
        QStringList keys;
        for (int c = 0; c < list->columnCount(); ++c) {
            const QString key = ListView::key(list, c);
            if (key.isEmpty())
                continue;
            if (keys.size() >= kMaxKeys)
                throw std::out_of_range("Orbo::Carrega_Lista_CamposESPCIAL: more than 100 keyed columns");
            keys.append(key);
        }
        for (long r = first; r <= last; ++r) {
            QTreeWidgetItem *row = ListView::row(list, int(r - 1));
            // Rows are counted from 1 here. A number outside the list throws, except on an empty
            // list, where the loop is not reached.
            if (r < 1 || !row)
                throw std::out_of_range("Orbo::Carrega_Lista_CamposESPCIAL: no such row");
            if (wholeList)
                prgMenu_Value();
            for (const QString &key : std::as_const(keys)) {
                const int keyColumn = ListView::columnOfKey(list, key);
                const QString value = cellText(row, keyColumn);
                const QString upper = key.toUpper();
                // The search begins at the keyed column itself and goes right, so a companion must
                // stand after its column; each header that equals the key is written. Companion
                // keys are in this list too, but their longer text does not match the header made
                // with them.
                for (int c = ListView::columnOfHeader(list, key, keyColumn); c >= 0;
                     c = ListView::columnOfHeader(list, key, c + 1)) {
                    if (upper.startsWith(u"DATA_")) {
                        // A text that is no date leaves the old sort key in place, whereas an
                        // amount key is written whatever the text.
                        if (DateReader::read(value).isValid())
                            row->setText(c, EDiv::PData(value));
                    } else if (upper.startsWith(u"VALOR_")) {
                        row->setText(c, amountSortKey(value));
                    }
                }
            }
        }
    }
    ListView::setSorted(list, true);
}

// Loads a query into the list. An empty strAcciones clears it first, "A" writes into the selected
// row, "N" adds rows and scrolls to them, and other values just add rows. A blank query returns
// before clearing, so the present rows stay.
void Orbo::CarregaLVW_GERAL(QTreeWidget *lvwListaView, const QString &strSQLGeral, const QString &strAcciones,
                            bool blnCheckBox, Connection *Connetti, const QVariantList &params)
{
    QTreeWidget *list = lvwListaView;
    if (strSQLGeral.trimmed().isEmpty())
        return;
    std::shared_ptr<Connection> &principal = connPrincipal();
    // The main connection has to exist and name a server even when Connetti is passed in.
    if (!principal || principal->server().trimmed().isEmpty())
        return;
    Connection *connection = Connetti ? Connetti : principal.get();
    const QString mode = strAcciones.toUpper();

    ErrorInfo failure;
    {
        WaitCursor wait;
        if (mode.isEmpty())
            ListView::clearRows(list);
        try {
            Recordset rs;
            // The recordset's own error comes first; the connection's is used when the recordset
            // has none.
            if (!rs.open(*connection, strSQLGeral, params, Recordset::Cursor::ForwardOnly))
                throw rs.lastError() ? rs.lastError() : connection->lastError();
            while (!rs.isEOF()) {
                QTreeWidgetItem *row = nullptr;
                if (mode == u"A") {
                    // Each record goes into the same selected row, so with several records the
                    // last one read is what remains.
                    const QList<QTreeWidgetItem *> selected = list->selectedItems();
                    row = selected.isEmpty() ? nullptr : selected.first();
                    if (!row)
                        throw ErrorInfo(kObjectNotSet,
                                        QStringLiteral("Object variable or With block variable not set"));
                } else {
                    const QString text = fieldText(rs, ListView::tag(list, 0));
                    row = ListView::addRow(list, text);
                }
                fillRow(list, row, rs);
                if (mode == u"N") {
                    list->setCurrentItem(row);
                    list->scrollToItem(row);
                }
                if (blnCheckBox)
                    ListView::setChecked(row, true);
                rs.moveNext();
            }
            // The loop can also end because reading on failed; this check keeps a partly read
            // result from passing as complete. Rows already added stay in the list.
            if (rs.lastError())
                throw rs.lastError();
            return;
        } catch (const ErrorInfo &error) {
            failure = error;
        }
    }
    ErrorReporter::report(failure, QStringLiteral("Class"), QStringLiteral("Carrega LVW"));
}

// strRegSelect holds the row number as text, counted from 1 and rounded to a whole number. One
// outside the list is ignored.
void Orbo::LVW_Lista_Cor_Registo(QTreeWidget *LVWlistass, long Cores, const QString &strRegSelect, bool blnBold)
{
    QTreeWidget *list = LVWlistass;
    const double index = std::nearbyint(NumberReader::toDouble(strRegSelect, true));
    if (index < 1 || index > ListView::rowCount(list))
        return;
    QTreeWidgetItem *row = ListView::row(list, int(index) - 1);
    list->setCurrentItem(row);
    QApplication::processEvents();
    const QColor colour = EDiv::toColor(Cores);
    for (int c = 0; c < list->columnCount(); ++c) {
        row->setForeground(c, colour);
        QFont font = row->font(c);
        font.setBold(blnBold);
        row->setFont(c, font);
    }
}

long Orbo::Conta_LVW_Registos_Checked(const QTreeWidget *lvwListaParaContar)
{
    long count = 0;
    for (int r = 0; r < ListView::rowCount(lvwListaParaContar); ++r) {
        if (ListView::isChecked(ListView::row(lvwListaParaContar, r)))
            ++count;
    }
    return count;
}

// Opens a menu and applies its choice to each row: invert, tick or untick. The choice arrives
// through three Session flags, cleared before the menu opens so that an old one cannot act, and
// again at the end. Returns false when nothing was chosen.
bool Orbo::LVW_LISTA_Inverte_Check(QTreeWidget *LVWlistass, bool blnCom_Rato)
{
    QTreeWidget *list = LVWlistass;
    Session &session = Session::instance();
    session.blnInverteSelect = false;
    session.blnInverteSelectLiga = false;
    session.blnInverteSelectDesliga = false;

    QPoint where = QCursor::pos();
    if (!blnCom_Rato) {
        // Near the list's top left corner: 800 and 1400 twips into it from
        // its position in the window.
        QWidget *window = list->window();
        const QPoint inWindow = list->mapTo(window, QPoint(0, 0))
            + QPoint(ListView::twipsToPixels(800), ListView::twipsToPixels(1400));
        where = window->mapToGlobal(inWindow);
    }
    // The flags are read right after this call, so it must not return before the user has chosen
    // or closed the menu.
    ListViewInverteMenu::instance().popupModal(where);

    bool chosen = true;
    const int rows = ListView::rowCount(list);
    if (session.blnInverteSelect) {
        for (int r = 0; r < rows; ++r) {
            QTreeWidgetItem *row = ListView::row(list, r);
            ListView::setChecked(row, !ListView::isChecked(row));
        }
    }
    if (session.blnInverteSelectLiga) {
        for (int r = 0; r < rows; ++r)
            ListView::setChecked(ListView::row(list, r), true);
    }
    if (session.blnInverteSelectDesliga) {
        for (int r = 0; r < rows; ++r)
            ListView::setChecked(ListView::row(list, r), false);
    }
    if (!session.blnInverteSelect && !session.blnInverteSelectLiga && !session.blnInverteSelectDesliga)
        chosen = false;

    session.blnInverteSelect = false;
    session.blnInverteSelectLiga = false;
    session.blnInverteSelectDesliga = false;
    return chosen;
}

// Gives the highest number in the column plus one: 10, 30 and 20 give 31. An empty list gives 1,
// and negative values do not count because the search starts at 0. Column 0 is refused once there
// are rows.
qint16 Orbo::Proxima_Ordem_EDI_int(const QTreeWidget *lvwListVieww, int intColuna)
{
    double maximum = 0;
    for (int r = 0; r < ListView::rowCount(lvwListVieww); ++r) {
        if (intColuna < 1 || intColuna >= lvwListVieww->columnCount())
            throw std::out_of_range("Orbo::Proxima_Ordem_EDI_int: no such column");
        const double value = NumberReader::toDouble(ListView::row(lvwListVieww, r)->text(intColuna), true);
        if (value > maximum)
            maximum = value;
    }
    const double next = std::nearbyint(maximum + 1);
    // 32767 is the largest qint16, so a highest value of 32766 still works and 32767 throws
    // instead of wrapping round to a negative number.
    if (next > 32767)
        throw std::overflow_error("Orbo::Proxima_Ordem_EDI_int: overflow");
    return static_cast<qint16>(next);
}

} // namespace wk
