/*
 * Runs the life of a printed document on a PrintControl. init takes the caller's control or makes
 * a preview window with its own, sets paper and margins and starts the document; Show ends it,
 * stamps the page numbers and picks one way to deliver it. In between, the control's signals reach
 * the handlers, which restore margins, font and cursor around page breaks and relay PageBegin and
 * PageEnd. Lengths arrive in millimetres and are kept in twips. Control and preview are held by
 * guarded pointers, because a window can go while the printer object lives on.
 */
#include "print/cPrinter.h"

#include "common/LoadedForms.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "print/PrintControl.h"
#include "print/PrintUnits.h"
#include "print/WVSExportPDF.h"
#include "print/WVSPrint.h"
#include "print/WVSProcessando.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace wk {

namespace {

const QString kTituloFalha = QStringLiteral("Impressão de Documentos.");

// Whole millimetres, halves to the even neighbour.
qint32 wholeMm(double twips)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return qint32(std::nearbyint(twips / PrintUnits::kTwipsPerMm));
}

} // namespace

cPrinter::cPrinter(QObject *parent)
    : QObject(parent)
{
}

cPrinter::~cPrinter()
{
    m_pictures.assign(1, QImage());
    // The printer's own preview goes with it, so a caller showing a modeless preview must keep
    // this object alive as long as the window is wanted.
    unloadOwnPreview();
}

PrintControl *cPrinter::VSPrinter() const
{
    return mvPrinter.data();
}

PrintControl &cPrinter::control() const
{
    // Null before init, after LimpaTudo and also once the window that owned the control is gone.
    if (!mvPrinter)
        throw std::logic_error("cPrinter: no print control (init first)");
    return *mvPrinter;
}

WVSPrint *cPrinter::previewWindow() const
{
    return m_preview.data();
}

void cPrinter::unloadOwnPreview()
{
    if (!m_preview)
        return;
    WVSPrint *window = m_preview.data();
    // Cleared before unloading, so a nested call finds no preview and returns. The control is
    // dropped only when it sits in this window; a caller's control stays in use.
    m_preview.clear();
    if (mvPrinter && mvPrinter->window() == window)
        mvPrinter.clear();
    if (!LoadedForms::unload(window))
        window->deleteLater();
}

float cPrinter::JumpLine() const
{
    return ConvertTWmm(m_jumpLine);
}

void cPrinter::setJumpLine(double value)
{
    m_jumpLine = ConvertmmTW(value);
}

float cPrinter::InicialLine() const
{
    return ConvertTWmm(m_inicialLine);
}

void cPrinter::setInicialLine(double value)
{
    m_inicialLine = ConvertmmTW(value);
}

void cPrinter::setPrintPageNumbers(bool value)
{
    m_printPageNumbers = value;
}

bool cPrinter::PrintPageNumbers() const
{
    return m_printPageNumbers;
}

void cPrinter::setCopias(int copias)
{
    m_copias = std::max(1, copias);
}

float cPrinter::ConvertmmTW(double mmToConv)
{
    return PrintUnits::mmToTwips(mmToConv);
}

float cPrinter::ConvertTWmm(double TwToConv)
{
    return PrintUnits::twipsToMm(TwToConv);
}

qint32 cPrinter::init(PrintControl *VPrinter, const QString &Nome, qint16 MODAL)
{
    QString prtScreen = QStringLiteral("S");
    return init(VPrinter, Nome, MODAL, prtScreen);
}

qint32 cPrinter::init(PrintControl *VPrinter, const QString &Nome, qint16 MODAL, QString &PrtScreen,
                      std::optional<double> POri, std::optional<double> PPaper, bool PhisicalPage,
                      std::optional<double> PageHeight, std::optional<double> PageWidth)
{
    // A std::exception thrown below is shown and gives -1. What was already set stays: a preview
    // window made here lives on until unloadOwnPreview runs.
    try {
        // Left over from an earlier document, these would make onPageStart apply memo margins and
        // Show hand the document over; a hand-over mark therefore has to be set after init.
        m_rtfEmCurso = false;
        m_entregaTCN = false;

        IniciaExportExcel();

        if (PrtScreen.trimmed().isEmpty())
            PrtScreen = QStringLiteral("S");

        if (!VPrinter) {
            unloadOwnPreview();
            auto *window = new WVSPrint;
            window->setWindowTitle(Nome);
            m_preview = window;
            mvPrinter = window->VP;
            m_ownPreview = true;
        } else {
            mvPrinter = VPrinter;
            m_ownPreview = false;
        }
        connectControl();
        PrintControl &vp = control();

        m_docName = Nome;

        vp.setDeviceName(m_deviceName);
        vp.setPreview(true);
        vp.setDocName(Nome);

        // An exact comparison: "s" or " S" counts as direct printing.
        m_previewFlag = PrtScreen == QLatin1String("S");
        if (!m_previewFlag) {
            // Only printing straight to the printer needs one.
            if (vp.effectivePrinterName().isEmpty()) {
                const QString reason = vp.lastError().isEmpty()
                                           ? QStringLiteral("Não existe nenhuma impressora disponível.")
                                           : vp.lastError();
                throw std::runtime_error(reason.toStdString());
            }
        }

        SetMargens(6.5, 6.5, 0, 7, 0, 0);
        m_modal = MODAL;
        vp.setPhysicalPage(PhisicalPage);

        if (PPaper)
            vp.setPaperSize(int(*PPaper));
        // A custom size needs both dimensions; one alone throws. For example 297 by 210 mm becomes
        // 16839.9 by 11907 twips.
        if (PageHeight || PageWidth) {
            if (!PageWidth)
                throw std::runtime_error("Falta a largura do papel.");
            if (!PageHeight)
                throw std::runtime_error("Falta a altura do papel.");
            vp.setPaperSize(PrintControl::kUserPaper);
            vp.setPaperHeight(ConvertmmTW(*PageHeight));
            vp.setPaperWidth(ConvertmmTW(*PageWidth));
        }
        if (POri)
            vp.setOrientation(int(*POri));

        // Read once the margins are set and before startDoc, because the page handlers put this
        // value back on each page. It is cut to whole twips: 368.55 (6.5 mm) becomes 368.
        m_baseLeftMargin = qint32(vp.marginLeft());
        // Only 0 is replaced, after size and orientation are set, so a value set here or by the
        // caller also holds for later init calls.
        if (m_jumpLine == 0)
            m_jumpLine = vp.paperHeight();

        vp.startDoc();
        vp.setFont(PrintFont{});
        return 0;
    } catch (const std::exception &e) {
        Dialogs::message(MessageIcon::Critical, kTituloFalha + u'\n' + QString::fromStdString(e.what()));
        return -1;
    }
}

void cPrinter::connectControl()
{
    PrintControl *vp = mvPrinter.data();
    if (!vp)
        return;
    // A second init on the same control would otherwise run each handler twice. The direct
    // connections below make the handlers finish before the control goes on.
    disconnect(vp, nullptr, this, nullptr);
    connect(vp, &PrintControl::newLine, this, &cPrinter::onNewLine, Qt::DirectConnection);
    connect(vp, &PrintControl::pageStarted, this, &cPrinter::onPageStart, Qt::DirectConnection);
    connect(vp, &PrintControl::endPage, this, &cPrinter::onPageEnd, Qt::DirectConnection);
    connect(vp, &PrintControl::docEnded, this, &cPrinter::onEndDoc, Qt::DirectConnection);
}

qint32 cPrinter::Show(bool Maximize, qint32 ZoomMode, bool EndDoc, std::optional<QString> strNomeFicheiro,
                      const QString &strEmailDestino, std::optional<QString> strAssunto,
                      std::optional<QString> strCorpoMensagem, bool SoEmail)
{
    // The e-mail takes its subject and text from the company's parameters.
    Q_UNUSED(strAssunto);
    Q_UNUSED(strCorpoMensagem);

    qint32 result = 0;
    PrintControl *vp = mvPrinter.data();

    if (EndDoc && vp) {
        try {
            vp->endDoc();
        } catch (const std::exception &) {
        }
    }

    // The total is known only now, so the numbers go on as overlays over finished pages. The
    // bottom margin is set to 0 first because mY() subtracts it; if mY() is then 290 and mX() 196,
    // the text's box has its bottom edge at 285 mm and ends at 195 mm.
    if (m_printPageNumbers && vp) {
        try {
            const int pages = vp->pageCount();
            for (int page = 1; page <= pages; ++page) {
                vp->startOverlay(page);
                vp->setMarginBottom(0);
                r(QStringLiteral("Página: ") + QString::number(page) + QStringLiteral(" / ")
                      + QString::number(pages),
                  mY() - 5, mX());
                vp->endOverlay();
            }
            if (pages > 0)
                vp->setPreviewPage(1);
        } catch (const std::exception &) {
        }
    }

    const QString docName = vp ? vp->docName() : m_docName;

    // The first case that applies wins: hand-over, e-mail, PDF file, own preview, printer. An
    // e-mail address together with a file name therefore takes the e-mail branch, with the file
    // name passed on as the name.
    if (m_entregaTCN) {
        result = EnviaListagemTCN(docName);
        GravaExportExcel();
    } else if (!strEmailDestino.isEmpty()) {
        const QString nome = strNomeFicheiro && !strNomeFicheiro->trimmed().isEmpty() ? *strNomeFicheiro : docName;
        result = EnviaListagemEmail(strEmailDestino, nome);
        unloadOwnPreview();
        return result;
    } else if (strNomeFicheiro && !strNomeFicheiro->isEmpty()) {
        if (!WVSExportPDF::EscrevePdf(vp, *strNomeFicheiro, *strNomeFicheiro))
            result = -1;
        if (Orbo::IsLoaded(QStringLiteral("WVSExportPDF")))
            Orbo::Form_Fecha(QStringLiteral("WVSExportPDF"));
    } else if (m_previewFlag && m_ownPreview && m_preview) {
        WVSPrint *window = m_preview.data();
        // In this branch ZoomMode takes effect only together with Maximize.
        if (Maximize) {
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
            if (vp)
                vp->setZoomMode(ZoomMode);
        }
        // The log is written before the window opens, since a modal Show returns only after the
        // user has closed it, and the export is used while it is open.
        GravaExportExcel();
        window->FileNameExcel(GetFilenameExportExcel());
        if (!SoEmail) {
            window->Show(m_modal);
            // A preview left open keeps its log for the export and deletes
            // it when it closes.
            if (m_modal != 1)
                return result;
        }
    } else {
        if (!SoEmail) {
            GravaExportExcel();
            if (!vp || !vp->printDoc(false, m_copias)) {
                const QString reason = vp ? vp->lastError() : QString();
                Dialogs::message(MessageIcon::Critical,
                                 kTituloFalha + u'\n'
                                     + (reason.isEmpty() ? QStringLiteral("O documento não foi impresso.") : reason));
                result = -1;
            }
        }
        // For direct printing without a caller's control, init has made a hidden window whose
        // control does the printing; it can go only now that printDoc and lastError are finished
        // with.
        unloadOwnPreview();
    }

    m_log.removeFile();
    return result;
}

qint32 cPrinter::PNP()
{
    control().newPage();
    return 0;
}

bool cPrinter::Abort()
{
    if (WVSProcessando::isLoaded())
        WVSProcessando::Unload();
    return false;
}

bool cPrinter::Wait()
{
    // A document never started has no control: that throws to the caller.
    const PrintControl &vp = control();
    // Printing straight to the printer, a caller's control or no document
    // being built: nothing to show.
    if (!m_previewFlag || !m_ownPreview || !m_preview || !vp.isDocOpen())
        return true;
    if (WVSProcessando::ActInfo(QStringLiteral("Imprimindo Página ") + QString::number(vp.currentPage()),
                                m_docName))
        return true;
    // Unloading also forgets the press: a later Wait would make a new window that says go on, so
    // the caller has to stop at the first false.
    WVSProcessando::Unload();
    return false;
}

qint32 cPrinter::CurX() const
{
    return wholeMm(control().currentX());
}

qint32 cPrinter::CurY() const
{
    return wholeMm(control().currentY());
}

qint32 cPrinter::mX() const
{
    const PrintControl &vp = control();
    return wholeMm(vp.paperWidth() - (vp.marginLeft() + vp.marginRight()));
}

qint32 cPrinter::mY() const
{
    const PrintControl &vp = control();
    return wholeMm(vp.paperHeight()
                   - (vp.marginBottom() + vp.marginTop() + vp.marginFooter() + vp.marginHeader()));
}

qint32 cPrinter::SetMargens(std::optional<double> t, std::optional<double> L, std::optional<double> b,
                            std::optional<double> r, double h, double f)
{
    PrintControl &vp = control();
    // An omitted margin stays as it is, but h and f are written on every call: SetMargens(10) also
    // sets header and footer to 0.
    if (t)
        vp.setMarginTop(ConvertmmTW(*t));
    if (L)
        vp.setMarginLeft(ConvertmmTW(*L));
    if (b)
        vp.setMarginBottom(ConvertmmTW(*b));
    if (r)
        vp.setMarginRight(ConvertmmTW(*r));
    vp.setMarginHeader(ConvertmmTW(h));
    vp.setMarginFooter(ConvertmmTW(f));
    return 0;
}

qint32 cPrinter::GetMargens(float *t, float *L, float *b, float *r, float *h, float *f) const
{
    const PrintControl &vp = control();
    if (t)
        *t = ConvertTWmm(vp.marginTop());
    if (L)
        *L = ConvertTWmm(vp.marginLeft());
    if (b)
        *b = ConvertTWmm(vp.marginBottom());
    if (r)
        *r = ConvertTWmm(vp.marginRight());
    if (h)
        *h = ConvertTWmm(vp.marginHeader());
    if (f)
        *f = ConvertTWmm(vp.marginFooter());
    return 0;
}

qint32 cPrinter::SetPageSize(std::optional<double> height, std::optional<double> Width)
{
    PrintControl &vp = control();
    vp.setPaperSize(PrintControl::kUserPaper);
    if (height)
        vp.setPaperHeight(ConvertmmTW(*height));
    if (Width)
        vp.setPaperWidth(ConvertmmTW(*Width));
    return 0;
}

qint32 cPrinter::GetPageSize(float *height, float *Width) const
{
    const PrintControl &vp = control();
    if (height)
        *height = ConvertTWmm(vp.paperHeight());
    if (Width)
        *Width = ConvertTWmm(vp.paperWidth());
    return 0;
}

void cPrinter::LimpaTudo()
{
    unloadOwnPreview();
    m_ownPreview = false;
    mvPrinter.clear();
    m_pictures.assign(1, QImage());
}

void cPrinter::setDeviceName(const QString &value)
{
    m_deviceName = value;
}

QString cPrinter::DeviceName() const
{
    return m_deviceName;
}

// --- the control's events -------------------------------------------------------

void cPrinter::onNewLine()
{
    PrintControl *vp = mvPrinter.data();
    // Skipped while a page is ending, since a footer drawn by a PageEnd listener may lie below the
    // jump line.
    if (!vp || m_inPageEnd || !(vp->currentY() > m_jumpLine))
        return;
    m_savedFont = vp->font();
    // Raising the bottom margin to the jump line sends the flowing text to the next page: 297 mm
    // paper with the jump line at 270 mm gets a 27 mm margin. The font is saved first because page
    // listeners may change it.
    vp->setMarginBottom(vp->paperHeight() - m_jumpLine);
}

void cPrinter::onPageStart()
{
    PrintControl *vp = mvPrinter.data();
    if (!vp)
        return;
    // Listeners draw from the document's own margin; the state of the interrupted text comes back
    // only after them, so the fonts and positions they set do not carry over into it.
    vp->setMarginLeft(m_baseLeftMargin);
    int page = vp->currentPage();
    Q_EMIT PageBegin(page);
    if (m_savedFont && !m_savedFont->name.trimmed().isEmpty()) {
        vp->setFontName(m_savedFont->name);
        vp->setFontSize(m_savedFont->size);
        vp->setFontBold(m_savedFont->bold);
        vp->setFontItalic(m_savedFont->italic);
        vp->setFontUnderline(m_savedFont->underline);
    }
    if (m_memoEmCurso) {
        vp->setMarginLeft(m_memoColumn);
        vp->setCurrentY(m_inicialLine);
        vp->setCurrentX(m_memoColumn);
    }
    if (m_rtfEmCurso) {
        vp->setMarginLeft(m_rtfMargemEsquerda);
        vp->setMarginRight(m_rtfMargemDireita);
        vp->setMarginTop(m_rtfMargemTopo);
        vp->setMarginBottom(m_rtfMargemFundo);
        vp->setTextColor(m_rtfCor);
        vp->setCurrentY(m_inicialLine);
        vp->setCurrentX(m_rtfMargemEsquerda);
        if (!m_rtfLineSpacing.isEmpty())
            vp->setLineSpacing(m_rtfLineSpacing);
        // PFont has no strikethrough parameter, hence the separate call; with a blank name the
        // font is left alone.
        if (!m_rtfFont.name.trimmed().isEmpty()) {
            PFont(m_rtfFont.name, m_rtfFont.size, m_rtfFont.bold, m_rtfFont.italic, m_rtfFont.underline);
            vp->setFontStrikethrough(m_rtfFont.strikethrough);
        }
    }
}

void cPrinter::onPageEnd()
{
    PrintControl *vp = mvPrinter.data();
    if (!vp)
        return;
    m_inPageEnd = true;
    // What PageEnd listeners draw gets the colour from before the memo; onPageStart sets the
    // memo's colour again.
    if (m_rtfEmCurso)
        vp->setTextColor(m_rtfCorAntes);
    vp->setMarginLeft(m_baseLeftMargin);
    int page = vp->currentPage();
    Q_EMIT PageEnd(page);
    if (m_memoEmCurso) {
        vp->setMarginLeft(m_memoColumn);
        vp->setCurrentX(m_memoColumn);
    }
    m_inPageEnd = false;
}

void cPrinter::onEndDoc()
{
    // Wait opens the progress window only for the printer's own preview, so only that case closes
    // it.
    if (mvPrinter && mvPrinter->preview() && m_ownPreview && m_preview) {
        if (WVSProcessando::isLoaded())
            WVSProcessando::Unload();
        QApplication::processEvents();
    }
}

} // namespace wk
