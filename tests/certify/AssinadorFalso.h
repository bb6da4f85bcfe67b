#pragma once

#include "certify/ComponenteAssinatura.h"

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace wk::test {

// A signing component for the tests: deterministic, answers base64 of
// SHA-256 of the key's modulus and the text (44 characters), and records
// every text it signs. An answer set with respostaFixa() is given instead
// (an empty one: a signer that made no signature).
class AssinadorFalso : public ComponenteAssinatura
{
public:
    QString Assina_Nova(const QString &texto, const ChaveRSA &chave) override
    {
        textos().append(texto);
        if (respostaFixa())
            return *respostaFixa();
        return assinatura(texto, chave);
    }

    // What the fake answers for a text signed with a key.
    static QString assinatura(const QString &texto, const ChaveRSA &chave)
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(chave.parte(ChaveRSA::N));
        hash.addData(texto.toUtf8());
        return QString::fromLatin1(hash.result().toBase64());
    }

    // The texts signed since instala(), in order.
    static QStringList &textos()
    {
        static QStringList lista;
        return lista;
    }
    static std::optional<QString> &respostaFixa()
    {
        static std::optional<QString> resposta;
        return resposta;
    }

    // Makes the fake the component of every signature (texts and answer reset).
    static void instala()
    {
        textos().clear();
        respostaFixa().reset();
        ComponenteAssinatura::setFabrica([] { return std::make_unique<AssinadorFalso>(); });
    }
    // Puts the program's own component back.
    static void retira() { ComponenteAssinatura::setFabrica({}); }
};

} // namespace wk::test
