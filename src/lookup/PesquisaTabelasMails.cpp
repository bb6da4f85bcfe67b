// The e-mail address picker (the view TEMP_Emails of the company schema).
#include "lookup/PesquisaTabelas.h"

#include <QWidget>

namespace wk {

void PesquisaTabelas::Mails(QWidget *TXTtext, const QString &strSQL_Adicional,
                            const QVariantList &parametrosAdicional)
{
    LookupSpec s;
    s.nome = QStringLiteral("Mails");
    s.tabela = QStringLiteral("TEMP_Emails");
    s.campoCodigo = QStringLiteral("Entidade");
    s.campoDescricao = QStringLiteral("EMail");
    s.regra = LookupSpec::CodeRule::AsTyped;
    s.colunas = QStringLiteral("Entidade,4150/Mail,4100/");
    s.selectCabeca = QStringLiteral("Select * from TEMP_Emails With (NoLock) ");
    s.campos = {{}, {QStringLiteral("Entidade"), QStringLiteral("Entidade")},
                {QStringLiteral("Email"), QStringLiteral("Email")}};
    // The chosen row's address (element 2) goes into the control.
    s.elementoCodigo = 2;
    // The search always starts with an empty key on the name, whatever the
    // control held: the control takes the answer anyway.
    s.antesDeAparar = [](QWidget *box, QWidget *) { DefineTextoControlo(box, QString()); };
    bool browse = true;
    PesquisaPadrao(s, TXTtext, nullptr, browse, strSQL_Adicional, {}, {}, parametrosAdicional);
}

} // namespace wk
