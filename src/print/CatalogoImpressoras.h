#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace wk {

// The workstation's printers, as CUPS reports them (QPrinterInfo), and the
// program's own printer for this user (settings store, program area, section
// "Impressoras", key "Padrao"). Every list of printers of the program and
// every check that a printer is installed goes through here, so that tests
// can put a catalogue of their own in its place.
class CatalogoImpressoras
{
public:
    static const QString kSeccao; // "Impressoras"
    static const QString kChave;  // "Padrao"
    // What the printer lists and the print buttons say when the workstation
    // has no printer at all: "Não há nenhuma impressora instalada."
    static const QString kSemImpressoras;

    // The installed printers' names, in the system's order.
    static QStringList Nomes();
    // The system's default printer; empty when there is none.
    static QString PadraoDoSistema();
    // Whether a printer of exactly this name is installed.
    static bool Existe(const QString &strNome);

    // The printer the program prints on: its own when one is set and still
    // installed, else the system's default (empty when there is none).
    static QString ImpressoraDoPrograma();

    // Tests: a catalogue of their own, its names in the system's order and
    // its default (none when `padrao` is empty). An empty `nomes` puts the
    // system's catalogue back.
    static void setCatalogo(std::function<QStringList()> nomes, std::function<QString()> padrao = {});
};

} // namespace wk
