#include "print/frmPrintDlg.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "platform/Dialogs.h"
#include "platform/PointerGuard.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>

namespace wk {

const QString frmPrintDlg::kCaption = QStringLiteral("Impressoras Disponíveis");
const QString frmPrintDlg::kSeccao = QStringLiteral("Impressoras");
const QString frmPrintDlg::kChave = QStringLiteral("Padrao");

namespace {

QPointer<frmPrintDlg> &loaded()
{
    static QPointer<frmPrintDlg> window;
    return window;
}

std::function<QStringList()> &listaHook()
{
    static std::function<QStringList()> hook;
    return hook;
}

QRect twips(int left, int top, int width, int height)
{
    return {Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height)};
}

} // namespace

frmPrintDlg::frmPrintDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPrintDlg"));
    setWindowTitle(kCaption);
    setFixedSize(Twips::toPixels(6150), Twips::toPixels(3870));

    lstLista = new QListWidget(this);
    lstLista->setObjectName(QStringLiteral("lstLista"));
    lstLista->setGeometry(twips(120, 120, 5895, 2535));
    lstLista->setSortingEnabled(true);
    QFont listFont(QStringLiteral("MS Sans Serif"));
    listFont.setPointSizeF(9.75);
    lstLista->setFont(listFont);
    QPalette yellow = lstLista->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 192));
    lstLista->setPalette(yellow);

    cmdSelecionar = new QPushButton(QStringLiteral("&Selecionar Impressora"), this);
    cmdSelecionar->setObjectName(QStringLiteral("cmdSelecionar"));
    cmdSelecionar->setGeometry(twips(1920, 3120, 2295, 495));
    QFont bold = cmdSelecionar->font();
    bold.setBold(true);
    cmdSelecionar->setFont(bold);
    cmdSelecionar->setDefault(true);
    cmdSelecionar->setAutoDefault(true);
    connect(cmdSelecionar, &QPushButton::clicked, this, &frmPrintDlg::cmdSelecionar_Click);

    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(twips(4320, 3120, 1695, 495));
    cmdCancelar->setAutoDefault(false);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmPrintDlg::cmdCancelar_Click);

    Form_Load();
}

frmPrintDlg &frmPrintDlg::instance()
{
    if (!loaded())
        loaded() = new frmPrintDlg;
    return *loaded();
}

bool frmPrintDlg::isLoaded()
{
    return !loaded().isNull();
}

void frmPrintDlg::Unload()
{
    if (frmPrintDlg *window = loaded().data()) {
        loaded() = nullptr;
        window->hide();
        window->deleteLater();
    }
}

bool frmPrintDlg::ShowPrinters()
{
    QCoreApplication::processEvents();
    frmPrintDlg &window = instance();
    window.m_resultado = false;
    Dialogs::exec(window);
    QCoreApplication::processEvents();
    window.hide();
    return window.m_resultado;
}

void frmPrintDlg::setListaImpressoras(std::function<QStringList()> lista)
{
    listaHook() = std::move(lista);
}

QString frmPrintDlg::ImpressoraPadrao()
{
    const QString propria = SettingsStore::value(SettingsStore::kProgramArea, kSeccao, kChave);
    if (!propria.trimmed().isEmpty())
        return propria;
    return QPrinterInfo::defaultPrinterName();
}

void frmPrintDlg::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    CarregarImpressoras();
}

void frmPrintDlg::CarregarImpressoras()
{
    lstLista->clear();
    const QStringList nomes = listaHook() ? listaHook()() : QPrinterInfo::availablePrinterNames();
    for (const QString &nome : nomes) {
        if (!nome.trimmed().isEmpty())
            lstLista->addItem(nome);
    }
    if (lstLista->count() == 0)
        return;
    const QString padrao = ImpressoraPadrao();
    int escolhida = lstLista->count() - 1;
    for (int i = 0; i < lstLista->count(); ++i) {
        if (lstLista->item(i)->text().compare(padrao, Qt::CaseInsensitive) == 0) {
            escolhida = i;
            break;
        }
    }
    lstLista->setCurrentRow(escolhida);
}

void frmPrintDlg::cmdSelecionar_Click()
{
    {
        const PointerGuard hourglass(Qt::WaitCursor);
        if (QListWidgetItem *item = lstLista->currentItem())
            SettingsStore::setValue(SettingsStore::kProgramArea, kSeccao, kChave, item->text());
        m_resultado = true;
    }
    accept();
}

void frmPrintDlg::cmdCancelar_Click()
{
    reject();
}

void frmPrintDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        BackgroundPicture::sendToBack();
}

} // namespace wk
