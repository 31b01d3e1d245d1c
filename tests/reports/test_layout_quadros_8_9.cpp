// The bodies of Quadros 8 and 9 on hand-made tables: Quadro 8 on portrait A4 with its two-line
// footer; Quadro 9's revenue summary split in two halves at SEQ 21/22 above the expense groups.

#include "Fontes.h"
#include "LayoutQuadros.h"

#include <QTest>

using namespace lumedra;
using namespace lumedra::reports;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// Builds the page frame that every test shares. It sets the period text, the entity's CLNT1 and
// MEXER and spreadsheet version "2021", which the footer checks expect to see as "Versão 2021".
// Tests that need signatures assign m.assinaturas afterwards, pointing at a table the calling test
// keeps alive.
MolduraQuadro moldura()
{
    MolduraQuadro m;
    m.periodo = QStringLiteral("Período: 01/01/2021  até  31/03/2021");
    m.entidade.CLNT1 = QStringLiteral("PREFEITURA MUNICIPAL DE TESTE");
    m.entidade.MEXER = QStringLiteral("2021");
    m.versaoPlanilha = VersaoPlanilha(QStringLiteral("2021"));
    return m;
}

// Collects pointers to every text on the page with a matching nome, in the order of p.textos, so
// that whole columns can be compared as sequences. The pointers point into the page and are only
// valid while it lives. A name with no match gives an empty list, so callers using value(0) get
// nullptr and check it with QVERIFY.
QList<const TextoPagina *> porNome(const Pagina &p, const QString &nome)
{
    QList<const TextoPagina *> r;
    for (const TextoPagina &t : p.textos)
        if (t.nome == nome)
            r << &t;
    return r;
}

// Turns the pointers into their strings in the same order. An empty text stays as an empty QString
// entry instead of being dropped, which lets the tests expect a blank value at its position.
QStringList textosDe(const QList<const TextoPagina *> &textos)
{
    QStringList r;
    for (const TextoPagina *t : textos)
        r << t->texto;
    return r;
}

// Builds the Quadro 8 table from caption/value pairs, one committed row per pair. An empty list
// gives a table with fields but no rows.
TabelaLinhas quadro8(const QList<std::pair<QString, QVariant>> &linhas)
{
    TabelaLinhas t(QStringLiteral("cdsQ8"));
    t.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    t.adicionaCampo(QStringLiteral("SEQ"), TipoCampo::Inteiro);
    t.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    t.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Texto, 25);
    int seq = 0;
    for (const auto &[titulo, valor] : linhas) {
        t.anexa();
        t.defineValor(QStringLiteral("QUADRO"), 0);
        // SEQ is capped with qMin, so the first row gets 1, the second 2 and every later row 3.
        // With the four rows of the first test, the SEQs are 1, 2, 3, 3.
        t.defineValor(QStringLiteral("SEQ"), qMin(++seq, 3));
        t.defineValor(QStringLiteral("TITULO"), titulo);
        // A null QVariant, as given for the verdict row, is stored as it is. The portrait test
        // expects that row's VALOR to print as an empty string.
        t.defineValor(QStringLiteral("VALOR"), valor);
        t.grava();
    }
    return t;
}

// The revenue summary as the generator leaves it (QUADRO, SEQ, GRUPO, TITULO, VALOR as text).
TabelaLinhas quadro9A(const QList<int> &seqs)
{
    TabelaLinhas t(QStringLiteral("cdsQ9A1"));
    t.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    t.adicionaCampo(QStringLiteral("SEQ"), TipoCampo::Inteiro);
    t.adicionaCampo(QStringLiteral("GRUPO"), TipoCampo::Texto, 100);
    t.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 100);
    t.adicionaCampo(QStringLiteral("VALOR"), TipoCampo::Texto, 25);
    for (int seq : seqs) {
        t.anexa();
        t.defineValor(QStringLiteral("QUADRO"), 0);
        t.defineValor(QStringLiteral("SEQ"), seq);
        // The group comes from integer division by 10, so SEQ 1–5 fall in "GRUPO 0", 10–12 in
        // "GRUPO 1" and 20–21 in "GRUPO 2". The grupos lambda in quadro9DuasMetades recomputes the
        // same names.
        t.defineValor(QStringLiteral("GRUPO"), QStringLiteral("GRUPO %1").arg(seq / 10));
        t.defineValor(QStringLiteral("TITULO"), QStringLiteral("Linha %1").arg(seq));
        // A row whose SEQ ends in 5 gets no VALOR. In the "gerador completo" case this is SEQ 5,
        // and that case's check for an empty printed value relies on it.
        if (seq % 10 != 5)
            t.defineValor(QStringLiteral("VALOR"), QStringLiteral("%1,00").arg(seq));
        t.grava();
    }
    t.defineOrdem(QStringLiteral("SEQ"));
    return t;
}

// The report module's split: the whole table copied into the second, each filtered and in SEQ order.
std::pair<TabelaLinhas, TabelaLinhas> divide(const TabelaLinhas &a)
{
    // a1 is a copy of the input, and a2 receives all of a1's rows through copiaDe. Both start with
    // every row, and only the filters below separate them.
    TabelaLinhas a1 = a;
    TabelaLinhas a2(QStringLiteral("cdsQ9A2"));
    a2.copiaDe(a1);
    // The boundary is SEQ 21: 21 stays left and 22 goes right, as the "limite 21/22" case checks.
    // With SEQs {1, 2, 21}, the right filter keeps nothing.
    a1.defineFiltro(QStringLiteral(" (SEQ  <= 21) "));
    a2.defineFiltro(QStringLiteral(" (SEQ  > 21) "));
    // The order is set on each half after filtering. So rows appended as 31, 2, 22, 1 read 1, 2 on
    // the left and 22, 31 on the right.
    a1.defineOrdem(QStringLiteral("SEQ"));
    a2.defineOrdem(QStringLiteral("SEQ"));
    return {a1, a2};
}

// One expense line for quadro9B. valor fills the three amount columns of the row, while the
// percentage columns ignore it.
struct LinhaQ9B
{
    QString grupo;
    QString titulo;
    double valor;
};

// Builds the expense table with QUADRO fixed at 2 and ORDEM numbered 1, 2, … in input order, so
// lines keep the order of the list given.
TabelaLinhas quadro9B(const QList<LinhaQ9B> &linhas)
{
    TabelaLinhas t(QStringLiteral("cdsQ9B"));
    t.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    t.adicionaCampo(QStringLiteral("ORDEM"), TipoCampo::Inteiro);
    t.adicionaCampo(QStringLiteral("GRUPO"), TipoCampo::Texto, 255);
    t.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    // The six numeric columns alternate between an amount and its "_PER" share, in the order
    // empenhado, liquidado, pago.
    const QStringList valores{QStringLiteral("EMPENHADO"), QStringLiteral("EMPENHADO_PER"),
                              QStringLiteral("LIQUIDADO"), QStringLiteral("LIQUIDADO_PER"),
                              QStringLiteral("PAGO"),      QStringLiteral("PAGO_PER")};
    for (const QString &c : valores)
        t.adicionaCampo(c, TipoCampo::Real);
    int ordem = 0;
    for (const LinhaQ9B &l : linhas) {
        t.anexa();
        t.defineValor(QStringLiteral("QUADRO"), 2);
        t.defineValor(QStringLiteral("ORDEM"), ++ordem);
        t.defineValor(QStringLiteral("GRUPO"), l.grupo);
        t.defineValor(QStringLiteral("TITULO"), l.titulo);
        for (const QString &c : valores)
            t.defineValor(c, c.endsWith(QStringLiteral("_PER")) ? 12.5 : l.valor);
        t.grava();
    }
    return t;
}

// Four lines in two groups: the first group has a single line whose caption repeats the group
// name, and FUNDEB has three. The amounts test a negative value (-50.5 prints as "-50,50") and
// rounding with thousands separators (1234567.891 prints as "1.234.567,89").
const QList<LinhaQ9B> kDespesas{{QStringLiteral("Recursos Próprios - Ed. Básica"),
                                 QStringLiteral("Recursos Próprios - Ed. Básica"), 1000},
                                {QStringLiteral("FUNDEB"), QStringLiteral("Magistério"), 700},
                                {QStringLiteral("FUNDEB"), QStringLiteral("Outras"), -50.5},
                                {QStringLiteral("FUNDEB"), QStringLiteral("Total"), 1234567.891}};

// A single signature row with all three positions enabled, named "Nome ESQUERDA", "Nome CENTRO"
// and "Nome DIREITA". The tests find these texts through the NOME_ names.
TabelaLinhas assinaturas()
{
    TabelaLinhas a;
    // The fields come from DefineCamposAssinatura rather than adicionaCampo calls. All six values
    // go into the one row opened by anexa and committed by grava.
    dataset::DefineCamposAssinatura(a);
    a.anexa();
    for (const QString &lado :
         {QStringLiteral("ESQUERDA"), QStringLiteral("CENTRO"), QStringLiteral("DIREITA")}) {
        a.defineValor(QStringLiteral("FAZ_") + lado, true);
        a.defineValor(QStringLiteral("NOME_") + lado, QStringLiteral("Nome ") + lado);
    }
    a.grava();
    return a;
}

} // namespace

// Each slot builds its tables, runs a layout through GeraPaginas and inspects the resulting page
// texts by name and position. Positions are in the page's units, where an A4 sheet is 210 by 297
// and the margins checked are 6.35.
class TestLayoutQuadros89 : public QObject
{
    Q_OBJECT

private slots:
    // Four Quadro 8 rows whose values are already formatted as text, with signatures attached. The
    // checks below expect those texts to print unchanged and the page to stay portrait.
    void quadro8RetratoComValoresComoGerados()
    {
        const TabelaLinhas q8 =
            quadro8({{QStringLiteral("Valor da Receita Arrecadada"), QStringLiteral("1.000,00")},
                     {QStringLiteral("VALOR DOS REPASSES"), QStringLiteral("250,00")},
                     {QStringLiteral("PERCENTUAL DE REPASSE"), QStringLiteral("25,00 %")},
                     {QStringLiteral("REPASSE ATENDEU O INDICE DE 25%"), QVariant()}});
        const TabelaLinhas ass = assinaturas();
        MolduraQuadro m = moldura();
        m.assinaturas = &ass;
        const ModeloPaginas mp = GeraPaginas(LayoutQuadro8(q8, m));
        QVERIFY(!mp.paisagem);
        QCOMPARE(mp.papel, QSizeF(210, 297));
        QCOMPARE(mp.paginas.size(), 1);
        const Pagina &p = mp.paginas[0];

        QCOMPARE(textosDe(porNome(p, QStringLiteral("Anexo"))), QStringList{QStringLiteral("Anexo VIII")});
        // The first TITULO is the statement heading, so the row captions start at index 1. This is
        // why the loop below pairs titulos[i] with valores[i - 1].
        QCOMPARE(textosDe(porNome(p, QStringLiteral("TITULO"))),
                 (QStringList{QStringLiteral("Cálculo Estimado do Repasse Decendial no Trimestre"),
                              QStringLiteral("Valor da Receita Arrecadada"),
                              QStringLiteral("VALOR DOS REPASSES"), QStringLiteral("PERCENTUAL DE REPASSE"),
                              QStringLiteral("REPASSE ATENDEU O INDICE DE 25%")}));
        // Values print as the generator formatted them; the verdict has none.
        const QList<const TextoPagina *> valores = porNome(p, QStringLiteral("VALOR"));
        QCOMPARE(textosDe(valores), (QStringList{QStringLiteral("1.000,00"), QStringLiteral("250,00"),
                                                 QStringLiteral("25,00 %"), QString()}));
        const QList<const TextoPagina *> titulos = porNome(p, QStringLiteral("TITULO"));
        for (int i = 1; i < titulos.size(); ++i) {
            QVERIFY(titulos[i]->fonte.negrito);
            QCOMPARE(titulos[i]->fonte.pontos, 9.0);
            QCOMPARE(valores[i - 1]->alinhamento, Alinhamento::Direita);
            // Caption and value on one baseline.
            QVERIFY(qAbs(LinhaDeBase(*valores[i - 1]) - LinhaDeBase(*titulos[i])) < 0.01);
            // A rule under each line, above the next one.
            const double fim = titulos[i]->area.bottom();
            // For the last row, the search for a rule extends to the bottom of the page at 297.
            const double proximo = i + 1 < titulos.size() ? titulos[i + 1]->area.top() : 297;
            // A thin rule, under 0.5 thick, must start between this caption's bottom and the next
            // caption's top. The caption text is the failure message, naming the row that lacks
            // its rule.
            QVERIFY2(std::any_of(p.linhas.begin(), p.linhas.end(),
                                 [&](const LinhaPagina &l) {
                                     return l.linha.y1() >= fim && l.linha.y1() <= proximo &&
                                            l.espessura < 0.5;
                                 }),
                     qPrintable(titulos[i]->texto));
        }

        // Footer: the statement's name over the layout label, which shows the spreadsheet version alone.
        const TextoPagina *nome = porNome(p, QStringLiteral("RotuloQuadro8")).value(0);
        const TextoPagina *versao = porNome(p, QStringLiteral("ppLabelVersao")).value(0);
        QVERIFY(nome && versao);
        // The trailing space in the name and the leading " - " of the version are expected
        // exactly. The two are separate texts, stacked rather than joined.
        QCOMPARE(nome->texto, QStringLiteral("Cálculo Estimado do Repasse Decendial no Trimestre "));
        QCOMPARE(versao->texto, QStringLiteral(" - Planilha - Versão 2021)"));
        QCOMPARE(nome->fonte.pontos, 7.0);
        QVERIFY(versao->area.top() >= nome->area.bottom());
        // The version must end within the 6.35 bottom margin. The 1e-6 allows for floating-point
        // rounding.
        QVERIFY(versao->area.bottom() <= 297 - 6.35 + 1e-6);
        QCOMPARE(textosDe(porNome(p, QStringLiteral("Pagina"))),
                 QStringList{QStringLiteral("Página 1 de 1")});

        // The three signatures share the portrait width, below the last line.
        const double fimLinhas = titulos.last()->area.bottom();
        double esquerda = 0; // left, centre, right: side by side from left to right
        // Each signature must lie inside the 6.35 side margins and start at or after the previous
        // one's right edge. This proves the three are laid out left to right without overlapping.
        for (const QString &lado :
             {QStringLiteral("ESQUERDA"), QStringLiteral("CENTRO"), QStringLiteral("DIREITA")}) {
            const TextoPagina *a = porNome(p, QStringLiteral("NOME_") + lado).value(0);
            QVERIFY(a);
            QCOMPARE(a->texto, QStringLiteral("Nome ") + lado);
            // Every signature starts below the bottom of the last row's caption.
            QVERIFY(a->area.top() > fimLinhas);
            QVERIFY(a->area.left() >= 6.35 - 1e-6 && a->area.right() <= 210 - 6.35 + 1e-6);
            QVERIFY(a->area.left() >= esquerda);
            esquerda = a->area.right();
        }
        // The entity block keeps clear of the annex label and the period on the narrower page.
        const TextoPagina *anexo = porNome(p, QStringLiteral("Anexo"))[0];
        const TextoPagina *periodo = porNome(p, QStringLiteral("ppPeriodo"))[0];
        // The entity name must end before the annex text begins. That start is taken as the annex
        // label's right edge minus the text width measured by LarguraTexto.
        QVERIFY(porNome(p, QStringLiteral("CLNT1"))[0]->area.right() <=
                anexo->area.right() - LarguraTexto(anexo->fonte, anexo->texto));
        QVERIFY(!periodo->area.intersects(porNome(p, QStringLiteral("ENDERE"))[0]->area));
        QVERIFY(periodo->area.top() >= anexo->area.bottom());
        // The period sits between the annex label and the statement heading.
        QVERIFY(periodo->area.bottom() <= titulos[0]->area.top());
    }

    // An empty Quadro 8 table with no signatures still yields one portrait page. That page carries
    // the "no data" message, the entity header and the page count.
    void quadro8SemLinhas()
    {
        const ModeloPaginas mp = GeraPaginas(LayoutQuadro8(quadro8({}), moldura()));
        QCOMPARE(mp.paginas.size(), 1);
        QVERIFY(!mp.paisagem);
        const Pagina &p = mp.paginas[0];
        QCOMPARE(textosDe(porNome(p, QStringLiteral("SemDados"))),
                 QStringList{QStringLiteral("Nenhum dado para imprimir.")});
        QCOMPARE(textosDe(porNome(p, QStringLiteral("CLNT1"))),
                 QStringList{QStringLiteral("PREFEITURA MUNICIPAL DE TESTE")});
        QCOMPARE(textosDe(porNome(p, QStringLiteral("Pagina"))),
                 QStringList{QStringLiteral("Página 1 de 1")});
    }

    // Rows up to SEQ 21 print in the left half, the rest in the right one; with nothing above 21 the
    // right half keeps only its (empty) title band.
    void quadro9DuasMetades_data()
    {
        // Three columns: every SEQ appended to the table, then the SEQs expected in the left and
        // right halves, in reading order.
        QTest::addColumn<QList<int>>("seqs");
        QTest::addColumn<QList<int>>("esquerda");
        QTest::addColumn<QList<int>>("direita");
        QTest::newRow("limite 21/22")
            << QList<int>{1, 2, 3, 20, 21, 22, 30} << QList<int>{1, 2, 3, 20, 21} << QList<int>{22, 30};
        QTest::newRow("gerador completo")
            << QList<int>{1, 2, 3, 4, 5, 10, 11, 12, 20, 21, 30, 31, 32, 40, 41, 50, 51, 52, 53, 54}
            << QList<int>{1, 2, 3, 4, 5, 10, 11, 12, 20, 21}
            << QList<int>{30, 31, 32, 40, 41, 50, 51, 52, 53, 54};
        // Nothing above 21, so the right half is expected to print no rows and no group heads.
        QTest::newRow("só até 21") << QList<int>{1, 2, 21} << QList<int>{1, 2, 21} << QList<int>{};
        // Appended out of order: each half still reads in SEQ order.
        QTest::newRow("fora de ordem") << QList<int>{31, 2, 22, 1} << QList<int>{1, 2} << QList<int>{22, 31};
    }
    void quadro9DuasMetades()
    {
        QFETCH(QList<int>, seqs);
        QFETCH(QList<int>, esquerda);
        QFETCH(QList<int>, direita);
        // divide receives the table quadro9A built and returns the two filtered halves, which are
        // passed to LayoutQuadro9 together with the expense table.
        const auto [a1, a2] = divide(quadro9A(seqs));
        const TabelaLinhas b = quadro9B(kDespesas);
        const ModeloPaginas mp = GeraPaginas(LayoutQuadro9(a1, a2, b, moldura()));
        QVERIFY(mp.paisagem);
        QCOMPARE(mp.paginas.size(), 1);
        const Pagina &p = mp.paginas[0];
        // Half of the landscape width of 297 is 148.5. A text whose left edge lies before it
        // counts as left half.
        const double meio = 297.0 / 2;

        const auto titulos = [](const QList<int> &lado) {
            QStringList r;
            for (int s : lado)
                r << QStringLiteral("Linha %1").arg(s);
            return r;
        };
        // Repeated names are skipped only when they follow each other, which suits the sorted
        // expected lists. For example, {1, 2, 3, 20, 21} gives "GRUPO 0", "GRUPO 2".
        const auto grupos = [](const QList<int> &lado) {
            QStringList r;
            for (int s : lado)
                if (r.isEmpty() || r.last() != QStringLiteral("GRUPO %1").arg(s / 10))
                    r << QStringLiteral("GRUPO %1").arg(s / 10);
            return r;
        };

        // The revenue rows are the TITULO texts of the halves, above the expense part.
        const TextoPagina *primeiroGrupoB = porNome(p, QStringLiteral("GRUPO")).value(0);
        // The first GRUPO text belongs to the expense part. Every revenue row must end above its
        // top.
        QVERIFY(primeiroGrupoB);
        QStringList esq, dir, cabEsq, cabDir;
        const TextoPagina *tituloReceitas = porNome(p, QStringLiteral("TituloReceitas")).value(0);
        QVERIFY(tituloReceitas);
        QCOMPARE(tituloReceitas->texto, QStringLiteral("Receitas e Aplicações Mínimas"));
        QVERIFY(tituloReceitas->area.right() < meio);
        // 999 starts above any page coordinate, so the first real top replaces it through qMin.
        double topoEsq = 999, topoDir = 999;
        for (const TextoPagina *t : porNome(p, QStringLiteral("TITULO"))) {
            // The statement heading and the expense captions share the TITULO name, so only the
            // "Linha" texts from quadro9A are kept.
            if (!t->texto.startsWith(QStringLiteral("Linha ")))
                continue;
            QVERIFY(t->area.bottom() <= primeiroGrupoB->area.top());
            const bool aEsquerda = t->area.left() < meio;
            (aEsquerda ? esq : dir) << t->texto;
            double &topo = aEsquerda ? topoEsq : topoDir;
            topo = qMin(topo, t->area.top());
        }
        for (const TextoPagina *t : porNome(p, QStringLiteral("CabecalhoGRUPO")))
            (t->area.left() < meio ? cabEsq : cabDir) << t->texto;
        QCOMPARE(esq, titulos(esquerda));
        QCOMPARE(dir, titulos(direita));
        QCOMPARE(cabEsq, grupos(esquerda));
        QCOMPARE(cabDir, grupos(direita));
        // One value head per group head, counted over both halves.
        QCOMPARE(porNome(p, QStringLiteral("CabecalhoValor")).size(),
                 grupos(esquerda).size() + grupos(direita).size());
        // Both halves start level below the one title.
        if (!dir.isEmpty())
            QCOMPARE(topoDir, topoEsq);
        QVERIFY(topoEsq >= tituloReceitas->area.bottom());
        // A row without an amount prints an empty value.
        if (seqs.size() == 20)
            QVERIFY(textosDe(porNome(p, QStringLiteral("VALOR"))).contains(QString()));
    }

    void quadro9DespesasAgrupadas()
    {
        // A small revenue split ({1, 2} left, {22} right), so this test can focus on the expense
        // groups.
        const auto [a1, a2] = divide(quadro9A({1, 2, 22}));
        const TabelaLinhas b = quadro9B(kDespesas);
        const ModeloPaginas mp = GeraPaginas(LayoutQuadro9(a1, a2, b, moldura()));
        const Pagina &p = mp.paginas[0];
        // Each group name prints once and not once per line: FUNDEB appears a single time even
        // though it has three lines.
        QCOMPARE(textosDe(porNome(p, QStringLiteral("GRUPO"))),
                 (QStringList{QStringLiteral("Recursos Próprios - Ed. Básica"), QStringLiteral("FUNDEB")}));
        // The heads follow each group's caption, in this order.
        const QStringList textos = p.textosEmOrdem();
        // The checks read the texts of p.textosEmOrdem that come after the first "FUNDEB": six
        // column heads, then the group's lines.
        const int fundeb = textos.indexOf(QStringLiteral("FUNDEB"));
        QCOMPARE(textos.mid(fundeb + 1, 6),
                 (QStringList{QStringLiteral("Empenhado"), QStringLiteral("%"), QStringLiteral("Liquidado"),
                              QStringLiteral("%"), QStringLiteral("Pago"), QStringLiteral("%")}));
        // Three lines of seven texts each: the caption, then an amount and its percentage for each
        // of the three column pairs.
        QCOMPARE(textos.mid(fundeb + 7, 7 * 3),
                 (QStringList{QStringLiteral("Magistério"), QStringLiteral("700,00"),
                              QStringLiteral("12,50 %"),    QStringLiteral("700,00"),
                              QStringLiteral("12,50 %"),    QStringLiteral("700,00"),
                              QStringLiteral("12,50 %"),    QStringLiteral("Outras"),
                              QStringLiteral("-50,50"),     QStringLiteral("12,50 %"),
                              QStringLiteral("-50,50"),     QStringLiteral("12,50 %"),
                              QStringLiteral("-50,50"),     QStringLiteral("12,50 %"),
                              QStringLiteral("Total"),      QStringLiteral("1.234.567,89"),
                              QStringLiteral("12,50 %"),    QStringLiteral("1.234.567,89"),
                              QStringLiteral("12,50 %"),    QStringLiteral("1.234.567,89"),
                              QStringLiteral("12,50 %")}));
        for (const TextoPagina *t : porNome(p, QStringLiteral("GRUPO"))) {
            QVERIFY(t->fonte.negrito);
            QCOMPARE(t->fonte.pontos, 9.0);
        }
        // Each group closes with a full-width rule under its last line.
        const double fimFundeb = porNome(p, QStringLiteral("PAGO_PER")).last()->area.bottom();
        QVERIFY(std::any_of(p.linhas.begin(), p.linhas.end(), [&](const LinhaPagina &l) {
            return l.linha.y1() >= fimFundeb && l.linha.y1() < fimFundeb + 3 && l.linha.length() > 250;
        }));
        QCOMPARE(textosDe(porNome(p, QStringLiteral("Anexo"))), QStringList{QStringLiteral("Anexo IX")});
        // Unlike Quadro 8's separate name and version texts, this single label holds the full
        // statement name, the layout reference and the version.
        QCOMPARE(textosDe(porNome(p, QStringLiteral("ppLabelVersao"))),
                 QStringList{QStringLiteral(
                     "Quadro Resumo da Aplicação Em Educação Receitas e Aplicações Mínimas  "
                     "-  (Layout de acordo com Quadro 9 - AUDESP)  - Planilha - Versão 2021)")});
    }

    // Many expense lines: every page carries the entity header and "Página N de M", a line never
    // leaves its caption behind, and the signatures close the last page.
    void quadro9VariasPaginas()
    {
        // Six groups of twelve lines, each with amount 1: 72 expense lines, which is enough to
        // need more than one page.
        QList<LinhaQ9B> linhas;
        for (int g = 0; g < 6; ++g)
            for (int i = 0; i < 12; ++i)
                linhas.append(
                    {QStringLiteral("GRUPO B%1").arg(g), QStringLiteral("Despesa %1.%2").arg(g).arg(i), 1});
        const auto [a1, a2] =
            divide(quadro9A({1, 2, 3, 4, 5, 10, 11, 12, 20, 21, 30, 31, 32, 40, 41, 50, 51, 52}));
        const TabelaLinhas b = quadro9B(linhas);
        const TabelaLinhas ass = assinaturas();
        MolduraQuadro m = moldura();
        m.assinaturas = &ass;
        const ModeloPaginas mp = GeraPaginas(LayoutQuadro9(a1, a2, b, m));
        QVERIFY(mp.paginas.size() >= 2);
        int despesas = 0;
        for (int i = 0; i < mp.paginas.size(); ++i) {
            const Pagina &p = mp.paginas[i];
            QCOMPARE(textosDe(porNome(p, QStringLiteral("CLNT1"))),
                     QStringList{QStringLiteral("PREFEITURA MUNICIPAL DE TESTE")});
            QCOMPARE(textosDe(porNome(p, QStringLiteral("Pagina"))),
                     QStringList{QStringLiteral("Página %1 de %2").arg(i + 1).arg(mp.paginas.size())});
            // Expense captions are counted over all pages. The total must equal the 72 lines built
            // above.
            for (const TextoPagina *t : porNome(p, QStringLiteral("TITULO")))
                if (t->texto.startsWith(QStringLiteral("Despesa ")))
                    ++despesas;
            // The revenue summary prints once, on the first page.
            QCOMPARE(porNome(p, QStringLiteral("TituloReceitas")).size(), i == 0 ? 1 : 0);
        }
        QCOMPARE(despesas, int(linhas.size()));
        // The signatures are looked up on the last page only.
        QCOMPARE(textosDe(porNome(mp.paginas.last(), QStringLiteral("NOME_CENTRO"))),
                 QStringList{QStringLiteral("Nome CENTRO")});
    }

    // QuadrosComLayout must list both statements. LayoutQuadro then chooses the layout by number
    // and takes its tables from a map of table names.
    void quadrosComLayoutERegistro()
    {
        QVERIFY(QuadrosComLayout().contains(QStringLiteral("8")));
        QVERIFY(QuadrosComLayout().contains(QStringLiteral("9")));
        const TabelaLinhas q8 = quadro8({{QStringLiteral("VALOR DOS REPASSES"), QStringLiteral("0,00")}});
        // The map key "cdsQ8" is the name quadro8 gives its table. The generic entry point must
        // give the same portrait result as LayoutQuadro8.
        QVERIFY(!GeraPaginas(LayoutQuadro(QStringLiteral("8"), {{QStringLiteral("cdsQ8"), &q8}}, moldura()))
                     .paisagem);
        // Quadro 9 needs its three tables.
        QVERIFY_THROWS_EXCEPTION(
            Erro, LayoutQuadro(QStringLiteral("9"), {{QStringLiteral("cdsQ9B"), &q8}}, moldura()));
    }
};

// QTEST_MAIN generates main for this class. The .moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestLayoutQuadros89)
#include "test_layout_quadros_8_9.moc"
