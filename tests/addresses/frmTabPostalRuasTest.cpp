// The street list of a postal code: its streets in ascending street order,
// the chosen one's NumRegisto, 0 when the user cancels or closes.
#include "MoradasTestEnv.h"
#include "addresses/frmTabPostalRuas.h"
#include "app/ProgramWiring.h"
#include "data/MoradasPicker.h"
#include "data/Orbo.h"
#include "support/HostileInputs.h"

#include <QTreeWidget>

namespace wk {
namespace {

// Checks the window that lists the streets of a postal code, opened both directly through AbreRuas
// and through the rule that Orbo applies to a code. Each choice is made in a handler queued before
// the call, and the number given back is compared with the NumRegisto read from TabPostal for that
// street. Ways out without a choice, and codes that match no row, must give 0.
const QString kCodigo = QStringLiteral("4000-123");

class frmTabPostalRuasTest : public MoradasTestEnv
{
protected:
    void SetUp() override
    {
        MoradasTestEnv::SetUp();
        if (!pronto())
            return;
        const QString insere = QStringLiteral("INSERT INTO TabPostal (Codigo, Descricao, Rua) VALUES (?, ?, ?)");
        // The streets go in out of order, so the list cannot pass by showing them as inserted.
        // 2000-001 has a single street, which the last test needs.
        for (const QVariantList &row : QList<QVariantList>{{kCodigo, "PORTO", "Rua do Ouro"},
                                                          {kCodigo, "PORTO", "Avenida da Liberdade"},
                                                          {"2000-001", "SANTARÉM", "Rua Direita"},
                                                          {kCodigo, "PORTO", "Praça do Comércio"}})
            executa(insere, row);
    }
    // NumRegisto is given by the database, so it is looked up and not assumed. A street that is
    // missing gives an empty text, which equals no number. The name goes into the statement as it
    // is and must hold no quote.
    QString numRegisto(const QString &rua)
    {
        return rows(QStringLiteral("SELECT NumRegisto FROM TabPostal WHERE Rua = '%1'").arg(rua)).value(0);
    }
};

TEST_P(frmTabPostalRuasTest, ListsTheStreetsInOrderAndReturnsTheChosenOne)
{
    using W = frmTabPostalRuas;
    const struct
    {
        const char *name;
        std::function<void(W &)> escolha;
        QString rua; // empty: 0 comes back
    } casos[] = {
        {"first as it opens", [](W &w) { clica(w.cmdSeleccionar); }, QStringLiteral("Avenida da Liberdade")},
        {"one down",
         [](W &w) {
             // The key goes to the widget with the focus. The first row is already current when
             // the window opens, so one step down reaches the second.
             w.lvwRuas->setFocus(Qt::OtherFocusReason);
             Teclado::tecla(Qt::Key_Down);
             clica(w.cmdSeleccionar);
         },
         QStringLiteral("Praça do Comércio")},
        {"double-click chooses nothing, cancel",
         [](W &w) {
             QTreeWidget *l = w.lvwRuas;
             QTest::mouseDClick(l->viewport(), Qt::LeftButton, {},
                                l->visualItemRect(l->topLevelItem(2)).center());
             // Lets any close queued by the double-click take effect before the window is checked
             // to be still open.
             QCoreApplication::processEvents();
             EXPECT_TRUE(w.isVisible());
             clica(w.cmdCancelar);
         },
         {}},
        {"close box", [](W &w) { w.close(); }, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.name);
        // The case is captured by reference, which holds because the handler runs inside AbreRuas,
        // in the same turn of the loop.
        dialogs.onDialog(janela<W>([&c](W &w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Lista de Ruas"));
            QStringList linhas;
            for (int i = 0; i < w.lvwRuas->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *l = w.lvwRuas->topLevelItem(i);
                linhas << l->text(1) + u'|' + l->text(2) + u'|' + l->text(3);
            }
            EXPECT_EQ(linhas, (QStringList{"4000-123|PORTO|Avenida da Liberdade", "4000-123|PORTO|Praça do Comércio",
                                           "4000-123|PORTO|Rua do Ouro"}));
            // Column 0 has no width, which is why the rows above are read from column 1 on.
            EXPECT_EQ(w.lvwRuas->columnWidth(0), 0);
            c.escolha(w);
        }));
        const long escolhida = W::AbreRuas(kCodigo);
        EXPECT_EQ(QString::number(escolhida), c.rua.isEmpty() ? QStringLiteral("0") : numRegisto(c.rua));
        // A window released with deleteLater goes only when this event is delivered. Without the
        // call isLoaded could still see it, and the next case could meet the old window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(W::isLoaded());
    }
}

// A code without streets (a padded one, or a hostile text) lists nothing:
// "&Seleccionar" leaves the window open and only cancelling ends it, with 0.
TEST_P(frmTabPostalRuasTest, ACodeWithoutStreetsListsNothingAndGivesZero)
{
    using W = frmTabPostalRuas;
    // The leading blank must not be trimmed into a match, and the quoted text would match every
    // row if it were placed in the statement instead of being bound.
    QStringList codigos{QStringLiteral(" 4000-123"), QStringLiteral("' OR 1=1 --")};
    codigos += hostileTexts();
    for (const QString &codigo : codigos) {
        SCOPED_TRACE(codigo.left(20).toStdString());
        dialogs.onDialog(janela<W>([](W &w) {
            EXPECT_EQ(w.lvwRuas->topLevelItemCount(), 0);
            clica(w.cmdSeleccionar);
            EXPECT_TRUE(w.isVisible());
            clica(w.cmdCancelar);
        }));
        // The code has no streets to choose from, so 0 here also shows that the earlier
        // "&Seleccionar" chose nothing.
        EXPECT_EQ(W::AbreRuas(codigo), 0);
    }
}

// The postal-code rule of the address editors reaches the list as the
// program wires it: several streets open it, one street does not.
TEST_P(frmTabPostalRuasTest, ThePostalCodeRuleOpensTheListAsTheProgramWiresIt)
{
    ProgramWiring::install();
    dialogs.onDialog(janela<frmTabPostalRuas>([](frmTabPostalRuas &w) {
        w.lvwRuas->setFocus(Qt::OtherFocusReason);
        Teclado::tecla(Qt::Key_Down);
        Teclado::tecla(Qt::Key_Down);
        clica(w.cmdSeleccionar);
    }));
    // Two steps down from the first row reach the third street, the last in order.
    EXPECT_EQ(QString::number(Orbo::CodigoPostalRuas_lng(kCodigo)), numRegisto(QStringLiteral("Rua do Ouro")));
    // No handler is queued for this call: the only street's number must come back without a
    // window.
    EXPECT_EQ(QString::number(Orbo::CodigoPostalRuas_lng(QStringLiteral("2000-001"))),
              numRegisto(QStringLiteral("Rua Direita")));
    // The picker outlives the test, and this fixture has no TearDown of its own that would clear
    // it.
    MoradasPicker::setStreetPicker({});
}

WK_DB_ENGINES(frmTabPostalRuasTest);

} // namespace
} // namespace wk
