// Drawing layout items with a company database: values of stored columns,
// amounts converted into the print currency, pictures kept in PCampos.
#include "ImprimeItemTeste.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "support/CompanyTestEnv.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace wk {
namespace {

using test::campo;
using test::DocumentoItens;
using test::mmMargem;
using Kind = PrintItem::Kind;

// Millimetres allowed between a stored position and the expected one.
constexpr double kTol = 0.01;

class ImprimeItemDados : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // A skip or a fatal failure in the base set-up only returns from that function, so it has
        // to be asked about here before the connection is opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
        // The company's one currency is the national one and the euro.
        const QStringList moeda = rows(QStringLiteral("SELECT Codigo FROM Cambios"));
        // The first entry is used for both session currencies below, so the list must hold exactly
        // one code. Stopping here also avoids calling front() on an empty list.
        ASSERT_EQ(moeda.size(), 1);
        Session::instance().strCambioDefeito = moeda.front();
        Session::instance().strCambioEuro = moeda.front();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp gave up early, so there may be no connection to
        // close. The connection is closed and released before the base class takes down its
        // environment.
        if (Orbo::connPrincipal())
            Orbo::connPrincipal()->close();
        Orbo::connPrincipal().reset();
        CompanyTestEnv::TearDown();
    }

    // A failed open is reported with EXPECT because the ASSERT macros need a function returning
    // void. The test then goes on with the recordset as it is.
    Recordset seleciona(const QString &sql)
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(*Orbo::connPrincipal(), sql, Recordset::Cursor::Static))
            << rs.lastError().description().toStdString();
        return rs;
    }
};

TEST_P(ImprimeItemDados, StoredAmountsAndDateTimesPrintAsTheirValues)
{
    // The raw amount 12345000 stands for 1234.5, as an amount is held in ten-thousandths. The date
    // column gets a plain date and DataSys a date with 10:30, so both forms pass through the same
    // formatting.
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO NavlorMov (Cliente, Tipo, Numero, Ano, Data, Valor, Adiantamento, DataSys) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("C1"), QStringLiteral("FA"), QStringLiteral("00000001"), QStringLiteral("2011"),
         QStringLiteral("2011-05-16"), QVariant::fromValue(Money::fromRaw(12345000)), QVariant::fromValue(Money()),
         QDateTime(QDate(2011, 5, 16), QTime(10, 30))}))
        << company().lastError().description().toStdString();
    // The aliases ID1 to ID5 tie the columns to the items numbered 1 to 5 in the loop below. ID9
    // is not selected, and asking for it gives an empty text instead of an error.
    const Recordset rs = seleciona(QStringLiteral(
        "SELECT Valor AS ID1, DataSys AS ID2, Adiantamento AS ID3, Data AS ID4, Banco AS ID5 FROM NavlorMov"));
    EXPECT_EQ(PrintDoc_2004Acesso::TextoValor(rs, QStringLiteral("ID1")), QStringLiteral("1234.5"));
    EXPECT_EQ(PrintDoc_2004Acesso::TextoValor(rs, QStringLiteral("ID2")), QStringLiteral("2011-05-16 10:30:00"));
    EXPECT_EQ(PrintDoc_2004Acesso::TextoValor(rs, QStringLiteral("ID9")), QString());

    DocumentoItens d;
    // Five items leave four texts. Both dates come out day first and DataSys loses its time, while
    // TextoValor above still returns the time. The item for ID3 adds nothing to the list, whereas
    // ID5 adds an empty entry.
    for (int ID = 1; ID <= 5; ++ID) {
        ItemLayout i = campo(ID);
        i.sepmil = QStringLiteral(".");
        i.sepdec = QStringLiteral(",");
        i.decimais = 2;
        d.imprime(i, rs);
    }
    // The advance of 0 is left out; the empty bank is an empty text.
    EXPECT_EQ(d.textos(), (QStringList{QStringLiteral("1.234,50"), QStringLiteral("16-05-2011"),
                                       QStringLiteral("16-05-2011"), QString()}));
}

TEST_P(ImprimeItemDados, ConvcambConvertsIntoThePrintCurrency)
{
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE ParamGeral SET FormulaCalcCambioB = 0")));
    // Currency D has the value 2, so the amount of 100 used in the rows becomes 200 when converted
    // and stays 100 when not.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Cambios (Codigo, Abreviatura, Valor) VALUES (?, ?, ?)"),
                                  {QStringLiteral("D"), QStringLiteral("USD"), QVariant::fromValue(Money(2))}));
    struct Row
    {
        const char *name;
        PrintDoc_2004::Seccao seccao;
        int convcamb;
        QString convcambTexto; // the footer's reading
        int extenso;
        QString impresso;
    };
    using S = PrintDoc_2004::Seccao;
    // In the footer rows the number and the text disagree on purpose: convcamb 1 with the text "0"
    // must stay at 100,00, and convcamb 0 with "1" must give 200,00. That shows the footer goes by
    // the text alone. An empty text means no conversion, and "2" converts just as "1" does.
    const Row rows[] = {
        {"number, converted", S::Cabecalho, 1, {}, 0, QStringLiteral("200,00")},
        {"number, not converted", S::Cabecalho, 0, {}, 0, QStringLiteral("100,00")},
        {"in words, converted", S::Cabecalho, 1, {}, 1, EDiv::Extenso(Money(200), QStringLiteral("D"))},
        {"footer, text 1", S::Rodape, 0, QStringLiteral("1"), 0, QStringLiteral("200,00")},
        {"footer, text 0", S::Rodape, 1, QStringLiteral("0"), 0, QStringLiteral("100,00")},
        {"footer, empty text", S::Rodape, 1, QString(), 0, QStringLiteral("100,00")},
        {"footer, in words", S::Rodape, 0, QStringLiteral("2"), 1, EDiv::Extenso(Money(200), QStringLiteral("D"))},
    };
    // The rows take their expected words from the same function the drawing may use, so this
    // literal text pins what those words really are.
    EXPECT_EQ(EDiv::Extenso(Money(200), QStringLiteral("D")), QStringLiteral("Duzentos"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DocumentoItens d;
        d.Cambio = QStringLiteral("D");
        ItemLayout i = campo();
        i.sepmil = QStringLiteral(".");
        i.sepdec = QStringLiteral(",");
        i.decimais = 2;
        i.convcamb = row.convcamb;
        i.convcambTexto = row.convcambTexto;
        i.extenso = row.extenso;
        i.nlobs = 2;
        // Line and offset are both 0, so the section can only make a difference through the way it
        // reads the conversion setting.
        d.imprime(i, test::valores(i, QStringLiteral("100")), {row.seccao, 0, 0});
        EXPECT_EQ(d.textos(), QStringList{row.impresso});
    }
}

// PNG keeps the density along with the pixels, so the 40 by 20 pixels are read back as 40 by 20
// mm, the size the test below expects.
QByteArray png(const QColor &cor)
{
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(cor);
    imagem.setDotsPerMeterX(1000); // a pixel a millimetre
    imagem.setDotsPerMeterY(1000);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes;
}

TEST_P(ImprimeItemDados, PicturesComeFromTheirRowElseFromTheirFile)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString ficheiro = pasta.filePath(QStringLiteral("azul.png"));
    {
        // The inner block closes the file before anything reads it, so the buffered bytes are on
        // disk by then.
        QFile f(ficheiro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png(Qt::blue));
    }
    struct Row
    {
        const char *name;
        QVariant imagem;
        QString command;
        QColor cor; // invalid: nothing drawn
    };
    // Red is only in the row and blue only in the file, so the colour drawn tells where the
    // picture came from. The blanks around the path must be trimmed for the file to be found.
    const Row rows[] = {
        {"stored picture", png(Qt::red), QStringLiteral("  ") + ficheiro + QStringLiteral("  "), Qt::red},
        {"no picture stored: the file", QVariant(QMetaType::fromType<QByteArray>()),
         QStringLiteral("  ") + ficheiro + QStringLiteral("  "), Qt::blue},
        {"bytes no picture: the file", QByteArray("output.bin"), ficheiro, Qt::blue},
        {"neither", QVariant(QMetaType::fromType<QByteArray>()), QString(), QColor()},
        {"a file that is missing", QVariant(QMetaType::fromType<QByteArray>()), pasta.filePath(QStringLiteral("x.png")),
         QColor()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The table is emptied for each case, so the SELECT below finds just the row inserted here
        // and the item is read from it.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PCampos")));
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO PCampos (codigodoc, posdoc, tipo, enabled, x, y, align, command, Imagem) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("90"), 0, 4, 1, 30, 40, 2, row.command, row.imagem}))
            << company().lastError().description().toStdString();
        Recordset rs = seleciona(QStringLiteral("SELECT * FROM PCampos"));
        const ItemLayout i = ItemLayout::le(rs);

        DocumentoItens d;
        // A picture kept before never stands in for one that is missing.
        QImage antes(5, 5, QImage::Format_RGB32);
        // Green belongs to no row, so a picture left in the printer would show up as a wrong
        // colour, or as an item where none is expected.
        antes.fill(Qt::green);
        d.prt.PNewImg(antes);
        d.imprime(i);
        const auto imagens = d.itens(Kind::Picture);
        if (!row.cor.isValid()) {
            EXPECT_TRUE(d.itens().empty());
            continue;
        }
        ASSERT_EQ(imagens.size(), 1u);
        const PrintItem &p = imagens.front();
        EXPECT_EQ(p.shape().picture.pixelColor(0, 0), row.cor);
        EXPECT_NEAR(mmMargem(p.rect.left()), 30, kTol);
        EXPECT_NEAR(mmMargem(p.rect.top()), 40, kTol);
        // Positions and sizes are in twips, 1440 to the inch, which makes about 56.7 to the
        // millimetre. The size is that of the picture itself, as the row stores only its corner at
        // 30, 40.
        EXPECT_NEAR(p.rect.width() / 56.7, 40, 0.1);
        EXPECT_NEAR(p.rect.height() / 56.7, 20, 0.1);
        // The row was stored with align 2, yet the picture carries 0 and has its top left corner
        // at x, y: the stored align does not reach a picture.
        EXPECT_EQ(p.shape().pictureAlign, 0);
    }
}

// The TEST_P bodies above run only once their suite is instantiated, so this line has to follow
// the fixture's name if that changes.
WK_DB_ENGINES(ImprimeItemDados);

} // namespace
} // namespace wk
