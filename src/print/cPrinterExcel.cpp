// cPrinter: the spreadsheet export log of the document (LogExportExcel).
#include "print/cPrinter.h"

namespace wk {

// Comes first: RegistaItemExcel then adds the items and GravaExportExcel saves them.
void cPrinter::IniciaExportExcel()
{
    // One log file for each printer object.
    m_log.start(LogExportExcel::newFilePath());
}

// One call makes one item, whatever the length of its text: PrintMemoRTF records a whole memo at
// once, with the font of its first run. That method passes Alignment as 0 for left, 1 for centred
// and 2 for right.
void cPrinter::RegistaItemExcel(const QVariant &value, float PosX, float PosY, qint32 page, const QString &FontName,
                                qint16 FontSize, bool FontUnderline, bool FontBold, bool FontItalic,
                                qint32 Alignment)
{
    LogExportExcel::Item item;
    item.value = value;
    item.posX = PosX;
    item.posY = PosY;
    item.page = page;
    item.fontName = FontName;
    item.fontSize = FontSize;
    item.underline = FontUnderline;
    item.bold = FontBold;
    item.italic = FontItalic;
    item.alignment = Alignment;
    m_log.addItem(std::move(item));
}

void cPrinter::GravaExportExcel()
{
    // Printing never stops for the log.
    m_log.save();
}

QString cPrinter::TipoDadoExcel(const QVariant &value, qint16 alignment)
{
    return LogExportExcel::dataType(value, alignment);
}

bool cPrinter::ValidaData(const QVariant &value)
{
    return LogExportExcel::isStrictDate(value);
}

QString cPrinter::GetFilenameExportExcel() const
{
    return m_log.filePath();
}

// The reference is to the printer's own log, so it shows items added later and must not outlive
// the printer.
const LogExportExcel &cPrinter::exportLog() const
{
    return m_log;
}

} // namespace wk
