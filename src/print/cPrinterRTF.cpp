// cPrinter: the rich-text memo, a formatted text (RTF) flowing in a box over
// as many pages as it needs, run by run in its own fonts and colours.
#include "print/cPrinter.h"

#include "print/PrintControl.h"
#include "print/RtfReader.h"
#include "print/WVSPrint.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace wk {

namespace {

// A stretch of the memo's plain text whose characters share their format,
// as printed (whole points, a blank font name replaced).
struct Trecho
{
    qsizetype start = 0; // from 0
    int alignment = RtfReader::Left;
    PrintFont font;
    quint32 color = 0;
};

// The log's alignment code of a paragraph alignment.
qint32 codigoExcel(int alignment)
{
    switch (alignment) {
    case RtfReader::Right: return 2;
    case RtfReader::Centred: return 1;
    default: return 0;
    }
}

bool soBrancos(const QString &text)
{
    for (const QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

} // namespace

QVariant cPrinter::PrintMemoRTF(const QString &TextRTF, float PosY, float PosX, float MaxWidth, float MaxHeight,
                                std::optional<double> LineDistance)
{
    PrintControl *vp = mvPrinter.data();
    if (!vp)
        return {};

    // The memo's plain text, paragraph breaks as carriage return and line
    // feed, and its runs. A printer drawing on a caller's control has no
    // rich text to read: its memo counts as empty.
    QString plain;
    std::vector<Trecho> trechos;
    if (m_ownPreview && m_preview) {
        RtfReader reader;
        reader.read(TextRTF);
        const QString &read = reader.text();
        // Where each character of the reader's text lands in the plain text.
        std::vector<qsizetype> position(size_t(read.size()) + 1);
        for (qsizetype i = 0; i < read.size(); ++i) {
            position[size_t(i)] = plain.size();
            if (read.at(i) == u'\n')
                plain += u'\r';
            plain += read.at(i);
        }
        position[size_t(read.size())] = plain.size();
        for (const RtfReader::Run &run : reader.runs()) {
            const RtfReader::Format &format = run.format;
            Trecho trecho;
            trecho.start = position[size_t(run.start)];
            trecho.alignment = format.alignment;
            trecho.font.name = format.fontName;
            if (trecho.font.name.trimmed().isEmpty())
                trecho.font.name = trechos.empty() ? QStringLiteral("Times New Roman") : trechos.back().font.name;
            trecho.font.size = std::nearbyint(format.pointSize);
            trecho.font.bold = format.bold;
            trecho.font.italic = format.italic;
            trecho.font.underline = format.underline;
            trecho.font.strikethrough = format.strikethrough;
            trecho.color = format.color;
            trechos.push_back(trecho);
        }
    }

    m_rtfEmCurso = true;
    if (TextRTF.isEmpty() || soBrancos(plain) || trechos.empty()) {
        m_rtfEmCurso = false;
        return ConvertTWmm(vp->currentY());
    }

    // Every step goes on past a failure of its own.
    const auto passo = [](auto &&step) {
        try {
            step();
        } catch (const std::exception &) {
        }
    };

    const double left = ConvertmmTW(PosX);
    const double top = ConvertmmTW(PosY);
    double boxHeight = 0;
    double boxWidth = 0;
    passo([&] { boxHeight = MaxHeight == 0 ? double(ConvertmmTW(mY())) : double(ConvertmmTW(MaxHeight)); });
    // Without a width the box reaches the right margin.
    passo([&] { boxWidth = MaxWidth == 0 ? vp->paperWidth() - vp->marginRight() - left : ConvertmmTW(MaxWidth); });

    passo([&] {
        vp->setCurrentX(left);
        vp->setCurrentY(top);
    });

    const double keptLeft = vp->marginLeft();
    const double keptRight = vp->marginRight();
    const double keptTop = vp->marginTop();
    const double keptBottom = vp->marginBottom();
    const quint32 keptColor = vp->textColor();
    m_rtfCorAntes = keptColor;

    passo([&] { vp->setMarginLeft(left); });
    passo([&] { vp->setMarginRight(vp->paperWidth() - left - boxWidth); });
    passo([&] { vp->setMarginTop(top); });
    passo([&] { vp->setMarginBottom(vp->paperHeight() - boxHeight - top); });
    passo([&] { vp->setIndentFirst(0); });
    m_rtfMargemEsquerda = float(vp->marginLeft());
    m_rtfMargemDireita = float(vp->marginRight());
    m_rtfMargemTopo = float(vp->marginTop());
    m_rtfMargemFundo = float(vp->marginBottom());

    if (!LineDistance) {
        passo([&] { vp->setLineSpacing(QStringLiteral("100")); });
        m_rtfLineSpacing = QStringLiteral("100");
    } else {
        passo([&] { vp->setLineSpacing(NumeroParaTexto(*LineDistance) + QStringLiteral("mm")); });
        m_rtfLineSpacing = vp->lineSpacing();
    }

    const Trecho &primeiro = trechos.front();
    passo([&] {
        RegistaItemExcel(plain, PosX, PosY, vp->currentPage(), primeiro.font.name, qint16(primeiro.font.size),
                         primeiro.font.underline, primeiro.font.bold, primeiro.font.italic,
                         codigoExcel(primeiro.alignment));
    });

    for (size_t i = 0; i < trechos.size(); ++i) {
        const Trecho &trecho = trechos[i];
        const PrintFont &font = trecho.font;
        passo([&] { PFont(font.name, font.size, font.bold, font.italic, font.underline); });
        m_rtfFont = font;
        vp->setFontStrikethrough(font.strikethrough);
        passo([&] { PColor(qint32(trecho.color)); });
        m_rtfCor = trecho.color;

        const qsizetype end = i + 1 < trechos.size() ? trechos[i + 1].start : plain.size();
        QString text = plain.mid(trecho.start, end - trecho.start);

        // A left paragraph prints justified.
        switch (trecho.alignment) {
        case RtfReader::Left: vp->setTextAlign(PrintControl::JustTop); break;
        case RtfReader::Centred: vp->setTextAlign(PrintControl::CenterTop); break;
        case RtfReader::Right: vp->setTextAlign(PrintControl::RightTop); break;
        default: break;
        }

        if (!text.isEmpty() && (text.front() == u'\r' || text.front() == u'\n'))
            text.remove(0, 1);
        if (!text.isEmpty())
            passo([&] { vp->printText(text); });
    }

    passo([&] {
        vp->setMarginLeft(keptLeft);
        vp->setMarginRight(keptRight);
        vp->setMarginTop(keptTop);
        vp->setMarginBottom(keptBottom);
        vp->setTextColor(keptColor);
    });
    m_rtfEmCurso = false;
    return ConvertTWmm(vp->currentY());
}

} // namespace wk
