// The standard lookup, the class's text helpers and status filter, and the
// core members of the code tables.
#include "lookup/PesquisaTabelas.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/LookupEnsaio.h"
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
#include <QScopeGuard>
#include <QTextEdit>

#include <stdexcept>

namespace wk {

namespace {

// Carries out a lookup described by a LookupSpec: PesquisaPadrao reads the box, decides between
// search and check, and writes the code, the description and the further targets back. The check
// runs the query put together by checkSql; the search goes to WPesquisaNOVA, with the user's
// statuses added by SQL_SituacoesPesquisa when the member asks for them. Condition texts and their
// values travel side by side, the caller's first, then the member's, then the statuses or the
// code, and must keep the same order. The row of the last search stays in varRetornoPesquisa until
// the next one overwrites it. The table members at the end fill a spec and call PesquisaPadrao,
// while Diversos goes straight to the search window.
const QString kOrderBy = QStringLiteral(" Order by ");

// The caption of the window that holds a control (for the error box).
QString captionOf(const QWidget *box, const QWidget *label)
{
    // The label stands in for a member called without a box; with neither control the caption is
    // empty.
    const QWidget *control = box ? box : label;
    return control ? control->window()->windowTitle() : QString();
}

// The caller's distinct word: empty or "Distinct" (any case).
QString distinctWord(const LookupSpec &membro)
{
    const QString word = membro.textoDistinct.trimmed();
    if (word.isEmpty())
        return QString();
    // The word goes into the statement as text, so anything but this one word is refused with an
    // exception instead of being run.
    if (word.compare(QStringLiteral("Distinct"), Qt::CaseInsensitive) != 0)
        throw std::invalid_argument("PesquisaPadrao: strDistinct takes \"\" or \"Distinct\" only");
    return word;
}

// The check query of a member: the code and description of the rows with a
// valid key that meet the caller's condition, the member's own and the
// condition on the code (bound).
QString checkSql(const LookupSpec &membro, const QString &strSQL_Adicional, const QString &codeCondition)
{
    QString sql = QStringLiteral("Select ");
    if (membro.distinto)
        sql += QStringLiteral("distinct ");
    const QString distinct = distinctWord(membro);
    if (!distinct.isEmpty())
        sql += distinct + u' ';
    // Code first and description second is a fixed order, because PesquisaPadrao reads them by
    // position. Extra columns come after them and are read by name.
    sql += membro.campoCodigo + u',';
    // A computed description is given the name campoDescricao, so the row looks the same as one
    // with a real column.
    sql += membro.campoDescricaoExpr.isEmpty() ? membro.campoDescricao
                                             : membro.campoDescricaoExpr + QStringLiteral(" as ") + membro.campoDescricao;
    if (!membro.colunasExtra.trimmed().isEmpty())
        sql += u',' + membro.colunasExtra;
    sql += QStringLiteral(" from ") + membro.tabela + u' ' + membro.juncao + QStringLiteral(" where ");
    // There must be a first condition in any case, since the pieces added next begin with " and ".
    // The table name before the column keeps it unambiguous when juncao brings in another table.
    sql += membro.campoValido.isEmpty() ? QStringLiteral("1=1 ")
                                        : membro.tabela + u'.' + membro.campoValido + QStringLiteral(">0 ");
    // This order fixes the order of the "?" markers: the caller's, the member's, then the code's.
    // The values in PesquisaPadrao are collected in the same order.
    sql += strSQL_Adicional + membro.condicao.text + codeCondition + membro.ordemVerificacao;
    return sql;
}

// The check's condition on the code: the member's own, else its code column
// equal to the code.
QString codeCondition(const LookupSpec &membro)
{
    // A member's own condition may hold several "?" markers; PesquisaPadrao binds the code once
    // for each.
    return membro.condicaoCodigo.isEmpty() ? QStringLiteral(" and ") + membro.campoCodigo + QStringLiteral("=?")
                                           : membro.condicaoCodigo;
}

// The code as the member's rule writes it.
QString normalised(const LookupSpec &membro, const QString &text)
{
    // Reached with a text that is not empty, so no rule has to deal with a blank code here.
    switch (membro.regra) {
    case LookupSpec::CodeRule::ZeroFill: {
        // The spec is const, so the width goes through a local copy. The value it has after Zerar
        // is what larguraFinal receives.
        int width = membro.largura;
        // Without a positive width the code stays as typed, and larguraFinal is not written.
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
        // A Custom member without a function of its own leaves the text unchanged.
        return membro.normalizacao ? membro.normalizacao(text) : text;
    case LookupSpec::CodeRule::AsTyped:
        break;
    }
    return text;
}

} // namespace

// The casts are tried one after the other and the first that fits decides. A null control reads as
// an empty text, so callers need no test of their own.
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
    // Other kinds of control are asked for their "text" property; without such a property the
    // variant is invalid and gives an empty string.
    return control->property("text").toString();
}

// The counterpart of TextoControlo, with the same order of casts, so that a text is read from and
// written to the same place. A null control is ignored.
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
        // A list that cannot be edited shows just its own items: a text it lacks makes findText
        // return -1, and that index clears the choice.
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

// Either searches or checks, after trimming the text, looking for a prefix and normalising the
// code. Mostra_Browse can go from false to true here but never back, and the caller sees the
// change. With trataErros off, a failed check leaves as a DatabaseError; the box then holds the
// normalised code and the other controls are untouched.
void PesquisaTabelas::PesquisaPadrao(const LookupSpec &membro, LookupAlvo box, LookupAlvo label, bool &Mostra_Browse,
                                     const QString &strSQL_Adicional, const QString &strDefault_Label,
                                     std::shared_ptr<Connection> conn, const QVariantList &parametrosAdicional)
{
    // Settled before the dry run, which already needs a connection to build the search statement.
    if (!conn)
        conn = Orbo::connPrincipal();
    distinctWord(membro); // refuses a distinct word other than "Distinct" before anything runs

    // A dry run: the check's statement, the search list's with a key on the
    // description ("\"), then the search window's own, handed over; nothing
    // runs.
    if (LookupEnsaio *ensaio = LookupEnsaio::emCurso()) {
        const QString where = strSQL_Adicional + membro.condicao.text;
        ensaio->regista(checkSql(membro, strSQL_Adicional, codeCondition(membro)));
        ensaio->regista(WPesquisaNOVA::ConstroiSQL(membro.selectPesquisa(), membro.tabela, where,
                                                   kOrderBy + membro.descricaoPesquisa(), membro.descricaoPesquisa(),
                                                   true, 1, *conn));
        // The user's statuses are missing from this condition, because reading them would itself
        // run a query.
        WPesquisaNOVA::Pesquisa(QString(), membro.codigoPesquisa(), membro.colunas, membro.tabela,
                                membro.selectPesquisa(), where, kOrderBy + membro.codigoPesquisa(),
                                membro.camposPesquisa(), varRetornoPesquisa, conn,
                                membro.tituloJanela, parametrosAdicional + membro.condicao.params);
        // Leaves before any control is read or written, and Mostra_Browse keeps its value.
        return;
    }
    // Runs before the box is read, so a text that the member changes here is the one looked up.
    if (membro.antesDeAparar)
        membro.antesDeAparar(box.controlo(), label.controlo());

    // The description and the member's further targets, written together.
    const auto describe = [&](const QVariant &description) {
        label.define(description.isNull() ? QVariant(QString()) : description);
    };
    // Used when a code is refused and when the member's own connection is not available, so that
    // no part of an earlier row stays on the form.
    const auto emptyAll = [&] {
        box.define(QString());
        label.define(QString());
        for (const LookupSpec::Preenchimento &p : membro.preenchimentos)
            p.alvo.define(QString());
    };

    // 1. Trim (unless the member takes the text as typed).
    QString text;
    if (!box.isNull()) {
        text = box.texto();
        // The trimmed text goes back into the box even when nothing else follows from it.
        if (membro.aparar) {
            text = text.trimmed();
            box.define(text);
        }
    }

    // 2. Prefix.
    QString key;
    QString field;
    const QString labelText = label.texto();
    // Without a box, the label can carry the prefix, but just for members that set
    // prefixoNoRotulo.
    const QString source = !box.isNull() ? text : (membro.prefixoNoRotulo ? labelText : QString());
    bool prefixed = false;
    // A typed "\ponte" searches the description for "ponte", and "/12" searches the code for "12".
    // One character is cut off; the rest is the key as it stands.
    if (source.startsWith(u'\\') || source.startsWith(u'/')) {
        key = source.mid(1);
        field = source.startsWith(u'\\') ? membro.descricaoPesquisa() : membro.codigoPesquisa();
        Mostra_Browse = true;
        prefixed = true;
    } else if (membro.prefixoNoRotulo && (box.isNull() || labelText.startsWith(u'\\') || labelText.startsWith(u'/'))) {
        // Here the label asks for the search, or there is no box at all. The key stays empty and
        // the field falls back to the code.
        Mostra_Browse = true;
    }
    if (field.isEmpty())
        field = membro.codigoPesquisa();

    // The member's own picker answers in place of the search window; its
    // answer is then checked as a typed code.
    bool check = !Mostra_Browse;
    // Mostra_Browse stays true for the caller although a check follows. A picker that returns
    // nothing leaves a blank code, which empties the label and the further targets. A key typed
    // after a prefix is not handed to the picker.
    if (Mostra_Browse && membro.seletor) {
        text = membro.seletor().trimmed();
        box.define(text);
        label.define(QString());
        check = true;
    } else if (!Mostra_Browse && prefixed) {
        check = false;
    }

    // An empty text is left out so that zero-filling cannot turn a blank box into a code of zeros.
    // A member with aparar off is checked with the text exactly as typed.
    if (check && !box.isNull() && membro.aparar && !text.isEmpty()) {
        // 3. Normalise the code before the check.
        text = normalised(membro, text);
        box.define(text);
        // Shows the normalised code on the screen before the query keeps the form waiting.
        if (membro.repintar) {
            box.repinta();
            QApplication::processEvents();
        }
    }

    // The member's own connection for this call, closed on every way out.
    std::shared_ptr<Connection> own;
    // The guard also covers the DatabaseError thrown below. It closes explicitly, because conn
    // holds a second reference and dropping own alone would leave the connection open.
    const auto closeOwn = qScopeGuard([&own] {
        if (own && own->isOpen())
            own->close();
        own.reset();
    });
    if (membro.ligacaoPropria) {
        // A refusal ends the lookup with the controls emptied and without a message from here. A
        // success that leaves own null goes on with the connection chosen at the start.
        if (!membro.ligacaoPropria(own)) {
            emptyAll();
            return;
        }
        if (own)
            conn = own;
    }

    if (!check) {
        // 5. Browse: the caller's condition, the member's own, the user's
        // statuses, each with its values bound.
        SqlStatement where{strSQL_Adicional + membro.condicao.text, parametrosAdicional + membro.condicao.params};
        ErrorInfo falha;
        if (!membro.tabelaSituacoes.isEmpty() && !SQL_SituacoesPesquisa(membro.tabelaSituacoes, where, &falha)) {
            // A filter that cannot be read is never dropped: nothing is listed.
            Erros(falha, captionOf(box.controlo(), label.controlo()), membro.nome);
            // Eleven invalid elements stand for no choice, so the reads below give empty texts and
            // aposEscolha gets indexes 0 to 10.
            varRetornoPesquisa = QVariantList(11);
        } else {
            WPesquisaNOVA::Pesquisa(key, field, membro.colunas, membro.tabela, membro.selectPesquisa(), where.text,
                                    kOrderBy + field, membro.camposPesquisa(), varRetornoPesquisa, conn,
                                    membro.tituloJanela, where.params);
        }
        // An element number beyond the end of the list gives an invalid variant, so a search
        // without a result writes empty texts.
        box.define(varRetornoPesquisa.value(membro.elementoCodigo).toString());
        label.define(varRetornoPesquisa.value(membro.elementoDescricao).toString());
        for (const LookupSpec::Preenchimento &p : membro.preenchimentos)
            p.alvo.define(varRetornoPesquisa.value(p.elemento).toString());
        // Events still waiting are handled before the focus is set, so that they cannot move it
        // afterwards.
        QApplication::processEvents();
        box.foca();
        // Called after a search without a choice as well, so the member must accept a list of
        // empty elements.
        if (membro.aposEscolha)
            membro.aposEscolha(varRetornoPesquisa);
    } else if (membro.verificacaoPropria && membro.verificacaoPropria(box.controlo(), label.controlo())) {
        // 6.0 The member settled the code itself.
    } else if (text.trimmed().isEmpty()) {
        // 6.1 A blank code: nothing to check.
        label.define(QString());
        // The further targets go with the label, so none keeps the value of an earlier code.
        for (const LookupSpec::Preenchimento &p : membro.preenchimentos)
            p.alvo.define(QString());
    } else {
        // 6.2 Check.
        auto refuse = [&] {
            // Everything is emptied first, then the focus returns to the box, and aoLimpar comes
            // last, when the controls are already blank.
            emptyAll();
            QApplication::processEvents();
            box.foca();
            if (membro.aoLimpar)
                membro.aoLimpar();
        };
        Recordset rs;
        ErrorInfo failure;
        QVariantList params = parametrosAdicional + membro.condicao.params;
        const QString condition = codeCondition(membro);
        // Trailing blanks never count in the comparison; leading ones do.
        QString bound = text;
        // A typed "AB  " is bound as "AB", while the box keeps the blanks. Members that trim have
        // lost them already.
        if (!membro.aparar) {
            while (bound.endsWith(u' '))
                bound.chop(1);
        }
        // One value for each "?" in the condition: "(A=? or B=?)" binds the code twice. A question
        // mark inside a quoted text would be counted too, so such a condition must not contain
        // one.
        for (qsizetype i = condition.count(u'?'); i > 0; --i)
            params << bound;
        // A closed connection is treated like a failed query and takes the same way out below.
        if (!conn->isOpen())
            failure = ErrorInfo::objectClosed();
        else if (!rs.open(*conn, checkSql(membro, strSQL_Adicional, condition), params,
                          Recordset::Cursor::ForwardOnly))
            failure = rs.lastError() ? rs.lastError() : conn->lastError();
        if (failure) {
            // Members that leave errors to their caller throw before anything is emptied.
            if (!membro.trataErros)
                throw DatabaseError(failure);
            // A check that cannot run never accepts the code.
            Erros(failure, captionOf(box.controlo(), label.controlo()), membro.nome);
            // Comes after the error box, so the focus returns to the code box once the message is
            // closed.
            refuse();
        } else if (rs.isEOF()) {
            // By returning true, semLinha declares the missing code settled: no message is shown
            // and the controls are not emptied.
            if (!membro.semLinha || !membro.semLinha(box.controlo(), label.controlo())) {
                // A member's own message is built from the normalised code, the one that was
                // looked for.
                Dialogs::message(MessageIcon::Critical,
                                 membro.mensagem ? membro.mensagem(text) : membro.mensagemInexistente,
                                 MessageButtons::Ok, membro.tituloInexistente);
                refuse();
            }
        } else {
            // The code and the description are the query's first two
            // columns, whether their names are qualified or not.
            const QVariant code = rs.value(0);
            // The box takes the code in the table's own spelling, which may differ from the typed
            // one, for instance in upper and lower case. A null code leaves the typed one.
            if (code.isValid() && !code.isNull())
                box.define(code.toString());
            // A row without a description shows none, never the previous one.
            describe(rs.value(1));
            for (const LookupSpec::Preenchimento &p : membro.preenchimentos) {
                // An entry without a column name is passed over here; it gets its value from a
                // search alone. The named columns must be in the check query, usually through
                // colunasExtra.
                if (!p.coluna.isEmpty()) {
                    const QVariant value = rs.value(p.coluna);
                    p.alvo.define(value.isNull() ? QVariant(QString()) : value);
                }
            }
            // The recordset is still open and on the found row, so the member can read further
            // columns from it.
            if (membro.aposEncontrar)
                membro.aposEncontrar(rs);
            // Catches an error met while reading the values above, for members that want it
            // thrown.
            if (!membro.trataErros && rs.lastError())
                throw DatabaseError(rs.lastError());
        }
        rs.close();
    }

    // 7. Default description.
    if (membro.rotuloPadrao && box.texto().trimmed().isEmpty() && label.texto().trimmed().isEmpty())
        label.define(strDefault_Label);
}

// Adds the statuses chosen by the current user to a condition. Two of them, A and B, on table
// Obras append " and (Obras.Situacao=? or Obras.Situacao=?) " with the values A and B. A user
// without stored statuses gets no restriction and the result is still true. On failure filtro is
// left as it was, and the cause goes to erro when that is not null.
bool PesquisaTabelas::SQL_SituacoesPesquisa(const QString &strMainTable, SqlStatement &filtro, ErrorInfo *erro)
{
    // Stores the cause and returns false, so that each failure can leave in one statement.
    const auto falha = [erro](const ErrorInfo &causa) {
        if (erro)
            *erro = causa;
        return false;
    };
    QString prefix;
    if (!strMainTable.trimmed().isEmpty()) {
        // The name becomes part of the statement text, so it has to pass the identifier check
        // first; an empty answer means it was refused. A blank name, by contrast, simply leaves
        // the column without a prefix.
        prefix = SqlIdentifier::checked(strMainTable);
        if (prefix.isEmpty())
            return falha(SqlIdentifier::refused(strMainTable));
        prefix += u'.';
    }
    // The user's settings are read from the main connection, even when the lookup itself runs on
    // another one.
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
        // Blank entries are skipped, since they would add a test for an empty status.
        if (!value.trimmed().isEmpty()) {
            // The brackets keep the alternatives together: without them an "or" would let in rows
            // that fail the conditions before it.
            text += text.isEmpty() ? QStringLiteral(" and (") : QStringLiteral(" or ");
            text += prefix + QStringLiteral("Situacao=?");
            values << value;
        }
        // A false result counts as a failure just when an error stands behind it; otherwise isEOF
        // decides whether the loop goes on.
        if (!rs.moveNext() && rs.lastError())
            return falha(rs.lastError());
    }
    // Text and values are added together at the very end, and the bracket is closed just when a
    // status has opened it.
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
    // No values are handed on here, so strSQL_Adicional must come without "?" markers.
    PesquisaPadrao(codeTable(QStringLiteral("Items_Navlor"), QStringLiteral("NavlorItems"), 3,
                             QStringLiteral("Item Inexistente")),
                   TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::Items_Navlor(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Items_Navlor(TXTtext, lblLabel, browse);
}

// The caller names the table and the width. The table name goes into the statement as text, so it
// must come from the program and not from a user.
void PesquisaTabelas::TabelaGeral(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                  int &intZerosZerar, const QString &strTabelaBase)
{
    LookupSpec s = codeTable(QStringLiteral("TabelaGeral"), strTabelaBase, intZerosZerar,
                             QStringLiteral("Registo Inexistente"));
    // Points to the caller's own variable, which is written during this call when a code is filled
    // with a positive width. A search leaves it unchanged.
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
    // For the check query; the search head below carries its own distinct, and the two must agree.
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
    // Builds the document from three columns, for example type FT and number 15 as "FT / 15 / "
    // followed by the date. The search head repeats the expression, so that the list and the check
    // show the same text.
    s.campoDescricaoExpr = QStringLiteral("Tipo || ' / ' || Numero || ' / ' || Data");
    s.distinto = true;
    s.colunas = QStringLiteral("Processo,1200/Documento,7000/");
    s.selectCabeca = QStringLiteral(
        "Select distinct Processo,Tipo || ' / ' || Numero || ' / ' || Data as Descricao from CalculoDescontos  "
        "With (NoLock) ");
    s.campos = {{}, {QStringLiteral("Processo"), QStringLiteral("Processo")},
                {QStringLiteral("Descricao"), QStringLiteral("Documento")}, {}, {}};
    // Descricao is just an alias in the select, and standard SQL does not let a where condition
    // use one, so the description search is directed to a real column.
    s.campoPesquisaDescricao = QStringLiteral("Processo");
    PesquisaPadrao(s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label);
}

void PesquisaTabelas::DescontosTabelados(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                         const QString &strSQL_Adicional, const QString &strDefault_Label)
{
    LookupSpec s = codeTable(QStringLiteral("DescontosTabelados"), QStringLiteral("TabDescontosTabelados"), 4,
                             QStringLiteral("Tabela de Descontos Inexistente"));
    // The three discounts are there to be seen in the list; no further targets are set, so a
    // choice fills the code and the description alone.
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
    // Codes have 3 digits here and 5 in TransitTabRotas, so route 7 is 007 in one table and 00007
    // in the other.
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
    // The prefix is removed from the caller's own string and does not choose the field;
    // strCampoPesquisa does. At most 1000 characters of the key are kept.
    if (strChavePesquisa.startsWith(u'\\') || strChavePesquisa.startsWith(u'/'))
        strChavePesquisa = strChavePesquisa.mid(1, 1000);
    // Nothing is checked or written to controls here: the chosen row goes back in varRetorno. The
    // connection is passed on as given, without falling back to the main one as PesquisaPadrao
    // does.
    WPesquisaNOVA::Pesquisa(strChavePesquisa, strCampoPesquisa, strLVWCampos, strTabelaBase_, strSelect_,
                            strWhereBase_, strOrder_, strCampos_, varRetorno, std::move(ConnLigacao_),
                            strFormCaption, parametrosWhere);
}

} // namespace wk
