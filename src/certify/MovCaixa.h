#pragma once

#include "platform/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace wk {

class Connection;
class DivisaoPagamento;

// The cash book: the rows of MovCaixa that a closed document whose type moves
// the cash box leaves, one per document and payment method, each logged in the
// general log. The only writer of MovCaixa.
class MovCaixa
{
public:
    // What one posting is given, in this order. The defaults are what the
    // closing of an agency document passes, apart from the document's own
    // values (date, effect, type, number, payment method, amounts).
    struct Lancamento
    {
        // The session's cash box, currency and warehouse at the time it is made.
        Lancamento();

        QString strDescricaoLog;      // the log entry's description: "Ag.Marítima"
        QString strCaixa;             // cash box: the user's strCaixaUtilizador
        QString strData;              // document date ("yyyy-mm-dd" or "dd-mm-yyyy")
        QString strAfecta;            // "R+", "P+" or "NA" (any case, blanks around)
        QString strTipo;              // document type, stored trimmed
        QString strNumero;            // document number
        QString strPagaComo;          // payment method when no split is given
        std::array<Money, 4> curValor{};    // goods value of VAT brackets 1 to 4
        std::array<Money, 4> curDesconto{}; // discount of brackets 1 to 4
        std::array<Money, 4> curValIva{};   // VAT amount of brackets 1 to 4
        std::array<QString, 4> strTabIva;   // VAT code of brackets 1 to 4
        std::array<Money, 4> curTaxIva{};   // VAT rate (%) of brackets 1 to 4, stored as passed
        Money curTotal;               // total when no split is given
        QString strObserva;           // notes: "Ag. Marítima"
        QString strCambio;            // currency; blank: the default currency strCambioDefeito
        QString strArmazem;           // warehouse; blank: the user's strArmazemUtilizador
        QString strNomeEntidade;      // entity name
        const DivisaoPagamento *lvwPagaComo = nullptr; // the split dialog's split, or none
        std::shared_ptr<Connection> connLiga;          // none or closed: connPrincipal
        QDateTime datDataSys;         // the rows' time stamp; invalid: the server's clock
    };

    // Posts the document: nothing for the effect "NA" (trimmed, any case) or a
    // cancelled split; otherwise one pass per split row with a positive amount
    // (the payment method and total of the row, every bracket value repeated),
    // or, without a split or with an empty one, one pass with strPagaComo and
    // curTotal. A pass whose type (trimmed), number, year and payment method
    // already stand in MovCaixa writes nothing; otherwise it adds the row
    // (amounts converted from strCambio and rounded with the session's cash
    // decimals and modes, IvaIntra of each bracket by its VAT code's inherent
    // rate, Afecta "NA" for a refund method, DataSys = datDataSys when it is
    // after 2000 with hour, minute and second all non-zero, else the server's
    // time) and logs it ("CA", "N", the pass's total before conversion).
    // True when the last pass not skipped added its row. Opens no transaction:
    // rows and log entries belong to the caller's. Last, the split dialog is
    // unloaded when loaded. Failures are thrown to the caller as DatabaseError
    // (rows of earlier passes stay for the caller to keep or roll back; the
    // dialog then stays loaded).
    static bool LancaMovCaixa(const Lancamento &lancamento);

    // A payment method of the split dialog (table PagaComo).
    struct FormaPagamento
    {
        QString Codigo;
        QString Descricao;
        bool Reembolso = false; // 1: a refund method, whose cash rows move nothing
    };
    // Every payment method ordered by description, read on connPrincipal;
    // none when the read fails.
    static QList<FormaPagamento> FormasPagamento();

    // The statements of the posting (the payment method's refund flag, the
    // rate and the log entry are read and written elsewhere) and of the
    // payment methods' list, for the check that they prepare on a company the
    // program made.
    static QStringList Instrucoes();
};

} // namespace wk
