// The veterinary lookups: animals and semen by sanitary number, inseminators
// by their code. The code is taken exactly as typed; the caller may name the
// connection, add a join and ask for distinct rows; the search lists of
// animals and semen show the owner's or the supplier's name through a left
// join, empty when the join finds none.
#include "lookup/PesquisaTabelasVeterinaria.h"

#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"

namespace wk {

namespace {

// What sets the three members apart.
struct Veterinario
{
    const char *nome;
    const char *tabela;
    const char *codigo;        // the code column, unqualified
    const char *legendaCodigo; // the code's caption among the search fields
    const char *colunas;
    // The select text between "Select " plus the caller's distinct word and
    // the caller's join.
    const char *selecao;
    const char *colunaJuntada; // the joined name's alias (a list column only), or nullptr
    const char *mensagem;
};

const Veterinario kAnimal{
    "Animal_Vet",
    "Vet_TabAnimais",
    "NumSanitario",
    "Nº Sanitario",
    "Nº Sanitario,1200/Descrição,3500/Proprietário,3500/",
    " Vet_TabAnimais.NumSanitario,Vet_TabAnimais.Descricao,COALESCE(Clientes.Descricao,'') as CDescricao from "
    "Vet_TabAnimais With (NoLock) Left Outer Join Clientes  on Vet_TabAnimais.ProprietarioActual=Clientes.Codigo ",
    "CDescricao",
    "Animal não encontrado!",
};

const Veterinario kSemen{
    "Semen_Vet",
    "Vet_TabSemen",
    "NumSanitario",
    "Nº Sanitario",
    "Nº Sanitario,1200/Descrição,3500/Fornecedor,3500",
    " Vet_TabSemen.NumSanitario,Vet_TabSemen.Descricao,COALESCE(Fornece.Descricao,'') as FDescricao from "
    "Vet_TabSemen With (NoLock) Left Outer Join Fornece on Fornece.Codigo=Vet_TabSemen.Fornecedor ",
    "FDescricao",
    "Sémen não encontrado!",
};

const Veterinario kInseminador{
    "Inseminador_Vet",
    "Vet_Vendedores",
    "CodigoInseminador",
    "Inseminador",
    "Código,1200/Descrição,7000/",
    " Vet_Vendedores.CodigoInseminador,Vet_Vendedores.Descricao from Vet_Vendedores With (NoLock) ",
    nullptr,
    "Inseminador não encontrado!",
};

LookupSpec membro(const Veterinario &v, const QString &strInnerJoin, const QString &strDistinct)
{
    const QString tabela = QString::fromLatin1(v.tabela);
    const QString codigo = QString::fromLatin1(v.codigo);
    LookupSpec s;
    s.nome = QString::fromLatin1(v.nome);
    s.tabela = tabela;
    // The check reads the code and the description qualified by the table,
    // and compares the code column by its own name.
    s.campoCodigo = tabela + u'.' + codigo;
    s.campoDescricao = tabela + QStringLiteral(".Descricao");
    s.condicaoCodigo = QStringLiteral(" and ") + codigo + QStringLiteral("=?");
    s.regra = LookupSpec::CodeRule::AsTyped;
    s.aparar = false;
    s.repintar = false;
    s.mensagemInexistente = QString::fromUtf8(v.mensagem);
    s.textoDistinct = strDistinct;
    s.juncao = strInnerJoin;
    // The caller's distinct word is checked by the engine before anything
    // runs; blanks around it are not part of it.
    const QString distinto = strDistinct.trimmed();
    s.selectCabeca = QStringLiteral("Select ") + distinto + QString::fromUtf8(v.selecao) + strInnerJoin;
    s.colunas = QString::fromUtf8(v.colunas);
    s.campos = {{},
                {s.campoCodigo, QString::fromUtf8(v.legendaCodigo)},
                {s.campoDescricao, QStringLiteral("Descrição")}};
    if (v.colunaJuntada)
        s.campos.append({QString::fromLatin1(v.colunaJuntada), QString()});
    // Searched and ordered by the table's own columns.
    s.campoPesquisaCodigo = s.campoCodigo;
    s.campoPesquisaDescricao = s.campoDescricao;
    return s;
}

void pesquisa(const Veterinario &v, LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
              const QString &strSQL_Adicional, const QString &strDefault_Label, const QString &strInnerJoin,
              const QString &strDistinct, std::shared_ptr<Connection> &Connectta,
              const QVariantList &parametrosAdicional)
{
    if (!Connectta)
        Connectta = Orbo::connPrincipal();
    PesquisaTabelas::instance().PesquisaPadrao(membro(v, strInnerJoin, strDistinct), TXTtext, lblLabel,
                                               Mostra_Browse, strSQL_Adicional, strDefault_Label, Connectta,
                                               parametrosAdicional);
}

} // namespace

void PesquisaTabelasVeterinaria::Animal_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                            const QString &strSQL_Adicional, const QString &strDefault_Label,
                                            const QString &strInnerJoin, const QString &strDistinct,
                                            std::shared_ptr<Connection> &Connectta,
                                            const QVariantList &parametrosAdicional)
{
    pesquisa(kAnimal, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, strInnerJoin,
             strDistinct, Connectta, parametrosAdicional);
}

void PesquisaTabelasVeterinaria::Animal_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                            const QString &strSQL_Adicional, const QString &strDefault_Label,
                                            const QString &strInnerJoin, const QString &strDistinct)
{
    std::shared_ptr<Connection> principal;
    Animal_Vet(TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, strInnerJoin, strDistinct,
               principal);
}

void PesquisaTabelasVeterinaria::Animal_Vet(LookupAlvo TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Animal_Vet(TXTtext, lblLabel, browse);
}

void PesquisaTabelasVeterinaria::Semen_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                           const QString &strSQL_Adicional, const QString &strDefault_Label,
                                           const QString &strInnerJoin, const QString &strDistinct,
                                           std::shared_ptr<Connection> &Connectta,
                                           const QVariantList &parametrosAdicional)
{
    pesquisa(kSemen, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, strInnerJoin,
             strDistinct, Connectta, parametrosAdicional);
}

void PesquisaTabelasVeterinaria::Semen_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                           const QString &strSQL_Adicional, const QString &strDefault_Label,
                                           const QString &strInnerJoin, const QString &strDistinct)
{
    std::shared_ptr<Connection> principal;
    Semen_Vet(TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, strInnerJoin, strDistinct,
              principal);
}

void PesquisaTabelasVeterinaria::Semen_Vet(LookupAlvo TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Semen_Vet(TXTtext, lblLabel, browse);
}

void PesquisaTabelasVeterinaria::Inseminador_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                 const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                 const QString &strInnerJoin, const QString &strDistinct,
                                                 std::shared_ptr<Connection> &Connectta,
                                                 const QVariantList &parametrosAdicional)
{
    pesquisa(kInseminador, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, strInnerJoin,
             strDistinct, Connectta, parametrosAdicional);
}

void PesquisaTabelasVeterinaria::Inseminador_Vet(LookupAlvo TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                 const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                 const QString &strInnerJoin, const QString &strDistinct)
{
    std::shared_ptr<Connection> principal;
    Inseminador_Vet(TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, strInnerJoin, strDistinct,
                    principal);
}

void PesquisaTabelasVeterinaria::Inseminador_Vet(LookupAlvo TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Inseminador_Vet(TXTtext, lblLabel, browse);
}

} // namespace wk
