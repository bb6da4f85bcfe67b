// The About window opened by the main window's "Info...".
#include "agency/frmAbout.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace wk {
namespace {

// Receives the addresses the window asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Handlers set here apply to the whole process: while one is registered,
    // QDesktopServices::openUrl calls it for that scheme instead of the desktop. The slot is found
    // by its name "open", so renaming it breaks the recording without a compile error. The schemes
    // the window must refuse are covered too, so a wrong opening is recorded rather than launched.
    UrlRecorder()
    {
        for (const char *scheme : {"http", "https", "file", "mailto", "ftp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // QDesktopServices keeps a pointer to this object, so each scheme registered in the
    // constructor has to be released here; the two lists must stay the same.
    ~UrlRecorder() override
    {
        for (const char *scheme : {"http", "https", "file", "mailto", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class frmAboutTest : public ::testing::Test
{
protected:
    void TearDown() override { SettingsStore::removeSection(SettingsStore::kProgramArea, frmAbout::kSeccao); }
    // A failed ASSERT_TRUE returns from this helper only; the calling test carries on.
    static void setPage(const QString &address)
    {
        ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("frmAbout"),
                                            QStringLiteral("PaginaWeb"), address));
    }
};

TEST_F(frmAboutTest, ShowsTitleVersionAndStatements)
{
    // The parts are joined unpadded and untrimmed: a zero minor stays, and 10 is not cut to 1.
    EXPECT_EQ(frmAbout::TextoVersao(4, 0, 132), QStringLiteral("Versão 4.0.132"));
    EXPECT_EQ(frmAbout::TextoVersao(1, 10, 3), QStringLiteral("Versão 1.10.3"));

    frmAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Informações WKelmNavlor"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("WKelmGest 2000"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Versão %1.%2.%3")
                                            .arg(ProgramInfo::major())
                                            .arg(ProgramInfo::minor())
                                            .arg(ProgramInfo::revision()));
    EXPECT_EQ(about.lblCR->text(), QString()) << "no legal notice in the version information";
    EXPECT_TRUE(about.lblDescription->text().contains(QStringLiteral("0000/DGCI")));
    // At 15 twips to the pixel, 5715 / 15 = 381 and 3735 / 15 = 249.
    EXPECT_EQ(about.size(), QSize(381, 249)) << "5715 x 3735 twips";
}

TEST_F(frmAboutTest, OkEnterAndEscapeClose)
{
    struct Case
    {
        const char *name;
        std::function<void(frmAbout &)> close;
    };
    const Case cases[] = {
        {"OK", [](frmAbout &d) { QTest::mouseClick(d.cmdOK, Qt::LeftButton); }},
        {"Enter", [](frmAbout &d) { QTest::keyClick(&d, Qt::Key_Return); }},
        {"Escape", [](frmAbout &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        frmAbout about;
        bool closed = false;
        // Visibility is read inside the callback, straight after the input, because once exec has
        // returned the window would be hidden whatever closed it. If the callback never runs,
        // closed stays false and the case fails.
        dialogs.onDialog([&](QDialog &d) {
            c.close(static_cast<frmAbout &>(d));
            closed = !d.isVisible();
            return d.result();
        });
        Dialogs::exec(about);
        EXPECT_TRUE(closed);
    }
}

TEST_F(frmAboutTest, WithoutAnAddressNoLinkShows)
{
    UrlRecorder urls;
    frmAbout about;
    about.show();
    EXPECT_FALSE(about.lblHomePage->isVisible());
    EXPECT_FALSE(about.Label1->isVisible());
    // A hidden label cannot be clicked by a user, so the handler is called directly to show that
    // it opens nothing without an address.
    about.lblHomePage_Click();
    EXPECT_TRUE(urls.opened.isEmpty());
}

TEST_F(frmAboutTest, OnlyAWebAddressIsOpened)
{
    struct Case
    {
        const char *address;
        bool opened;
    };
    const Case cases[] = {
        {"https://www.exemplo.pt/", true},
        {"http://www.exemplo.pt", true},
        {"file:///etc/passwd", false},
        {"mailto:geral@exemplo.pt", false},
        {"www.exemplo.pt", false},
        {"https://", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        setPage(QString::fromLatin1(c.address));
        // A recorder per case starts with an empty list, so the expected count is 1 and not a
        // running total.
        UrlRecorder urls;
        frmAbout about;
        about.show();
        EXPECT_TRUE(about.lblHomePage->isVisible());
        EXPECT_EQ(about.lblHomePage->text(), QString::fromLatin1(c.address)) << "shows what it opens";
        QTest::mouseClick(about.lblHomePage, Qt::LeftButton);
        if (c.opened) {
            // Fatal, because the next line indexes the list and must not run on an empty one.
            ASSERT_EQ(urls.opened.size(), 1);
            EXPECT_EQ(urls.opened[0], QUrl(QString::fromLatin1(c.address)));
        } else {
            EXPECT_TRUE(urls.opened.isEmpty());
        }
    }
}

} // namespace
} // namespace wk

#include "frmAboutTest.moc"
