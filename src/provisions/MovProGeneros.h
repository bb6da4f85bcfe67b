#pragma once

#include "platform/ErrorInfo.h"
#include "platform/Money.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

struct GuiaGeneros;

// The product lines of the provisions delivery guides (MovProGeneros): what
// the line form reads and writes without a window, on the main connection
// connPrincipal, every value bound; nothing is shown. A line is inserted
// once and never changed; MovGeneros deletes it.
class MovProGeneros
{
public:
    // What a line proposes of its product (Produtos).
    struct Produto
    {
        QString Codigo;
        QString Descricao;
        QString DescricaoNavlor; // the English description
        QString UnidadeVenda;
        Money UltPrecoCompra;
        QString IvaTabVenda;
    };
    // The product of a code; nothing when there is none or it cannot be
    // read.
    static std::optional<Produto> LeProduto(const QString &codigo);

    // The sale price of a purchase price P with a margin M (percent): P + Q,
    // Q = P x M / 100 held as an amount (four decimals, halves to even),
    // rounded to `casas` decimals by the nearest mode (ArredondaCur 1).
    static Money PrecoVenda(Money compra, Money margem, long casas);

    // A line as the form hands it over; the VAT rate is the code's own,
    // read when the line is saved.
    struct Linha
    {
        QString Produto;
        QString Descricao;
        QString DescricaoIngles;
        QString Unidade;
        Money Quantidade;
        Money PrecoCompra;
        Money Margem;
        Money PrecoVenda;
        QString IVATabela;
    };

    struct Gravacao
    {
        bool Gravada = false;
        // The number the line was stored under.
        QString Numero;
        // The guide was new and its number had been stored meanwhile by
        // another workstation: the guide took Numero, the next free one.
        bool Renumerada = false;
        ErrorInfo Erro;
    };
    // Saves a line of the guide in one transaction under the company's
    // numbering lock: the header when the number has none (client, date,
    // empty places and notes, zero totals, the user and the server's time),
    // the line (the guide's number and date, the VAT code's rate), and the
    // guide's totals recomputed (Generos::RecalculaGuia). A guide the form
    // opened as new (`guiaNova`) whose number has a header by now takes the
    // next free number instead; a guide loaded as existing joins its header
    // as it stands. Any failure rolls all of it back, with the cause in Erro.
    static Gravacao Grava(const GuiaGeneros &guia, bool guiaNova, const Linha &linha, const QString &utilizador);

    // The message a renumbered guide gives.
    static QString AvisoRenumerada(const QString &numeroPedido, const QString &numeroGravado);

    // The statements of the reads and writes above, for the check that they
    // prepare on a company the program made.
    static QStringList Instrucoes();
};

} // namespace wk
