// The signature columns of an older company, added by a double-click on the
// main window's bare workspace.
#include "agency/ColunasAssinatura.h"
#include "agency/WMenu.h"
#include "agency/frmImagem.h"
#include "common/Session.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace wk {
namespace {

// Starts from ledger and type tables that lack the signature columns and checks what
// ColunasAssinatura::Actualiza adds and fills in. The first test calls it directly, twice, and
// reads the rows back as text to tell filled values from ones left alone. The second goes through
// the main window and uses the presence of the Hash column as the sign that the update has run.
// Each test needs the bare tables that SetUp creates, as the columns cannot be added for the first
// time twice.
class ColunasAssinaturaTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The two tables as a company made before certification has them.
        TableSpec ledger;
        ledger.name = QStringLiteral("NavlorMovNavios");
        ledger.columns = {column(QStringLiteral("NumRegisto"), ColumnType::Identity),
                          column(QStringLiteral("Navio"), ColumnType::Text),
                          column(QStringLiteral("Numero"), ColumnType::Text),
                          column(QStringLiteral("Ano"), ColumnType::Text, 4, true)};
        // The types table has nothing but a code, so the ControloHash read by typeModes can come
        // only from the update.
        TableSpec types;
        types.name = QStringLiteral("NavlorTipos");
        types.columns = {column(QStringLiteral("NumRegisto"), ColumnType::Identity),
                         column(QStringLiteral("Codigo"), ColumnType::Text)};
        createTables({ledger, types});
        // Two ordinary years, a Null and an empty text. The variant built from the type alone is
        // null and is stored as Null, while the empty literal is a value and is stored as "".
        for (const QVariant &year : {QVariant(QStringLiteral("2010")), QVariant(QStringLiteral("2011")),
                                     QVariant(QMetaType(QMetaType::QString)), QVariant(QStringLiteral(""))}) {
            // The counter gives the rows their numbers in this order, padded to eight digits: 2010
            // becomes 00000001 and the empty year 00000004.
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Numero, Ano) VALUES (?, ?, ?)"),
                                     {QStringLiteral("N1"), QStringLiteral("%1").arg(++m_numero, 8, 10, QLatin1Char('0')),
                                      year}));
        }
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO NavlorTipos (Codigo) VALUES ('R1'), ('D1')")));
    }

    // Hash, HashControl and note of each ledger row by number; "<null>" for Null.
    QStringList ledgerRows()
    {
        QStringList rows;
        Recordset rs;
        EXPECT_TRUE(rs.open(db(), QStringLiteral("SELECT Numero, Hash, HashControl, NotaCertificacao "
                                                 "FROM NavlorMovNavios ORDER BY Numero")));
        for (; !rs.isEOF(); rs.moveNext()) {
            QStringList cells;
            for (const char *field : {"Numero", "Hash", "HashControl", "NotaCertificacao"}) {
                const QString name = QString::fromLatin1(field);
                // Null and empty text would both read as "", so Null gets a mark of its own. An
                // empty cell between two bars therefore means that an empty text is stored.
                cells << (rs.isNull(name) ? QStringLiteral("<null>") : rs.text(name));
            }
            rows << cells.join(u'|');
        }
        return rows;
    }
    QStringList typeModes()
    {
        // Gives each type as code=mode in code order, for example "D1=1", with the same mark for
        // Null.
        QStringList modes;
        Recordset rs;
        EXPECT_TRUE(rs.open(db(), QStringLiteral("SELECT Codigo, ControloHash FROM NavlorTipos ORDER BY Codigo")));
        for (; !rs.isEOF(); rs.moveNext())
            modes << rs.text(QStringLiteral("Codigo")) + u'='
                         + (rs.isNull(QStringLiteral("ControloHash")) ? QStringLiteral("<null>")
                                                                      : rs.text(QStringLiteral("ControloHash")));
        return modes;
    }

    int m_numero = 0;
};

TEST_P(ColunasAssinaturaTest, AddsTheColumnsAndFillsTheRowsThatWereThere)
{
    // The note that the rows of older years must receive.
    const QString legacy = QStringLiteral("Processado por Computador - Art.º 7 Dec. Lei 147/2003");
    ColunasAssinatura::Actualiza(db());

    // The note goes to 2010 and to the empty year, but not to 2011 or to the missing year. This
    // fits a comparison of texts, in which "" sorts before any year and Null compares as neither
    // lower nor higher.
    EXPECT_EQ(ledgerRows(), (QStringList{
                                QStringLiteral("00000001||0|") + legacy, // 2010
                                QStringLiteral("00000002||0|"),          // 2011
                                QStringLiteral("00000003||0|"),          // no year
                                QStringLiteral("00000004||0|") + legacy, // empty year
                            }));
    EXPECT_EQ(typeModes(), (QStringList{QStringLiteral("D1=1"), QStringLiteral("R1=1")}));

    // Again: only Nulls are filled; the types' modes are left as users set them.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE NavlorTipos SET ControloHash = 0 WHERE Codigo = 'R1'")));
    // Set to Null on purpose: a second run that filled Nulls in this table too would turn it back
    // into 1.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE NavlorTipos SET ControloHash = NULL WHERE Codigo = 'D1'")));
    // A row signed since the first run, with all three columns filled; the second run must keep
    // every one of them.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE NavlorMovNavios SET Hash = 'abc', HashControl = 1, "
                                            "NotaCertificacao = 'Assinado' WHERE Numero = '00000002'")));
    // Added after the columns exist and without naming them, so it shows whether a later run still
    // fills ledger rows.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Numero, Ano) VALUES ('N2', '00000005', '2009')")));
    ColunasAssinatura::Actualiza(db());
    // Row 5, of 2009, gets the empty hash, 0 and the note, while row 2 keeps its signature.
    EXPECT_EQ(ledgerRows(), (QStringList{
                                QStringLiteral("00000001||0|") + legacy,
                                QStringLiteral("00000002|abc|1|Assinado"),
                                QStringLiteral("00000003||0|"),
                                QStringLiteral("00000004||0|") + legacy,
                                QStringLiteral("00000005||0|") + legacy,
                            }));
    // The Null of D1 stays, so the types get their mode only in the run that adds the column,
    // unlike the ledger, whose Nulls are filled again.
    EXPECT_EQ(typeModes(), (QStringList{QStringLiteral("D1=<null>"), QStringLiteral("R1=0")}));
}

TEST_P(ColunasAssinaturaTest, OnlyADoubleClickOnTheBareWorkspaceRunsIt)
{
    // A reference to the session's own pointer, so the assignment below gives the program the
    // test's database, which the main window then works on.
    std::shared_ptr<Connection> &conn = Session::instance().connPrincipal;
    conn = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*conn));
    {
        WMenu menu;
        // A maximised window would not keep the size set next, and the positions used below depend
        // on it.
        menu.setWindowState(Qt::WindowNoState);
        menu.resize(1200, 900);
        menu.show();
        // Lets the window be laid out before its geometry is used for the clicks.
        QCoreApplication::processEvents();
        QWidget *viewport = menu.mdiArea()->viewport();

        // On the picture, and on a working form: nothing.
        QWidget *picture = menu.Imagem();
        QTest::mouseDClick(picture, Qt::LeftButton, {}, picture->rect().center());
        auto *form = new QWidget;
        form->setObjectName(QStringLiteral("frmQualquer"));
        // Small and placed in the top left corner, so that it stays clear of the bare corner
        // clicked later.
        form->setFixedSize(200, 100);
        QMdiSubWindow *child = menu.AdicionaFormFilho(form);
        child->move(0, 0);
        child->show();
        QTest::mouseDClick(form, Qt::LeftButton, {}, form->rect().center());
        // Checked after both double-clicks; if either had started the update, the column would
        // exist by now.
        EXPECT_FALSE(ServerCatalog::columnExists(db(), QStringLiteral("NavlorMovNavios"), QStringLiteral("Hash")));

        // A corner no window covers.
        const QPoint bare(viewport->width() - 2, viewport->height() - 2);
        // Proves that the point, two pixels in from the bottom right, belongs to the viewport
        // itself. Without this a window lying there would make the click test something else.
        ASSERT_EQ(viewport->childAt(bare), nullptr);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, bare);
        EXPECT_TRUE(ServerCatalog::columnExists(db(), QStringLiteral("NavlorMovNavios"), QStringLiteral("Hash")));
        EXPECT_EQ(typeModes(), (QStringList{QStringLiteral("D1=1"), QStringLiteral("R1=1")}));
    }
    // Closed only after the block above has ended and the menu is destroyed, so the window never
    // outlives the connection it uses.
    conn->close();
    conn.reset();
}

WK_DB_ENGINES(ColunasAssinaturaTest);

} // namespace
} // namespace wk
