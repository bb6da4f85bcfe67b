// Windows a user can read: every caption (label, check box, option button,
// push button, column header) and every cell of a list fits its control, a
// label shows no "&" of its own, every box stands whole inside the control
// that holds it, and no text is drawn in a colour that vanishes on its
// background, in every window the menus open through the access gate and in
// every dialog those windows open; every window carries the program's icon.
// Every message box they put up is as wide as its title needs in the title
// bar; the listings they print to the screen keep the texts of one line
// apart. The windows are shown with the program's own start-up appearance
// (ProgramAppearance: the designed face and its stand-in as fontconfig finds
// it), on both engines.
#include "agency/DocumentoAgenciaTestEnv.h"

#include "agency/AgencyForms.h"
#include "provisions/ProvisionsForms.h"
#include "provisions/frmMovGenerosFecha.h"
#include "provisions/frmMovProGeneros.h"
#include "agency/frmAbout.h"
#include "agency/frmMovNaviosOBS.h"
#include "agency/frmMovNavlorFecha.h"
#include "addresses/frmMoradas.h"
#include "addresses/frmTabPostalRuas.h"
#include "app/ProgramAppearance.h"
#include "common/Session.h"
#include "common/WAlert1.h"
#include "common/frmPassword.h"
#include "exchange/frmComNetMandaFicheiros.h"
#include "exchange/frmComNet_ALERT.h"
#include "exchange/frmTarvoComNet_Exporta.h"
#include "platform/DialogHost.h"
#include "platform/Dialogs.h"
#include "platform/MessageBoxWindow.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "print/PrintControl.h"
#include "print/PrintPage.h"
#include "print/WVSExportPDF.h"
#include "print/WVSPrint.h"
#include "print/frmPrintDlg.h"
#include "session/GatedForms.h"
#include "session/frmAcessos.h"
#include "session/frmLogin.h"
#include "session/frmSelEmpresa.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <cmath>
#include <functional>
#include <map>

namespace wk {
namespace {

// The caption as drawn: without the "&" of its access key, "&&" as "&".
QString shown(const QString &caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        text += caption.at(i);
    }
    return text;
}

// Whether a label without a buddy would draw an "&" of an access key: it
// draws one only when it has a buddy to take the key to.
bool showsAmpersand(const QLabel &label)
{
    if (label.buddy() || label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())))
        return false;
    const QString text = label.text();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i) == u'&' && !text.at(i + 1).isSpace())
            return true;
    return false;
}

// The width a window's title bar takes for the title whole: the title in the
// application's font (standing in for the title bar's own), bold as title
// bars draw it, beside the bar's icon and its three buttons, each a square of
// the bar's height and the spacing around it.
int titleBarNeeds(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 4 * (metrics.height() + 16);
}

// Whether the control draws a box: a frame, a group's, a text box's.
bool drawsBox(const QWidget *w)
{
    if (auto *frame = qobject_cast<const QFrame *>(w))
        return frame->frameShape() != QFrame::NoFrame;
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return line->hasFrame();
    return qobject_cast<const QGroupBox *>(w) || qobject_cast<const QComboBox *>(w);
}

int widest(const QFontMetrics &metrics, const QString &text)
{
    int width = 0;
    for (const QString &line : text.split(u'\n'))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// Whether the control is on show in its window: no ancestor hidden, but for
// the pages of a tab control or a stack (all of them are looked at), and
// some part of it inside the window (carriers laid below the visible area
// are not).
bool onShow(const QWidget *control, const QWidget *window)
{
    for (const QWidget *w = control; w && w != window; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return false;
    if (control->width() <= 0 || control->height() <= 0)
        return false;
    const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
    return inWindow.intersects(window->rect());
}

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

double luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a label is drawn on: its own background when it fills it, else
// the nearest ancestor's that does, else the window's.
QColor background(const QWidget *label)
{
    for (const QWidget *w = label; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(QPalette::Active, w->backgroundRole());
    return label->palette().color(QPalette::Active, QPalette::Window);
}

// What is wrong with the captions of one window, one line a fault: the
// window, the control, the text, and the pixels it needs against those it has.
QStringList faultsOf(QWidget &window)
{
    QStringList faults;
    const QString where = window.windowTitle().isEmpty() ? nameOf(&window) : window.windowTitle();
    const auto fault = [&](const QWidget *w, const QString &what, const QString &text, int needs, int has) {
        faults << QStringLiteral("%1 > %2 (%3) \"%4\": needs %5 px, has %6")
                      .arg(where, nameOf(w), what, text)
                      .arg(needs)
                      .arg(has);
    };
    window.ensurePolished();
    // The window, when the screen can hold it, stands whole on its screen.
    if (const QScreen *screen = window.screen(); screen && window.isWindow()
        && window.frameGeometry().width() <= screen->availableGeometry().width()
        && window.frameGeometry().height() <= screen->availableGeometry().height()
        && !screen->availableGeometry().contains(window.frameGeometry()))
        faults << QStringLiteral("%1: the window (%2,%3 %4x%5) goes past its screen's edge (%6x%7)")
                      .arg(where)
                      .arg(window.frameGeometry().x())
                      .arg(window.frameGeometry().y())
                      .arg(window.frameGeometry().width())
                      .arg(window.frameGeometry().height())
                      .arg(screen->availableGeometry().width())
                      .arg(screen->availableGeometry().height());
    // A window's title stands whole in its title bar.
    if (window.isWindow() && !window.windowTitle().isEmpty()
        && titleBarNeeds(window.windowTitle()) > window.frameGeometry().width())
        faults << QStringLiteral("%1: the window's title needs %2 px, the window has %3")
                      .arg(where)
                      .arg(titleBarNeeds(window.windowTitle()))
                      .arg(window.frameGeometry().width());
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (!onShow(w, &window))
            continue;
        w->ensurePolished();
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().trimmed().isEmpty())
                continue;
            if (label->wordWrap()) {
                const int needs = label->heightForWidth(label->width());
                if (needs > label->height())
                    fault(label, QStringLiteral("height"), label->text(), needs, label->height());
            } else {
                const QSize needs = label->sizeHint();
                if (needs.width() > label->width())
                    fault(label, QStringLiteral("width"), label->text(), needs.width(), label->width());
            }
            if (showsAmpersand(*label))
                faults << QStringLiteral("%1 > %2 \"%3\": shows its \"&\" (no buddy takes the key)")
                              .arg(where, nameOf(label), label->text());
            const QColor ink = label->palette().color(QPalette::Active, label->foregroundRole());
            if (label->isEnabled() && contrast(ink, background(label)) < 3.0)
                faults << QStringLiteral("%1 > %2 \"%3\": %4 on %5 cannot be read")
                              .arg(where, nameOf(label), label->text(), ink.name(), background(label).name());
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *box = static_cast<QAbstractButton *>(w);
            if (!box->text().isEmpty() && box->sizeHint().width() > box->width())
                fault(box, QStringLiteral("width"), box->text(), box->sizeHint().width(), box->width());
        } else if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w)) {
            auto *button = static_cast<QAbstractButton *>(w);
            if (button->text().isEmpty())
                continue;
            // The caption stands inside the button's frame.
            const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            int needs = widest(button->fontMetrics(), shown(button->text())) + 2 * frame;
            if (!button->icon().isNull())
                needs += button->iconSize().width() + 4;
            if (needs > button->width())
                fault(button, QStringLiteral("width"), button->text(), needs, button->width());
            // The button stands whole inside its window.
            const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
            if (!window.rect().contains(inWindow))
                fault(button, QStringLiteral("past the window's edge"), button->text(), inWindow.right() + 1,
                      window.width());
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            const int arrow = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
            for (int logical = 0; logical < header->count(); ++logical) {
                if (header->isSectionHidden(logical) || header->sectionSize(logical) == 0)
                    continue;
                const QString text = header->model()->headerData(logical, header->orientation()).toString();
                if (text.isEmpty())
                    continue;
                int needs = widest(header->fontMetrics(), text) + 2 * margin;
                if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
                    needs += arrow + margin;
                if (needs > header->sectionSize(logical))
                    fault(header, QStringLiteral("column %1").arg(logical), text, needs, header->sectionSize(logical));
            }
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w);
                   view && (qobject_cast<QTreeView *>(w) || qobject_cast<QTableView *>(w))) {
            // The cells of the rows in the list's first screens: each text
            // whole in its column, as the list's delegate draws it.
            const QAbstractItemModel *model = view->model();
            for (int row = 0; model && row < std::min(model->rowCount(), 100); ++row)
                for (int column = 0; column < model->columnCount(); ++column) {
                    const QModelIndex index = model->index(row, column);
                    const QString text = index.data().toString();
                    const QRect cell = view->visualRect(index);
                    if (text.isEmpty() || cell.width() <= 0)
                        continue;
                    const int needs = view->sizeHintForIndex(index).width();
                    if (needs > cell.width())
                        fault(view, QStringLiteral("row %1, column %2").arg(row).arg(column), text, needs,
                              cell.width());
                }
        }
        // A box stands whole inside the control that holds it, so that its
        // edges are drawn (but for what a scrolled area moves).
        QWidget *holder = w->parentWidget();
        if (drawsBox(w) && w->isVisible() && holder && w != &window && !qobject_cast<QAbstractScrollArea *>(holder->parentWidget())
            && !holder->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 > %2: the box (%3,%4 %5x%6) goes past %7 (%8x%9)")
                          .arg(where, nameOf(w))
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(nameOf(holder))
                          .arg(holder->width())
                          .arg(holder->height());
    }
    return faults;
}

// What is wrong with a message box's title: the box narrower than the title
// bar needs to show it whole.
QStringList titleFaultsOf(const QWidget &box)
{
    const int needs = titleBarNeeds(box.windowTitle());
    if (needs <= box.width())
        return {};
    return {QStringLiteral("message box \"%1\" titled \"%2\": the title needs %3 px, the box has %4")
                .arg(box.property("text").toString(), box.windowTitle())
                .arg(needs)
                .arg(box.width())};
}

// What is wrong with the pages a preview shows: two texts of one printed line
// nearer each other than a space of the larger of their faces (or over one
// another).
QStringList crowdingOf(const QString &where, const PrintControl &vp)
{
    QStringList faults;
    for (int number = 1; number <= vp.pageCount(); ++number) {
        struct Span
        {
            double left, right, space;
            QString text;
        };
        std::map<long long, QList<Span>> lines; // by baseline, in hundredths of a twip
        for (const PrintItem &item : vp.page(number).items) {
            if (item.kind != PrintItem::Kind::Text)
                continue;
            QFont font(item.font.name);
            font.setPointSizeF(item.font.size);
            font.setBold(item.font.bold);
            font.setItalic(item.font.italic);
            // Twips: a point is 20 of them.
            const double space = QFontMetricsF(font).horizontalAdvance(u' ') * 72.0 / QFontMetricsF(font).fontDpi() * 20;
            for (const PrintTextLine &line : item.lines)
                if (!line.text.trimmed().isEmpty())
                    lines[std::llround(line.baseline.y() * 100)].append(
                        {line.baseline.x(), line.baseline.x() + line.width, space, line.text});
        }
        for (auto &[baseline, spans] : lines) {
            std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.left < b.left; });
            for (qsizetype i = 1; i < spans.size(); ++i) {
                const Span &before = spans.at(i - 1), &after = spans.at(i);
                const double gap = after.left - before.right;
                if (gap < std::max(before.space, after.space))
                    faults << QStringLiteral("%1, page %2: \"%3\" and \"%4\" %5 mm apart")
                                  .arg(where)
                                  .arg(number)
                                  .arg(before.text, after.text)
                                  .arg(gap / 56.7, 0, 'f', 2);
            }
        }
    }
    return faults;
}

// A caption that closes the window it stands on: the walk leaves it alone.
bool closes(const QAbstractButton &button)
{
    static const QStringList captions{QStringLiteral("Fechar"), QStringLiteral("Cancelar"), QStringLiteral("Sair"),
                                      QStringLiteral("Sair Processo")};
    return captions.contains(shown(button.text()).trimmed(), Qt::CaseInsensitive);
}

// Shows every window and dialog put before it, looks at it, and presses its
// buttons (but those that close it) to reach the dialogs it opens, two levels
// deep. Message boxes are answered as Escape answers them; every dialog is
// left without a choice.
class Walk : public DialogHost
{
public:
    Walk() : m_previous(Dialogs::host()) { Dialogs::setHost(this); }
    ~Walk() override { Dialogs::setHost(m_previous); }
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

    // The box the program would show, looked at (its title too), then
    // answered as Escape answers it.
    MessageAnswer message(const MessageRequest &request) override
    {
        MessageBoxWindow box(request);
        box.show();
        QApplication::processEvents();
        look(box);
        m_faults += titleFaultsOf(box);
        m_titles << box.windowTitle();
        box.hide();
        return request.escapeAnswer();
    }

    int execDialog(QDialog &dialog) override
    {
        dialog.show();
        QApplication::processEvents();
        // The listings' choice of output: looked at, and the screen chosen,
        // so that the walk reaches the previews of the listings.
        if (auto *choice = qobject_cast<WAlert1 *>(&dialog);
            choice && dialog.windowTitle() == QLatin1String("Tipo de Listagem?")) {
            look(dialog);
            choice->List1->setCurrentRow(0);
            choice->GravarG->click();
            QApplication::processEvents();
            const int result = dialog.result();
            dialog.hide();
            return result;
        }
        visit(dialog);
        dialog.hide();
        return QDialog::Rejected;
    }

    // Looks at the window and walks its buttons.
    void visit(QWidget &window)
    {
        look(window);
        if (m_depth >= 2)
            return;
        ++m_depth;
        QList<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton *b : window.findChildren<QAbstractButton *>())
            if (!closes(*b) && !qobject_cast<QCheckBox *>(b) && !qobject_cast<QRadioButton *>(b))
                buttons << b;
        QPointer<QWidget> alive(&window);
        for (const QPointer<QAbstractButton> &b : buttons) {
            if (!alive || !b || !b->isEnabled() || !onShow(b, &window) || !window.isVisible())
                continue;
            const QList<QWidget *> before = QApplication::topLevelWidgets();
            b->click();
            QApplication::processEvents();
            // Windows that open without waiting (not through the dialog
            // layer): looked at, then closed.
            for (QWidget *opened : QApplication::topLevelWidgets())
                if (!before.contains(opened) && opened->isVisible() && !qobject_cast<QDialog *>(opened)) {
                    look(*opened);
                    opened->close();
                }
        }
        --m_depth;
    }

    const QStringList &faults() const { return m_faults; }
    const QStringList &seen() const { return m_seen; }
    // The titles of the message boxes put up.
    const QStringList &titles() const { return m_titles; }

    // Looks at the window without pressing anything.
    void look(QWidget &window)
    {
        m_seen << nameOf(&window);
        m_faults += faultsOf(window);
        if (auto *preview = qobject_cast<WVSPrint *>(&window); preview && preview->VP)
            m_faults += crowdingOf(preview->windowTitle() + u' ' + preview->VP->docName(), *preview->VP);
        if (window.windowIcon().cacheKey() != QApplication::windowIcon().cacheKey())
            m_faults << QStringLiteral("%1: not the program's icon").arg(nameOf(&window));
    }

private:
    DialogHost *m_previous;
    int m_depth = 0;
    QStringList m_faults;
    QStringList m_seen;
    QStringList m_titles;
};

class WindowsReadableTest : public DocumentoAgenciaTestEnv
{
protected:
    static void SetUpTestSuite() { ProgramAppearance::apply(); }

    void SetUp() override
    {
        DocumentoAgenciaTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        AgencyForms::install();
        ProvisionsForms::install();
        // The company selection hands its own icon, the program's, on to
        // the session, which the forms take.
        Session::instance().imgIconeAplicacao = QApplication::windowIcon();
    }

    void TearDown() override
    {
        Session::instance().imgIconeAplicacao = QIcon();
        DocumentoAgenciaTestEnv::TearDown();
    }
};

TEST_P(WindowsReadableTest, EveryGatedWindowAndTheDialogsItOpensKeepTheirCaptionsWhole)
{
    Walk walk;
    for (const GatedForms::Entry &entry : GatedForms::all()) {
        SCOPED_TRACE(entry.name.toStdString());
        // Some forms unload themselves when closed.
        QPointer<QWidget> form(GatedForms::create(entry.name));
        ASSERT_NE(form, nullptr);
        form->show();
        QApplication::processEvents();
        if (!form || !form->isVisible()) {
            delete form.data();
            continue;
        }
        // A shipowner and a ship named, so that the document's buttons reach
        // their dialogs.
        for (QLineEdit *box : form->findChildren<QLineEdit *>()) {
            if (box->objectName() == QLatin1String("txtCliente"))
                box->setText(QStringLiteral("A1"));
            else if (box->objectName() == QLatin1String("txtNavio"))
                box->setText(QStringLiteral("00001"));
        }
        walk.visit(*form);
        if (form)
            form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete form.data();
    }
    // The walk got as far as the dialogs behind the buttons: the searches,
    // the document's line dialog, the ship ledger's entry, the print preview
    // and its find dialog.
    EXPECT_THAT(walk.seen(),
                ::testing::IsSupersetOf({QStringLiteral("WPesquisaNOVA"), QStringLiteral("frmMovNavlorLanc"),
                                         QStringLiteral("frmMovNaviosLanc"), QStringLiteral("WVSPrint"),
                                         QStringLiteral("WVSFind")}));
    EXPECT_TRUE(walk.faults().isEmpty()) << walk.faults().join(u'\n').toStdString();
}

TEST_P(WindowsReadableTest, TheSessionsWindowsAndTheOtherDialogsKeepTheirCaptionsWhole)
{
    // The windows the walk does not reach through the gated forms' buttons:
    // the company selection and the login (log-off), the menus' own windows
    // (the About box, the printers, the users' rights), the document's
    // closing, the ship ledger's description editor, the address books, the
    // export form, the password prompt.
    // Modal ones open through the dialog layer, which walks them.
    const auto walkOwn = [](Walk &walk, QWidget *window) {
        QPointer<QWidget> alive(window);
        window->show();
        QApplication::processEvents();
        walk.visit(*window);
        if (alive)
            alive->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete alive.data();
    };
    // The company selection and the login come last: they close the
    // session's connections.
    const QList<std::pair<QString, std::function<void(Walk &)>>> openings{
        {QStringLiteral("frmAbout"),
         [](Walk &) {
             frmAbout about;
             Dialogs::exec(about);
         }},
        {QStringLiteral("frmPrintDlg"),
         [](Walk &) {
             frmPrintDlg::ShowPrinters();
             frmPrintDlg::Unload();
         }},
        {QStringLiteral("frmAcessos"),
         [](Walk &) {
             frmAcessos &acessos = frmAcessos::instance();
             ASSERT_TRUE(acessos.CriaTodososAcessos(QStringLiteral("05")));
             acessos.setUtilizador(QStringLiteral("05"));
             acessos.ShowForm();
         }},
        {QStringLiteral("frmMovNavlorFecha"),
         [](Walk &) {
             frmMovNavlorFecha fecho;
             Dialogs::exec(fecho);
         }},
        {QStringLiteral("frmMovNaviosOBS"),
         [](Walk &) {
             frmMovNaviosOBS editor;
             Dialogs::exec(editor);
         }},
        // The address books (their buttons reach the editor and its
        // pickers) and the street picker of a postal code with two streets.
        {QStringLiteral("frmClientesMoradas"),
         [](Walk &) {
             frmMoradas::Carregar(frmMoradas::Tipo::Cliente, QStringLiteral("A1"));
             frmMoradas::Carregar(frmMoradas::Tipo::Fornecedor, QStringLiteral("A1"));
         }},
        {QStringLiteral("frmTabPostalRuas"),
         [this](Walk &) {
             for (const char *rua : {"Rua do Cais", "Travessa do Cais"})
                 ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO TabPostal (Codigo, Descricao, Rua) "
                                                              "VALUES (?, ?, ?)"),
                                               {QStringLiteral("2000-001"), QStringLiteral("SANTARÉM"),
                                                QString::fromUtf8(rua)}))
                     << company().lastError().description().toStdString();
             frmTabPostalRuas::AbreRuas(QStringLiteral("2000-001"));
         }},
        // The export form, handed a request for a network code (9000), which
        // passes its checks whatever the company holds; the walk presses its
        // Exportar.
        {QStringLiteral("frmTarvoComNet_Exporta"),
         [](Walk &) {
             PrintExchange::Documento pedido;
             pedido.strTipoTransac = QStringLiteral("9000");
             EXPECT_EQ(frmTarvoComNet_Exporta::Exporta_Documento(pedido), VerificacaoExportacao::Recusa::Nenhuma);
         }},
        // The file exchange form in send mode: its lookups, the remarks
        // picker and the file dialog.
        {QStringLiteral("frmComNetMandaFicheiros"), [](Walk &) { frmComNetMandaFicheiros::Mostrar(); }},
        // The export form over a document, its path in a deep folder: the
        // form, grown by the path, still stands whole on the screen.
        {QStringLiteral("WVSExportPDF"),
         [](Walk &) {
             SettingsStore::setValue(
                 SettingsStore::kProgramArea, QStringLiteral("Exporta"), QStringLiteral("ExportaPDF"),
                 QStringLiteral("/home/utilizador/Documentos da Agência de Navegação/Listagens de Movimentos de 2026/"));
             PrintControl documento;
             documento.setDocName(QStringLiteral("Balancete de Navios"));
             WVSExportPDF::ShowExport(&documento);
         }},
        // The provisions guide's dialogs: a line of the guide, and the
        // closing and printing.
        {QStringLiteral("frmMovProGeneros"),
         [](Walk &) {
             frmMovProGeneros linha({QStringLiteral("00000001"), QStringLiteral("A1"), QDate(2026, 3, 15)}, true);
             Dialogs::exec(linha);
         }},
        {QStringLiteral("frmMovGenerosFecha"),
         [](Walk &) {
             frmMovGenerosFecha fecho({QStringLiteral("00000001"), QStringLiteral("A1"), QDate(2026, 3, 15)});
             Dialogs::exec(fecho);
         }},
        // The exchange's warning at the back of a main window's document
        // area.
        {QStringLiteral("frmComNet_ALERT"),
         [](Walk &walk) {
             QWidget principal;
             auto *area = new QMdiArea(&principal);
             area->resize(1000, 700);
             principal.resize(1000, 700);
             principal.show();
             frmComNet_ALERT::setMainWindow([&principal]() -> QWidget * { return &principal; });
             if (frmComNet_ALERT *alerta = frmComNet_ALERT::Mostra()) {
                 QApplication::processEvents();
                 walk.look(*alerta);
             }
             frmComNet_ALERT::Descarrega();
             frmComNet_ALERT::setMainWindow({});
         }},
        {QStringLiteral("frmPassword"),
         [](Walk &) { frmPassword::Password(QStringLiteral("Password de Serviço"), QString()); }},
        {QStringLiteral("frmSelEmpresa"), [&](Walk &walk) { walkOwn(walk, new frmSelEmpresa); }},
        // The login is titled with the company's name, the demo company's
        // as long as many.
        {QStringLiteral("frmLogin"),
         [&](Walk &walk) {
             const QString kept = Session::instance().strNomeEmpresa;
             Session::instance().strNomeEmpresa = QStringLiteral("Agência de Navegação Demonstração");
             walkOwn(walk, new frmLogin);
             Session::instance().strNomeEmpresa = kept;
         }},
    };
    Walk walk;
    for (const auto &[name, open] : openings) {
        SCOPED_TRACE(name.toStdString());
        open(walk);
        EXPECT_TRUE(walk.seen().contains(name));
    }
    EXPECT_THAT(walk.seen(),
                ::testing::IsSupersetOf({QStringLiteral("frmClientesMoradasADD"), QStringLiteral("frmForneceMoradas"),
                                         QStringLiteral("frmLocalizacaoGeografica")}));
    EXPECT_TRUE(walk.faults().isEmpty()) << walk.faults().join(u'\n').toStdString();
}

TEST_P(WindowsReadableTest, EveryMessageBoxIsAsWideAsItsTitle)
{
    // Short texts make narrow boxes; the program's title, or a title of
    // their own, must still stand whole in the title bar.
    struct Row
    {
        const char *name;
        MessageIcon icon;
        QString title;
        QString text;
        MessageButtons buttons;
    };
    const Row rows[] = {
        {"a refused menu entry", MessageIcon::Critical, QString(), QStringLiteral("Acesso Negado !"),
         MessageButtons::Ok},
        {"a listing without rows", MessageIcon::None, QString(), QStringLiteral("Não existem registos para esta Tabela!"),
         MessageButtons::Ok},
        {"a closing's short word", MessageIcon::Information, QString(), QStringLiteral("Fechado."), MessageButtons::Ok},
        {"a question without text", MessageIcon::Question, QString(), QString(), MessageButtons::YesNo},
        {"a title of its own", MessageIcon::Exclamation, QStringLiteral("Atenção: Exportação para o Sistema TCN"),
         QStringLiteral("Exportado."), MessageButtons::Ok},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        MessageRequest request;
        request.icon = row.icon;
        request.title = row.title;
        request.text = row.text;
        request.buttons = row.buttons;
        MessageBoxWindow box(request);
        box.show();
        QApplication::processEvents();
        EXPECT_EQ(box.windowTitle(), row.title.isEmpty() ? ProgramInfo::title() : row.title);
        EXPECT_TRUE(titleFaultsOf(box).isEmpty()) << titleFaultsOf(box).join(u'\n').toStdString();
        EXPECT_TRUE(faultsOf(box).isEmpty()) << faultsOf(box).join(u'\n').toStdString();
        box.hide();
    }
}

WK_DB_ENGINES(WindowsReadableTest);

} // namespace
} // namespace wk
