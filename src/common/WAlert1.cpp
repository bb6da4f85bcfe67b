#include "common/WAlert1.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "platform/Dialogs.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace wk {

namespace {

// The window's layout in pixels (the design's twips divided by 15).
constexpr int kMargin = 8;
constexpr int kListWidth = 249;
constexpr int kLineHeight = 20;
constexpr int kButtonWidth = 121;
constexpr int kButtonHeight = 25;
constexpr int kGap = 7;
// What a title bar takes besides its caption: the icon and the close,
// minimise and maximise buttons some window managers draw on every dialog,
// and their margins.
constexpr int kTitleBarAllowance = 110;
constexpr double kTitlePoints = 10.0;

QFont sansSerif(double points)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

WAlert1::WAlert1(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("WAlert1"));
    setWindowIcon(Session::instance().imgIconeAplicacao);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(sansSerif(8.25));
    List1->installEventFilter(this);

    GravarG = new QPushButton(QStringLiteral("&Selecionar"), this);
    GravarG->setObjectName(QStringLiteral("GravarG"));
    GravarG->setFont(sansSerif(9.75));
    GravarG->setAutoDefault(false);

    CancelarG = new QPushButton(QStringLiteral("&Cancelar"), this);
    CancelarG->setObjectName(QStringLiteral("CancelarG"));
    CancelarG->setFont(sansSerif(9.75));
    CancelarG->setAutoDefault(false);

    connect(GravarG, &QPushButton::clicked, this, &WAlert1::choose);
    connect(List1, &QListWidget::itemDoubleClicked, this, &WAlert1::choose);
    connect(CancelarG, &QPushButton::clicked, this, &WAlert1::reject);

    setOptions({});
    EDiv::CenterForm(this);
}

void WAlert1::setOptions(const QStringList &options)
{
    List1->clear();
    List1->addItems(options);
    dispoe();
}

void WAlert1::dispoe()
{
    // As wide as designed, or wider where the question in the title bar
    // needs it, so that it is read whole; the buttons stay centred under
    // the list.
    // The window manager draws the title in a face of its own, which the
    // program cannot read: the platform's title face, bold and at least 10
    // points, stands for it.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    if (titleFont.pointSizeF() < kTitlePoints)
        titleFont.setPointSizeF(kTitlePoints);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarAllowance;
    const int listWidth = std::max(kListWidth, titleWidth - kMargin * 2);
    const int listHeight = List1->count() * kLineHeight;
    List1->setGeometry(kMargin, kMargin, listWidth, listHeight);
    const int buttonsTop = kMargin + listHeight + kGap;
    const int buttonsLeft = kMargin + (listWidth - (kButtonWidth * 2 + kGap)) / 2;
    GravarG->setGeometry(buttonsLeft, buttonsTop, kButtonWidth, kButtonHeight);
    CancelarG->setGeometry(buttonsLeft + kButtonWidth + kGap, buttonsTop, kButtonWidth, kButtonHeight);
    setFixedSize(kMargin * 2 + listWidth, buttonsTop + kButtonHeight + kMargin);
}

void WAlert1::MostraAlturaLista()
{
    Dialogs::message(MessageIcon::None, QString::number(List1->height()));
}

void WAlert1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every question starts on its first option.
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    List1->setFocus();
}

void WAlert1::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && List1)
        dispoe();
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
}

bool WAlert1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WAlert1::choose()
{
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    Session::instance().intOpcaoAlert = selected.isEmpty() ? 0 : List1->row(selected.first()) + 1;
    done(QDialog::Accepted);
}

void WAlert1::reject()
{
    Session::instance().intOpcaoAlert = 0;
    QDialog::reject();
}

} // namespace wk
