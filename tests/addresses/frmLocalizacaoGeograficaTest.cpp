// The geographic-position dialog worked as the client address editor works
// it: the values come back as typed only when the user continues.
#include "MoradasTestEnv.h"
#include "addresses/frmLocalizacaoGeografica.h"

namespace wk {
namespace {

class frmLocalizacaoGeograficaTest : public MoradasTestEnv
{
};

TEST_P(frmLocalizacaoGeograficaTest, TheValuesComeBackOnlyWhenTheUserContinues)
{
    using W = frmLocalizacaoGeografica;
    const struct
    {
        const char *name;
        std::function<void(W &)> fim; // how the user leaves
        QStringList esperado;
    } casos[] = {
        {"continue", [](W &w) { clica(w.cmdContinuar); }, {"  38,7 N ", "", "1,250"}},
        {"cancel", [](W &w) { clica(w.cmdCancelar); }, {"1", "2", "3"}},
        {"close box", [](W &w) { w.close(); }, {"1", "2", "3"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.name);
        QString lat = QStringLiteral("1"), lon = QStringLiteral("2"), alt = QStringLiteral("3");
        dialogs.onDialog(janela<W>([&c](W &w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Localização Geográfica"));
            EXPECT_EQ(w.txtLatitude->text(), QStringLiteral("1"));
            EXPECT_TRUE(w.txtAltitude->alignment() & Qt::AlignRight);
            escreve(w.txtLatitude, QStringLiteral("  38,7 N "));
            escreve(w.txtLongitude, QString());
            escreve(w.txtAltitude, QStringLiteral("1,250"));
            // Escape only moves the focus back.
            Teclado::tecla(Qt::Key_Escape);
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(w.txtLongitude->hasFocus());
            c.fim(w);
        }));
        EXPECT_TRUE(W::Abrir(lat, lon, alt).isNull());
        EXPECT_EQ((QStringList{lat, lon, alt}), c.esperado);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(W::isLoaded());
    }
}

// Typing stops at 20 characters, while a longer value handed in is kept whole;
// a second call starts from a fresh window.
TEST_P(frmLocalizacaoGeograficaTest, TypingStopsAtTwentyAndAValueHandedInIsKept)
{
    using W = frmLocalizacaoGeografica;
    const QString longo(25, u'9');
    QString lat = longo, lon, alt;
    dialogs.onDialog(janela<W>([](W &w) {
        escreve(w.txtLongitude, QStringLiteral("1234567890123456789012345"));
        escreve(w.txtAltitude, QStringLiteral("Ωμέγα 船"));
        clica(w.cmdContinuar);
    }));
    W::Abrir(lat, lon, alt);
    EXPECT_EQ(lat, longo);
    EXPECT_EQ(lon, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(alt, QStringLiteral("Ωμέγα 船"));

    QString a, b, c;
    dialogs.onDialog(janela<W>([](W &w) {
        EXPECT_EQ(w.txtLongitude->text(), QString());
        clica(w.cmdContinuar);
    }));
    W::Abrir(a, b, c);
    EXPECT_EQ((QStringList{a, b, c}), (QStringList{"", "", ""}));
}

WK_DB_ENGINES(frmLocalizacaoGeograficaTest);

} // namespace
} // namespace wk
