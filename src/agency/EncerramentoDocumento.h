#pragma once

#include "platform/Money.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class SqlDialect;

// The closing of an open agency document, without a window: what
// "&Processar" of "Encerramento do Documento" does once its boxes are
// checked. In one transaction on connPrincipal, under the numbering lock
// ("Update LockCli set Tmp=1"): the open header is read again, the signed
// ship-ledger entry is added (MovNaviosRegisto), the shipowner's signed
// customer debit document with its whole-header signature and cash entry
// (MovClienteEncerramento), and the header and its lines are stamped with
// the customer document's number, year and date. Nothing is shown; the
// caller reports the outcome. Every value is bound.
class EncerramentoDocumento
{
public:
    // The shipowner's address and taxpayer number for the customer document,
    // gathered before the transaction (LeTerceiro).
    struct Terceiro
    {
        QString Deferencia;
        QString CodigoMorada = QStringLiteral("000");
        QString Morada;
        QString Local;
        QString CodPostal;
        QString Contribuinte;
    };

    // What the closing reads from the dialog's and the document form's boxes.
    struct Dados
    {
        QString strData;          // closing date, "dd-mm-yyyy"
        QString strTipoAgencia;   // ship-ledger type (NavlorTipos)
        QString strNumeroAgencia; // its first number tried, 8 digits
        QString strTipoGestao;    // customer-document type (TabTipoMov)
        QString strNumeroGestao;  // its first number tried, 8 digits
        QString strCambio;        // currency (Cambios)
        Money curValorCambio;     // its rate
        Money curTotalGeral;      // Total Geral, in the default currency
        int intDecimaisTotal = 2; // the decimals the Total Geral box rounds to
        QString strBanco;
        QString strConta;
        QString strCliente;       // the shipowner
        QString strNavio;         // the ship
        Terceiro terceiro;
    };

    enum class Estado {
        Encerrado,          // committed
        AssinaturaRecusada, // a signing step said no: rolled back, the reason in strNota
        Erro,               // rolled back: lngNumeroErro and strDescricaoErro for the error box
    };

    struct Resultado
    {
        Estado estado = Estado::Erro;
        // The numbers the searches last used (the boxes show them afterwards).
        QString strNumeroAgencia;
        QString strNumeroGestao;
        QString strNota;
        long lngNumeroErro = 0; // 0: the closing's own stop (strDescricaoErro says which)
        QString strDescricaoErro;
    };

    // The description of the stop when the open header is gone or its lines'
    // revenue no longer gives Total Geral.
    static const QString kDocumentoAlterado;

    // A type the closing proposes, with its description and next number (its
    // UltNumero read as a number plus 1, zero-padded to 8 digits).
    struct TipoProposto
    {
        QString Codigo;
        QString Descricao;
        QString Numero;
    };
    // The ship-ledger type (NavlorTipos) of the code, trimmed and in capitals;
    // nothing when there is none. A failed read throws DatabaseError.
    static std::optional<TipoProposto> TipoAgencia(const QString &strCodigo);
    // The same for a customer-document type: a TabTipoMov row of module "CL"
    // that debits the customer (AfectaCli "D+").
    static std::optional<TipoProposto> TipoGestao(const QString &strCodigo);

    // The shipowner's own address and taxpayer number (Clientes), then the
    // address code the document uses (Orbo::Ver_se_Existe_Outras_Moradas_STR,
    // which asks the address picker when the shipowner has further addresses)
    // and that address (Orbo::Morada_Terceiro). Nothing when the shipowner has
    // no Clientes row. Failed reads throw DatabaseError.
    static std::optional<Terceiro> LeTerceiro(const QString &strCliente);

    // Whether the user may not post without a taxpayer number: the numeric
    // value of UtilConfGeral.LancaSemContribuinte of his row is 0 (a missing
    // row or an empty value counts 0).
    static bool ContribuinteObrigatorio(const QString &strUtilizador);

    // A number box that holds no number of at least 1 is refused like an
    // empty one.
    static bool NumeroValido(const QString &strNumero);

    // The transaction. blnEmTransaccao is set while it is open. Any failure
    // rolls everything back (the raises of the types' last numbers
    // included): a changed or closed document, a LockCli without its row,
    // the 100th taken number of either search (number 0), a refused
    // signature, a missing row or column, a database or signing failure.
    static Resultado Processa(const Dados &dados);

    // The statements of the reads above and of the closing's own steps (the
    // ship-ledger entry and the customer document are those of
    // MovNaviosRegisto and MovClienteEncerramento), in the dialect of the
    // engine they run on: for the check that they prepare on a company the
    // program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);
};

} // namespace wk
