#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace wk {

class Connection;
class Recordset;

// The modal search list under every browse of PesquisaTabelas ("Pesquisa de
// Registos"). Use it through Pesquisa: the window is made, filled, shown
// modally and destroyed within the call; the chosen row comes back in
// varRetorno.
//
// The list reads the first N rows (N = the limit box, lngRegistosVisualizar,
// 500 when 0) of strSelect_ (its "Select" replaced by the window's own
// first-rows form, "Distinct" kept, " With (NoLock) " hints removed), where
// <strTabelaBase_>.NumRegisto>0 (Record for PDocumentos), then strWhereBase_
// (its "?" markers bound to parametrosWhere, in order), then, for a non-blank
// key, "<field> LIKE ?" with the key ("*" as "%") and "%" bound as a
// parameter (a key that is a plain prefix of a text column as the same
// condition in a range of the column, which its index serves:
// SqlDialect::prefixRange), then
// strOrder_. The progress bar's count reads no further than one row past
// the limit. The base table and the search field are names
// placed in the text: one that SqlIdentifier refuses is reported through the
// error box and nothing runs. A field the select computes from an amount
// (a select alias, which no condition may name) carries that amount column
// as its row's third element: a key on it compares the amount's plain text
// (SqlDialect::moneyText), the text the list shows of it.
//
// A list column keyed Valor (as written) shows its amounts formatted; one
// keyed VALOR in another case shows the value as read. Both sort by amount
// through their hidden sort column.
//
// Rows that do not come from a table (a server's logins): PesquisaLinhas
// takes the ready rows, one QVariantList per row in the order of the field
// list's rows; the key filters them (the chosen field begins with the key,
// "*" matching any text, without regard to case).
class WPesquisaNOVA : public QDialog
{
    Q_OBJECT

public:
    // strCampos_: {field, caption} rows, row 0 empty (a third element: the
    // amount column a computed field shows, see above). varRetorno: elements
    // 1 to its last index are emptied, then 1..8 take the chosen row's column
    // texts as shown. ConnLigacao_: empty means connPrincipal.
    static QVariant Pesquisa(const QString &strChavePesquisa, const QString &strCampoPesquisa,
                             const QString &strLVWCampos, const QString &strTabelaBase_, const QString &strSelect_,
                             const QString &strWhereBase_, const QString &strOrder_,
                             const QList<QStringList> &strCampos_, QVariantList &varRetorno,
                             std::shared_ptr<Connection> ConnLigacao_ = {}, const QString &strFormCaption = {},
                             const QVariantList &parametrosWhere = {});
    // The same window over ready rows (see above); no database is read.
    static QVariant PesquisaLinhas(const QList<QVariantList> &linhas, const QString &strChavePesquisa,
                                   const QString &strCampoPesquisa, const QString &strLVWCampos,
                                   const QList<QStringList> &strCampos_, QVariantList &varRetorno,
                                   const QString &strFormCaption = {});

    // A select text without its " With (NoLock) " hints (any case, any
    // spacing inside the parentheses), so the program's select texts run on
    // both engines.
    static QString TiraNoLock(const QString &strSelect);

    // The statement the window runs for a fill (also for the benchmark): the
    // first lngLimite rows of strSelect_ on the base filter, with the key
    // condition "<strCampoChave> LIKE ?" when blnComChave, then strOrder_.
    // strColunaValorChave, when given, is the amount column whose plain text
    // the key compares in place of strCampoChave. Empty when SqlIdentifier
    // refuses the table or the key's field or column. strFaixaChave, when
    // given with the key, stands for the key condition (the range
    // SqlDialect::prefixRange makes of a plain prefix, its values bound in
    // place of the key's).
    static QString ConstroiSQL(const QString &strSelect_, const QString &strTabelaBase_,
                               const QString &strWhereBase_, const QString &strOrder_, const QString &strCampoChave,
                               bool blnComChave, int lngLimite, const Connection &conn,
                               const QString &strColunaValorChave = {}, const QString &strFaixaChave = {});

    // Keeps the arguments, builds the columns and the field list and fills
    // the list, without showing the window (Pesquisa's steps before the
    // modal show).
    void Prepara(const QString &strChavePesquisa, const QString &strCampoPesquisa, const QString &strLVWCampos,
                 const QString &strTabelaBase_, const QString &strSelect_, const QString &strWhereBase_,
                 const QString &strOrder_, const QList<QStringList> &strCampos_,
                 std::shared_ptr<Connection> ConnLigacao_ = {}, const QString &strFormCaption = {},
                 const QVariantList &parametrosWhere = {});

    explicit WPesquisaNOVA(QWidget *parent = nullptr);
    ~WPesquisaNOVA() override;

    // Controls by their names (for tests).
    QLabel *TotReg = nullptr;
    QLineEdit *txtRegVer = nullptr;
    QTreeWidget *lvwTabela = nullptr;
    QFrame *fraCamposPesca = nullptr;
    QComboBox *cmbCampos = nullptr;
    QLineEdit *txtChave = nullptr;
    QPushButton *cmdProcura = nullptr;
    QPushButton *Selecionar = nullptr;
    QProgressBar *prgBarra = nullptr;
    QPushButton *Cancelar = nullptr;

    // Fills the list (search again without the key normalisation).
    void CarregarGrelha();

public slots:
    void cmdProcura_Click();
    void Selecionar_Click();
    void Cancelar_Click();
    void lvwTabela_DblClick();
    void lvwTabela_ColumnClick(int column);
    void txtRegVer_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;

    void constroiJanela();
    void preparaPesquisa(const QString &strChavePesquisa, const QString &strCampoPesquisa,
                         const QString &strLVWCampos, const QList<QStringList> &strCampos_,
                         const QString &strFormCaption);
    void recolheResposta(QVariantList &varRetorno) const;
    QVariant mostra(QVariantList &varRetorno);
};

} // namespace wk
