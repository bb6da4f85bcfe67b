// The hotel lookups: the establishment's departments, sub-departments,
// services and products, rooms and price lists, and the guests with their
// reference tables and the reservation tables. Each is a plain code table
// read on connPrincipal, the typed code zero-filled to the member's width.
#include "lookup/PesquisaTabelasHotel.h"

#include "lookup/PesquisaTabelas.h"

namespace wk {

namespace {

// A hotel code table: its member name, table, code width, the select text of
// the search window and the not-found message.
LookupSpec hotel(const char *nome, const char *tabela, int largura, const char *select, const char *mensagem)
{
    // membro fills in what the hotel tables have in common with the other code tables, and only
    // the width varies between them. The message is decoded as UTF-8 because texts such as Hóspede
    // Inexistente hold accented letters, while the names are plain ASCII.
    LookupSpec s = LookupSpec::membro(QString::fromLatin1(nome), QString::fromLatin1(tabela),
                                      LookupSpec::CodeRule::ZeroFill, largura, QString::fromUtf8(mensagem));
    // Replaces the select text after membro has built the spec, so this line has to come second.
    // The table is thus named twice, once in tabela and once inside select; if only one of them is
    // changed, the search window lists one table while the code is checked against another.
    s.selectCabeca = QString::fromLatin1(select);
    return s;
}
} // namespace

// --- The hotel's establishment ----------------------------------------------------

void PesquisaTabelasHotel::Hotel_Departamentos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                               const QString &strSQL_Adicional, const QString &strDefault_Label,
                                               const QVariantList &parametrosAdicional)
{
    // PesquisaPadrao belongs to PesquisaTabelas, so this class goes through its single instance
    // and holds no lookup logic itself. With width 3, a typed 7 is looked up as 007.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_Departamentos", "HotelTabDepartamentos", 3,
            "Select Codigo,Descricao from HotelTabDepartamentos  With (NoLock) ", "Departamento Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

// Shortcut for fields that need neither an extra condition nor the state of the browse flag after
// the search.
void PesquisaTabelasHotel::Hotel_Departamentos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // The full overload takes the flag by non-const reference, so a literal true would not
    // compile.
    bool browse = true;
    // The arguments after browse come from the defaults of the full overload. Passing browse also
    // keeps the call from resolving to this same two-argument method.
    Hotel_Departamentos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasHotel::Hotel_SubDepartamentos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                  const QVariantList &parametrosAdicional)
{
    // The department is not consulted: a sub-department is found by its own code alone. A form
    // that wants only those of one department has to say so in strSQL_Adicional.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_SubDepartamentos", "HotelTabSubDepartamentos", 3,
            "Select Codigo,Descricao from HotelTabSubDepartamentos  With (NoLock) ", "Sub-Departamento Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasHotel::Hotel_SubDepartamentos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // Set afresh at each call, so browsing starts switched on whatever happened in the search
    // before.
    bool browse = true;
    Hotel_SubDepartamentos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasHotel::Hotel_ServicosProdutos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                  const QVariantList &parametrosAdicional)
{
    // Services and products share one table and one run of codes, 6 wide: 125 is looked up as
    // 000125. The message names both because a missing code could have been meant as either.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_ServicosProdutos", "HotelTabServicosProdutos", 6,
            "Select Codigo,Descricao from HotelTabServicosProdutos  With (NoLock) ", "Serviço / Produto Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasHotel::Hotel_ServicosProdutos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Hotel_ServicosProdutos(TXTtext, lblLabel, browse);
}

void PesquisaTabelasHotel::Hotel_Quartos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                         const QString &strSQL_Adicional, const QString &strDefault_Label,
                                         const QVariantList &parametrosAdicional)
{
    // Room codes are 4 wide, so room 12 is looked up as 0012. A table filled with unpadded room
    // numbers would give the not-found message for rooms that exist.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_Quartos", "HotelTabQuartos", 4, "Select Codigo,Descricao from HotelTabQuartos  With (NoLock) ",
            "Alojamento / Quarto Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasHotel::Hotel_Quartos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    // A change made to this flag during the search ends with the method; a form that reacts to it
    // has to call the full overload with its own variable.
    bool browse = true;
    Hotel_Quartos(TXTtext, lblLabel, browse);
}

// --- Guests and reservations ----------------------------------------------------

void PesquisaTabelasHotel::Hotel_EstadoCivil(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                             const QString &strSQL_Adicional, const QString &strDefault_Label,
                                             const QVariantList &parametrosAdicional)
{
    // The select text names Codigo and Descricao outright, so a table used with this helper needs
    // both columns under those names.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_EstadoCivil", "HotelTabEstadoCivil", 3,
            "Select Codigo,Descricao from HotelTabEstadoCivil  With (NoLock) ", "Estado Civil Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasHotel::Hotel_EstadoCivil(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Hotel_EstadoCivil(TXTtext, lblLabel, browse);
}

void PesquisaTabelasHotel::Hotel_TiposID(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                         const QString &strSQL_Adicional, const QString &strDefault_Label,
                                         const QVariantList &parametrosAdicional)
{
    // The ó, ã and ç of messages like this one are the reason the helper decodes them as UTF-8;
    // the source file has to be saved in that encoding as well.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_TiposID", "HotelTabTiposID", 3, "Select Codigo,Descricao from HotelTabTiposID  With (NoLock) ",
            "Tipo de Identificação Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasHotel::Hotel_TiposID(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Hotel_TiposID(TXTtext, lblLabel, browse);
}

void PesquisaTabelasHotel::Hotel_Idiomas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                         const QString &strSQL_Adicional, const QString &strDefault_Label,
                                         const QVariantList &parametrosAdicional)
{
    // The message holds two blanks between its words.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_Idiomas", "HotelTabIdiomas", 3, "Select Codigo,Descricao from HotelTabIdiomas  With (NoLock) ",
            "Idioma  Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

// Passes on the field and the label only, so the languages are listed without a condition from
// this method.
void PesquisaTabelasHotel::Hotel_Idiomas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Hotel_Idiomas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasHotel::Hotel_Nacionalidades(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                const QVariantList &parametrosAdicional)
{
    // NoLock in the select text means that the list does not wait for a user who is editing the
    // table, at the price that it may show a change that is later rolled back.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_Nacionalidades", "HotelTabNacionalidades", 3,
            "Select Codigo,Descricao from HotelTabNacionalidades  With (NoLock) ", "Nacionalidade Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasHotel::Hotel_Nacionalidades(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Hotel_Nacionalidades(TXTtext, lblLabel, browse);
}

void PesquisaTabelasHotel::Hotel_Hospedes(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                          const QString &strSQL_Adicional, const QString &strDefault_Label,
                                          const QVariantList &parametrosAdicional)
{
    // Guest codes are always zero-filled to 10; no company setting decides it.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_Hospedes", "HotelTabHospedes", 10, "Select Codigo,Descricao from HotelTabHospedes With (NoLock) ",
            "Hóspede Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

// The fixed width holds here too: a guest typed as 42 is looked up as 0000000042 through either
// overload.
void PesquisaTabelasHotel::Hotel_Hospedes(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Hotel_Hospedes(TXTtext, lblLabel, browse);
}

void PesquisaTabelasHotel::Hotel_NaturezaReservas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                  const QVariantList &parametrosAdicional)
{
    // Nature, type and situation of a reservation are three tables with codes of the same width.
    // Code 001 is valid in each that holds it, so a field wired to the wrong lookup can still find
    // a row, only with another meaning.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_NaturezaReservas", "HotelTabNaturezaReservas", 3,
            "Select Codigo,Descricao from HotelTabNaturezaReservas With (NoLock) ", "Natureza da Reserva Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasHotel::Hotel_NaturezaReservas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Hotel_NaturezaReservas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasHotel::Hotel_TiposReservas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                               const QString &strSQL_Adicional, const QString &strDefault_Label,
                                               const QVariantList &parametrosAdicional)
{
    // The helper's result is a temporary that lasts until the whole call has ended, which is long
    // enough for a PesquisaPadrao that finishes its work before returning.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_TiposReservas", "HotelTabTiposReservas", 3,
            "Select Codigo,Descricao from HotelTabTiposReservas With (NoLock) ", "Tipo de Reserva Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

void PesquisaTabelasHotel::Hotel_TiposReservas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Hotel_TiposReservas(TXTtext, lblLabel, browse);
}

void PesquisaTabelasHotel::Hotel_SituacaoReservas(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                                  const QString &strSQL_Adicional, const QString &strDefault_Label,
                                                  const QVariantList &parametrosAdicional)
{
    // Neither the type nor the nature of the reservation limits the situations offered; a rule
    // between them belongs in the caller's extra condition.
    PesquisaTabelas::instance().PesquisaPadrao(
        hotel("Hotel_SituacaoReservas", "HotelTabSituacaoReservas", 3,
            "Select Codigo,Descricao from HotelTabSituacaoReservas With (NoLock) ", "Situação da Reserva Inexistente"),
        TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

// Like the other shortcuts, it reports nothing back: whether the code was found cannot be read
// from a return value.
void PesquisaTabelasHotel::Hotel_SituacaoReservas(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Hotel_SituacaoReservas(TXTtext, lblLabel, browse);
}

// --- Price lists --------------------------------------------------------------------

void PesquisaTabelasHotel::Hotel_Precos(QLineEdit *TXTtext, QWidget *lblLabel, bool &Mostra_Browse,
                                        const QString &strSQL_Adicional, const QString &strDefault_Label,
                                        const QVariantList &parametrosAdicional)
{
    // One pair of code and description may stand in several rows: the list
    // shows each pair once, and the check reads the distinct pairs.
    LookupSpec s = hotel("Hotel_Precos", "HotelTabPrecos", 3,
                         "Select distinct Codigo,Descricao from HotelTabPrecos With (NoLock) ", "Preçário Inexistente");
    // The distinct in the select text covers the search window alone, and this flag extends it to
    // the check of a typed code. If price list 001 Verão has twelve rows, both treat it as one;
    // with only one of the two settings, the window and the check would disagree.
    s.distinto = true;
    // The spec is a named variable here, unlike in the other lookups, because the flag has to be
    // set between building it and handing it over.
    PesquisaTabelas::instance().PesquisaPadrao(
        s, TXTtext, lblLabel, Mostra_Browse, strSQL_Adicional, strDefault_Label, parametrosAdicional);
}

// Goes through the full overload, so the distinct handling applies here as well and need not be
// repeated.
void PesquisaTabelasHotel::Hotel_Precos(QLineEdit *TXTtext, QWidget *lblLabel)
{
    bool browse = true;
    Hotel_Precos(TXTtext, lblLabel, browse);
}

} // namespace wk
