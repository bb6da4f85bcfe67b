// EDiv: keyboard, focus and window conventions.
#include "common/EDiv.h"

#include "platform/SettingsStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace wk {

namespace {

// Qt's key for a Windows virtual-key code, with the text it types.
std::pair<int, QString> qtKeyOf(int vk)
{
    // Digit and capital letter codes have the same values in Windows, ASCII and Qt, so they pass
    // through unchanged. Letters type in lower case because no Shift goes with them.
    if (vk >= '0' && vk <= '9')
        return {vk, QString(QChar(vk))};
    if (vk >= 'A' && vk <= 'Z')
        return {vk, QString(QChar(vk).toLower())};
    // Both ranges run in step, so an offset is enough: 0x74 is 4 past F1 and gives F5.
    if (vk >= 0x70 && vk <= 0x87) // F1 .. F24
        return {Qt::Key_F1 + (vk - 0x70), QString()};
    if (vk >= 0x60 && vk <= 0x69) // numeric pad digits
        return {Qt::Key_0 + (vk - 0x60), QString(QChar('0' + vk - 0x60))};
    switch (vk) {
    case 0x08: return {Qt::Key_Backspace, QStringLiteral("\b")};
    case 0x09: return {Qt::Key_Tab, QStringLiteral("\t")};
    case 0x0D: return {Qt::Key_Return, QStringLiteral("\r")};
    case 0x10: return {Qt::Key_Shift, QString()};
    case 0x11: return {Qt::Key_Control, QString()};
    case 0x12: return {Qt::Key_Alt, QString()};
    case 0x1B: return {Qt::Key_Escape, QStringLiteral("\x1b")};
    case 0x20: return {Qt::Key_Space, QStringLiteral(" ")};
    case 0x21: return {Qt::Key_PageUp, QString()};
    case 0x22: return {Qt::Key_PageDown, QString()};
    case 0x23: return {Qt::Key_End, QString()};
    case 0x24: return {Qt::Key_Home, QString()};
    case 0x25: return {Qt::Key_Left, QString()};
    case 0x26: return {Qt::Key_Up, QString()};
    case 0x27: return {Qt::Key_Right, QString()};
    case 0x28: return {Qt::Key_Down, QString()};
    case 0x2D: return {Qt::Key_Insert, QString()};
    case 0x2E: return {Qt::Key_Delete, QString()};
    // Codes without an entry are still posted by MandaTeclas, as an unknown key with no text.
    default: return {Qt::Key_unknown, QString()};
    }
}

// Queues a key press and release to the focused control, as typed input is.
void postKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // Without a focused control the active window gets the keys; with neither, they are dropped
    // silently.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    // postEvent takes ownership of the events, so they must come from new and not be deleted here.
    // They arrive when the event loop next runs, after the caller has moved on.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

void TeclaTab()
{
    postKey(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
}

void TeclaShiftTab()
{
    // Qt reports Shift+Tab as Key_Backtab, which moves the focus backwards.
    postKey(Qt::Key_Backtab, Qt::ShiftModifier, QString());
}

// A static local, empty until set, gives the whole program one picker. The reference lets the
// setter replace it in place; esperaHook works the same way.
EDiv::RecipientPicker &recipientPicker()
{
    static EDiv::RecipientPicker picker;
    return picker;
}

EDiv::EsperaHook &esperaHook()
{
    static EDiv::EsperaHook hook;
    return hook;
}

} // namespace

// KeyAscii is both input and result, and 0 means the key was consumed. With Tag "1", Enter moves
// to the next control and Escape to the previous one; with another Tag both codes stay as they
// are.
void EDiv::ControlEnter(int &KeyAscii, const QString &Tag)
{
    if (KeyAscii == 39) {
        KeyAscii = 96;
        // Returns at once because the switch below would turn the new 96 into 0.
        return;
    }
    switch (KeyAscii) {
    case 126: // tilde
    case 94:  // circumflex
    case 96:  // grave accent
    case 180: // acute accent
    case 168: // diaeresis
        KeyAscii = 0;
        break;
    default:
        break;
    }
    if ((KeyAscii == 13 || KeyAscii == 27) && Tag == QLatin1String("1")) {
        if (KeyAscii == 13)
            TeclaTab();
        else
            TeclaShiftTab();
        KeyAscii = 0;
    }
}

// Focus comes before the selection, with pending events handled between them, so that handlers of
// the focus change run first. Other kinds of control only receive the focus. processEvents can run
// unrelated handlers, and hWnd must still exist after each call.
void EDiv::Sel(QWidget *hWnd)
{
    if (!hWnd)
        return;
    QCoreApplication::processEvents();
    hWnd->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    if (auto *edit = qobject_cast<QLineEdit *>(hWnd))
        edit->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(hWnd))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(hWnd))
        plain->selectAll();
    QCoreApplication::processEvents();
}

void EDiv::RowListview(QAbstractItemView *hWnd)
{
    if (hWnd)
        hWnd->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Key is a virtual-key code, not a character: 65 types "a", but 97 is the numeric pad's 1.
void EDiv::MandaTeclas(int Key)
{
    if (Key < 0 || Key > 255)
        throw std::out_of_range("EDiv::MandaTeclas: key code out of range");
    const auto [key, text] = qtKeyOf(Key);
    postKey(key, Qt::NoModifier, text);
}

void EDiv::CenterForm(QWidget *FormX, QWidget *ParentForm)
{
    if (!FormX)
        return;
    const QSize size = FormX->frameGeometry().size();
    if (!ParentForm) {
        QScreen *screen = FormX->screen() ? FormX->screen() : QGuiApplication::primaryScreen();
        // This is the full screen, including space taken by a taskbar. Adding area.x() and
        // area.y() keeps the form on its own screen when several are joined.
        const QRect area = screen->geometry();
        FormX->move(area.x() + area.width() / 2 - size.width() / 2,
                    area.y() + area.height() / 2 - size.height() / 2);
        return;
    }
    const QRect parent = ParentForm->frameGeometry();
    // A form larger than its parent lines up with the parent's edge so its top and left do not
    // fall outside it. Otherwise the centres meet: a parent at 100, 800 wide, puts a form 300 wide
    // at 400 - 150 + 100 = 350. Each direction is decided separately.
    const int top = size.height() > parent.height()
        ? parent.top()
        : parent.height() / 2 - size.height() / 2 + parent.top();
    const int left = size.width() > parent.width()
        ? parent.left()
        : parent.width() / 2 - size.width() / 2 + parent.left();
    FormX->move(left, top);
}

void EDiv::FormAlwaysOnTop(QWidget *mForm)
{
    if (!mForm)
        return;
    // The object name selects the settings section, so forms sharing a name share a position.
    // Missing values read as 0.
    const QString section = mForm->objectName();
    const long x = SettingsStore::value(SettingsStore::kProgramArea, section, QStringLiteral("X"),
                                        QStringLiteral("0")).toLong();
    const long y = SettingsStore::value(SettingsStore::kProgramArea, section, QStringLiteral("Y"),
                                        QStringLiteral("0")).toLong();
    // Twips per pixel, rounded to a whole number first (15 on a 96-dpi screen).
    const long perPixelX = qMax(1L, qRound(1440.0 / mForm->logicalDpiX()) * 1L);
    // The lower bound of 1 keeps the divisions below from dividing by zero on extreme resolutions.
    // At 96 dpi a stored 3000 becomes 3000 / 15 = 200 pixels.
    const long perPixelY = qMax(1L, qRound(1440.0 / mForm->logicalDpiY()) * 1L);
    // Qt hides a window when its flags change, so a form already on screen needs showing again
    // afterwards.
    mForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    mForm->move(int(x / perPixelX), int(y / perPixelY));
}

void EDiv::EnableFrame(QWidget *frmForm, QWidget *fraFrame, bool blnValue)
{
    if (!frmForm || !fraFrame)
        return;
    const QList<QWidget *> controls = frmForm->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // Tag "0" exempts a control, which keeps its current state.
        if (control->property("Tag").toString() == QLatin1String("0"))
            continue;
        // Only direct children of the frame are switched; deeper ones follow their parent through
        // Qt, even those with Tag "0". The frame's own state is untouched.
        if (control->parentWidget() == fraFrame)
            control->setEnabled(blnValue);
    }
}

bool EDiv::ISDesign()
{
    return false;
}

// An installed hook replaces the wait entirely and also receives zero or negative values. Without
// one, the calling thread sleeps, and on the GUI thread nothing repaints or responds meanwhile.
void EDiv::Espera(int NSec)
{
    if (const EsperaHook &hook = esperaHook()) {
        hook(NSec);
        return;
    }
    if (NSec <= 0)
        return;
    std::this_thread::sleep_for(std::chrono::seconds(NSec));
}

// Passing an empty hook brings the real sleep back.
void EDiv::setEsperaHook(EsperaHook hook)
{
    esperaHook() = std::move(hook);
}

// Leaves the screen resolution alone; both arguments are ignored.
void EDiv::MudaResolucao(long Comprimento, long Altura)
{
    Q_UNUSED(Comprimento);
    Q_UNUSED(Altura);
}

QString EDiv::BrowseForOutLookContacts(bool blnTabelaCliFor)
{
    // The recipient picker belongs to the printing and mail windows, which
    // install it here when they are built.
    const RecipientPicker &picker = recipientPicker();
    // With no picker installed the result is empty, just as if no recipient had been given.
    return picker ? picker(blnTabelaCliFor) : QString();
}

// The latest picker replaces the earlier one for the whole program. Whatever it captures must live
// as long as it stays installed.
void EDiv::setRecipientPicker(RecipientPicker picker)
{
    recipientPicker() = std::move(picker);
}

} // namespace wk
