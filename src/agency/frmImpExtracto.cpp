#include "agency/frmImpExtracto.h"

#include "common/EDatas.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

#include <QLineEdit>

namespace wk {

const QString frmImpExtracto::kNome = QStringLiteral("frmImpExtracto");
const QString frmImpExtracto::kCaption = QStringLiteral("Extracto de Contas por Navio");

frmImpExtracto::frmImpExtracto(QWidget *parent)
    : JanelaListagem(kNome, kCaption, parent)
{
    CriaNavio(120);
    CriaPeriodo(540, 960);
    CriaBotoes(120, 5175, 1440, 6630, 1935);
}

frmImpExtracto::~frmImpExtracto() = default;

ListagemExtracto::Filtros frmImpExtracto::filtros() const
{
    return {txtNavio->text(), edatDataInicial->Conteudo(), edatDataFinal->Conteudo()};
}

bool frmImpExtracto::LeRegistos()
{
    const std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    m_movimentos.reset();
    if (conn)
        m_movimentos = ListagemExtracto::Movimentos(*conn, filtros());
    return m_movimentos && !m_movimentos->isEmpty();
}

std::unique_ptr<ListagemAgencia> frmImpExtracto::Listagem(cPrinter &printer)
{
    return std::make_unique<ListagemExtracto>(printer, *Orbo::connPrincipal(), windowTitle(), filtros());
}

void frmImpExtracto::Imprime(cPrinter &printer)
{
    ListagemExtracto(printer, *Orbo::connPrincipal(), windowTitle(), filtros())
        .Imprime(m_movimentos.value_or(QList<ListagemExtracto::Movimento>()));
}

} // namespace wk
