// The Quadro 1 report on a hand-made cdsQ1: the frame (entity, annex, period, title, unit, layout
// label, page count, signature regions) and the body (headings, bold rule, one part per page).

#include "Fontes.h"
#include "LayoutQuadros.h"

#include <QTest>

using namespace lumedra;
using namespace lumedra::reports;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// Builds the hand-made cdsQ1 table with six fields, one row per tuple, in input order. SEQ counts
// from 1, and the one number fills all three value columns: PREV_INICIAL = v, PREV_ATUAL = 2v and
// ACUMULADO = -v. For example, 1234.5 gives 1234.5, 2469 and -1234.5, which the first test expects
// printed as "1.234,50", "2.469,00" and "-1.234,50". An empty list gives the fields and no rows.
TabelaLinhas cdsQ1(const QList<std::tuple<int, QString, double>> &linhas)
{
    TabelaLinhas t(QStringLiteral("cdsQ1"));
    t.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    t.adicionaCampo(QStringLiteral("SEQ"), TipoCampo::Inteiro);
    t.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    t.adicionaCampo(QStringLiteral("PREV_INICIAL"), TipoCampo::Real);
    t.adicionaCampo(QStringLiteral("PREV_ATUAL"), TipoCampo::Real);
    t.adicionaCampo(QStringLiteral("ACUMULADO"), TipoCampo::Real);
    int seq = 0;
    for (const auto &[quadro, titulo, valor] : linhas) {
        // Each row is opened with anexa, filled by name and written with grava, the same order the
        // signature table follows below.
        t.anexa();
        t.defineValor(QStringLiteral("QUADRO"), quadro);
        t.defineValor(QStringLiteral("SEQ"), ++seq);
        t.defineValor(QStringLiteral("TITULO"), titulo);
        t.defineValor(QStringLiteral("PREV_INICIAL"), valor);
        t.defineValor(QStringLiteral("PREV_ATUAL"), valor * 2);
        t.defineValor(QStringLiteral("ACUMULADO"), -valor);
        t.grava();
    }
    return t;
}

// The fixed frame every test starts from. Its period, entity name, address, CGC and year come back
// verbatim in the expected header. grUnidIndex and assinaturas stay at their defaults, which the
// first test sees as the "R$ 1" unit label and no signature texts.
MolduraQuadro moldura()
{
    MolduraQuadro m;
    m.periodo = QStringLiteral("Período: 01/04/2021  até  30/06/2021");
    m.versaoPlanilha = VersaoPlanilha(QStringLiteral("2021"));
    m.entidade.CLNT1 = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TESTE");
    m.entidade.ENDERE = QStringLiteral("RUA DAS FLORES, 10");
    m.entidade.CGC = QStringLiteral("12.345.678/0001-90");
    m.entidade.MEXER = QStringLiteral("2021");
    return m;
}

// Linear search returning the first text with that name, or nullptr. The pointer points into
// p.textos, so it lives only as long as the page. Because the search stops at the first match, the
// header text named TITULO is found before the body rows of the same name.
const TextoPagina *porNome(const Pagina &p, const QString &nome)
{
    for (const TextoPagina &t : p.textos)
        if (t.nome == nome)
            return &t;
    return nullptr;
}

} // namespace

class TestLayoutQuadro1 : public QObject
{
    Q_OBJECT

private slots:
    // A single row fits on one page. The whole reading order is checked: the entity block, annex,
    // period, page title in mixed case, unit, column headings, the row in upper case with its
    // three values, the layout label and the page count.
    void molduraECabecalhosEmOrdem()
    {
        const TabelaLinhas t = cdsQ1({{1, QStringLiteral("RECEITAS DE IMPOSTOS"), 1234.5}});
        const ModeloPaginas m = GeraPaginas(LayoutQuadro1(t, moldura()));
        QCOMPARE(m.paginas.size(), 1);
        // A4 landscape.
        QCOMPARE(m.papel, QSizeF(297, 210));
        QCOMPARE(
            m.paginas[0].textosEmOrdem(),
            (QStringList{QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TESTE"),
                         QStringLiteral("RUA DAS FLORES, 10"),
                         QStringLiteral("12.345.678/0001-90"),
                         QStringLiteral("Ensino Exercício:"),
                         QStringLiteral("2021"),
                         QStringLiteral("Anexo I"),
                         QStringLiteral("Período: 01/04/2021  até  30/06/2021"),
                         QStringLiteral("Receitas de Impostos"),
                         QStringLiteral("R$ 1"),
                         QStringLiteral("Base de Cálculo para Aplicação no Ensino"),
                         QStringLiteral("Discriminação"),
                         QStringLiteral("Previsão Inicial"),
                         QStringLiteral("do Exercício"),
                         QStringLiteral("Previsão Atualizada"),
                         QStringLiteral("do Exercício"),
                         QStringLiteral("Arrecadação"),
                         QStringLiteral("até o Período"),
                         QStringLiteral("RECEITAS DE IMPOSTOS"),
                         QStringLiteral("1.234,50"),
                         QStringLiteral("2.469,00"),
                         QStringLiteral("-1.234,50"),
                         QStringLiteral("Receitas de Impostos - Base de Cálculo para Aplicação no Ensino -  "
                                        "(Layout de acordo com Quadro 1 - AUDESP) - Planilha - Versão 2021)"),
                         QStringLiteral("Página 1 de 1")}));
        // The value columns are right-aligned and share their right edges with their headings.
        const Pagina &p = m.paginas[0];
        // ACUMULADO is a value column; its right edge must equal the right edge of its heading
        // "Coluna3a".
        QCOMPARE(porNome(p, QStringLiteral("ACUMULADO"))->alinhamento, Alinhamento::Direita);
        QCOMPARE(porNome(p, QStringLiteral("ACUMULADO"))->area.right(),
                 porNome(p, QStringLiteral("Coluna3a"))->area.right());
        // The entity name is 12 pt bold, the same size the long-header test requires after
        // wrapping.
        QCOMPARE(porNome(p, QStringLiteral("CLNT1"))->fonte.negrito, true);
        QCOMPARE(porNome(p, QStringLiteral("CLNT1"))->fonte.pontos, 12.0);
    }

    // The longest name and address the register holds stay inside their boxes, beside the annex
    // and the period, in the header's own sizes (they wrap before they shrink), on the landscape
    // page and on the narrower portrait one.
    void cabecalhoComTextosLongos_data()
    {
        QTest::addColumn<bool>("paisagem");
        QTest::newRow("paisagem") << true;
        QTest::newRow("retrato") << false;
    }
    // In landscape the definition comes from LayoutQuadro1. In portrait it is rebuilt empty and
    // framed through aplicaMoldura with portrait headers. Its tabela points at the local t, which
    // outlives d and the page generation.
    void cabecalhoComTextosLongos()
    {
        QFETCH(bool, paisagem);
        MolduraQuadro m = moldura();
        m.entidade.CLNT1 =
            QStringLiteral("PREFEITURA MUNICIPAL DA ESTÂNCIA TURÍSTICA DE SÃO JOSÉ DOS CAMPOS DO SUL ");
        // The literal is 73 characters, so seven X pad the name to exactly 80.
        m.entidade.CLNT1 = m.entidade.CLNT1.leftJustified(80, u'X');
        // The phrase is 53 characters; four copies make 212, which left cuts to 200.
        m.entidade.ENDERE =
            QStringLiteral("AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK DE OLIVEIRA, ").repeated(4).left(200);
        const TabelaLinhas t = cdsQ1({{1, QStringLiteral("RECEITAS DE IMPOSTOS"), 1.0}});
        DefinicaoRelatorio d = LayoutQuadro1(t, m);
        if (!paisagem) {
            d = DefinicaoRelatorio();
            d.tabela = &t;
            Cabecalhos c;
            c.anexo = QStringLiteral("Anexo VIII");
            c.titulo = QStringLiteral("Cálculo Estimado do Repasse Decendial no Trimestre");
            c.paisagem = false;
            aplicaMoldura(d, m, c);
        }
        const ModeloPaginas paginas = GeraPaginas(d);
        QCOMPARE(paginas.paisagem, paisagem);
        QVERIFY(!paginas.paginas.isEmpty());
        const Pagina &p = paginas.paginas[0];
        const QStringList nomes = {QStringLiteral("CLNT1"), QStringLiteral("ENDERE"), QStringLiteral("CGC"),
                                   QStringLiteral("Anexo"), QStringLiteral("ppPeriodo")};
        QList<QRectF> ocupadas;
        for (const QString &nome : nomes) {
            const TextoPagina *texto = porNome(p, nome);
            QVERIFY2(texto, qPrintable(nome));
            // What the text covers: its lines, wrapped when it wraps, in the font it is given.
            const double largura = texto->quebraLinhas
                                       ? texto->area.width()
                                       : qMin(texto->area.width(), LarguraTexto(texto->fonte, texto->texto));
            // A text that does not wrap must fit its box on one line.
            QVERIFY2(LarguraTexto(texto->fonte, texto->texto) <= texto->area.width() || texto->quebraLinhas,
                     qPrintable(nome));
            // The height is either the wrapped lines at the box's width or a single line's height.
            // The 0.01 tolerance absorbs rounding.
            const double altura = texto->quebraLinhas
                                      ? AlturaTextoQuebrado(texto->fonte, texto->texto, texto->area.width())
                                      : AlturaLinha(texto->fonte);
            QVERIFY2(altura <= texto->area.height() + 0.01, qPrintable(nome));
            // Right-aligned text occupies the part of its box ending at the right edge, so its
            // rectangle starts at right minus width.
            const double x = texto->alinhamento == Alinhamento::Direita ? texto->area.right() - largura
                                                                        : texto->area.left();
            ocupadas.append(QRectF(x, texto->area.top(), largura, altura));
        }
        // Five names give ten pairs. No two occupied rectangles may intersect.
        for (int i = 0; i < ocupadas.size(); ++i)
            for (int j = i + 1; j < ocupadas.size(); ++j)
                QVERIFY2(!ocupadas[i].intersects(ocupadas[j]),
                         qPrintable(nomes[i] + QStringLiteral(" sobre ") + nomes[j]));
        // Two lines each are enough: the name keeps its 12 pt bold, the address its 8 pt.
        QCOMPARE(porNome(p, QStringLiteral("CLNT1"))->fonte.pontos, 12.0);
        QVERIFY(porNome(p, QStringLiteral("CLNT1"))->fonte.negrito);
        QCOMPARE(porNome(p, QStringLiteral("ENDERE"))->fonte.pontos, 8.0);
        // The title block starts under the entity block.
        QVERIFY(porNome(p, QStringLiteral("TITULO"))->area.top() > ocupadas[2].bottom());
    }

    // Boldness follows the leading blanks. With nine blanks the row is bold, with ten or eleven it
    // is regular. "marca na décima" has nine blanks and a '-' as its tenth character, so it stays
    // bold.
    void negritoPelaIndentacao_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("negrito");
        QTest::newRow("sem espaços") << QStringLiteral("1 - IMPOSTOS") << true;
        QTest::newRow("nove espaços") << QStringLiteral("         IPTU") << true;
        QTest::newRow("dez espaços") << QStringLiteral("          IPTU") << false;
        QTest::newRow("onze espaços") << QStringLiteral("           171801 - FPM") << false;
        // The first ten characters decide: a mark inside them makes the row bold.
        QTest::newRow("marca na décima") << QStringLiteral("         -IPTU") << true;
    }
    void negritoPelaIndentacao()
    {
        QFETCH(QString, titulo);
        QFETCH(bool, negrito);
        // A bold row before and a regular one after: the rule is applied per row, both ways.
        const TabelaLinhas t = cdsQ1({{1, QStringLiteral("ANTES"), 100},
                                      {1, titulo, 7},
                                      {1, QStringLiteral("            DEPOIS"), 300}});
        const ModeloPaginas m = GeraPaginas(LayoutQuadro1(t, moldura()));
        const Pagina &p = m.paginas[0];
        int linha = 0;
        for (const TextoPagina &x : p.textos) {
            // The page title also bears the name TITULO. Texts above 30 on the page, in the
            // paper's units, are skipped, so only the three body rows are counted.
            if (x.nome != QStringLiteral("TITULO") || x.area.top() < 30)
                continue;
            // ANTES has no blanks and is bold; DEPOIS has twelve blanks and is regular; the middle
            // row takes the case's expectation.
            const bool esperado = linha == 0 ? true : linha == 1 ? negrito : false;
            QCOMPARE(x.fonte.negrito, esperado);
            ++linha;
        }
        // Exactly the three body rows must have been seen. This also catches the header title
        // slipping past the filter.
        QCOMPARE(linha, 3);
        // The values of a row follow its caption.
        for (const TextoPagina &x : p.textos)
            if (x.texto == QStringLiteral("7,00") || x.texto == QStringLiteral("14,00") ||
                x.texto == QStringLiteral("-7,00"))
                QCOMPARE(x.fonte.negrito, negrito);
    }

    // Index 0 labels the unit "R$ 1". Indexes 1 and 2 both label it "R$ 1000".
    void unidade_data()
    {
        QTest::addColumn<int>("grUnidIndex");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("reais") << 0 << QStringLiteral("R$ 1");
        QTest::newRow("milhares") << 1 << QStringLiteral("R$ 1000");
        QTest::newRow("outro índice") << 2 << QStringLiteral("R$ 1000");
    }
    void unidade()
    {
        QFETCH(int, grUnidIndex);
        QFETCH(QString, rotulo);
        const TabelaLinhas t = cdsQ1({{1, QStringLiteral("X"), 1}});
        MolduraQuadro m = moldura();
        m.grUnidIndex = grUnidIndex;
        const ModeloPaginas mp = GeraPaginas(LayoutQuadro1(t, m));
        QCOMPARE(porNome(mp.paginas[0], QStringLiteral("ppUnidade"))->texto, rotulo);
    }

    // Sixty QUADRO 1 rows need two pages, and the single QUADRO 2 row forces a third. Every page
    // must show "Página i de 3", the header title and the column headings.
    void cadaParteEmSuaPaginaComContagem()
    {
        QList<std::tuple<int, QString, double>> linhas;
        // QUADRO 1 runs over two pages (60 rows of 4 mm), QUADRO 2 starts on a new one.
        for (int i = 0; i < 60; ++i)
            linhas.append({1, QStringLiteral("          linha %1").arg(i), 1});
        linhas.append({2, QStringLiteral("PARTE DOIS"), 1});
        const TabelaLinhas t = cdsQ1(linhas);
        const ModeloPaginas m = GeraPaginas(LayoutQuadro1(t, moldura()));
        QCOMPARE(m.paginas.size(), 3);
        for (int i = 0; i < m.paginas.size(); ++i) {
            const Pagina &p = m.paginas[i];
            QCOMPARE(porNome(p, QStringLiteral("Pagina"))->texto,
                     QStringLiteral("Página %1 de 3").arg(i + 1));
            QCOMPARE(porNome(p, QStringLiteral("TITULO"))->texto, QStringLiteral("Receitas de Impostos"));
            // The column headings head every page, the continuation of QUADRO 1 included.
            QVERIFY(porNome(p, QStringLiteral("Discriminacao")));
        }
        // The second part starts alone on the third page and does not appear on the second.
        QVERIFY(m.paginas[2].textosEmOrdem().contains(QStringLiteral("PARTE DOIS")));
        QVERIFY(!m.paginas[1].textosEmOrdem().contains(QStringLiteral("PARTE DOIS")));
    }

    void assinaturasPelasMarcas_data()
    {
        QTest::addColumn<bool>("esquerda");
        QTest::addColumn<bool>("centro");
        QTest::addColumn<bool>("direita");
        QTest::newRow("nenhuma") << false << false << false;
        QTest::newRow("esquerda e direita") << true << false << true;
        QTest::newRow("todas") << true << true << true;
    }
    // One signature row is built with the three sides; the FAZ_ flag decides whether each side
    // shows. A shown side puts its name, cargo and CPF on the last page.
    void assinaturasPelasMarcas()
    {
        QFETCH(bool, esquerda);
        QFETCH(bool, centro);
        QFETCH(bool, direita);
        TabelaLinhas ass;
        dataset::DefineCamposAssinatura(ass);
        ass.anexa();
        const QList<std::pair<QString, bool>> lados{{QStringLiteral("ESQUERDA"), esquerda},
                                                    {QStringLiteral("CENTRO"), centro},
                                                    {QStringLiteral("DIREITA"), direita}};
        for (const auto &[lado, faz] : lados) {
            ass.defineValor(QStringLiteral("FAZ_") + lado, faz);
            ass.defineValor(QStringLiteral("NOME_") + lado, QStringLiteral("Nome ") + lado);
            ass.defineValor(QStringLiteral("CARGO_") + lado, QStringLiteral("Cargo ") + lado);
            ass.defineValor(QStringLiteral("CPF_") + lado, QStringLiteral("CPF ") + lado);
        }
        ass.grava();
        const TabelaLinhas t = cdsQ1({{1, QStringLiteral("X"), 1}});
        MolduraQuadro m = moldura();
        // The frame holds a pointer to the local ass, which stays alive through GeraPaginas.
        m.assinaturas = &ass;
        const ModeloPaginas mp = GeraPaginas(LayoutQuadro1(t, m));
        const QStringList textos = mp.paginas.last().textosEmOrdem();
        for (const auto &[lado, faz] : lados) {
            QCOMPARE(textos.contains(QStringLiteral("Nome ") + lado), faz);
            QCOMPARE(textos.contains(QStringLiteral("Cargo ") + lado), faz);
            QCOMPARE(textos.contains(QStringLiteral("CPF ") + lado), faz);
        }
        // One signature line per shown region, under the body's last row.
        const int linhas = int(esquerda) + int(centro) + int(direita);
        int linhasGrossas = 0;
        for (const LinhaPagina &l : mp.paginas.last().linhas)
            linhasGrossas += l.espessura == 1.5 ? 1 : 0;
        QCOMPARE(linhasGrossas, linhas);
    }

    // An empty table still yields one page with the header title and the "Nenhum dado para
    // imprimir." message, but without the column headings.
    void quadroVazio()
    {
        const TabelaLinhas t = cdsQ1({});
        const ModeloPaginas m = GeraPaginas(LayoutQuadro1(t, moldura()));
        QCOMPARE(m.paginas.size(), 1);
        const QStringList textos = m.paginas[0].textosEmOrdem();
        QVERIFY(textos.contains(QStringLiteral("Nenhum dado para imprimir.")));
        QVERIFY(textos.contains(QStringLiteral("Receitas de Impostos")));
        QVERIFY(!textos.contains(QStringLiteral("Discriminação")));
    }
};

QTEST_MAIN(TestLayoutQuadro1)
#include "test_layout_quadro1.moc"
