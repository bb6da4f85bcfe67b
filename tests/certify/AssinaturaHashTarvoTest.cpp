// The signature of a customer document's whole header, on both engines: the
// 54 fields in order, amounts in their shortest form, the six columns that
// may be Null, a Null anywhere else, values holding ";", a document not
// found, and the write flag.
#include "AssinadorFalso.h"
#include "AssinaturaTestEnv.h"
#include "certify/Assinatura.h"
#include "certify/CertifyTables.h"
#include "data/DatabaseError.h"
#include "platform/db/SqlDialect.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using test::AssinadorFalso;

class AssinaturaHashTarvoTest : public AssinaturaTestEnv
{
protected:
    // One document: the values of the columns written (the rest keep their
    // defaults; Matricula, Carga, Descarga, Portes, DescFinPer and DescFinVal
    // stay Null).
    QVariantMap documento() const
    {
        const auto m = [](qint64 raw) { return QVariant::fromValue(Money::fromRaw(raw)); };
        return {
            {"Tipo", QStringLiteral("FA")},
            {"Numero", QStringLiteral("00000001")},
            {"Data", QStringLiteral("2011-03-15")},
            {"Ano", QStringLiteral("2011")},
            {"Codigo", QStringLiteral("C0001")},
            {"Descricao", QStringLiteral("Pétr O'Neil 船")},
            {"Contribuinte", QStringLiteral("123456789")},
            {"Morada", QStringLiteral("Rua A; nº 5 ")},
            {"Local", QStringLiteral("Lisboa")},
            {"CodPostal", QStringLiteral("1000-001")},
            {"Pais", QStringLiteral("PT")},
            {"Afecta", QStringLiteral("D+")},
            {"Modulo", QStringLiteral("CL")},
            {"Utilizador", QStringLiteral("01")},
            {"Armazem", QStringLiteral("AR")},
            {"NotaCertificacao", QStringLiteral("nota")},
            {"TabIva1", QStringLiteral("01")},
            {"TaxIva1", m(230000)},
            {"Valor1", m(125000)},   // 12.50
            {"Desconto1", m(-30000)}, // -3
            {"ValIva1", m(5000)},     // 0.5
            {"TotalDoc", m(12345678)}, // 1234.5678
            {"Juro", m(10000000000000)}, // 10^9
        };
    }
    void grava(const QVariantMap &valores, const QString &tabela = QStringLiteral("MovCliente"))
    {
        QStringList marcas(valores.size(), QStringLiteral("?"));
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(tabela, valores.keys().join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
             valores.values());
    }
    // The text of the document above: fields 16-18 (Matricula, Carga,
    // Descarga) and 41, 46, 47 (Portes, DescFinPer, DescFinVal) given.
    static QString texto(const QString &matricula, const QString &carga, const QString &descarga,
                         const QString &portes, const QString &descFinPer, const QString &descFinVal,
                         const QString &morada = QStringLiteral("Rua A; nº 5 "))
    {
        QStringList f{"FA", "00000001", "2011-03-15", "2011", "C0001", "Pétr O'Neil 船", "123456789", morada,
                      "Lisboa", "1000-001", "PT", "D+", "CL", "01", "AR", matricula, carga, descarga, "nota", "",
                      "01", "", "", ""};
        f << QStringList{"23", "0", "0", "0", "12.5", "0", "0", "0", "-3", "0", "0", "0", "0.5", "0", "0", "0"};
        f << portes << QStringList{"0", "0", "1000000000", "0"} << descFinPer << descFinVal;
        f << QStringList{"0", "0", "0", "0", "0", "0", "1234.5678"};
        EXPECT_EQ(f.size(), 54);
        return f.join(u';') + u';';
    }
    QString hashTarvo()
    {
        return principal().scalar(QStringLiteral("SELECT Hash_Tarvo FROM MovCliente")).toString();
    }
};

TEST_P(AssinaturaHashTarvoTest, TheWholeHeaderIsSigned)
{
    grava(documento());
    // The keys as typed; they come back as stored.
    QString tipo = QStringLiteral("fa"), numero = QStringLiteral("00000001"), ano = QStringLiteral("2011");
    const QString assinatura = Assinatura::GerarHash_Tarvo_str(true, principal(), tipo, numero, ano);
    const QString esperado = texto({}, {}, {}, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    EXPECT_EQ(AssinadorFalso::textos(), QStringList{esperado});
    EXPECT_TRUE(confere(esperado, assinatura));
    EXPECT_EQ(hashTarvo(), assinatura);
    EXPECT_EQ(tipo, QStringLiteral("FA"));

    // The six columns that may be Null, with values; the same row signed
    // twice gives the same signature; the write flag false writes nothing.
    exec(QStringLiteral("UPDATE MovCliente SET Matricula = 'AA-00-01', Carga = 'Porto', Descarga = 'Leixões',"
                        " Portes = ?, DescFinPer = ?, DescFinVal = ?"),
         {QVariant::fromValue(Money::fromRaw(72500)), QVariant::fromValue(Money(2)),
          QVariant::fromValue(Money::fromRaw(-11000))});
    AssinadorFalso::textos().clear();
    const QString segunda = Assinatura::GerarHash_Tarvo_str(false, principal(), tipo, numero, ano);
    EXPECT_EQ(Assinatura::GerarHash_Tarvo_str(false, principal(), tipo, numero, ano), segunda);
    EXPECT_EQ(AssinadorFalso::textos().value(0),
              texto(QStringLiteral("AA-00-01"), QStringLiteral("Porto"), QStringLiteral("Leixões"),
                    QStringLiteral("7.25"), QStringLiteral("2"), QStringLiteral("-1.1")));
    EXPECT_NE(segunda, assinatura);
    EXPECT_EQ(hashTarvo(), assinatura);
}

// The program's own signer: the whole-header text verifies with the test
// key's public half.
TEST_P(AssinaturaHashTarvoTest, TheProgramsSignerSignsTheHeader)
{
    usaAssinadorReal();
    grava(documento());
    QString tipo = QStringLiteral("FA"), numero = QStringLiteral("00000001"), ano = QStringLiteral("2011");
    const QString assinatura = Assinatura::GerarHash_Tarvo_str(true, principal(), tipo, numero, ano);
    EXPECT_EQ(assinatura.size(), 172);
    EXPECT_TRUE(confere(texto({}, {}, {}, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")), assinatura));
    EXPECT_EQ(hashTarvo(), assinatura);
}

TEST_P(AssinaturaHashTarvoTest, HostileTextsAreSignedWhole)
{
    for (const HostileInput &hostil : hostileInputs()) {
        SCOPED_TRACE(hostil.name);
        exec(QStringLiteral("DELETE FROM MovCliente"));
        QVariantMap valores = documento();
        valores.insert(QStringLiteral("Morada"), hostil.text);
        grava(valores);
        AssinadorFalso::textos().clear();
        QString tipo = QStringLiteral("FA"), numero = QStringLiteral("00000001"), ano = QStringLiteral("2011");
        const QString assinatura = Assinatura::GerarHash_Tarvo_str(true, principal(), tipo, numero, ano);
        const QString esperado = texto({}, {}, {}, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                       hostil.text);
        EXPECT_EQ(AssinadorFalso::textos(), QStringList{esperado});
        EXPECT_TRUE(confere(esperado, assinatura));
    }
}

TEST_P(AssinaturaHashTarvoTest, ADocumentNotFound)
{
    grava(documento());
    QString tipo = QStringLiteral("FA"), numero = QStringLiteral("00000009"), ano = QStringLiteral("2011");
    const QString assinatura = Assinatura::GerarHash_Tarvo_str(true, principal(), tipo, numero, ano);
    QString esperado = QStringLiteral("FA;00000009;;2011;") + QString(20, u';');
    for (int i = 0; i < 30; ++i)
        esperado += QStringLiteral("0;");
    EXPECT_EQ(AssinadorFalso::textos(), QStringList{esperado});
    EXPECT_TRUE(confere(esperado, assinatura));
    EXPECT_EQ(numero, QStringLiteral("00000009"));
    EXPECT_EQ(hashTarvo(), QString());
}

// A Null in a column read without a replacement stops the routine with
// "Invalid use of Null" (shown as "Campo com conteúdo Nulo"); nothing is
// signed or written. The columns are not nullable in the company's
// declaration, so the rows live in a temporary table of the same name that
// allows it, which the connection reads first.
TEST_P(AssinaturaHashTarvoTest, ANullElsewhereRaises)
{
    for (const char *coluna : {"Data", "Morada", "VersaoApp", "TabIva4", "TaxIva1", "ImpSelo", "TotalDoc"}) {
        SCOPED_TRACE(coluna);
        TableSpec tabela = CertifyTables::movCliente();
        for (ColumnSpec &c : tabela.columns) {
            if (c.name == QLatin1String(coluna))
                c.nullable = true;
        }
        QString ddl = principal().dialect().createTable(tabela).first();
        ASSERT_TRUE(ddl.startsWith(QStringLiteral("CREATE TABLE ")));
        ddl.replace(0, 13, QStringLiteral("CREATE TEMP TABLE "));
        exec(ddl);
        QVariantMap valores = documento();
        valores.insert(QString::fromLatin1(coluna), QVariant());
        grava(valores);
        AssinadorFalso::textos().clear();
        QString tipo = QStringLiteral("FA"), numero = QStringLiteral("00000001"), ano = QStringLiteral("2011");
        try {
            Assinatura::GerarHash_Tarvo_str(true, principal(), tipo, numero, ano);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.error().number(), ErrorInfo::kInvalidUseOfNull);
        }
        EXPECT_TRUE(AssinadorFalso::textos().isEmpty());
        EXPECT_EQ(hashTarvo(), QString());
        exec(QStringLiteral("DROP TABLE MovCliente"));
        EXPECT_EQ(principal().scalar(QStringLiteral("SELECT COUNT(*) FROM MovCliente")).toInt(), 0);
    }
}

WK_DB_ENGINES(AssinaturaHashTarvoTest);

} // namespace
} // namespace wk
