/*
 * Has libzint encode a text as Code 128 and build its vector form, then stretches the vector's
 * rectangles to the size asked for. The options must be set before the encoding, and the vector
 * exists only after it. The symbol belongs to a smart pointer, so each early return frees it.
 */
#include "print/layout/CodigoBarras.h"

#include <zint.h>

#include <memory>

namespace wk {

namespace {

struct LibertaSimbolo
{
    void operator()(zint_symbol *simbolo) const { ZBarcode_Delete(simbolo); }
};

} // namespace

std::vector<QRectF> CodigoBarras::Code128(const QString &codigo, double largura, double altura)
{
    if (codigo.isEmpty() || !(largura > 0) || !(altura > 0))
        return {};
    const std::unique_ptr<zint_symbol, LibertaSimbolo> simbolo(ZBarcode_Create());
    if (!simbolo)
        return {};
    simbolo->symbology = BARCODE_CODE128;
    simbolo->input_mode = UNICODE_MODE;
    simbolo->show_hrt = 0;
    simbolo->whitespace_width = 0;
    simbolo->output_options |= BARCODE_NO_QUIET_ZONES;
    const QByteArray dados = codigo.toUtf8();
    if (ZBarcode_Encode(simbolo.get(), reinterpret_cast<const unsigned char *>(dados.constData()),
                        int(dados.size())) >= ZINT_ERROR)
        return {};
    if (ZBarcode_Buffer_Vector(simbolo.get(), 0) >= ZINT_ERROR || !simbolo->vector)
        return {};
    const zint_vector &vector = *simbolo->vector;
    if (!(vector.width > 0) || !(vector.height > 0))
        return {};
    // Each axis has its own factor: a vector 200 wide asked at 50 gives 0.25, so a bar at 40 of
    // width 4 lands at 10 with width 1.
    const double escalaX = largura / vector.width;
    const double escalaY = altura / vector.height;
    std::vector<QRectF> barras;
    for (const zint_vector_rect *r = vector.rectangles; r; r = r->next)
        barras.emplace_back(r->x * escalaX, r->y * escalaY, r->width * escalaX, r->height * escalaY);
    return barras;
}

} // namespace wk
