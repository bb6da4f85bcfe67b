// The e-mail recipient picker "Contactos OutLook": the clients' and suppliers'
// addresses on both engines, the contacts mode's rules with a fake contact
// source, the program's own source (no contacts application), the keys and
// the window's smallest size.
#include "print/WBrowseForOutLookContacts.h"

#include "common/EDiv.h"
#include "data/ListView.h"
#include "platform/ErrorInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "print/FonteContactos.h"
#include "support/CompanyTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

namespace wk {
namespace {

using Janela = WBrowseForOutLookContacts;

// Finds the list by its object name; the result is null when the window has no such child, and the
// callers use it without a check.
QTreeWidget *lista(QDialog &d)
{
    return d.findChild<QTreeWidget *>(QStringLiteral("lvwContacts"));
}

QPushButton *botao(QDialog &d, const char *nome)
{
    return d.findChild<QPushButton *>(QString::fromLatin1(nome));
}

// The list's visible cells, each row's cells from `first` joined by "|".
QStringList linhas(QTreeWidget *list, int first)
{
    QStringList out;
    for (int r = 0; r < ListView::rowCount(list); ++r) {
        QStringList cells;
        for (int c = first; c < list->columnCount(); ++c) {
            if (!list->isColumnHidden(c))
                cells << ListView::row(list, r)->text(c);
        }
        out << cells.join(u'|');
    }
    return out;
}

QStringList cabecalhos(QTreeWidget *list)
{
    // Hidden columns are skipped here as in linhas, so titles and cells line up when both start at
    // the first column.
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (!list->isColumnHidden(c))
            out << ListView::headerText(list, c);
    }
    return out;
}

int marcadas(QTreeWidget *list)
{
    int n = 0;
    for (int r = 0; r < ListView::rowCount(list); ++r)
        n += ListView::isChecked(ListView::row(list, r)) ? 1 : 0;
    return n;
}

// Ticks the rows with the space bar, as the user does.
void marca(QTreeWidget *list, const QList<int> &rows)
{
    for (int r : rows) {
        // The space bar acts on the current row, so the row is made current first. The key
        // toggles: a row listed twice would end up unticked and fail the assertion. That assertion
        // leaves this helper and not the calling test.
        QTreeWidgetItem *item = ListView::row(list, r);
        list->setCurrentItem(item);
        QTest::keyClick(list, Qt::Key_Space);
        ASSERT_TRUE(ListView::isChecked(item)) << "row " << r;
    }
}

// Answers the next tick-mark pop-up with its entry `index`.
void respondeMenu(int index)
{
    // Must be called before the click that opens the menu. The zero timer waits until events are
    // handled again, which happens inside the menu's own loop while the click is still being
    // processed; a call placed after the click would come too late. The index counts the menu's
    // actions from 0, so 1 is the second entry.
    QTimer::singleShot(0, [index] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(menu->actions().at(index));
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

// A contact source answering from a list, or failing.
class FonteFalsa : public FonteContactos
{
public:
    FonteFalsa(QList<Item> itens, std::optional<ErrorInfo> falha) : m_itens(std::move(itens)), m_falha(std::move(falha))
    {
    }
    QList<Item> Itens() override
    {
        // A set failure wins over the items: a source given both throws and hands out none of
        // them, as if the reading had broken off.
        if (m_falha)
            throw *m_falha;
        return m_itens;
    }

private:
    QList<Item> m_itens;
    std::optional<ErrorInfo> m_falha;
};

// Fills the three type and address pairs of a contact. Pairs that are not given stay empty, so a
// test names just the slots it needs.
FonteContactos::Item contacto(const QString &nome, const QString &t1, const QString &e1, const QString &t2 = {},
                              const QString &e2 = {}, const QString &t3 = {}, const QString &e3 = {})
{
    FonteContactos::Item i;
    i.tipo = QStringLiteral("ContactItem");
    i.FullName = nome;
    i.Email1AddressType = t1;
    i.Email1Address = e1;
    i.Email2AddressType = t2;
    i.Email2Address = e2;
    i.Email3AddressType = t3;
    i.Email3Address = e3;
    return i;
}

// A distribution list has its name in DLName and its addresses in membros; FullName and the three
// address slots are left as constructed.
FonteContactos::Item listaDistribuicao(const QString &nome, const QStringList &membros)
{
    FonteContactos::Item i;
    i.tipo = QStringLiteral("DistListItem");
    i.DLName = nome;
    i.membros = membros;
    return i;
}

// The picker installed as the program installs it, unloaded after each test.
class PickerEnv
{
protected:
    // EDiv reaches the window through this function alone, so the tests call
    // EDiv::BrowseForOutLookContacts and cover the hand-over as well.
    void instala() { EDiv::setRecipientPicker(&WBrowseForOutLookContacts::Escolhe); }
    void desinstala()
    {
        // The picker and the source factory are global, so both are reset or the next test would
        // inherit them. Unload comes after that, and the deferred deletes are then run at once,
        // because without a running event loop a window given to deleteLater would live on into
        // the next test.
        EDiv::setRecipientPicker({});
        FonteContactos::setFabrica({});
        Janela::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void fonte(QList<FonteContactos::Item> itens, std::optional<ErrorInfo> falha = std::nullopt)
    {
        // The factory keeps its own copies and builds a new source at each call, so the window may
        // ask more than once and the caller's list need not outlive this line.
        FonteContactos::setFabrica([itens, falha] { return std::make_unique<FonteFalsa>(itens, falha); });
    }
};

// --- Database mode, on both engines ------------------------------------------------

class WBrowseForOutLookContactsDbTest : public CompanyTestEnv, protected PickerEnv
{
protected:
    void SetUp() override
    {
        // The company database is opened first and, in TearDown, closed last, so the window is
        // unloaded while the database is still there.
        CompanyTestEnv::SetUp();
        instala();
    }
    void TearDown() override
    {
        desinstala();
        CompanyTestEnv::TearDown();
    }
    void entidade(const char *tabela, const QString &codigo, const QString &nome, const QString &email)
    {
        // The table name is put into the statement because SQL cannot bind an identifier; it comes
        // from literals in these tests. The three values are bound, which lets the hostile texts
        // be stored exactly as they are.
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO %1 (Codigo, Descricao, Email) VALUES (?, ?, ?)").arg(QLatin1String(tabela)),
            {codigo, nome, email}))
            << company().lastError().description().toStdString();
    }
    void entidades()
    {
        // Seven entities make four rows. Alfa Lda is client and supplier with the same address and
        // merges into one row; Delta and Epsilon share an address but differ in name, so both
        // stay; Beta SA and Zeta have no e-mail and drop out.
        entidade("Clientes", "C1", "Alfa Lda", "alfa@x.pt");
        entidade("Clientes", "C2", "Beta SA", "");
        entidade("Clientes", "C3", "Gama", "gama@x.pt");
        entidade("Clientes", "C4", "Delta", "partilhado@x.pt");
        entidade("Fornece", "F1", "Alfa Lda", "alfa@x.pt");
        entidade("Fornece", "F2", "Epsilon", "partilhado@x.pt");
        entidade("Fornece", "F3", "Zeta", "");
    }
    const QStringList esperadas{"Alfa Lda|alfa@x.pt", "Delta|partilhado@x.pt", "Epsilon|partilhado@x.pt",
                                "Gama|gama@x.pt"};
};

TEST_P(WBrowseForOutLookContactsDbTest, ListsEachNameAndAddressOnceAndReturnsTheTickedInListOrder)
{
    entidades();
    ScriptedDialogHost dialogs;
    // Queued before the window runs, since the message appears during the handler below, while the
    // call to EDiv has not yet returned.
    dialogs.expectMessage(QStringLiteral("Não Seleccionou Nenhum Contacto!"), MessageAnswer::Ok);
    dialogs.onDialog([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Contactos OutLook"));
        QTreeWidget *list = lista(d);
        EXPECT_EQ(cabecalhos(list), (QStringList{QString(), "Entidade", "Email"}));
        EXPECT_EQ(linhas(list, 1), esperadas) << "one row for the client and supplier alike; none without e-mail";
        EXPECT_EQ(marcadas(list), 0);

        QTest::mouseClick(botao(d, "cmdSelecionar"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible()) << "nothing ticked: the window stays";
        EXPECT_TRUE(list->hasFocus());

        // Ticked in the order 3, 0, 2 but answered in list order 0, 2, 3: Alfa, Epsilon, Gama. The
        // shared address in the answer is Epsilon's, as Delta in row 1 stays unticked.
        marca(list, {3, 0, 2});
        QTest::mouseClick(botao(d, "cmdSelecionar"), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(EDiv::BrowseForOutLookContacts(true), QStringLiteral("alfa@x.pt, partilhado@x.pt, gama@x.pt"));
    EXPECT_FALSE(Janela::isLoaded()) << "unloaded after each use";

    // A second use starts empty: cancelled, it answers nothing.
    dialogs.onDialog([](QDialog &d) {
        EXPECT_EQ(marcadas(lista(d)), 0);
        QTest::mouseClick(botao(d, "cmdCancelar"), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(EDiv::BrowseForOutLookContacts(true), QString());
    // The single message is the one from the press with nothing ticked; cancelling shows none.
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().value(0).icon, MessageIcon::Exclamation);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WBrowseForOutLookContactsDbTest, AHeaderSortSetsTheOrderOfTheAnswer)
{
    entidades();
    ScriptedDialogHost dialogs;
    QString esperada;
    dialogs.onDialog([&](QDialog &d) {
        QTreeWidget *list = lista(d);
        QHeaderView *header = list->header();
        // A header takes its mouse events on its viewport. Five pixels into section 1 hits the
        // name column's title and keeps clear of the middle of the section.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        // Either direction is accepted after one click, but the marker in the title must agree
        // with the order of the rows.
        const bool descending = ListView::headerText(list, 1).endsWith(QStringLiteral("(Des.)"));
        EXPECT_TRUE(descending || ListView::headerText(list, 1) == QStringLiteral("Entidade (Asc.)"));
        QStringList ordem = esperadas;
        if (descending)
            std::reverse(ordem.begin(), ordem.end());
        EXPECT_EQ(linhas(list, 1), ordem);
        marca(list, {0, 1, 3});
        esperada = QStringList{ordem[0].section(u'|', 1), ordem[1].section(u'|', 1), ordem[3].section(u'|', 1)}
                       .join(QStringLiteral(", "));
        QTest::mouseClick(botao(d, "cmdSelecionar"), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(EDiv::BrowseForOutLookContacts(true), esperada);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WBrowseForOutLookContactsDbTest, HostileNamesAndAddressesAreShownAndReturnedLiterally)
{
    QStringList inseridas;
    int n = 0;
    // Each text serves as name and as address, with a code of its own (H1, H2 and so on), so that
    // the codes cannot clash whatever the texts are.
    for (const HostileInput &input : hostileInputs()) {
        const QString codigo = QStringLiteral("H%1").arg(++n);
        entidade("Clientes", codigo, input.text, input.text);
        inseridas << input.text + u'|' + input.text;
    }
    ScriptedDialogHost dialogs;
    QStringList mostradas;
    dialogs.onDialog([&](QDialog &d) {
        QTreeWidget *list = lista(d);
        mostradas = linhas(list, 1);
        // "Ligar Todos" from the tick-mark pop-up of the right mouse button.
        respondeMenu(1);
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(ListView::row(list, 0)).center());
        EXPECT_EQ(marcadas(list), ListView::rowCount(list));
        QTest::mouseClick(botao(d, "cmdSelecionar"), Qt::LeftButton);
        return d.result();
    });
    const QString resposta = EDiv::BrowseForOutLookContacts(true);
    // The two lists are sorted before they are compared because the order in which such texts are
    // shown is not at issue here. The unsorted list is kept, as the answer has to follow the order
    // on screen.
    QStringList ordenadas = mostradas;
    ordenadas.sort();
    inseridas.sort();
    EXPECT_EQ(ordenadas, inseridas);
    QStringList enderecos;
    // Cutting at the first bar gives the address as long as the name itself holds no bar.
    for (const QString &linha : std::as_const(mostradas))
        enderecos << linha.section(u'|', 1);
    EXPECT_EQ(resposta, enderecos.join(QStringLiteral(", ")));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

WK_DB_ENGINES(WBrowseForOutLookContactsDbTest);

// --- Contacts mode and the window ----------------------------------------------------

class WBrowseForOutLookContactsTest : public ::testing::Test, protected PickerEnv
{
protected:
    void SetUp() override { instala(); }
    void TearDown() override { desinstala(); }
};

TEST_F(WBrowseForOutLookContactsTest, ContactsGiveTheirSmtpAddressAndListsTheirMembers)
{
    FonteContactos::Item nota;
    nota.tipo = QStringLiteral("NoteItem");
    nota.FullName = QStringLiteral("Nota");
    FonteContactos::Item espacos = contacto(QStringLiteral("Bruno"), "SMTP", "bruno@x.pt");
    // The item type is matched without regard to case or outer blanks, so Bruno must be listed
    // like the other contacts.
    espacos.tipo = QStringLiteral("  contactITEM ");
    // Nine items leave five rows. The first slot of type SMTP wins: Ana gives her second and not
    // her third, Carla her third. A contact without an SMTP slot, one with a blank address, an
    // empty distribution list and the note are dropped.
    fonte({
        contacto(QStringLiteral("Rui"), "SMTP", "rui@x.pt"),
        contacto(QStringLiteral("Ana"), "EX", "/o=ana", "SMTP", "ana@x.pt", "SMTP", "ana3@x.pt"),
        contacto(QStringLiteral("Carla"), "EX", "c1", "FAX", "c2", "SMTP", "carla@x.pt"),
        contacto(QStringLiteral("Sem SMTP"), "EX", "s1", "FAX", "s2", "X400", "s3"),
        contacto(QStringLiteral("Em Branco"), "SMTP", "   "),
        listaDistribuicao(QStringLiteral("Equipa"), {"a@x.pt", "b@x.pt"}),
        listaDistribuicao(QStringLiteral("Vazia"), {}),
        nota,
        espacos,
    });
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        QTreeWidget *list = lista(d);
        // Contacts mode opens already sorted by name, and the names start in column 0. The rows
        // below hold two cells each, so no further column is visible.
        EXPECT_EQ(cabecalhos(list).mid(0, 2), (QStringList{"Nome (Asc.)", "Email"}));
        EXPECT_EQ(linhas(list, 0), (QStringList{"Ana|ana@x.pt", "Bruno|bruno@x.pt", "Carla|carla@x.pt",
                                                "Equipa|a@x.pt, b@x.pt", "Rui|rui@x.pt"}));
        EXPECT_EQ(marcadas(list), 0) << "rows come unticked";
        EXPECT_EQ(list->currentItem(), ListView::row(list, 0));
        // Ticked as Rui, then Equipa; the answer still starts with Equipa because it stands higher
        // in the list. Its members go into the answer as one joined text.
        marca(list, {4, 3});
        QTest::mouseClick(botao(d, "cmdSelecionar"), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(EDiv::BrowseForOutLookContacts(false), QStringLiteral("a@x.pt, b@x.pt, rui@x.pt"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_F(WBrowseForOutLookContactsTest, AFailedReadShowsTheErrorAndAnswersNothingWithoutTheWindow)
{
    const struct
    {
        const char *name;
        bool propria;
        QString erro;
    } rows[] = {
        {"the program's own source", true, QStringLiteral("429 - A aplicação de contactos não está instalada.")},
        {"an item that cannot be read", false, QStringLiteral("438 - Propriedade não suportada")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // An empty factory brings back the program's own source, which fails with error 429. The
        // other row's source has a readable contact too, yet the whole read counts as failed.
        if (row.propria)
            FonteContactos::setFabrica({});
        else
            fonte({contacto(QStringLiteral("Rui"), "SMTP", "rui@x.pt")},
                  ErrorInfo(438, QStringLiteral("Propriedade não suportada")));
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(row.erro, MessageAnswer::Ok);
        dialogs.expectMessage(QStringLiteral("Não foi possível ler os contactos!"), MessageAnswer::Ok);
        // No dialog handler is queued, so a window that opened after all would show up among the
        // host's failures.
        EXPECT_EQ(EDiv::BrowseForOutLookContacts(false), QString());
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
        EXPECT_EQ(dialogs.shown()[1].icon, MessageIcon::Critical);
        // A null override cursor means that a wait pointer set for the reading was taken back on
        // the failure path too.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the default pointer is back";
        EXPECT_FALSE(Janela::isLoaded());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << "no window shown: " << dialogs.failures().join(u'\n').toStdString();
    }
}

TEST_F(WBrowseForOutLookContactsTest, EscapeStaysInTheListAndMovesBackFromAButton)
{
    fonte({contacto(QStringLiteral("Rui"), "SMTP", "rui@x.pt")});
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        QTreeWidget *list = lista(d);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Escape);
        // Handles pending events first, so that a close or a focus change still waiting in the
        // queue would be noticed by the checks.
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(list->hasFocus()) << "Escape in the list is dropped";

        QPushButton *cancelar = botao(d, "cmdCancelar");
        cancelar->setFocus();
        QTest::keyClick(cancelar, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(botao(d, "cmdSelecionar")->hasFocus()) << "Escape on a button moves back";

        // The key goes straight to the cancel button, although the focus has just moved to the
        // other one; this ends the window with an empty answer.
        QTest::keyClick(cancelar, Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(EDiv::BrowseForOutLookContacts(false), QString());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_F(WBrowseForOutLookContactsTest, TheWindowNeverGetsSmallerThanItsLeast)
{
    fonte({contacto(QStringLiteral("Rui"), "SMTP", "rui@x.pt")});
    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        // 6480 x 4380 twips at 15 twips a pixel.
        const QSize minima(432, 292);
        // 7230 / 15 = 482 pixels wide. The height of 4215 / 15 = 281 is below the least of 292 and
        // is raised to it.
        EXPECT_EQ(d.size(), QSize(482, 292)) << "7230 wide; the height of 4215 snaps to the least";
        d.resize(100, 100);
        QApplication::processEvents();
        EXPECT_EQ(d.size(), minima);
        QTreeWidget *list = lista(d);
        // 100 / 15 is 6.67 and 1000 / 15 is 66.67, rounded to 7 and 67, so the list measures 425 x
        // 225 at the least size. Cutting the fractions off instead would miss by one pixel.
        EXPECT_EQ(list->geometry(), QRect(0, 0, 432 - 7, 292 - 67)) << "100 and 1000 twips less";
        d.reject();
        return d.result();
    });
    EXPECT_EQ(EDiv::BrowseForOutLookContacts(false), QString());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

} // namespace
} // namespace wk
