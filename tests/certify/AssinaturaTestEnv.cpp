/*
 * Gives signing tests a company database, an installed test key and a fake signer, and takes the
 * signer and the session's connection away afterwards. SetUp fills m_principal, which the helpers
 * use through principal(); the type helpers write the rows that define a movement type, gera signs
 * into a Documento, grava stores it, and assina joins those two in one transaction. The flag
 * m_real decides how confere checks a signature, so it has to match the signer in place.
 */
#include "AssinaturaTestEnv.h"

#include "AssinadorFalso.h"
#include "certify/Assinatura.h"
#include "certify/AssinaturaErro.h"
#include "certify/AssinaturaNavlor.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "support/ChaveTeste.h"

#include <gtest/gtest.h>

namespace wk {

void AssinaturaTestEnv::SetUp()
{
    CompanyTestEnv::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is tested here;
    // otherwise the steps below would run on a company that was never prepared.
    if (IsSkipped() || HasFatalFailure())
        return;
    openMainConnection();
    // A borrowed pointer: Orbo's shared pointer holds the connection, so TearDown clears both
    // together.
    m_principal = Orbo::connPrincipal().get();
    m_pastaChave = std::make_unique<QTemporaryDir>();
    test::ChaveTeste::instala(m_pastaChave->path());
    test::AssinadorFalso::instala();
}

void AssinaturaTestEnv::TearDown()
{
    test::AssinadorFalso::retira();
    Orbo::connPrincipal().reset();
    m_principal = nullptr;
    CompanyTestEnv::TearDown();
}

// A failed ASSERT leaves only this function: the test is marked as failed, but the calling helper
// goes on to its next statement.
void AssinaturaTestEnv::exec(const QString &sql, const QVariantList &params)
{
    ASSERT_TRUE(principal().execute(sql, params))
        << sql.toStdString() << ": " << principal().lastError().description().toStdString();
}

void AssinaturaTestEnv::tipoMov(const QString &codigo, int controloHash, const QString &modulo, int copia)
{
    exec(QStringLiteral("DELETE FROM TabTipoMov WHERE Codigo = ?"), {codigo});
    exec(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, UltNumero, Modulo, ControloHash,"
                        " CopiaDocumentoOriginal) VALUES (?, 'Tipo', '00000000', ?, ?, ?)"),
         {codigo, modulo, controloHash, copia});
}

void AssinaturaTestEnv::tipoNavlor(const QString &codigo, int controloHash)
{
    exec(QStringLiteral("DELETE FROM NavlorTipos WHERE Codigo = ?"), {codigo});
    exec(QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta, UltNumero, ControloHash)"
                        " VALUES (?, 'Tipo', 'R', '00000000', ?)"),
         {codigo, controloHash});
}

void AssinaturaTestEnv::activaAntes2011(int valor)
{
    exec(QStringLiteral("UPDATE ParamGeral SET ActivaHashAntes2011 = ?"), {valor});
}

QString AssinaturaTestEnv::tabela(Livro livro)
{
    switch (livro) {
    case Livro::Clientes: return QStringLiteral("MovCliente");
    case Livro::Fornecedores: return QStringLiteral("MovFornece");
    case Livro::Navios: return QStringLiteral("NavlorMovNavios");
    }
    return {};
}

void AssinaturaTestEnv::grava(Livro livro, const Documento &doc, const QVariant &hash)
{
    const QString total = livro == Livro::Navios ? QStringLiteral("Total") : QStringLiteral("TotalDoc");
    // Table and column names go in through arg because placeholders can bind only values. Ano is
    // cut from the date, so 2011-03-15 is stored under 2011 and doc.data must begin with a
    // four-digit year.
    exec(QStringLiteral("INSERT INTO %1 (Tipo, Numero, Ano, Data, DataSys, %2, Hash, HashControl, NotaCertificacao)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
             .arg(tabela(livro), total),
         {doc.tipo, doc.numero, doc.data.left(4), doc.data, doc.dataSys, QVariant::fromValue(doc.total), hash,
          doc.HashControl, doc.NotaCertificacao});
}

bool AssinaturaTestEnv::gera(Livro livro, Documento &doc)
{
    if (livro == Livro::Navios)
        return AssinaturaNavlor::GerarAssinatura_bln(doc.Hash, doc.HashControl, doc.NotaCertificacao, principal(),
                                                     doc.tipo, doc.numero, doc.data, doc.dataSys, doc.total);
    return Assinatura::GerarAssinatura_bln(doc.Hash, doc.HashControl, doc.NotaCertificacao, principal(), doc.tipo,
                                           doc.numero, doc.data, doc.dataSys, doc.total,
                                           livro == Livro::Clientes ? QStringLiteral("C") : QStringLiteral("F"));
}

// The checks are EXPECT because ASSERT needs a function returning void. An exception leaves
// assinou false, so it ends in the same rollback as a refusal, but with a failure recorded.
bool AssinaturaTestEnv::assina(Livro livro, Documento &doc)
{
    EXPECT_TRUE(principal().beginTrans());
    bool assinou = false;
    try {
        assinou = gera(livro, doc);
    } catch (const AssinaturaErro &e) {
        ADD_FAILURE() << "AssinaturaErro: " << e.what();
    } catch (const DatabaseError &e) {
        ADD_FAILURE() << "DatabaseError: " << e.error().description().toStdString();
    }
    if (assinou) {
        grava(livro, doc);
        EXPECT_TRUE(principal().commitTrans()) << principal().lastError().description().toStdString();
    } else {
        EXPECT_TRUE(principal().rollbackTrans());
    }
    return assinou;
}

void AssinaturaTestEnv::usaAssinadorReal()
{
    test::AssinadorFalso::retira();
    m_real = true;
}

// The fake's signature is checked by computing it again from the same text and key and comparing
// the strings.
bool AssinaturaTestEnv::confere(const QString &texto, const QString &assinatura) const
{
    if (m_real)
        return test::ChaveTeste::verifica(texto, assinatura);
    return assinatura == test::AssinadorFalso::assinatura(texto, test::ChaveTeste::chave());
}

} // namespace wk
