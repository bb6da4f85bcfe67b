// The print of an agency document, on both engines: an open document's
// header takes the form's currency, total and rate first, then the one
// document print runs with the document's pairs and the type's layout; a
// closed document prints under its own number and is never written.
#include "DocumentosFechadosTestEnv.h"

#include "agency/ImpressaoDocumentoAgencia.h"
#include "common/Session.h"
#include "print/frmImpVias.h"
#include "support/VistaPrevia.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace wk {
namespace {

const QString kModo = QStringLiteral("Modo de Impressão");
const QStringList kModos{QStringLiteral("Impressora"), QStringLiteral("Ecran")};

class ImpressaoDocumentoAgenciaTest : public DocumentosFechadosTestEnv
{
protected:
    void SetUp() override
    {
        DocumentosFechadosTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        euroAntes = Session::instance().strCambioEuro;
        Session::instance().strCambioEuro = QStringLiteral("E");
    }
    void TearDown() override
    {
        Session::instance().strCambioEuro = euroAntes;
        DocumentosFechadosTestEnv::TearDown();
    }

    static ImpressaoDocumentoAgencia::Documento documento(const QString &numero, const QString &data, int linhas)
    {
        ImpressaoDocumentoAgencia::Documento d;
        d.Tipo = QStringLiteral("FA");
        d.Numero = numero;
        d.Data = data;
        d.Cliente = kArmador;
        d.Navio = kNavio;
        d.Cambio = QStringLiteral("E");
        d.Receitas = *Money::parse(QStringLiteral("200"));
        d.CambioValor = *Money::parse(QStringLiteral("1.2345"));
        d.Linhas = linhas;
        return d;
    }

    // "Ecran", the print options as proposed (their layout kept in *papel),
    // and the preview's texts of every page.
    static void paraOEcran(ScriptedDialogHost &dialogs, QString *papel, QStringList *textos)
    {
        responde(dialogs, kModo, kModos, 2);
        dialogs.onDialog([papel](QDialog &d) {
            auto &opcoes = dynamic_cast<frmImpVias &>(d);
            *papel = opcoes.txtPapel->text();
            EXPECT_EQ(opcoes.txtVias->text(), QStringLiteral("1"));
            QTest::mouseClick(opcoes.cmdFechar, Qt::LeftButton);
            return d.result();
        });
        dialogs.onDialog(test::leVistaPrevia(textos));
    }

    QString valoresAbertos()
    {
        return rows(QStringLiteral("SELECT Cambio, Valor, CambioValor FROM NavlorMov WHERE Numero = ''")).value(0);
    }

    QString euroAntes;
};

// The open header takes the form's values, and the preview shows the open
// document's lines (not those of the closed one beside it) with the stored
// total, printed with the type's layout "01".
TEST_P(ImpressaoDocumentoAgenciaTest, AnOpenDocumentWritesItsTotalAndRateThenPrintsItsOwnLines)
{
    insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"));
    insereAberto(QStringLiteral("FA"), {QStringLiteral("Amarração"), QStringLiteral("Água potável")});

    ScriptedDialogHost dialogs;
    QString papel;
    QStringList textos;
    paraOEcran(dialogs, &papel, &textos);
    EXPECT_TRUE(ImpressaoDocumentoAgencia::Imprime(documento({}, {}, 2)));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();

    EXPECT_EQ(valoresAbertos(), QStringLiteral("E|200|1.2345"));
    EXPECT_EQ(papel, QStringLiteral("01"));
    for (const QString &esperado : {QStringLiteral("Amarração"), QStringLiteral("Água potável"), kNomeArmador,
                                    kNomeNavio, QStringLiteral("200,00")})
        EXPECT_TRUE(textos.contains(esperado)) << esperado.toStdString() << " in\n"
                                               << textos.join(u'\n').toStdString();
    for (const QString &ausente : {QStringLiteral("Pilotagem"), QStringLiteral("Reboque"), QStringLiteral("00000007")})
        EXPECT_FALSE(textos.contains(ausente)) << ausente.toStdString();
    EXPECT_FALSE(frmImpVias::isLoaded());
}

// A closed document prints under its own number and year, and its header
// keeps what the closing stored.
TEST_P(ImpressaoDocumentoAgenciaTest, AClosedDocumentPrintsUnderItsNumberAndIsNotWritten)
{
    insereFechado(QStringLiteral("00000007"), QStringLiteral("00000003"));
    insereAberto(QStringLiteral("FA"), {QStringLiteral("Amarração")});
    const QStringList antes = estado();

    ScriptedDialogHost dialogs;
    QString papel;
    QStringList textos;
    paraOEcran(dialogs, &papel, &textos);
    EXPECT_TRUE(ImpressaoDocumentoAgencia::Imprime(documento(QStringLiteral("00000007"), QStringLiteral("15-03-2026"), 2)));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(estado(), antes);
    for (const QString &esperado : {QStringLiteral("Pilotagem"), QStringLiteral("Reboque"), QStringLiteral("00000007"),
                                    QStringLiteral("1.500,00")})
        EXPECT_TRUE(textos.contains(esperado)) << esperado.toStdString() << " in\n"
                                               << textos.join(u'\n').toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("Amarração")));
}

// Cancelling the output choice still leaves the open header written; a
// document without lines asks and writes nothing; a layout whose main table
// is no declared table prints nothing.
TEST_P(ImpressaoDocumentoAgenciaTest, WhatPrintsNothing)
{
    insereAberto(QStringLiteral("FA"), {QStringLiteral("Amarração")});
    {
        ScriptedDialogHost dialogs;
        EXPECT_FALSE(ImpressaoDocumentoAgencia::Imprime(documento({}, {}, 0)));
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << "nothing asked";
        EXPECT_EQ(valoresAbertos(), QStringLiteral("E|0|0"));
    }
    {
        ScriptedDialogHost dialogs;
        responde(dialogs, kModo, kModos, 0);
        EXPECT_FALSE(ImpressaoDocumentoAgencia::Imprime(documento({}, {}, 1)));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(valoresAbertos(), QStringLiteral("E|200|1.2345"));
    }
    {
        executa(QStringLiteral("INSERT INTO PDocumentos (Codigo, Nome, MainTable) VALUES ('77', 'Outro', 'NaoDeclarada')"));
        executa(QStringLiteral("UPDATE TabTipoMov SET ImpDoc = '77' WHERE Codigo = 'FA'"));
        ScriptedDialogHost dialogs; // no preview may come up
        QString papel;
        responde(dialogs, kModo, kModos, 2);
        dialogs.onDialog([&papel](QDialog &d) {
            auto &opcoes = dynamic_cast<frmImpVias &>(d);
            papel = opcoes.txtPapel->text();
            QTest::mouseClick(opcoes.cmdFechar, Qt::LeftButton);
            return d.result();
        });
        EXPECT_FALSE(ImpressaoDocumentoAgencia::Imprime(documento({}, {}, 1)));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(papel, QStringLiteral("77"));
        EXPECT_FALSE(frmImpVias::isLoaded());
    }
}

WK_DB_ENGINES(ImpressaoDocumentoAgenciaTest);

} // namespace
} // namespace wk
