// The coded drop-down, driven by its list text, by key and from the keyboard.
#include "common/SelOpta.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace wk {
namespace {

// Gives the captions in display order, so that a whole list can be compared at once.
QStringList lines(const SelOpta &box)
{
    QStringList out;
    for (int i = 0; i < box.Combo1->count(); ++i)
        out.append(box.Combo1->itemText(i));
    return out;
}

// Each entry is "key:caption;". The key ends at the first ":" and the entry at ";", and loading
// selects the first line.
TEST(SelOpta, LoadsCaptionsAndReadsKeys)
{
    const struct
    {
        const char *name;
        QString list;
        QStringList captions;
        QString firstKey;
    } rows[] = {
        {"two entries", "R:Receita;D:Despesa;", {"Receita", "Despesa"}, "R"},
        {"text after the last ';' is no entry", "R:Receita;D:Despesa", {"Receita"}, "R"},
        {"caption keeps a second ':'", "H:Hora: 10:00;", {"Hora: 10:00"}, "H"},
        {"nothing trimmed", " R: Receita ;", {" Receita "}, " R"},
        {"empty key", ":Nenhum;X:Outro;", {"Nenhum", "Outro"}, ""},
    };
    for (const auto &row : rows) {
        SelOpta box;
        // Connected before the list is set, so it counts the one SelClick that loading raises.
        QSignalSpy clicks(&box, &SelOpta::SelClick);
        EXPECT_TRUE(box.setLista(row.list)) << row.name;
        EXPECT_EQ(lines(box), row.captions) << row.name;
        EXPECT_EQ(box.Combo1->currentIndex(), 0) << row.name;
        EXPECT_EQ(box.Chave(), row.firstKey) << row.name;
        // The list text is given back as it was set, even where the part after the last ";" made
        // no line.
        EXPECT_EQ(box.Lista(), row.list) << row.name;
        EXPECT_EQ(clicks.count(), 1) << row.name;
    }
}

TEST(SelOpta, ChaveSelectsByKeyInAnyCase)
{
    SelOpta box;
    // "R+" and "r+" differ only in case and so count as the same key, which tests which of the two
    // is found.
    box.setLista(QStringLiteral("NA:Não Afecta;R+:Soma Recebimentos;P+:Soma Pagamentos;r+:Repetida;"));
    EXPECT_TRUE(box.setChave(QStringLiteral("p+")));
    EXPECT_TRUE(box.Found());
    EXPECT_EQ(box.Combo1->currentText(), QStringLiteral("Soma Pagamentos"));
    // Chave() gives the key as the list spells it, not as it was asked for.
    EXPECT_EQ(box.Chave(), QStringLiteral("P+"));

    box.setChave(QStringLiteral("R+"));
    EXPECT_EQ(box.Combo1->currentIndex(), 1) << "the first of two equal keys";

    // An unknown key does not keep the old selection: it falls back to the first line, and Found()
    // tells this apart from a real match.
    box.setChave(QStringLiteral("X"));
    EXPECT_FALSE(box.Found());
    EXPECT_EQ(box.Combo1->currentIndex(), 0);
    EXPECT_EQ(box.Chave(), QStringLiteral("NA"));

    SelOpta emptyKey;
    emptyKey.setLista(QStringLiteral("A:Um;:Nenhum;"));
    // An empty key is a key like others and finds the entry ":Nenhum".
    emptyKey.setChave(QString());
    EXPECT_TRUE(emptyKey.Found());
    EXPECT_EQ(emptyKey.Combo1->currentText(), QStringLiteral("Nenhum"));
}

// An empty list text is stored, but the lines and the selection of the earlier list stay, so
// Lista() and the lines no longer agree afterwards.
TEST(SelOpta, EmptyListChangesOnlyTheText)
{
    SelOpta box;
    box.setLista(QStringLiteral("R:Receita;D:Despesa;"));
    box.setChave(QStringLiteral("D"));
    EXPECT_TRUE(box.setLista(QString()));
    EXPECT_EQ(box.Lista(), QString());
    EXPECT_EQ(lines(box), (QStringList{"Receita", "Despesa"}));
    EXPECT_EQ(box.Chave(), QStringLiteral("D"));
}

TEST(SelOpta, MalformedListsAndKeysBeforeAnyList)
{
    SelOpta box;
    EXPECT_EQ(box.Chave(), QString());
    EXPECT_FALSE(box.setChave(QStringLiteral("R"))) << "no list loaded yet";
    EXPECT_FALSE(box.Found());

    // The entry read before the fault stays loaded, but nothing is selected and the later entries
    // are not read.
    EXPECT_FALSE(box.setLista(QStringLiteral("R:Receita;;D:Despesa;")));
    EXPECT_EQ(lines(box), QStringList{"Receita"}) << "stops at the empty entry";
    EXPECT_EQ(box.Combo1->currentIndex(), -1);
    EXPECT_EQ(box.Lista(), QStringLiteral("R:Receita;;D:Despesa;"));

    // Blanks are not treated as an empty list: they clear the lines and the load fails.
    EXPECT_FALSE(box.setLista(QStringLiteral("   ")));
    EXPECT_EQ(box.Combo1->count(), 0);
    EXPECT_EQ(box.Chave(), QString());
    EXPECT_FALSE(box.setChave(QStringLiteral("R"))) << "no lines";
}

TEST(SelOpta, HostSeesAndCanSwallowKeys)
{
    SelOpta box;
    box.setLista(QStringLiteral("A:Alfa;B:Beta;"));
    box.show();
    QList<int> seen;
    // The code is passed by reference, so setting it to 0 tells the box to drop the character.
    QObject::connect(&box, &SelOpta::KeyPress, &box, [&seen](int &ascii) {
        seen.append(ascii);
        ascii = 0;
    });
    QTest::keyClick(box.Combo1, Qt::Key_Down);
    QTest::keyClick(box.Combo1, Qt::Key_B, Qt::NoModifier);
    EXPECT_EQ(seen, QList<int>{'b'}) << "the arrow types no character";
    EXPECT_EQ(box.Combo1->currentIndex(), 1) << "the arrow still moves";
}

TEST(SelOpta, StoredPropertiesRoundTrip)
{
    SelOpta box;
    // Names are matched in any case when reading; "lista" and "ENABLED" are saved below as "Lista"
    // and "Enabled".
    box.ReadProperties({{QStringLiteral("lista"), QStringLiteral("R:Receita;D:Despesa;")},
                        {QStringLiteral("ENABLED"), false}});
    EXPECT_EQ(box.Chave(), QStringLiteral("R"));
    EXPECT_FALSE(box.isEnabled());
    const QVariantMap saved = box.WriteProperties();
    EXPECT_EQ(saved.value(QStringLiteral("Lista")).toString(), QStringLiteral("R:Receita;D:Despesa;"));
    EXPECT_EQ(saved.value(QStringLiteral("Enabled")), QVariant(false));
    EXPECT_TRUE(saved.contains(QStringLiteral("Fonte")));

    SelOpta plain;
    // A new box has neither a list nor a changed enabled state to save, which leaves Fonte as the
    // one entry.
    EXPECT_EQ(plain.WriteProperties().keys(), QStringList{"Fonte"}) << "defaults are not written";
}

} // namespace
} // namespace wk
