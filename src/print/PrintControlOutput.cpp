// The print control's delivery: the document as a PDF file and on a printer,
// and the printers the workstation knows.
#include "print/PrintControl.h"

#include "platform/Dialogs.h"
#include "print/CatalogoImpressoras.h"
#include "print/PrintControlState.h"
#include "print/PrintPageRenderer.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace wk {

namespace {

// The page layout of a page of the given size in twips, no margins.
QPageLayout layoutOf(const QSizeF &twips)
{
    // A point is 20 twips, so A4 at 11906 by 16838 twips becomes about 595.3 by 841.9 points.
    const QSizeF points(twips.width() / 20.0, twips.height() / 20.0);
    const bool landscape = points.width() > points.height();
    // QPageSize takes the upright size and the orientation turns it. Paper of 16838 by 11906 twips
    // is therefore passed as 595.3 by 841.9 points with Landscape; a square page counts as
    // portrait.
    const QSizeF portrait = landscape ? points.transposed() : points;
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
}

// Paints the pages on a device whose painter is open, a page per sheet; the
// device turns to the next sheet through `next`.
template <typename Device>
bool paintPages(Device &device, QPainter &painter, const std::vector<PrintPage> &pages)
{
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The first sheet already exists once the painter has begun, with the layout the caller
        // set before that. Each later page sets its own layout before newPage(), because the
        // layout applies to the sheet about to start.
        if (i > 0) {
            device.setPageLayout(layoutOf(pages[i].paper));
            if (!device.newPage())
                return false;
        }
        // Saving and restoring around each page keeps the scale from multiplying from one page to
        // the next.
        painter.save();
        // Page items are in twips. At 1440 dpi the scale is 1; at 600 dpi it is about 0.417, so
        // 1440 twips cover 600 dots, still one inch.
        const double scale = device.resolution() / 1440.0;
        painter.scale(scale, scale);
        PrintPageRenderer::paint(painter, pages[i]);
        painter.restore();
    }
    return true;
}

} // namespace

bool PrintControl::writePdf(const QString &path)
{
    d->lastError.clear();
    if (d->pages.empty()) {
        d->lastError = QStringLiteral("O documento não tem páginas.");
        return false;
    }
    QPdfWriter writer(path);
    // One device unit is then one twip, and paintPages scales by exactly 1.
    writer.setResolution(1440);
    writer.setCreator(QStringLiteral("WKelmNavlor"));
    writer.setTitle(d->docName);
    writer.setPageLayout(layoutOf(d->pages.front().paper));
    QPainter painter;
    if (!painter.begin(&writer)) {
        d->lastError = QStringLiteral("Não foi possível escrever o ficheiro \"%1\".").arg(path);
        return false;
    }
    const bool painted = paintPages(writer, painter, d->pages);
    // end() comes first in the condition so that the painter is closed even when a page failed.
    if (!painter.end() || !painted) {
        d->lastError = QStringLiteral("Não foi possível escrever o ficheiro \"%1\".").arg(path);
        return false;
    }
    const QFileInfo written(path);
    if (!written.exists() || written.size() == 0) {
        d->lastError = QStringLiteral("Não foi possível escrever o ficheiro \"%1\".").arg(path);
        return false;
    }
    return true;
}

// A cancelled dialog returns false with lastError() empty, which is how a caller tells it from a
// failure.
bool PrintControl::printDoc(bool showDialog, int copies)
{
    d->lastError.clear();
    if (d->pages.empty()) {
        d->lastError = QStringLiteral("O documento não tem páginas.");
        return false;
    }
    const QString name = effectivePrinterName();
    if (name.isEmpty()) {
        d->lastError = CatalogoImpressoras::kSemImpressoras;
        return false;
    }
    // effectivePrinterName() returns a name set with setDeviceName() unchecked, so one that is not
    // installed is caught here.
    if (!QPrinterInfo::availablePrinterNames().contains(name)) {
        d->lastError = QStringLiteral("A impressora \"%1\" não existe.").arg(name);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setOutputFormat(QPrinter::NativeFormat);
    // Puts the origin at the paper's corner instead of the printable area's, matching how page
    // positions are counted.
    printer.setFullPage(true);
    printer.setDocName(d->docName);
    printer.setCopyCount(std::max(1, copies));
    printer.setPageLayout(layoutOf(d->pages.front().paper));
    if (showDialog) {
        QPrintDialog dialog(&printer, this);
        if (Dialogs::exec(dialog) != QDialog::Accepted)
            return false;
    }
    // Tested after the dialog, which works on this same printer object and can change its
    // settings.
    if (!printer.isValid()) {
        d->lastError = QStringLiteral("A impressora \"%1\" não está disponível.").arg(name);
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        d->lastError = QStringLiteral("Não foi possível imprimir na impressora \"%1\".").arg(name);
        return false;
    }
    const bool painted = paintPages(printer, painter, d->pages);
    if (!painter.end() || !painted || printer.printerState() == QPrinter::Error) {
        d->lastError = QStringLiteral("Não foi possível imprimir na impressora \"%1\".").arg(name);
        return false;
    }
    return true;
}

// Without installed printers the result is empty even when a device name is set; otherwise the set
// name wins over the program's own printer.
QString PrintControl::effectivePrinterName() const
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (printers.isEmpty())
        return {};
    if (!d->deviceName.isEmpty())
        return d->deviceName;
    // The user's own printer while it is installed, else the system's default.
    const QString own = CatalogoImpressoras::ImpressoraDoPrograma();
    if (!own.isEmpty())
        return own;
    return printers.front();
}

QString PrintControl::deviceNameAt(int index) const
{
    // The list is read anew on each call, so an index holds only while the installed printers stay
    // the same.
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (index < 0 || index >= printers.size())
        return {};
    return printers.at(index);
}

int PrintControl::deviceCount() const
{
    return int(QPrinterInfo::availablePrinterNames().size());
}

} // namespace wk
