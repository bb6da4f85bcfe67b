#pragma once

#include <QString>
#include <QVariantList>

namespace wk {

// A listing's statement with the filters its window was given: each filter
// that is not blank adds its fixed fragment (one "?" marker) to the
// statement and binds its value to that marker, in the order they are added.
class FiltroListagem
{
public:
    explicit FiltroListagem(QString sql);

    // `fragmento` with the text `valor` as the box holds it, blanks and all.
    void Texto(const QString &fragmento, const QString &valor);
    // `fragmento` with a date box's "dd-mm-yyyy" bound as EDiv::PData gives
    // it.
    void Data(const QString &fragmento, const QString &data);

    const QString &Sql() const { return m_sql; }
    const QVariantList &Valores() const { return m_valores; }

private:
    QString m_sql;
    QVariantList m_valores;
};

} // namespace wk
