// Windows a user can read: every caption (label, check box, option button,
// push button, column header) fits its control, and no text is drawn in a
// colour that vanishes on its background, in every window the menus open
// through the access gate and in every dialog those windows open; every
// window carries the program's icon. The windows are shown with the program's
// own start-up appearance (ProgramAppearance: the designed face and its
// stand-in as fontconfig finds it), on both engines.
#include "agency/DocumentoAgenciaTestEnv.h"

#include "agency/AgencyForms.h"
#include "provisions/ProvisionsForms.h"
#include "agency/frmAbout.h"
#include "agency/frmMovNaviosOBS.h"
#include "agency/frmMovNavlorFecha.h"
#include "addresses/frmMoradas.h"
#include "addresses/frmTabPostalRuas.h"
#include "app/ProgramAppearance.h"
#include "common/Session.h"
#include "common/frmPassword.h"
#include "exchange/frmComNetMandaFicheiros.h"
#include "exchange/frmTarvoComNet_Exporta.h"
#include "platform/DialogHost.h"
#include "platform/Dialogs.h"
#include "print/frmPrintDlg.h"
#include "session/GatedForms.h"
#include "session/frmAcessos.h"
#include "session/frmLogin.h"
#include "session/frmSelEmpresa.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>

#include <cmath>
#include <functional>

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

    MessageAnswer message(const MessageRequest &request) override { return request.escapeAnswer(); }

    int execDialog(QDialog &dialog) override
    {
        dialog.show();
        QApplication::processEvents();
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

    // Looks at the window without pressing anything.
    void look(QWidget &window)
    {
        m_seen << nameOf(&window);
        m_faults += faultsOf(window);
        if (window.windowIcon().cacheKey() != QApplication::windowIcon().cacheKey())
            m_faults << QStringLiteral("%1: not the program's icon").arg(nameOf(&window));
    }

private:
    DialogHost *m_previous;
    int m_depth = 0;
    QStringList m_faults;
    QStringList m_seen;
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
        {QStringLiteral("frmPassword"),
         [](Walk &) { frmPassword::Password(QStringLiteral("Password de Serviço"), QString()); }},
        {QStringLiteral("frmSelEmpresa"), [&](Walk &walk) { walkOwn(walk, new frmSelEmpresa); }},
        {QStringLiteral("frmLogin"), [&](Walk &walk) { walkOwn(walk, new frmLogin); }},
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

WK_DB_ENGINES(WindowsReadableTest);

} // namespace
} // namespace wk
