#pragma once

// A company made by the program's schema with a provisions client, the
// user's warehouse proposing its loading and unloading places, and the
// delivery guides a test writes as the guide form and its lines leave them:
// a header in MovGeneros and its lines in MovProGeneros. The session's main
// connection is open on it as user "01", and the dialogs the closing runs
// are answered through the program's dialog layer.
#include "agency/EditorTestEnv.h"
#include "support/JanelasRespostas.h"
#include "support/Teclado.h"
#include "support/VistaPrevia.h"

#include "common/Session.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "print/frmImpVias.h"
#include "provisions/GuiaGeneros.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {

class MovGenerosFechaTestEnv : public EditorTestEnv
{
protected:
    static inline const QString kGuia = QStringLiteral("00000015");
    static inline const QString kOutraGuia = QStringLiteral("00000016");
    static inline const QString kCliente = QStringLiteral("0000000001");
    static inline const QString kNomeCliente = QStringLiteral("Navio Estrela do Norte");
    static inline const QString kArmazem = QStringLiteral("001");
    static inline const QString kCargaArmazem = QStringLiteral("Cais de Alcântara");
    static inline const QString kDescargaArmazem = QStringLiteral("Terminal de Leixões");
    static inline const QString kModo = QStringLiteral("Modo de Impressão");
    static inline const QStringList kModos{QStringLiteral("Impressora"), QStringLiteral("Ecran")};

    struct Linha
    {
        const char *produto;
        const char *descricao;
        const char *quantidade;
        const char *preco;
    };

    void SetUp() override
    {
        EditorTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Session &s = Session::instance();
        s.strArmazemUtilizador = kArmazem;
        s.lngCasasDecimais = 2;
        s.blnEmTransaccao = false;
        m_euroAntes = s.strCambioEuro;
        s.strCambioEuro = QStringLiteral("E");
        m_iconeAntes = s.imgIconeAplicacao;
        QPixmap icone(16, 16);
        icone.fill(Qt::darkBlue);
        s.imgIconeAplicacao = QIcon(icone);
        executa(QStringLiteral("UPDATE Armazens SET CARGA = ?, desCARGA = ? WHERE Codigo = ?"),
                {kCargaArmazem, kDescargaArmazem, kArmazem});
        executa(QStringLiteral("INSERT INTO GenerosClientes (Codigo, Descricao, Utilizador) VALUES (?, ?, '01')"),
                {kCliente, kNomeCliente});
    }

    void TearDown() override
    {
        if (frmImpVias::isLoaded())
            frmImpVias::Unload();
        Session::instance().strCambioEuro = m_euroAntes;
        Session::instance().imgIconeAplicacao = m_iconeAntes;
        Session::instance().strArmazemUtilizador.clear();
        EditorTestEnv::TearDown();
    }

    void executa(const QString &sql, const QVariantList &valores = {})
    {
        ASSERT_TRUE(company().execute(sql, valores)) << sql.toStdString() << ": "
                                                      << company().lastError().description().toStdString();
    }

    static QVariant dinheiro(const char *valor)
    {
        return QVariant::fromValue(*Money::parse(QString::fromLatin1(valor)));
    }

    // A guide's header with its places, and its lines in the order given.
    void insereGuia(const QString &numero, const QList<Linha> &linhas, const QString &carga = {},
                    const QString &descarga = {})
    {
        executa(QStringLiteral("INSERT INTO MovGeneros (Numero, Cliente, Data, Observa, LocalCarga, LocalDescarga, "
                               "HoraCarga, HoraDescarga, Utilizador) VALUES (?, ?, '2026-03-15', '', ?, ?, '', '', "
                               "'02')"),
                {numero, kCliente, carga, descarga});
        for (const Linha &l : linhas)
            executa(QStringLiteral("INSERT INTO MovProGeneros (Numero, Data, Produto, Descricao, DescricaoIngles, "
                                   "Unidade, Quantidade, PrecoCompra, Margem, PrecoVenda, IVATabela, IVATaxa, "
                                   "Utilizador) VALUES (?, '2026-03-15', ?, ?, '', 'UN', ?, ?, 0, ?, '01', ?, '01')"),
                    {numero, QString::fromLatin1(l.produto), QString::fromUtf8(l.descricao), dinheiro(l.quantidade),
                     dinheiro(l.preco), dinheiro(l.preco), dinheiro("23")});
    }

    static GuiaGeneros guia(const QString &numero = kGuia)
    {
        GuiaGeneros g;
        g.numero = numero;
        g.cliente = kCliente;
        g.data = QDate(2026, 3, 15);
        return g;
    }

    // The five texts of a guide's header, then its user, joined by "|";
    // empty without a header.
    QString textos(const QString &numero = kGuia)
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(company(),
                            QStringLiteral("SELECT LocalCarga, HoraCarga, LocalDescarga, HoraDescarga, Observa, "
                                           "Utilizador FROM MovGeneros WHERE Numero = ?"),
                            {numero}));
        if (!rs.isOpen() || rs.isEOF())
            return {};
        QStringList campos;
        for (const char *campo : {"LocalCarga", "HoraCarga", "LocalDescarga", "HoraDescarga", "Observa", "Utilizador"})
            campos << rs.text(QLatin1String(campo));
        return campos.join(u'|');
    }

    // Every row of the tables a closing may touch, but the header of the
    // guide `numero`.
    QStringList restantes(const QString &numero = kGuia)
    {
        QStringList out;
        for (const char *tabela : {"MovGeneros", "MovProGeneros", "GenerosClientes", "GenerosConfig", "Armazens",
                                   "LogGeral"}) {
            for (const QString &linha :
                 rows(QStringLiteral("SELECT * FROM %1 ORDER BY NumRegisto").arg(QLatin1String(tabela)))) {
                // A header's number follows its NumRegisto.
                if (qstrcmp(tabela, "MovGeneros") != 0 || linha.section(u'|', 1, 1) != numero)
                    out << QLatin1String(tabela) + u':' + linha;
            }
        }
        return out;
    }

    // Key press and release as separate events, to the control that has the
    // focus when each arrives.
    static void tecla(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier) { test::tecla(key, mod); }

    // Types a text, one press and release per character, into the control
    // that has the focus (its whole text selected first with Ctrl+A). Past
    // the first hundred keys the rest of a long text goes in as one input,
    // as an input method commits it: a notes box takes ten thousand keys only
    // slowly.
    static void digita(const QString &texto)
    {
        tecla(Qt::Key_A, Qt::ControlModifier);
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto.at(i);
            if (c == u'\n') {
                tecla(Qt::Key_Return);
                continue;
            }
            const QString entrada = i < 100 ? QString(c) : texto.mid(i);
            QWidget *w = QApplication::focusWidget();
            const Qt::Key key = c.unicode() < 0x80 && c.isLetterOrNumber() ? Qt::Key(c.toUpper().unicode())
                                : c == u'\'' ? Qt::Key_Apostrophe
                                             : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, w, key, entrada, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, key, entrada, Qt::NoModifier);
            if (entrada.size() > 1)
                break;
        }
        QCoreApplication::processEvents();
    }

    // Answers the next option window (EDiv::Alert) with option `opcao`
    // (1-based; 0 cancels), checking its title and options.
    static void modo(ScriptedDialogHost &dialogs, int opcao)
    {
        dialogs.onDialog(test::respondeAlerta(opcao, kModo, kModos));
    }

    // The texts of every page of the preview that comes up next, then closes it.
    static void preview(ScriptedDialogHost &dialogs, QStringList *textos)
    {
        dialogs.onDialog(test::leVistaPrevia(textos));
    }

    static void semFalhas(const ScriptedDialogHost &dialogs)
    {
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    }

    QString m_euroAntes;
    QIcon m_iconeAntes;
};

} // namespace wk
