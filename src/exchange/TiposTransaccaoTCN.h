#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

class QComboBox;

namespace wk {

// The exchange's transaction codes: the codes with a builder and how each
// record is laid out, and the listing of the company's transaction types.
class TiposTransaccaoTCN
{
public:
    TiposTransaccaoTCN() = delete;

    enum class Formato {
        Documento, // header line, detail lines, totals line
        Mensagem,  // the message prefix, then the type's own fields
        ComHora,   // the time-stamped prefix, then the type's own fields
        Proprio,   // a layout of its own
    };
    struct TipoTransaccao
    {
        const char *codigo;
        Formato formato;
        const char *descricao; // the starting DescricaoEnvia and DescricaoRecebe
    };
    // The 39 codes with a builder, in code order.
    static const QList<TipoTransaccao> &TiposTransaccao();
    // The code's entry; nullptr for a code with no builder.
    static const TipoTransaccao *Tipo(const QString &codigo);

    // Fills `cmbComboBoxx` with the rows of TarvoComNet_TiposTransaccoes on
    // the session's main connection, in code order, each as "Codigo - "
    // followed by the column `strCampoDescticao` (the code in the entry's
    // data). `condicoes` are (column, value) pairs every row must match, the
    // values bound. Reports nothing: a column the table does not declare, a
    // closed connection or a failing query leave the box empty, a row whose
    // description cannot be read is left out.
    using Condicoes = QList<std::pair<QString, QVariant>>;
    static void Tipos_Transaccoes_str(QComboBox &cmbComboBoxx, const Condicoes &condicoes,
                                      const QString &strCampoDescticao);
    // The listing's statement for these condition columns and description
    // column; empty when one of them is not a column of the table.
    static QString InstrucaoTipos(const QStringList &colunasCondicao, const QString &colunaDescricao);
    // The listing's statements, each shape once.
    static QStringList Instrucoes();
};

} // namespace wk
