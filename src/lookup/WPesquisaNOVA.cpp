/*
 * Shows a modal window that lists rows of a table, or rows handed over ready-made, lets the user
 * search by a field, and hands the chosen row back as texts. A search stores its state in Private,
 * builds the columns and the field drop-down, and loads the grid; the window is shown after that
 * first load. ConstroiSQL makes the statement text, while values travel separately as parameters
 * in the order of the markers. The dialog's result code is not consulted: the answer depends on
 * whether the list still has rows, on the current row and on the fechado flag. Errors thrown while
 * loading are caught in CarregarGrelha.
 */
#include "lookup/WPesquisaNOVA.h"

#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "lookup/LookupEnsaio.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/ErrorInfo.h"
#include "platform/Money.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlIdentifier.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace wk {

namespace {

const QString kCaption = QStringLiteral("Pesquisa de Registos");
const QString kOperacaoCarregar = QStringLiteral("Carregar Grelha");
const QString kSortSuffix = QStringLiteral("_Especial_Order");

// The part of a field name after its last "." ("Clientes.Codigo" reads
// "Codigo").
QString fieldName(const QString &field)
{
    // "a.b.Codigo" gives "Codigo", since the last dot decides; a name that ends in a dot gives an
    // empty text.
    const qsizetype dot = field.lastIndexOf(u'.');
    return dot < 0 ? field : field.mid(dot + 1);
}

// A text the runtime's IsNumeric accepts: a plain number, with an optional
// sign, decimals and exponent.
bool isNumeric(const QString &text)
{
    // Compiled once, on the first call. "1.", ".5" and " -2e3 " pass; "", "." and "1,5" do not, as
    // a comma is no decimal sign here.
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    return number.match(text).hasMatch();
}

QString numberText(double value)
{
    // Fifteen significant digits keep whole numbers below 10^15 free of an exponent, so the text
    // can go back into the limit box and read as a number.
    return QString::number(value, 'g', 15);
}

// Whether column `column` (0-based) of the list is a date or an amount column:
// its key begins with "Data_" or "Valor_", as written (case counts).
bool isDateColumn(const QTreeWidget *list, int column)
{
    return column < list->columnCount() && ListView::key(list, column).startsWith(QStringLiteral("Data_"));
}

bool isAmountColumn(const QTreeWidget *list, int column)
{
    return column < list->columnCount() && ListView::key(list, column).startsWith(QStringLiteral("Valor_"));
}

// A column keyed VALOR in another case than "Valor": its values are shown
// as read, and sorted as amounts.
bool isAmountAsReadColumn(const QTreeWidget *list, int column)
{
    // "VALOR_Total" and "valor_total" qualify, "Valor_Total" does not because it is already an
    // amount column, and "VALOR_Total_Especial_Order" does not because it is itself a sort column.
    const QString key = ListView::key(list, column);
    return column < list->columnCount() && !isAmountColumn(list, column) && !key.endsWith(kSortSuffix)
        && key.startsWith(QStringLiteral("VALOR_"), Qt::CaseInsensitive);
}

bool isSortColumn(const QTreeWidget *list, int column)
{
    return ListView::key(list, column).endsWith(kSortSuffix);
}

// Gives the amount held in a field value. A Money is returned as it is, with no trip through text;
// other types must read as a plain number. A Null reads as empty text and so ends in the type
// mismatch.
Money amountOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    const QString text = value.toString().trimmed();
    if (!isNumeric(text))
        throw ErrorInfo(13, QStringLiteral("Type mismatch"));
    // The text is known to be numeric at this point, so a missing result is reported as an
    // overflow and not as a mismatch.
    const std::optional<Money> amount = NumberReader::toMoney(text);
    if (!amount)
        throw ErrorInfo(6, QStringLiteral("Overflow"));
    return *amount;
}

// Sort key of an amount: plain character order follows the amount's order,
// negative amounts included.
QString amountSortKey(Money amount)
{
    // Flipping the sign bit maps the signed range onto the unsigned one in the same order, and
    // padding to 20 digits makes character order equal numeric order. Raw -1 gives
    // 09223372036854775807, raw 0 gives 09223372036854775808 and raw 1 gives 09223372036854775809.
    const quint64 biased = quint64(amount.raw()) ^ (quint64(1) << 63);
    return QStringLiteral("%1").arg(biased, 20, 10, QLatin1Char('0'));
}

// The "*" and "%" wildcards of a key (and "_" for one character) as a
// case-insensitive pattern anchored at the start.
QRegularExpression likePattern(const QString &pattern)
{
    // Built character by character so that the rest of the key stays literal: "a.b%" becomes
    // "^a\.b.*". A "*" must already have been turned into "%" by the caller, since here it would
    // be escaped and matched as itself.
    QString rx = QStringLiteral("^");
    for (const QChar c : pattern) {
        if (c == u'%')
            rx += QStringLiteral(".*");
        else if (c == u'_')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // The dot has to match line breaks too, so that "%" spans a value of several lines.
    return QRegularExpression(rx, QRegularExpression::CaseInsensitiveOption
                                      | QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

// State of one window. When linhas holds a value, even an empty list, the grid is filled from it
// and the statement fields are not used; otherwise tabela, select, where, whereParams, order and
// conn must be set before CarregarGrelha runs.
struct WPesquisaNOVA::Private
{
    QString tabela;
    // Select list and From part, with no Where of its own: ConstroiSQL adds that word.
    QString select;
    // Joined on after the first condition of the statement, so text that is not empty has to begin
    // with its own "and".
    QString where;
    // The values of the "?" markers of `where`, in their order.
    QVariantList whereParams;
    // Joined on as the end of the statement with no space added, so it must bring its own leading
    // space.
    QString order;
    // One entry per list field, from index 1 on: field name, caption for the drop-down and,
    // optionally, the amount column a key is compared with. The list and the drop-down both skip
    // entry 0.
    QList<QStringList> campos;
    // Shared, so the connection lives at least as long as the window. It can be null, which
    // CarregarGrelha reports as a closed object before it runs the list's statement.
    std::shared_ptr<Connection> conn;
    // Ready rows in place of a table (PesquisaLinhas).
    std::optional<QList<QVariantList>> linhas;
    // Closed from the title bar: the caller receives no row.
    bool fechado = false;
};

WPesquisaNOVA::WPesquisaNOVA(QWidget *parent)
    : QDialog(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("WPesquisaNOVA"));
    constroiJanela();
    // Form_Load.
    Session &session = Session::instance();
    // The controls exist by now, so code that works on the window's widgets still finds them; just
    // the icon and the placing are left out.
    if (session.blnCriandoAcessos)
        return;
    if (!session.imgIconeAplicacao.isNull())
        setWindowIcon(session.imgIconeAplicacao);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Relies on the fixed size set in constroiJanela: rect() is already final here, so half of
        // it can be taken off the screen's centre.
        move(area.center() - rect().center());
    }
}

WPesquisaNOVA::~WPesquisaNOVA() = default;

// Creates the controls, lays them out and wires their signals. It has to run before anything else
// in the class, because the other methods use the widget pointers unchecked.
void WPesquisaNOVA::constroiJanela()
{
    setWindowTitle(kCaption);
    // With CustomizeWindowHint the window gets just the decorations named here: a title and a
    // close button, with no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPixels(8895), Twips::toPixels(5190));

    QFont bold = font();
    bold.setBold(true);
    const QString darkBlue = QStringLiteral("color: #000080;");

    auto *label0 = new QLabel(QStringLiteral("Foram Encontrados"), this);
    label0->setObjectName(QStringLiteral("Label1_0"));
    TotReg = new QLabel(this);
    TotReg->setObjectName(QStringLiteral("TotReg"));
    TotReg->setAlignment(Qt::AlignCenter);
    TotReg->setMinimumWidth(Twips::toPixels(900));
    auto *label1 = new QLabel(QStringLiteral("Registos"), this);
    label1->setObjectName(QStringLiteral("Label1_1"));
    auto *label3 = new QLabel(QStringLiteral("&Nº Reg. visualizar"), this);
    label3->setObjectName(QStringLiteral("Label1_3"));
    txtRegVer = new QLineEdit(QStringLiteral("1000"), this);
    txtRegVer->setObjectName(QStringLiteral("txtRegVer"));
    txtRegVer->setAlignment(Qt::AlignCenter);
    txtRegVer->setFixedWidth(Twips::toPixels(1100));
    label3->setBuddy(txtRegVer);
    for (QLabel *l : {label0, TotReg, label1, label3}) {
        l->setFont(bold);
        if (l != TotReg)
            l->setStyleSheet(darkBlue);
    }
    QFont small = bold;
    small.setPointSizeF(bold.pointSizeF() * 0.9);
    txtRegVer->setFont(small);

    lvwTabela = new QTreeWidget(this);
    lvwTabela->setObjectName(QStringLiteral("lvwTabela"));
    ListView::prepare(lvwTabela);

    fraCamposPesca = new QFrame(this);
    fraCamposPesca->setObjectName(QStringLiteral("fraCamposPesca"));
    fraCamposPesca->setFrameShape(QFrame::NoFrame);
    auto *label2 = new QLabel(QStringLiteral("&Chave de Pesquisa"), fraCamposPesca);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(bold);
    cmbCampos = new QComboBox(fraCamposPesca);
    cmbCampos->setObjectName(QStringLiteral("cmbCampos"));
    cmbCampos->setEditable(false);
    txtChave = new QLineEdit(fraCamposPesca);
    txtChave->setObjectName(QStringLiteral("txtChave"));
    label2->setBuddy(txtChave);
    cmdProcura = new QPushButton(QStringLiteral("&P"), fraCamposPesca);
    cmdProcura->setObjectName(QStringLiteral("cmdProcura"));
    cmdProcura->setToolTip(QStringLiteral("Procurar Registos com nova pesquisa"));
    cmdProcura->setFixedWidth(Twips::toPixels(375));

    Selecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    Selecionar->setObjectName(QStringLiteral("Selecionar"));
    Selecionar->setFont(bold);
    prgBarra = new QProgressBar(this);
    prgBarra->setObjectName(QStringLiteral("prgBarra"));
    prgBarra->setTextVisible(false);
    prgBarra->setVisible(false);
    Cancelar = new QPushButton(QStringLiteral("&Fechar"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));
    Cancelar->setFont(bold);
    for (QPushButton *b : {cmdProcura, Selecionar, Cancelar}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text
        // box would then press one. With that turned off, Enter is left to eventFilter and
        // keyPressEvent.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{cmdProcura, txtChave, cmbCampos, lvwTabela, Selecionar,
                                                       Cancelar})
        w->setProperty("Tag", QStringLiteral("1"));

    auto *top = new QHBoxLayout;
    top->addWidget(label0);
    top->addWidget(TotReg);
    top->addWidget(label1);
    top->addStretch();
    top->addWidget(label3);
    top->addWidget(txtRegVer);

    auto *search = new QHBoxLayout(fraCamposPesca);
    search->setContentsMargins(0, 0, 0, 0);
    search->addWidget(label2);
    search->addWidget(cmbCampos, 2);
    search->addWidget(txtChave, 3);
    search->addWidget(cmdProcura);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Selecionar);
    bottom->addWidget(prgBarra, 1);
    bottom->addWidget(Cancelar);

    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(lvwTabela, 1);
    all->addWidget(fraCamposPesca);
    all->addLayout(bottom);

    connect(cmdProcura, &QPushButton::clicked, this, &WPesquisaNOVA::cmdProcura_Click);
    connect(Selecionar, &QPushButton::clicked, this, &WPesquisaNOVA::Selecionar_Click);
    connect(Cancelar, &QPushButton::clicked, this, &WPesquisaNOVA::Cancelar_Click);
    connect(lvwTabela, &QTreeWidget::itemDoubleClicked, this, &WPesquisaNOVA::lvwTabela_DblClick);
    connect(lvwTabela->header(), &QHeaderView::sectionClicked, this, &WPesquisaNOVA::lvwTabela_ColumnClick);
    // The header reports sectionClicked only while its sections are clickable, and sorting by
    // column depends on that signal.
    lvwTabela->header()->setSectionsClickable(true);
    // These four are watched for Enter or for focus changes in eventFilter; a new control that
    // needs such handling must be added here as well.
    for (QWidget *w : std::initializer_list<QWidget *>{cmbCampos, txtChave, lvwTabela, txtRegVer})
        w->installEventFilter(this);
}

// Takes out the table hint "with (nolock)" in any letter case and spacing. The blank before it
// goes too and one space is put back, so the words on either side never run together. A bare
// "(nolock)" without "with" stays.
QString WPesquisaNOVA::TiraNoLock(const QString &strSelect)
{
    static const QRegularExpression hint(QStringLiteral(R"(\s+with\s*\(\s*nolock\s*\))"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = strSelect;
    return text.replace(hint, QStringLiteral(" "));
}

// Builds the list's statement, or gives an empty text when a name is refused. For table Clientes,
// select "Select * From Clientes" and key field Clientes.Codigo, the conditions become
// "Clientes.NumRegisto>0" and "Clientes.Codigo LIKE ?". Markers appear in the order base
// condition, then key, and the caller must bind values in that same order.
QString WPesquisaNOVA::ConstroiSQL(const QString &strSelect_, const QString &strTabelaBase_,
                                   const QString &strWhereBase_, const QString &strOrder_,
                                   const QString &strCampoChave, bool blnComChave, int lngLimite,
                                   const Connection &conn, const QString &strColunaValorChave,
                                   const QString &strFaixaChave)
{
    // Names reach the statement as text: a refused one gives no statement.
    const QString tabela = SqlIdentifier::checked(strTabelaBase_);
    QString campoChave;
    // An amount column takes the place of the key field and is compared through the dialect's text
    // form of the amount, because LIKE works on text. When its name is refused, campoChave stays
    // empty and the check below gives up.
    if (blnComChave && !strColunaValorChave.trimmed().isEmpty()) {
        const QString coluna = SqlIdentifier::checked(strColunaValorChave);
        if (!coluna.isEmpty())
            campoChave = conn.dialect().moneyText(coluna);
    } else if (blnComChave) {
        campoChave = SqlIdentifier::checked(strCampoChave);
    }
    if (tabela.isEmpty() || (blnComChave && campoChave.isEmpty()))
        return QString();
    // Noted before the text is taken apart: both words are removed from the body, and the right
    // opening is put back once when the statement is joined.
    const bool distinct = strSelect_.contains(QStringLiteral("distinct"), Qt::CaseInsensitive);
    QString body = Orbo::Tirar_Palavras_str(strSelect_, QStringLiteral("Select"), QString());
    if (distinct)
        body = Orbo::Tirar_Palavras_str(body, QStringLiteral("Distinct"), QString());
    body = TiraNoLock(body);
    // This condition is present in each statement, so there is always a Where to which the base
    // condition and the key can be added with "and". PDOCUMENTOS is tested on Record instead of
    // NumRegisto.
    const QString validField = tabela.toUpper() == u"PDOCUMENTOS" ? QStringLiteral(".Record>0 ")
                                                                  : QStringLiteral(".NumRegisto>0 ");
    QString sql = (distinct ? QStringLiteral("Select Distinct ") : QStringLiteral("Select ")) + body
        + QStringLiteral(" Where ") + tabela + validField + strWhereBase_;
    // A range replaces the LIKE, and with it the LIKE's marker. The brackets keep an "or" inside
    // the range from loosening the conditions before it.
    if (blnComChave && !strFaixaChave.isEmpty())
        sql += QStringLiteral(" and (") + strFaixaChave + u')';
    else if (blnComChave)
        sql += QStringLiteral(" and ") + campoChave + QStringLiteral(" LIKE ?");
    sql += strOrder_;
    // The row limit is applied by the dialect to the finished text, after the order, so the
    // limited rows are the first ones in that order.
    return conn.dialect().firstRows(sql, lngLimite);
}

// Fills the window's controls from the arguments but reads no rows. It uses d->tabela to recognise
// the initial field, so the table must be stored before this call; for ready rows it stays empty
// and names are compared without a table.
void WPesquisaNOVA::preparaPesquisa(const QString &strChavePesquisa, const QString &strCampoPesquisa,
                                    const QString &strLVWCampos, const QList<QStringList> &strCampos_,
                                    const QString &strFormCaption)
{
    Session &session = Session::instance();
    d->campos = strCampos_;
    // The replacement is written to the shared session, so windows opened later start from it too.
    if (session.lngRegistosVisualizar == 0)
        session.lngRegistosVisualizar = 500;
    txtRegVer->setText(QString::number(session.lngRegistosVisualizar));
    txtChave->setText(strChavePesquisa);
    Orbo::Cria_lvwLISTA(lvwTabela, strLVWCampos);

    // The field drop-down: the rows with a caption; a row matching the
    // initial field is selected (the last match wins).
    cmbCampos->clear();
    const QString table = d->tabela.trimmed().toUpper();
    const QString wanted = strCampoPesquisa.trimmed().toUpper();
    int selected = -1;
    // Starts at 1 because entry 0 of the field table is not offered.
    for (int i = 1; i < strCampos_.size(); ++i) {
        const QStringList &row = strCampos_.at(i);
        const QString field = row.value(0);
        const QString caption = row.value(1);
        if (caption.trimmed().isEmpty())
            continue;
        cmbCampos->addItem(caption);
        // The table name may be on either side. With table Clientes, a wanted "Clientes.Codigo"
        // finds the field "Codigo", and a wanted "Codigo" finds the field "Clientes.Codigo".
        const QString upperField = field.trimmed().toUpper();
        if (upperField == wanted || (table + u'.' + upperField) == wanted
            || field.toUpper() == table + u'.' + wanted)
            selected = i - 1;
    }
    // An initial field that names several (an order such as
    // "Processo,Revisao") matches no single entry: the first one is offered,
    // so a key typed in the window has a field to search.
    if (selected < 0 && wanted.contains(u','))
        selected = 0;
    // An index outside the drop-down becomes -1, no selection, rather than pointing at an entry
    // that does not exist.
    cmbCampos->setCurrentIndex(selected < cmbCampos->count() ? selected : -1);
    // With no caption there is no field to choose, so the whole search strip goes and the window
    // is just a list.
    if (cmbCampos->count() == 0)
        fraCamposPesca->setVisible(false);
    if (!strFormCaption.isEmpty())
        setWindowTitle(strFormCaption);
}

// Reloads the grid from the key, field and limit now in the controls. Both sources end up as a
// Recordset, so one loop shows the rows of either. Failures are thrown as ErrorInfo and end in the
// single catch at the bottom; rows added before a failure stay in the list.
void WPesquisaNOVA::CarregarGrelha()
{
    Private &p = *d;
    std::optional<WaitCursor> wait;
    try {
        // At least one name is kept even for an empty field table, because the first column is
        // read for each row without a check on its name.
        const int n = qMax<int>(1, int(p.campos.size()) - 1);
        QStringList names; // names[k - 1] is the field of list column k
        for (int k = 1; k <= n; ++k)
            names.append(fieldName(p.campos.value(k).value(0)));

        // The key condition.
        QString key = txtChave->text();
        // A key of blanks alone counts as no key and lists without a key condition.
        const bool withKey = !key.trimmed().isEmpty();
        if (withKey) {
            // The rewritten key is also put back in the box, so the user sees the pattern that is
            // searched.
            key = Orbo::Tirar_Letras_e_Substituir_str(key, QStringLiteral("*"), QStringLiteral("%"));
            txtChave->setText(key);
        }
        // Drop-down positions count from 0 and field entries from 1. With nothing selected the
        // index is -1 and this gives 0, which the ready-rows branch recognises as a missing field.
        const int keyRow = cmbCampos->currentIndex() + 1;
        const QString keyField = keyRow < p.campos.size() ? p.campos.at(keyRow).value(0) : QString();
        const QString keyAmount = keyRow < p.campos.size() ? p.campos.at(keyRow).value(2) : QString();

        // The row limit: the leading number of the limit box.
        const double limitValue = NumberReader::toDouble(txtRegVer->text(), true);
        // The range tests come first because converting a double outside the range of qint64 is
        // undefined. 500 and 0 pass; -1 and 2.5 do not.
        const bool wholeLimit = limitValue >= 0 && limitValue <= 2147483647.0 && limitValue == double(qint64(limitValue));

        ListView::clearRows(lvwTabela);
        prgBarra->setValue(0);
        prgBarra->setVisible(true);

        long count = 0;
        if (p.linhas) {
            count = long(p.linhas->size());
        } else {
            // The bar measures at most the limit's rows: the count stops one
            // past it, so it reads no more of the table than the page does.
            const long upTo = limitValue < 0 ? 1
                : limitValue >= 2147483646.0 ? 2147483647L
                                             : long(limitValue) + 1;
            QString counter;
            count = Orbo::ContaRegistos_lng(p.tabela, counter, p.where, p.conn.get(), QString(), false,
                                            p.whereParams, upTo);
        }
        // The bar's end is one past the rows expected. With a limit of 1000, a table of 40 rows
        // gives 41; a larger table is counted up to 1001, which gives 1002 and is then cut to
        // 1001.
        long maximum = count + 1;
        if (limitValue < maximum)
            maximum = long(limitValue) + 1;
        // Never below 1, since a QProgressBar whose minimum and maximum are both 0 shows a busy
        // animation instead of progress.
        prgBarra->setMaximum(int(qMax<long>(maximum, 1)));
        // Drawn now because the loop below does not return to the event loop until the rows are
        // in.
        prgBarra->repaint();
        QApplication::processEvents();
        wait.emplace();

        // Checked after the grid was emptied, so a refused limit leaves an empty list and not the
        // rows of the previous search.
        if (!wholeLimit)
            throw ErrorInfo(ErrorInfo::kProviderSyntax,
                            QStringLiteral("O número de registos a visualizar tem de ser um número inteiro: ")
                                + numberText(limitValue));
        const int limit = int(limitValue);

        Recordset rs;
        if (p.linhas) {
            QList<QVariantList> rows;
            const qsizetype keyColumn = keyRow - 1;
            // The added "%" makes the key a prefix search: "ab" finds "ABC" and "ab" but not
            // "cab". The same suffix is used for the key sent to the database.
            const QRegularExpression match = likePattern(key + u'%');
            for (const QVariantList &row : std::as_const(*p.linhas)) {
                // Tested against the rows kept so far, so the limit counts matches and not rows
                // looked at.
                if (rows.size() >= limit)
                    break;
                if (withKey && (keyColumn < 0 || !match.match(row.value(keyColumn).toString()).hasMatch()))
                    continue;
                rows.append(row);
            }
            // Without a field each row was skipped above; the error keeps that from looking like a
            // search that found nothing.
            if (withKey && keyColumn < 0)
                throw ErrorInfo(ErrorInfo::kProviderSyntax, QStringLiteral("Campo de pesquisa em falta"));
            rs = Recordset::fromRows(names, rows);
        } else {
            if (!p.conn || !p.conn->isOpen())
                throw ErrorInfo::objectClosed();
            // A key that is a plain prefix of a text column is a range of the
            // column's order, so an index on it reads only the matching rows.
            QString range;
            QVariantList rangeParams;
            const QString rangeField = SqlIdentifier::checked(keyField);
            // Amount columns stay with LIKE because they are compared as text, not in the column's
            // own order. A refused field name gets no range either, and the empty statement below
            // then reports it.
            if (withKey && keyAmount.trimmed().isEmpty() && !rangeField.isEmpty()) {
                // "Clientes.Codigo" is looked up as column Codigo of Clientes; a name without a
                // table belongs to the base table.
                const qsizetype dot = rangeField.lastIndexOf(u'.');
                const QString table = dot < 0 ? p.tabela.trimmed() : rangeField.left(dot);
                p.conn->dialect().prefixRange(*p.conn, table, fieldName(rangeField), rangeField, key + u'%', &range,
                                              &rangeParams);
            }
            const QString sql = ConstroiSQL(p.select, p.tabela, p.where, p.order, keyField, withKey, limit, *p.conn,
                                            keyAmount, range);
            // The error names the table first if that was refused, otherwise the column the key
            // would have used: the amount column when one is given, else the key field.
            if (sql.isEmpty())
                throw SqlIdentifier::refused(!SqlIdentifier::isValid(p.tabela) ? p.tabela
                                             : keyAmount.trimmed().isEmpty() ? keyField
                                                                             : keyAmount);
            // Must follow the order of the markers in ConstroiSQL: the base condition's values,
            // then the key. The pattern is added just when no range took the place of the LIKE, as
            // an extra value would have no marker.
            QVariantList params = p.whereParams;
            if (withKey && range.isEmpty())
                params << QVariant(key + u'%');
            params << rangeParams;
            if (!rs.open(*p.conn, sql, params, Recordset::Cursor::ForwardOnly))
                throw rs.lastError() ? rs.lastError() : p.conn->lastError();
        }

        const int columns = lvwTabela->columnCount();
        // One number of decimals serves all amount columns: the largest of the three session
        // settings, so with 2, 4 and 3 each amount is formatted with 4.
        const int amountDecimals =
            int(qMax(Session::instance().lngCasasDecimais,
                     qMax(Session::instance().lngCasasDecimaisPreco, Session::instance().lngCasasDecimaisQuant)));
        // The hidden sort columns of the date and amount columns.
        QList<int> sortColumnOf(columns, -1);
        for (int c = 0; c < columns; ++c) {
            if (isDateColumn(lvwTabela, c) || isAmountColumn(lvwTabela, c) || isAmountAsReadColumn(lvwTabela, c))
                sortColumnOf[c] = ListView::columnOfHeader(lvwTabela, ListView::key(lvwTabela, c));
        }
        // Reads a field by name and turns a recordset error into a throw, so a failed read is not
        // shown as an empty cell.
        auto readField = [&rs](const QString &name) {
            const QVariant value = rs.value(name);
            if (rs.lastError())
                throw rs.lastError();
            return value;
        };
        // Columns after the first may not be Null: such a value ends the load. The first column
        // shows a Null as empty text, unless it is a date column.
        auto requireValue = [](const QVariant &value) {
            if (value.isNull())
                throw ErrorInfo(ErrorInfo::kInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
        };

        long counter = 0;
        while (!rs.isEOF()) {
            ++counter;
            if (counter < prgBarra->maximum())
                prgBarra->setValue(int(counter));
            QTreeWidgetItem *item = nullptr;
            {
                // The first field is handled apart from the others because it creates the row that
                // they fill in.
                const QVariant value = readField(names.value(0));
                if (isDateColumn(lvwTabela, 0)) {
                    requireValue(value);
                    const QString stored = ListView::storedText(value);
                    // The cell shows the formatted date while the hidden column keeps the stored
                    // text, and sorting works on the latter.
                    item = ListView::addRow(lvwTabela, EDiv::GData(stored));
                    if (sortColumnOf.value(0) >= 0)
                        item->setText(sortColumnOf[0], stored);
                } else {
                    item = ListView::addRow(lvwTabela, value.isNull() ? QString() : ListView::storedText(value));
                }
            }
            for (int k = 2; k <= n; ++k) {
                const QString &name = names.at(k - 1);
                // A field without a name is not read, and its cell stays empty.
                if (name.trimmed().isEmpty())
                    continue;
                const QVariant value = readField(name);
                requireValue(value);
                const int c = k - 1;
                QString shown;
                if (isAmountColumn(lvwTabela, c)) {
                    const Money amount = amountOf(value);
                    shown = EDiv::FDNum(amount, int(amountDecimals), 0, 0, QStringLiteral(","), QStringLiteral("."))
                                .trimmed();
                    if (sortColumnOf.value(c) >= 0)
                        item->setText(sortColumnOf[c], amountSortKey(amount));
                } else if (isDateColumn(lvwTabela, c)) {
                    const QString stored = ListView::storedText(value);
                    shown = EDiv::GData(stored);
                    if (sortColumnOf.value(c) >= 0)
                        item->setText(sortColumnOf[c], stored);
                } else {
                    shown = ListView::storedText(value);
                    // Shown as read, sorted by amount when it reads as one.
                    if (isAmountAsReadColumn(lvwTabela, c) && sortColumnOf.value(c) >= 0) {
                        // A value that is no amount just leaves the sort cell blank; the error
                        // goes no further, so the row is still listed with its text as read.
                        try {
                            item->setText(sortColumnOf[c], amountSortKey(amountOf(value)));
                        } catch (const ErrorInfo &) {
                        }
                    }
                }
                item->setText(c, shown);
            }
            // Making the first row current lets Enter or the select button return it without a
            // click.
            if (counter == 1)
                lvwTabela->setCurrentItem(item);
            rs.moveNext();
            // Checked on each step so that a fetch that fails is reported and not taken for the
            // end of the rows.
            if (rs.lastError())
                throw rs.lastError();
        }
        rs.close();
        wait.reset();
        // The total is the number of rows listed, so it does not go beyond the limit even when the
        // table holds more.
        TotReg->setText(QString::number(counter));
        prgBarra->setVisible(false);
    } catch (const ErrorInfo &error) {
        // The wait cursor is taken off before the error is passed on.
        wait.reset();
        PesquisaTabelas::instance().Erros(error, windowTitle(), kOperacaoCarregar);
    }
}

// Starts a new search from the window. When the chosen caption is "Código", in any letter case,
// and the table is one of the three below, the key first goes through that table's Orbo function
// and the box shows the result. For ready rows the table name is empty, so the key is used as
// typed.
void WPesquisaNOVA::cmdProcura_Click()
{
    const QString table = d->tabela.toUpper();
    if (cmbCampos->currentText().toUpper() == QStringLiteral("CÓDIGO")) {
        if (table == u"CLIENTES")
            txtChave->setText(Orbo::Zerar_Cliente_str(txtChave->text()));
        else if (table == u"FORNECE")
            txtChave->setText(Orbo::Zerar_Fornece_str(txtChave->text()));
        else if (table == u"PRODUTOS")
            txtChave->setText(Orbo::Zerar_Produto_str(txtChave->text()));
    }
    CarregarGrelha();
    QApplication::processEvents();
    // With the focus on the list, the next Enter selects the current row.
    lvwTabela->setFocus();
}

// Does nothing while the list is empty, so the window stays open. On acceptance the rows are kept,
// because recolheResposta reads the current one after the dialog has ended.
void WPesquisaNOVA::Selecionar_Click()
{
    if (ListView::rowCount(lvwTabela) > 0) {
        hide();
        accept();
    }
}

void WPesquisaNOVA::lvwTabela_DblClick()
{
    Selecionar_Click();
}

void WPesquisaNOVA::Cancelar_Click()
{
    // Emptying the list is what marks a cancel: recolheResposta finds no rows and returns no
    // values. Without this line the current row would be returned as if it had been chosen.
    ListView::clearRows(lvwTabela);
    hide();
    reject();
}

void WPesquisaNOVA::lvwTabela_ColumnClick(int column)
{
    // The header counts columns from 0 and OrdenaLista is given them from 1.
    Orbo::OrdenaLista(lvwTabela, column + 1);
}

// Tidies the limit when its box loses the focus. Text that is no number goes back to the session's
// value; a number is rewritten in plain form, so "0500" becomes "500". The new limit takes effect
// with the next load and is not stored in the session.
void WPesquisaNOVA::txtRegVer_LostFocus()
{
    const QString text = txtRegVer->text();
    if (!isNumeric(text)) {
        txtRegVer->setText(QString::number(Session::instance().lngRegistosVisualizar));
        return;
    }
    const double value = NumberReader::toDouble(text, true);
    txtRegVer->setText(value >= 399999999.0 ? QStringLiteral("999999999") : numberText(value));
}

// Enter leads from the field drop-down to the key, and from the key to the search button; in the
// list it selects. Returning true stops the key there, so the control does not handle it as well.
// Focus events are passed on after their handling, since the control still needs them.
bool WPesquisaNOVA::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == cmbCampos) {
            txtChave->setFocus();
            return true;
        }
        if (enter && watched == txtChave) {
            cmdProcura->setFocus();
            return true;
        }
        if (enter && watched == lvwTabela) {
            Selecionar_Click();
            return true;
        }
    } else if (watched == txtRegVer && event->type() == QEvent::FocusIn) {
        EDiv::Sel(txtRegVer);
    } else if (watched == txtRegVer && event->type() == QEvent::FocusOut) {
        txtRegVer_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void WPesquisaNOVA::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own Escape would reject without emptying the list, and the current row would
        // then be returned. It therefore takes the same path as the close button.
        Cancelar_Click();
        return;
    }
    // No form-level Enter: the keys of this window are its controls' own.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void WPesquisaNOVA::closeEvent(QCloseEvent *event)
{
    // This path leaves the rows in the list, so the flag is what keeps recolheResposta from
    // returning the current one.
    d->fechado = true;
    QDialog::closeEvent(event);
}

// Writes the answer into the caller's list, whose size decides how many columns are returned: with
// 4 elements, 1 to 3 receive the first three columns. Element 0 is left alone. The others are set
// to null first, so a null in element 1 means that no row was chosen.
void WPesquisaNOVA::recolheResposta(QVariantList &varRetorno) const
{
    for (qsizetype i = 1; i < varRetorno.size(); ++i)
        varRetorno[i] = QVariant();
    if (d->fechado || ListView::rowCount(lvwTabela) == 0)
        return;
    const QTreeWidgetItem *row = lvwTabela->currentItem();
    if (!row)
        return;
    for (int e = 1; e <= 8 && e < varRetorno.size(); ++e) {
        const int c = e - 1;
        if (c >= lvwTabela->columnCount())
            break;
        // A sort column gives empty text, so its internal key does not reach the caller; the
        // element stays distinct from the null of an answer without a row.
        varRetorno[e] = isSortColumn(lvwTabela, c) ? QString() : row->text(c);
    }
}

// Runs the window and then collects the answer. The return value is always an invalid QVariant;
// the result is in varRetorno.
QVariant WPesquisaNOVA::mostra(QVariantList &varRetorno)
{
    Dialogs::exec(*this);
    recolheResposta(varRetorno);
    return {};
}

// Stores the search and does the first load without showing the window. The fields of d must be
// set first: preparaPesquisa reads the table name, and CarregarGrelha reads the rest.
void WPesquisaNOVA::Prepara(const QString &strChavePesquisa, const QString &strCampoPesquisa,
                            const QString &strLVWCampos, const QString &strTabelaBase_, const QString &strSelect_,
                            const QString &strWhereBase_, const QString &strOrder_,
                            const QList<QStringList> &strCampos_, std::shared_ptr<Connection> ConnLigacao_,
                            const QString &strFormCaption, const QVariantList &parametrosWhere)
{
    d->tabela = strTabelaBase_;
    d->select = strSelect_;
    d->where = strWhereBase_;
    d->whereParams = parametrosWhere;
    d->order = strOrder_;
    // Without a connection from the caller, the main one is used.
    d->conn = ConnLigacao_ ? std::move(ConnLigacao_) : Orbo::connPrincipal();
    preparaPesquisa(strChavePesquisa, strCampoPesquisa, strLVWCampos, strCampos_, strFormCaption);
    CarregarGrelha();
}

QVariant WPesquisaNOVA::Pesquisa(const QString &strChavePesquisa, const QString &strCampoPesquisa,
                                 const QString &strLVWCampos, const QString &strTabelaBase_,
                                 const QString &strSelect_, const QString &strWhereBase_, const QString &strOrder_,
                                 const QList<QStringList> &strCampos_, QVariantList &varRetorno,
                                 std::shared_ptr<Connection> ConnLigacao_, const QString &strFormCaption,
                                 const QVariantList &parametrosWhere)
{
    // A dry run of the lookups: the list's statement, without a key and with
    // a key on the initial field (one that names several fields is an order,
    // and the window offers its first field instead), handed over; no window.
    if (LookupEnsaio *ensaio = LookupEnsaio::emCurso()) {
        // The connection is copied here and not moved, and the call returns before a window
        // exists; the limit of 1 in the statements below is just a value to build them with.
        const std::shared_ptr<Connection> conn = ConnLigacao_ ? ConnLigacao_ : Orbo::connPrincipal();
        if (conn) {
            ensaio->regista(
                ConstroiSQL(strSelect_, strTabelaBase_, strWhereBase_, strOrder_, QString(), false, 1, *conn));
            if (!strCampoPesquisa.trimmed().isEmpty() && !strCampoPesquisa.contains(u','))
                ensaio->regista(ConstroiSQL(strSelect_, strTabelaBase_, strWhereBase_, strOrder_, strCampoPesquisa,
                                            true, 1, *conn));
        }
        // The caller sees the same result as from a window closed without a choice, so its code
        // after the lookup takes the path for no answer.
        for (qsizetype i = 1; i < varRetorno.size(); ++i)
            varRetorno[i] = QVariant();
        return {};
    }
    // The window lives on the stack: mostra copies the texts into varRetorno before it is
    // destroyed, so nothing in the answer refers to it.
    WPesquisaNOVA janela;
    janela.Prepara(strChavePesquisa, strCampoPesquisa, strLVWCampos, strTabelaBase_, strSelect_, strWhereBase_,
                   strOrder_, strCampos_, std::move(ConnLigacao_), strFormCaption, parametrosWhere);
    return janela.mostra(varRetorno);
}

QVariant WPesquisaNOVA::PesquisaLinhas(const QList<QVariantList> &linhas, const QString &strChavePesquisa,
                                       const QString &strCampoPesquisa, const QString &strLVWCampos,
                                       const QList<QStringList> &strCampos_, QVariantList &varRetorno,
                                       const QString &strFormCaption)
{
    WPesquisaNOVA janela;
    // Set before the load, as CarregarGrelha picks its source by it. The columns of each row must
    // follow the order of the fields in strCampos_ from entry 1 on, because names and values are
    // paired by position.
    janela.d->linhas = linhas;
    janela.preparaPesquisa(strChavePesquisa, strCampoPesquisa, strLVWCampos, strCampos_, strFormCaption);
    janela.CarregarGrelha();
    return janela.mostra(varRetorno);
}

} // namespace wk
