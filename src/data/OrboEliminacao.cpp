// Orbo: the guards a form asks before it deletes a document or a product.
#include "data/Orbo.h"

#include "common/NumberReader.h"
#include "common/frmMsgINFORMA.h"
#include "data/DatabaseError.h"
#include "data/ErrorReporter.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlIdentifier.h"

namespace wk {

namespace {

// Answers whether a document or product may be deleted: true lets the deletion go on, and a
// refusal shows the user a message before returning false. The guards look for a reason to refuse,
// such as certification, accounting integration, receipt processing, reflection from another
// document or use in a contract. Their lookups mostly go through primeiraLinha, which fetches one
// row and throws DatabaseError on failure. PermiteDEL and PermiteDEL_Navlor catch that error,
// report it and refuse; the other guards let it pass to their caller, who must be ready for it.
const QString kCR = QStringLiteral("\r");

// Opens the first row of a select (forward-only); a failure throws
// DatabaseError.
void primeiraLinha(Recordset &rs, Connection &conn, const QString &select, const QVariantList &params = {})
{
    // One row is enough for the guards; where the select orders by NumRegisto, it is the row with
    // the lowest number.
    if (!rs.open(conn, conn.dialect().firstRows(select, 1), params, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, conn);
}

// A value that is the number 0 (Null is no number).
bool ehZero(const QVariant &value)
{
    // QVariant turns a null into 0.0, so without the first two tests a setting left null would be
    // taken for a prohibition.
    return value.isValid() && !value.isNull() && value.toDouble() == 0.0;
}

// The Modulo of a movement type: "" when the type has no row or the read
// fails (a single-setting read that never reports).
QString moduloDoTipo(const QString &strTipo)
{
    return Orbo::Select_Retorna_Campo_var(QStringLiteral("Select Modulo from TabTipoMov where Codigo=? order by NumRegisto"),
                                          QStringLiteral("Modulo"), Orbo::connPrincipal().get(), false, {strTipo})
        .toString();
}

// Case is ignored, so a Modulo stored as "ca" still matches "CA".
bool mesmoModulo(const QString &modulo, const QString &esperado)
{
    return modulo.compare(esperado, Qt::CaseInsensitive) == 0;
}

// Shows the message and nothing more; the caller must return false itself.
void recusaReflexao(const QString &strTipo, const QString &strNumero, const QString &strAno)
{
    Dialogs::message(MessageIcon::Critical, QStringLiteral("O Documento ") + strTipo + QStringLiteral(" nº ") + strNumero
                                                + QStringLiteral(" do Ano de ") + strAno
                                                + QStringLiteral(", não pode ser Eliminado porque é uma reflexão de "
                                                                 "outro documento!"));
}

// PermiteDEL over the movement types of tabelaTipos (TabTipoMov or
// NavlorTipos).
bool permiteEliminarCertificado(const QString &tabelaTipos, const QString &strTipo, const QString &strPDataDoc)
{
    try {
        // The extension of the certification to older documents, read as a
        // single setting: what cannot be read counts as 0.
        std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
        QVariant estende;
        if (conn && conn->isOpen())
            estende = Orbo::Select_Retorna_Campo_var(
                conn->dialect().firstRows(
                    QStringLiteral("Select ActivaHashAntes2011 from ParamGeral order by NumRegisto"), 1),
                QStringLiteral("ActivaHashAntes2011"), conn.get());
        // The dates are compared as text, which follows the calendar only when strPDataDoc is
        // written yyyy-MM-dd: "2010-12-31" sorts before the limit and may be deleted, while
        // "2011-01-01" goes on to the check of its type.
        if (NumberReader::toDouble(estende.toString(), false) == 0.0 && strPDataDoc < QStringLiteral("2011-01-01"))
            return true;

        Connection &ligacao = Orbo::connPrincipalAberta();
        Recordset rs;
        // A table name cannot be a bound parameter, so it is placed in the text. Both callers pass
        // a literal; a new caller must do the same and not hand on outside input.
        primeiraLinha(rs, ligacao,
                      QStringLiteral("Select ControloHash from %1 where Codigo=? order by NumRegisto").arg(tabelaTipos),
                      {strTipo});
        // Permission needs a row whose ControloHash is null or differs from 1. A type without a
        // row falls through to the refusal below.
        if (!rs.isEOF()) {
            const QVariant controlo = rs.value(QStringLiteral("ControloHash"));
            if (controlo.isNull() || controlo.toDouble() != 1.0)
                return true;
        }
        rs.close();

        QString mensagem = QStringLiteral("Esta função foi desactivada ao abrigo da Alínea d) do Artigo 3º, da "
                                          "Portaria nº 363/2010 de 23 de Junho.\r\n\r\n");
        if (!strTipo.trimmed().isEmpty())
            mensagem += QStringLiteral("(Tipo de Movimento: ") + strTipo + u')';
        frmMsgINFORMA::Informacao(mensagem, QStringLiteral("C"), QStringLiteral("NOTA INFORMATIVA"),
                                  QStringLiteral("MS Sans Serif"), false);
        return false;
    } catch (const DatabaseError &e) {
        // A failed read of the type refuses the deletion, since it leaves unknown whether the type
        // is under hash control.
        ErrorReporter::report(e.error(), QStringLiteral("Permite Eliminar"), QStringLiteral("Eliminar Documentos"));
        return false;
    }
}

} // namespace

bool OrboRegras::PermiteDEL(const QString &strTipo, const QString &strPDataDoc)
{
    return permiteEliminarCertificado(QStringLiteral("TabTipoMov"), strTipo, strPDataDoc);
}

// Same rules as PermiteDEL, with ControloHash looked up among the types in NavlorTipos.
bool OrboRegras::PermiteDEL_Navlor(const QString &strTipo, const QString &strPDataDoc)
{
    return permiteEliminarCertificado(QStringLiteral("NavlorTipos"), strTipo, strPDataDoc);
}

// Refuses a document already passed to accounting, provided the company has switched this
// protection on. It takes the table and the row number, so one method serves different movement
// tables.
bool OrboRegras::Eliminar_Doc_Ver_IntegracaoContab(const QString &strTabelaMov, long lngNumRegisto)
{
    Connection &conn = Orbo::connPrincipalAberta();
    Recordset rs;
    // The switch is tested by the existence of a row: if no ParamGeral row has
    // NaoDelDocIntegraContab at 1, the document is not even looked up.
    primeiraLinha(rs, conn, QStringLiteral("Select NumRegisto from ParamGeral where NaoDelDocIntegraContab=1"));
    if (rs.isEOF())
        return true;
    rs.close();

    // The name comes from the caller and ends up inside the SQL text, so it is checked first. An
    // empty result means it was refused, and the throw comes before any select is built from it.
    const QString tabela = SqlIdentifier::checked(strTabelaMov);
    if (tabela.isEmpty())
        throw DatabaseError(SqlIdentifier::refused(strTabelaMov));
    primeiraLinha(rs, conn, QStringLiteral("Select Integrou, Tipo, Numero, Ano from %1 where NumRegisto=?").arg(tabela),
                  {qint64(lngNumRegisto)});
    // Integrou counts only as the capital "S".
    if (rs.isEOF() || rs.text(QStringLiteral("Integrou")) != u"S")
        return true;
    // Built before the close because it still reads three fields of the row.
    const QString mensagem = QStringLiteral("Não pode Eliminar o Documento ") + rs.text(QStringLiteral("Tipo"))
        + QStringLiteral(" - Número ") + rs.text(QStringLiteral("Numero")) + QStringLiteral(" - Ano ")
        + rs.text(QStringLiteral("Ano")) + QStringLiteral(" !") + kCR
        + QStringLiteral("Documento Integrado na Contabilidade");
    rs.close();
    Dialogs::message(MessageIcon::Critical, mensagem);
    return false;
}

// Looks for the document in LinRec under Tipo, Num and Ano, and for an assignment also under
// TipoRec, NumRec and AnoRec. A match on either refuses, and the opening of the message tells
// which operation was stopped.
bool OrboRegras::Eliminar_Doc_Ver_LINREC(const QString &strTipo, const QString &strNumero, const QString &strAno,
                                         bool blnProc_Atribuicao)
{
    Connection &conn = Orbo::connPrincipalAberta();
    // Binds type, number and year in that order, so a condition passed here needs exactly three
    // marks in the same order.
    const auto existe = [&](const QString &condicao) {
        Recordset rs;
        primeiraLinha(rs, conn, QStringLiteral("Select Tipo from LinRec where ") + condicao, {strTipo, strNumero, strAno});
        return !rs.isEOF();
    };
    QString inicio;
    // The first match wins: a document found under both sets of columns gets the "Eliminar" text,
    // even when blnProc_Atribuicao is true.
    if (existe(QStringLiteral("Tipo=? and Num=? and Ano=?")))
        inicio = QStringLiteral("Não pode Eliminar o Documento ");
    else if (blnProc_Atribuicao && existe(QStringLiteral("TipoRec=? and NumRec=? and AnoRec=?")))
        inicio = QStringLiteral("Não pode Anular a Atribuição do Documento ");
    else
        return true;
    Dialogs::message(MessageIcon::Critical, inicio + strTipo + QStringLiteral(" com o Número ") + strNumero
                                                + QStringLiteral(" do Ano de ") + strAno + QStringLiteral(" !") + kCR
                                                + QStringLiteral("Documento Integrado no Processamento Automático de "
                                                                 "Recibos"));
    return false;
}

// Stops a user from deleting a cash or bank movement that merely reflects another document, when
// that user's settings forbid it. For "CA" the module of the document's own type is judged; for
// "BA" it is that of the type recorded as its origin.
bool OrboRegras::Pode_Eliminar_Documento_Refletido_bln(const QString &strModulo_CA_BA, const QString &strUtilizador,
                                                       const QString &strTipo, const QString &strNumero,
                                                       const QString &strAno, long lngNumRegisto)
{
    Connection &conn = Orbo::connPrincipalAberta();
    Recordset rs;
    primeiraLinha(rs, conn,
                  QStringLiteral("Select PermiteEliminarMovCaixaReflectidos, PermiteEliminarMovBancoReflectidos "
                                 "from UtilConfGeral where Utilizador=? order by NumRegisto"),
                  {strUtilizador});
    // A user without a settings row has no prohibition.
    if (rs.isEOF())
        return true;
    // Both settings are read before the close because rs is opened again for the bank checks. Only
    // a stored 0 forbids; a null permits.
    const bool caixaProibida = ehZero(rs.value(QStringLiteral("PermiteEliminarMovCaixaReflectidos")));
    const bool bancoProibido = ehZero(rs.value(QStringLiteral("PermiteEliminarMovBancoReflectidos")));
    rs.close();

    // The module is the calling program's constant: only these two exact
    // codes are checked.
    if (strModulo_CA_BA == u"CA" && caixaProibida) {
        // moduloDoTipo gives "" for an unknown type or a failed read, which does not match "CA",
        // so the deletion is then refused.
        if (!mesmoModulo(moduloDoTipo(strTipo), QStringLiteral("CA"))) {
            recusaReflexao(strTipo, strNumero, strAno);
            return false;
        }
    } else if (strModulo_CA_BA == u"BA" && bancoProibido) {
        QString select = QStringLiteral("Select TipoOrigem from MovBanco where Tipo=? and Numero=? and Ano=?");
        QVariantList params{strTipo, strNumero, strAno};
        // A row number of 1 or more narrows the search to that row; with 0 or less, type, number
        // and year alone identify the movement. The extra mark and its parameter must be added
        // together.
        if (lngNumRegisto >= 1) {
            select += QStringLiteral(" and NumRegisto=?");
            params << qint64(lngNumRegisto);
        }
        primeiraLinha(rs, conn, select + QStringLiteral(" order by NumRegisto"), params);
        if (rs.isEOF())
            return true;
        const QString origem = rs.text(QStringLiteral("TipoOrigem"));
        rs.close();
        // A blank TipoOrigem means no source document is recorded, so the movement is not treated
        // as a reflection.
        if (origem.trimmed().isEmpty())
            return true;
        primeiraLinha(rs, conn, QStringLiteral("Select Modulo from TabTipoMov where Codigo=? order by NumRegisto"),
                      {origem});
        // An origin type missing from TabTipoMov gives "", which does not match "BA" and so leads
        // to the refusal.
        const QString modulo = rs.isEOF() ? QString() : rs.text(QStringLiteral("Modulo"));
        rs.close();
        if (!mesmoModulo(modulo, QStringLiteral("BA"))) {
            recusaReflexao(strTipo, strNumero, strAno);
            return false;
        }
    }
    return true;
}

// Refuses a product that a contract already uses; blnPublicidade chooses both the table searched
// and the wording of the message.
bool OrboRegras::Ver_Se_Pode_EliminaProdutoLendra(bool blnPublicidade, const QString &strProdutoLendra)
{
    Connection &conn = Orbo::connPrincipalAberta();
    Recordset rs;
    primeiraLinha(rs, conn,
                  blnPublicidade ? QStringLiteral("Select NumContrato from LendraPublicidadeProdutos where ProdutoPub=? "
                                                  "order by NumRegisto")
                                 : QStringLiteral("Select NumContrato from LendraAssinaturasProdutos where ProdutoAss=? "
                                                  "order by NumRegisto"),
                  {strProdutoLendra});
    if (rs.isEOF())
        return true;
    // When several contracts use the product, the message names just the one with the lowest
    // NumRegisto.
    const QString contrato = rs.text(QStringLiteral("NumContrato"));
    rs.close();
    Dialogs::message(MessageIcon::Critical,
                     QStringLiteral("A T E N Ç Ã O") + kCR
                         + (blnPublicidade ? QStringLiteral("Produto Já Integrado Em Publicidade -> (Contrato nº ")
                                           : QStringLiteral("Produto Já Integrado Em Assinaturas -> (Contrato nº "))
                         + contrato + u')' + kCR + QStringLiteral("Não pode Eliminar"));
    return false;
}

} // namespace wk
