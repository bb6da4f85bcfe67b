#pragma once

#include "EditorTestEnv.h"

#include "agency/DocumentoAgencia.h"
#include "common/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>

namespace wk {

// The editors' company (EditorTestEnv: connPrincipal open as user "01") with
// what agency documents need: the shipowner "A1" ("Armador Um"), the ships
// "00001" ("Navio Um") and "00002", the items "001" (fixed description) and
// "002" (a line may change it), two decimals. The new company's
// configuration names "FA" the documents' type and "AD" the advances'.
class DocumentoAgenciaTestEnv : public EditorTestEnv
{
protected:
    void SetUp() override
    {
        EditorTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Session::instance().lngCasasDecimais = 2;
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES ('A1', 'Armador Um')")))
            << company().lastError().description().toStdString();
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES "
                                                     "('00001', 'Navio Um'), ('00002', 'Navio Dois')")));
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorItems (Codigo, Descricao, Altera) VALUES "
                                                     "('001', 'Taxa de Pilotagem', 0), ('002', 'Diversos', 1)")));
    }

    static DocumentoAgencia::Chave aberto(const QString &navio = QStringLiteral("00001"))
    {
        return {QStringLiteral("FA"), QStringLiteral("A1"), navio, QString(), QString()};
    }

    static DocumentoAgencia::Linha linha(const QString &codigo, const QString &descricao, const char *despesa,
                                         const char *receita)
    {
        DocumentoAgencia::Linha l;
        l.Codigo = codigo;
        l.Descricao = descricao;
        l.Despesa = Money::parse(QString::fromLatin1(despesa)).value();
        l.Receita = Money::parse(QString::fromLatin1(receita)).value();
        return l;
    }

    // (Amounts are bound: a money column's literal means its engine's own
    // stored form.)
    // A closed document of "A1" with one line, written as the closing leaves
    // it (number, year and date on header and line).
    void documentoFechado(const QString &navio, const QString &numero, const QString &data, const QString &descricao)
    {
        const QString ano = data.left(4);
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, Cambio, CallingPort, "
                           "Adiantamento, Valor) VALUES ('A1', ?, 'FA', ?, ?, ?, 'E', 'Leixões', ?, ?)"),
            {navio, numero, ano, data, QVariant::fromValue(Money(5)), QVariant::fromValue(Money(100))}));
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, Numero, Ano, Data, "
                           "Cliente, Navio) VALUES ('001', ?, ?, ?, 'FA', ?, ?, ?, 'A1', ?)"),
            {descricao, QVariant::fromValue(Money(40)), QVariant::fromValue(Money(100)), numero, ano, data, navio}));
    }

    int conta(const QString &tabela)
    {
        return company().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
    }
};

} // namespace wk
