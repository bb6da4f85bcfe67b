#pragma once

#include "agency/ListagemAgencia.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace wk {

class Connection;
class ErrorInfo;
class SqlDialect;

// The yearly business volume per ship laid out on a printer object, without
// a window: one page for each ship that has ship-ledger entries in the year,
// with the ship's heading beside the order line and twelve month lines, each
// with the month's revenue (entries "R") and the running total from
// January. A ship without entries in the year gets no page; expenses count
// nowhere but are enough to give the ship its page. The window
// frmImpVolumeNegocios keeps the filters.
class ListagemVolumeNegocios : public ListagemAgencia
{
public:
    enum class Ordem { Numerica, Alfabetica };

    struct Filtros
    {
        // One ship's code (blank: every ship), compared whole.
        QString Navio;
        // The year as typed, compared with the entries' Ano.
        QString Ano;
        Ordem ordem = Ordem::Numerica;
    };

    struct Navio
    {
        QString Codigo;
        QString Descricao;
        // Whether the ship has any entry in the year.
        bool TemMovimentos = false;
        // The revenue of each month, January first.
        std::array<Money, 12> Receitas{};
    };

    // The ships selected, by code or by name, each with its entries of the
    // year; nothing when the ships cannot be read. A ship whose entries
    // cannot be read counts as one without entries.
    // The failure of a read that fails goes into *erro when it is given.
    static std::optional<QList<Navio>> Navios(Connection &conn, const Filtros &filtros, ErrorInfo *erro = nullptr);
    // The statements of that read, for the check that they prepare on a
    // company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);

    // The listing on `printer` (started), titled `titulo` (the window's
    // caption).
    ListagemVolumeNegocios(cPrinter &printer, const QString &titulo, Ordem ordem);

    // The first header, a page per ship with entries, the last footer.
    void Imprime(const QList<Navio> &navios);
    void Cab() override;

private:
    Ordem m_ordem;
};

} // namespace wk
