#pragma once

// Fixture of the lookup tests: a company database on each engine with the
// session's main connection on it, code tables made on demand, a small form
// holding a code box and a description label, and helpers to drive the
// search window from a ScriptedDialogHost.
#include "common/Session.h"
#include "data/Columns.h"
#include "lookup/PesquisaTabelas.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace wk {

class LookupTestEnv : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Session::reset();
        conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn, 10));
        Session::instance().connPrincipal = conn;
        form = std::make_unique<QWidget>();
        form->setWindowTitle(QStringLiteral("Movimentos em Navios"));
        auto *layout = new QVBoxLayout(form.get());
        box = new QLineEdit(form.get());
        label = new QLabel(form.get());
        other = new QLineEdit(form.get());
        layout->addWidget(box);
        layout->addWidget(label);
        layout->addWidget(other);
        form->show();
        form->activateWindow();
    }
    void TearDown() override
    {
        form.reset();
        Session::reset();
        conn.reset();
        DbTestEnv::TearDown();
    }

    // A code table (NumRegisto, Codigo, Descricao) with its rows.
    void codeTable(const QString &name, const QList<std::pair<QString, QString>> &rows)
    {
        createTables({TableSpec{name,
                                {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Codigo")),
                                 Columns::text(QStringLiteral("Descricao"))},
                                {}}});
        for (const auto &[code, description] : rows)
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)").arg(name),
                                     {code, description}));
    }

    // Rows of a table: `columns` as written in the statement (", "-joined
    // names), each row's values bound in that order.
    void insert(const char *table, const char *columns, const QList<QVariantList> &rows)
    {
        QStringList marks;
        for (qsizetype i = QLatin1String(columns).count(u',') + 1; i > 0; --i)
            marks << QStringLiteral("?");
        for (const QVariantList &row : rows)
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(QLatin1String(table), QLatin1String(columns), marks.join(u',')),
                                     row))
                << db().lastError().description().toStdString();
    }

    // The number of rows of a table.
    int rows(const QString &table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

public:
    // The search window as the handler of the next modal dialog.
    static ScriptedDialogHost::DialogHandler window(std::function<void(WPesquisaNOVA &)> drive)
    {
        return [drive = std::move(drive)](QDialog &d) {
            auto *w = qobject_cast<WPesquisaNOVA *>(&d);
            if (!w) {
                ADD_FAILURE() << "expected the search window, got " << d.metaObject()->className();
                return d.result();
            }
            drive(*w);
            return d.result();
        };
    }

    // The texts of a column (0-based) of the window's list, in display order.
    static QStringList column(const WPesquisaNOVA &w, int c)
    {
        QStringList texts;
        for (int i = 0; i < w.lvwTabela->topLevelItemCount(); ++i)
            texts << w.lvwTabela->topLevelItem(i)->text(c);
        return texts;
    }

    // What the search window showed when it opened.
    struct Seen
    {
        QString key, field;         // the key and the field it searches
        QStringList fields;         // the fields it offers
        QStringList headers;        // every column's caption, hidden ones too
        QList<int> widths;          // every column's width, in pixels
        QList<bool> hidden;         // which columns are hidden
        QList<QStringList> columns; // every column's texts, in display order

        // The texts of a column (0-based); none for a column the list lacks.
        QStringList column(int c) const { return columns.value(c); }
        // The captions of the columns that show.
        QStringList shownHeaders() const
        {
            QStringList shown;
            for (qsizetype c = 0; c < headers.size(); ++c)
                if (!hidden.value(c))
                    shown << headers.at(c);
            return shown;
        }
        // The rows, the cells of the columns that show joined by "|".
        QStringList rows() const
        {
            QStringList lines;
            for (qsizetype r = 0; r < columns.value(0).size(); ++r) {
                QStringList cells;
                for (qsizetype c = 0; c < columns.size(); ++c)
                    if (!hidden.value(c))
                        cells << columns.at(c).value(r);
                lines << cells.join(u'|');
            }
            return lines;
        }
    };

    // What the window shows now.
    static Seen look(const WPesquisaNOVA &w)
    {
        Seen seen;
        seen.key = w.txtChave->text();
        seen.field = w.cmbCampos->currentText();
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            seen.fields << w.cmbCampos->itemText(i);
        for (int c = 0; c < w.lvwTabela->columnCount(); ++c) {
            seen.headers << w.lvwTabela->headerItem()->text(c);
            seen.widths << w.lvwTabela->columnWidth(c);
            seen.hidden << w.lvwTabela->isColumnHidden(c);
            seen.columns << column(w, c);
        }
        return seen;
    }

    // The search window as the handler of the next modal dialog: it records
    // what the window showed, then moves down to row `row` (0-based) with the
    // arrow key and chooses it, or closes the window when `row` is -1.
    static ScriptedDialogHost::DialogHandler scriptWindow(Seen &seen, int row)
    {
        return window([&seen, row](WPesquisaNOVA &w) {
            seen = look(w);
            if (row < 0) {
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
                return;
            }
            for (int i = 0; i < row; ++i)
                QTest::keyClick(w.lvwTabela, Qt::Key_Down);
            QTest::mouseClick(w.Selecionar, Qt::LeftButton);
        });
    }

protected:
    std::shared_ptr<Connection> conn;
    std::unique_ptr<QWidget> form;
    QLineEdit *box = nullptr;
    QLabel *label = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace wk
