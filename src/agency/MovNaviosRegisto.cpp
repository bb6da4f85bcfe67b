/*
 * Saves signed entries of the ship ledger. An insertion checks that the key (type, year, number)
 * is free, reads the type's effect, obtains the signature and writes the row, and the first step
 * that fails ends it. The type's last number is raised after the row is in, so an entry that was
 * not saved leaves it alone. Everything runs on the connection passed in, except the proposal of a
 * number, which goes through MainMod.
 */
#include "agency/MovNaviosRegisto.h"

#include "agency/Generos.h"
#include "certify/AssinaturaNavlor.h"
#include "common/EDiv.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "startup/MainMod.h"

namespace wk {

namespace {

const QString kExiste = QStringLiteral("Select NumRegisto from NavlorMovNavios where Tipo=? and Ano=? and Numero=?");
const QString kAfecta = QStringLiteral("Select Afecta from NavlorTipos where Codigo=?");
// The sixteen columns are bound by position: `valores` in Insere must keep exactly this order.
const QString kInsercao = QStringLiteral(
    "Insert into NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, DataSys, Total, Afecta, Observa, Descricao, "
    "Caixa, PagaComo, Hash, HashControl, NotaCertificacao, Utilizador) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

} // namespace

QStringList MovNaviosRegisto::Instrucoes(const SqlDialect &dialecto)
{
    return {dialecto.firstRows(kExiste, 1), dialecto.firstRows(kAfecta, 1), kInsercao};
}

QString MovNaviosRegisto::NumeroProposto(const QString &strTipo)
{
    const QString ultimo = MainMod::SelectCampo_str(QStringLiteral("NavlorTipos"), QStringLiteral("UltNumero"),
                                                    QStringLiteral("Codigo"), strTipo);
    // An UltNumero of "00000041" gives 41, then 42, and goes out as "00000042". Nothing is
    // reserved: two workstations can be offered the same number, and Insere settles who gets it.
    const qint64 proximo = qint64(Orbo::TextoParaNumero(ultimo, QStringLiteral(","), QStringLiteral("."))) + 1;
    int largura = 8;
    QString zero = QStringLiteral("0");
    return EDiv::Zerar(QString::number(proximo), largura, zero);
}

bool MovNaviosRegisto::Existe(Connection &conn, const QString &strTipo, const QString &strAno,
                              const QString &strNumero)
{
    bool ok = false;
    const QVariant encontrado =
        conn.scalarQuietly(conn.dialect().firstRows(kExiste, 1), {strTipo, strAno, strNumero}, &ok);
    // Without this test a failed read would look like a free number.
    if (!ok)
        throw DatabaseError(conn.lastError());
    return encontrado.isValid() && !encontrado.isNull();
}

MovNaviosRegisto::Resultado MovNaviosRegisto::Insere(Connection &conn, const Lancamento &l, QString *nota)
{
    const QString ano = l.Data.left(4);
    if (Existe(conn, l.Tipo, ano, l.Numero))
        return Resultado::Existente;

    bool ok = false;
    // A type without a row is no error here: the value comes back empty and the entry is stored
    // with an empty effect.
    const QVariant afecta = conn.scalarQuietly(conn.dialect().firstRows(kAfecta, 1), {l.Tipo}, &ok);
    if (!ok)
        throw DatabaseError(conn.lastError());
    // One reading of the clock serves both the signature and the row, so the stored DataSys is the
    // one that was signed.
    const QDateTime dataSys = Orbo::Get_DataSysServer(&conn);

    QString hash, notaCertificacao;
    int hashControl = 0;
    if (!AssinaturaNavlor::GerarAssinatura_bln(hash, hashControl, notaCertificacao, conn, l.Tipo, l.Numero, l.Data,
                                               dataSys, l.Total)) {
        // On a refusal the certification note carries the reason.
        if (nota)
            *nota = notaCertificacao;
        return Resultado::AssinaturaRecusada;
    }

    const QVariantList valores{l.Navio,   l.Tipo,          l.Numero,  ano,     l.Data,      dataSys,
                               QVariant::fromValue(l.Total), afecta.toString(), l.Observa, l.Descricao,
                               l.Caixa,   l.PagaComo,      hash,      hashControl, notaCertificacao, l.Utilizador};
    if (!conn.executeQuietly(kInsercao, valores)) {
        // Another workstation saved the same key since the check.
        if (conn.lastError().number() == ErrorInfo::kProviderIntegrity)
            return Resultado::Existente;
        throw DatabaseError(conn.lastError());
    }
    Generos::ActualizaUltNumero(l.Tipo, l.Numero);
    return Resultado::Gravado;
}

QString MovNaviosRegisto::MensagemAssinaturaRecusada(const QString &nota)
{
    return QStringLiteral("Não foi possível Gerar a Assinatura.") + u'\n' + nota;
}

} // namespace wk
