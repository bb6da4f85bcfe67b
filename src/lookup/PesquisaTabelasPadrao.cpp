// The standard lookup, the class's text helpers and status filter, and the
// core members of the code tables.
#include "lookup/PesquisaTabelas.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlIdentifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <stdexcept>

namespace wk {

namespace {

const QString kOrderBy = QStringLiteral(" Order by ");

// The caption of the window that holds a control (for the error box).
QString captionOf(const QWidget *box, const QWidget *label)
{
    const QWidget *control = box ? box : label;
    return control ? control->window()->windowTitle() : QString();
}

void giveFocus(QWidget *box)
{
    if (box && box->isEnabled() && box->isVisible())
        box->setFocus(Qt::OtherFocusReason);
}

// The caller's distinct word: empty or "Distinct" (any case).
QString distinctWord(const LookupSpec &membro)
{
    const QString word = membro.textoDistinct.trimmed();
    if (word.isEmpty())
        return QString();
    if (word.compare(QStringLiteral("Distinct"), Qt::CaseInsensitive) != 0)
        throw std::invalid_argument("PesquisaPadrao: strDistinct takes \"\" or \"Distinct\" only");
    return word;
}

// The check query of a member: the code and description of the rows with a
// valid key that meet the caller's condition and the member's own, for one
// code (bound).
QString checkSql(const LookupSpec &membro, const QString &strSQL_Adicional)
{
    QString sql = QStringLiteral("Select ");
    if (membro.distinto)
        sql += QStringLiteral("distinct ");
    const QString distinct = distinctWord(membro);
    if (!distinct.isEmpty())
        sql += distinct + u' ';
    sql += membro.campoCodigo + u',';
    sql += membro.campoDescricaoExpr.isEmpty() ? membro.campoDescricao
                                             : membro.campoDescricaoExpr + QStringLiteral(" as ") + membro.campoDescricao;
    if (!membro.colunasExtra.trimmed().isEmpty())
        sql += u',' + membro.colunasExtra;
    sql += QStringLiteral(" from ") + membro.tabela + u' ' + membro.juncao + QStringLiteral(" where ");
    sql += membro.campoValido.isEmpty() ? QStringLiteral("1=1 ")
                                        : membro.tabela + u'.' + membro.campoValido + QStringLiteral(">0 ");
    sql += strSQL_Adicional + membro.condicao.text + QStringLiteral(" and ") + membro.campoCodigo
        + QStringLiteral("=?") + membro.ordemVerificacao;
    return sql;
}

// The code as the member's rule writes it.
QString normalised(const LookupSpec &membro, const QString &text)
{
    switch (membro.regra) {
    case LookupSpec::CodeRule::ZeroFill: {
        int width = membro.largura;
        if (width <= 0)
            return text;
        const QString filled = EDiv::Zerar(text, width);
        if (membro.larguraFinal)
            *membro.larguraFinal = width;
        return filled;
    }
    case LookupSpec::CodeRule::UpperCase:
        return text.toUpper();
    case LookupSpec::CodeRule::Cliente:
        return Orbo::Zerar_Cliente_str(text);
    case LookupSpec::CodeRule::Fornecedor:
        return Orbo::Zerar_Fornece_str(text);
    case LookupSpec::CodeRule::Custom:
        return membro.normalizacao ? membro.normalizacao(text) : text;
    case LookupSpec::CodeRule::AsTyped:
        break;
    }
    return text;
}

} // namespace

QString PesquisaTabelas::TextoControlo(const QWidget *control)
{
    if (!control)
        return QString();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(control))
        return rich->toPlainText();
    return control->property("text").toString();
}

void PesquisaTabelas::DefineTextoControlo(QWidget *control, const QString &text)
{
    if (!control)
        return;
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(control))
        rich->setPlainText(text);
    else
        control->setProperty("text", text);
}

void PesquisaTabelas::PesquisaPadrao(const LookupSpec &membro, QWidget *box, QWidget *label, bool &Mostra_Browse,
                                     const QString &strSQL_Adicional, const QString &strDefault_Label,
                                     std::shared_ptr<Connection> conn, const QVariantList &parametrosAdicional)
{
    if (!conn)
        conn = Orbo::connPrincipal();
    distinctWord(membro); // refuses a distinct word other than "Distinct" before anything runs
    if (membro.antesDeAparar)
        membro.antesDeAparar(box, label);

    // 1. Trim.
    QString text;
    if (box) {
        text = TextoControlo(box).trimmed();
        DefineTextoControlo(box, text);
    }

    // 2. Prefix.
    QString key;
    QString field;
    const QString labelText = TextoControlo(label);
    const QString source = box ? text : (membro.prefixoNoRotulo ? labelText : QString());
    bool prefixed = false;
    if (source.startsWith(u'\\') || source.startsWith(u'/')) {
        key = source.mid(1);
        field = source.startsWith(u'\\') ? membro.descricaoPesquisa() : membro.codigoPesquisa();
        Mostra_Browse = true;
        prefixed = true;
    } else if (membro.prefixoNoRotulo && (!box || labelText.startsWith(u'\\') || labelText.startsWith(u'/'))) {
        Mostra_Browse = true;
    }
    if (field.isEmpty())
        field = membro.codigoPesquisa();

    // The member's own picker answers in place of the search window; its
    // answer is then checked as a typed code.
    bool check = !Mostra_Browse;
    if (Mostra_Browse && membro.seletor) {
        text = membro.seletor().trimmed();
        DefineTextoControlo(box, text);
        DefineTextoControlo(label, QString());
        check = true;
    } else if (!Mostra_Browse && prefixed) {
        check = false;
    }

    if (check && box && !text.isEmpty()) {
        // 3. Normalise the code before the check.
        text = normalised(membro, text);
        DefineTextoControlo(box, text);
        if (membro.repintar) {
            box->repaint();
            QApplication::processEvents();
        }
    }

    if (!check) {
        // 5. Browse: the caller's condition, the member's own, the user's
        // statuses, each with its values bound.
        SqlStatement where{strSQL_Adicional + membro.condicao.text, parametrosAdicional + membro.condicao.params};
        ErrorInfo falha;
        if (!membro.tabelaSituacoes.isEmpty() && !SQL_SituacoesPesquisa(membro.tabelaSituacoes, where, &falha)) {
            // A filter that cannot be read is never dropped: nothing is listed.
            Erros(falha, captionOf(box, label), membro.nome);
            varRetornoPesquisa = QVariantList(11);
        } else {
            WPesquisaNOVA::Pesquisa(key, field, membro.colunas, membro.tabela, membro.selectPesquisa(), where.text,
                                    kOrderBy + field, membro.camposPesquisa(), varRetornoPesquisa, conn,
                                    membro.tituloJanela, where.params);
        }
        DefineTextoControlo(box, varRetornoPesquisa.value(membro.elementoCodigo).toString());
        DefineTextoControlo(label, varRetornoPesquisa.value(membro.elementoDescricao).toString());
        QApplication::processEvents();
        giveFocus(box);
        if (membro.aposEscolha)
            membro.aposEscolha(varRetornoPesquisa);
    } else if (membro.verificacaoPropria && membro.verificacaoPropria(box, label)) {
        // 6.0 The member settled the code itself.
    } else if (text.isEmpty()) {
        // 6.1 A blank code: nothing to check.
        DefineTextoControlo(label, QString());
    } else {
        // 6.2 Check.
        auto refuse = [&] {
            DefineTextoControlo(box, QString());
            DefineTextoControlo(label, QString());
            QApplication::processEvents();
            giveFocus(box);
            if (membro.aoLimpar)
                membro.aoLimpar();
        };
        Recordset rs;
        ErrorInfo failure;
        QVariantList params = parametrosAdicional + membro.condicao.params;
        params << text;
        if (!conn->isOpen())
            failure = ErrorInfo::objectClosed();
        else if (!rs.open(*conn, checkSql(membro, strSQL_Adicional), params, Recordset::Cursor::ForwardOnly))
            failure = rs.lastError() ? rs.lastError() : conn->lastError();
        if (failure) {
            if (!membro.trataErros)
                throw DatabaseError(failure);
            // A check that cannot run never accepts the code.
            Erros(failure, captionOf(box, label), membro.nome);
            refuse();
        } else if (rs.isEOF()) {
            if (!membro.semLinha || !membro.semLinha(box, label)) {
                Dialogs::message(MessageIcon::Critical,
                                 membro.mensagem ? membro.mensagem(text) : membro.mensagemInexistente,
                                 MessageButtons::Ok, membro.tituloInexistente);
                refuse();
            }
        } else {
            // The code and the description are the query's first two
            // columns, whether their names are qualified or not.
            const QVariant code = rs.value(0);
            if (box && code.isValid() && !code.isNull())
                DefineTextoControlo(box, code.toString());
            // A row without a description shows none, never the previous one.
            const QVariant description = rs.value(1);
            DefineTextoControlo(label, description.isNull() ? QString() : description.toString());
            if (membro.aposEncontrar)
                membro.aposEncontrar(rs);
            if (!membro.trataErros && rs.lastError())
                throw DatabaseError(rs.lastError());
        }
        rs.close();
    }

    // 7. Default description.
    if (membro.rotuloPadrao && (!box || TextoControlo(box).trimmed().isEmpty())
        && TextoControlo(label).trimmed().isEmpty())
        DefineTextoControlo(label, strDefault_Label);
}

bool PesquisaTabelas::SQL_SituacoesPesquisa(const QString &strMainTable, SqlStatement &filtro, ErrorInfo *erro)
{
    const auto falha = [erro](const ErrorInfo &causa) {
        if (erro)
            *erro = causa;
        return false;
    };
    QString prefix;
    if (!strMainTable.trimmed().isEmpty()) {
        prefix = SqlIdentifier::checked(strMainTable);
        if (prefix.isEmpty())
            return falha(SqlIdentifier::refused(strMainTable));
        prefix += u'.';
    }
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return falha(ErrorInfo::objectClosed());
    Recordset rs;
    if (!rs.open(*conn,
                 QStringLiteral("Select Chave from UtilConfig_Div where Utilizador=? and NomeForm='SituacoesPesquisa'"),
                 {Session::instance().strCodigoUtilizador}, Recordset::Cursor::ForwardOnly))
        return falha(rs.lastError() ? rs.lastError() : conn->lastError());
    QString text;
    QVariantList values;
    while (!rs.isEOF()) {
        const QString value = rs.text(QStringLiteral("Chave"));
        if (rs.lastError())
            return falha(rs.lastError());
        if (!value.trimmed().isEmpty()) {
            text += text.isEmpty() ? QStringLiteral(" and (") : QStringLiteral(" or ");
            text += prefix + QStringLiteral("Situacao=?");
            values << value;
        }
        if (!rs.moveNext() && rs.lastError())
            return falha(rs.lastError());
    }
    if (!text.isEmpty()) {
        filtro.text += text + QStringLiteral(") ");
        filtro.params += values;
    }
    return true;
}

// --- Core members -----------------------------------------------------------------

namespace {

LookupSpec codeTable(const QString &name, const QString &table, int width, const QString &notFound)
{
    return LookupSpec::membro(name, table, LookupSpec::CodeRule::ZeroFill, width, notFound);
}

} // namespace

void PesquisaTabelas::Items_Navlor(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                   const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    PesquisaPadrao(codeTable(QStringLiteral("Items_Navlor"), QStringLiteral("NavlorItems"), 3,
                             QStringLiteral("Item Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::Items_Navlor(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Items_Navlor(TXTtext, lblLabel, browse);
}

void PesquisaTabelas::TabelaGeral(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                  int &intZerosZerar, const QString &strTabelaBase)
{
    LookupSpec s = codeTable(QStringLiteral("TabelaGeral"), strTabelaBase, intZerosZerar,
                             QStringLiteral("Registo Inexistente"));
    s.larguraFinal = &intZerosZerar;
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::CalculoFactura(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                     const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    LookupSpec s = codeTable(QStringLiteral("CalculoFactura"), QStringLiteral("CalculoFac"), 8,
                             QStringLiteral("Cálculo Inexistente"));
    s.campoCodigo = QStringLiteral("NumCalc");
    s.campoDescricao = QStringLiteral("ObsCalc");
    s.distinto = true;
    s.colunas = QStringLiteral("Nº Cálculo,1200/Descrição,7000/");
    s.selectCabeca = QStringLiteral("Select distinct NumCalc,ObsCalc from CalculoFac  With (NoLock) ");
    s.campos = {{}, {QStringLiteral("NumCalc"), QStringLiteral("Nº Cálculo")},
                {QStringLiteral("ObsCalc"), QStringLiteral("Descrição")}};
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::CalculoFactura_Descontos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                               const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    LookupSpec s = codeTable(QStringLiteral("CalculoFactura_Descontos"), QStringLiteral("CalculoDescontos"), 10,
                             QStringLiteral("Processo Inexistente"));
    s.campoCodigo = QStringLiteral("Processo");
    s.campoDescricaoExpr = QStringLiteral("Tipo || ' / ' || Numero || ' / ' || Data");
    s.distinto = true;
    s.colunas = QStringLiteral("Processo,1200/Documento,7000/");
    s.selectCabeca = QStringLiteral(
        "Select distinct Processo,Tipo || ' / ' || Numero || ' / ' || Data as Descricao from CalculoDescontos  "
        "With (NoLock) ");
    s.campos = {{}, {QStringLiteral("Processo"), QStringLiteral("Processo")},
                {QStringLiteral("Descricao"), QStringLiteral("Documento")}, {}, {}};
    s.campoPesquisaDescricao = QStringLiteral("Processo");
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::DescontosTabelados(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                         const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    LookupSpec s = codeTable(QStringLiteral("DescontosTabelados"), QStringLiteral("TabDescontosTabelados"), 4,
                             QStringLiteral("Tabela de Descontos Inexistente"));
    s.colunas = QStringLiteral("Código,1200/Descrição,4600/Desc.1,800,D/Desc.2,800,D/Desc.3,800,D/");
    s.selectCabeca = QStringLiteral(
        "Select Codigo,Descricao,Desconto1,Desconto2,Desconto3 from TabDescontosTabelados With (NoLock) ");
    s.campos = {{},
                {QStringLiteral("Codigo"), QStringLiteral("Código")},
                {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("Desconto1"), QStringLiteral("Desc.1")},
                {QStringLiteral("Desconto2"), QStringLiteral("Desc.2")},
                {QStringLiteral("Desconto3"), QStringLiteral("Desc.3")}};
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::Rotas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                            const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    PesquisaPadrao(codeTable(QStringLiteral("Rotas"), QStringLiteral("TabRotas"), 3, QStringLiteral("Rota Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::TransitTabRotas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                      const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    PesquisaPadrao(codeTable(QStringLiteral("TransitTabRotas"), QStringLiteral("TransitTabRotas"), 5,
                             QStringLiteral("Rota Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::Diversos(QString &strChavePesquisa, const QString &strCampoPesquisa,
                               const QString &strLVWCampos, const QString &strTabelaBase_,
                               const QString &strSelect_, const QString &strWhereBase_, const QString &strOrder_,
                               const QList<QStringList> &strCampos_, QVariantList &varRetorno,
                               std::shared_ptr<Connection> ConnLigacao_, const QString &strFormCaption,
                               const QVariantList &parametrosWhere)
{
    if (strChavePesquisa.startsWith(u'\\') || strChavePesquisa.startsWith(u'/'))
        strChavePesquisa = strChavePesquisa.mid(1, 1000);
    WPesquisaNOVA::Pesquisa(strChavePesquisa, strCampoPesquisa, strLVWCampos, strTabelaBase_, strSelect_,
                            strWhereBase_, strOrder_, strCampos_, varRetorno, std::move(ConnLigacao_),
                            strFormCaption, parametrosWhere);
}

} // namespace wk
