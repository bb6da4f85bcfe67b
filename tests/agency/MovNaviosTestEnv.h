#pragma once

#include "EditorTestEnv.h"
#include "support/JanelasRespostas.h"

#include "agency/MovNaviosRegisto.h"
#include "certify/AssinaturaErro.h"
#include "common/WAlert1.h"
#include "common/frmMsgINFORMA.h"
#include "platform/ScriptedDialogHost.h"
#include "data/DatabaseError.h"
#include "support/ChaveTeste.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wk {

// The ship ledger's company (EditorTestEnv, its starting layouts kept, "02"
// the ledger entry's), a signing key, user "01" with cash box "CX", two
// ships and two types: "RE" revenue, signed, last number 41; "DE" expense,
// not signed, last number 10; both printed with layout "02".
class MovNaviosTestEnv : public EditorTestEnv
{
protected:
    void SetUp() override
    {
        EditorTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::ChaveTeste::instala(m_chaves.path());
        Session &s = Session::instance();
        s.strCaixaUtilizador = QStringLiteral("CX");
        s.lngCasasDecimais = 2;
        s.strAnoCalculo = QStringLiteral("2000");
        s.blnContinuaAdicionar = false;
        s.blnGridLine = false;
        s.blnEmTransaccao = false;
        for (const auto &[codigo, nome] : {std::pair{"00001", "Estrela do Mar"}, std::pair{"00002", "Vento Norte"}})
            ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES (?, ?)"),
                                          {QString::fromLatin1(codigo), QString::fromUtf8(nome)}));
        insereTipo(QStringLiteral("RE"), QStringLiteral("Receitas"), QStringLiteral("R"), QStringLiteral("00000041"), 1);
        insereTipo(QStringLiteral("DE"), QStringLiteral("Despesas"), QStringLiteral("D"), QStringLiteral("00000010"), 0);
    }

    void insereTipo(const QString &codigo, const QString &descricao, const QString &afecta, const QString &ultNumero,
                    int controloHash)
    {
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta, AfectaCaixa, UltNumero, Papel, "
                           "ControloHash) VALUES (?, ?, ?, 'NA', ?, '02', ?)"),
            {codigo, descricao, afecta, ultNumero, controloHash}))
            << company().lastError().description().toStdString();
    }

    static MovNaviosRegisto::Lancamento lancamento(const QString &tipo, const QString &numero, const QString &data,
                                                   Money total, const QString &navio = QStringLiteral("00001"))
    {
        MovNaviosRegisto::Lancamento l;
        l.Navio = navio;
        l.Tipo = tipo;
        l.Numero = numero;
        l.Data = data;
        l.Total = total;
        l.Observa = QStringLiteral("Subtítulo");
        l.Descricao = QStringLiteral("Linha 1\nLinha 2");
        l.Caixa = QStringLiteral("CX");
        l.PagaComo = QStringLiteral("NU");
        l.Utilizador = QStringLiteral("01");
        return l;
    }

    // Inserts an entry on connPrincipal in a transaction of its own,
    // committed when saved and rolled back otherwise.
    MovNaviosRegisto::Resultado insere(const MovNaviosRegisto::Lancamento &l, QString *nota = nullptr)
    {
        Connection &conn = Orbo::connPrincipalAberta();
        EXPECT_TRUE(conn.beginTrans());
        MovNaviosRegisto::Resultado r = MovNaviosRegisto::Resultado::AssinaturaRecusada;
        try {
            r = MovNaviosRegisto::Insere(conn, l, nota);
        } catch (const std::exception &e) {
            conn.rollbackTrans();
            ADD_FAILURE() << e.what();
            return r;
        }
        if (r == MovNaviosRegisto::Resultado::Gravado)
            EXPECT_TRUE(conn.commitTrans()) << conn.lastError().description().toStdString();
        else
            conn.rollbackTrans();
        return r;
    }

    QString ultNumero(const QString &tipo)
    {
        return company().scalar(QStringLiteral("SELECT UltNumero FROM NavlorTipos WHERE Codigo = ?"), {tipo}).toString();
    }

    qint64 numRegisto(const QString &tipo, const QString &numero)
    {
        return company()
            .scalar(QStringLiteral("SELECT NumRegisto FROM NavlorMovNavios WHERE Tipo = ? AND Numero = ?"), {tipo, numero})
            .toLongLong();
    }

    // Answers the next option dialog (EDiv::Alert) titled `titulo` with
    // option `opcao` (1-based; 0 cancels), checking its options.
    static void alerta(ScriptedDialogHost &dialogs, const QString &titulo, const QStringList &opcoes, int opcao)
    {
        dialogs.onDialog(test::respondeAlerta(opcao, titulo, opcoes));
    }

    // Takes the next information window (frmMsgINFORMA: the error box, the
    // deletion rule's notice) and keeps its caption and text.
    static void informacao(ScriptedDialogHost &dialogs, QString *caption, QString *texto)
    {
        dialogs.onDialog(test::fechaInformacao(caption, texto));
    }

    QTemporaryDir m_chaves;
};

} // namespace wk
