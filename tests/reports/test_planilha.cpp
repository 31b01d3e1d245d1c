// The workbook writer on a small page model, read back by an independent reader: amounts and
// percentages come back as numbers equal to the printed cents (also those binary floating point
// cannot hold), figures printed as Brazilian text become numbers, codes and dates stay text, and
// the sheet keeps the report's bold, indentation, frozen headings and page setup.

#include "Erro.h"
#include "LePlanilha.h"
#include "Planilha.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace lumedra;
using namespace lumedra::reports;
using namespace Qt::StringLiterals;

namespace {

TextoPagina texto(double x, double y, double w, const QString &t, Alinhamento al = Alinhamento::Esquerda,
                  bool negrito = false)
{
    TextoPagina r;
    r.area = QRectF(x, y, w, 4);
    r.texto = t;
    r.alinhamento = al;
    r.fonte.negrito = negrito;
    return r;
}

QJsonObject celula(const QJsonObject &folha, int linha, int coluna)
{
    for (const QJsonValue &c : folha[u"celulas"_s].toArray())
        if (c[u"linha"_s].toInt() == linha && c[u"coluna"_s].toInt() == coluna)
            return c.toObject();
    return {};
}

// The model written as a one-sheet workbook and read back: that sheet.
void gravaELe(const ModeloPaginas &m, const QString &nome, QJsonObject &folha)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"t.xlsx"_s);
    GravaPlanilha({{nome, m}}, arquivo);
    QString erro;
    const QJsonArray folhas = teste::LePlanilha(arquivo, erro);
    QVERIFY2(folhas.size() == 1, qPrintable(erro));
    folha = folhas[0].toObject();
}

} // namespace

class TestPlanilha : public QObject
{
    Q_OBJECT

private slots:
    void valoresEEstrutura()
    {
        struct Caso
        {
            QString impresso;
            QVariant valor;
            QString formato;
            bool numero;
            double esperado;
            QString formatoCelula;
        };
        const QList<Caso> casos{
            {u"0,29"_s, 0.29, u"#,0.00;-#,0.00"_s, true, 0.29, u"#,##0.00"_s},
            {u"1.234.567,89"_s, 1234567.89, u"#,0.00;-#,0.00"_s, true, 1234567.89, u"#,##0.00"_s},
            {u"-0,29"_s, -0.29, u"#,0.00;-#,0.00"_s, true, -0.29, u"#,##0.00"_s},
            // A sum as the layer computes it: 0.1 + 0.2 prints 0,30 and is 0.3 in the sheet.
            {u"0,30"_s, 0.1 + 0.2, u"#,0.00;-#,0.00"_s, true, 0.3, u"#,##0.00"_s},
            {u"12,50 %"_s, 12.5, u"0.00 %"_s, true, 0.125, u"0.00%"_s},
            // Figures the statement holds as formatted text.
            {u"1.234,56"_s, {}, {}, true, 1234.56, u"#,##0.00"_s},
            {u"-9.876.543,21"_s, {}, {}, true, -9876543.21, u"#,##0.00"_s},
            {u"25,41 %"_s, {}, {}, true, 0.2541, u"0.00%"_s},
            {u"3.3.90.30"_s, {}, {}, false, 0, {}},
            {u"31/12/2021"_s, {}, {}, false, 0, {}},
            {u"1.234"_s, {}, {}, false, 0, {}},
        };

        ModeloPaginas m;
        m.paisagem = true;
        m.papel = QSizeF(297, 400);
        Pagina p;
        p.textos << texto(10, 10, 277, u"Receitas de Impostos"_s, Alinhamento::Centro, true);
        p.textos << texto(10, 16, 60, u"Discriminação"_s, Alinhamento::Esquerda, true)
                 << texto(200, 16, 40, u"Valor"_s, Alinhamento::Direita, true);
        p.topoCorpo = 14;
        p.fimCabecalhoColunas = 21;
        double y = 22;
        for (const Caso &c : casos) {
            p.textos << texto(10, y, 150, u"      Linha "_s + c.impresso);
            TextoPagina v = texto(200, y, 40, c.impresso, Alinhamento::Direita, c.impresso.startsWith(u'-'));
            v.valor = c.valor;
            v.formato = c.formato;
            p.textos << v;
            y += 4;
        }
        m.paginas << p;

        QJsonObject f;
        gravaELe(m, u"Quadro 5.1"_s, f);
        QCOMPARE(f[u"nome"_s].toString(), u"Quadro 5.1"_s);
        // Title, then headings: frozen under the headings, repeated on printed pages, one page wide.
        QCOMPARE(f[u"congela"_s].toString(), u"A3"_s);
        QCOMPARE(f[u"orientacao"_s].toString(), u"landscape"_s);
        QVERIFY(f[u"ajustaPagina"_s].toBool());
        QCOMPARE(f[u"paginasLargura"_s].toInt(), 1);
        QCOMPARE(f[u"paginasAltura"_s].toInt(), 0);
        QCOMPARE(celula(f, 1, 1)[u"valor"_s].toString(), u"Receitas de Impostos"_s);
        QVERIFY(celula(f, 1, 1)[u"negrito"_s].toBool());
        QCOMPARE(celula(f, 2, 1)[u"valor"_s].toString(), u"Discriminação"_s);
        const int colValor = celula(f, 2, 2).isEmpty() ? 3 : 2;
        QCOMPARE(celula(f, 2, colValor)[u"valor"_s].toString(), u"Valor"_s);

        for (int i = 0; i < casos.size(); ++i) {
            const Caso &c = casos[i];
            const int linha = 3 + i;
            const QJsonObject rotulo = celula(f, linha, 1);
            QCOMPARE(rotulo[u"valor"_s].toString(), u"Linha "_s + c.impresso);
            QCOMPARE(rotulo[u"indentacao"_s].toInt(), 2);
            const QJsonObject v = celula(f, linha, colValor);
            QVERIFY2(v[u"numero"_s].toBool() == c.numero, qPrintable(c.impresso));
            if (c.numero) {
                // Exactly the double the printed text names, not a neighbour of it.
                QVERIFY2(v[u"valor"_s].toDouble() == c.esperado,
                         qPrintable(u"%1: %2"_s.arg(c.impresso).arg(v[u"valor"_s].toDouble(), 0, 'g', 17)));
                QCOMPARE(v[u"formato"_s].toString(), c.formatoCelula);
            } else {
                QCOMPARE(v[u"valor"_s].toString(), c.impresso);
            }
            QCOMPARE(v[u"negrito"_s].toBool(), c.impresso.startsWith(u'-'));
        }
    }

    void numeroTextoBr_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("valor");
        QTest::newRow("milhares") << u"1.234.567,89"_s << true << 1234567.89;
        QTest::newRow("sem milhar") << u"0,29"_s << true << 0.29;
        QTest::newRow("negativo") << u"-12,00"_s << true << -12.0;
        QTest::newRow("percentual") << u"12,50 %"_s << true << 12.5;
        QTest::newRow("milhar sem pontos") << u"1234,50"_s << true << 1234.5;
        QTest::newRow("código") << u"3.3.90.30"_s << false << 0.0;
        QTest::newRow("grupo de milhar errado") << u"12.34,00"_s << false << 0.0;
        QTest::newRow("texto") << u"TOTAL:"_s << false << 0.0;
        QTest::newRow("vazio") << QString() << false << 0.0;
    }
    void numeroTextoBr()
    {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(double, valor);
        bool lido = true;
        const double v = NumeroTextoBr(texto, &lido);
        QCOMPARE(lido, ok);
        if (ok)
            QVERIFY(v == valor);
    }

    // A name read from the database with a NUL or another control character in it: the cell holds the
    // whole name, as the printed page shows it, and the workbook stays readable.
    void caracteresDeControle()
    {
        ModeloPaginas m;
        m.papel = QSizeF(210, 297);
        Pagina p;
        p.textos << texto(10, 10, 150, u"PREFEITURA\0 MUNICIPAL\x01 DE ITAPEMA\uFFFF"_s)
                 << texto(10, 16, 150, u"Linha\x0B com\tTAB \xD800meia"_s);
        m.paginas << p;
        QJsonObject f;
        gravaELe(m, u"Quadro 1"_s, f);
        QCOMPARE(celula(f, 1, 1)[u"valor"_s].toString(), u"PREFEITURA MUNICIPAL DE ITAPEMA"_s);
        QCOMPARE(celula(f, 2, 1)[u"valor"_s].toString(), u"Linha com\tTAB meia"_s);
    }

    // No half-written workbook where the folder does not exist; a clear message naming the file.
    void destinoInvalido()
    {
        ModeloPaginas m;
        m.paginas << Pagina();
        try {
            GravaPlanilha({{u"Quadro 1"_s, m}}, u"/nao/existe/q.xlsx"_s);
            QFAIL("gravou num diretório inexistente");
        } catch (const Erro &e) {
            QVERIFY2(e.mensagem().contains(u"/nao/existe/q.xlsx"_s), qPrintable(e.mensagem()));
        }
    }
};

QTEST_MAIN(TestPlanilha)
#include "test_planilha.moc"
