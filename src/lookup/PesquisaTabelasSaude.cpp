// The health lookups: doctors, medical specialities, services, health units
// and pharmacies, plain code tables whose codes are zero-filled.
#include "lookup/PesquisaTabelasSaude.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

namespace {

// Runs the health lookups, which differ only in table, code width and message. Each long form has
// this helper build a zero-filling LookupSpec and passes it, with the caller's controls and
// condition, to PesquisaPadrao on the shared PesquisaTabelas instance, which does the searching
// and checking. Each short form calls its long form with a local browse flag set to true. Nothing
// is kept here between calls, so a lookup's behaviour is settled by its four arguments and by what
// the caller passes.
LookupSpec tabelaSaude(const char *nome, const char *tabela, int largura, const char *mensagem)
{
    // The message is decoded as UTF-8 because it may hold accents: read as Latin-1, the two bytes
    // of "é" would show as two characters. The name and table are plain ASCII in every call here;
    // an accented one would need fromUtf8 as well.
    return LookupSpec::membro(QString::fromLatin1(nome), QString::fromLatin1(tabela), LookupSpec::CodeRule::ZeroFill,
                              largura, QString::fromUtf8(mensagem));
}
} // namespace

void PesquisaTabelasSaude::Medicos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                   const QString &strSQL_Adicional, const QString &strDefault_Label,
                                   const QVariantList &parametrosAdicional)
{
    // Width 6, against 4 for the other health tables: "123" is checked as "000123".
    PesquisaTabelas::instance().PesquisaPadrao(tabelaSaude("Medicos", "Medicos", 6, "Médico Inexistente"), TXTtext,
        lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasSaude::Medicos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // The long form takes the flag by reference, so a variable is needed; its final value is
    // dropped with it.
    bool browse = true;
    Medicos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasSaude::Medicos_Especialidades(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                  const QVariantList &parametrosAdicional)
{
    // The lookup's name and its table differ: the table is Especialidades, without the Medicos
    // prefix. "12" is checked as "0012".
    PesquisaTabelas::instance().PesquisaPadrao(
        tabelaSaude("Medicos_Especialidades", "Especialidades", 4, "Especialidade Inexistente"), TXTtext, lblLabel,
        Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasSaude::Medicos_Especialidades(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Medicos_Especialidades(TXTtext, lblLabel, browse);
}

void PesquisaTabelasSaude::Medicos_Servicos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                            const QString &strSQL_Adicional, const QString &strDefault_Label,
                                            const QVariantList &parametrosAdicional)
{
    // The table name is the singular Servico, while the lookup's name has the plural.
    PesquisaTabelas::instance().PesquisaPadrao(tabelaSaude("Medicos_Servicos", "Servico", 4, "Serviço Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasSaude::Medicos_Servicos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Medicos_Servicos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasSaude::Medicos_UnidadesSaude(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                 const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                 const QVariantList &parametrosAdicional)
{
    // As with the specialities, the prefix belongs to the lookup's name only; the table is
    // UnidadesSaude.
    PesquisaTabelas::instance().PesquisaPadrao(
        tabelaSaude("Medicos_UnidadesSaude", "UnidadesSaude", 4, "Unidade de Saúde Inexistente"), TXTtext, lblLabel,
        Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasSaude::Medicos_UnidadesSaude(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Medicos_UnidadesSaude(TXTtext, lblLabel, browse);
}

void PesquisaTabelasSaude::Farmacias(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                     const QString &strSQL_Adicional, const QString &strDefault_Label,
                                     const QVariantList &parametrosAdicional)
{
    // Name and table are the same word here, but they remain separate arguments: renaming the
    // table changes the second alone.
    PesquisaTabelas::instance().PesquisaPadrao(tabelaSaude("Farmacias", "Farmacias", 4, "Farmacia Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasSaude::Farmacias(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Farmacias(TXTtext, lblLabel, browse);
}

} // namespace wk
