#pragma once

#include "common/ComboNumerado.h"

namespace wk {

// The weekday drop-down: "Domingo" to "Sábado", read and written as 1 to 7
// (Dia, Sunday is 1) or by caption (dsemana, read only: writing it changes
// nothing). Its stored default is the current weekday.
class ComboSem : public ComboNumerado
{
    Q_OBJECT
public:
    explicit ComboSem(QWidget *parent = nullptr);

    QVariant Dia() const { return Numero(); }
    void setDia(const QVariant &vNewValue) { setNumero(vNewValue); }
    QVariant dsemana() const { return Legenda(); }
    void setdsemana(const QVariant &) {}

    int NumeroDeHoje() const override;
};

} // namespace wk
