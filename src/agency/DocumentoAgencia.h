#pragma once

#include "platform/ErrorInfo.h"
#include "platform/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class Connection;

// Agency documents: a header in NavlorMov and its item lines in
// NavlorMovItem, joined by value (shipowner, ship, type, number, year). An
// open document has empty texts for its number, year and date; at most one
// is open per type, shipowner and ship (the partial unique key
// UX_NavlorMov_Aberto).
//
// What the document form and its line dialog read and write, without a
// window: every value bound, nothing shown. Reads that fail answer nothing
// (std::nullopt) with the cause in *erro; writes answer false with the cause
// and leave the database as it was.
class DocumentoAgencia
{
public:
    // How the form names a document: its type, shipowner, ship, number and
    // year (number and year empty while it is open).
    struct Chave
    {
        QString Tipo;
        QString Cliente;
        QString Navio;
        QString Numero;
        QString Ano;
    };

    // The general data the form keeps of a document: dates "yyyy-mm-dd"
    // (empty for none), times "hh:mm".
    struct DadosGerais
    {
        QString Cambio;
        QString DataArrival;
        QString HoraArrival;
        QString DataSaling;
        QString HoraSaling;
        QString CallingPort;
        Money Adiantamento;
    };

    struct Cabecalho
    {
        qint64 NumRegisto = 0;
        QString Tipo;
        QString Cliente;
        QString Navio;
        QString Numero;
        QString Ano;
        QString Data; // "yyyy-mm-dd", empty while open
        DadosGerais Dados;
    };

    struct Linha
    {
        qint64 NumRegisto = 0;
        QString Codigo;
        QString Descricao;
        Money Despesa;
        Money Receita;
    };

    // The expense and revenue totals of lines, and their balance.
    struct Totais
    {
        Money Despesas;
        Money Receitas;
        Money Saldo() const { return Receitas - Despesas; }
    };

    // The lines of a document (in no particular order).
    static std::optional<QList<Linha>> Linhas(Connection &conn, const Chave &chave, ErrorInfo *erro = nullptr);
    // The sums of the stored amounts.
    static Totais Soma(const QList<Linha> &linhas);

    // The headers of a type, shipowner and ship by ascending number, so the
    // open one (empty number) comes first.
    static std::optional<QList<Cabecalho>> Documentos(Connection &conn, const QString &tipo, const QString &cliente,
                                                      const QString &navio, ErrorInfo *erro = nullptr);
    // The open header of a type, shipowner and ship; nothing when there is
    // none or it cannot be read.
    static std::optional<Cabecalho> Aberto(Connection &conn, const QString &tipo, const QString &cliente,
                                           const QString &navio);
    // The header of a type, date ("yyyy-mm-dd", empty for an open one),
    // number, shipowner and ship; nothing when there is none or it cannot be
    // read.
    static std::optional<Cabecalho> PorData(Connection &conn, const QString &tipo, const QString &data,
                                            const QString &numero, const QString &cliente, const QString &navio);

    // An agency item (NavlorItems): Altera 1 lets a line carry its own
    // description.
    struct Item
    {
        QString Codigo;
        QString Descricao;
        int Altera = 0;
    };
    // The item of a code; nothing when there is none or it cannot be read.
    static std::optional<Item> LeItem(Connection &conn, const QString &codigo);

    // The rate (Cambios.Valor) of a currency; 0 for a code that is not there.
    static Money TaxaCambio(Connection &conn, const QString &cambio);

    enum class Actualizacao {
        Gravado,
        SemCabecalho, // the document has no stored header: nothing written
        Falhou,
    };
    // Writes the general data, the user and the server's time into the
    // document's header, when it exists.
    static Actualizacao ActualizaDadosGerais(Connection &conn, const Chave &chave, const DadosGerais &dados,
                                             const QString &utilizador, ErrorInfo *erro = nullptr);

    // A new line, in one transaction on `conn`: the document's header is
    // looked up by the key and made when missing (shipowner, ship, type,
    // number, year and `data`), or joined when another workstation's open
    // header of the same type, shipowner and ship is met meanwhile; the
    // general data, the user and the server's time are written into it, and
    // the line is added with the header's keys. Codigo and the amounts are
    // taken as given.
    static bool GravaLinhaNova(Connection &conn, const Chave &chave, const QString &data, const DadosGerais &dados,
                               const Linha &linha, const QString &utilizador, ErrorInfo *erro = nullptr);

    // A changed line (by linha.NumRegisto): description, amounts, the
    // document's keys and `data`, the user and the server's time; its item
    // code and the header are left alone. A line that no longer exists is a
    // failure ("no current record").
    static bool GravaLinhaAlterada(Connection &conn, const Chave &chave, const QString &data, const Linha &linha,
                                   const QString &utilizador, ErrorInfo *erro = nullptr);

    // The statements of the reads and writes above, for the check that they
    // prepare on a company the program made.
    static QStringList Instrucoes();

    // The advance documents of a shipowner for the search window: MovCliente
    // rows of the customer and the advance type, two "?" values in that
    // order.
    static const QString kAdiantamentosSelect;
    static const QString kAdiantamentosCondicao;
    static const QString kAdiantamentosOrdem;
    static const QString kAdiantamentosColunas;

    // The closed documents of a shipowner and ship, of every type, for the
    // search window: two "?" values, shipowner and ship.
    static const QString kFechadosSelect;
    static const QString kFechadosCondicao;
    static const QString kFechadosOrdem;
    static const QString kFechadosColunas;
};

} // namespace wk
