#pragma once

#include "print/PrintExchange.h"

#include <QString>
#include <QStringList>

namespace wk {

// The checks of the export form's Exporta_Documento before it fills the
// form: may the company, the entity, the user and the document type take part
// in this exchange. The checks run in order and the first refusal ends them;
// every value read reaches the database bound, on the session's main
// connection (the company's code on a further connection of its own).
class VerificacaoExportacao
{
public:
    // Which check refused; Nenhuma when all passed.
    enum class Recusa {
        Nenhuma,
        CodigoInvalido,          // the transaction code is not of 4 digits
        LigacaoEmpresa,          // the further connection to the company did not open (its box shown)
        SemCodigoEmpresa,        // TarvoComNet_Config has no row, or a blank Codigo
        EntidadeExcluida,        // TarvoComNet_ConfigClienteTipos excludes the entity for the document type
        EstadoEncomendaRecusado, // 5020: the client's EnviarEstadoEncomendaEncoTCN is 0, or no client
        FornecedorSemCodigo,     // 0001, 0003, 0004, 0011: the supplier has no exchange code
        ClienteSemCodigo,        // 0002: the client has no exchange code
        EntidadeSemCodigo,       // 0005, 0006, 1000-1003, 1006, 4900: the entity of strCliFor has none
        UtilizadorSemPermissao,  // below 9000: TarvoComNet_ConfigUtil has no row of the user and the code
        TipoDocumentoRecusado,   // 0002, 5001: the type's AfectaCli is neither "S+" nor "D+"
    };

    // The checks for a hand-over, with the logged-in user's code.
    static Recusa Verifica(const PrintExchange::Documento &documento, const QString &strUtilizador);

    // The statements the checks run on the company, each shape once.
    static QStringList Instrucoes();
};

} // namespace wk
