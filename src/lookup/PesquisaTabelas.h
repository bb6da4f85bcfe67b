#pragma once

#include <QString>

namespace wk {

class ErrorInfo;

// The lookup class: one program-wide instance, PesquisaTabelas::instance(),
// created on first use. Its members live in files named after their group
// (PesquisaTabelasErros.cpp: the error box).
class PesquisaTabelas
{
public:
    static PesquisaTabelas &instance();

    PesquisaTabelas(const PesquisaTabelas &) = delete;
    PesquisaTabelas &operator=(const PesquisaTabelas &) = delete;

    // --- Error box (PesquisaTabelasErros.cpp) -----------------------------
    // The program-wide report of a trapped failure. When the session's
    // blnEmTransaccao is set, rolls back the main connection's open
    // transaction and clears the flag, before the box and again after it.
    // Shows the message (MensagemErros) centred in frmMsgINFORMA, titled by
    // TituloErros. Callers read nothing back.
    void Erros(long lngNumeroERRO, const QString &strDescricaoERRO, const QString &strCaptionForm,
               const QString &strOpcao);
    void Erros(const ErrorInfo &erro, const QString &strCaptionForm, const QString &strOpcao);
    // The explanation of an error number; empty for a number it does not know.
    static QString TextoErros(long lngNumeroERRO);
    // The whole message of the box for a number and its description (lines
    // separated by single carriage returns).
    static QString MensagemErros(long lngNumeroERRO, const QString &strDescricaoERRO);
    // "<caption> -> <operation>", or the caption alone for a blank operation.
    static QString TituloErros(const QString &strCaptionForm, const QString &strOpcao);
    // Makes the error box the data area's error report (called once at start-up).
    static void InstalaRelatorioErros();

private:
    PesquisaTabelas() = default;
    // Rolls back the main connection when the in-transaction flag is set.
    static void DesfazTransaccao();
};

} // namespace wk
