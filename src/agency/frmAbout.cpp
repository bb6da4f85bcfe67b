/*
 * Builds a fixed-size dialog at positions given in twips, fills it with program information and
 * makes one label act as a web link. The constructor creates the widgets first and calls Form_Load
 * last, because that method writes into the labels without checking them. The address read there
 * stays in m_pagina, which decides whether the link shows and is also what a click opens. Mouse
 * events on the link label reach the dialog through an event filter that drives both the highlight
 * and the click.
 */
#include "agency/frmAbout.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QUrl>

namespace wk {

// Section and key under which Form_Load looks up the address; changing either one leaves an
// address that is already stored unread.
const QString frmAbout::kSeccao = QStringLiteral("frmAbout");
const QString frmAbout::kChavePagina = QStringLiteral("PaginaWeb");

namespace {

// Position and size are converted separately. A twip is 1/1440 inch, so at 96 dots per inch 240
// twips are 16 pixels.
QRect twips(int left, int top, int width, int height)
{
    return {Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height)};
}

QFont sansSerif(double points, bool bold = false, bool underline = false)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // The floating-point setter keeps sizes such as 9.75 and 8.25, which the integer one would cut
    // to whole points.
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// Changes one role in a copy of the widget's palette and sets the copy back, so its other colours
// stay as they were.
void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(Twips::toPixels(5715), Twips::toPixels(3735));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(twips(240, 120, 5325, 480));
    lblTitle->setFont(sansSerif(9.75, true));
    setTextColour(lblTitle, Qt::black);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(twips(240, 720, 3885, 225));
    setTextColour(lblVersion, palette().color(QPalette::Highlight));

    Label1 = new QLabel(QStringLiteral("TARVO Online :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(1440, 1200, 1335, 255));
    Label1->setFont(sansSerif(9.75));

    lblHomePage = new QLabel(this);
    lblHomePage->setObjectName(QStringLiteral("lblHomePage"));
    lblHomePage->setGeometry(twips(2880, 1200, 1575, 255));
    lblHomePage->setFont(sansSerif(9.75, false, true));
    lblHomePage->setAttribute(Qt::WA_Hover);
    // QLabel has no clicked signal, so without this filter the label would neither change colour
    // nor open the page.
    lblHomePage->installEventFilter(this);
    // Gives the link its resting colour and cursor; lblHomePage must already exist, since
    // realcaLigacao uses it unchecked.
    realcaLigacao(false);

    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setGeometry(twips(240, 2040, 5325, 690));
    lblDescription->setFont(sansSerif(8.25, true));
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDescription->setWordWrap(true);
    setTextColour(lblDescription, QColor(0, 0, 128));

    // The etched separator: a grey line over a white one.
    Line1_1 = new QFrame(this);
    Line1_1->setObjectName(QStringLiteral("Line1_1"));
    // The width is the dialog's less 240 twips, which leaves 120 on each side; it relies on
    // setFixedSize having run above.
    Line1_1->setGeometry(Twips::toPixels(120), Twips::toPixels(3000), width() - Twips::toPixels(240), 1);
    Line1_1->setStyleSheet(QStringLiteral("background-color: #808080"));
    Line1_0 = new QFrame(this);
    Line1_0->setObjectName(QStringLiteral("Line1_0"));
    // Starts one pixel lower, directly under the one-pixel grey line, so there is no gap between
    // the two.
    Line1_0->setGeometry(Twips::toPixels(120), Twips::toPixels(3000) + 1, width() - Twips::toPixels(240), 2);
    Line1_0->setStyleSheet(QStringLiteral("background-color: #ffffff"));

    lblCR = new QLabel(this);
    lblCR->setObjectName(QStringLiteral("lblCR"));
    lblCR->setGeometry(twips(240, 3240, 3855, 255));
    setTextColour(lblCR, palette().color(QPalette::Highlight));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(4320, 3240, 1260, 345));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    setMouseTracking(true);
    Form_Load();
}

// Each arg call replaces the lowest-numbered marker left, so 2, 0 and 15 give "Versão 2.0.15".
QString frmAbout::TextoVersao(int major, int minor, int revision)
{
    return QStringLiteral("Versão %1.%2.%3").arg(major).arg(minor).arg(revision);
}

void frmAbout::Form_Load()
{
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);

    setWindowTitle(QStringLiteral("Informações ") + ProgramInfo::title());
    lblVersion->setText(TextoVersao(ProgramInfo::major(), ProgramInfo::minor(), ProgramInfo::revision()));
    lblTitle->setText(QStringLiteral("WKelmGest 2000"));
    // The program's version information carries no legal notice.
    lblCR->setText(QString());
    lblDescription->setText(QStringLiteral("Programa registado com o n.º 0000/DGCI.\n\n"
                                           "Troca de dados registada com o n.º 0000/DGCI."));

    // Trimmed so that a setting made only of spaces counts as empty and hides the link and its
    // caption.
    m_pagina = SettingsStore::value(SettingsStore::kProgramArea, kSeccao, kChavePagina).trimmed();
    lblHomePage->setText(m_pagina);
    lblHomePage->setVisible(!m_pagina.isEmpty());
    Label1->setVisible(!m_pagina.isEmpty());
}

void frmAbout::cmdOK_Click()
{
    accept();
}

// Strict parsing leaves a malformed address invalid instead of repairing it. An address stored
// without its scheme parses as a relative path, with scheme and host both empty, so the click does
// nothing.
void frmAbout::lblHomePage_Click()
{
    // Only a web page is opened, never a file or a program; nothing is
    // reported when it does not open.
    const QUrl url(m_pagina, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        QDesktopServices::openUrl(url);
}

// The resting colour comes from the dialog's palette, not the label's, so the blue set on the
// label is never read back as its normal colour. unsetCursor returns the label to its parent's
// cursor.
void frmAbout::realcaLigacao(bool sobre)
{
    setTextColour(lblHomePage, sobre ? QColor(Qt::blue) : palette().color(QPalette::ButtonText));
    if (sobre)
        lblHomePage->setCursor(Qt::PointingHandCursor);
    else
        lblHomePage->unsetCursor();
}

// Enter and Leave are only observed and go on to the base class, while a button release over the
// link is consumed here.
bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblHomePage) {
        switch (event->type()) {
        case QEvent::Enter:
            realcaLigacao(true);
            break;
        case QEvent::Leave:
            realcaLigacao(false);
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                lblHomePage_Click();
            // Reached for every button, so a right or middle release is swallowed too, although
            // only the left one opens the page.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ActivationChange arrives both when the dialog gains the activation and when it loses it;
// isActiveWindow tells the two apart, so only the loss moves the picture.
void frmAbout::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
}

} // namespace wk
