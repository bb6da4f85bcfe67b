#pragma once

#include "print/LogExportExcel.h"
#include "print/PrintPage.h"

#include <QImage>
#include <QObject>
#include <QTreeWidget>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace wk {

class PrintControl;
class WVSPrint;

// The printing layer: every printed document and listing is laid out through
// it in millimetres from the top-left margin corner, on a print control
// (PrintControl, twips, 56.7 a millimetre): the control of a preview window
// the printer makes for itself, or one the caller hands to init. A document
// is one object: init, the placing operations, PNP for new pages, Show to
// number the pages and deliver the document (hand-over, e-mail, PDF file,
// preview or printer).
//
// Every text placed through r, c, L and m is also logged for the preview's
// spreadsheet export (LogExportExcel, one log file for each printer object).
//
// Failures: init reports its own and returns -1; r, L and m go on past a
// failing step; c, PFont, PColor, the measuring, the drawing, the margin and
// size members and the conversions throw to their caller (std::exception).
class cPrinter : public QObject
{
    Q_OBJECT

public:
    explicit cPrinter(QObject *parent = nullptr);
    ~cPrinter() override;
    cPrinter(const cPrinter &) = delete;
    cPrinter &operator=(const cPrinter &) = delete;

    // --- page model and lifecycle (cPrinter.cpp) --------------------------------
    // The control in use (null before init and after LimpaTudo).
    PrintControl *VSPrinter() const;
    // The line (mm from the paper's top edge) below which flowing text goes
    // on to the next page; init sets an unset or 0 value to the paper height.
    float JumpLine() const;
    void setJumpLine(double value);
    // Where (mm from the paper's top edge) a memo that runs over a page goes
    // on on the next page.
    float InicialLine() const;
    void setInicialLine(double value);
    // Whether Show stamps "Página: i / n" on every page (true by default).
    void setPrintPageNumbers(bool value);
    bool PrintPageNumbers() const;
    // The copies Show asks the printer for when it prints straight to it (1
    // by default; less counts as 1). The preview, a PDF file and e-mail make
    // one.
    void setCopias(int copias);

    // Opens a document. No control: the printer's own preview window is made
    // (caption Nome, loaded and hidden) and its control used. PrtScreen "S"
    // previews (blank becomes "S"); anything else prints straight to the
    // printer, which then must exist. 0 done; -1 after the failure has been
    // shown ("Impressão de Documentos." and its reason).
    qint32 init(PrintControl *VPrinter, const QString &Nome, qint16 MODAL, QString &PrtScreen,
                std::optional<double> POri = {}, std::optional<double> PPaper = {}, bool PhisicalPage = false,
                std::optional<double> PageHeight = {}, std::optional<double> PageWidth = {});
    qint32 init(PrintControl *VPrinter = nullptr, const QString &Nome = {}, qint16 MODAL = 0);
    // Ends, numbers and delivers the document; 0 when delivered, non-zero
    // when its delivery failed (the failure has been reported).
    qint32 Show(bool Maximize = true, qint32 ZoomMode = 4, bool EndDoc = true,
                std::optional<QString> strNomeFicheiro = {}, const QString &strEmailDestino = {},
                std::optional<QString> strAssunto = {}, std::optional<QString> strCorpoMensagem = {},
                bool SoEmail = false);

    // --- text (cPrinterTexto.cpp) -------------------------------------------------
    // Right-aligned, its box ending 1 mm left of Coluna; Linha is the box's
    // bottom edge. A Wid above 0 cuts the value to it, ending in "...".
    qint32 r(const QVariant &strToPrint, double Linha, double Coluna, std::optional<double> Wid = {},
             std::optional<double> height = {}, bool Fil = false);
    // Centred between Coluna and Coluna2 (omitted: the left margin and the
    // right margin). Throws when the value has no text (after logging it).
    qint32 c(const QVariant &strToPrint, double Linha, std::optional<double> Coluna = {},
             std::optional<double> Coluna2 = {}, std::optional<double> height = {}, bool Fil = false);

    static float ConvertmmTW(double mmToConv);
    static float ConvertTWmm(double TwToConv);

    // A new page; the page handlers run inside it.
    qint32 PNP();
    // Closes the printing progress window when it is open; false.
    bool Abort();
    // The progress and cancel check of a document being produced: false once
    // the user has pressed "&Cancelar" on the progress window.
    bool Wait();
    // The cursor, whole mm from the paper's top-left corner.
    qint32 CurX() const;
    qint32 CurY() const;
    // The usable width and height of the page, whole mm.
    qint32 mX() const;
    qint32 mY() const;

    qint32 PColor(qint32 Color = 0);

    // --- drawing (cPrinterDesenho.cpp) ----------------------------------------------
    qint32 PFill(qint32 BrushStyle = 0, qint32 PenStyle = 0, qint32 BrushColor = 16777215, qint32 PenColor = 0,
                 double PenWidth_mm = 0.1);

    qint32 PFont(std::optional<QString> Name = {}, std::optional<double> Size = {},
                 std::optional<bool> Bold = {}, std::optional<bool> Italic = {},
                 std::optional<bool> Underline = {});

    // Exp: pen width in tenths of a millimetre; the pen width in force is
    // put back afterwards.
    QVariant pBox(double y, double X, double Comprimento, double Altura, double Exp = 1, double Ang1 = 0,
                  double Ang2 = 0);
    qint32 pLine(double Y1, double x1, double Y2, double x2, double Exp = 1);
    // Keeps a picture; its index (the first is 1).
    qint16 PNewImg(const QImage &stdPicture);
    // Draws a kept picture; NImg 0 is the last one kept and is written back.
    qint32 PDrawImg(qint16 &NImg, double y, double X, std::optional<double> Width = {},
                    std::optional<double> height = {}, qint32 Align = 0, const QVariant &Shade = {});

    // --- margins and paper (cPrinter.cpp) ----------------------------------------------
    qint32 SetMargens(std::optional<double> t = {}, std::optional<double> L = {}, std::optional<double> b = {},
                      std::optional<double> r = {}, double h = 0, double f = 0);
    qint32 GetMargens(float *t = nullptr, float *L = nullptr, float *b = nullptr, float *r = nullptr,
                      float *h = nullptr, float *f = nullptr) const;
    qint32 SetPageSize(std::optional<double> height = {}, std::optional<double> Width = {});
    qint32 GetPageSize(float *height = nullptr, float *Width = nullptr) const;

    qint32 pCircle(double y, double X, double Raio = 0, double Exp = 1);

    // --- measuring (cPrinterTexto.cpp) ----------------------------------------------------
    float WidthOfString(const QString &strToSee) const;
    float HeightOfString(const QString &strToSee) const;

    // --- fitted text, digit boxes and check boxes (cPrinterAjustado.cpp) -------------
    // How much of a text fits into a hole of the given height and width
    // (whole mm), wrapped at the hole's width: cut at any character (ending
    // in "..." with PoeTresPontinhosNoFim) or, with blnNaoSeparaPalavras,
    // only between words. The part that fits; what does not goes to
    // RestoDaString (empty when all fits; by words it begins with a blank).
    // A LineDistance (mm) other than 0 sets the line spacing, which stays.
    // Margins and cursor are put back; a failure passes to the caller.
    QString FitMemoToHole(const QString &strMemo, qint32 HoleHeight, qint32 HoleWidth, QString &RestoDaString,
                          bool PoeTresPontinhosNoFim = false, bool blnNaoSeparaPalavras = false,
                          float LineDistance = 0);
    // A check box at (y, X), mm from the margin corner: its outline with
    // PrintOutLine (GrossCaixa tenths of a mm), a cross Folga mm inside it
    // when Value (GrossRisco). Brush and pen come back; the pen width stays
    // 0.1 mm. Always 0.
    qint32 PrintCheckBox(bool Value, float y, float X, float BoxHeight, float BoxWidth, bool PrintOutLine = false,
                         qint16 GrossRisco = 1, qint16 GrossCaixa = 1, float Folga = 1);
    // A text one character a box along a row of boxes WidthBuracos wide,
    // DistChar apart, each centred in its box on line sngLinha (with c).
    // Sentido "R" (either case): the last character's box ends at sngCol and
    // the others go leftwards; "L": the first box starts at sngCol and the
    // others go rightwards; anything else prints nothing. TiraSeparadores
    // removes the program's decimal and thousands separators. Always 0.
    qint32 PrintStringNosBuracos(const QString &strToPrint, float sngLinha, float sngCol, float DistChar,
                                 float WidthBuracos, const QString &Sentido = QStringLiteral("R"),
                                 bool TiraSeparadores = true);
    // A number in groups of NumDigGrupo digits counted from the right, a
    // decimals group of NumDecimais first, each group in boxes DistChar
    // apart ending at the current column: sngCol, then DistGruposDec (after
    // the decimals) or DistGrupos further left for each next group. A
    // negative number with ParentesisNeg gets "(" before its leftmost group
    // and ")" 0.5 mm left of sngCol; 0 prints nothing with FiltraZeros.
    // Always 0.
    qint32 PrintGruposNosBuracos(const QString &strToPrint, qint16 NumDigGrupo, float sngLinha, float sngCol,
                                 float DistChar, float DistGrupos, bool TiraSeparadores = false,
                                 qint16 NumDecimais = 0, float DistGruposDec = 0, bool FiltraZeros = true,
                                 bool ParentesisNeg = true);

    // A memo: with height, fitted into the box from y to y + height; without,
    // a paragraph from (X, y) (y from the paper's top edge) flowing down the
    // page and on. The vertical position after the text, whole mm (from the
    // top margin with DevolvePosYCerta, else from the paper's top edge).
    qint32 m(const QVariant &StringToPrint, double y, double X, std::optional<double> height = {},
             std::optional<double> Width = {}, std::optional<qint32> Align = {}, bool Fil = false,
             std::optional<double> LineDistance = {}, bool SetIndentFirstToZero = true,
             bool DevolvePosYCerta = false);
    // Left-aligned from Coluna; a Wid above 0 cuts the value (with "..." when
    // Pontinhos); with height as well the value is fitted into the box. A
    // valid AlignForMemo keeps the alignment code in force.
    qint32 L(const QVariant &strToPrint, double Linha, double Coluna, std::optional<double> Wid = {},
             std::optional<double> height = {}, bool Fil = false, bool Pontinhos = true,
             const QVariant &AlignForMemo = {});

    // Drops the own preview window, the control and the pictures.
    void LimpaTudo();
    // The printer init hands to the control (empty: the program's own).
    void setDeviceName(const QString &value);
    QString DeviceName() const;

    // --- the rich-text memo (cPrinterRTF.cpp) ---------------------------------------
    // A formatted memo (RTF) flowing in a box from (PosX, PosY), mm from the
    // paper's top-left corner, MaxWidth wide (0: to the right margin) and
    // MaxHeight high on each page (0: the usable height), run by run in its
    // fonts, colours and paragraph alignments (left printed justified), on
    // as many pages as it needs: on each next page it goes on at InicialLine.
    // LineDistance (mm) between lines, single spacing when omitted. The
    // cursor's vertical position after the memo, mm from the paper's top
    // edge (as it was when nothing is printed: a blank memo, or a printer
    // drawing on a caller's control); an empty value before init.
    QVariant PrintMemoRTF(const QString &TextRTF, float PosY, float PosX, float MaxWidth = 0, float MaxHeight = 0,
                          std::optional<double> LineDistance = {});

    // --- hand-over (cPrinterEntrega.cpp) --------------------------------------------
    // Marks the document for the hand-over to the data-exchange export, which
    // Show then does.
    void ListagemToTCN(const QString &strTipoTransac, const QString &strCodigoEntidade,
                       const QString &strTipoDocumento, const QString &strNumDocumento,
                       const QString &strGDataDocumento, const QString &strTexto = {}, const QString &strCliFor = {},
                       bool blnModuloVendedores = false, QTreeWidget *LVW_Lista = nullptr,
                       const QString &strCodigoEntidade_TCN = {}, bool blnMostaFormExporta = true);

    // --- the spreadsheet log (cPrinterExcel.cpp) ---------------------------------------
    // The log's file; empty before init.
    QString GetFilenameExportExcel() const;

    // The own preview window (null when the printer draws on a caller's
    // control, or after it was unloaded).
    WVSPrint *previewWindow() const;
    // The spreadsheet log in memory.
    const LogExportExcel &exportLog() const;

Q_SIGNALS:
    // Page events: the number of the page concerned (what a listener writes
    // back is not read).
    void PageBegin(int &page);
    void PageEnd(int &page);

private:
    // Page handlers (cPrinter.cpp), on the control's events.
    void onNewLine();
    void onPageStart();
    void onPageEnd();
    void onEndDoc();
    void connectControl();
    PrintControl &control() const;
    void unloadOwnPreview();

    // Text helpers (cPrinterTexto.cpp).
    QString CortaTextoLargura(const QString &text, double maxWidth, bool dots) const;
    static QString NumeroParaTexto(double amount);
    void registaTexto(const QVariant &value, double posX, double posY, int alignment);

    // The spreadsheet log (cPrinterExcel.cpp).
    void IniciaExportExcel();
    void RegistaItemExcel(const QVariant &value, float PosX, float PosY, qint32 page, const QString &FontName,
                          qint16 FontSize, bool FontUnderline, bool FontBold, bool FontItalic, qint32 Alignment);
    void GravaExportExcel();
    static QString TipoDadoExcel(const QVariant &value, qint16 alignment);
    static bool ValidaData(const QVariant &value);

    // Show's endings of cPrinterEntrega.cpp: 0 delivered, else failed (the
    // failure has been shown).
    qint32 EnviaListagemTCN(const QString &nomeDocumento);
    qint32 EnviaListagemEmail(const QString &destino, const QString &nomeFicheiro);

    // The spreadsheet log.
    LogExportExcel m_log;
    // Hand-over.
    bool m_entregaTCN = false;
    QString m_tcnTipoTransac;
    QString m_tcnCodigoEntidade;
    QString m_tcnTipoDocumento;
    QString m_tcnNumDocumento;
    QString m_tcnGDataDocumento;
    QString m_tcnTexto;
    QString m_tcnCliFor;
    bool m_tcnModuloVendedores = false;
    QPointer<QTreeWidget> m_tcnLista;
    QString m_tcnCodigoEntidadeTCN;
    bool m_tcnMostraFormExporta = true;
    // Rich-text memo (written by PrintMemoRTF while a memo is printed).
    QString m_rtfLineSpacing;
    double m_inicialLine = 0; // twips
    bool m_rtfEmCurso = false;
    quint32 m_rtfCorAntes = 0;
    quint32 m_rtfCor = 0;
    float m_rtfMargemEsquerda = 0;
    float m_rtfMargemDireita = 0;
    float m_rtfMargemTopo = 0;
    float m_rtfMargemFundo = 0;
    PrintFont m_rtfFont{.name = {}, .size = 0}; // the current run's (whole points)

    QString m_deviceName;
    std::vector<QImage> m_pictures{QImage()};
    QString m_docName;
    bool m_ownPreview = false;
    qint16 m_modal = 0;
    qint32 m_baseLeftMargin = 0; // twips
    // Word-wrapped memo (m's paragraph form).
    qint32 m_memoColumn = 0; // twips
    bool m_memoEmCurso = false;
    double m_jumpLine = 0; // twips
    bool m_inPageEnd = false;
    // The flowing text's font kept by a forced page break.
    std::optional<PrintFont> m_savedFont;
    QPointer<WVSPrint> m_preview;
    bool m_printPageNumbers = true;
    int m_copias = 1;
    bool m_previewFlag = false;
    QPointer<PrintControl> mvPrinter;
};

} // namespace wk
