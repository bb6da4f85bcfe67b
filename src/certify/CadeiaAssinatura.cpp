/*
 * Decides whether a document is signed, and builds its signature over the previous one in its type
 * and year. GerarAssinatura drives the rest: it reads the type's mode and the start date rule, and
 * for a signing mode takes the lock, may check the sequence, reads the predecessor's Hash, signs
 * the text and composes the note. The lock must come before both reads and last until the caller
 * has stored the row, so everything on the ledger runs on the caller's connection and transaction.
 * An object holds just its definition, which the methods read and never change.
 */
#include "certify/CadeiaAssinatura.h"

#include "certify/AssinaturaErro.h"
#include "certify/ChaveAssinatura.h"
#include "certify/ComponenteAssinatura.h"
#include "common/NumberReader.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/DateText.h"
#include "platform/NumberText.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <iterator>
#include <memory>
#include <utility>

namespace wk {

const QString CadeiaAssinatura::kNotaCertificado = QStringLiteral("Processado por Programa Certificado nº 0000/DGCI");
const QString CadeiaAssinatura::kNotaAntes2011 =
    QStringLiteral("Processado por Computador - Art.º 7 Dec. Lei 147/2003");
const QString CadeiaAssinatura::kNotaCopia = QStringLiteral("Cópia do documento original");
// Ends in a space because the type is appended directly: type "FT" gives "... Tipo de Movimento
// FT!".
const QString CadeiaAssinatura::kNotaSequencia =
    QStringLiteral("Existem movimentos com o Número ou Data Superior para o Tipo de Movimento ");

namespace {

// Compared as text with the document's date, which works because yyyy-MM-dd sorts in calendar
// order.
const QString kInicioCertificacao = QStringLiteral("2011-01-01");

// The value written is irrelevant; changing the row is what takes the lock. There is no WHERE, so
// the count of changed rows is also the table's row count.
const QString kBloqueio = QStringLiteral("UPDATE LockCli SET Tmp=1");

// The statements on a ledger (a table name of the chain's definition); each
// runs for its first row.
QString hashAnterior(const QString &tabela)
{
    return QStringLiteral("SELECT Hash FROM %1 WHERE Tipo = ? AND Ano = ? AND Numero < ? ORDER BY Numero DESC")
        .arg(tabela);
}

QString dataMaisRecente(const QString &tabela)
{
    return QStringLiteral("SELECT Data FROM %1 WHERE Tipo = ? AND Ano = ? ORDER BY Data DESC").arg(tabela);
}

// One row is enough for the check: if the highest number found is not above the document's, no
// other is.
QString numeroSuperior(const QString &tabela)
{
    return QStringLiteral("SELECT Numero FROM %1 WHERE Tipo = ? AND Ano = ? AND Numero > ? ORDER BY Numero DESC")
        .arg(tabela);
}

// A field of the type's row read as text and taken as a number (empty, a
// missing type or a failed read count as 0).
double campoTipo(const QString &tabela, const QString &campo, const QString &tipo,
                 std::shared_ptr<Connection> &conn)
{
    return NumberReader::toDouble(Orbo::SelectCampo_str(tabela, campo, QStringLiteral("Codigo"), tipo, {}, conn),
                                  false);
}

// The connection the caller gave, as the shared handle SelectCampo_str takes
// (not owned: the caller keeps it).
std::shared_ptr<Connection> semPosse(Connection &conn)
{
    // Aliasing an empty shared_ptr gives a pointer without a control block, so destroying the
    // handle deletes nothing. The handle must not outlive conn.
    return std::shared_ptr<Connection>(std::shared_ptr<Connection>(), &conn);
}

// Opens the first row of a query; a failed query raises.
void primeiraLinha(Recordset &rs, Connection &conn, const QString &sql, const QVariantList &params)
{
    if (!rs.open(conn, conn.dialect().firstRows(sql, 1), params))
        DatabaseError::raise(rs, conn);
}

// The numbering lock, held until the caller's transaction ends: the one row
// of LockCli changed, so a second workstation waits here for the first one's
// commit (on PostgreSQL; the embedded server took its write lock at BEGIN).
void bloqueiaNumeracao(Connection &conn)
{
    // Outside a transaction the UPDATE would commit by itself and free the lock before the caller
    // had stored the signature.
    if (!conn.inTransaction())
        throw AssinaturaErro(QStringLiteral("O documento só pode ser assinado dentro de uma transacção."));
    qint64 linhas = 0;
    if (!conn.execute(kBloqueio, QVariantList(), &linhas))
        throw DatabaseError(conn.lastError());
    // An UPDATE on an empty table succeeds yet locks no row, so success alone does not prove the
    // lock is held.
    if (linhas != 1)
        throw AssinaturaErro(QStringLiteral("A tabela LockCli tem de ter uma linha e tem %1.").arg(linhas));
}

} // namespace

CadeiaAssinatura::CadeiaAssinatura(Definicao definicao)
    : m_definicao(std::move(definicao))
{
}

QStringList CadeiaAssinatura::Instrucoes(const SqlDialect &dialecto, const QString &tabelaAssinada) const
{
    // Uses the same builders and one-row limit as the signing itself, so the texts checked are the
    // ones that run, listed in the order they run.
    return {kBloqueio, dialecto.firstRows(dataMaisRecente(m_definicao.tabelaSequencia), 1),
            dialecto.firstRows(numeroSuperior(m_definicao.tabelaSequencia), 1),
            dialecto.firstRows(hashAnterior(tabelaAssinada), 1)};
}

QString CadeiaAssinatura::MensagemAssinatura(const QString &data, const QDateTime &dataSys, const QString &tipo,
                                             const QString &numero, const Money &total, const QString &hashAnterior)
{
    // Example: "2012-03-05", saved that day at 10:20:30, type FT, number 17, total 123.5 and no
    // predecessor give "2012-03-05;2012-03-05T10:20:30;FT 2012/17;123.50;". The last semicolon
    // stays when the previous signature is empty.
    return data + u';' + DateText::toSignature(dataSys) + u';' + tipo + u' ' + data.left(4) + u'/' + numero + u';'
           + NumberText::format(total, 2, false) + u';' + hashAnterior;
}

QString CadeiaAssinatura::Assina(const QString &texto)
{
    const ChaveRSA chave = ChaveAssinatura::CarregaChave();
    std::unique_ptr<ComponenteAssinatura> componente = ComponenteAssinatura::cria();
    return componente->Assina_Nova(texto, chave);
}

QString CadeiaAssinatura::HashAnterior(Connection &conn, const QString &tabela, const QString &tipo,
                                       const QString &ano, const QString &numero)
{
    Recordset rs;
    primeiraLinha(rs, conn, hashAnterior(tabela), {tipo, ano, numero});
    // No lower number means the document opens the chain of its type and year; each year starts a
    // new one.
    if (rs.isEOF())
        return {};
    return rs.text(QStringLiteral("Hash"));
}

bool CadeiaAssinatura::VerificaSequencia(Connection &conn, const QString &tipo, const QString &numero,
                                         const QString &data) const
{
    if (m_definicao.testeModulo) {
        std::shared_ptr<Connection> ligacao = semPosse(conn);
        const QString modulo = Orbo::SelectCampo_str(m_definicao.tabelaTipos, QStringLiteral("Modulo"),
                                                     QStringLiteral("Codigo"), tipo, {}, ligacao)
                                   .toUpper();
        if (modulo != QStringLiteral("CL") && modulo != QStringLiteral("FC"))
            return true;
    }
    const QString ano = data.left(4);

    Recordset rs;
    primeiraLinha(rs, conn, dataMaisRecente(m_definicao.tabelaSequencia), {tipo, ano});
    // Strictly later, so several documents may share a date.
    if (!rs.isEOF() && rs.text(QStringLiteral("Data")) > data)
        return false;
    rs.close();

    primeiraLinha(rs, conn, numeroSuperior(m_definicao.tabelaSequencia), {tipo, ano, numero});
    // MovCliente declares Numero as text, and as text "9" sorts above "10". The row found is
    // therefore compared again as numbers: for document 10, a found 9 is not above it and passes.
    if (!rs.isEOF()
        && NumberReader::toDouble(rs.text(QStringLiteral("Numero")), false) > NumberReader::toDouble(numero, false))
        return false;
    return true;
}

bool CadeiaAssinatura::GerarAssinatura(QString &Hash, int &HashControl, QString &NotaCertificacao, Connection &conn,
                                       const QString &tipo, const QString &numero, const QString &data,
                                       const QDateTime &dataSys, const Money &total,
                                       const QString &tabelaAssinada) const
{
    // Emptied before the call because it may raise, and the caller would otherwise keep values
    // from an earlier document.
    Hash.clear();
    HashControl = 0;
    NotaCertificacao.clear();
    Resultado resultado;
    const bool assinou = GerarAssinatura(resultado, conn, tipo, numero, data, dataSys, total, tabelaAssinada);
    Hash = resultado.Hash;
    HashControl = resultado.HashControl;
    NotaCertificacao = resultado.NotaCertificacao;
    return assinou;
}

bool CadeiaAssinatura::GerarAssinatura(Resultado &resultado, Connection &conn, const QString &tipo,
                                       const QString &numero, const QString &data, const QDateTime &dataSys,
                                       const Money &total, const QString &tabelaAssinada) const
{
    resultado = Resultado();

    // A named variable is needed, as the field readers take the handle by non-const reference.
    std::shared_ptr<Connection> ligacao = semPosse(conn);
    const double controlo = campoTipo(m_definicao.tabelaTipos, QStringLiteral("ControloHash"), tipo, ligacao);
    // The copy field is queried only under regraCopia, so a types table without that column can be
    // used when the rule is off.
    const bool copia = m_definicao.regraCopia
                       && campoTipo(m_definicao.tabelaTipos, QStringLiteral("CopiaDocumentoOriginal"), tipo, ligacao)
                              == 1.0;
    const double antes2011 = NumberReader::toDouble(
        Orbo::SelectCampo_str(QStringLiteral("ParamGeral"), QStringLiteral("ActivaHashAntes2011"), {}, {}, {},
                              Orbo::connPrincipal()),
        false);

    // With ControloHash 1 and ActivaHashAntes2011 0, "2010-12-31" gives mode 0 and "2011-01-01"
    // gives mode 1. A nonzero ActivaHashAntes2011 makes the date irrelevant.
    const double modo = (antes2011 != 0.0 || data >= kInicioCertificacao) ? controlo : 0.0;
    // Mode 0 leaves before the lock, so an unsigned document needs no transaction. The early date
    // wins over the copy rule when the note is chosen.
    if (modo == 0.0) {
        if (data < kInicioCertificacao)
            resultado.NotaCertificacao = kNotaAntes2011;
        else if (copia)
            resultado.NotaCertificacao = kNotaCopia;
        else
            resultado.NotaCertificacao = kNotaCertificado;
        return true;
    }

    bloqueiaNumeracao(conn);
    // Any other nonzero mode, such as 2, signs under the lock without the sequence check.
    if (modo == 1.0 && !VerificaSequencia(conn, tipo, numero, data)) {
        resultado.NotaCertificacao = kNotaSequencia + tipo + u'!';
        return false;
    }

    const QString texto =
        MensagemAssinatura(data, dataSys, tipo, numero, total, HashAnterior(conn, tabelaAssinada, tipo, data.left(4), numero));
    resultado.HashControl = 1;
    resultado.Hash = Assina(texto);
    if (resultado.Hash.trimmed().isEmpty())
        return false;

    const QString &h = resultado.Hash;
    // Takes the 1st, 11th, 21st and 31st characters: a signature starting
    // "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde" gives "AKUe-" before the certificate note. Since h refers
    // to resultado.Hash, this must precede the clearing below.
    resultado.NotaCertificacao = h.mid(0, 1) + h.mid(10, 1) + h.mid(20, 1) + h.mid(30, 1) + u'-' + kNotaCertificado;
    // A copy reaches this point only after passing the lock, the sequence check and the signing,
    // so it is refused for the same reasons as an original.
    if (copia) {
        resultado.NotaCertificacao = kNotaCopia;
        resultado.Hash.clear();
        resultado.HashControl = 0;
    }
    return true;
}

} // namespace wk
