#include "session/SessionTables.h"

#include "data/Columns.h"
#include "platform/db/ServerCatalog.h"

#include <QStringList>

namespace wk {

namespace {

void addColumns(TableSpec &decl, ColumnType type, const QStringList &names)
{
    for (const QString &name : names)
        decl.columns.append(Columns::of(name, type));
}

} // namespace

QList<TableSpec> SessionTables::tables()
{
    return {paramGeral(), utilizador(), acessos()};
}

// The company's parameters: one row, read whole at every login. Texts are
// empty and numbers 0 until set; flags compared with "1" are texts, flags
// read as numbers are integers.
TableSpec SessionTables::paramGeral()
{
    TableSpec decl{"ParamGeral", {Columns::identity("NumRegisto")}, {}};

    // Identity, conversion and the open period.
    addColumns(decl, ColumnType::Text, {"NomeEmpresa"});
    decl.columns.append(Columns::text("Ano", 4));
    addColumns(decl, ColumnType::Integer, {"ConverteuNVARCHAR"});
    addColumns(decl, ColumnType::Text, {"mes", "controlaano", "controlames", "AnoCalculo"});

    // Decimals and rounding modes.
    addColumns(decl, ColumnType::Integer,
               {"registosVisualizar", "casadec", "casadecpreco", "casadecquant", "casadecquantOutUni",
                "caidecmergeral", "caidecdescgeral", "caidecivageral", "caidectotalgeral",
                "caiarremergeral", "caiarredescgeral", "caiarreivageral", "caiarretotalgeral",
                "banarre", "bandec"});
    const QStringList documentAmounts = {"valor", "iva", "desc", "merlin", "desclin",
                                         "ivalin", "mergeral", "descgeral", "ivageral", "totalgeral"};
    for (const QString prefix : {"cliarre", "clidec", "forarre", "fordec"}) {
        for (const QString &amount : documentAmounts)
            decl.columns.append(Columns::integer(prefix + amount));
    }

    // Currencies, zero-fill of codes, lists and table editors.
    addColumns(decl, ColumnType::Text, {"cambiodef", "cambioeuro"});
    addColumns(decl, ColumnType::Integer,
               {"FormulaCalcCambioB", "zerarclientes", "zerarfornece", "zerarproduto",
                "GridLine", "ContinuaAdicionar", "ImpCabecalhos", "ActualizaUPC",
                "ControlaProdutoFornecedor", "prontovestir"});

    // Opening-balance movement types.
    addColumns(decl, ColumnType::Text,
               {"TipoSICliD", "TipoSICliC", "TipoSIForD", "TipoSIForC", "TipoSIBanD", "TipoSIBanC",
                "TipoSIPro", "TipoSICaiD", "TipoSICaiC"});

    // Certification, deletion, printing, products and discounts.
    addColumns(decl, ColumnType::Integer,
               {"ActivaHashAntes2011", "NaoDelDocIntegraContab", "TipoCursor_Print", "PMCArmazem"});
    addColumns(decl, ColumnType::Text, {"CodigoBarras", "ControlaIVA_FAF", "TabDescontosMandaDataVazia"});

    // E-mail sending and PDF signing. The certificate that signs the
    // company's documents, and its password, are read by the logins the
    // supervisor lets sign alone.
    addColumns(decl, ColumnType::Integer, {"EMail_CertificaPDF", "EMail_RecebeRecibo"});
    addColumns(decl, ColumnType::Text, {"EMail_FicheiroCertificadoNome"});
    decl.columns.append(Columns::readBy(ServerCatalog::kPostgresSignerRole, Columns::text("EMail_CertificadoPassword")));
    addColumns(decl, ColumnType::Text,
               {"EMail_CertificadoRazao", "EMail_CertificadoLocalidade", "EMail_Recibo", "EMail_Assunto",
                "EMail_CorpoMensagem"});
    decl.columns.append(Columns::readBy(ServerCatalog::kPostgresSignerRole, Columns::blob("EMail_FicheiroCertificado")));

    // The accounting database (two sets) and the linked sibling products.
    addColumns(decl, ColumnType::Text,
               {"Server", "empresa", "Login", "Password", "ContabAutenticaSQL",
                "ServerSNC", "empresaSNC", "LoginSNC", "PasswordSNC", "ContabAutenticaSQLSNC",
                "WBrenta_Server", "WBrenta_Empresa", "WBrenta_Login", "WBrenta_Password",
                "WSolvik_Server", "WSolvik_Empresa", "WSolvik_Login", "WSolvik_Password"});

    // Captions of the seven product attributes.
    addColumns(decl, ColumnType::Text,
               {"NomeEstacao", "NomeSexo", "NomeReferencia", "NomeModelo", "NomeCor", "NomeTamanho",
                "NomeComprimento"});

    // Loaded with the others though nothing acts on them.
    addColumns(decl, ColumnType::Money, {"taxajuromora", "impostoselo", "LimiteRecapitulativos"});
    addColumns(decl, ColumnType::Text,
               {"tipojuromora", "tipoavencas", "txivaavencas", "MensagCli", "Mensagfor", "Mensagpro",
                "MensagproPMC", "controlaquant", "docaberto", "forndiversos", "proddiversos",
                "proddiversos2", "AfectaDep", "AfectaLev"});
    return decl;
}

// The users: the login that names a user at the login window, the 2-character
// code the rest of the program records, the user's own password as the
// program keeps it, and the in-use flag. Codes and logins are one row each.
TableSpec SessionTables::utilizador()
{
    return {"Utilizador",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 2),
                Columns::text("Login", 50),
                Columns::text("Password"),
                Columns::dateTime("DataSys"),
                Columns::integer("usoTransit"),
            },
            {
                {"UX_Utilizador_Codigo", {"Codigo"}, true},
                {"UX_Utilizador_Login", {"Login"}, true},
            }};
}

// Access rights: one row per user and key. The key is the program name, or the
// program name, form name and caption, or that followed by a button's name;
// chave1 is the key of the program or form the row belongs to. value 1 allows,
// 0 refuses.
TableSpec SessionTables::acessos()
{
    return {"acessos",
            {
                Columns::identity("numregisto"),
                Columns::text("utilizador", 2),
                Columns::text("chave"),
                Columns::integer("value"),
                Columns::text("chave1"),
                Columns::text("form"),
                Columns::text("ctrl"),
                Columns::text("caption"),
                Columns::text("ctrlcap"),
            },
            {
                {"UX_acessos_utilizadorchave", {"utilizador", "chave"}, true},
            }};
}

} // namespace wk
