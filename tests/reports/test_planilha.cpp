// The workbook writer on a small page model, read back by an independent reader: amounts and
// percentages come back as numbers equal to the printed cents (also those binary floating point
// cannot hold), figures printed as Brazilian text become numbers, codes and dates stay text, and
// the sheet keeps the report's bold, indentation, frozen headings and page setup.

#include "Erro.h"
#include "LePlanilha.h"
#include "Planilha.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QLocale>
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
        const QString comSinal = u"#,##0.00;-#,##0.00"_s;
        const QList<Caso> casos{
            {u"0,29"_s, 0.29, u"#,0.00;-#,0.00"_s, true, 0.29, comSinal},
            {u"1.234.567,89"_s, 1234567.89, u"#,0.00;-#,0.00"_s, true, 1234567.89, comSinal},
            {u"-0,29"_s, -0.29, u"#,0.00;-#,0.00"_s, true, -0.29, comSinal},
            // A sum as the layer computes it: 0.1 + 0.2 prints 0,30 and is 0.3 in the sheet.
            {u"0,30"_s, 0.1 + 0.2, u"#,0.00;-#,0.00"_s, true, 0.3, comSinal},
            // Printed without sign: the cell keeps the true value and shows it as the page does.
            {u"9.000,00"_s, -9000.0, u"#,0.00;#,0.00"_s, true, -9000.0, u"#,##0.00;#,##0.00"_s},
            {u"12,50 %"_s, 12.5, u"0.00 %"_s, true, 0.125, u"0.00 %"_s},
            {u"103,03 %"_s, 103.03, u"0.00 %"_s, true, 1.0303, u"0.00 %"_s},
            // Figures the statement holds as formatted text.
            {u"1.234,56"_s, {}, {}, true, 1234.56, comSinal},
            {u"-9.876.543,21"_s, {}, {}, true, -9876543.21, comSinal},
            {u"25,41 %"_s, {}, {}, true, 0.2541, u"0.00 %"_s},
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
                // Shown as printed.
                QCOMPARE(teste::TextoExibido(v[u"valor"_s].toDouble(), c.formatoCelula), c.impresso);
            } else {
                QCOMPARE(v[u"valor"_s].toString(), c.impresso);
            }
            QCOMPARE(v[u"negrito"_s].toBool(), c.impresso.startsWith(u'-'));
        }
    }

    // Headings stand in the column of their figures, whatever other items cut the span; the sheet
    // freezes and repeats the rows down to the column headings and prints with the report's footer,
    // margins and logo.
    void cabecalhosEImpressao()
    {
        ModeloPaginas m;
        m.paisagem = true;
        m.papel = QSizeF(297, 120);
        m.margens = QMarginsF(6.35, 6.35, 6.35, 6.35);
        Pagina p;
        ImagemPagina logo;
        logo.area = QRectF(6.35, 6.35, 20, 17);
        logo.imagem = QImage(40, 34, QImage::Format_RGB32);
        logo.imagem.fill(Qt::blue);
        p.imagens << logo;
        p.textos << texto(30, 8, 200, u"PREFEITURA"_s, Alinhamento::Esquerda, true)
                 << texto(30, 26, 230, u"Movimentação Financeira"_s, Alinhamento::Centro, true);
        p.topoCorpo = 31;
        // Two lines of headings: a balance over its figure and the figure's D/C letter, a caption
        // centred over two figures, each of those over its own.
        p.textos << texto(10, 32, 60, u"Conta"_s, Alinhamento::Esquerda, true)
                 << texto(150, 32, 33, u"Saldo Ex. Anterior"_s, Alinhamento::Direita, true)
                 << texto(185, 32, 57, u"Movimento"_s, Alinhamento::Centro, true)
                 << texto(185, 36, 28, u"Entradas"_s, Alinhamento::Direita, true)
                 << texto(214, 36, 28, u"Saídas"_s, Alinhamento::Direita, true);
        p.fimCabecalhoColunas = 41;
        auto figura = [](double x, double y, double v) {
            TextoPagina t = texto(x, y, 28, QString(), Alinhamento::Direita);
            t.valor = v;
            t.formato = u"#,0.00;-#,0.00"_s;
            t.texto = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
            return t;
        };
        p.textos << texto(10, 42, 60, u"Banco"_s) << figura(150, 42, 1000) << texto(179, 42, 4, u"D"_s)
                 << figura(185, 42, 20) << figura(214, 42, 30) << texto(243, 42, 30, u"FUNDEF"_s);
        // A caption starting inside the balance's span gives the sheet a column there.
        p.textos << texto(160, 46, 60, u"nota de rodapé da conta"_s);
        m.paginas << p;
        TextoPagina rotulo = texto(6.35, 1.5, 240, u"Movimentação Bancária  -  (Layout)"_s);
        TextoPagina pagina = texto(246, 1.5, 45, u"Página {pagina} de {paginas}"_s, Alinhamento::Direita);
        m.rodape << rotulo << pagina;

        QTemporaryDir dir;
        const QString arquivo = dir.filePath(u"t.xlsx"_s);
        GravaPlanilha({{u"Quadro 4"_s, m}}, arquivo);
        QString erro;
        const QJsonArray folhas = teste::LePlanilha(arquivo, erro);
        QVERIFY2(folhas.size() == 1, qPrintable(erro));
        const QJsonObject f = folhas[0].toObject();

        // Rows: entity, title, two heading lines, then the figures.
        QCOMPARE(f[u"congela"_s].toString(), u"A5"_s);
        QCOMPARE(f[u"repeteLinhas"_s].toString(), u"$1:$4"_s);
        auto colunaDe = [&f](int linha, const QString &valor) {
            for (const QJsonValue &c : f[u"celulas"_s].toArray())
                if (c[u"linha"_s].toInt() == linha && c[u"valor"_s].toVariant().toString() == valor)
                    return c[u"coluna"_s].toInt();
            return -1;
        };
        auto colunaNumero = [&f](int linha, double valor) {
            for (const QJsonValue &c : f[u"celulas"_s].toArray())
                if (c[u"linha"_s].toInt() == linha && c[u"numero"_s].toBool() &&
                    c[u"valor"_s].toDouble() == valor)
                    return c[u"coluna"_s].toInt();
            return -1;
        };
        const int saldo = colunaNumero(5, 1000);
        QVERIFY(saldo > 0);
        QCOMPARE(colunaDe(3, u"Saldo Ex. Anterior"_s), saldo);
        QVERIFY(colunaDe(5, u"D"_s) > saldo);
        QCOMPARE(colunaDe(4, u"Entradas"_s), colunaNumero(5, 20));
        QCOMPARE(colunaDe(4, u"Saídas"_s), colunaNumero(5, 30));
        // "Movimento" merged across the columns of its two figures.
        const QJsonArray movimento{3, colunaNumero(5, 20), 3, colunaNumero(5, 30)};
        QVERIFY2(f[u"mescladas"_s].toArray().contains(movimento),
                 QJsonDocument(f[u"mescladas"_s].toArray()).toJson().constData());
        QCOMPARE(colunaDe(3, u"Movimento"_s), colunaNumero(5, 20));
        // A caption right after a right-aligned figure keeps its distance from it.
        const int fundef = colunaDe(5, u"FUNDEF"_s);
        for (const QJsonValue &c : f[u"celulas"_s].toArray())
            if (c[u"linha"_s].toInt() == 5 && c[u"coluna"_s].toInt() == fundef)
                QVERIFY(c[u"indentacao"_s].toInt() >= 1);

        QCOMPARE(f[u"rodapeEsquerda"_s].toString(), u"Movimentação Bancária  -  (Layout)"_s);
        QCOMPARE(f[u"rodapeDireita"_s].toString(), u"Página &P de &N"_s);
        const QJsonArray margens = f[u"margens"_s].toArray();
        QCOMPARE(margens[0].toDouble(), 0.25);
        QCOMPARE(margens[2].toDouble(), 0.25);
        QVERIFY(margens[3].toDouble() > margens[4].toDouble()); // the footer inside the bottom margin
        QCOMPARE(f[u"imagens"_s].toInt(), 1);
    }

    // Two parts, each printed from a new page under its own column headings: the sheet breaks its
    // printed pages before the second part, keeps in view only the page header (the headings differ),
    // draws the page's rules as borders (under the total, the signature line over the name), wraps a
    // name the page wraps, and names this program in its properties.
    void partesBordasEPropriedades()
    {
        ModeloPaginas m;
        m.paisagem = true;
        m.papel = QSizeF(297, 200);
        Pagina p;
        TextoPagina endereco = texto(10, 4, 60, u"RUA MUITO LONGA DO CENTRO ADMINISTRATIVO, 1000 - BAIRRO"_s);
        endereco.area.setHeight(8);
        endereco.quebraLinhas = true;
        p.textos << texto(10, 0, 100, u"PREFEITURA"_s, Alinhamento::Esquerda, true) << endereco
                 << texto(150, 0, 80, u"Anexo IV"_s, Alinhamento::Direita);
        p.topoCorpo = 14;
        const auto cabecalho = [&p](double y, int linha, const QString &coluna) {
            TextoPagina t = texto(10, y, 60, coluna, Alinhamento::Esquerda, true);
            TextoPagina v = texto(200, y, 40, u"Saldo"_s, Alinhamento::Direita, true);
            for (TextoPagina *x : {&t, &v}) {
                x->origem = Origem::CabecalhoGrupo;
                x->nivel = 0;
                x->linha = linha;
            }
            t.nome = u"ppOrgao"_s;
            v.nome = u"Saldo"_s;
            p.textos << t << v;
        };
        const auto linha = [&p](double y, const QString &rotulo, double valor) {
            TextoPagina v = texto(200, y, 40, {}, Alinhamento::Direita);
            v.valor = valor;
            v.formato = u"#,0.00;-#,0.00"_s;
            v.texto = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2);
            p.textos << texto(10, y, 60, rotulo) << v;
        };
        cabecalho(15, 0, u"Órgão"_s);
        p.fimCabecalhoColunas = 20;
        linha(21, u"Banco A"_s, 10);
        linha(25, u"TOTAL:"_s, 10);
        p.linhas << LinhaPagina{QLineF(6, 29.5, 290, 29.5), 0.75};
        p.quebras << 31;
        cabecalho(31, 2, u"Fonte"_s);
        linha(36, u"Fonte 01"_s, 20);
        // A signature line over the name under it.
        p.linhas << LinhaPagina{QLineF(12, 52, 80, 52), 1.5};
        p.textos << texto(10, 53, 80, u"MARIA DA SILVA"_s, Alinhamento::Centro);
        m.paginas << p;

        QJsonObject f;
        gravaELe(m, u"Quadro 4"_s, f);
        // Rows: entity, address, headings A, bank, total, headings B, source, name.
        QCOMPARE(celula(f, 4, 1)[u"valor"_s].toString(), u"Banco A"_s);
        QCOMPARE(celula(f, 6, 1)[u"valor"_s].toString(), u"Fonte"_s);
        QCOMPARE(f[u"congela"_s].toString(), u"A3"_s);
        QCOMPARE(f[u"repeteLinhas"_s].toString(), u"$1:$2"_s);
        QCOMPARE(f[u"quebras"_s].toArray(), QJsonArray{5});
        // The rule under the total and the signature line over the name.
        const QJsonArray bordas = f[u"bordas"_s].toArray();
        const auto borda = [&bordas](int linha, int coluna) {
            for (const QJsonValue &b : bordas)
                if (b[0].toInt() == linha && b[1].toInt() == coluna)
                    return u"%1/%2"_s.arg(b[2].toString(), b[3].toString());
            return QString();
        };
        QCOMPARE(borda(5, 1), u"/thin"_s);
        const int colSaldo = celula(f, 5, 2).isEmpty() ? 3 : 2;
        QCOMPARE(borda(5, colSaldo), u"/thin"_s);
        QCOMPARE(borda(8, 1), u"medium/"_s);
        QVERIFY(
            std::none_of(bordas.begin(), bordas.end(), [](const QJsonValue &b) { return b[0].toInt() < 5; }));
        // The wrapped address wraps in the sheet.
        QVERIFY(celula(f, 2, 1)[u"quebraTexto"_s].toBool());
        QVERIFY(!celula(f, 1, 1)[u"quebraTexto"_s].toBool());
        QCOMPARE(f[u"aplicativo"_s].toString(), u"Lumedra"_s);
        QCOMPARE(f[u"autor"_s].toString(), u"Lumedra"_s);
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
