// The exchange service's alert: where it stands in the main window, its
// blinking warning line, and TarvoComNet::Actividade showing, refreshing and
// unloading it from the exchange database's Actividade, on both engines,
// with its own exchange connection closed on every way out; the handhelds'
// receipts and the veterinary documents still pending.
#include "common/Twips.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/TarvoComNet.h"
#include "exchange/frmComNet_ALERT.h"
#include "exchange/ExchangeDatabaseTables.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "FilaTesteBase.h"
#include "RegistoTesteBase.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace wk {
namespace {

// A main window with a document area, 800 × 600 pixels outside
// (12000 × 9000 twips), installed as the alert's.
class JanelaPrincipal
{
public:
    JanelaPrincipal()
    {
        janela.setCentralWidget(new QMdiArea);
        janela.show();
        tamanho(800, 600);
        frmComNet_ALERT::setMainWindow([this]() -> QWidget * { return &janela; });
    }
    ~JanelaPrincipal()
    {
        frmComNet_ALERT::Descarrega();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmComNet_ALERT::setMainWindow({});
    }
    // Gives the window that outer size in pixels.
    void tamanho(int largura, int altura)
    {
        const QSize margens = janela.frameGeometry().size() - janela.geometry().size();
        janela.resize(QSize(largura, altura) - margens);
        QCoreApplication::processEvents();
        ASSERT_EQ(janela.frameGeometry().size(), QSize(largura, altura));
    }
    // The alert's place inside the document area, in twips, or (-1, -1)
    // when it is not loaded.
    static QPoint lugar()
    {
        frmComNet_ALERT *alerta = frmComNet_ALERT::carregado();
        if (!alerta)
            return {-1, -1};
        const QPoint p = alerta->parentWidget()->pos();
        return {Twips::fromPixels(p.x()), Twips::fromPixels(p.y())};
    }
    int subJanelas() { return janela.findChild<QMdiArea *>()->subWindowList().size(); }

    QMainWindow janela;
};

// The place of a twips position once it is drawn in whole pixels.
QPoint emPixeis(int left, int top)
{
    return {Twips::fromPixels(Twips::toPixels(left)), Twips::fromPixels(Twips::toPixels(top))};
}

TEST(FrmComNetAlertTest, StandsAtTheBottomRightBlinksItsWarningAndFollowsTheMainWindow)
{
    // The rule: 12000 - (4710 + 210), 9000 - (770 + 1130).
    EXPECT_EQ(frmComNet_ALERT::Posicao(12000, 9000), QPoint(7080, 7100));

    JanelaPrincipal principal;
    frmComNet_ALERT *alerta = frmComNet_ALERT::Mostra();
    ASSERT_NE(alerta, nullptr);
    EXPECT_TRUE(alerta->isVisible());
    EXPECT_EQ(alerta->windowTitle(), QStringLiteral("Aviso do Sistema TCN"));
    EXPECT_EQ(alerta->lblAlerta()->text(), QStringLiteral("Favor de Verificar o Sistema TCN"));
    EXPECT_EQ(alerta->lblMensagem()->text(), QStringLiteral("Alerta"));
    EXPECT_EQ(alerta->parentWidget()->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    EXPECT_EQ(alerta->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(JanelaPrincipal::lugar(), emPixeis(7080, 7100));
    EXPECT_TRUE(Orbo::IsLoaded(QStringLiteral("frmComNet_ALERT")));

    // The warning line turns every half second; the error text stays.
    const bool antes = alerta->lblAlerta()->isVisible();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alerta->lblAlerta()->isVisible() != antes; }, 1500));
    EXPECT_TRUE(QTest::qWaitFor([&] { return alerta->lblAlerta()->isVisible() == antes; }, 1500));
    EXPECT_TRUE(alerta->lblMensagem()->isVisible());

    // A larger main window (15000 × 10500 twips) takes it along.
    principal.tamanho(1000, 700);
    EXPECT_TRUE(QTest::qWaitFor([] { return JanelaPrincipal::lugar() == emPixeis(10080, 8600); }, 1500))
        << JanelaPrincipal::lugar().x() << "," << JanelaPrincipal::lugar().y();

    // Shown again while loaded: the same window; unloaded: a fresh one next.
    EXPECT_EQ(frmComNet_ALERT::Mostra(), alerta);
    EXPECT_EQ(principal.subJanelas(), 1);
    frmComNet_ALERT::Descarrega();
    EXPECT_EQ(frmComNet_ALERT::carregado(), nullptr);
    EXPECT_FALSE(Orbo::IsLoaded(QStringLiteral("frmComNet_ALERT")));
}

// The alert goes behind the form the user works in and leaves it active.
TEST(FrmComNetAlertTest, StaysBehindTheActiveFormWithoutTakingItsPlace)
{
    JanelaPrincipal principal;
    auto *area = principal.janela.findChild<QMdiArea *>();
    auto *trabalho = new QWidget;
    trabalho->resize(780, 580);
    QMdiSubWindow *formulario = area->addSubWindow(trabalho);
    formulario->show();
    area->setActiveSubWindow(formulario);
    QCoreApplication::processEvents();
    ASSERT_EQ(area->activeSubWindow(), formulario);

    frmComNet_ALERT *alerta = frmComNet_ALERT::Mostra();
    ASSERT_NE(alerta, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), formulario);
    const QList<QMdiSubWindow *> ordem = area->subWindowList(QMdiArea::StackingOrder);
    EXPECT_LT(ordem.indexOf(qobject_cast<QMdiSubWindow *>(alerta->parentWidget())), ordem.indexOf(formulario));
}

TEST(FrmComNetAlertTest, WithoutAMainWindowNothingIsShown)
{
    frmComNet_ALERT::setMainWindow({});
    EXPECT_EQ(frmComNet_ALERT::Mostra(), nullptr);
    EXPECT_EQ(frmComNet_ALERT::carregado(), nullptr);
}

class TarvoComNetActividadeTest : public FilaTesteBase<RegistoTesteBase>
{
protected:
    void erro(const QString &descricao, int erroComunicacao = 1)
    {
        executaTCN(QStringLiteral("INSERT INTO Actividade (Erro_Comunicacao, Erro_Comunicacao_Descricao) VALUES (?, ?)"),
                   {erroComunicacao, descricao});
    }
    void executaTCN(const QString &sql, const QVariantList &valores = {})
    {
        ASSERT_TRUE(tcn->db().execute(sql, valores)) << tcn->db().lastError().description().toStdString();
    }
    // Actividade back after a case that dropped it.
    void garanteActividade()
    {
        if (ServerCatalog::tableExists(tcn->db(), QStringLiteral("Actividade")))
            return;
        for (const QString &sql : tcn->db().dialect().createTable(ExchangeDatabaseTables::actividade()))
            executaTCN(sql);
    }
    static QString mensagem()
    {
        frmComNet_ALERT *alerta = frmComNet_ALERT::carregado();
        return alerta ? alerta->lblAlerta()->text() + QLatin1Char('|') + alerta->lblMensagem()->text() : QString();
    }
    // The exchange database pointed at a place where there is none.
    void apontaFora(QTemporaryDir &vazia)
    {
        ASSERT_TRUE(vazia.isValid());
        ASSERT_TRUE(tcn->aponta(company(), isPostgres() ? QStringLiteral("127.0.0.1:1") : vazia.path(),
                                QStringLiteral("EMP1"), QStringLiteral("500000000"), QString(), QStringLiteral("tcn"),
                                QStringLiteral("x")));
    }
};

TEST_P(TarvoComNetActividadeTest, AnErrorShowsTheAlertOnceRefreshesItsTextsAndItsEndUnloadsIt)
{
    JanelaPrincipal principal;
    erro(QStringLiteral("Rede em baixo"), 0);
    TarvoComNet::Actividade();
    EXPECT_EQ(frmComNet_ALERT::carregado(), nullptr) << "no row with Erro_Comunicacao 1";

    erro(QStringLiteral("Sem ligação ao servidor"));
    erro(QStringLiteral("Segundo erro"));
    TarvoComNet::Actividade();
    frmComNet_ALERT *alerta = frmComNet_ALERT::carregado();
    ASSERT_NE(alerta, nullptr);
    EXPECT_TRUE(alerta->isVisible());
    EXPECT_EQ(mensagem(), QStringLiteral("Favor de verificar o sistema TCN|Sem ligação ao servidor"));
    EXPECT_EQ(JanelaPrincipal::lugar(), emPixeis(7080, 7100));

    executaTCN(QStringLiteral("UPDATE Actividade SET Erro_Comunicacao_Descricao = ? WHERE Erro_Comunicacao = 1 AND "
                              "Erro_Comunicacao_Descricao = ?"),
               {QStringLiteral("Servidor parado"), QStringLiteral("Sem ligação ao servidor")});
    TarvoComNet::Actividade();
    EXPECT_EQ(frmComNet_ALERT::carregado(), alerta) << "the same window, refreshed";
    EXPECT_EQ(principal.subJanelas(), 1);
    EXPECT_EQ(mensagem(), QStringLiteral("Favor de verificar o sistema TCN|Servidor parado"));

    executaTCN(QStringLiteral("UPDATE Actividade SET Erro_Comunicacao = 0"));
    TarvoComNet::Actividade();
    EXPECT_EQ(frmComNet_ALERT::carregado(), nullptr);
    // Unloading what is not loaded is nothing.
    TarvoComNet::Actividade();
    EXPECT_EQ(frmComNet_ALERT::carregado(), nullptr);
}

// A blank company code, an exchange database out of reach, or one whose
// Actividade cannot be read leave a shown alert shown and a hidden one hidden.
TEST_P(TarvoComNetActividadeTest, WhatCannotBeReadLeavesTheAlertAsItIs)
{
    JanelaPrincipal principal;
    QTemporaryDir vazia;
    const struct
    {
        const char *caso;
        std::function<void()> prepara;
    } casos[] = {
        {"blank company code",
         [&] {
             ASSERT_TRUE(company().execute(QStringLiteral("UPDATE TarvoComNet_Config SET Codigo = ?"),
                                           {QStringLiteral("   ")}));
         }},
        {"exchange database out of reach", [&] { apontaFora(vazia); }},
        {"no Actividade table", [&] { executaTCN(QStringLiteral("DROP TABLE Actividade")); }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        ASSERT_TRUE(tcn->aponta(company()));
        garanteActividade();
        // Shown: an error that the failing read no longer sees.
        executaTCN(QStringLiteral("DELETE FROM Actividade"));
        erro(QStringLiteral("Falha"));
        TarvoComNet::Actividade();
        ASSERT_NE(frmComNet_ALERT::carregado(), nullptr);
        executaTCN(QStringLiteral("DELETE FROM Actividade"));
        caso.prepara();
        TarvoComNet::Actividade();
        EXPECT_EQ(mensagem(), QStringLiteral("Favor de verificar o sistema TCN|Falha"));

        // Hidden: an error that the failing read does not see.
        frmComNet_ALERT::Descarrega();
        ASSERT_TRUE(tcn->aponta(company()));
        garanteActividade();
        erro(QStringLiteral("Falha"));
        caso.prepara();
        TarvoComNet::Actividade();
        EXPECT_EQ(frmComNet_ALERT::carregado(), nullptr);
    }
}

// Every way through Actividade closes the exchange connection it opened:
// the alert shown, the alert unloaded, and a read that fails.
TEST_P(TarvoComNetActividadeTest, ClosesItsExchangeConnectionOnEveryPath)
{
    JanelaPrincipal principal;
    Connection propria;
    ASSERT_TRUE(propria.open(server(), tcn->base().nome(), adminLogin(), adminPassword()));
    const struct
    {
        const char *caso;
        const char *sql;
        bool carregado;
    } casos[] = {
        {"an error", "INSERT INTO Actividade (Erro_Comunicacao, Erro_Comunicacao_Descricao) VALUES (1, 'Falha')", true},
        {"no error", "DELETE FROM Actividade", false},
        {"a failing read", "DROP TABLE Actividade", false},
    };
    tcn->fecha();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        ASSERT_TRUE(propria.execute(QString::fromLatin1(caso.sql)));
        propria.close();
        TarvoComNet::Actividade();
        EXPECT_EQ(frmComNet_ALERT::carregado() != nullptr, caso.carregado);
        EXPECT_EQ(tcn->abertas(), 0);
        ASSERT_TRUE(propria.open(server(), tcn->base().nome(), adminLogin(), adminPassword()));
    }
}

// Pending receipts of a client's salesman and veterinary documents of a user:
// in the company's own tables first, then as received records still to be
// processed, from the client's exchange identity to the company's code.
TEST_P(TarvoComNetActividadeTest, PendingReceiptsAndVeterinaryDocumentsInTheCompanyOrReceived)
{
    const QVariant nulo;
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Vendedor, ID_TarvoComNet) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("C1"), QStringLiteral("Armador"), QStringLiteral("V1"), QStringLiteral("ID1")});
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, ID_TarvoComNet) VALUES (?, ?, ?)"),
            {QStringLiteral("C2"), QStringLiteral("Sem vendedor"), QStringLiteral("ID2")});
    struct Recebido
    {
        const char *emissor, *receptor, *tipo, *processada;
    };
    const struct
    {
        const char *caso;
        QList<QVariantList> recibos; // Vendedor, Processado, EnviadoTCN
        QList<QVariantList> vet;     // Utilizador, Integrado
        QList<Recebido> recebidos;
        const char *cliente;
        bool recibosPendentes;
        bool vetPendentes; // of user "U1"
    } casos[] = {
        {"nothing anywhere", {}, {}, {}, "C1", false, false},
        {"a receipt with both marks Null", {{"V1", nulo, nulo}}, {}, {}, "C1", true, false},
        {"a receipt processed", {{"V1", "S", nulo}}, {}, {}, "C1", false, false},
        {"a receipt sent", {{"V1", "N", "S"}}, {}, {}, "C1", false, false},
        {"another salesman's receipt", {{"V2", "N", "N"}}, {}, {}, "C1", false, false},
        {"no salesman: the receipts without one", {{"", nulo, nulo}}, {}, {}, "C2", true, false},
        {"a document not integrated", {}, {{"U1", nulo}}, {}, "C1", false, true},
        {"another user's document", {}, {{"U2", "N"}}, {}, "C1", false, false},
        {"a document integrated", {}, {{"U1", "S"}}, {}, "C1", false, false},
        {"a received 5015 waiting", {}, {}, {{"ID1", "EMP1", "5015", "N"}}, "C1", true, false},
        {"a received 5026 waiting", {}, {}, {{"ID1", "EMP1", "5026", "N"}}, "C1", false, true},
        {"received and processed", {}, {}, {{"ID1", "EMP1", "5015", "S"}, {"ID1", "EMP1", "5026", "S"}}, "C1", false,
         false},
        {"to another company", {}, {}, {{"ID1", "EMP2", "5015", "N"}, {"ID1", "EMP2", "5026", "N"}}, "C1", false,
         false},
        {"from another client", {}, {}, {{"ID2", "EMP1", "5015", "N"}}, "C1", false, false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        executa(QStringLiteral("DELETE FROM PDA_Recibos"));
        executa(QStringLiteral("DELETE FROM Vet_MovCliente"));
        executaTCN(QStringLiteral("DELETE FROM FicheirosRecebe"));
        for (const QVariantList &r : caso.recibos)
            executa(QStringLiteral("INSERT INTO PDA_Recibos (Vendedor, Processado, EnviadoTCN) VALUES (?, ?, ?)"), r);
        for (const QVariantList &v : caso.vet)
            executa(QStringLiteral("INSERT INTO Vet_MovCliente (Utilizador, Integrado) VALUES (?, ?)"), v);
        for (const Recebido &r : caso.recebidos)
            executaTCN(QStringLiteral("INSERT INTO FicheirosRecebe (Emissor, Receptor, Tipo, Processada) "
                                      "VALUES (?, ?, ?, ?)"),
                       {r.emissor, r.receptor, r.tipo, r.processada});
        EXPECT_EQ(TarvoComNet::VerRecibosPendentes(QString::fromLatin1(caso.cliente)), caso.recibosPendentes);
        EXPECT_EQ(TarvoComNet::VerVetPendentes(QString::fromLatin1(caso.cliente), QStringLiteral("U1")),
                  caso.vetPendentes);
    }

    // Out of reach: what the company holds still counts, nothing else does.
    executaTCN(QStringLiteral("INSERT INTO FicheirosRecebe (Emissor, Receptor, Tipo, Processada) VALUES (?, ?, ?, ?)"),
               {QStringLiteral("ID1"), QStringLiteral("EMP1"), QStringLiteral("5026"), QStringLiteral("N")});
    QTemporaryDir vazia;
    apontaFora(vazia);
    EXPECT_FALSE(TarvoComNet::VerVetPendentes(QStringLiteral("C1"), QStringLiteral("U1")));
    executa(QStringLiteral("INSERT INTO Vet_MovCliente (Utilizador, Integrado) VALUES (?, ?)"),
            {QStringLiteral("U1"), QStringLiteral("N")});
    EXPECT_TRUE(TarvoComNet::VerVetPendentes(QStringLiteral("C1"), QStringLiteral("U1")));

    // A company read that fails reaches the caller.
    executa(QStringLiteral("DROP TABLE PDA_Recibos"));
    EXPECT_THROW(TarvoComNet::VerRecibosPendentes(QStringLiteral("C1")), DatabaseError);
}

// The exchange connection of the pending checks is closed whether a received
// record waits or not.
TEST_P(TarvoComNetActividadeTest, PendingChecksCloseTheirExchangeConnection)
{
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, ID_TarvoComNet) VALUES (?, ?, ?)"),
            {QStringLiteral("C1"), QStringLiteral("Armador"), QStringLiteral("ID1")});
    executaTCN(QStringLiteral("INSERT INTO FicheirosRecebe (Emissor, Receptor, Tipo, Processada) VALUES (?, ?, ?, ?)"),
               {QStringLiteral("ID1"), QStringLiteral("EMP1"), QStringLiteral("5015"), QStringLiteral("N")});
    tcn->fecha();
    EXPECT_TRUE(TarvoComNet::VerRecibosPendentes(QStringLiteral("C1")));
    EXPECT_EQ(tcn->abertas(), 0);
    EXPECT_FALSE(TarvoComNet::VerVetPendentes(QStringLiteral("C1"), QStringLiteral("U1")));
    EXPECT_EQ(tcn->abertas(), 0);
}

WK_DB_ENGINES(TarvoComNetActividadeTest);

} // namespace
} // namespace wk
