/*
 * Signs customer and supplier documents and decides whether a customer document may be printed,
 * leaving the chain's work to one shared CadeiaAssinatura. The kind letter is turned into a table
 * name here, and that name tells the chain where the previous signature lies. PodeImprimir_bln
 * first tries the rules that let a document pass, then reads the stored row and hands its values
 * to ValidaAssinatura_bln, which signs the rebuilt text again. Checking therefore needs a
 * signature to be made, just as signing does.
 */
#include "certify/Assinatura.h"

#include "certify/AssinaturaErro.h"
#include "certify/CadeiaAssinatura.h"
#include "certify/ChaveAssinatura.h"
#include "common/NumberReader.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

namespace wk {

namespace {

const QString kTiposMov = QStringLiteral("TabTipoMov");

// The signature columns of the customer document to be printed (its first row).
const QString kDocumentoImpressao =
    QStringLiteral("SELECT Tipo, Numero, Ano, Data, DataSys, TotalDoc, Hash, HashControl"
                   " FROM MovCliente WHERE Tipo = ? AND Numero = ? AND Ano = ?");

// A field of the document type's row on connPrincipal, read as text.
QString campoTipo(const QString &campo, const QString &tipo)
{
    return Orbo::SelectCampo_str(kTiposMov, campo, QStringLiteral("Codigo"), tipo, {}, Orbo::connPrincipal());
}

} // namespace

const CadeiaAssinatura &Assinatura::cadeia()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const CadeiaAssinatura cadeia({kTiposMov, QStringLiteral("MovCliente"), true, true});
    return cadeia;
}

QString Assinatura::tabelaDoTipo(const QString &strCliFor)
{
    if (strCliFor == QStringLiteral("C"))
        return QStringLiteral("MovCliente");
    if (strCliFor == QStringLiteral("F"))
        return QStringLiteral("MovFornece");
    // Raising here keeps an unknown letter from falling back on a table whose chain is another
    // one.
    throw AssinaturaErro(QStringLiteral("Tipo de documento a assinar desconhecido (%1).").arg(strCliFor));
}

QStringList Assinatura::Instrucoes(const SqlDialect &dialecto)
{
    QStringList instrucoes = cadeia().Instrucoes(dialecto, tabelaDoTipo(QStringLiteral("C")))
        + cadeia().Instrucoes(dialecto, tabelaDoTipo(QStringLiteral("F")));
    // The same text, wrapped in the same way, as PodeImprimir_bln runs: change both together, or
    // the check prepares a statement that is no longer used.
    instrucoes << dialecto.firstRows(kDocumentoImpressao, 1);
    instrucoes += InstrucoesHash_Tarvo();
    // The two kinds share a chain, so a statement that does not name the table comes twice.
    instrucoes.removeDuplicates();
    return instrucoes;
}

bool Assinatura::GerarAssinatura_bln(QString &Hash, int &HashControl, QString &NotaCertificacao, Connection &conn,
                                     const QString &strTipo, const QString &strNumero, const QString &strData,
                                     const QDateTime &DataSys, const Money &curTotal, const QString &strCliFor)
{
    // The table is worked out before the chain is entered: an unknown kind raises with nothing
    // signed.
    return cadeia().GerarAssinatura(Hash, HashControl, NotaCertificacao, conn, strTipo, strNumero, strData, DataSys,
                                    curTotal, tabelaDoTipo(strCliFor));
}

bool Assinatura::VerificaSequencia_bln(Connection &conn, const QString &strTipo, const QString &strNumero,
                                       const QString &strData)
{
    return cadeia().VerificaSequencia(conn, strTipo, strNumero, strData);
}

ChaveRSA Assinatura::CarregaChave()
{
    return ChaveAssinatura::CarregaChave();
}

QString Assinatura::MensagemAssinatura(const QString &strData, const QDateTime &DataSys, const QString &strTipo,
                                       const QString &strNumero, const Money &curTotal,
                                       const QString &strHashAnterior)
{
    return CadeiaAssinatura::MensagemAssinatura(strData, DataSys, strTipo, strNumero, curTotal, strHashAnterior);
}

bool Assinatura::ValidaAssinatura_bln(Connection &conn, const QString &strHash, int intHashControl,
                                      const QString &strTipo, const QString &strNumero, const QString &strData,
                                      const QDateTime &DataSys, const Money &curTotal, const QString &strCliFor)
{
    Q_UNUSED(intHashControl);
    // The year comes from the first four characters, so strData must begin with it: "2023-05-14"
    // looks in the chain of "2023".
    const QString anterior =
        CadeiaAssinatura::HashAnterior(conn, tabelaDoTipo(strCliFor), strTipo, strData.left(4), strNumero);
    const QString nova =
        CadeiaAssinatura::Assina(MensagemAssinatura(strData, DataSys, strTipo, strNumero, curTotal, anterior));
    // Comparing texts works because RSA with PKCS#1 v1.5 padding, as CSSL uses it, gives the same
    // signature for the same text and key. Under another key an unchanged document would compare
    // as different.
    return nova == strHash;
}

bool Assinatura::PodeImprimir_bln(bool blnMostraMensagem, const QString &strTipo, const QString &strNumero,
                                  const QString &strAno)
{
    if (strTipo.trimmed().isEmpty() || strNumero.trimmed().isEmpty() || strAno.trimmed().isEmpty())
        return true;
    if (NumberReader::toDouble(campoTipo(QStringLiteral("ControloHash"), strTipo), false) != 1.0)
        return true;
    // Compared as text, which follows the order of the years when both have four digits: "2010"
    // passes here, "2011" goes on to the check.
    if (strAno < QStringLiteral("2011"))
        return true;
    const QString modulo = campoTipo(QStringLiteral("Modulo"), strTipo);
    if (modulo != QStringLiteral("FC") && modulo != QStringLiteral("CL"))
        return true;

    Connection &conn = Orbo::connPrincipalAberta();
    Recordset rs;
    if (!rs.open(conn, conn.dialect().firstRows(kDocumentoImpressao, 1), {strTipo, strNumero, strAno}))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return true;
    // The signature is checked with the row's own values, not the caller's arguments, as a
    // difference in spelling alone would change the signed text.
    const QString hash = rs.text(QStringLiteral("Hash"));
    const int hashControl = rs.toInt(QStringLiteral("HashControl"));
    const QString tipo = rs.text(QStringLiteral("Tipo"));
    const QString numero = rs.text(QStringLiteral("Numero"));
    const QString data = rs.text(QStringLiteral("Data"));
    const QDateTime dataSys = rs.dateTime(QStringLiteral("DataSys"));
    const Money total = rs.money(QStringLiteral("TotalDoc"));
    // Tested once after the seven reads, before their values are used and the recordset is closed.
    if (rs.lastError())
        DatabaseError::raise(rs, conn);
    rs.close();

    // A copy of an original document is stored unsigned on purpose.
    if (hashControl == 0
        && NumberReader::toDouble(campoTipo(QStringLiteral("CopiaDocumentoOriginal"), strTipo), false) == 1.0)
        return true;

    // The kind is fixed to "C" because the row was read from MovCliente; the previous signature
    // must come from the same table.
    if (ValidaAssinatura_bln(conn, hash, hashControl, tipo, numero, data, dataSys, total, QStringLiteral("C")))
        return true;
    // The flag silences only the message: the answer is false either way.
    if (blnMostraMensagem)
        Dialogs::message(MessageIcon::Exclamation,
                         QStringLiteral("Não pode Imprimir este Documento porque a Assinatura não é Válida!\r\n"
                                        "Por favor contacte o seu administrador."));
    return false;
}

} // namespace wk
