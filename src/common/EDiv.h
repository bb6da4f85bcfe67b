#pragma once

#include "platform/Money.h"
#include "common/SqlStatement.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <vector>

class QAbstractItemView;
class QLabel;
class QWidget;

namespace wk {

class BlobField;
class Connection;

// The program's helper class: one program-wide instance, EDiv::instance(),
// created on first use. The scrambles live in EDivScrambles.cpp.
class EDiv
{
public:
    static EDiv &instance();

    EDiv(const EDiv &) = delete;
    EDiv &operator=(const EDiv &) = delete;

    // --- Text scrambles -------------------------------------------------
    // The old scramble: every byte of the text's Windows-1252 form
    // complemented and its two halves of four bits exchanged, one character a
    // byte again. Keyless, shared with the family's other programs, its own
    // inverse: Decrypt is the same transformation.
    QString Encrypt(const QString &Frase) const;
    QString Decrypt(const QString &Frase) const;

    // The new form: the stored-password cipher's upper-case hexadecimal text
    // under the installation key CifraNovaChave(), as the data-exchange
    // service reads it. Each call uses a fresh cipher instance.
    QString Encrypt_Novo(const QString &Conteudo) const;
    QString Decrypt_Novo(const QString &Conteudo) const;

    // The installation key of the new form: settings store, program area,
    // section "Cifras", value "CifraNovaChave"; "lumarodivex734019" when
    // unset. It must match the data-exchange service's and the other programs
    // that write the queue.
    static const QString kSettingsSection;
    static const QString kExchangeKeyName;
    static QString CifraNovaChave();

    // --- Code padding, dates and number text (EDivText.cpp, EDivDates.cpp) ---
    // Pads a code or number to `Nchar` characters with the first character of
    // `Caracter` ("0" when empty), on the left unless blnZerarEsquerda is
    // false. The text is trimmed and never cut: a longer text raises the
    // caller's `Nchar` to its length. An empty `Caracter` becomes "0" in the
    // caller's variable too.
    static QString Zerar(const QString &Texto, int &Nchar, QString &Caracter,
                         bool blnZerarEsquerda = true);
    static QString Zerar(const QString &Texto, int &Nchar, const QString &Caracter = QString(),
                         bool blnZerarEsquerda = true);
    // For a fixed width ("Zerar(code, 5)"): nothing to write back.
    static QString Zerar(const QString &Texto, int &&Nchar, const QString &Caracter = QString(),
                         bool blnZerarEsquerda = true);

    // "dd-mm-yyyy" and "yyyy-mm-dd" of a date text in either form (day-first
    // with "-" or "/"; a time part is ignored). Empty stays empty; a text that
    // is no date comes back unchanged.
    static QString GData(const QString &mdata);
    static QString PData(const QString &mdata);

    // An amount in a fixed-width field of 8 (MCompRet 1), 14 (2) or 18 (3)
    // characters, left- (Align 1) or right-justified (Align 2), NumDec
    // decimals (0 to 6), the integer digits grouped with SMil and SDec as the
    // decimal mark; a longer text keeps its leftmost characters. Blank
    // separators take the session's strSeparadorMilhares and
    // strSeparadorDecimal; Align 0 becomes 1, MCompRet 0 becomes 3, NumDec is
    // clamped, and all of these are written back into the caller's variables.
    // Any other MCompRet gives an empty text.
    static QString FDNum(Money Numero, int &NumDec, int &Align, int &MCompRet, QString &SMil,
                         QString &SDec);
    static QString FDNum(Money Numero, int &NumDec, int Align = 0, int MCompRet = 0,
                         const QString &SMil = QString(), const QString &SDec = QString());
    static QString FDNum(Money Numero, int &&NumDec, int Align = 0, int MCompRet = 0,
                         const QString &SMil = QString(), const QString &SDec = QString());
    // FDNum's text before it is placed in its field: the whole amount, never
    // cut (NumDec clamped to 0 to 6, the separators as given).
    static QString FDNumTexto(Money Numero, int NumDec, const QString &SMil, const QString &SDec);
    // The same with its own defaults: NumDec 0 to 4, an empty SMil is ",", an
    // empty SDec is "$", no session separators, and no default alignment or
    // width (MCompRet 0 gives an empty text).
    static QString FDNum_SEG(Money Numero, int NumDec, int &Align, int &MCompRet, QString &SMil,
                             QString &SDec);
    static QString FDNum_SEG(Money Numero, int NumDec, int Align = 0, int MCompRet = 0,
                             const QString &SMil = QString(), const QString &SDec = QString());

    // The amount in Portuguese words with its currency's names, as cheques and
    // the documents' amount-in-words fields print it ("Vinte e Cinco Euros e
    // Trinta e Cinco Cêntimos"): the euro words for strCambioEuro, the escudo
    // words for an empty Cambio or strCambioDefeito (euro wins when a code is
    // both), no currency words for any other code. Rounded half away from zero
    // to cents. A negative amount, or one that rounds to 1,000,000,000.00 or
    // more, throws std::out_of_range.
    static QString Extenso(Money Var0, const QString &Cambio = QString());

    // The amount as a number literal for SQL text and stored keys: shortest
    // form, "." as decimal mark, no grouping ("1234.5", "-0.25", "12").
    static QString CurToSQL(Money curValue);
    // Rounded half away from zero to NumCasas decimals (0 to 4); any other
    // count shows "O Número de casas Decimais tem que ser  entre (0 e 4)" and
    // gives 0. Comp (the width of the old format pattern) has no effect. A
    // result beyond the amount range throws MoneyOverflow to the caller.
    static Money Arredonda(Money Num, int NumCasas, int Comp = 0);
    // Rounded to whole units, then to tens: toward zero for UpDown <= 0,
    // away from zero to the next ten above the value cut to tens otherwise.
    // Throws MoneyOverflow as Arredonda does.
    static Money ArredondaDez(Money Numero, int UpDown);

    // Month 1 to 12 ("Jan" or "Janeiro"); any other index gives the number
    // followed by " - Não Defenido".
    static QString Meses(int Index, bool Completo = false);
    // The full month name from the instance's table; a month outside 1 to 12
    // throws std::out_of_range.
    QString MesesStr(int Mes) const;
    // Weekday 1 to 7, Sunday first ("Dom" or "Domingo").
    static QString Dias(int Index, bool Completo = false);
    // Hour times 60 plus minute of a date-time or time value (a QDateTime,
    // QTime or a text such as "14:30" or "2024-03-05 14:30:00"). A value that
    // reads as no time throws std::invalid_argument.
    static long DataToMinutes(const QVariant &mdata);
    static int BoolToInt(bool MValor);
    // 1 is true, 0 false; any other value shows "Esta Função só deve ser
    // utilizada com valores de 1 e 0" and gives false.
    static bool IntToBool(int MValor);
    // Value2 when Value1 is the database null, else Value1.
    static QVariant IsNulo(const QVariant &Value1, const QVariant &Value2);

    // --- Colours (0x00BBGGRR) ---------------------------------------------
    static constexpr long VERDE_ESCURO() { return 0x008000; }
    static constexpr long MAGNENTA() { return 0xFF00FF; }
    static constexpr long CINZENTO() { return 0xC0C0C0; }
    static constexpr long BRANCO() { return 0xFFFFFF; }
    static constexpr long PRETO() { return 0x000000; }
    static constexpr long AMARELO() { return 0x00FFFF; }
    static constexpr long VERMELHO() { return 0x0000FF; }
    static constexpr long VERDE() { return 0x00FF00; }
    static constexpr long AZUL() { return 0xC00000; }
    // The same value as a QColor.
    static QColor toColor(long colour);

    // --- Keyboard, focus and window conventions (EDivKeys.cpp) -------------
    // A form's key preview: an apostrophe (39) becomes a grave accent (96);
    // tilde, circumflex, grave, acute and diaeresis are dropped (0); Enter and
    // Escape in a control tagged exactly "1" move the focus to the next or
    // previous control and are dropped. Controls carry their tag in the
    // dynamic property "Tag" (KeyPreview installs all this on a form).
    static void ControlEnter(int &KeyAscii, const QString &Tag);
    // Gives the focus to an edit box and selects its whole text.
    static void Sel(QWidget *hWnd);
    // Full-row selection in a list view.
    static void RowListview(QAbstractItemView *hWnd);
    // Queues the press and release of a Windows virtual key (0 to 255) to the
    // focused control; any other code throws std::out_of_range.
    static void MandaTeclas(int Key);
    // Centres the window on the screen, or on ParentForm (taking the parent's
    // top or left when the window is taller or wider than the parent).
    static void CenterForm(QWidget *FormX, QWidget *ParentForm = nullptr);
    // Moves the window to its stored place (settings store, program area,
    // section = the window's object name, values "X" and "Y" in twips,
    // default 0) and keeps it above other windows.
    static void FormAlwaysOnTop(QWidget *mForm);
    // Enables or disables the direct children of fraFrame inside frmForm,
    // except those tagged "0".
    static void EnableFrame(QWidget *frmForm, QWidget *fraFrame, bool blnValue);
    // Whether the program runs in its development environment: never, in a
    // build of the program.
    static bool ISDesign();
    // Holds the thread for NSec seconds without handling window messages.
    // With a hook set (setEsperaHook), the hook is called with NSec in place
    // of the wait; an empty hook restores the wait.
    static void Espera(int NSec);
    using EsperaHook = std::function<void(int NSec)>;
    static void setEsperaHook(EsperaHook hook);
    // Changing the desktop's display resolution is not done by this program:
    // the call does nothing (no routine calls it).
    static void MudaResolucao(long Comprimento, long Altura);
    // The e-mail recipient picker: the chosen addresses joined with ", ", or
    // an empty text. Until the picker is installed (setRecipientPicker) there
    // is no picker and the result is empty.
    static QString BrowseForOutLookContacts(bool blnTabelaCliFor);
    using RecipientPicker = std::function<QString(bool blnTabelaCliFor)>;
    static void setRecipientPicker(RecipientPicker picker);

    // --- Option dialog (EDivDialogs.cpp) ------------------------------------
    // Shows Titulo and the options in the option-list window WAlert1 and
    // returns the chosen option (1 to n) or 0 when the user cancels.
    int Alert(const QString &Titulo, const QVariantList &Opcoes);

    // --- Text lists and conversions (EDivLists.cpp) -------------------------
    // Blanks are the space character only: trimming removes leading and
    // trailing spaces and nothing else.
    //
    // Cuts SString at every occurrence of sChar without its surrounding
    // blanks (so "\r\n", "];" and "§" are used whole); the pieces, trimmed,
    // replace ARR, empty pieces included ("a;;b;" gives a, "", b, ""). Without
    // an occurrence ARR is the whole text trimmed. A separator that is blank
    // never occurs. Always true.
    static bool StripString(const QString &SString, const QString &sChar, QStringList &ARR);
    // Cuts StringToStrip into its non-empty pieces at Character (used as it
    // is, blanks included), untrimmed. A blank text gives one empty element
    // and false; an empty Character leaves the text whole.
    static bool FastStripString(const QString &StringToStrip, const QString &Character,
                                QStringList &aReturn);
    // Carriage returns and line feeds become blanks; the result is trimmed.
    static QString StripVBCRLFString(const QString &xString);
    // The text of Chave in a coded list "K:Text;K:Text;" (keys compared
    // without regard to case); empty when the key is missing. Text after the
    // last ";" is no entry. An entry without ":" met before the key throws
    // std::invalid_argument.
    static QString eselChave(const QString &Chave, const QString &Lista);
    // Bubble sort in place, ascending for ordType 1 and descending otherwise;
    // equal elements keep their order. Numbers compare by value, texts by
    // character code.
    static void SortArray(QVariantList &aArray, long ordType);
    // The text cut before its first NUL (written back into the caller's
    // variable), then trimmed.
    static QString TiraNulos(QString &texto);
    // A NUL-padded name field of Windows-1252 bytes as its text.
    static QString BytesParaTexto(const QByteArray &bytes);
    // A binary-digit text ("101") as a number; every character other than
    // "1" counts as 0. A value above 32767 throws std::overflow_error.
    static short BinToDec(const QString &Binario);
    // The binary digits of Num, at least 8 ("00000101"); 0 and negative
    // numbers give "00000000". A positive Num is left at 0.
    static QString DecToBin(short &Num);
    // Complements every digit and swaps the two halves of the first 8
    // characters ("01000001" gives "11101011"); characters after the eighth
    // are dropped.
    static QString InverteBin(const QString &Bin);
    // Splits a command line at blanks into Argv (arguments from index 1;
    // index 0 stays empty) and sets Argc. The character after a blank is never
    // itself a separator: "a  b" gives "a", " b" and an empty third argument.
    static void GetArg(const QString &MCommand, QStringList &Argv, short &Argc);

    // --- SQL statement builders and files in fields (EDivSql.cpp) -----------
    // ACampos and AValores are read from element 1 to their ends (element 0
    // is not used), each to its own end. A value becomes a bound parameter:
    // numbers and Money as they are, a bool as the 16-bit -1 or 0 (written
    // back into the caller's list), a date as its short-date text
    // ("dd-mm-yyyy", "dd-mm-yyyy hh:mm:ss" with a time), text unchanged.
    // InsertSQL leaves any other value out of its value list (the server then
    // refuses the statement); UpdateSQL binds a null or empty value as Null
    // and throws std::invalid_argument for any other.
    static SqlStatement InsertSQL(const QString &Tabela, const QStringList &ACampos, QVariantList &AValores);
    // "UPDATE Tabela SET c1=?,c2=? " followed by sWhere as passed (the
    // caller writes the whole clause, "WHERE" included; values in it are
    // bound with whereParams, appended after the values).
    static SqlStatement UpdateSQL(const QString &Tabela, const QStringList &ACampos, QVariantList &AValores,
                                  const QString &sWhere, const QVariantList &whereParams = {});
    // The field strField of the first row of strSQL (values bound to its
    // "?" markers): an invalid QVariant when there is no row, a null one
    // (std::nullptr_t) when anything fails. Lets window messages run first.
    static QVariant GetFieldValue(Connection &ConnTEMP, const QString &strSQL, const QString &strField,
                                  const QVariantList &params = {});
    // Loads the picture kept in strField of strTable under the condition
    // sqlWHERE (" ID=?", values in params) into the label, through a work
    // file written in chunks of 2048 bytes: a temporary file of its own
    // (0600) in the user's private temporary folder
    // (PrivateFiles::temporaryFolder), removed once the picture is read.
    // With no row the label is left without a picture; any failure
    // (no private folder included) leaves it as it was.
    static void GetImagemFromTable(QLabel *ctrlPicture, Connection &ConnDB, const QString &strTable,
                                   const QString &strField, const QString &sqlWHERE,
                                   const QVariantList &params = {});
    // Tests: called with the work file's path once the picture is written
    // and before it is read and removed; an empty function for none.
    static void setPictureWorkFileWatcher(std::function<void(const QString &path)> watcher);
    // Writes the field's content to FName, replacing the file: text as
    // Windows-1252 bytes, binary unchanged; a field of another type leaves
    // the file as it was (created empty when missing). Without FieldSize the
    // field is read in chunks of 16384 until it gives no more; a FieldSize
    // above Threshold is read in such chunks, anything else in one piece.
    // Failures throw FileFieldError.
    static void BlobToFile(BlobField &fld, const QString &FName, qint64 FieldSize = -1,
                           qint64 Threshold = kBlobThreshold);
    // Sets the field to the content of FName: in appended chunks of 16384
    // when the file is longer than Threshold, else in one piece. A field of
    // another type is left alone. A missing file throws FileFieldError
    // (number 53). The caller saves the row.
    static void FileToBlob(const QString &FName, BlobField &fld, qint64 Threshold = kBlobThreshold);
    static constexpr qint64 kBlobThreshold = 1048576;
    static constexpr qint64 kBlobChunk = 16384;
    // The name with each of \ / : * ? " < > | replaced by a blank.
    static QString CheckFileName(const QString &FileName);
    // Deletes the file, read-only or not; every failure is ignored.
    static void DeleteTempFile(const QString &FileName);

    // --- Printer settings and cheques (EDivCheques.cpp; the printing in
    //     src/print/EDivImpressora.cpp, so callers link wk_print) -----------
    // The paper sizes a printer can be set to, a coded list keyed by their
    // printer paper codes: "9:A4 210x297mm;40:Letter 8.5x12;1:Letter
    // 8.5x11;3:Tabloid 11x17;11:A5 148x210;256:Definido;".
    static QString FillListaPrinterPaperSize();
    // The default paper of the installed printer szPrinterName, as its
    // printer paper code (the list's codes: 9 A4, 1 Letter, ...); a printer
    // that is not installed gives false and PaperSize 0. hdc is not used.
    static bool GetPrinterSettings(const QString &szPrinterName, long hdc, short &PaperSize);

    // What a cheque print places: a text at (x, y), millimetres from the
    // page's top-left corner, on page 1, 2, ... (one page a copy).
    struct ItemCheque
    {
        QString texto;
        double x = 0;
        double y = 0;
        int pagina = 1;
        bool operator==(const ItemCheque &) const = default;
    };
    // The cheque's contents and where each goes (ImpCheques' arguments).
    struct Cheque
    {
        Money SValor;
        long xValor = 0, yValor = 0;
        QString sLocEmi;
        long xLocEmi = 0, yLocEmi = 0;
        QString sData;
        QString xData, yData;
        long xExtenso = 0, yExtenso = 0;
        QString sOrdem;
        long xOrdem = 0, yOrdem = 0;
        short nVias = 1;
    };
    // A cheque's amount in words split into its two lines: whole on the first
    // when it has 48 characters or fewer; else cut after the last blank among
    // the first 48 (the first line keeps it), or all on the second line when
    // there is none.
    static QStringList LinhasExtensoCheque(const QString &palavras);
    // The items of every copy, in printing order: the amount (FDNum, 2
    // decimals, right-aligned in 14 characters, "," grouping, the default
    // decimal mark), the place of issue, the date ("d   m  yyyy"), the payee,
    // the two lines of the amount in words in the company's own currency
    // (Extenso with strCambioDefeito, trimmed; the second line 5 mm below the
    // first). A date that
    // reads as none, or an xData/yData that is no number ("." decimal mark),
    // throws std::invalid_argument; an amount refused by Extenso throws
    // std::out_of_range. No copies (nVias below 1): no items.
    static std::vector<ItemCheque> ItensCheque(const Cheque &cheque);
    // Prints the cheque on the program's printer (the user's own, else the
    // CUPS default), on a page Alt_cm by Comp_cm, each copy on its page, in
    // the font given. Nothing is printed when the items cannot be made (the
    // exceptions above reach the caller); a printer that refuses the job
    // throws std::runtime_error with its reason.
    static void ImpCheques(float Alt_cm, float Comp_cm, Money SValor, long xValor, long yValor,
                           const QString &sLocEmi, long xLocEmi, long yLocEmi, const QString &sData,
                           const QString &xData, const QString &yData, long xExtenso, long yExtenso,
                           const QString &sOrdem = QString(), long xOrdem = 0, long yOrdem = 0, short nVias = 1,
                           const QString &NFont = QStringLiteral("Courier new"), bool FBold = false,
                           short FSize = 10);

private:
    EDiv() = default;

    // The twelve full month names, read by MesesStr.
    const QStringList m_meses = {
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
};

} // namespace wk
