/*
 * Reads and rewrites the choice of address for a party's listings. Ler walks the listing codes in
 * order and has morada resolve the stored row of each named one; the edited list is then handed to
 * Grava, which replaces the party's rows as a whole. The code "000" links the two: Ler gives it
 * when no further address is chosen, and Grava writes no row for it. Statements are shared by
 * clients and suppliers and take their names from a MoradasDados::Tipo.
 */
#include "addresses/MoradasListagens.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

const QString MoradasListagens::kMoradaDaFicha = QStringLiteral("000");
// This text and kFicha differ only in the capital D. Listagem compares its Morada text too, so two
// entries that are otherwise equal count as different when one carries this text and the other
// kFicha.
const QString MoradasListagens::kSemRegisto = QStringLiteral("Morada Definida na Ficha");
const QString MoradasListagens::kFicha = QStringLiteral("Morada definida na Ficha");

namespace {

// The listing codes the forms look at: "001" to "010".
constexpr int kListagens = 10;

const QString kLinha = QStringLiteral("Select %2, CodigoMorada from %1 where %2 = ? and CodigoListagem = ?");
const QString kApaga = QStringLiteral("Delete from %1 where %2 = ?");
const QString kInsere = QStringLiteral("Insert into %1 (%2, CodigoListagem, CodigoMorada) values (?, ?, ?)");

QString linha(const MoradasDados::Tipo &t)
{
    return kLinha.arg(t.tabelaListagens, t.colunaListagens);
}
QString apaga(const MoradasDados::Tipo &t)
{
    return kApaga.arg(t.tabelaListagens, t.colunaListagens);
}
QString insere(const MoradasDados::Tipo &t)
{
    return kInsere.arg(t.tabelaListagens, t.colunaListagens);
}

// The address the party's row gives a listing.
void morada(const MoradasDados::Tipo &tipo, const QString &strTerceiro, MoradasListagens::Listagem &l)
{
    std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    Recordset rs;
    // A row that cannot be read counts as none.
    if (!conn || !rs.open(*conn, linha(tipo), {strTerceiro, l.CodigoListagem}, Recordset::Cursor::ForwardOnly)
        || rs.isEOF()) {
        l.CodigoMorada = MoradasListagens::kMoradaDaFicha;
        l.Morada = MoradasListagens::kSemRegisto;
        return;
    }
    const QString codigo = rs.text(QStringLiteral("CodigoMorada"));
    // The party as the listing row spells it, used below to find the description in the address
    // table.
    const QString dono = rs.text(tipo.colunaListagens);
    rs.close();
    // The comparison ignores surrounding blanks, but a further address keeps its code as stored. A
    // row holding " 000 " therefore comes back as plain "000", and Grava, which compares exactly,
    // will not write it again.
    if (codigo.trimmed().isEmpty() || codigo.trimmed() == MoradasListagens::kMoradaDaFicha) {
        l.CodigoMorada = MoradasListagens::kMoradaDaFicha;
        l.Morada = MoradasListagens::kFicha;
        return;
    }
    l.CodigoMorada = codigo;
    l.Morada = Orbo::SelectCampo_str(tipo.tabelaMoradas, QStringLiteral("Descricao"), QStringLiteral("Codigo"),
                                     codigo, {{tipo.colunaTerceiro, dono}}, conn);
}

} // namespace

QStringList MoradasListagens::Instrucoes()
{
    QStringList sql;
    for (const MoradasDados::Tipo *t : {&MoradasDados::Clientes(), &MoradasDados::Fornecedores()})
        sql << linha(*t) << apaga(*t) << insere(*t);
    return sql;
}

QList<MoradasListagens::Listagem> MoradasListagens::Ler(const MoradasDados::Tipo &tipo, const QString &strTerceiro)
{
    QList<Listagem> listagens;
    for (int n = 1; n <= kListagens; ++n) {
        Listagem l;
        l.CodigoListagem = EDiv::Zerar(QString::number(n), 3);
        l.Nome = Orbo::NomeListagem(l.CodigoListagem, tipo.cliFor);
        // Listings without a name for this kind of party are skipped before their row is read.
        if (l.Nome.trimmed().isEmpty())
            continue;
        morada(tipo, strTerceiro, l);
        listagens.append(l);
    }
    return listagens;
}

void MoradasListagens::Grava(const MoradasDados::Tipo &tipo, const QString &strTerceiro,
                             const QList<Listagem> &listagens)
{
    Connection &conn = Orbo::connPrincipalAberta();
    Session &sessao = Session::instance();
    if (!conn.beginTrans())
        throw DatabaseError(conn.lastError());
    // Set only once the transaction has begun; both ways out below clear it again.
    sessao.blnEmTransaccao = true;
    // Removes all rows of the party, including those of listings absent from the list. With "001"
    // on "000" and "002" on "3", a single row remains afterwards, the one for "002".
    bool gravou = conn.execute(apaga(tipo), {strTerceiro});
    for (const Listagem &l : listagens) {
        if (!gravou)
            break;
        if (l.CodigoMorada != kMoradaDaFicha)
            gravou = conn.execute(insere(tipo), {strTerceiro, l.CodigoListagem, l.CodigoMorada});
    }
    if (gravou)
        gravou = conn.commitTrans();
    if (!gravou) {
        // Taken before the rollback, which runs on the same connection and could replace the
        // error.
        const ErrorInfo erro = conn.lastError();
        // The transaction may already be over after a failure, so the rollback runs only while one
        // is open.
        if (conn.inTransaction())
            conn.rollbackTrans();
        sessao.blnEmTransaccao = false;
        throw DatabaseError(erro);
    }
    sessao.blnEmTransaccao = false;
}

} // namespace wk
