#pragma once

#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "support/CompanyTestEnv.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace wk {

// A company on both engines with the test signing key installed, the
// session's main connection open on it and the fake signer in place; the
// helpers define movement types and sign and save documents the way the
// program's callers do (inside a transaction, the row saved on true).
class AssinaturaTestEnv : public CompanyTestEnv
{
protected:
    // One document of a ledger, with the three signature results.
    struct Documento
    {
        QString tipo = QStringLiteral("FA");
        QString numero = QStringLiteral("00000001");
        QString data = QStringLiteral("2011-03-15");
        QDateTime dataSys = QDateTime(QDate(2011, 3, 15), QTime(9, 5, 7));
        Money total = Money::fromRaw(12345000); // 1234.5
        QString Hash;
        int HashControl = 0;
        QString NotaCertificacao;
    };
    // Which routine signs: the customer ("C") or supplier ("F") documents,
    // or the ship ledger ("N").
    enum class Livro { Clientes, Fornecedores, Navios };

    void SetUp() override;
    void TearDown() override;

    Connection &principal() { return *m_principal; }
    void exec(const QString &sql, const QVariantList &params = {});

    // A customer or supplier document type (replacing one of that code).
    void tipoMov(const QString &codigo, int controloHash, const QString &modulo = QStringLiteral("CL"),
                 int copia = 0);
    // A ship-ledger movement type.
    void tipoNavlor(const QString &codigo, int controloHash);
    void activaAntes2011(int valor);

    static QString tabela(Livro livro);
    // Inserts the document's row with its results (a null hash stores Null).
    void grava(Livro livro, const Documento &doc, const QVariant &hash);
    void grava(Livro livro, const Documento &doc) { grava(livro, doc, doc.Hash); }
    // Calls the signing routine of the ledger on the main connection, as it is
    // (no transaction begun here).
    bool gera(Livro livro, Documento &doc);
    // Signs the document in a transaction and saves it on true; rolls back
    // on false. Fails the test when a step raises.
    bool assina(Livro livro, Documento &doc);

    // Puts the program's own signer back in place of the fake.
    void usaAssinadorReal();
    // The signature check: with the program's signer, the test key's public
    // half (as the tax authority checks); with the fake, its recomputation.
    bool confere(const QString &texto, const QString &assinatura) const;

private:
    bool m_real = false;
    std::unique_ptr<QTemporaryDir> m_pastaChave;
    Connection *m_principal = nullptr;
};

} // namespace wk
