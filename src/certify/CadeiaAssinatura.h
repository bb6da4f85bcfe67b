#pragma once

#include "platform/Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace wk {

class Connection;
class SqlDialect;

// The chain of certified signatures of one ledger: the documents of one type
// and year are signed in number order, each over its date, time stamp, type,
// year and number, total and the signature of the document just below it.
// One engine serves the customer and supplier documents (Assinatura) and the
// ship ledger (AssinaturaNavlor); a Definicao says what differs between them.
//
// Signing refuses to run outside a transaction and takes the numbering lock
// (LockCli) before it checks the sequence and reads the previous signature,
// so two workstations never sign two documents over the same predecessor.
// Nothing is written here: the caller stores the three results in its row.
// Failures raise to the caller: DatabaseError for a failed query or the lock,
// AssinaturaErro for no transaction, no lock row, the key or the signer.
class CadeiaAssinatura
{
public:
    struct Definicao
    {
        // The movement types: ControloHash (and Modulo, CopiaDocumentoOriginal).
        QString tabelaTipos;
        // The ledger the sequence check reads.
        QString tabelaSequencia;
        // The types' CopiaDocumentoOriginal applies: a copy type keeps no
        // signature and gets the copy note.
        bool regraCopia = false;
        // The sequence is checked only for the customer-document modules
        // ("CL", "FC"); other modules pass without a query.
        bool testeModulo = false;
    };

    // The three signature columns of a row.
    struct Resultado
    {
        QString Hash;
        int HashControl = 0;
        QString NotaCertificacao;
    };

    // The notes.
    static const QString kNotaCertificado;   // "Processado por Programa Certificado nº 0000/DGCI"
    static const QString kNotaAntes2011;     // "Processado por Computador - Art.º 7 Dec. Lei 147/2003"
    static const QString kNotaCopia;         // "Cópia do documento original"
    static const QString kNotaSequencia;     // "Existem movimentos com ... Movimento " (type and "!" follow)

    explicit CadeiaAssinatura(Definicao definicao);

    const Definicao &definicao() const { return m_definicao; }

    // Decides from the type and the date whether the document is signed,
    // checks the sequence (mode 1), signs the text with the previous
    // signature read from `tabelaAssinada`, and fills `resultado`. True: the
    // caller stores the results and saves the row; false: it must not save
    // it (the note tells why, empty when the signer gave nothing).
    bool GerarAssinatura(Resultado &resultado, Connection &conn, const QString &tipo, const QString &numero,
                         const QString &data, const QDateTime &dataSys, const Money &total,
                         const QString &tabelaAssinada) const;
    // The same with the three results as the callers keep them (Hash,
    // HashControl, NotaCertificacao), emptied first.
    bool GerarAssinatura(QString &Hash, int &HashControl, QString &NotaCertificacao, Connection &conn,
                         const QString &tipo, const QString &numero, const QString &data, const QDateTime &dataSys,
                         const Money &total, const QString &tabelaAssinada) const;

    // The sequence check of mode 1: false when a document of the same type
    // and year is dated after `data` or numbered above `numero`.
    bool VerificaSequencia(Connection &conn, const QString &tipo, const QString &numero, const QString &data) const;

    // The Hash of the document of `tabela` with the same type and year and
    // the highest number below `numero`; empty when there is none or it is
    // Null. Read on `conn`, so inside its transaction it sees its rows.
    static QString HashAnterior(Connection &conn, const QString &tabela, const QString &tipo, const QString &ano,
                                const QString &numero);

    // The signed text: "date;yyyy-MM-ddTHH:mm:ss;Tipo Ano/Numero;total;previous",
    // the year the date's first four characters, the total with two decimals
    // (halves away from zero, "." and no grouping, never cut).
    static QString MensagemAssinatura(const QString &data, const QDateTime &dataSys, const QString &tipo,
                                      const QString &numero, const Money &total, const QString &hashAnterior);

    // Signs a text with the installation's key through a new signing
    // component. Raises AssinaturaErro when the key or the signer fails.
    static QString Assina(const QString &texto);

    // The statements of the signing of a document whose previous signature
    // is read from `tabelaAssinada` (the lock, the sequence check, the
    // previous signature; the type's fields are read through
    // Orbo::SelectCampo_str), in the dialect of the engine they run on: for
    // the check that they prepare on a company the program made.
    QStringList Instrucoes(const SqlDialect &dialecto, const QString &tabelaAssinada) const;

private:
    Definicao m_definicao;
};

} // namespace wk
