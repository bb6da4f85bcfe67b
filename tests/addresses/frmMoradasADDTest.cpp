// The address editor of clients and suppliers worked as the user works it,
// on both engines: the proposed code, the code test, the street from the
// postal code, the save and what it stores, and the saves the server refuses.
#include "MoradasTestEnv.h"
#include "addresses/frmLocalizacaoGeografica.h"
#include "addresses/frmMoradasADD.h"
#include "data/ErrorReporter.h"
#include "lookup/WPesquisaNOVA.h"
#include "support/HostileInputs.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace wk {
namespace {

using W = frmMoradasADD;
const QString kCliente = QStringLiteral("0000000001");

class frmMoradasADDTest : public MoradasTestEnv
{
protected:
    void SetUp() override
    {
        MoradasTestEnv::SetUp();
        if (!pronto())
            return;
        executa(QStringLiteral("INSERT INTO TabPostal (Codigo, Descricao, Rua) VALUES ('4000-123', 'PORTO', 'Rua X')"));
        for (const char *tabela : {"Clientes", "Fornece"})
            executa(QStringLiteral("INSERT INTO %1 (Codigo, Descricao, Deferencia, Morada, Local, CodPost, Rua, "
                                   "Policia, Telefone, Fax) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(QString::fromLatin1(tabela)),
                    {kCliente, "Armador Um", "Exmos. Senhores", "Rua A, 1", "LISBOA", "1000-001", "Rua A", "1",
                     "210000000", "210000001"});
        ErrorReporter::install([this](long, QString &description, QString &caption, QString &option) {
            erros << caption + u'|' + option;
            Q_UNUSED(description);
        });
    }
    void TearDown() override
    {
        ErrorReporter::install({});
        MoradasTestEnv::TearDown();
    }
    void morada(const char *tabela, const char *coluna, const QString &codigo, const QString &descricao)
    {
        executa(QStringLiteral("INSERT INTO %1 (%2, Codigo, Descricao, Morada, CodPost) "
                               "VALUES (?, ?, ?, 'Rua B', '1000-001')")
                    .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna)),
                {kCliente, codigo, descricao});
    }
    // Leaves the focused box with Tab, as the user does.
    static void sai() { Teclado::tab(); }

    QStringList erros;
};

// The proposal is one more than the greatest numeric code; a typed code is
// zero-filled when the box is left, "000" is reserved and a used code refused.
TEST_P(frmMoradasADDTest, TheCodeIsProposedZeroFilledAndChecked)
{
    for (const char *codigo : {"001", "002", "ABC"})
        morada("ClientesMoradas", "Cliente", QString::fromLatin1(codigo), QStringLiteral("Outra"));
    const struct
    {
        const char *typed;
        QString shown;
        QString message;
    } casos[] = {
        {"7", "007", {}},
        {"A", "00A", {}},
        {"0", "", W::kCodigoReservado},
        {"00", "", W::kCodigoReservado},
        {"2", "", W::kRegistoExistente},
    };
    dialogs.onDialog(janela<W>([&](W &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Morada do Cliente (Manutenção)"));
        EXPECT_EQ(w.txtCodigo->text(), QStringLiteral("3"));
        EXPECT_TRUE(w.txtCodigo->hasFocus());
        // A new address starts from the client's own.
        EXPECT_EQ(w.txtDescricao->text(), QStringLiteral("Armador Um"));
        EXPECT_EQ(w.txtMorada->text(), QStringLiteral("Rua A, 1"));
        EXPECT_EQ(w.lblCodPost->text(), QStringLiteral("Lisboa"));
        EXPECT_EQ(w.txtTelemovel->text(), QString());
        for (const auto &c : casos) {
            SCOPED_TRACE(c.typed);
            if (!c.message.isEmpty())
                dialogs.expectMessage(c.message, MessageAnswer::Ok);
            escreve(w.txtCodigo, QString::fromLatin1(c.typed));
            sai();
            EXPECT_EQ(w.txtCodigo->text(), c.shown);
            EXPECT_TRUE(c.message.isEmpty() || w.txtCodigo->hasFocus());
        }
        clica(w.cmdFechar);
    }));
    W::Carregar(W::Tipo::Cliente, kCliente, QString());
    EXPECT_FALSE(W::isLoaded(W::Tipo::Cliente));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ClientesMoradas")), QStringList{"3"});
}

// Past "999" no code fits three characters: nothing is proposed, and the
// user types one.
TEST_P(frmMoradasADDTest, PastTheLastThreeDigitCodeNothingIsProposed)
{
    morada("ClientesMoradas", "Cliente", QStringLiteral("999"), QStringLiteral("Última"));
    dialogs.onDialog(janela<W>([](W &w) {
        EXPECT_EQ(w.txtCodigo->text(), QString());
        clica(w.cmdProximoCodigo);
        EXPECT_EQ(w.txtCodigo->text(), QString());
        clica(w.cmdFechar);
    }));
    W::Carregar(W::Tipo::Cliente, kCliente, QString());
}

// A new client address saved as typed, with its position, "Act. &W" filling
// the street and address line; the user and the server's time stamped; the
// book told to refill.
TEST_P(frmMoradasADDTest, ANewAddressIsSavedAsTypedAndStamped)
{
    QStringList refill;
    W::setAoGravar(W::Tipo::Cliente, [&](const QString &t) { refill << t; });
    dialogs.onDialog(janela<W>([&](W &w) {
        EXPECT_EQ(w.txtCodigo->text(), QStringLiteral("1"));
        sai();
        EXPECT_EQ(w.txtCodigo->text(), QStringLiteral("001"));
        escreve(w.txtCodPost, QStringLiteral("4000-123"));
        sai();
        escreve(w.txtPolicia, QStringLiteral("12"));
        clica(w.cmdActualizaMorada);
        EXPECT_EQ(w.txtRua->text(), QStringLiteral("Rua X"));
        EXPECT_EQ(w.txtMorada->text(), QStringLiteral("Rua X, 12"));
        EXPECT_EQ(w.txtLocal->text(), QStringLiteral("PORTO"));
        EXPECT_TRUE(w.txtRua->hasFocus());
        dialogs.onDialog(janela<frmLocalizacaoGeografica>([](frmLocalizacaoGeografica &g) {
            escreve(g.txtLatitude, QStringLiteral("41.15"));
            clica(g.cmdContinuar);
        }));
        clica(w.cmdLocalizacaoGeografica);
        escreve(w.txtTelemovel, QStringLiteral("912 345 678"));
        clica(w.cmdGravar);
    }));
    W::Carregar(W::Tipo::Cliente, kCliente, QString());
    W::setAoGravar(W::Tipo::Cliente, {});
    EXPECT_EQ(refill, QStringList{kCliente});
    EXPECT_EQ(rows(QStringLiteral("SELECT Cliente, Codigo, Descricao, Morada, Local, CodPost, Rua, Policia, "
                                  "Telemovel, Latitude, Utilizador FROM ClientesMoradas")),
              QStringList{"0000000001|001|Armador Um|Rua X, 12|PORTO|4000-123|Rua X|12|912 345 678|41.15|05"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ClientesMoradas WHERE DataSys IS NOT NULL")),
              QStringList{"1"});
}

// The "..." beside the postal code lists TabPostal; the chosen code fills the
// box and its locality, and the street comes from it as from a typed code.
TEST_P(frmMoradasADDTest, ThePostalBrowseFillsTheCodeItsLocalityAndTheStreet)
{
    QStringList listados;
    dialogs.onDialog(janela<W>([&](W &w) {
        dialogs.onDialog([&listados](QDialog &d) {
            auto *p = qobject_cast<WPesquisaNOVA *>(&d);
            EXPECT_NE(p, nullptr) << d.metaObject()->className();
            if (!p)
                return d.result();
            for (int i = 0; i < p->lvwTabela->topLevelItemCount(); ++i)
                listados << p->lvwTabela->topLevelItem(i)->text(0);
            const auto achados = p->lvwTabela->findItems(QStringLiteral("4000-123"), Qt::MatchExactly, 0);
            EXPECT_EQ(achados.size(), 1);
            if (!achados.isEmpty())
                p->lvwTabela->setCurrentItem(achados.first());
            QTest::mouseClick(p->Selecionar, Qt::LeftButton);
            return d.result();
        });
        clica(w.cmdCodPost);
        EXPECT_EQ(w.txtCodPost->text(), QStringLiteral("4000-123"));
        EXPECT_EQ(w.lblCodPost->text(), QStringLiteral("PORTO"));
        EXPECT_EQ(w.focusWidget(), w.txtCodPost);
        escreve(w.txtPolicia, QStringLiteral("7"));
        clica(w.cmdActualizaMorada);
        EXPECT_EQ(w.txtMorada->text(), QStringLiteral("Rua X, 7"));
        clica(w.cmdFechar);
    }));
    W::Carregar(W::Tipo::Cliente, kCliente, QString());
    EXPECT_EQ(listados, (QStringList{QStringLiteral("1000-001"), QStringLiteral("4000-123")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ClientesMoradas")), QStringList{"0"});
}

// Altering: the code is locked and the focus starts on the name; a blank
// required box saves nothing; the supplier editor keeps no position.
TEST_P(frmMoradasADDTest, AlteringUpdatesTheRowAndABlankRequiredBoxSavesNothing)
{
    morada("ForneceMoradas", "Fornece", QStringLiteral("005"), QStringLiteral("Armazém"));
    dialogs.onDialog(janela<W>([&](W &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Morada do Fornecedor (Manutenção)"));
        EXPECT_EQ(w.cmdLocalizacaoGeografica, nullptr);
        EXPECT_FALSE(w.txtCodigo->isEnabled());
        EXPECT_FALSE(w.cmdProximoCodigo->isEnabled());
        EXPECT_TRUE(w.txtDescricao->hasFocus());
        escreve(w.txtDescricao, QString());
        clica(w.cmdGravar);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.txtDescricao->hasFocus());
        escreve(w.txtDescricao, QStringLiteral("Armazém 2"));
        // Enter in the remarks moves on to "Gravar Morada".
        w.txtObserva->setFocus(Qt::OtherFocusReason);
        Teclado::escreve(QStringLiteral("Cais"));
        Teclado::enter();
        EXPECT_TRUE(w.cmdGravar->hasFocus());
        clica(w.cmdGravar);
    }));
    W::Carregar(W::Tipo::Fornecedor, kCliente, QStringLiteral("005"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Fornece, Codigo, Descricao, Observa, Utilizador FROM ForneceMoradas")),
              QStringList{"0000000001|005|Armazém 2|Cais|05"});
}

// A code another workstation saves while the editor is open is refused at
// the save and that address left as it was; a save the server refuses shows
// the error box; the party gone says so. The editor stays open each time.
TEST_P(frmMoradasADDTest, ARefusedSaveKeepsTheEditorOpenAndOverwritesNothing)
{
    dialogs.onDialog(janela<W>([&](W &w) {
        sai();
        morada("ClientesMoradas", "Cliente", QStringLiteral("001"), QStringLiteral("Do outro posto"));
        dialogs.expectMessage(W::kRegistoExistente, MessageAnswer::Ok);
        clica(w.cmdGravar);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.txtCodigo->text(), QString());

        escreve(w.txtCodigo, QStringLiteral("2"));
        executa(QStringLiteral("ALTER TABLE ClientesMoradas RENAME TO ClientesMoradasFora"));
        clica(w.cmdGravar);
        EXPECT_EQ(erros, QStringList{"Morada do Cliente (Manutenção)|Gravar Morada"});
        EXPECT_TRUE(w.isVisible());
        executa(QStringLiteral("ALTER TABLE ClientesMoradasFora RENAME TO ClientesMoradas"));

        executa(QStringLiteral("DELETE FROM Clientes"));
        dialogs.expectMessage(QStringLiteral("Cliente Eliminado por outro Utilizador"), MessageAnswer::Ok);
        clica(w.cmdGravar);
        EXPECT_TRUE(w.isVisible());
        clica(w.cmdFechar);
    }));
    W::Carregar(W::Tipo::Cliente, kCliente, QString());
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao FROM ClientesMoradas")),
              QStringList{"001|Do outro posto"});
}

// Whatever is typed in a box is stored as typed, up to the box's limit (an
// apostrophe is typed as a grave accent, as in every box of the program).
TEST_P(frmMoradasADDTest, HostileInputIsStoredAsTyped)
{
    const struct
    {
        QLineEdit *W::*caixa;
        const char *coluna;
        int limite;
    } caixas[] = {
        {&W::txtDescricao, "Descricao", 50}, {&W::txtDeferencia, "Deferencia", 20}, {&W::txtRua, "Rua", 50},
        {&W::txtPolicia, "Policia", 20},     {&W::txtMorada, "Morada", 50},         {&W::txtLocal, "Local", 50},
        {&W::txtTelefone, "Telefone", 30},   {&W::txtTelemovel, "Telemovel", 30},   {&W::txtFax, "Fax", 30},
    };
    int n = 0;
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        const QString codigo = QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0'));
        const QString texto = input.text.left(60);
        const QString guardado = QString(texto).replace(u'\'', u'`');
        dialogs.onDialog(janela<W>([&](W &w) {
            escreve(w.txtCodigo, codigo);
            for (const auto &c : caixas)
                escreve(w.*c.caixa, texto);
            clica(w.cmdGravar);
        }));
        W::Carregar(W::Tipo::Cliente, kCliente, QString());
        for (const auto &c : caixas) {
            EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM ClientesMoradas WHERE Codigo = '%2'")
                               .arg(QString::fromLatin1(c.coluna), codigo)),
                      QStringList{guardado.left(c.limite)})
                << c.coluna;
        }
    }
}

WK_DB_ENGINES(frmMoradasADDTest);

} // namespace
} // namespace wk
