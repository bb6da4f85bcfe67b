#pragma once

#include <QString>

namespace wk {

// The exchange identities: the company's own copied into the exchange
// database, the entities the exchange knows and those it leaves out, and the
// state of a received file.
class EntidadesTCN
{
public:
    EntidadesTCN() = delete;

    // Registers the company (Codigo and Contribuinte of the first
    // TarvoComNet_Config row) in the exchange database's ClientesTCN: one row
    // per code, added the first time, its Contribuinte rewritten after. A
    // blank code opens nothing; an exchange database out of reach gives the
    // opener's message; one without ClientesTCN, or a refused read or save,
    // ends quietly. The exchange connection is closed on every way out.
    static void Actualiza_ClienteTCN_DB();
    // Processada of the FicheirosRecebe row lngNumRegisto ("S" confirmed, "N"
    // waiting); "" when there is no such row, its Processada is Null, or the
    // exchange database is out of reach (after the opener's message). A
    // failing read throws DatabaseError.
    static QString VerSituacao_Ficheiro_str(qlonglong lngNumRegisto);
    // True when strCodigoTCN is the exchange identity (ID_TarvoComNet, not
    // blank) of a client, supplier or delegate, or, being exactly 10
    // characters long as given, the code of a client or supplier. Read on
    // the session's main connection; a failing read counts as no match.
    static bool Ver_Se_Existe_Entidade_bln(const QString &strCodigoTCN);

    // True when TarvoComNet_ConfigClienteTipos has no row of the entity and
    // the document type (both bound), that is when the entity is not excluded
    // from the exchange of that type; false when there is one or the read
    // fails. Read on the session's main connection.
    static bool VerCliente_Tipo_bln(const QString &strCliente, const QString &strTipoMov);
    static const QString kInstrucaoClienteTipo;

    // The company's exchange identity, Codigo and Contribuinte of the first
    // TarvoComNet_Config row (empty texts without one), read quietly on the
    // session's main connection: false when it is closed or the read fails.
    static bool LeIdentidade(QString &strCodigo, QString &strContribuinte);
};

} // namespace wk
