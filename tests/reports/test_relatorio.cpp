// The banded layer on small hand-made tables: where groups break and pages turn (and what goes along
// to the next page), what the totals sum, that every page knows the page count, that handlers can
// hide bands, the empty report, sub-reports side by side, one baseline per line, progress and
// cancelling.

#include "Fontes.h"
#include "Relatorio.h"

#include <QGuiApplication>
#include <QSet>
#include <QTest>

using namespace lumedra;
using namespace lumedra::reports;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// Rows of (GRUPO, NOME, VALOR).
TabelaLinhas tabela(const QList<std::tuple<QString, QString, double>> &linhas)
{
    TabelaLinhas t(QStringLiteral("cdsTeste"));
    t.adicionaCampo(QStringLiteral("GRUPO"), TipoCampo::Texto, 10);
    t.adicionaCampo(QStringLiteral("NOME"), TipoCampo::Texto, 40);
    t.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Real);
    for (const auto &[g, n, v] : linhas) {
        t.anexa();
        t.defineValor(QStringLiteral("GRUPO"), g);
        t.defineValor(QStringLiteral("NOME"), n);
        t.defineValor(QStringLiteral("VALOR"), v);
        t.grava();
    }
    return t;
}

// A4 portrait, 10 mm page header and 5 mm footer with "Página N de M": 297 - 2*6.35 - 15 = 269.3 mm
// of body per page.
DefinicaoRelatorio basico(const TabelaLinhas &t)
{
    DefinicaoRelatorio d;
    d.tabela = &t;
    d.cabecalhoPagina.altura = 10;
    d.cabecalhoPagina.elementos << Elemento::rotulo(QStringLiteral("Cab"), QRectF(0, 0, 100, 5),
                                                    QStringLiteral("CABEÇALHO"));
    d.rodapePagina.altura = 5;
    d.rodapePagina.elementos << Elemento::rotulo(QStringLiteral("Pag"), QRectF(0, 0, 100, 5),
                                                 QStringLiteral("Página {pagina} de {paginas}"));
    d.detalhe.altura = 5;
    d.detalhe.elementos << Elemento::dado(QStringLiteral("NOME"), QRectF(0, 0, 100, 5))
                        << Elemento::dado(QStringLiteral("VALOR"), QRectF(100, 0, 40, 5), {},
                                          Alinhamento::Direita, QStringLiteral("#,0.00;-#,0.00"));
    return d;
}

Grupo grupoPorCampo(const QString &campo)
{
    Grupo g;
    g.campo = campo;
    g.cabecalho.altura = 5;
    g.cabecalho.elementos << Elemento::dado(campo, QRectF(0, 0, 50, 5))
                          << Elemento::total(QStringLiteral("VALOR"), QRectF(100, 0, 40, 5),
                                             QStringLiteral("#,0.00;-#,0.00"));
    g.rodape.altura = 5;
    g.rodape.elementos << Elemento::rotulo(QStringLiteral("Sub"), QRectF(0, 0, 50, 5),
                                           QStringLiteral("SUBTOTAL"))
                       << Elemento::total(QStringLiteral("VALOR"), QRectF(100, 0, 40, 5),
                                          QStringLiteral("#,0.00;#,0.00"));
    return g;
}

// `n` rows of group `grupo` named prefixo0, prefixo1, ..., each worth 1.
QList<std::tuple<QString, QString, double>> linhasDoGrupo(const QString &grupo, int n, const QString &prefixo)
{
    QList<std::tuple<QString, QString, double>> r;
    for (int i = 0; i < n; ++i)
        r.append({grupo, prefixo + QString::number(i), 1});
    return r;
}

const TextoPagina *texto(const Pagina &p, const QString &t)
{
    for (const TextoPagina &x : p.textos)
        if (x.texto == t)
            return &x;
    return nullptr;
}

// The page (0-based) holding a text, or -1.
int paginaDe(const ModeloPaginas &m, const QString &t)
{
    for (int i = 0; i < m.paginas.size(); ++i)
        if (texto(m.paginas[i], t))
            return i;
    return -1;
}

// A summary as the statements end: optional total line, optional sub-report of `linhasSub` rows of
// 5 mm, then a signature region (a rule and the signer's name) that follows the content.
void resumoComAssinatura(DefinicaoRelatorio &d, bool comTotal, const TabelaLinhas *sub,
                         const QString &tituloSub = {})
{
    Banda &r = d.resumo;
    double y = 0;
    if (comTotal) {
        r.elementos << Elemento::rotulo(QStringLiteral("Total"), QRectF(0, 0, 50, 5),
                                        QStringLiteral("TOTAL:"))
                    << Elemento::total(QStringLiteral("VALOR"), QRectF(100, 0, 40, 5),
                                       QStringLiteral("#,0.00;-#,0.00"));
        y = 5;
    }
    if (sub) {
        auto s = std::make_shared<DefinicaoRelatorio>();
        s->tabela = sub;
        s->detalhe.altura = 5;
        s->detalhe.elementos << Elemento::dado(QStringLiteral("NOME"), QRectF(0, 0, 50, 5))
                             << Elemento::dado(QStringLiteral("VALOR"), QRectF(100, 0, 40, 5), {},
                                               Alinhamento::Direita, QStringLiteral("#,0.00;-#,0.00"));
        if (!tituloSub.isEmpty()) {
            s->titulo.altura = 6;
            s->titulo.elementos << Elemento::rotulo(QStringLiteral("TituloSub"), QRectF(0, 0, 100, 6),
                                                    tituloSub);
        }
        Elemento e;
        e.tipo = Elemento::Tipo::SubRelatorio;
        e.area = QRectF(0, y, 190, 0);
        e.sub = s;
        r.elementos << e;
    }
    Elemento linha = Elemento::linha(QRectF(10, y + 10, 60, 0));
    Elemento nome = Elemento::rotulo(QStringLiteral("NOME_ESQUERDA"), QRectF(10, y + 11, 60, 4),
                                     QStringLiteral("FULANO ASSINANTE"));
    for (Elemento *e : {&linha, &nome}) {
        e->regiao = QStringLiteral("RegionESQ");
        e->segueConteudo = true;
        r.elementos << *e;
    }
    r.altura = y + 15;
}

} // namespace

class TestRelatorio : public QObject
{
    Q_OBJECT

private slots:
    void gruposCabecalhosRodapesETotais()
    {
        const TabelaLinhas t = tabela({{QStringLiteral("A"), QStringLiteral("a1"), 1000.5},
                                       {QStringLiteral("A"), QStringLiteral("a2"), -3000},
                                       {QStringLiteral("B"), QStringLiteral("b1"), 7}});
        DefinicaoRelatorio d = basico(t);
        d.grupos << grupoPorCampo(QStringLiteral("GRUPO"));
        d.resumo.altura = 5;
        d.resumo.elementos << Elemento::total(QStringLiteral("VALOR"), QRectF(100, 0, 40, 5),
                                              QStringLiteral("#,0.00;-#,0.00"));
        const ModeloPaginas m = GeraPaginas(d);
        QCOMPARE(m.paginas.size(), 1);
        // The header's total is looked ahead (-1.999,50 before its rows); the footer's format has
        // no sign for negatives; the summary sums all rows.
        QCOMPARE(
            m.paginas[0].textosEmOrdem(),
            (QStringList{QStringLiteral("CABEÇALHO"), QStringLiteral("A"), QStringLiteral("-1.999,50"),
                         QStringLiteral("a1"), QStringLiteral("1.000,50"), QStringLiteral("a2"),
                         QStringLiteral("-3.000,00"), QStringLiteral("SUBTOTAL"), QStringLiteral("1.999,50"),
                         QStringLiteral("B"), QStringLiteral("7,00"), QStringLiteral("b1"),
                         QStringLiteral("7,00"), QStringLiteral("SUBTOTAL"), QStringLiteral("7,00"),
                         QStringLiteral("-1.992,50"), QStringLiteral("Página 1 de 1")}));
        // Bands stack from the top margin: header 10 mm, then 5 mm per band.
        QCOMPARE(texto(m.paginas[0], QStringLiteral("a1"))->area.top(), 6.35 + 10 + 5);
        // The footer sits on the bottom margin.
        QCOMPARE(texto(m.paginas[0], QStringLiteral("Página 1 de 1"))->area.bottom(), 297 - 6.35);
    }

    void novaPaginaPorGrupoEContagemEmTodas()
    {
        const TabelaLinhas t = tabela({{QStringLiteral("A"), QStringLiteral("a1"), 1},
                                       {QStringLiteral("B"), QStringLiteral("b1"), 2},
                                       {QStringLiteral("B"), QStringLiteral("b2"), 3},
                                       {QStringLiteral("C"), QStringLiteral("c1"), 4}});
        DefinicaoRelatorio d = basico(t);
        Grupo g = grupoPorCampo(QStringLiteral("GRUPO"));
        g.novaPagina = true;
        d.grupos << g;
        int chamadas = 0;
        OpcoesGeracao op;
        op.progresso = [&](int pagina) {
            ++chamadas;
            return pagina > 0;
        };
        const ModeloPaginas m = GeraPaginas(d, op);
        QCOMPARE(m.paginas.size(), 3);
        QCOMPARE(chamadas, 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(texto(m.paginas[i], QStringLiteral("Página %1 de 3").arg(i + 1)),
                     qPrintable(m.paginas[i].textosEmOrdem().join(u'|')));
            QCOMPARE(m.paginas[i].textosEmOrdem().at(1), QString(QChar(u'A' + i)));
        }
    }

    // Group A of `linhasA` rows, then B of 3 (5 + 3*5 + 5 = 25 mm), under an outer group whose header
    // holds the column headings.
    void quebraDePaginaEManterJunto_data()
    {
        QTest::addColumn<int>("linhasA");
        QTest::addColumn<bool>("manterJunto");
        QTest::addColumn<int>("paginaDoGrupoB");
        QTest::addColumn<QString>("abrePagina2");
        // 48 rows of A end at 5 + 5 + 240 + 5 = 255 of the 269.3 mm: B's header and first row fit.
        QTest::newRow("solto, parte cabe") << 48 << false << 0 << QStringLiteral("b1");
        QTest::newRow("mantido junto") << 48 << true << 1 << QStringLiteral("B");
        // 49 rows leave 9.3 mm: B's header would fit alone; it goes with its first line.
        QTest::newRow("cabeçalho com a primeira linha") << 49 << false << 1 << QStringLiteral("B");
    }
    void quebraDePaginaEManterJunto()
    {
        QFETCH(int, linhasA);
        QFETCH(bool, manterJunto);
        QFETCH(int, paginaDoGrupoB);
        QFETCH(QString, abrePagina2);
        const auto linhas = linhasDoGrupo(QStringLiteral("A"), linhasA, QStringLiteral("a")) +
                            linhasDoGrupo(QStringLiteral("B"), 3, QStringLiteral("b"));
        const TabelaLinhas t = tabela(linhas);
        DefinicaoRelatorio d = basico(t);
        Grupo colunas;
        colunas.campo = QStringLiteral("VALOR"); // one value: one group around all rows
        colunas.repeteCabecalho = true;
        colunas.cabecalho.altura = 5;
        colunas.cabecalho.elementos << Elemento::rotulo(QStringLiteral("Colunas"), QRectF(0, 0, 100, 5),
                                                        QStringLiteral("COLUNAS"));
        d.grupos << colunas;
        Grupo g = grupoPorCampo(QStringLiteral("GRUPO"));
        g.manterJunto = manterJunto;
        d.grupos << g;
        const ModeloPaginas m = GeraPaginas(d);
        QCOMPARE(m.paginas.size(), 2);
        QCOMPARE(paginaDe(m, QStringLiteral("B")), paginaDoGrupoB);
        QCOMPARE(paginaDe(m, QStringLiteral("b0")), paginaDoGrupoB);
        // The continued page opens with the column headings once, then B's header or its rows.
        QCOMPARE(m.paginas[1].textosEmOrdem().mid(0, 3),
                 (QStringList{QStringLiteral("CABEÇALHO"), QStringLiteral("COLUNAS"), abrePagina2}));
        // Nothing of the body runs into the footer.
        for (const Pagina &p : m.paginas)
            for (const TextoPagina &x : p.textos)
                if (!x.texto.startsWith(QStringLiteral("Página")))
                    QVERIFY2(x.area.bottom() <= 297 - 6.35 - 5 + 1e-6, qPrintable(x.texto));
    }

    // The signatures take the last group along when it is kept together.
    void grupoMantidoJuntoVaiComAsAssinaturas_data()
    {
        QTest::addColumn<bool>("manterJunto");
        QTest::addColumn<int>("paginaDeB");
        // 45 rows of A and B's 25 mm leave 9.3 mm, too little for the 15 mm signature block: loose,
        // B's last line goes along with its footer (never the footer's total alone); kept together,
        // all of B.
        QTest::newRow("solto") << false << 0;
        QTest::newRow("mantido junto") << true << 1;
    }
    void grupoMantidoJuntoVaiComAsAssinaturas()
    {
        QFETCH(bool, manterJunto);
        QFETCH(int, paginaDeB);
        const auto linhas = linhasDoGrupo(QStringLiteral("A"), 45, QStringLiteral("a")) +
                            linhasDoGrupo(QStringLiteral("B"), 3, QStringLiteral("b"));
        const TabelaLinhas t = tabela(linhas);
        DefinicaoRelatorio d = basico(t);
        Grupo g = grupoPorCampo(QStringLiteral("GRUPO"));
        g.manterJunto = manterJunto;
        d.grupos << g;
        resumoComAssinatura(d, false, nullptr);
        const ModeloPaginas m = GeraPaginas(d);
        QCOMPARE(m.paginas.size(), 2);
        QCOMPARE(paginaDe(m, QStringLiteral("a44")), 0);
        for (const QString &b : {QStringLiteral("B"), QStringLiteral("b0")})
            QCOMPARE(paginaDe(m, b), paginaDeB);
        QCOMPARE(paginaDe(m, QStringLiteral("b2")), 1);
        QCOMPARE(paginaDe(m, QStringLiteral("FULANO ASSINANTE")), 1);
        QVERIFY(texto(m.paginas[1], QStringLiteral("SUBTOTAL")));
    }

    // A page that goes on inside a group opens with its header again, without the totals: the column
    // headings as they are, a caption marked as continued.
    void cabecalhoRepetidoNaContinuacao_data()
    {
        QTest::addColumn<bool>("legenda");
        QTest::addColumn<QString>("repetido");
        QTest::newRow("cabeçalho de colunas") << false << QStringLiteral("A");
        QTest::newRow("legenda do grupo") << true << QStringLiteral("A (continuação)");
    }
    void cabecalhoRepetidoNaContinuacao()
    {
        QFETCH(bool, legenda);
        QFETCH(QString, repetido);
        const auto linhas = linhasDoGrupo(QStringLiteral("A"), 60, QStringLiteral("a"));
        const TabelaLinhas t = tabela(linhas);
        DefinicaoRelatorio d = basico(t);
        Grupo g = grupoPorCampo(QStringLiteral("GRUPO"));
        g.repeteCabecalho = !legenda;
        g.repeteLegenda = legenda;
        g.cabecalho.elementos[0].sufixoContinuacao = legenda ? QStringLiteral(" (continuação)") : QString();
        d.grupos << g;
        const ModeloPaginas m = GeraPaginas(d);
        QCOMPARE(m.paginas.size(), 2);
        QCOMPARE(m.paginas[1].textosEmOrdem().mid(0, 3),
                 (QStringList{QStringLiteral("CABEÇALHO"), repetido, QStringLiteral("a52")}));
        QCOMPARE(m.paginas[1].textos[1].origem, Origem::ContinuacaoGrupo);
        QCOMPARE(m.paginas[0].textos[1].texto, QStringLiteral("A"));
    }

    void manipuladorEscondeEAlteraPorLinha()
    {
        const TabelaLinhas t = tabela({{QStringLiteral("A"), QStringLiteral("mostra"), 1},
                                       {QStringLiteral("A"), QStringLiteral("esconde"), 2},
                                       {QStringLiteral("A"), QStringLiteral("negrito"), 3}});
        DefinicaoRelatorio d = basico(t);
        d.detalhe.antesDeImprimir = [](Banda &b, const ContextoBanda &ctx) {
            b.visivel = ctx.texto(QStringLiteral("NOME")) != QStringLiteral("esconde");
            b.elemento(QStringLiteral("NOME"))->fonte.negrito =
                ctx.texto(QStringLiteral("NOME")) == QStringLiteral("negrito");
            b.sombreamento = ctx.linhaDetalhe % 2 == 0 ? QColor(233, 233, 233) : QColor();
        };
        const ModeloPaginas m = GeraPaginas(d);
        const Pagina &p = m.paginas[0];
        QVERIFY(!texto(p, QStringLiteral("esconde")));
        QVERIFY(!texto(p, QStringLiteral("mostra"))->fonte.negrito);
        QVERIFY(texto(p, QStringLiteral("negrito"))->fonte.negrito);
        // The hidden band takes no room: the third row follows the first directly.
        QCOMPARE(texto(p, QStringLiteral("negrito"))->area.top(),
                 texto(p, QStringLiteral("mostra"))->area.bottom());
        // Rows 0 and 2 are shaded (the hidden row 1 still counts).
        QCOMPARE(p.caixas.size(), 2);
        QCOMPARE(p.caixas[1].area.top(), texto(p, QStringLiteral("negrito"))->area.top());
        // The caller's definition keeps its design state.
        QVERIFY(!d.detalhe.sombreamento.isValid());
        QVERIFY(d.detalhe.visivel);
    }

    // Without rows: the notice in the report's own type, and the signatures (not the rest of the
    // summary).
    void relatorioVazioComMensagem()
    {
        const TabelaLinhas t = tabela({});
        DefinicaoRelatorio d = basico(t);
        d.grupos << grupoPorCampo(QStringLiteral("GRUPO"));
        resumoComAssinatura(d, true, nullptr);
        d.mensagemSemDados = QStringLiteral("Nada a imprimir");
        const ModeloPaginas m = GeraPaginas(d);
        QCOMPARE(m.paginas.size(), 1);
        QCOMPARE(m.paginas[0].textosEmOrdem(),
                 (QStringList{QStringLiteral("CABEÇALHO"), QStringLiteral("Nada a imprimir"),
                              QStringLiteral("FULANO ASSINANTE"), QStringLiteral("Página 1 de 1")}));
        QCOMPARE(texto(m.paginas[0], QStringLiteral("Nada a imprimir"))->fonte.nome,
                 QStringLiteral("Roman 20cpi"));
        QVERIFY(texto(m.paginas[0], QStringLiteral("FULANO ASSINANTE"))->area.top() >
                texto(m.paginas[0], QStringLiteral("Nada a imprimir"))->area.bottom());
    }

    // A main table without rows and a summary's sub-report with rows (a complement received with no
    // revenue of the main table): the sub-report prints, under it the signatures; neither the notice
    // nor the empty table's total.
    void relatorioVazioComSubRelatorio()
    {
        const TabelaLinhas t = tabela({});
        const TabelaLinhas sub = tabela(linhasDoGrupo(QStringLiteral("S"), 2, QStringLiteral("s")));
        DefinicaoRelatorio d = basico(t);
        resumoComAssinatura(d, true, &sub, QStringLiteral("Complemento"));
        const ModeloPaginas m = GeraPaginas(d);
        QCOMPARE(m.paginas.size(), 1);
        QCOMPARE(
            m.paginas[0].textosEmOrdem(),
            (QStringList{QStringLiteral("CABEÇALHO"), QStringLiteral("Complemento"), QStringLiteral("s0"),
                         QStringLiteral("1,00"), QStringLiteral("s1"), QStringLiteral("1,00"),
                         QStringLiteral("FULANO ASSINANTE"), QStringLiteral("Página 1 de 1")}));
        QVERIFY(texto(m.paginas[0], QStringLiteral("FULANO ASSINANTE"))->area.top() >
                texto(m.paginas[0], QStringLiteral("s1"))->area.bottom());
        // An empty sub-report is nothing to print: the notice again.
        const TabelaLinhas vazia = tabela({});
        DefinicaoRelatorio v = basico(t);
        resumoComAssinatura(v, true, &vazia, QStringLiteral("Complemento"));
        QVERIFY(texto(GeraPaginas(v).paginas[0], QStringLiteral("Nenhum dado para imprimir.")));
    }

    void subRelatoriosLadoALadoEsticamABanda()
    {
        const TabelaLinhas principal = tabela({{QStringLiteral("A"), QStringLiteral("linha"), 1}});
        const TabelaLinhas esquerda = tabela({{QStringLiteral("E"), QStringLiteral("e1"), 1},
                                              {QStringLiteral("E"), QStringLiteral("e2"), 2},
                                              {QStringLiteral("E"), QStringLiteral("e3"), 3}});
        const TabelaLinhas direita = tabela({{QStringLiteral("D"), QStringLiteral("d1"), 4}});
        DefinicaoRelatorio d = basico(principal);
        auto sub = [](const TabelaLinhas &t, const QString &titulo) {
            auto s = std::make_shared<DefinicaoRelatorio>();
            s->tabela = &t;
            s->titulo.altura = 5;
            s->titulo.elementos << Elemento::rotulo(QStringLiteral("T"), QRectF(0, 0, 50, 5), titulo);
            s->detalhe.altura = 4;
            s->detalhe.elementos << Elemento::dado(QStringLiteral("NOME"), QRectF(0, 0, 50, 4));
            s->resumo.altura = 4;
            s->resumo.elementos << Elemento::total(QStringLiteral("VALOR"), QRectF(0, 0, 50, 4),
                                                   QStringLiteral("#,0.00;-#,0.00"));
            return s;
        };
        Elemento e1;
        e1.tipo = Elemento::Tipo::SubRelatorio;
        e1.area = QRectF(0, 2, 90, 0);
        e1.sub = sub(esquerda, QStringLiteral("ESQUERDA"));
        Elemento e2 = e1;
        e2.area = QRectF(100, 2, 90, 0);
        e2.sub = sub(direita, QStringLiteral("DIREITA"));
        d.resumo.altura = 3;
        d.resumo.elementos << e1 << e2;
        const ModeloPaginas m = GeraPaginas(d);
        const Pagina &p = m.paginas[0];
        QCOMPARE(texto(p, QStringLiteral("ESQUERDA"))->area.top(),
                 texto(p, QStringLiteral("DIREITA"))->area.top());
        QCOMPARE(texto(p, QStringLiteral("d1"))->area.left(), 6.35 + 100);
        // Left: 2 + title 5 + three rows of 4 + its total 4 = 23 mm below the summary's top.
        const double topo = texto(p, QStringLiteral("ESQUERDA"))->area.top() - 2;
        QCOMPARE(texto(p, QStringLiteral("6,00"))->area.bottom(), topo + 23);
        QCOMPARE(texto(p, QStringLiteral("4,00"))->area.bottom(), topo + 2 + 5 + 4 + 4);
    }

    // Every figure says where it was read: its table, its row in the table's order (sorted and
    // filtered as the report reads it) and its field, in the main rows, in a sub-report and in an item
    // reading another table's first row, over pages; captions, texts and sums name no table.
    void figurasDizemDeOndeVieram()
    {
        QList<std::tuple<QString, QString, double>> linhas;
        for (int i = 0; i < 120; ++i)
            linhas.append({i % 3 == 0 ? QStringLiteral("X") : QStringLiteral("A"),
                           QStringLiteral("n%1").arg(i), 1000 - i * 1.25});
        TabelaLinhas principal = tabela(linhas);
        principal.defineFiltro(QStringLiteral("GRUPO = 'A'"));
        principal.defineOrdem(QStringLiteral("VALOR"));
        TabelaLinhas lateral = tabela({{QStringLiteral("S"), QStringLiteral("s1"), 7.5},
                                       {QStringLiteral("S"), QStringLiteral("s2"), -3}});
        TabelaLinhas outra(QStringLiteral("cdsOutra"));
        outra.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Real);
        outra.anexa();
        outra.defineValor(QStringLiteral("VALOR"), 42.0);
        outra.grava();
        // Distinct names: the layer reads them off the tables.
        TabelaLinhas sub(QStringLiteral("cdsSub"));
        sub.copiaDe(lateral);

        DefinicaoRelatorio d = basico(principal);
        d.cabecalhoPagina.elementos << Elemento::dado(QStringLiteral("VALOR"), QRectF(110, 0, 30, 5), {},
                                                      Alinhamento::Direita, QStringLiteral("#,0.00"));
        d.cabecalhoPagina.elementos.last().tabela = &outra;
        auto s = std::make_shared<DefinicaoRelatorio>();
        s->tabela = &sub;
        s->detalhe.altura = 4;
        s->detalhe.elementos << Elemento::dado(QStringLiteral("VALOR"), QRectF(0, 0, 40, 4), {},
                                               Alinhamento::Direita, QStringLiteral("#,0.00;-#,0.00"));
        Elemento e;
        e.tipo = Elemento::Tipo::SubRelatorio;
        e.area = QRectF(0, 2, 90, 0);
        e.sub = s;
        d.resumo.altura = 8;
        d.resumo.elementos << e
                           << Elemento::total(QStringLiteral("VALOR"), QRectF(100, 0, 40, 4),
                                              QStringLiteral("#,0.00;-#,0.00"));
        const ModeloPaginas m = GeraPaginas(d);
        QVERIFY(m.paginas.size() >= 2);
        const QHash<QString, const TabelaLinhas *> tabelas{
            {principal.nome(), &principal}, {sub.nome(), &sub}, {outra.nome(), &outra}};
        QHash<QString, QSet<int>> vistas;
        for (const Pagina &p : m.paginas) {
            for (const TextoPagina &t : p.textos) {
                if (!t.celula.valida()) {
                    QVERIFY2(!t.valor.isValid(), qPrintable(t.texto));
                    continue;
                }
                const TabelaLinhas *origem = tabelas.value(t.celula.tabela);
                QVERIFY2(origem, qPrintable(t.celula.tabela));
                QVERIFY(t.celula.linha < origem->quantidade());
                // A total the layout makes names the rows it adds.
                const int ate = t.celula.ate >= 0 ? t.celula.ate : t.celula.linha + 1;
                QVERIFY(ate <= origem->quantidade());
                double soma = 0;
                for (int i = t.celula.linha; i < ate; ++i)
                    soma += origem->valorEm(i, t.celula.campo).toDouble();
                QCOMPARE(dataset::FormataNumero(t.formato, soma), t.texto);
                if (t.celula.ate < 0)
                    vistas[t.celula.tabela].insert(t.celula.linha);
            }
        }
        QCOMPARE(vistas.value(principal.nome()).size(), principal.quantidade());
        QCOMPARE(vistas.value(sub.nome()).size(), 2);
        QCOMPARE(vistas.value(outra.nome()), QSet<int>{0});
    }

    // 269.3 mm of body: 5 mm rows. The signatures never take a page of their own: the last lines of
    // figures go with them; a long summary breaks between its lines where the page ends.
    void assinaturasComAsUltimasLinhas_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("comTotal");
        QTest::addColumn<int>("linhasSub");
        QTest::addColumn<bool>("comGrupo");
        QTest::addColumn<QString>("ultimaNaPagina1");
        QTest::addColumn<QStringList>("naPagina2");
        // 51 rows leave 14.3 mm, the 15 mm signature block does not fit.
        QTest::newRow("só assinaturas")
            << 51 << false << 0 << false << QStringLiteral("a49")
            << QStringList{QStringLiteral("a50"), QStringLiteral("FULANO ASSINANTE")};
        // 52 rows leave 9.3 mm: the total fits there, the signatures do not; they take the last line
        // along, and the total stays with it: never a total alone on the signatures' page.
        QTest::newRow("total e assinaturas") << 52 << true << 0 << false << QStringLiteral("a50")
                                             << QStringList{QStringLiteral("a51"), QStringLiteral("TOTAL:"),
                                                            QStringLiteral("FULANO ASSINANTE")};
        // A group's closing total likewise: 5 + 50 * 5 + 5 mm leave 9.3 mm.
        QTest::newRow("subtotal do grupo e assinaturas")
            << 50 << false << 0 << true << QStringLiteral("a48")
            << QStringList{QStringLiteral("a49"), QStringLiteral("SUBTOTAL"),
                           QStringLiteral("FULANO ASSINANTE")};
        // 53 rows leave 4.3 mm: the total itself does not fit and takes its last line with it.
        QTest::newRow("total que não cabe") << 53 << true << 0 << false << QStringLiteral("a51")
                                            << QStringList{QStringLiteral("a52"), QStringLiteral("TOTAL:"),
                                                           QStringLiteral("FULANO ASSINANTE")};
        // 40 rows leave 69.3 mm: the 100 mm sub-report goes whole to page 2, the signatures under it.
        QTest::newRow("sub-relatório inteiro na página seguinte")
            << 40 << false << 20 << false << QStringLiteral("a39")
            << QStringList{QStringLiteral("s0"), QStringLiteral("s19"), QStringLiteral("FULANO ASSINANTE")};
    }
    void assinaturasComAsUltimasLinhas()
    {
        QFETCH(int, linhas);
        QFETCH(bool, comTotal);
        QFETCH(int, linhasSub);
        QFETCH(bool, comGrupo);
        QFETCH(QString, ultimaNaPagina1);
        QFETCH(QStringList, naPagina2);
        const auto l = linhasDoGrupo(QStringLiteral("A"), linhas, QStringLiteral("a"));
        const auto ls = linhasDoGrupo(QStringLiteral("S"), linhasSub, QStringLiteral("s"));
        const TabelaLinhas t = tabela(l);
        const TabelaLinhas sub = tabela(ls);
        DefinicaoRelatorio d = basico(t);
        if (comGrupo)
            d.grupos << grupoPorCampo(QStringLiteral("GRUPO"));
        resumoComAssinatura(d, comTotal, linhasSub > 0 ? &sub : nullptr);
        const ModeloPaginas m = GeraPaginas(d);
        QCOMPARE(m.paginas.size(), 2);
        QCOMPARE(paginaDe(m, ultimaNaPagina1), 0);
        for (const QString &t2 : naPagina2)
            QVERIFY2(paginaDe(m, t2) == 1, qPrintable(t2));
        // Nothing printed twice, nothing lost, nothing below the body's end.
        QCOMPARE(m.paginas[0].textos.size() + m.paginas[1].textos.size(),
                 2 * 2 + 2 * linhas + 2 * linhasSub + (comTotal ? 2 : 0) + (comGrupo ? 4 : 0) + 1);
        for (const Pagina &p : m.paginas)
            for (const TextoPagina &x : p.textos)
                if (x.texto != QStringLiteral("Página 1 de 2") && x.texto != QStringLiteral("Página 2 de 2"))
                    QVERIFY2(x.area.bottom() <= 297 - 6.35 - 5 + 1e-6, qPrintable(x.texto));
        // The signature's rule stays above the signer's name.
        const TextoPagina *nome = texto(m.paginas[1], QStringLiteral("FULANO ASSINANTE"));
        QVERIFY(
            std::any_of(m.paginas[1].linhas.begin(), m.paginas[1].linhas.end(), [&](const LinhaPagina &r) {
                return qAbs(r.linha.y1() - (nome->area.top() - 1)) < 1e-6;
            }));
    }

    // A sub-report of the summary moves whole to the next page; one longer than a page goes on
    // under its title again.
    void subRelatorioInteiroOuSobOTitulo_data()
    {
        QTest::addColumn<int>("linhasSub");
        QTest::addColumn<int>("paginas");
        // 40 rows leave 69.3 mm; the sub-report takes 6 + 5 per row.
        QTest::newRow("cabe numa página") << 20 << 2;
        QTest::newRow("mais longo que uma página") << 70 << 3;
    }
    void subRelatorioInteiroOuSobOTitulo()
    {
        QFETCH(int, linhasSub);
        QFETCH(int, paginas);
        const auto l = linhasDoGrupo(QStringLiteral("A"), 40, QStringLiteral("a"));
        const auto ls = linhasDoGrupo(QStringLiteral("S"), linhasSub, QStringLiteral("s"));
        const TabelaLinhas t = tabela(l);
        const TabelaLinhas sub = tabela(ls);
        DefinicaoRelatorio d = basico(t);
        resumoComAssinatura(d, false, &sub, QStringLiteral("COMPLEMENTO"));
        const ModeloPaginas m = GeraPaginas(d);
        QCOMPARE(m.paginas.size(), paginas);
        QSet<int> comLinhas;
        for (int p = 0; p < m.paginas.size(); ++p) {
            const TextoPagina *titulo = texto(m.paginas[p], QStringLiteral("COMPLEMENTO"));
            for (const TextoPagina &x : m.paginas[p].textos) {
                if (x.subRelatorio.isEmpty() || x.origemSub != Origem::Detalhe)
                    continue;
                comLinhas.insert(p);
                QVERIFY2(titulo && titulo->area.bottom() <= x.area.top() + 1e-6, qPrintable(x.texto));
            }
        }
        QCOMPARE(comLinhas.size(), linhasSub == 20 ? 1 : 3);
        QCOMPARE(paginaDe(m, QStringLiteral("FULANO ASSINANTE")), paginas - 1);
    }

    // A caption that wraps prints its first line on the baseline of the figures beside it.
    void umaLinhaDeBasePorLinha()
    {
        const TabelaLinhas t = tabela({{QStringLiteral("A"), QStringLiteral("curto"), 1},
                                       {QStringLiteral("A"), QStringLiteral("longo ").repeated(30), 2}});
        DefinicaoRelatorio d = basico(t);
        d.detalhe.elementos[0].estica = true;
        const ModeloPaginas m = GeraPaginas(d);
        const Pagina &p = m.paginas[0];
        for (const QString &valor : {QStringLiteral("1,00"), QStringLiteral("2,00")}) {
            const TextoPagina *numero = texto(p, valor);
            const auto legenda = std::find_if(p.textos.begin(), p.textos.end(), [&](const TextoPagina &x) {
                return x.quebraLinhas && x.area.top() < numero->area.bottom() &&
                       x.area.bottom() > numero->area.top();
            });
            QVERIFY(legenda != p.textos.end());
            QVERIFY2(qAbs(LinhaDeBase(*legenda) - LinhaDeBase(*numero)) < 0.01,
                     qPrintable(QString::number(LinhaDeBase(*legenda) - LinhaDeBase(*numero))));
        }
        // The wrapped caption makes its row taller; the next row starts under it.
        QVERIFY(texto(p, QStringLiteral("2,00"))->area.top() >=
                texto(p, QStringLiteral("curto"))->area.bottom());
    }

    // Totals continued on a new page stand under the table's column headings again; a sub-report
    // moved whole to a new page opens it on its own.
    void resumoContinuadoRepeteCabecalho_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("comSub");
        QTest::addColumn<QStringList>("abrePagina2");
        // 52 rows end at 5 + 260 mm: the 5 mm total does not fit and takes its last line along.
        QTest::newRow("total") << 52 << false
                               << QStringList{QStringLiteral("CABEÇALHO"), QStringLiteral("A"),
                                              QStringLiteral("a51")};
        QTest::newRow("sub-relatório")
            << 40 << true
            << QStringList{QStringLiteral("CABEÇALHO"), QStringLiteral("s0"), QStringLiteral("1,00")};
    }
    void resumoContinuadoRepeteCabecalho()
    {
        QFETCH(int, linhas);
        QFETCH(bool, comSub);
        QFETCH(QStringList, abrePagina2);
        const auto l = linhasDoGrupo(QStringLiteral("A"), linhas, QStringLiteral("a"));
        const auto ls = linhasDoGrupo(QStringLiteral("S"), 20, QStringLiteral("s"));
        const TabelaLinhas t = tabela(l);
        const TabelaLinhas sub = tabela(ls);
        DefinicaoRelatorio d = basico(t);
        Grupo g = grupoPorCampo(QStringLiteral("GRUPO"));
        g.rodape = Banda();
        g.repeteCabecalho = true;
        d.grupos << g;
        resumoComAssinatura(d, !comSub, comSub ? &sub : nullptr);
        const ModeloPaginas m = GeraPaginas(d);
        QCOMPARE(m.paginas.size(), 2);
        QCOMPARE(m.paginas[1].textosEmOrdem().mid(0, 3), abrePagina2);
        QCOMPARE(m.paginas[1].fimCabecalhoColunas > m.paginas[1].topoCorpo, !comSub);
    }

    // A band's rule right under the closing rule of the band above is printed once.
    void reguasSeguidasNaoDobram()
    {
        const TabelaLinhas t = tabela({{QStringLiteral("A"), QStringLiteral("a"), 1}});
        DefinicaoRelatorio d = basico(t);
        Grupo g = grupoPorCampo(QStringLiteral("GRUPO"));
        g.cabecalho.altura = 6;
        g.cabecalho.elementos << Elemento::linha(QRectF(0, 5.5, 190, 0), 0.5);
        d.grupos << g;
        d.detalhe.elementos << Elemento::linha(QRectF(0, 0.5, 190, 0), 0.75)
                            << Elemento::linha(QRectF(0, 4.5, 190, 0), 0.5);
        const ModeloPaginas m = GeraPaginas(d);
        QList<double> ys;
        for (const LinhaPagina &l : m.paginas[0].linhas)
            ys << l.linha.y1();
        const double topo = 6.35 + 10;
        QCOMPARE(ys, (QList<double>{topo + 5.5, topo + 6 + 4.5}));
        QCOMPARE(m.paginas[0].linhas[0].espessura, 0.75);
    }

    // On every page alike: a row's closing rule and the next row's opening rule print once.
    void reguasSeguidasNaoDobramEmTodasAsPaginas()
    {
        const auto linhas = linhasDoGrupo(QStringLiteral("A"), 70, QStringLiteral("a"));
        const TabelaLinhas t = tabela(linhas);
        DefinicaoRelatorio d = basico(t);
        d.rodapePagina.elementos << Elemento::linha(QRectF(0, 0, 190, 0));
        d.detalhe.elementos << Elemento::linha(QRectF(0, 0.5, 190, 0), 0.75)
                            << Elemento::linha(QRectF(0, 4.5, 190, 0), 0.5);
        const ModeloPaginas m = GeraPaginas(d);
        QCOMPARE(m.paginas.size(), 2);
        for (const Pagina &p : m.paginas) {
            const auto linhasDaPagina =
                std::count_if(p.textos.begin(), p.textos.end(), [](const TextoPagina &x) {
                    return x.origem == Origem::Detalhe && x.valor.isValid();
                });
            // The first row's opening rule, each row's closing rule, the footer's rule.
            QCOMPARE(p.linhas.size(), linhasDaPagina + 2);
        }
    }

    // The continuous layout: one page as tall as the content, no footer, numbers kept with their text.
    void continuoNumaPagina()
    {
        QList<std::tuple<QString, QString, double>> l;
        for (int i = 0; i < 100; ++i)
            l.append({QStringLiteral("A"), QStringLiteral("a%1").arg(i), 0.29});
        const TabelaLinhas t = tabela(l);
        DefinicaoRelatorio d = basico(t);
        resumoComAssinatura(d, true, nullptr);
        OpcoesGeracao op;
        op.continuo = true;
        const ModeloPaginas m = GeraPaginas(d, op);
        QCOMPARE(m.paginas.size(), 1);
        QCOMPARE(paginaDe(m, QStringLiteral("Página 1 de 1")), -1);
        const TextoPagina *total = texto(m.paginas[0], QStringLiteral("29,00"));
        QVERIFY(total);
        QVERIFY(qAbs(total->valor.toDouble() - 29) < 1e-9);
        QCOMPARE(total->formato, QStringLiteral("#,0.00;-#,0.00"));
        QCOMPARE(texto(m.paginas[0], QStringLiteral("0,29"))->valor.toDouble(), 0.29);
        QVERIFY(!texto(m.paginas[0], QStringLiteral("a0"))->valor.isValid());
        QVERIFY(m.papel.height() > 500);
    }

    void cancelamento()
    {
        const auto linhas = linhasDoGrupo(QStringLiteral("A"), 200, QStringLiteral("a"));
        const TabelaLinhas t = tabela(linhas);
        int paginas = 0;
        OpcoesGeracao op;
        op.progresso = [&](int pagina) {
            paginas = pagina;
            return pagina < 2;
        };
        QVERIFY_THROWS_EXCEPTION(GeracaoCancelada, GeraPaginas(basico(t), op));
        QCOMPARE(paginas, 2);
    }
};

QTEST_MAIN(TestRelatorio)
#include "test_relatorio.moc"
