/*
 * Builds a text from clicks on large on-screen keys and hands it back to a caller that waits for
 * it. The constructor lays out the keys in twips and wires them: typing keys send their caption to
 * CarregaLetra, accent keys only store a pending accent in m_acento, and the next pass through
 * CarregaLetra uses it up. The text itself lives in txtResultado, which the computer's keyboard
 * can edit too. Teclado runs the sequence: construct, prepara, modal loop, then resposta, which
 * depends on m_fechado to tell a confirmed end from a closed one.
 */
#include "dialogs/frmTeclado.h"

#include "common/ControlosTwips.h"

#include "common/BackgroundPicture.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/LimiteDigitacao.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/PointerGuard.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace wk {

namespace {

// What the computer's keyboard may type into the result.
constexpr int kMaximoDigitado = 100;

// Keys stand every 600 twips from 120 inside their frame, in rows at these
// heights.
constexpr int kPasso = 600;
// Row 0 holds the pad's top digits in one frame and the symbols in the other, rows 1 to 3 the
// letters, and row 4 the bottom keys.
constexpr int kLinhas[] = {240, 840, 1440, 2040, 2880};

// Left edge of column i, relative to the frame: coluna(2) is 120 + 600 * 2 = 1320. Keys are 615
// wide on a step of 600, so neighbours overlap by 15 twips and share a border.
int coluna(int i)
{
    return 120 + kPasso * i;
}

// Sizes are fractional (27.75, 9.75), hence setPointSizeF rather than the integer setter.
QFont fonte(const QString &family, double points, bool bold = true)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The capital vowels a pending accent turns into accented ones.
QString acentuada(const QString &acento, const QString &letra)
{
    // Only capitals are listed, so the caller must fix the letter's case before looking it up.
    static const QMap<QString, QMap<QString, QString>> tabela = {
        {QStringLiteral("´"),
         {{"A", QStringLiteral("Á")}, {"E", QStringLiteral("É")}, {"I", QStringLiteral("Í")},
          {"O", QStringLiteral("Ó")}, {"U", QStringLiteral("Ú")}}},
        {QStringLiteral("`"),
         {{"A", QStringLiteral("À")}, {"E", QStringLiteral("È")}, {"I", QStringLiteral("Ì")},
          {"O", QStringLiteral("Ò")}, {"U", QStringLiteral("Ù")}}},
        {QStringLiteral("~"), {{"A", QStringLiteral("Ã")}, {"O", QStringLiteral("Õ")}}},
    };
    // Both lookups fall back quietly: an unknown accent gives an empty inner map, and a letter
    // without an entry comes back unchanged, so "~" with "E" gives "E".
    return tabela.value(acento).value(letra, letra);
}

} // namespace

// The customised window flags leave out the close button. Every key is a child of one of the two
// frames and is owned by it; the dialog owns the frames and the result box.
frmTeclado::frmTeclado(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmTeclado"));
    setWindowTitle(QStringLiteral("Teclado"));

    fraNumeros = new QFrame(this);
    fraNumeros->setObjectName(QStringLiteral("fraNumeros"));
    fraNumeros->setFrameShape(QFrame::Box);
    ControlosTwips::coloca(fraNumeros, 0, 0, 2055, 3615);
    fraLetras = new QFrame(this);
    fraLetras->setObjectName(QStringLiteral("fraLetras"));
    fraLetras->setFrameShape(QFrame::Box);
    ControlosTwips::coloca(fraLetras, 2160, 0, 6855, 3615);

    // The numeric pad.
    const QFont numeros = fonte(QStringLiteral("Times New Roman"), 27.75);
    const char *pad[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const QString digit = QString::fromLatin1(pad[row][col]);
            typingKey(key(fraNumeros, QStringLiteral("cmd") + digit, digit, coluna(col), kLinhas[row], 615, 615,
                          numeros));
        }
    // Spans two columns: 120 + 1215 = 1335, just past the left edge of the point key at 1320.
    typingKey(key(fraNumeros, QStringLiteral("cmd0"), QStringLiteral("0"), coluna(0), kLinhas[3], 1215, 615,
                  numeros));
    QPushButton *ponto = key(fraNumeros, QStringLiteral("cmdPonto"), QStringLiteral("."), coluna(2), kLinhas[3],
                             615, 615, numeros);
    ponto->setToolTip(QStringLiteral("Ponto"));
    typingKey(ponto);
    cmdEnter = key(fraNumeros, QStringLiteral("cmdEnter"), QStringLiteral("Enter"), 120, 2880, 1815, 615,
                   fonte(QStringLiteral("Times New Roman"), 21.75));
    connect(cmdEnter, &QPushButton::clicked, this, &frmTeclado::cmdEnter_Click);

    // The symbol row.
    const struct
    {
        // Read as UTF-8 below, because "€" does not fit in Latin-1.
        const char *name;
        const char *caption;
        double points;
    } simbolos[] = {
        {"cmdPercent", "%", 20.25}, {"cmdCardinal", "#", 20.25}, {"cmdDolar", "$", 20.25},
        {"cmdEuro", "€", 20.25},    {"cmdBarraEsq", "\\", 20.25}, {"cmdBarraDir", "/", 20.25},
        {"cmdParenEsq", "(", 18},   {"cmdParenDir", ")", 18},     {"cmdIgual", "=", 20.25},
        {"cmdMais", "+", 20.25},    {"cmdAteris", "*", 24},
    };
    // Eleven symbols fill columns 0 to 10. They are 495 high, not 615, so that they end at 240 +
    // 495 = 735, above the first letter row at 840.
    for (int i = 0; i < int(std::size(simbolos)); ++i)
        typingKey(key(fraLetras, QString::fromUtf8(simbolos[i].name), QString::fromUtf8(simbolos[i].caption),
                      coluna(i), kLinhas[0], 615, 495,
                      fonte(QStringLiteral("Times New Roman"), simbolos[i].points)));

    // The letters, each row ended by its punctuation and accent keys.
    const QFont letras = fonte(QStringLiteral("Times New Roman"), 24);
    const QStringList linhas[] = {
        {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"},
        {"A", "S", "D", "F", "G", "H", "J", "K", "L", QStringLiteral("Ç")},
        {"Z", "X", "C", "V", "B", "N", "M"},
    };
    // Letters start at kLinhas[row + 1] because row 0 belongs to the symbols. The last row has
    // seven letters, which leaves columns 7 to 9 free for the punctuation keys; column 10 takes
    // the accents.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < linhas[row].size(); ++col) {
            const QString letra = linhas[row].at(col);
            typingKey(key(fraLetras, QStringLiteral("cmd") + letra, letra, coluna(col), kLinhas[row + 1], 615,
                          615, letras));
        }
    accentKey(key(fraLetras, QStringLiteral("cmdAcentoDir"), QStringLiteral("´"), coluna(10), kLinhas[1], 615,
                  615, letras));
    accentKey(key(fraLetras, QStringLiteral("cmdTilo"), QStringLiteral("~"), coluna(10), kLinhas[2], 615, 615,
                  letras));
    QPushButton *virgula = key(fraLetras, QStringLiteral("cmdVir"), QStringLiteral(","), coluna(7), kLinhas[3],
                               615, 615, letras);
    virgula->setToolTip(QStringLiteral("Virgula"));
    typingKey(virgula);
    QPushButton *ponto1 = key(fraLetras, QStringLiteral("cmdPonto1"), QStringLiteral("."), coluna(8), kLinhas[3],
                              615, 615, letras);
    ponto1->setToolTip(QStringLiteral("Ponto"));
    typingKey(ponto1);
    typingKey(key(fraLetras, QStringLiteral("cmdMenos"), QStringLiteral("-"), coluna(9), kLinhas[3], 615, 615,
                  letras));
    accentKey(key(fraLetras, QStringLiteral("cmdAcentoEsq"), QStringLiteral("`"), coluna(10), kLinhas[3], 615,
                  615, letras));

    // The bottom row.
    cmdEspaco = key(fraLetras, QStringLiteral("cmdEspaco"), QStringLiteral("Espaço"), 120, kLinhas[4], 2655, 615,
                    fonte(QStringLiteral("Times New Roman"), 20.25));
    cmdEspaco->setToolTip(QStringLiteral("SpaceBar"));
    // CarregaLetra takes a non-const reference, so the space needs a named string. A space typed
    // after an accent key drops the accent, since no accent combines with it.
    connect(cmdEspaco, &QPushButton::clicked, this, [this] {
        QString espaco = QStringLiteral(" ");
        CarregaLetra(espaco);
    });
    cmdBack = key(fraLetras, QStringLiteral("cmdBack"), QStringLiteral("<--"), 2760, kLinhas[4], 1215, 615,
                  fonte(QStringLiteral("Courier New"), 24));
    cmdBack->setToolTip(QStringLiteral("BackSpace"));
    connect(cmdBack, &QPushButton::clicked, this, &frmTeclado::cmdBack_Click);
    chkCapsLock = key(fraLetras, QStringLiteral("chkCapsLock"), QStringLiteral(" Caps Lock"), 3960, kLinhas[4],
                      1215, 615, fonte(QStringLiteral("Courier New"), 12));
    chkCapsLock->setCheckable(true);
    chkCapsLock->setAutoFillBackground(true);
    connect(chkCapsLock, &QPushButton::toggled, this, &frmTeclado::pintaCapsLock);
    cmdTemplates = key(fraLetras, QStringLiteral("cmdTemplates"), QStringLiteral("Tabela  de Observações"), 5160,
                       kLinhas[4], 1335, 615, fonte(QStringLiteral("Times New Roman"), 9.75, false));
    connect(cmdTemplates, &QPushButton::clicked, this, &frmTeclado::cmdTemplates_Click);

    txtResultado = new QLineEdit(this);
    txtResultado->setObjectName(QStringLiteral("txtResultado"));
    txtResultado->setFont(fonte(QStringLiteral("Times New Roman"), 24, false));
    txtResultado->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    ControlosTwips::coloca(txtResultado, 0, 3720, 9015, 615);
    LimiteDigitacao::aplica(txtResultado, kMaximoDigitado);

    // The size must be fixed before the window is centred.
    setFixedSize(Twips::toPixels(9030), Twips::toPixels(4440));
    setWindowIcon(Session::instance().imgIconeAplicacao);
    EDiv::CenterForm(this);
    // The keyboard starts in capitals, the only state in which accents combine.
    chkCapsLock->setChecked(true);
    pintaCapsLock();
}

// Position is relative to the frame. The name serves both as object name and as key in m_teclas,
// so it must be unique: a repeated one would replace the earlier button in the map that tecla
// reads.
QPushButton *frmTeclado::key(QWidget *frame, const QString &name, const QString &caption, int left, int top,
                             int width, int height, const QFont &font)
{
    auto *button = new QPushButton(caption, frame);
    button->setObjectName(name);
    button->setFont(font);
    // Push buttons in a dialog are auto-default; left so, Enter on the computer's keyboard could
    // click one of these keys.
    button->setAutoDefault(false);
    ControlosTwips::coloca(button, left, top, width, height);
    m_teclas.insert(name, button);
    return button;
}

// The caption is what gets typed, so changing a key's caption changes its output. It is copied on
// each click because CarregaLetra rewrites its argument.
void frmTeclado::typingKey(QPushButton *button)
{
    connect(button, &QPushButton::clicked, this, [this, button] {
        if (button->objectName() == QLatin1String("cmdA"))
            QApplication::beep();
        QString letra = button->text();
        CarregaLetra(letra);
    });
}

// Nothing appears in the box yet. A second accent key replaces the first instead of adding to it.
void frmTeclado::accentKey(QPushButton *button)
{
    connect(button, &QPushButton::clicked, this, [this, button] { m_acento = button->text(); });
}

void frmTeclado::pintaCapsLock()
{
    QPalette palette = chkCapsLock->palette();
    // The unchecked colour comes from the application's palette, as the button's own may still
    // hold the green.
    palette.setColor(QPalette::Button, chkCapsLock->isChecked() ? QColor(0, 255, 0)
                                                               : QApplication::palette().color(QPalette::Button));
    chkCapsLock->setPalette(palette);
}

// Call it before the window is shown. Password mode changes only what is displayed; resposta still
// returns the real text.
void frmTeclado::prepara(bool blnPassword, bool blnApenasTecladoNumerico)
{
    txtResultado->setEchoMode(blnPassword ? QLineEdit::Password : QLineEdit::Normal);
    if (blnApenasTecladoNumerico) {
        // The letters frame starts at 2160, so a width of 2175 pushes it off the right edge,
        // leaving the pad and the left part of the result box. The window is centred again for its
        // new size.
        setFixedSize(Twips::toPixels(2175), Twips::toPixels(4860));
        QApplication::processEvents();
        EDiv::CenterForm(this);
    }
}

QString frmTeclado::Teclado(bool blnPassword, bool blnApenasTecladoNumerico)
{
    // A new window for each call, so no text, accent or closed mark carries over from the previous
    // one.
    frmTeclado window;
    window.prepara(blnPassword, blnApenasTecladoNumerico);
    const PointerGuard arrow(Qt::ArrowCursor);
    Dialogs::exec(window);
    return window.resposta();
}

// An empty answer is ambiguous: the caller cannot tell a closed window from "Enter" with nothing
// typed.
QString frmTeclado::resposta() const
{
    return m_fechado ? QString() : txtResultado->text();
}

// Case comes first, then the accent. With "´" pending, key A gives "Á" under caps lock; without it
// the letter is already "a", finds no entry and is typed plain. The accent is cleared either way.
void frmTeclado::CarregaLetra(QString &strLetra)
{
    strLetra = chkCapsLock->isChecked() ? strLetra.toUpper() : strLetra.toLower();
    if (!m_acento.trimmed().isEmpty())
        strLetra = acentuada(m_acento, strLetra);
    // Appends at the end wherever the cursor stood, then moves the cursor there.
    txtResultado->setText(txtResultado->text() + strLetra);
    m_acento.clear();
    txtResultado->setCursorPosition(int(txtResultado->text().size()));
    QApplication::processEvents();
    // The click may have moved the focus to the key; returning it lets the computer's keyboard go
    // on typing into the box.
    txtResultado->setFocus(Qt::OtherFocusReason);
}

// Removes the last character, not the one before the cursor; on an empty text chop does nothing.
// Passing an empty string to CarregaLetra adds nothing but restores cursor and focus, and also
// discards a pending accent.
void frmTeclado::cmdBack_Click()
{
    QString texto = txtResultado->text();
    texto.chop(1);
    txtResultado->setText(texto);
    QString nada;
    CarregaLetra(nada);
}

void frmTeclado::cmdTemplates_Click()
{
    PesquisaTabelas::instance().Observacoes_str(txtResultado, true);
}

// Ends the modal loop without passing through reject, so m_fechado stays false and resposta
// returns the text.
void frmTeclado::cmdEnter_Click()
{
    done(QDialog::Accepted);
}

void frmTeclado::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange arrives both on gaining and on losing activation; the second test keeps
    // only the loss.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        BackgroundPicture::sendToBack();
}

void frmTeclado::keyPressEvent(QKeyEvent *event)
{
    // No close box and no cancel button: Escape does not end the keyboard.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog also routes a close request for a visible window here, so closing by the window system
// gives an empty answer too.
void frmTeclado::reject()
{
    // Closed other than by "Enter": nothing is answered.
    m_fechado = true;
    QDialog::reject();
}

} // namespace wk
