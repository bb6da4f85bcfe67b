// The closing of a provisions guide on both engines: what the dialog shows
// when it opens (the warehouse's places only while both are blank), the
// save of the five texts whatever the print then gives, the preview of the
// guide's lines in the order they were entered, and hostile texts in every
// box.
#include "MovGenerosFechaTestEnv.h"

#include "platform/Dialogs.h"
#include "provisions/frmMovGenerosFecha.h"
#include "support/HostileInputs.h"

#include <QPlainTextEdit>

#include <functional>

namespace wk {
namespace {

class frmMovGenerosFechaTest : public MovGenerosFechaTestEnv
{
protected:
    // Opens the dialog modally, as the guide form does, for the guide
    // `numero`; `trabalho` works it while it is up. The dialog's result.
    static int abre(ScriptedDialogHost &dialogs, const std::function<void(frmMovGenerosFecha &)> &trabalho,
                    const QString &numero = kGuia)
    {
        dialogs.onDialog([trabalho](QDialog &d) {
            auto &f = static_cast<frmMovGenerosFecha &>(d);
            f.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
            QCoreApplication::processEvents();
            trabalho(f);
            return d.result();
        });
        frmMovGenerosFecha fecho(guia(numero));
        return Dialogs::exec(fecho);
    }

    // Types the five texts, box after box as the tab order goes, from the
    // loading place.
    static void preenche(frmMovGenerosFecha &f, const QStringList &cinco)
    {
        f.txtCarga->setFocus();
        QCoreApplication::processEvents();
        for (int i = 0; i < cinco.size(); ++i) {
            digita(cinco.at(i));
            if (i + 1 < cinco.size())
                tecla(i < 3 ? Qt::Key_Return : Qt::Key_Tab);
        }
    }

    static QStringList mostrados(const frmMovGenerosFecha &f)
    {
        return {f.txtCarga->text(), f.txtHoraCarga->text(), f.txtDescarga->text(), f.txtHoraDescarga->text(),
                f.txtObserva->toPlainText()};
    }

    // Alt+C where the focus is; the button's click comes a moment after its
    // key, and the dialog closes once the print is over.
    static void continuaPeloTeclado(frmMovGenerosFecha &f)
    {
        tecla(Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.isVisible(); }));
    }

    QVariant dataSys()
    {
        return company().scalar(QStringLiteral("SELECT DataSys FROM MovGeneros WHERE Numero = ?"), {kGuia});
    }
};

// The guide's stored texts show as they are; the user's warehouse proposes
// its places only while both of the guide's are blank (a guide with no
// header yet too), never the times or the notes; a warehouse without a row
// proposes nothing.
TEST_P(frmMovGenerosFechaTest, OpeningShowsTheGuideAndTheWarehousesPlacesOnlyWhileBothAreBlank)
{
    struct Caso
    {
        const char *nome;
        bool cabecalho;
        QString carga, descarga, armazem;
        QString cargaMostrada, descargaMostrada;
    };
    const QList<Caso> casos{
        {"no header yet", false, {}, {}, kArmazem, kCargaArmazem, kDescargaArmazem},
        {"both empty", true, {}, {}, kArmazem, kCargaArmazem, kDescargaArmazem},
        {"both blank", true, QStringLiteral("   "), QStringLiteral(" "), kArmazem, kCargaArmazem, kDescargaArmazem},
        {"loading only", true, QStringLiteral("Cais 3"), {}, kArmazem, QStringLiteral("Cais 3"), {}},
        {"unloading only", true, {}, QStringLiteral("Doca 7"), kArmazem, {}, QStringLiteral("Doca 7")},
        {"both filled", true, QStringLiteral("Cais 3"), QStringLiteral("Doca 7"), kArmazem, QStringLiteral("Cais 3"),
         QStringLiteral("Doca 7")},
        {"no such warehouse", true, {}, {}, QStringLiteral("999"), {}, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        executa(QStringLiteral("DELETE FROM MovGeneros"));
        if (caso.cabecalho) {
            insereGuia(kGuia, {}, caso.carga, caso.descarga);
            executa(QStringLiteral("UPDATE MovGeneros SET HoraCarga = ?, HoraDescarga = ?, Observa = ?"),
                    {QStringLiteral("15-03 08:00"), QStringLiteral("16-03 18:30"), QStringLiteral("Frio\nFrágil")});
        }
        Session::instance().strArmazemUtilizador = caso.armazem;
        ScriptedDialogHost dialogs;
        frmMovGenerosFecha f(guia());
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Movimentação (Fecho/Impressão)"));
        EXPECT_EQ(f.windowIcon().cacheKey(), Session::instance().imgIconeAplicacao.cacheKey());
        const QStringList horasENotas = caso.cabecalho
            ? QStringList{QStringLiteral("15-03 08:00"), QStringLiteral("16-03 18:30"), QStringLiteral("Frio\nFrágil")}
            : QStringList{QString(), QString(), QString()};
        EXPECT_EQ(mostrados(f).join(u'|').toStdString(),
                  (QStringList{caso.cargaMostrada, horasENotas.at(0), caso.descargaMostrada, horasENotas.at(1),
                               horasENotas.at(2)})
                      .join(u'|')
                      .toStdString());
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

// "&Continuar" stores the five texts as typed, with the user and the
// server's time, whatever the print then gives: the print mode cancelled
// (from the keyboard, Alt+C in the notes), or the print options cancelled.
// Either way nothing prints, the dialog closes, and no other row changes.
// "&Fechar" stores nothing, and Escape in the notes does not close.
TEST_P(frmMovGenerosFechaTest, ContinuarSavesTheTextsWhateverThePrintGivesAndFecharSavesNothing)
{
    insereGuia(kGuia, {{"P01", "Batata", "2", "1.5"}});
    insereGuia(kOutraGuia, {{"P02", "Cebola", "1", "0.9"}}, QStringLiteral("Cais 9"));
    const QStringList antes = restantes();

    struct Caso
    {
        const char *nome;
        std::function<void(ScriptedDialogHost &)> impressao;
        std::function<void(frmMovGenerosFecha &)> continua;
    };
    const QList<Caso> casos{
        {"print mode cancelled",
         [](ScriptedDialogHost &dialogs) { modo(dialogs, 0); },
         [](frmMovGenerosFecha &f) { continuaPeloTeclado(f); }},
        {"print options cancelled",
         [](ScriptedDialogHost &dialogs) {
             modo(dialogs, 2);
             dialogs.onDialog([](QDialog &d) {
                 auto &opcoes = dynamic_cast<frmImpVias &>(d);
                 QTest::mouseClick(opcoes.cmdCancelar, Qt::LeftButton);
                 return d.result();
             });
         },
         [](frmMovGenerosFecha &f) { QTest::mouseClick(f.cmdContinuar, Qt::LeftButton); }},
    };
    int vez = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++vez;
        executa(QStringLiteral("UPDATE MovGeneros SET DataSys = NULL, Utilizador = '02' WHERE Numero = ?"), {kGuia});
        const QStringList cinco{QStringLiteral("Cais %1").arg(vez), QStringLiteral("15-03-2026 08:%1").arg(vez),
                                QStringLiteral("Porto de Sines"), QStringLiteral("16-03-2026 18:30"),
                                QStringLiteral("Entregar a bordo.\nContactar o comandante %1.").arg(vez)};
        ScriptedDialogHost dialogs;
        const int resultado = abre(dialogs, [&](frmMovGenerosFecha &f) {
            caso.impressao(dialogs);
            preenche(f, cinco);
            EXPECT_TRUE(f.txtObserva->hasFocus());
            caso.continua(f);
        });
        semFalhas(dialogs);
        EXPECT_EQ(resultado, int(QDialog::Accepted));
        EXPECT_EQ(textos().toStdString(), (cinco.join(u'|') + QStringLiteral("|01")).toStdString());
        EXPECT_FALSE(dataSys().isNull());
        EXPECT_FALSE(frmImpVias::isLoaded());
        EXPECT_EQ(restantes().join(u'\n').toStdString(), antes.join(u'\n').toStdString());
    }

    const QString guardados = textos();
    ScriptedDialogHost dialogs;
    const int resultado = abre(dialogs, [](frmMovGenerosFecha &f) {
        preenche(f, {QStringLiteral("Outro cais")});
        // Escape in the notes, which take Enter for their lines, closes
        // nothing.
        f.txtObserva->setFocus();
        tecla(Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        QTest::mouseClick(f.cmdFechar, Qt::LeftButton);
    });
    semFalhas(dialogs);
    EXPECT_EQ(resultado, int(QDialog::Rejected));
    EXPECT_EQ(textos().toStdString(), guardados.toStdString());
    EXPECT_EQ(restantes().join(u'\n').toStdString(), antes.join(u'\n').toStdString());
}

// A write that fails says so, with its cause, and leaves the guide as it
// was; the print is still offered.
TEST_P(frmMovGenerosFechaTest, AFailedSaveSaysWhyAndStillOffersThePrint)
{
    insereGuia(kGuia, {{"P01", "Batata", "2", "1.5"}});
    const QString guardados = textos();
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(MessageAnswer::Ok);
    const int resultado = abre(dialogs, [this, &dialogs](frmMovGenerosFecha &f) {
        modo(dialogs, 0);
        preenche(f, {QStringLiteral("Cais 7")});
        executa(QStringLiteral("ALTER TABLE MovGeneros RENAME TO MovGenerosAparte"));
        continuaPeloTeclado(f);
        executa(QStringLiteral("ALTER TABLE MovGenerosAparte RENAME TO MovGeneros"));
    });
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0) << "the print mode was asked";
    EXPECT_EQ(resultado, int(QDialog::Accepted));
    test::esperaErroGravacao(dialogs);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(textos().toStdString(), guardados.toStdString());
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
}

// "Ecran" proposes the layout of the provisions configuration (the guide
// layout, here under code "07") with one locked copy; without a
// configuration row it proposes none, and nothing prints until the user
// gives one. The preview shows the places just saved, the client, and the
// guide's lines in the order they were entered (neither by product nor by
// description), and no line of another guide.
TEST_P(frmMovGenerosFechaTest, ThePreviewShowsTheGuidesLinesInTheOrderEntered)
{
    insereGuia(kGuia, {{"P30", "Pão de forma", "4", "1.2"},
                       {"P10", "Arroz carolino", "10", "1.1"},
                       {"P20", "Leite meio-gordo", "12", "0.8"}});
    insereGuia(kOutraGuia, {{"P40", "Vinho tinto", "6", "3.5"}});
    executa(QStringLiteral("UPDATE PDocumentos SET Codigo = '07' WHERE Codigo = '03'"));
    executa(QStringLiteral("UPDATE PCampos SET codigodoc = '07' WHERE codigodoc = '03'"));
    executa(QStringLiteral("UPDATE GenerosConfig SET Papel = '07'"));

    for (const bool configurado : {true, false}) {
        SCOPED_TRACE(configurado ? "configured layout" : "no configuration");
        if (!configurado)
            executa(QStringLiteral("DELETE FROM GenerosConfig"));
        ScriptedDialogHost dialogs;
        QString papel;
        QStringList paginas;
        abre(dialogs, [&](frmMovGenerosFecha &f) {
            modo(dialogs, 2);
            dialogs.onDialog([&papel](QDialog &d) {
                auto &opcoes = dynamic_cast<frmImpVias &>(d);
                papel = opcoes.txtPapel->text();
                EXPECT_EQ(opcoes.txtVias->text(), QStringLiteral("1"));
                EXPECT_FALSE(opcoes.txtVias->isEnabled());
                if (papel.isEmpty()) {
                    QTest::mouseClick(opcoes.cmdFechar, Qt::LeftButton);
                    EXPECT_TRUE(opcoes.isVisible()) << "no layout, no print";
                    opcoes.txtPapel->setFocus();
                    QCoreApplication::processEvents();
                    digita(QStringLiteral("07"));
                }
                QTest::mouseClick(opcoes.cmdFechar, Qt::LeftButton);
                return d.result();
            });
            preview(dialogs, &paginas);
            preenche(f, {QStringLiteral("Doca de Pedrouços"), QStringLiteral("15-03 07:45")});
            QTest::mouseClick(f.cmdContinuar, Qt::LeftButton);
        });
        semFalhas(dialogs);
        EXPECT_EQ(papel, configurado ? QStringLiteral("07") : QString());
        const qsizetype pao = paginas.indexOf(QStringLiteral("Pão de forma"));
        const qsizetype arroz = paginas.indexOf(QStringLiteral("Arroz carolino"));
        const qsizetype leite = paginas.indexOf(QStringLiteral("Leite meio-gordo"));
        EXPECT_GE(pao, 0) << paginas.join(u'\n').toStdString();
        EXPECT_GT(arroz, pao) << paginas.join(u'\n').toStdString();
        EXPECT_GT(leite, arroz) << paginas.join(u'\n').toStdString();
        for (const QString &esperado :
             {QStringLiteral("Doca de Pedrouços"), QStringLiteral("15-03 07:45"), kNomeCliente, kGuia})
            EXPECT_TRUE(paginas.contains(esperado)) << esperado.toStdString() << " in\n"
                                                    << paginas.join(u'\n').toStdString();
        EXPECT_FALSE(paginas.contains(QStringLiteral("Vinho tinto")));
        EXPECT_FALSE(frmImpVias::isLoaded());
    }
}

// Every hostile text typed into every box is stored as typed, to the
// longest text each box takes (an apostrophe as a grave accent), shown so
// when the dialog opens again, with no error box and no other row changed.
TEST_P(frmMovGenerosFechaTest, HostileTextsInEveryBoxAreStoredAndShownAsTyped)
{
    insereGuia(kGuia, {{"P01", "Batata", "2", "1.5"}});
    insereGuia(kOutraGuia, {{"P02", "Cebola", "1", "0.9"}});
    const QStringList antes = restantes();
    for (const HostileInput &hostil : hostileInputs()) {
        SCOPED_TRACE(hostil.name);
        QString guardado = hostil.text;
        guardado.replace(u'\'', u'`');
        const QString linha = guardado.left(30);
        const QStringList esperado{linha, linha, linha, linha, guardado};

        ScriptedDialogHost dialogs;
        abre(dialogs, [&](frmMovGenerosFecha &f) {
            modo(dialogs, 0);
            // One character past what the one-line boxes take.
            const QString linhaTecleada = hostil.text.left(31);
            preenche(f, {linhaTecleada, linhaTecleada, linhaTecleada, linhaTecleada, hostil.text});
            EXPECT_EQ(mostrados(f).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
            continuaPeloTeclado(f);
        });
        semFalhas(dialogs);
        EXPECT_EQ(textos().toStdString(), (esperado + QStringList{QStringLiteral("01")}).join(u'|').toStdString());
        EXPECT_EQ(restantes().join(u'\n').toStdString(), antes.join(u'\n').toStdString());

        frmMovGenerosFecha outra(guia());
        EXPECT_EQ(mostrados(outra).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
    }
}

WK_DB_ENGINES(frmMovGenerosFechaTest);

} // namespace
} // namespace wk
