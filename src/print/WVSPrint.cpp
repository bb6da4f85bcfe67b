/*
 * Shows a printed document in a preview window with a toolbar for paging, zoom, printing,
 * searching and export. Toolbar actions and shortcut keys end in the same handlers, which act on
 * the embedded print control; the control's signals then bring the page label, the page buttons
 * and the zoom list up to date. The Excel export does not read the preview: it converts a log file
 * whose path is handed in through FileNameExcel. That path must be set before the export runs, and
 * the log is deleted when the window closes, so an export is possible only while it is open.
 */
#include "print/WVSPrint.h"

#include "common/BackgroundPicture.h"
#include "common/KeyAscii.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/VigiaTeclas.h"
#include "common/frmMsgBox.h"
#include "data/Orbo.h"
#include "platform/FileDialogColumns.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "print/CPrinter2XLS.h"
#include "print/PrintControl.h"
#include "print/WVSExportPDF.h"
#include "print/WVSFind.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace wk {

namespace {

struct ZoomEntry
{
    const char16_t *text;
    int mode;
};

// The order matters: it is the order of the list the user sees, and sincronizaZoom compares only
// the first three entries and takes index 3 for the rest. The last entry must therefore stay the
// fallback.
constexpr ZoomEntry kZoom[] = {
    {u"Página Inteira", PrintControl::WholePage},
    {u"Duas Páginas", PrintControl::TwoPages},
    {u"Red. Várias Pags.", PrintControl::SeveralPages},
    {u"Tamanho Real", PrintControl::ActualSize},
};

const QString kErroConversao = QStringLiteral("Ocorreu um erro ao tentar converter a listagem!\r");
const QString kSubstituir = QStringLiteral("O ficheiro já existe. Deseja substituí-lo?");

WVSPrint::ConverterFactory programConverter()
{
    return [] { return std::make_unique<CPrinter2XLS>(); };
}

// One factory shared by all preview windows. It starts as the program's own and is swapped by
// setConverterFactory, so a change also reaches windows that are already open.
WVSPrint::ConverterFactory &converterFactory()
{
    static WVSPrint::ConverterFactory factory = programConverter();
    return factory;
}

QAction *botao(QToolBar *bar, const QString &name, const QString &text, const QString &tip)
{
    QAction *action = bar->addAction(text);
    action->setObjectName(name);
    action->setToolTip(tip);
    return action;
}

// The view value: where the preview is scrolled to.
struct Vista
{
    int x = 0;
    int y = 0;
};

Vista leVista(const PrintControl &vp)
{
    return {vp.horizontalScrollBar()->value(), vp.verticalScrollBar()->value()};
}

// A scroll bar limits the value to its current range, so a position beyond a page that has become
// smaller ends at the edge.
void repoeVista(PrintControl &vp, Vista vista)
{
    vp.horizontalScrollBar()->setValue(vista.x);
    vp.verticalScrollBar()->setValue(vista.y);
}

// A print that did not happen says why (no printer installed, the printer
// not there or refusing); one the user cancelled in the printer dialog says
// nothing. The preview and its export stay as they were.
void dizFalha(const PrintControl &vp, bool impresso)
{
    if (!impresso && !vp.lastError().isEmpty())
        Dialogs::message(MessageIcon::Exclamation, vp.lastError());
}

} // namespace

WVSPrint::WVSPrint(QWidget *parent)
    : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("WVSPrint"));
    setWindowIcon(Session::instance().imgIconeAplicacao);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    cmdSair = botao(ToolBar, QStringLiteral("cmdSair"), QStringLiteral("Sair"), QStringLiteral("Sair (Esc.)"));
    connect(cmdSair, &QAction::triggered, this, &WVSPrint::cmdSair_Click);
    cmdOpcoesImpressao = botao(ToolBar, QStringLiteral("cmdOpcoesImpressao"), QStringLiteral("Opções de Impressão"),
                               QStringLiteral("Opções de Impressão (Ctrl + S)"));
    connect(cmdOpcoesImpressao, &QAction::triggered, this, &WVSPrint::cmdOpcoesImpressao_Click);
    cmdImprimir = botao(ToolBar, QStringLiteral("cmdImprimir"), QStringLiteral("Imprimir"),
                        QStringLiteral("Imprimir (Ctrl + I)"));
    connect(cmdImprimir, &QAction::triggered, this, &WVSPrint::cmdImprimir_Click);
    cmdProcurar = botao(ToolBar, QStringLiteral("cmdProcurar"), QStringLiteral("Procurar"),
                        QStringLiteral("Procurar (Ctrl + P)"));
    connect(cmdProcurar, &QAction::triggered, this, &WVSPrint::cmdProcurar_Click);
    cmdExportarPDF = botao(ToolBar, QStringLiteral("cmdExportarPDF"), QStringLiteral("Exportar para PDF"),
                           QStringLiteral("Exportar para PDF"));
    connect(cmdExportarPDF, &QAction::triggered, this, &WVSPrint::ExportarPDF);
    cmdExportarExcel = botao(ToolBar, QStringLiteral("cmdExportarExcel"), QStringLiteral("Exportar para Excel"),
                             QStringLiteral("Exportar para Excel"));
    connect(cmdExportarExcel, &QAction::triggered, this, &WVSPrint::ExportExcel);

    fraButPag = new QGroupBox(this);
    fraButPag->setObjectName(QStringLiteral("fraButPag"));
    auto *pageLayout = new QHBoxLayout(fraButPag);
    QFont pageFont(QStringLiteral("Liberation Sans"));
    pageFont.setPointSizeF(8.25);
    pageFont.setBold(true);
    const auto pageButton = [&](const QString &name, const QString &text) {
        auto *button = new QPushButton(text, fraButPag);
        button->setObjectName(name);
        button->setFont(pageFont);
        // Buttons in a dialog are auto-default unless told otherwise, and one of them would then
        // answer the Enter key.
        button->setAutoDefault(false);
        pageLayout->addWidget(button);
        return button;
    };
    cmdFirst = pageButton(QStringLiteral("cmdFirst"), QStringLiteral("<<"));
    cmdPrev = pageButton(QStringLiteral("cmdPrev"), QStringLiteral("<"));
    cmdNext = pageButton(QStringLiteral("cmdNext"), QStringLiteral(">"));
    cmdLast = pageButton(QStringLiteral("cmdLast"), QStringLiteral(">>"));
    ToolBar->addWidget(fraButPag);

    fraZoom = new QGroupBox(QStringLiteral("Zoom"), this);
    fraZoom->setObjectName(QStringLiteral("fraZoom"));
    cmbZoom = new QComboBox(fraZoom);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom->setEditable(false);
    for (const ZoomEntry &entry : kZoom)
        cmbZoom->addItem(QString::fromUtf16(entry.text), entry.mode);
    auto *zoomLayout = new QHBoxLayout(fraZoom);
    zoomLayout->addWidget(cmbZoom);
    ToolBar->addWidget(fraZoom);
    // Only a choice of the user (activated) reaches the control; the list
    // following the control never applies back.
    connect(cmbZoom, &QComboBox::activated, this, &WVSPrint::cmbZoom_Click);

    VP = new PrintControl(this);
    VP->setObjectName(QStringLiteral("VP"));
    connect(VP, &PrintControl::zoomModeChanged, this, &WVSPrint::sincronizaZoom);
    connect(VP, &PrintControl::docEnded, this, &WVSPrint::ActLabelPag);
    connect(VP, &PrintControl::previewPageChanged, this, &WVSPrint::ActLabelPag);

    connect(cmdFirst, &QPushButton::clicked, this, [this] { vaiParaPagina(1); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { vaiParaPagina(VP->previewPage() - 1); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { vaiParaPagina(VP->previewPage() + 1); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { vaiParaPagina(VP->pageCount()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar);
    layout->addWidget(VP, 1);

    // Out of sight, outside the layout.
    rtfTempTexto = new QTextEdit(this);
    rtfTempTexto->setObjectName(QStringLiteral("rtfTempTexto"));
    rtfTempTexto->move(0, Twips::toPixels(15000));
    rtfTempTexto->hide();

    // Form_Load: the whole page.
    VP->setZoomMode(PrintControl::WholePage);
    // Called directly, so that the list, the label and the buttons are right from the start
    // without relying on a signal from the control.
    sincronizaZoom();
    ActLabelPag();

    // The window sees every key before its controls.
    new VigiaTeclas(this, [this](QWidget *watched, QKeyEvent *key) { return tecla(watched, key); }, this);
}

// The control is a child widget and is deleted only by the base class destructor, so it can still
// be used here. The log is removed here as well as in done, for a window destroyed without having
// been closed; removing a file that is already gone does no harm.
WVSPrint::~WVSPrint()
{
    // Unload: the document goes, and its log with it.
    VP->discardDoc();
    apagaLog();
}

// With 1 the call blocks until the window has closed; with another value it returns at once and
// the window stays open.
void WVSPrint::Show(qint16 modal)
{
    if (modal == 1)
        Dialogs::exec(*this);
    else
        show();
}

// Path of the log that ExportExcel converts. The window takes charge of the file from here on:
// apagaLog deletes it on closing, so the caller must not hand in a file it wants to keep.
void WVSPrint::FileNameExcel(const QString &path)
{
    m_fileNameExcel = path;
}

QString WVSPrint::fileNameExcel() const
{
    return m_fileNameExcel;
}

void WVSPrint::apagaLog()
{
    if (!m_fileNameExcel.isEmpty())
        QFile::remove(m_fileNameExcel);
}

void WVSPrint::done(int result)
{
    // Closing: the find dialog goes, and the log the export needed.
    WVSFind::Unload();
    apagaLog();
    QDialog::done(result);
}

// On page 1 of 3 the two backward buttons are off and the two forward ones on; on page 3 of 3 it
// is the reverse, and with a single page all four are off. This keeps the buttons from asking for
// a page before the first or after the last.
void WVSPrint::ActLabelPag()
{
    const int page = VP->previewPage();
    const int count = VP->pageCount();
    fraButPag->setTitle(QStringLiteral("Página %1 de %2").arg(page).arg(count));
    cmdFirst->setEnabled(page != 1);
    cmdPrev->setEnabled(page != 1);
    cmdNext->setEnabled(page < count);
    cmdLast->setEnabled(page < count);
}

void WVSPrint::vaiParaPagina(int page)
{
    // The scroll position is saved around the page change, so a user reading the lower part of an
    // enlarged page sees the same part of the next one.
    const Vista vista = leVista(*VP);
    VP->setPreviewPage(page);
    repoeVista(*VP, vista);
    ActLabelPag();
}

void WVSPrint::sincronizaZoom()
{
    const int mode = VP->zoomMode();
    // Index 3 stands for actual size and also for a mode the list does not hold. TwoPages, for
    // example, matches at i = 1 and selects the second entry.
    int index = 3;
    for (int i = 0; i < 3; ++i)
        if (kZoom[i].mode == mode)
            index = i;
    const QSignalBlocker blocker(cmbZoom);
    cmbZoom->setCurrentIndex(index);
}

void WVSPrint::cmbZoom_Click(int index)
{
    // The mode comes from the item's data, not from its index. Setting it makes the control signal
    // zoomModeChanged, which runs sincronizaZoom and selects the matching entry again. The range
    // check also covers -1, the index of an empty choice.
    if (index >= 0 && index < cmbZoom->count())
        VP->setZoomMode(cmbZoom->itemData(index).toInt());
}

bool WVSPrint::tecla(QWidget *watched, QKeyEvent *key)
{
    // Keys of a window of its own (the find dialog) are that window's.
    if (watched->window() != this)
        return false;
    // The keypad flag is dropped so that it cannot spoil the exact comparisons below. These are
    // exact on purpose: Ctrl+Shift+S is not taken for Ctrl+S.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && key->key() == Qt::Key_Escape) {
        cmdSair_Click();
        return true;
    }
    if (modifiers == Qt::ControlModifier) {
        switch (key->key()) {
        case Qt::Key_S: cmdOpcoesImpressao_Click(); return true;
        case Qt::Key_I: cmdImprimir_Click(); return true;
        case Qt::Key_P: cmdProcurar_Click(); return true;
        default: break;
        }
    }
    // Tab and Shift+Tab move the focus; every other character is consumed.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    // True means the key is used up and does not reach the focused control. Keys with neither a
    // character code nor text are let through.
    return KeyAscii::of(key) != 0 || !key->text().isEmpty();
}

void WVSPrint::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // The list is matched to the control again on each activation. The visibility test below keeps
    // a window that is losing activation because it was hidden from sending anything to the back.
    if (isActiveWindow())
        sincronizaZoom();
    else if (isVisible())
        BackgroundPicture::sendToBack();
}

void WVSPrint::cmdSair_Click()
{
    reject();
}

void WVSPrint::cmdOpcoesImpressao_Click()
{
    // Read before the control is hidden, because hiding and showing it may move the scroll bars.
    // It is put back before a failure is reported, so the message appears over the preview as the
    // user left it.
    const Vista vista = leVista(*VP);
    VP->hide();
    const bool impresso = VP->printDoc(true);
    VP->show();
    repoeVista(*VP, vista);
    QApplication::processEvents();
    VP->setPointer(1);
    VP->setPointer(0);
    dizFalha(*VP, impresso);
}

void WVSPrint::cmdImprimir_Click()
{
    const Vista vista = leVista(*VP);
    VP->repaint();
    VP->hide();
    const bool impresso = VP->printDoc(false);
    VP->show();
    repoeVista(*VP, vista);
    dizFalha(*VP, impresso);
}

void WVSPrint::cmdProcurar_Click()
{
    WVSFind::ShowProcurar(VP, VP->previewPage(), VP->pageCount());
}

void WVSPrint::ExportarPDF()
{
    WVSExportPDF::ShowExport(VP);
}

void WVSPrint::setConverterFactory(ConverterFactory factory)
{
    converterFactory() = std::move(factory);
}

void WVSPrint::resetConverterFactory()
{
    converterFactory() = programConverter();
}

void WVSPrint::ExportExcel()
{
    QFileDialog dialog(this, QStringLiteral("Indique a Localização do Ficheiro a Exportar:"));
    dialog.setObjectName(QStringLiteral("digFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog's own overwrite question is switched off because the program asks with its own
    // message box further down; otherwise the user would be asked twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Ficheiros Excel (*.xlsx)"));
    // Proposed as the PDF export proposes its file: in the user's documents
    // folder, under the document's name.
    dialog.setDirectory(WVSExportPDF::PastaDocumentos());
    dialog.selectFile(WVSExportPDF::NomeFicheiro(VP, QStringLiteral(".xlsx")));
    FileDialogColumns::fit(dialog);
    if (Dialogs::exec(dialog) != QDialog::Accepted)
        return;
    const QString ficheiro = dialog.selectedFiles().value(0);
    if (ficheiro.isEmpty())
        return;
    // A file of that name is replaced only when the user says so; "&Não"
    // writes nothing.
    if (QFileInfo::exists(ficheiro)
        && frmMsgBox::Mensagem_int(kSubstituir, 2, QStringLiteral("&Sim"), QStringLiteral("&Não"), false) != 1)
        return;
    repaint();
    QApplication::processEvents();

    // An empty factory can be set through setConverterFactory and must be caught here, before the
    // call below. This comes after the file was chosen, but nothing has been written yet.
    if (!converterFactory()) {
        Dialogs::message(MessageIcon::Critical,
                         QStringLiteral("O suporte de exportação para EXCEL não se encontra devidamente instalado!"));
        return;
    }
    const std::unique_ptr<CPrinter2XLS> conversor = converterFactory()();
    QApplication::processEvents();

    const auto falha = [](int numero, const QString &mensagem) {
        Dialogs::message(MessageIcon::Critical,
                         kErroConversao + QString::number(numero) + QStringLiteral(" - ") + mensagem);
    };
    {
        // Tied to this block: the normal cursor is back before the closing messages are shown.
        const WaitCursor wait;
        QApplication::processEvents();
        // Written beside the chosen file and renamed to it once complete, so
        // a failure leaves an existing file of that name as it was.
        const QFileInfo destino(ficheiro);
        // The temporary file must be in the destination folder, since a rename works only within
        // one file system. The X's are replaced by a unique name, and the object deletes the file
        // on each early return below.
        QTemporaryFile temporario(destino.absolutePath() + QStringLiteral("/.wk-exporta-XXXXXX.xlsx"));
        if (!temporario.open()) {
            falha(CPrinter2XLS::TargetUnwritable, temporario.errorString());
            return;
        }
        temporario.close();
        // QTemporaryFile creates files that only the owner can access. The rename keeps the
        // permissions, so without this other users could not read the exported file.
        temporario.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                  | QFileDevice::ReadOther);
        conversor->Converte(m_fileNameExcel, temporario.fileName());
        // The converter reports failure through its error number, 0 meaning success. Returning
        // here drops the temporary file and leaves the destination untouched.
        if (conversor->LastErrorNum() != 0) {
            falha(conversor->LastErrorNum(), conversor->LastErrorMessage());
            return;
        }
        // std::rename replaces an existing file in one step on POSIX systems, whereas
        // QFile::rename refuses when the target exists. The user has already agreed to the
        // replacement at this point.
        if (std::rename(QFile::encodeName(temporario.fileName()).constData(),
                        QFile::encodeName(destino.absoluteFilePath()).constData())
            != 0) {
            falha(52, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        // The file now bears the chosen name, so there is nothing left to delete under the
        // temporary one.
        temporario.setAutoRemove(false);
    }

    Dialogs::message(MessageIcon::Information, QStringLiteral("Exportação Terminada!\r") + ficheiro);
    if (frmMsgBox::Mensagem_int(QStringLiteral("Pretende abrir o ficheiro exportado?"), 1) == 1) {
        bool vaiBaseDados = false;
        Orbo::AbrirFicheiro(this, vaiBaseDados, QString(), ficheiro, QString(), QString(), 0);
    }
}

} // namespace wk
