#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class Connection;
class ErrorInfo;

// What the address forms read and write, apart from their windows.
class MoradasDados
{
public:
    // Where one kind of party keeps its further addresses: the party's own
    // table, the address table, the party column there, and whether the
    // addresses keep a geographic position (client addresses only).
    struct Tipo
    {
        QString tabelaTerceiro;
        QString tabelaMoradas;
        QString colunaTerceiro;
        bool comPosicao = false;
        // What may use an address: the party's documents, the lines of the
        // automatic receipts processing (CliFor) and the address per listing.
        QString tabelaMovimentos;
        QString cliFor;
        QString tabelaListagens;
        QString colunaListagens;
    };
    static const Tipo &Clientes();
    static const Tipo &Fornecedores();

    // One address as the editor shows it; null columns read as empty.
    struct Morada
    {
        QString Codigo;
        QString Descricao;
        QString Deferencia;
        QString Morada;
        QString Local;
        QString CodPost;
        QString Rua;
        QString Policia;
        QString Telefone;
        QString Telemovel;
        QString Fax;
        QString Observa;
        QString Latitude;
        QString Longitude;
        QString Altitude;
    };

    // One street of a postal code (TabPostal).
    struct Rua
    {
        qint32 NumRegisto = 0;
        QString Codigo;
        QString Descricao;
        QString Rua;
    };

    enum class Gravacao {
        Gravada,           // inserted or updated
        Existente,         // a new address whose code the party already uses
        TerceiroEliminado, // the party's record is gone
        Falhou,            // the server refused: *erro says why
    };

    // What keeps an address from being deleted, in the order checked.
    enum class Uso { Livre, Documentos, Recibos, Listagens };

    // The statements of this class, for the check of every form's SQL.
    static QStringList Instrucoes();

    // The TabPostal rows whose Codigo is strCodigoPostal exactly as given, in
    // ascending Rua; a null text reads as empty. Empty when the read fails.
    static QList<Rua> Ruas(Connection &conn, const QString &strCodigoPostal);

    // The party's own address (its record's Codigo in Codigo; no remarks or
    // position); none when the party is gone or the read fails.
    static std::optional<Morada> Terceiro(Connection &conn, const Tipo &tipo, const QString &strTerceiro);
    // The party's address under strCodigo; none when there is no such row.
    static std::optional<Morada> Ler(Connection &conn, const Tipo &tipo, const QString &strTerceiro,
                                     const QString &strCodigo);
    // The party's further addresses (strTerceiro as its record has it), in
    // ascending Codigo, without position; none when the read fails.
    static std::optional<QList<Morada>> Moradas(Connection &conn, const Tipo &tipo, const QString &strTerceiro);
    // The code proposed for the party's next address: one more than its
    // greatest all-digit code, without leading zeros ("3"); empty when the
    // query fails or the next number no longer fits 3 characters.
    static QString ProximoCodigo(const Tipo &tipo, const QString &strTerceiro);
    // Saves the address: a new one is inserted under the party and code (the
    // server's unique key refuses a code another workstation has just taken:
    // Existente); an altered one is updated, or inserted again when it was
    // deleted meanwhile. Stamps Utilizador and the server's DataSys.
    static Gravacao Grava(Connection &conn, const Tipo &tipo, const QString &strTerceiro, const Morada &morada,
                          bool blnNova, const QString &strUtilizador, ErrorInfo *erro);

    // The first use of the party's address strCodigo: its documents, the
    // receipts processing, the address per listing. A check that cannot be
    // read counts as a use.
    static Uso EmUso(Connection &conn, const Tipo &tipo, const QString &strTerceiro, const QString &strCodigo);
    // Deletes the address unless it is in use, the checks and the delete in
    // one transaction under the company's numbering lock, so that a document
    // closed meanwhile on another workstation keeps its address. Returns the
    // use that refused, or Livre (deleted, or already gone). A failed
    // statement throws DatabaseError, and nothing is deleted.
    static Uso Elimina(Connection &conn, const Tipo &tipo, const QString &strTerceiro, const QString &strCodigo);
};

} // namespace wk
