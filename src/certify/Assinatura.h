#pragma once

#include "certify/ChaveRSA.h"
#include "platform/Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace wk {

class CadeiaAssinatura;
class Connection;
class SqlDialect;

// The certified signature of customer ("C", MovCliente) and supplier ("F",
// MovFornece) documents, whose types are TabTipoMov's: the chain per type
// and year (CadeiaAssinatura), the check before printing and the signature
// of a customer document's whole header (Hash_Tarvo).
class Assinatura
{
public:
    // Signs a document before its row is saved, inside the caller's
    // transaction on `conn` (see CadeiaAssinatura). kind "C" reads the
    // previous signature from MovCliente, "F" from MovFornece; another kind
    // raises AssinaturaErro. True: store Hash, HashControl and
    // NotaCertificacao in the row and save it; false: do not save it
    // (NotaCertificacao holds the reason, empty when no signature was made).
    static bool GerarAssinatura_bln(QString &Hash, int &HashControl, QString &NotaCertificacao, Connection &conn,
                                    const QString &strTipo, const QString &strNumero, const QString &strData,
                                    const QDateTime &DataSys, const Money &curTotal, const QString &strCliFor);

    // The sequence check of mode 1 (only types of the modules "CL" and "FC"
    // are checked, against MovCliente).
    static bool VerificaSequencia_bln(Connection &conn, const QString &strTipo, const QString &strNumero,
                                      const QString &strData);

    // The installation's signing key (raises AssinaturaErro when it cannot
    // be read).
    static ChaveRSA CarregaChave();

    // The signed text (CadeiaAssinatura::MensagemAssinatura).
    static QString MensagemAssinatura(const QString &strData, const QDateTime &DataSys, const QString &strTipo,
                                      const QString &strNumero, const Money &curTotal, const QString &strHashAnterior);

    // Whether a customer document may be printed: a blank type, number or
    // year, a type not checked (ControloHash other than 1, module other than
    // "CL" or "FC"), a year before 2011, a document not found and an unsigned
    // copy of a copy type (CopiaDocumentoOriginal 1, HashControl 0) pass;
    // otherwise its signature must be made again identically. A refusal shows
    // "Não pode Imprimir este Documento porque a Assinatura não é Válida!"
    // when blnMostraMensagem. Reads on connPrincipal; failures raise.
    static bool PodeImprimir_bln(bool blnMostraMensagem, const QString &strTipo, const QString &strNumero,
                                 const QString &strAno);

    // True when the text rebuilt from the values, signed again, gives exactly
    // the stored Hash (HashControl is not consulted).
    static bool ValidaAssinatura_bln(Connection &conn, const QString &strHash, int intHashControl,
                                     const QString &strTipo, const QString &strNumero, const QString &strData,
                                     const QDateTime &DataSys, const Money &curTotal, const QString &strCliFor);

    // The signature of the whole header of the MovCliente row of the type,
    // number and year: its 54 fields, each followed by ";", texts as stored,
    // amounts as EDiv::CurToSQL writes them. Found, the keys take the row's
    // own values; not found, the text holds the keys and empty fields and the
    // signature is still made. With blnGrava the row's Hash_Tarvo receives
    // it. A Null in a field that has no replacement raises DatabaseError
    // (kInvalidUseOfNull); failed queries and signer failures raise too.
    static QString GerarHash_Tarvo_str(bool blnGrava, Connection &conn, QString &strTipo, QString &strNumero,
                                       QString &strAno);
    // The chain of customer and supplier documents.
    static const CadeiaAssinatura &cadeia();
    // The table of a kind ("C" MovCliente, "F" MovFornece); another kind
    // raises AssinaturaErro.
    static QString tabelaDoTipo(const QString &strCliFor);

    // The statements of the signing of either kind of document (the chain's),
    // of the check before printing and of the whole-header signature, in the
    // dialect of the engine they run on: for the check that they prepare on a
    // company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);

private:
    // The whole-header text of GerarHash_Tarvo_str.
    static QString TextoHash_Tarvo(Connection &conn, QString &strTipo, QString &strNumero, QString &strAno);
    // The statements of the whole-header signature: the row's read, a read of
    // every field the text takes from it, and the write.
    static QStringList InstrucoesHash_Tarvo();
};

} // namespace wk
