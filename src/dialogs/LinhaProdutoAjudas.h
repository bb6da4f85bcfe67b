#pragma once

#include "platform/Money.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wk {

class SqlDialect;

// What the helper dialogs of a product line compute and read, without a
// window: the area or volume of frmCubicagem, the other unit that
// frmOutUnid proposes and the storage location that frmLocalizacao proposes.
// Reads run on the session's main connection with the codes bound; a read
// that fails proposes nothing and shows nothing.
class LinhaProdutoAjudas
{
public:
    // ((comprimento × largura) × altura) × quantidade, each product kept to
    // four decimals (half to even); nothing when a product leaves the range
    // of an amount.
    static std::optional<Money> Cubicagem(Money quantidade, Money comprimento, Money largura, Money altura);

    // The greatest unit (OutUni) that the product's lines of MovProduto in
    // the warehouse used, never a blank one; "" when there is none.
    static QString OutraUnidade(const QString &strProduto, const QString &strArmazem);

    // The location to propose for the product in the warehouse for the
    // movement type: Orbo::VerLocalizacao with locations with or without
    // stock alike, the most recent line as the last resort, the main
    // connection and no lot.
    static QString Localizacao(const QString &strProduto, const QString &strArmazem, const QString &strTipo);

    // The statement of OutraUnidade (Localizacao's are Orbo's), in the
    // dialect of the engine it runs on: for the check that it prepares on a
    // company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);
};

} // namespace wk
