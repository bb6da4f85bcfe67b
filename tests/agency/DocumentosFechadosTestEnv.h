#pragma once

#include "EditorTestEnv.h"
#include "support/JanelasRespostas.h"

#include "common/WAlert1.h"
#include "common/frmMsgINFORMA.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"

#include <QListWidget>
#include <QPushButton>
#include <QLabel>

#include <tuple>

namespace wk {

// A company with a shipowner and a ship, and the agency documents a test
// writes as the document form and the closing leave them: open ones (empty
// number, year and date) and closed ones with their customer debit document,
// ship-ledger entry and cash entry.
class DocumentosFechadosTestEnv : public EditorTestEnv
{
protected:
    static inline const QString kArmador = QStringLiteral("0000000001");
    static inline const QString kNavio = QStringLiteral("00024");
    static inline const QString kNomeArmador = QStringLiteral("Armador Atlântico, Lda");
    static inline const QString kNomeNavio = QStringLiteral("Estrela do Mar");

    void SetUp() override
    {
        EditorTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES (?, ?)"), {kArmador, kNomeArmador});
        executa(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES (?, ?)"), {kNavio, kNomeNavio});
    }

    void executa(const QString &sql, const QVariantList &valores = {})
    {
        ASSERT_TRUE(company().execute(sql, valores)) << sql.toStdString() << ": "
                                                      << company().lastError().description().toStdString();
    }

    static QVariant dinheiro(const char *valor) { return QVariant::fromValue(*Money::parse(QString::fromLatin1(valor))); }

    // A closed document of type `tipo` ("FA" unless given) of 15-03-2026 as
    // the closing leaves it: the customer debit document (1500.00), the header
    // naming ship-ledger entry tipoNavio/numMovNavio/anoMovNavio ("DA" unless
    // given), two lines (Pilotagem 1000, Reboque 500), the ledger entry and
    // the cash entry.
    void insereFechado(const QString &numero, const QString &numMovNavio, const QString &anoMovNavio = QStringLiteral("2026"),
                       const QString &tipo = QStringLiteral("FA"), const QString &tipoNavio = QStringLiteral("DA"))
    {
        const QVariant total = dinheiro("1500");
        executa(QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data, Codigo, Descricao, Afecta, Modulo, "
                               "Utilizador, Valor, TotalDoc, SaldoDoc) VALUES (?, ?, '2026', '2026-03-15', ?, ?, "
                               "'D+', 'CL', '01', ?, ?, ?)"),
                {tipo, numero, kArmador, kNomeArmador, total, total, total});
        executa(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, Cambio, Valor, "
                               "CambioValor, Tipo_MovNavio, Num_MovNavio, Ano_MovNavio, Utilizador) VALUES (?, ?, "
                               "?, ?, '2026', '2026-03-15', 'E', ?, ?, ?, ?, ?, '01')"),
                {kArmador, kNavio, tipo, numero, total, dinheiro("1"), tipoNavio, numMovNavio, anoMovNavio});
        for (const auto &[codigo, descricao, receita] :
             {std::tuple{"001", "Pilotagem", "1000"}, std::tuple{"002", "Reboque", "500"}})
            executa(QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, Numero, Ano, "
                                   "Data, Cliente, Navio, Utilizador) VALUES (?, ?, 0, ?, ?, ?, '2026', "
                                   "'2026-03-15', ?, ?, '01')"),
                    {QString::fromLatin1(codigo), QString::fromLatin1(descricao), dinheiro(receita), tipo, numero,
                     kArmador, kNavio});
        executa(QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta) "
                               "VALUES (?, ?, ?, ?, ?, ?, 'R')"),
                {kNavio, tipoNavio, numMovNavio, anoMovNavio, anoMovNavio + QStringLiteral("-03-15"), total});
        executa(QStringLiteral("INSERT INTO MovCaixa (Tipo, Numero, Ano, Data, Caixa, Afecta, PagaComo, ValorTotal, "
                               "Observa) VALUES (?, ?, '2026', '2026-03-15', '01', 'R+', 'NU', ?, 'Ag. Marítima')"),
                {tipo, numero, total});
    }

    // An open document of the type: its header and one line per description
    // (revenue 100 each); the lines' NumRegisto in order.
    QList<qint64> insereAberto(const QString &tipo, const QStringList &descricoes, const QString &cliente = kArmador,
                               const QString &navio = kNavio)
    {
        executa(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, Cambio, DataArrival, "
                               "HoraArrival, DataSaling, HoraSaling, CallingPort, Utilizador) VALUES (?, ?, ?, '', '', "
                               "'', 'E', '2026-03-01', '08:00', '2026-03-05', '17:30', 'Lisboa', '01')"),
                {cliente, navio, tipo});
        QList<qint64> registos;
        for (const QString &descricao : descricoes) {
            executa(QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, Numero, Ano, "
                                   "Data, Cliente, Navio, Utilizador) VALUES ('001', ?, 0, ?, ?, '', '', '', ?, ?, '01')"),
                    {descricao, dinheiro("100"), tipo, cliente, navio});
            registos << company().scalar(QStringLiteral("SELECT MAX(NumRegisto) FROM NavlorMovItem")).toLongLong();
        }
        return registos;
    }

    // Every row of the tables a deletion or a print may touch, each prefixed
    // with its table's name.
    QStringList estado()
    {
        QStringList out;
        for (const char *tabela : {"NavlorMov", "NavlorMovItem", "MovCliente", "NavlorMovNavios", "MovCaixa", "Atribui",
                                   "Log_MovTerceiro", "NavlorTipos"}) {
            QStringList linhas = rows(QStringLiteral("SELECT * FROM %1 ORDER BY NumRegisto").arg(QLatin1String(tabela)));
            for (const QString &linha : linhas)
                out << QLatin1String(tabela) + u':' + linha;
        }
        return out;
    }

    // Answers the next option window (WAlert1) with option `opcao` (1-based;
    // 0 cancels), after checking its title and options.
    static void responde(ScriptedDialogHost &dialogs, const QString &titulo, const QStringList &opcoes, int opcao)
    {
        dialogs.onDialog(test::respondeAlerta(opcao, titulo, opcoes));
    }

    // Closes the next information window (frmMsgINFORMA), keeping its title
    // and text.
    static void fechaInformacao(ScriptedDialogHost &dialogs, QString *titulo, QString *texto)
    {
        dialogs.onDialog(test::fechaInformacao(titulo, texto));
    }
};

} // namespace wk
