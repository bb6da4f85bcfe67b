#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace wk {

// The layouts of the exchange record's lines: the document header, the
// message and time-stamped prefixes, the detail line and the totals line,
// and the writer of a line from a layout and its values.
class LayoutRegistoTCN
{
public:
    LayoutRegistoTCN() = delete;

    // One field of a line: its name, first position (1 for the line's first
    // character), width and alignment: 'E', 'D', or '-' for a field written
    // as it is (the transaction code) or, without a value, as `fixo` or blanks.
    struct Campo
    {
        const char *nome;
        int inicio;
        int largura;
        char alinhamento;
        const char *fixo = nullptr;
    };

    // The document header line, 37 fields (the long form, 1161 characters).
    // The short form ends after field 33 (697), the salesmen's client order
    // after field 32 (683).
    static const QList<Campo> &LayoutCabecalho();
    static constexpr int kCamposCabecalhoLongo = 37;
    static constexpr int kCamposCabecalhoCurto = 33;
    static constexpr int kCamposCabecalhoVendedores = 32;
    // The message prefix (44 characters) and the time-stamped prefix (44).
    static const QList<Campo> &LayoutPrefixoMensagem();
    static const QList<Campo> &LayoutPrefixoHora();
    // The detail line, 39 fields, 685 characters.
    static const QList<Campo> &LayoutLinhaDetalhe();
    // The totals line: "TOTAIS$$$$" and four amounts (90 characters), with
    // `gruposIva` the four VAT groups after them (278).
    static const QList<Campo> &LayoutTotais(bool gruposIva);
    // The characters of the first `campos` fields of a layout (all of them
    // by default).
    static int Comprimento(const QList<Campo> &layout, int campos = -1);
    // The first `campos` fields of a layout (all by default), each value
    // taken by its field's name from `valores` (a missing one is Null) and
    // laid out by CampoRegistoTCN::FormataCampo_str; the cleaned texts of "E"
    // fields are handed back in `valores`. Throws CampoRegistoError as the
    // formatter.
    static QString FormataLinha_str(const QList<Campo> &layout, QVariantMap &valores, int campos = -1);

    static const QString kMarcaTotais; // "TOTAIS$$$$"
    static const QString kFimLinha;    // CR LF
};

} // namespace wk
