/*
 * Runs one print from the choice of device to the unloading of the options dialog. The dialog is
 * loaded with the request's proposals, its fields are read back as the user left them, and the
 * layout chosen there decides the main table unless the request names one.
 */
#include "print/ImpressaoDocumento.h"

#include "common/EDiv.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "print/frmImpVias.h"
#include "print/layout/PrintDoc_2004.h"

#include <QLineEdit>

namespace wk {

namespace {

// The main table of a layout ("" when it cannot be read, or when it is not
// one of `aceites` while that list is not empty).
QString mainTableDoLayout(const QString &codigo, const QStringList &aceites)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    const QString lida = Orbo::SelectCampo_str(QStringLiteral("PDocumentos"), QStringLiteral("MainTable"),
                                               QStringLiteral("Codigo"), codigo, {}, conn);
    if (aceites.isEmpty())
        return lida;
    // With "Vendas" accepted, a stored " VENDAS " gives "Vendas"; a table not in the list gives an
    // empty text.
    for (const QString &aceite : aceites) {
        if (aceite.compare(lida.trimmed(), Qt::CaseInsensitive) == 0)
            return aceite;
    }
    return {};
}

} // namespace

bool ImpressaoDocumento::Imprime(const Pedido &pedido)
{
    const int modo = EDiv::instance().Alert(QStringLiteral("Modo de Impressão"),
                                            {QStringLiteral("Impressora"), QStringLiteral("Ecran")});
    // Alert numbers the buttons from 1; any other answer leaves before the dialog is loaded.
    if (modo != 1 && modo != 2)
        return false;
    const bool blnEcran = modo == 2;

    frmImpVias::Carregar(pedido.strTipoMov, blnEcran, pedido.strMainTable_, pedido.strDocumento);

    bool impresso = false;
    {
        frmImpVias &dialogo = frmImpVias::instance();
        const QString layout = dialogo.txtPapel->text().trimmed();
        const double copias = frmImpVias::ValorNumerico(dialogo.txtVias->text());
        const QString cambio = dialogo.txtCambio->text();
        if (!layout.isEmpty() && copias > 0) {
            // A main table named by the request is used as it is, without being checked against
            // the accepted list.
            const QString mainTable = pedido.strMainTable.trimmed().isEmpty()
                ? mainTableDoLayout(layout, pedido.strMainTablesAceites)
                : pedido.strMainTable;
            // An empty table stops the print only when there is a list, where it means refusal;
            // without one it is passed on empty.
            if (!mainTable.isEmpty() || pedido.strMainTablesAceites.isEmpty()) {
                PrintDoc_2004 doc;
                doc.Imprime(layout, pedido.condicao, blnEcran, cambio, mainTable, {}, {}, {}, {}, {}, {}, {}, {}, {},
                            false, blnEcran ? 1 : int(copias));
                impresso = true;
            }
        }
    }
    // Reached also when nothing was printed, after the block has ended its use of the dialog.
    frmImpVias::Unload();
    return impresso;
}

} // namespace wk
