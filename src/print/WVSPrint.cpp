#include "print/WVSPrint.h"

#include "common/Twips.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "print/CPrinter2XLS.h"
#include "print/PrintControl.h"
#include "print/WVSExportPDF.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace wk {

namespace {

struct ZoomEntry
{
    const char16_t *text;
    int mode;
};

constexpr ZoomEntry kZoom[] = {
    {u"Página Inteira", PrintControl::WholePage},
    {u"Duas Páginas", PrintControl::TwoPages},
    {u"Red. Várias Pags.", PrintControl::SeveralPages},
    {u"Tamanho Real", PrintControl::ActualSize},
};

} // namespace

WVSPrint::WVSPrint(QWidget *parent)
    : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("WVSPrint"));

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    cmdExportarPDF = ToolBar->addAction(QStringLiteral("Exportar para PDF"));
    cmdExportarPDF->setObjectName(QStringLiteral("cmdExportarPDF"));
    cmdExportarPDF->setToolTip(QStringLiteral("Exportar para PDF"));
    connect(cmdExportarPDF, &QAction::triggered, this, &WVSPrint::ExportarPDF);
    cmdExportarExcel = ToolBar->addAction(QStringLiteral("Exportar para Excel"));
    cmdExportarExcel->setObjectName(QStringLiteral("cmdExportarExcel"));
    cmdExportarExcel->setToolTip(QStringLiteral("Exportar para Excel"));
    connect(cmdExportarExcel, &QAction::triggered, this, &WVSPrint::ExportExcel);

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
    connect(cmbZoom, &QComboBox::activated, this, &WVSPrint::cmbZoom_Click);

    VP = new PrintControl(this);
    VP->setObjectName(QStringLiteral("VP"));
    connect(VP, &PrintControl::zoomModeChanged, this, &WVSPrint::sincronizaZoom);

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
    sincronizaZoom();
}

WVSPrint::~WVSPrint() = default;

void WVSPrint::Show(qint16 modal)
{
    if (modal == 1)
        Dialogs::exec(*this);
    else
        show();
}

void WVSPrint::FileNameExcel(const QString &path)
{
    m_fileNameExcel = path;
}

QString WVSPrint::fileNameExcel() const
{
    return m_fileNameExcel;
}

void WVSPrint::sincronizaZoom()
{
    const int mode = VP->zoomMode();
    int index = 3;
    for (int i = 0; i < 3; ++i)
        if (kZoom[i].mode == mode)
            index = i;
    const QSignalBlocker blocker(cmbZoom);
    cmbZoom->setCurrentIndex(index);
}

void WVSPrint::cmbZoom_Click(int index)
{
    if (index >= 0 && index < cmbZoom->count())
        VP->setZoomMode(cmbZoom->itemData(index).toInt());
}

void WVSPrint::ExportarPDF()
{
    WVSExportPDF::ShowExport(VP);
}

void WVSPrint::ExportExcel()
{
    QFileDialog dialog(this, QStringLiteral("Indique a Localização do Ficheiro a Exportar:"));
    dialog.setObjectName(QStringLiteral("digFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Ficheiros Excel (*.xlsx)"));
    if (Dialogs::exec(dialog) != QDialog::Accepted)
        return;
    const QString ficheiro = dialog.selectedFiles().value(0);
    if (ficheiro.isEmpty())
        return;
    if (QFile::exists(ficheiro))
        QFile::remove(ficheiro);
    repaint();
    QApplication::processEvents();

    CPrinter2XLS conversor;
    {
        const WaitCursor wait;
        conversor.Converte(m_fileNameExcel, ficheiro);
    }
    if (conversor.LastErrorNum() != 0)
        Dialogs::message(MessageIcon::Critical,
                         QStringLiteral("Ocorreu um erro ao tentar converter a listagem!\r")
                             + QString::number(conversor.LastErrorNum()) + QStringLiteral(" - ")
                             + conversor.LastErrorMessage());
}

} // namespace wk
