// Orbo: combo boxes and coded drop-downs filled from fonts and tables, the
// text of a coded entry, a picture fitted into its box, a chart's next type
// and a button renamed by the user.
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "common/SelOpta.h"
#include "common/Twips.h"
#include "data/GraficoTipo.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "platform/WaitCursor.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlIdentifier.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QPixmap>

#include <stdexcept>

namespace wk {

namespace {

const QString kFonteInicial = QStringLiteral("Times New Roman");
// The longest text Descricao_Lista gives.
constexpr int kTextoMaximo = 200;

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The names checked one by one: empty when any of them is refused.
QStringList checkedNames(const QStringList &names)
{
    QStringList checked;
    checked.reserve(names.size());
    for (const QString &name : names) {
        // One refused name voids the whole list, so no statement is built from part of the names
        // asked for. An empty input also gives an empty list, and the callers treat both alike.
        const QString ok = SqlIdentifier::checked(name);
        if (ok.isEmpty())
            return {};
        checked << ok;
    }
    return checked;
}

} // namespace

void Orbo::CarregarFontes(QComboBox *cmb_Combo)
{
    if (!cmb_Combo)
        return;
    cmb_Combo->clear();
    cmb_Combo->addItems(QFontDatabase::families());
    // In a combo that is not editable this moves the selection only if the font is in the list;
    // otherwise the selection stays where filling the list left it.
    cmb_Combo->setCurrentText(kFonteInicial);
}

QString Orbo::Descricao_Esel(const SelOpta *eselNomeESEL)
{
    if (!eselNomeESEL)
        return QString();
    return Descricao_Lista(eselNomeESEL->Lista(), eselNomeESEL->Chave());
}

// Looks up one key in a list of "key:text" entries, the form Carregar_ESEL builds. In
// "1:Sim;10:Talvez" the key "1" gives "Sim". The first match wins, case counts, and an unknown key
// gives an empty string.
QString Orbo::Descricao_Lista(const QString &eselLista, const QString &strChave)
{
    QStringList entries;
    EDiv::StripString(eselLista, QStringLiteral(";"), entries);
    // The colon belongs to the prefix so that key "1" cannot match the entry of key "10".
    const QString prefix = strChave + u':';
    for (const QString &entry : entries) {
        // The length limit is applied before the trim, so leading spaces count towards it.
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size(), kTextoMaximo).trimmed();
    }
    return QString();
}

// strCampo holds one or two column names separated by commas. strWhere_Completo and strUNION must
// bring their own WHERE and UNION words, and params fills the placeholders of both in order. The
// returned string is empty on each path, so it does not tell success from failure.
QString Orbo::Carregar_CMB(QComboBox *cmb_Combo, const QString &strCampo, const QString &strTabela,
                           Connection *Connectyys, const QString &strWhere_Completo, const QString &strUNION,
                           const QVariantList &params)
{
    if (!cmb_Combo || !Connectyys || !Connectyys->isOpen() || isBlank(strCampo) || isBlank(strTabela))
        return QString();
    QStringList named;
    EDiv::StripString(strCampo, QStringLiteral(","), named);
    const QStringList columns = checkedNames(named);
    const QString table = SqlIdentifier::checked(strTabela);
    // The names are checked before the combo is touched, so a refused name leaves its old entries
    // in place.
    if (columns.isEmpty() || table.isEmpty())
        return QString();

    // The combo is emptied and pending events are run before the query, so the user sees it empty
    // while the rows are read. Other event handlers can run at this point.
    cmb_Combo->clear();
    cmb_Combo->update();
    QCoreApplication::processEvents();

    const QString list = columns.join(QStringLiteral(", "));
    Recordset rs;
    if (!rs.open(*Connectyys,
                 QStringLiteral("SELECT DISTINCT ") + list + QStringLiteral(" FROM ") + table + u' '
                     + strWhere_Completo + u' ' + strUNION + QStringLiteral(" ORDER BY ") + list,
                 params))
        return QString();
    const QString first = rs.fieldName(0);
    const QString second = columns.size() == 2 ? rs.fieldName(1) : QString();
    while (!rs.isEOF()) {
        // A row whose first column is Null is skipped. One column gives "A", two give "A - B", and
        // three or more add no entry at all.
        if (columns.size() <= 2 && !rs.isNull(first)) {
            if (columns.size() == 1)
                cmb_Combo->addItem(rs.text(first));
            else
                cmb_Combo->addItem(rs.text(first) + QStringLiteral(" - ") + rs.text(second));
        }
        // A failed move ends the loop but keeps the entries added so far, whereas Carregar_ESEL
        // drops what it has built.
        if (!rs.moveNext())
            break;
    }
    return QString();
}

QString Orbo::Carregar_ESEL(SelOpta *eselLista, const QString &strCampoChave, QString &strCampoDescricao,
                            const QString &strTabela, Connection *Connectyys, const QString &strWhere_Completo,
                            const QVariantList &params)
{
    if (!eselLista || !Connectyys || !Connectyys->isOpen() || isBlank(strCampoChave) || isBlank(strTabela))
        return QString();
    // The caller's variable is changed too: a blank description field becomes the key field, and
    // each key then serves as its own text.
    if (isBlank(strCampoDescricao))
        strCampoDescricao = strCampoChave;
    const QStringList names = checkedNames({strCampoChave, strCampoDescricao, strTabela});
    if (names.isEmpty())
        return QString();

    // The list is emptied first and filled only after the last row, so a failing read leaves it
    // empty, not half filled.
    eselLista->setLista(QString());
    eselLista->Refresh();
    QCoreApplication::processEvents();

    Recordset rs;
    if (!rs.open(*Connectyys,
                 QStringLiteral("SELECT DISTINCT ") + names[0] + QStringLiteral(", ") + names[1]
                     + QStringLiteral(" AS CampoDescricao FROM ") + names[2] + u' ' + strWhere_Completo
                     + QStringLiteral(" ORDER BY ") + names[0],
                 params))
        return QString();
    // The description has a fixed alias, which keeps the two columns apart by name even when both
    // come from the same field.
    const QString keyField = rs.fieldName(0);
    const QString textField = QStringLiteral("CampoDescricao");
    QString built;
    while (!rs.isEOF()) {
        if (!rs.isNull(keyField)) {
            const QString key = rs.text(keyField);
            // The list's separators cannot stand in a key, which the list
            // must give back whole; in a text ";" would end the entry.
            if (!key.contains(u';') && !key.contains(u':'))
                built += key + u':' + rs.text(textField).replace(u';', u',') + u';';
        }
        if (!rs.moveNext())
            return QString();
    }
    rs.close();
    // Rows (1, "Red; blue") and (2, "Green") arrive here as "1:Red, blue;2:Green;".
    eselLista->setLista(built);
    return QString();
}

void Orbo::Imagem_Ajustrar(QLabel *ImgImagemm, long lngAltura_Max, long lngLargura_Max, long lngCentrar_Left,
                           long lngCentrar_Top)
{
    if (!ImgImagemm)
        return;
    // Unscaled, the label takes the picture's own size; scaled again, the
    // picture follows the label's.
    ImgImagemm->setScaledContents(false);
    const QPixmap picture = ImgImagemm->pixmap();
    if (!picture.isNull())
        ImgImagemm->resize(picture.deviceIndependentSize().toSize());
    ImgImagemm->setScaledContents(true);

    // The limits and offsets are in twips, so the label's pixels are converted before comparing
    // and converted back for resize and move.
    double width = Twips::fromPixels(ImgImagemm->width());
    double height = Twips::fromPixels(ImgImagemm->height());
    const WaitCursor hourglass;
    ImgImagemm->hide();
    // Two passes find the size: coarse steps of 20%, then fine steps of 1%. A width of 1000
    // against a limit of 600 goes 800, 640, 512, is raised to 614.4, then falls to 608.3, 602.2
    // and 596.2. Both sides shrink by the same factor, which keeps the proportions.
    double step = 0.2;
    for (;;) {
        // Once below a twip the picture is gone: a box of no size (or a
        // negative one) ends there instead of shrinking for ever.
        do {
            width -= step * width;
            height -= step * height;
        } while (!(width <= lngLargura_Max && height <= lngAltura_Max) && (width >= 1.0 || height >= 1.0));
        // The step still holds 0.2 only after the coarse pass, so the fine pass ends the loop
        // here.
        if (step != 0.2)
            break;
        width += 0.2 * width;
        height += 0.2 * height;
        step = 0.01;
    }
    ImgImagemm->resize(qRound(width / Twips::kPerPixel), qRound(height / Twips::kPerPixel));
    ImgImagemm->show();
    // Each axis is centred only if its offset is above zero. With a limit of 6000, a width of 4000
    // and an offset of 300, the left edge lands at 1300 twips.
    if (lngCentrar_Left > 0)
        ImgImagemm->move(qRound((lngLargura_Max / 2.0 - width / 2.0 + lngCentrar_Left) / Twips::kPerPixel),
                         ImgImagemm->y());
    if (lngCentrar_Top > 0)
        ImgImagemm->move(ImgImagemm->x(),
                         qRound((lngAltura_Max / 2.0 - height / 2.0 + lngCentrar_Top) / Twips::kPerPixel));
}

void Orbo::Grafico_MudaTipo(GraficoTipo *chkGraficco)
{
    if (!chkGraficco)
        return;
    constexpr int kUltimoTipo = 15;
    const int current = chkGraficco->tipo();
    // The last type, or a current value out of range, starts again at 0.
    int code = (current >= 0 && current < kUltimoTipo) ? current + 1 : 0;
    for (int tries = 0; tries <= kUltimoTipo; ++tries) {
        chkGraficco->setTipo(code);
        // The type is read back because the chart may not take a code; the next one is then tried.
        // Sixteen tries cover codes 0 to 15 once each, ending with the current one.
        if (chkGraficco->tipo() == code)
            return;
        code = code == kUltimoTipo ? 0 : code + 1;
    }
}

void Orbo::AlterarCaptions(QAbstractButton *cmdBotao, int intBotaoRato)
{
    constexpr int kBotaoDireito = 2;
    if (!cmdBotao || intBotaoRato != kBotaoDireito)
        return;
    QInputDialog box(cmdBotao->window());
    box.setWindowTitle(QStringLiteral("Alteração de Nomes"));
    box.setLabelText(QStringLiteral("Nome do Botão seleccionado"));
    box.setTextValue(cmdBotao->text());
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Cancelar"));
    const QString answer = Dialogs::exec(box) == QDialog::Accepted ? box.textValue() : QString();
    // Cancel and a blank name both leave the button as it was.
    if (isBlank(answer))
        return;
    cmdBotao->setText(answer);
    // The name is stored under the window's and the button's object names, so changing either
    // loses the link to it. The button already shows the new text if the exception is thrown.
    if (!SettingsStore::setValue(SettingsStore::kProgramArea, cmdBotao->window()->objectName(),
                                 cmdBotao->objectName(), answer))
        throw std::runtime_error(SettingsStore::lastError().toStdString());
}

} // namespace wk
