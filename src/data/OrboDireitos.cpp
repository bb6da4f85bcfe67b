// Orbo: what a user may use.
#include "data/Orbo.h"

#include "common/NumberReader.h"
#include "common/Session.h"
#include "common/frmMsgINFORMA.h"
#include "data/DatabaseError.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlIdentifier.h"

#include <QLineEdit>
#include <QWidget>

namespace wk {

namespace {

// connPrincipal when it is open; null otherwise.
Connection *mainConnection()
{
    // The returned pointer does not keep the connection alive, so callers use it at once and do
    // not store it.
    const std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    return conn && conn->isOpen() ? conn.get() : nullptr;
}

// The note of a blocked record whose state has none, by its table.
QString legendaTabela(const QString &strTabela)
{
    // The table names must be in upper case, since the argument is upper-cased before the
    // comparison. A table not listed gives an empty note.
    static const struct
    {
        const char *tabela;
        const char *legenda;
    } legendas[] = {
        {"TABIVA", "[ Tabela de IVA ]"},
        {"TABTIPOMOV", "[ Tabela de Tipos de Movimento ]"},
        {"LENDRAASSINATURAS", "[ Contrato de Assinaturas ]"},
        {"FORNECE", "[ Fichas de Fornecedores ]"},
        {"CLIENTES", "[ Fichas de Clientes ]"},
        {"PRODUTOS", "[ Fichas de Produtos ]"},
    };
    const QString nome = strTabela.toUpper();
    for (const auto &l : legendas) {
        if (nome == QLatin1String(l.tabela))
            return QString::fromUtf8(l.legenda);
    }
    return {};
}

} // namespace

// A user is limited only once rows exist for him in TabTipoMovUtilizador. With rows for types A
// and B, type C is refused; with no rows at all, C is allowed.
bool OrboRegras::TipoMov_Utilizador_bln(const QString &strTipoMov, const QString &strUtilizador)
{
    Connection &conn = Orbo::connPrincipalAberta();

    Recordset rs;
    if (!rs.open(conn, QStringLiteral("Select NumRegisto from TabTipoMovUtilizador where Tipo=? and Util=?"),
                 {strTipoMov, strUtilizador}, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, conn);
    const bool listed = !rs.isEOF();
    rs.close();

    bool allowed = listed;
    if (!allowed) {
        // A user without rows may use every type.
        QString counter = QStringLiteral("NumRegisto");
        // The count takes its field by reference, hence the local variable; naming the field also
        // skips the choice of a default. The condition starts with "and" because the count puts
        // its own test before it.
        allowed = Orbo::ContaRegistos_lng(QStringLiteral("TabTipoMovUtilizador"), counter, QStringLiteral(" and Util=?"),
                                          &conn, {}, false, {strUtilizador})
            == 0;
    }
    // A blank type is refused without a message, as there is no type to name in it.
    if (!allowed && !strTipoMov.trimmed().isEmpty())
        Dialogs::message(MessageIcon::Information,
                         QStringLiteral("Não pode Movimentar este Tipo de Movimento (") + strTipoMov + u')',
                         MessageButtons::Ok, QStringLiteral("A T E N Ç Ã O !"));
    return allowed;
}

// The parts are joined without separators in this order, and Acesso looks for exactly this text.
// Changing the program's file name, a form's name or its caption therefore gives a different key,
// which the stored rows no longer match.
QString OrboRegras::ChaveAcesso(const QString &strNomeForm, const QString &strCaptionForm,
                                const QString &strNomeObjecto)
{
    return ProgramInfo::fileName() + strNomeForm + strCaptionForm + strNomeObjecto;
}

bool OrboRegras::Acesso(const QString &strNomeForm, const QString &strCaptionForm, const QString &strNomeObjecto,
                        bool blnMostraMensagem)
{
    const QString utilizador = Session::instance().strCodigoUtilizador;
    // User "01" passes before any read, so no row in acessos can restrict him.
    if (utilizador == QLatin1String("01"))
        return true;

    Connection &conn = Orbo::connPrincipalAberta();
    Recordset rs;
    if (!rs.open(conn, QStringLiteral("Select value from acessos where utilizador=? and chave=?"),
                 {utilizador, ChaveAcesso(strNomeForm, strCaptionForm, strNomeObjecto)},
                 Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, conn);
    // Access has to be granted explicitly: a missing row, a Null or any number but 1 refuses it.
    // Acesso_Utilizador_Produto treats a missing row the other way round.
    const bool allowed = !rs.isEOF() && !rs.isNull(QStringLiteral("value")) && rs.toInt(QStringLiteral("value")) == 1;
    rs.close();

    if (!allowed && blnMostraMensagem)
        Dialogs::message(MessageIcon::Critical, QStringLiteral("Acesso Negado!\r\nOpção: ") + strCaptionForm);
    return allowed;
}

bool OrboRegras::Acesso_Utilizador_Produto(const QString &strProduto, const QString &strCampo)
{
    Connection *conn = mainConnection();
    // A column name cannot be bound as a parameter, so it is checked before it goes into the text.
    const QString campo = SqlIdentifier::checked(strCampo);
    if (!conn || campo.isEmpty())
        return false;
    Recordset rs;
    if (!rs.open(*conn,
                 conn->dialect().firstRows(
                     QStringLiteral("Select %1 from UtilizadorProduto where Utilizador=? and Produto=?").arg(campo), 1),
                 {Session::instance().strCodigoUtilizador, strProduto}, Recordset::Cursor::ForwardOnly))
        return false;
    // No row for this user and product means no restriction. Once there is a row, only the value
    // "1" allows; Null and other values refuse, and so does a failed read.
    if (rs.isEOF())
        return true;
    const QVariant valor = rs.value(0);
    return !valor.isNull() && valor.toString() == QLatin1String("1");
}

bool OrboRegras::Utilizador_Caixa_Controlo(const QString &strUtilizz, QLineEdit *txtTexty, QWidget *cmdBott_Pesca)
{
    // A setting that cannot be read locks the cash box.
    bool podeAlterar = false;
    Connection *conn = mainConnection();
    Recordset rs;
    if (conn
        && rs.open(*conn,
                   conn->dialect().firstRows(
                       QStringLiteral("Select AltCaixa from UtilConfGeral where Utilizador=?"), 1),
                   {strUtilizz}, Recordset::Cursor::ForwardOnly)) {
        // A user without a row is free to change the cash box, and both controls stay as they
        // were.
        if (rs.isEOF())
            return true;
        const QVariant altCaixa = rs.value(0);
        podeAlterar = !altCaixa.isNull() && NumberReader::toDouble(altCaixa.toString()) != 0;
    }

    // A locked user gets the cash box of the session written into the field before it is disabled.
    // Either control may be null and is then passed over.
    if (!podeAlterar && txtTexty)
        txtTexty->setText(Session::instance().strCaixaUtilizador);
    if (txtTexty)
        txtTexty->setEnabled(podeAlterar);
    if (cmdBott_Pesca)
        cmdBott_Pesca->setEnabled(podeAlterar);
    return podeAlterar;
}

// True means that the product is blocked for the user. A blank strUtilizador is replaced by the
// session's user, and the caller sees the change.
bool OrboRegras::VerBloqueioUtilproduto(const QString &strProduto, QString &strUtilizador)
{
    if (strUtilizador.trimmed().isEmpty())
        strUtilizador = Session::instance().strCodigoUtilizador;
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    const QString bloqueados = Orbo::SelectCampo_str(QStringLiteral("UtilConfGeral"), QStringLiteral("BloqProduto"),
                                                     QStringLiteral("Utilizador"), strUtilizador, {}, conn);
    // Each code is followed by the separator; text after the last one is no
    // entry.
    const QChar separador(u'\u00A3');
    QString codigo;
    // A code is compared only when its separator arrives. In "A1£B2£C3" the entries A1 and B2 are
    // tested, while C3 is not. Case is ignored.
    for (const QChar c : bloqueados) {
        if (c != separador) {
            codigo += c;
            continue;
        }
        if (codigo.compare(strProduto, Qt::CaseInsensitive) == 0)
            return true;
        // Without this the next code would be appended to the previous one and would not match.
        codigo.clear();
    }
    return false;
}

bool OrboRegras::VerBloqueioUtilproduto(const QString &strProduto)
{
    QString utilizador;
    // The empty local variable makes the other overload use the session's user.
    return VerBloqueioUtilproduto(strProduto, utilizador);
}

// True means that the record may be used. Only a situation found in TabSituacao with Movimenta
// equal to 0 blocks it; a missing record, a Null situation or an unknown code lets it through.
bool OrboRegras::Situacao_bln(const QString &strTabela, QString &strCampoSit, const QString &strAnd_SQL,
                              const QVariantList &params, bool blnMostraMensagens, const QString &strTitulo)
{
    if (strCampoSit.trimmed().isEmpty())
        strCampoSit = QStringLiteral("Situacao");
    // The trimmed name, or the default, goes back to the caller through the reference.
    strCampoSit = strCampoSit.trimmed();

    Connection *conn = mainConnection();
    const QString tabela = SqlIdentifier::checked(strTabela);
    const QString campo = SqlIdentifier::checked(strCampoSit);
    if (!conn || tabela.isEmpty() || campo.isEmpty())
        return true;

    Recordset rs;
    // strAnd_SQL must begin with its own "and", and params must follow the order of its
    // placeholders. The three texts are put in by one arg() call, so a "%1" inside the condition
    // is not replaced again. If several records fit, the lowest NumRegisto decides.
    if (!rs.open(*conn,
                 conn->dialect().firstRows(QStringLiteral("Select %1 from %2 where NumRegisto>0 %3 order by NumRegisto")
                                               .arg(campo, tabela, strAnd_SQL),
                                           1),
                 params, Recordset::Cursor::ForwardOnly)
        || rs.isEOF())
        return true;
    const QVariant situacao = rs.value(0);
    // The value has been copied, so the same recordset can be closed and opened again for the
    // situation's row.
    rs.close();
    if (situacao.isNull())
        return true;

    if (!rs.open(*conn,
                 conn->dialect().firstRows(QStringLiteral("Select Codigo, Descricao, Movimenta, NotaBloqueio "
                                                          "from TabSituacao where Codigo=?"),
                                           1),
                 {situacao.toString()}, Recordset::Cursor::ForwardOnly)
        || rs.isEOF())
        return true;
    if (rs.isNull(QStringLiteral("Movimenta")) || rs.toLong(QStringLiteral("Movimenta")) != 0)
        return true;

    if (blnMostraMensagens) {
        QString nota = rs.text(QStringLiteral("NotaBloqueio"));
        // The situation's own note comes first; the table's general caption only fills in for a
        // blank one.
        if (nota.trimmed().isEmpty())
            nota = legendaTabela(tabela);
        Dialogs::message(MessageIcon::Critical,
                         QStringLiteral("Situação -> ") + rs.text(QStringLiteral("Codigo")) + u'-'
                             + rs.text(QStringLiteral("Descricao")) + QStringLiteral("\r\r") + nota,
                         MessageButtons::Ok, strTitulo);
    }
    return false;
}

void OrboRegras::Ver_Observacoes_Terceiro(const QString &strTerceiro, const QString &strCliFor)
{
    // Only the first letter counts, in either case: "Cliente" and "c" both lead to the clients'
    // table. Letters other than C and F end the method without a message.
    const QString tipo = strCliFor.left(1).toUpper();
    QString tabela;
    QString legenda;
    if (tipo == QLatin1String("C")) {
        tabela = QStringLiteral("Clientes");
        legenda = QStringLiteral("Observações do Cliente:");
    } else if (tipo == QLatin1String("F")) {
        tabela = QStringLiteral("Fornece");
        legenda = QStringLiteral("Observações do Fornecedor");
    } else {
        return;
    }
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    const QString observa =
        Orbo::SelectCampo_str(tabela, QStringLiteral("Observa"), QStringLiteral("Codigo"), strTerceiro, {}, conn);
    // Blank observations open no window, so the user is interrupted only when there is something
    // to read.
    if (!observa.trimmed().isEmpty())
        frmMsgINFORMA::Informacao(observa, QStringLiteral("E"), legenda, QStringLiteral("MS Sans Serif"), false);
}

} // namespace wk
