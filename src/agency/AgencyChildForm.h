#pragma once

#include <functional>

class QWidget;

namespace wk {

class ErrorInfo;

// What every working form of the agency does as a child of the main window:
// it takes the program icon, moves to the top-left corner of the main
// window's workspace, and from then on sends the background picture
// (frmImagem) behind the other windows whenever it stops being the active
// child. A form that is not (yet) inside a workspace frame only takes the
// icon and places itself at 0, 0.
class AgencyChildForm
{
public:
    // All of it, when the form loads.
    static void Coloca(QWidget &form);
    // The icon (when asked) and the place.
    static void Posiciona(QWidget &form, bool icone = true);
    // Runs aoDesactivar whenever the form's workspace frame stops being the
    // active child (nothing for a form without a frame).
    static void LigaDesactivacao(QWidget &form, std::function<void()> aoDesactivar);
    // Gives a form the 8-point font its layout in twips is drawn for, so
    // captions fit their places whatever the desktop's font size.
    static void LetraDesenhada(QWidget &form);
    // The critical box of a save that failed: "Ocurreu um Erro ao tentar
    // gravar este registo" and, on the next line, the cause.
    static void ErroGravacao(const ErrorInfo &erro);
};

} // namespace wk
