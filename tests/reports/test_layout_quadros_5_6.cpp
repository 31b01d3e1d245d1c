// The bodies of Quadros 5, 5.1 and 6 on hand-made tables: the revenue sub-reports with their own
// groups and totals, the heads hidden for the minimum applications, subgroup bands switched by their
// text, the hidden detail rows and dotation columns of Quadro 6, the VAAT summary, the entity header.

#include "LayoutAplicacoes.h"

#include <QRegularExpression>
#include <QTest>

using namespace lumedra;
using namespace lumedra::reports;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

using Linha = QVariantMap;

// A table with the generators' field types: QUADRO and ORDEM integers, amounts and percentages
// (VALOR*, DOTACAO*, EMPENHADO*, LIQUIDADO*, PAGO*) doubles, the rest texts.
TabelaLinhas tabela(const QString &nome, const QStringList &campos, const QList<Linha> &linhas)
{
    // Field types come from the names alone, not from the values, so an empty row list still gets
    // its amounts as real fields.
    TabelaLinhas t(nome);
    for (const QString &c : campos) {
        TipoCampo tipo = TipoCampo::Texto;
        // QUADRO and ORDEM are integer fields. Any name that starts with an amount prefix is real,
        // including the _PER percentage columns.
        if (c == QStringLiteral("QUADRO") || c == QStringLiteral("ORDEM"))
            tipo = TipoCampo::Inteiro;
        else if (c.startsWith(QStringLiteral("VALOR")) || c.startsWith(QStringLiteral("DOTACAO")) ||
                 c.startsWith(QStringLiteral("EMPENHADO")) || c.startsWith(QStringLiteral("LIQUIDADO")) ||
                 c.startsWith(QStringLiteral("PAGO")))
            tipo = TipoCampo::Real;
        // Every field, whatever its type, is given a width of 255.
        t.adicionaCampo(c, tipo, 255);
    }
    // Each row is appended, filled key by key and committed. Fields a row leaves out are never
    // set.
    for (const Linha &l : linhas) {
        t.anexa();
        for (auto it = l.begin(); it != l.end(); ++it)
            t.defineValor(it.key(), it.value());
        t.grava();
    }
    return t;
}

// The two-part revenue tables (A): a group, a subgroup, a caption and two amounts per row.
const QStringList kCamposAB{QStringLiteral("ORDEM"),  QStringLiteral("GRUPO"),  QStringLiteral("SUBGRUPO"),
                            QStringLiteral("TITULO"), QStringLiteral("VALOR1"), QStringLiteral("VALOR2")};
// The column-caption tables (B): each row brings its own captions in COLUNA1 and COLUNA2 for
// VALOR1 and VALOR2.
const QStringList kCamposColunas{QStringLiteral("ORDEM"),   QStringLiteral("GRUPO"),
                                 QStringLiteral("COLUNA1"), QStringLiteral("COLUNA2"),
                                 QStringLiteral("VALOR1"),  QStringLiteral("VALOR2")};
// The expense tables: four amount columns, each followed by its percentage.
const QStringList kCamposDespesa{
    QStringLiteral("QUADRO"),      QStringLiteral("ORDEM"),         QStringLiteral("GRUPO"),
    QStringLiteral("SUBGRUPO"),    QStringLiteral("TITULO"),        QStringLiteral("DOTACAO"),
    QStringLiteral("DOTACAO_PER"), QStringLiteral("EMPENHADO"),     QStringLiteral("EMPENHADO_PER"),
    QStringLiteral("LIQUIDADO"),   QStringLiteral("LIQUIDADO_PER"), QStringLiteral("PAGO"),
    QStringLiteral("PAGO_PER")};
// The VAAT summary tables: the execution columns with their percentages, without dotation.
const QStringList kCamposVaat{
    QStringLiteral("QUADRO"),        QStringLiteral("ORDEM"),         QStringLiteral("TITULO"),
    QStringLiteral("EMPENHADO"),     QStringLiteral("EMPENHADO_PER"), QStringLiteral("LIQUIDADO"),
    QStringLiteral("LIQUIDADO_PER"), QStringLiteral("PAGO"),          QStringLiteral("PAGO_PER")};

// Builds a revenue row without QUADRO or ORDEM.
Linha receita(const QString &grupo, const QString &subgrupo, const QString &titulo, double v1, double v2)
{
    return {{QStringLiteral("GRUPO"), grupo},
            {QStringLiteral("SUBGRUPO"), subgrupo},
            {QStringLiteral("TITULO"), titulo},
            {QStringLiteral("VALOR1"), v1},
            {QStringLiteral("VALOR2"), v2}};
}

// An expense row: DOTACAO = valor, the execution columns valor / 2, every percentage 10.
Linha despesa(int quadro, const QString &grupo, const QString &subgrupo, const QString &titulo, double valor)
{
    // For example, valor 800 gives DOTACAO 800, EMPENHADO, LIQUIDADO and PAGO 400 each, and all
    // four percentages 10.0, printed "10,00 %".
    Linha l{{QStringLiteral("QUADRO"), quadro},
            {QStringLiteral("GRUPO"), grupo},
            {QStringLiteral("SUBGRUPO"), subgrupo},
            {QStringLiteral("TITULO"), titulo},
            {QStringLiteral("DOTACAO"), valor}};
    for (const QString &c :
         {QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")})
        l.insert(c, valor / 2);
    for (const QString &c : {QStringLiteral("DOTACAO_PER"), QStringLiteral("EMPENHADO_PER"),
                             QStringLiteral("LIQUIDADO_PER"), QStringLiteral("PAGO_PER")})
        l.insert(c, 10.0);
    return l;
}

// Unlike the Quadro 2–4 frame, this one sets the spreadsheet version, the full entity block and
// the legend that the VAAT summary prints.
MolduraQuadro moldura()
{
    MolduraQuadro m;
    m.periodo = QStringLiteral("Período: 01/01/2021  até  31/03/2021");
    m.versaoPlanilha = VersaoPlanilha(QStringLiteral("2021"));
    m.entidade.CLNT1 = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TESTE");
    m.entidade.ENDERE = QStringLiteral("RUA DAS FLORES, 10");
    m.entidade.CGC = QStringLiteral("12.345.678/0001-90");
    m.entidade.MEXER = QStringLiteral("2021");
    // The legend is already formatted text, and the layout prints it as given.
    m.legendas.insert(QStringLiteral("PP_VAAT_ARRECADADO"), QStringLiteral("1.234,56"));
    return m;
}

// Gathers the texts of every page, in each page's own order, keeping names, positions and
// alignment.
QList<TextoPagina> textos(const ModeloPaginas &m)
{
    QList<TextoPagina> r;
    for (const Pagina &p : m.paginas)
        r += p.textos;
    return r;
}

// Joins each page's texts in printed order, page after page.
QStringList todos(const ModeloPaginas &m)
{
    QStringList r;
    for (const Pagina &p : m.paginas)
        r += p.textosEmOrdem();
    return r;
}

// The texts printed by the elements named `nome`, in order.
QStringList porNome(const ModeloPaginas &m, const QString &nome)
{
    // Collects the matches across every page, in the same order as textos().
    QStringList r;
    for (const TextoPagina &t : textos(m))
        if (t.nome == nome)
            r << t.texto;
    return r;
}

// The texts from the first `de` on, up to (not including) the first `ate` after it.
QStringList entre(const QStringList &lista, const QString &de, const QString &ate)
{
    // If `de` is missing the result is empty.
    const int i = int(lista.indexOf(de));
    if (i < 0)
        return {};
    // The search for `ate` starts after `de`, so a `de` equal to `ate` is not cut at once. For
    // example, with {A, B, C, B}, de B and ate C: i = 1, j = 2, and the result is {B}. With no
    // later `ate`, mid(i, -1) returns everything from `de` to the end.
    const int j = int(lista.indexOf(ate, i + 1));
    return lista.mid(i, j < 0 ? -1 : j - i);
}

// Quadro 5's tables as the generator shapes them (fewer expense rows).
struct TabelasQ5
{
    // Members are built in declaration order by default initialisers. The A table has two receipts
    // (1000 + 10 = 1010, 250 + 2.5 = 252.5) and two minimum-application rows, one of which repeats
    // those sums as TOTAL.
    TabelaLinhas a =
        tabela(QStringLiteral("cdsQ5A"), kCamposAB,
               {receita(QStringLiteral("RECEITAS DO FUNDEB"), QStringLiteral("RECEITAS"),
                        QStringLiteral("Receitas de Transferências"), 1000, 250),
                receita(QStringLiteral("RECEITAS DO FUNDEB"), QStringLiteral("RECEITAS"),
                        QStringLiteral("Receitas de Aplic. Financeiras"), 10, 2.5),
                receita(QStringLiteral("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS"), QStringLiteral("APLICAÇÕES"),
                        QStringLiteral("TOTAL"), 1010, 252.5),
                receita(QStringLiteral("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS"), QStringLiteral("APLICAÇÕES"),
                        QStringLiteral("MAGISTÉRIO (70%)"), 707, 176.75)});
    // The second B row sets no COLUNA1 or VALOR1, so those stay null. The test below expects them
    // printed as empty texts.
    TabelaLinhas b = tabela(QStringLiteral("cdsQ5B"), kCamposColunas,
                            {{{QStringLiteral("GRUPO"), QStringLiteral("RETENÇÕES AO FUNDEB")},
                              {QStringLiteral("COLUNA1"), QStringLiteral("Prev. Atualizada")},
                              {QStringLiteral("COLUNA2"), QStringLiteral("Retido até Período")},
                              {QStringLiteral("VALOR1"), 900.0},
                              {QStringLiteral("VALOR2"), 300.0}},
                             {{QStringLiteral("GRUPO"), QStringLiteral("Diferenças")},
                              {QStringLiteral("COLUNA2"), QStringLiteral("Recebido - Retido: (PERDA)")},
                              {QStringLiteral("VALOR2"), -50.0}}});
    // DESPESAS TOTAIS has a null subgroup and DESPESAS LÍQUIDAS one of three spaces. Both count as
    // blank, so only MAGISTÉRIO and OUTRAS get subgroup bands.
    TabelaLinhas c =
        tabela(QStringLiteral("cdsQ5C"), kCamposDespesa,
               {despesa(5, QStringLiteral("DESPESAS TOTAIS"), QString(), QStringLiteral("TOTAL"), 800),
                despesa(5, QStringLiteral("DEDUÇÕES"), QStringLiteral("MAGISTÉRIO"),
                        QStringLiteral("(-) Desp.c/ Aposent. (3.1.90.01.00)"), 20),
                despesa(5, QStringLiteral("DEDUÇÕES"), QStringLiteral("OUTRAS"),
                        QStringLiteral("(-) Desp.c/ Pensões (3.1.90.03.00)"), 10),
                despesa(5, QStringLiteral("DESPESAS LÍQUIDAS"), QStringLiteral("   "),
                        QStringLiteral("LÍQUIDO"), 770)});
    // A single VAAT capital row whose EMPENHADO_PER of 32.4 prints as "32,40 %".
    TabelaLinhas d = tabela(
        QStringLiteral("cdsQ5D"), kCamposVaat,
        {{{QStringLiteral("QUADRO"), 5},
          {QStringLiteral("TITULO"), QStringLiteral("Complementação da União VAAT - Despesas de Capital")},
          {QStringLiteral("EMPENHADO"), 400.0},
          {QStringLiteral("EMPENHADO_PER"), 32.4}}});
    // The infancy VAAT table has its fields but no rows.
    TabelaLinhas e = tabela(QStringLiteral("cdsQ5E"), kCamposVaat, {});

    // Keys each table by the name the layout looks it up by. The pointers refer to this object's
    // members, so it must stay alive while the list is used.
    TabelasQuadro lista() const
    {
        return {{QStringLiteral("cdsQ5A"), &a},
                {QStringLiteral("cdsQ5B"), &b},
                {QStringLiteral("cdsQ5C"), &c},
                {QStringLiteral("cdsQ5D"), &d},
                {QStringLiteral("cdsQ5E"), &e}};
    }
};

struct TabelasQ6
{
    // Revenues 1000 + 500 = 1500 and 400 + 100 = 500, less a retention of -300 and -80.
    TabelaLinhas a = tabela(QStringLiteral("cdsQ6A"), kCamposAB,
                            {receita(QStringLiteral("RECEITAS DE IMPOSTOS"), QStringLiteral("RECEITAS"),
                                     QStringLiteral("Próprios"), 1000, 400),
                             receita(QStringLiteral("RECEITAS DE IMPOSTOS"), QStringLiteral("RECEITAS"),
                                     QStringLiteral("Transferências da União"), 500, 100),
                             receita(QStringLiteral("RECEITAS DE IMPOSTOS"), QStringLiteral("RETENÇÃO"),
                                     QStringLiteral("Retenções ao FUNDEB"), -300, -80)});
    // 375 and 125 are 25% of the 1500 and 500 revenue subtotals.
    TabelaLinhas b = tabela(QStringLiteral("cdsQ6B"), kCamposColunas,
                            {{{QStringLiteral("GRUPO"), QStringLiteral("APLICAÇÃO MÍNIMA CONSTITUCIONAL")},
                              {QStringLiteral("COLUNA1"), QStringLiteral("Prev. Atualizada (no Exer)")},
                              {QStringLiteral("COLUNA2"), QStringLiteral("Até Período (Arrec.)")},
                              {QStringLiteral("VALOR1"), 375.0},
                              {QStringLiteral("VALOR2"), 125.0}}});
    // Two DESPESAS TOTAIS rows (200 and 300), two deductions (8 and 6), the second of which is a
    // retained-not-returned row, and one net row of 190.
    TabelaLinhas c = tabela(
        QStringLiteral("cdsQ6C"), kCamposDespesa,
        {despesa(6, QStringLiteral("DESPESAS TOTAIS"), QStringLiteral("TOTAL"),
                 QStringLiteral("EDUCAÇÃO INFANTIL"), 200),
         despesa(6, QStringLiteral("DESPESAS TOTAIS"), QStringLiteral("TOTAL"),
                 QStringLiteral("ENSINO FUNDAMENTAL"), 300),
         despesa(6, QStringLiteral("DEDUÇÕES"), QStringLiteral("ENSINO INFANTIL"),
                 QStringLiteral("(-) Ganhos de Aplicações Financeiras"), 8),
         despesa(6, QStringLiteral("DEDUÇÕES"), QStringLiteral("FUNDEB RETIDO E NÃO APLICADO NO RETORNO"),
                 QStringLiteral("FUNDEB RETIDO E NÃO APLICADO NO RETORNO"), 6),
         despesa(6, QStringLiteral("DESPESAS LÍQUIDAS"), QStringLiteral("TOTAL"),
                 QStringLiteral("EDUCAÇÃO INFANTIL"), 190)});

    // Quadro 6 reads only the A, B and C tables.
    TabelasQuadro lista() const
    {
        return {
            {QStringLiteral("cdsQ6A"), &a}, {QStringLiteral("cdsQ6B"), &b}, {QStringLiteral("cdsQ6C"), &c}};
    }
};

// The minimum-applications caption, used as a boundary by several entre() calls.
const QString kMinimas = QStringLiteral("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS");

} // namespace

// Builds Quadros 5, 5.1 and 6 through LayoutQuadro by name, checking texts in printed order,
// element names, alignment and positions.
class TestLayoutQuadros56 : public QObject
{
    Q_OBJECT

private slots:
    // Every one of the three prints the entity block, its annex label, title and layout label.
    void molduraComEntidade_data()
    {
        // Each row gives the quadro name and the texts that must appear on each of its pages.
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("5") << QStringLiteral("5")
                           << QStringList{
                                  QStringLiteral("Anexo V"),
                                  QStringLiteral("Aplicações com Recursos do FUNDEB"),
                                  QStringLiteral("Aplicação com Recursos do FUNDEB  -  (Layout de acordo "
                                                 "com Quadro 5 - AUDESP) - Planilha - Versão 2021)")};
        QTest::newRow("5.1") << QStringLiteral("5.1")
                             << QStringList{
                                    QStringLiteral("Anexo V.1"),
                                    QStringLiteral("Aplicações com Recursos do FUNDEF"),
                                    QStringLiteral("Saldo de Exercícios Anteriores"),
                                    QStringLiteral("Aplicação com Recursos do FUNDEF - Saldo de Exercícios "
                                                   "Anteriores  -  (Layout de acordo com Quadro 5.1 - "
                                                   "AUDESP) - Planilha - Versão 2021)")};
        QTest::newRow("6") << QStringLiteral("6")
                           << QStringList{
                                  QStringLiteral("Anexo VI"),
                                  QStringLiteral("Aplicação dos Recursos Próprios em Ensino"),
                                  QStringLiteral("Aplicação dos Recursos Próprios em Ensino  -  (Layout de "
                                                 "acordo com Quadro 6 - AUDESP) - Planilha - Versão 2021)")};
    }
    // Every page of the three statements opens with the entity block and carries the quadro's own
    // labels.
    void molduraComEntidade()
    {
        QFETCH(QString, quadro);
        QFETCH(QStringList, esperados);
        // Tables for all three statements go into one list, so the same list serves any quadro.
        // The empty cdsQ51A table is reused as cdsQ51C.
        const TabelasQ5 q5;
        const TabelasQ6 q6;
        const TabelaLinhas q51a =
            tabela(QStringLiteral("cdsQ51A"),
                   {QStringLiteral("ORDEM"), QStringLiteral("TITULO"), QStringLiteral("VALOR")}, {});
        const TabelaLinhas q51b =
            tabela(QStringLiteral("cdsQ51B"), kCamposDespesa,
                   {despesa(5, QStringLiteral("G"), QString(), QStringLiteral("TOTAL"), 1)});
        TabelasQuadro lista = q5.lista();
        for (const auto &p : q6.lista())
            lista.push_back(p);
        lista.push_back({QStringLiteral("cdsQ51A"), &q51a});
        lista.push_back({QStringLiteral("cdsQ51B"), &q51b});
        lista.push_back({QStringLiteral("cdsQ51C"), &q51a});
        // The quadro must be among the names that QuadrosComLayout lists.
        QVERIFY(QuadrosComLayout().contains(quadro));
        const ModeloPaginas m = GeraPaginas(LayoutQuadro(quadro, lista, moldura()));
        // The paper is 297 by 210, wider than it is tall.
        QCOMPARE(m.papel, QSizeF(297, 210));
        for (const Pagina &p : m.paginas) {
            const QStringList t = p.textosEmOrdem();
            // The entity heads every page, as on the other statements.
            QCOMPARE(t.mid(0, 5),
                     (QStringList{QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TESTE"),
                                  QStringLiteral("RUA DAS FLORES, 10"), QStringLiteral("12.345.678/0001-90"),
                                  QStringLiteral("Ensino Exercício:"), QStringLiteral("2021")}));
            for (const QString &e : esperados)
                QVERIFY2(t.contains(e), qPrintable(e));
        }
        // A missing table is an error, not an empty report.
        QVERIFY_THROWS_EXCEPTION(Erro, LayoutQuadro(quadro, {}, moldura()));
    }

    // cdsQ5A: the receipts group has its heads and its total; the minimum applications have neither.
    void quadro5Receitas()
    {
        // Checks cdsQ5A's two groups and the cdsQ5B captions, then where the expense block starts.
        const TabelasQ5 t;
        const ModeloPaginas m = GeraPaginas(LayoutQuadro(QStringLiteral("5"), t.lista(), moldura()));
        const QStringList s = todos(m);
        // The receipts group prints its caption, column heads, rows and a total of the two rows:
        // 1000 + 10 = "1.010,00" and 250 + 2.5 = "252,50".
        QCOMPARE(
            entre(s, QStringLiteral("RECEITAS DO FUNDEB"), kMinimas),
            (QStringList{QStringLiteral("RECEITAS DO FUNDEB"), QStringLiteral("Previsão Atualizada"),
                         QStringLiteral("Arrecadação"), QStringLiteral("até o Período"),
                         QStringLiteral("Receitas de Transferências"), QStringLiteral("1.000,00"),
                         QStringLiteral("250,00"), QStringLiteral("Receitas de Aplic. Financeiras"),
                         QStringLiteral("10,00"), QStringLiteral("2,50"), QStringLiteral("Total da Receita"),
                         QStringLiteral("1.010,00"), QStringLiteral("252,50")}));
        // The minimum group prints only its caption and rows, with no heads and no total.
        QCOMPARE(entre(s, kMinimas, QStringLiteral("RETENÇÕES AO FUNDEB")),
                 (QStringList{kMinimas, QStringLiteral("TOTAL"), QStringLiteral("1.010,00"),
                              QStringLiteral("252,50"), QStringLiteral("MAGISTÉRIO (70%)"),
                              QStringLiteral("707,00"), QStringLiteral("176,75")}));
        // Without its heads the minimum group's rows follow its caption closely.
        double yGrupo = 0, yTotal = 0;
        // Keeps the top of the last matching text on any page. The check assumes the group caption
        // and its second row are on the same page.
        for (const TextoPagina &x : textos(m)) {
            if (x.texto == kMinimas)
                yGrupo = x.area.top();
            if (x.texto == QStringLiteral("MAGISTÉRIO (70%)"))
                yTotal = x.area.top();
        }
        // The second minimum row sits less than 12 units below the group caption.
        QVERIFY(yTotal - yGrupo < 12);

        // cdsQ5B beside it: captions over values, a null value printed blank; the expense heads
        // start below both sub-reports.
        QCOMPARE(
            entre(s, QStringLiteral("Diferenças"), QStringLiteral("DESPESAS COM RECURSOS DO FUNDEB")),
            (QStringList{QStringLiteral("Diferenças"), QString(),
                         QStringLiteral("Recebido - Retido: (PERDA)"), QString(), QStringLiteral("-50,00")}));
        // fimSubs is the lowest bottom edge of the last values in the two sub-reports. topoBloco
        // is the top of the first TituloDespesas element.
        double fimSubs = 0, topoBloco = 0;
        for (const TextoPagina &x : textos(m)) {
            if (x.texto == QStringLiteral("-50,00") || x.texto == QStringLiteral("176,75"))
                fimSubs = qMax(fimSubs, x.area.bottom());
            if (x.nome == QStringLiteral("TituloDespesas") && topoBloco == 0)
                topoBloco = x.area.top();
        }
        // The expense title starts below the taller of the two sub-reports.
        QVERIFY(topoBloco > fimSubs);
    }

    // cdsQ5C: groups with their captions, subgroup bands only for a subgroup that is not blank.
    void quadro5Despesas()
    {
        // Checks the expense groups, the subgroup bands and the column alignment of cdsQ5C.
        const TabelasQ5 t;
        const ModeloPaginas m = GeraPaginas(LayoutQuadro(QStringLiteral("5"), t.lista(), moldura()));
        // The first four texts named GRUPO come before the expense groups, so mid(4) leaves only
        // cdsQ5C's three groups.
        QCOMPARE(porNome(m, QStringLiteral("GRUPO")).mid(4),
                 (QStringList{QStringLiteral("DESPESAS TOTAIS"), QStringLiteral("DEDUÇÕES"),
                              QStringLiteral("DESPESAS LÍQUIDAS")}));
        // Only the two non-blank subgroups print a SUBGRUPO band. The null and the three-space
        // subgroups print none.
        QCOMPARE(porNome(m, QStringLiteral("SUBGRUPO")),
                 (QStringList{QStringLiteral("MAGISTÉRIO"), QStringLiteral("OUTRAS")}));
        const QStringList s = todos(m);
        // The group header shows TOTAL with the group's sums. For the single row of 800, that is
        // 800 of dotation, 400 for each execution column, and 10 % for each percentage.
        QCOMPARE(entre(s, QStringLiteral("DESPESAS TOTAIS"), QStringLiteral("DEDUÇÕES")),
                 (QStringList{QStringLiteral("DESPESAS TOTAIS"), QStringLiteral("TOTAL"),
                              QStringLiteral("800,00"), QStringLiteral("10,00 %"), QStringLiteral("400,00"),
                              QStringLiteral("10,00 %"), QStringLiteral("400,00"), QStringLiteral("10,00 %"),
                              QStringLiteral("400,00"), QStringLiteral("10,00 %")}));
        // Value columns centred, percentages right-aligned, the caption centred.
        for (const TextoPagina &x : textos(m)) {
            if (x.nome == QStringLiteral("EMPENHADO") ||
                x.texto == QStringLiteral("(-) Desp.c/ Aposent. (3.1.90.01.00)"))
                QCOMPARE(x.alinhamento, Alinhamento::Centro);
            if (x.nome == QStringLiteral("EMPENHADO_PER"))
                QCOMPARE(x.alinhamento, Alinhamento::Direita);
        }
    }

    // Summary: the VAAT amount as the module formatted it, the fixed minimum shares, and an empty
    // cdsQ5E printing its title, share and heads straight into its closing rule.
    void quadro5Vaat()
    {
        // Checks the VAAT summary: the arrecadado legend, the fixed minimum shares, and the empty
        // infancy part.
        const TabelasQ5 t;
        const ModeloPaginas m = GeraPaginas(LayoutQuadro(QStringLiteral("5"), t.lista(), moldura()));
        const QStringList s = todos(m);
        const QString tituloE =
            QStringLiteral("Recursos recebidos a título de Complementação da União VAAT - "
                           "Aplicação em Educação Infantil - art. 28 Lei 14.113/2020");
        // The legend from the frame is printed as given, under the name PP_VAAT_ARRECADADO.
        QCOMPARE(porNome(m, QStringLiteral("PP_VAAT_ARRECADADO")), QStringList{QStringLiteral("1.234,56")});
        // The two Minimo elements print 15% and 50%, in that order.
        QCOMPARE(porNome(m, QStringLiteral("Minimo")),
                 (QStringList{QStringLiteral("15%"), QStringLiteral("50%")}));
        const QStringList e = entre(s, tituloE,
                                    QStringLiteral("Aplicação com Recursos do FUNDEB  -  (Layout de "
                                                   "acordo com Quadro 5 - AUDESP) - Planilha - Versão "
                                                   "2021)"));
        // From the empty part's title up to the layout label there are 1 + 2 + 3 * 4 = 15 texts.
        // The last is "%", so no row text comes between the heads and the closing label.
        QCOMPARE(e.size(), 1 + 2 + 3 * 4);
        QCOMPARE(e.last(), QStringLiteral("%"));
        // The capital part, with its row, is printed before the infancy part.
        QVERIFY(s.indexOf(QStringLiteral("Complementação da União VAAT - Despesas de Capital")) <
                s.indexOf(tituloE));
        QVERIFY(s.contains(QStringLiteral("32,40 %")));
        // The infancy part sits under the capital part and its closing rule (on its page, or on a later
        // one where the summary breaks between them).
        std::pair<int, double> fimD{0, 0}, topoE{0, 0};
        // Records the page index and edge for each text, keeping the last match of each.
        for (int i = 0; i < m.paginas.size(); ++i) {
            for (const TextoPagina &x : m.paginas[i].textos) {
                if (x.texto == QStringLiteral("32,40 %"))
                    fimD = {i, x.area.bottom()};
                if (x.texto == tituloE)
                    topoE = {i, x.area.top()};
            }
        }
        // The pairs compare page index first, so a title on a later page counts as below whatever
        // its y. On the same page, its top must be below the capital row's bottom.
        QVERIFY(topoE > fimD);
    }

    // Without legends, the VAAT amount falls back to the text compared below.
    void quadro5SemLegenda()
    {
        const TabelasQ5 t;
        MolduraQuadro m = moldura();
        m.legendas.clear();
        // The fallback is compared exactly as written, "0.00" with a point.
        QCOMPARE(porNome(GeraPaginas(LayoutQuadro(QStringLiteral("5"), t.lista(), m)),
                         QStringLiteral("PP_VAAT_ARRECADADO")),
                 QStringList{QStringLiteral("0.00")});
    }

    // cdsQ6A: unsigned values, subtotal only for the revenues proper, the net total with its sign.
    void quadro6Receitas()
    {
        // Checks cdsQ6A's printing order, the retention shown without sign, and the subtotal and
        // net total.
        const TabelasQ6 t;
        const QStringList s = todos(GeraPaginas(LayoutQuadro(QStringLiteral("6"), t.lista(), moldura())));
        // Subtotal 1000 + 500 = 1500 and 400 + 100 = 500. The retention of -300 and -80 prints as
        // "300,00" and "80,00". The net revenue is 1500 - 300 = 1200 and 500 - 80 = 420.
        QCOMPARE(entre(s, QStringLiteral("Próprios"), QStringLiteral("APLICAÇÃO MÍNIMA CONSTITUCIONAL")),
                 (QStringList{QStringLiteral("Próprios"), QStringLiteral("1.000,00"),
                              QStringLiteral("400,00"), QStringLiteral("Transferências da União"),
                              QStringLiteral("500,00"), QStringLiteral("100,00"), QStringLiteral("Subtotal"),
                              QStringLiteral("1.500,00"), QStringLiteral("500,00"),
                              QStringLiteral("Retenções ao FUNDEB"), QStringLiteral("300,00"),
                              QStringLiteral("80,00"), QStringLiteral("Receitas Líquidas"),
                              QStringLiteral("1.200,00"), QStringLiteral("420,00")}));
        // From the constitutional caption up to "TOTAL (25%)" there are 5 texts: the caption, the
        // two column captions and the two values.
        QCOMPARE(
            entre(s, QStringLiteral("APLICAÇÃO MÍNIMA CONSTITUCIONAL"), QStringLiteral("TOTAL (25%)")).size(),
            5);
        QVERIFY(s.contains(QStringLiteral("TOTAL (25%)")));
    }

    // cdsQ6C: the retained-not-returned rows hidden (their subgroup line shows the amount), other rows
    // of the group printed, subgroup lines only in the deductions, no dotation outside the totals.
    void quadro6Despesas()
    {
        // Checks how cdsQ6C prints its groups, subgroups, hidden rows and dotation columns.
        const TabelasQ6 t;
        const ModeloPaginas m = GeraPaginas(LayoutQuadro(QStringLiteral("6"), t.lista(), moldura()));
        const QStringList s = todos(m);
        const QString retido = QStringLiteral("FUNDEB RETIDO E NÃO APLICADO NO RETORNO");
        // The only subgroup bands are the deductions' two subgroups. The TOTAL subgroups of the
        // other groups print none.
        QCOMPARE(porNome(m, QStringLiteral("SUBGRUPO")),
                 (QStringList{QStringLiteral("ENSINO INFANTIL"), retido}));
        // (The first captions are the report title and cdsQ6A's three.)
        QCOMPARE(porNome(m, QStringLiteral("TITULO")).mid(4),
                 (QStringList{QStringLiteral("EDUCAÇÃO INFANTIL"), QStringLiteral("ENSINO FUNDAMENTAL"),
                              QStringLiteral("(-) Ganhos de Aplicações Financeiras"),
                              QStringLiteral("EDUCAÇÃO INFANTIL")}));
        // The retained text appears once, as its subgroup band, and not again as a row title.
        QCOMPARE(s.count(retido), 1);
        // Group header: caption, then TOTAL with the eight totals (percentages summed).
        QCOMPARE(entre(s, QStringLiteral("DESPESAS TOTAIS"), QStringLiteral("EDUCAÇÃO INFANTIL")),
                 (QStringList{QStringLiteral("DESPESAS TOTAIS"), QStringLiteral("TOTAL"),
                              QStringLiteral("500,00"), QStringLiteral("20,00 %"), QStringLiteral("250,00"),
                              QStringLiteral("20,00 %"), QStringLiteral("250,00"), QStringLiteral("20,00 %"),
                              QStringLiteral("250,00"), QStringLiteral("20,00 %")}));
        // Deductions: no dotation in the group total, the subgroup lines or the rows; the totals take
        // the hidden row in.
        QCOMPARE(entre(s, QStringLiteral("DEDUÇÕES"), QStringLiteral("ENSINO INFANTIL")),
                 (QStringList{QStringLiteral("DEDUÇÕES"), QStringLiteral("TOTAL"), QStringLiteral("7,00"),
                              QStringLiteral("20,00 %"), QStringLiteral("7,00"), QStringLiteral("20,00 %"),
                              QStringLiteral("7,00"), QStringLiteral("20,00 %")}));
        // The retained subgroup band shows that hidden row's amounts, 6 / 2 = 3, with its 10 %.
        QCOMPARE(
            entre(s, retido, QStringLiteral("DESPESAS LÍQUIDAS")),
            (QStringList{retido, QStringLiteral("3,00"), QStringLiteral("10,00 %"), QStringLiteral("3,00"),
                         QStringLiteral("10,00 %"), QStringLiteral("3,00"), QStringLiteral("10,00 %")}));
        // The visible deduction row has 7 texts: its title, then three amounts and three
        // percentages, with no dotation.
        QCOMPARE(entre(s, QStringLiteral("(-) Ganhos de Aplicações Financeiras"), retido).size(), 7);
        // Only the DESPESAS TOTAIS rows print their dotation. The deduction and net rows print
        // none.
        QCOMPARE(porNome(m, QStringLiteral("DOTACAO")),
                 (QStringList{QStringLiteral("200,00"), QStringLiteral("300,00")}));
        // The single TOTAL_DOTACAO element belongs to the DESPESAS TOTAIS header.
        QCOMPARE(porNome(m, QStringLiteral("TOTAL_DOTACAO")), QStringList{QStringLiteral("500,00")});
    }

    void quadro6GrupoRetido()
    {
        // A group named RETIDO prints no group caption, but its row is still printed.
        TabelasQ6 t;
        t.c = tabela(QStringLiteral("cdsQ6C"), kCamposDespesa,
                     {despesa(6, QStringLiteral("RETIDO"), QStringLiteral("X"), QStringLiteral("LINHA"), 4)});
        const ModeloPaginas m = GeraPaginas(LayoutQuadro(QStringLiteral("6"), t.lista(), moldura()));
        QVERIFY(!todos(m).contains(QStringLiteral("RETIDO")));
        QCOMPARE(porNome(m, QStringLiteral("TITULO")).mid(4), QStringList{QStringLiteral("LINHA")});
    }

    // Quadro 5.1: revenues across the page, the heads, groups, a blank subgroup as an empty centred
    // line over its rule, the pending balance in the summary.
    void quadro51()
    {
        // Quadro 5.1 uses single-amount revenue and summary tables whose rows set no ORDEM.
        const QStringList camposValor{QStringLiteral("ORDEM"), QStringLiteral("TITULO"),
                                      QStringLiteral("VALOR")};
        const TabelaLinhas a = tabela(
            QStringLiteral("cdsQ51A"), camposValor,
            {{{QStringLiteral("TITULO"), QStringLiteral("SALDO REMANESCENTE DE EXERCÍCIOS ANTERIORES")},
              {QStringLiteral("VALOR"), 90.0}},
             {{QStringLiteral("TITULO"), QStringLiteral("TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO")},
              {QStringLiteral("VALOR"), 100.0}}});
        const TabelaLinhas b = tabela(
            QStringLiteral("cdsQ51B"), kCamposDespesa,
            {despesa(5, QStringLiteral("APLICAÇÃO NO EXERCÍCIO"), QString(), QStringLiteral("TOTAL"), 60),
             despesa(5, QStringLiteral("DEDUÇÕES"), QStringLiteral("MAGISTÉRIO"),
                     QStringLiteral("(-) Desp.c/ Aposent. (3.1.90.01.00)"), 4)});
        const TabelaLinhas c =
            tabela(QStringLiteral("cdsQ51C"), camposValor,
                   {{{QStringLiteral("TITULO"), QStringLiteral("SALDO PENDENTE DE APLICAÇÃO")},
                     {QStringLiteral("VALOR"), -12.5}}});
        // The three tables are passed directly, without the Quadro 5 and 6 tables.
        const ModeloPaginas m = GeraPaginas(LayoutQuadro(QStringLiteral("5.1"),
                                                         {{QStringLiteral("cdsQ51A"), &a},
                                                          {QStringLiteral("cdsQ51B"), &b},
                                                          {QStringLiteral("cdsQ51C"), &c}},
                                                         moldura()));
        const QStringList s = todos(m);
        // The revenue part prints its fixed caption, the two rows with their values, and then the
        // expense title before the first column head.
        QCOMPARE(
            entre(s, QStringLiteral("RECEITAS DE EXERCÍCIOS ANTERIORES NÃO APLICADAS"),
                  QStringLiteral("Dotação Atualizada")),
            (QStringList{QStringLiteral("RECEITAS DE EXERCÍCIOS ANTERIORES NÃO APLICADAS"),
                         QStringLiteral("SALDO REMANESCENTE DE EXERCÍCIOS ANTERIORES"),
                         QStringLiteral("90,00"), QStringLiteral("TOTAL DAS RECEITAS A APLICAR NO EXERCÍCIO"),
                         QStringLiteral("100,00"), QStringLiteral("DESPESAS COM RECURSOS DO FUNDEF")}));
        // Here a null subgroup still prints a band with empty text, followed by the MAGISTÉRIO
        // band.
        QCOMPARE(porNome(m, QStringLiteral("SUBGRUPO")),
                 (QStringList{QString(), QStringLiteral("MAGISTÉRIO")}));
        // A size of 1 means "-12,50" is the very next text after the caption, sign kept.
        QCOMPARE(entre(s, QStringLiteral("SALDO PENDENTE DE APLICAÇÃO"), QStringLiteral("-12,50")).size(), 1);
        // The pending balance comes after the expense rows.
        QVERIFY(s.indexOf(QStringLiteral("SALDO PENDENTE DE APLICAÇÃO")) >
                s.indexOf(QStringLiteral("(-) Desp.c/ Aposent. (3.1.90.01.00)")));
        // Every subgroup band, the empty one included, is centred.
        for (const TextoPagina &x : textos(m))
            if (x.nome == QStringLiteral("SUBGRUPO"))
                QCOMPARE(x.alinhamento, Alinhamento::Centro);
    }

    // A statement with no expense rows is the blank report with the no-data message.
    void semDados()
    {
        // Quadro 6 with an empty expense table but full revenue tables still gives the no-data
        // report.
        TabelasQ6 t;
        t.c = tabela(QStringLiteral("cdsQ6C"), kCamposDespesa, {});
        const ModeloPaginas m = GeraPaginas(LayoutQuadro(QStringLiteral("6"), t.lista(), moldura()));
        QCOMPARE(m.paginas.size(), 1);
        QCOMPARE(porNome(m, QStringLiteral("SemDados")),
                 QStringList{QStringLiteral("Nenhum dado para imprimir.")});
    }

    // Many expense rows: every page carries the header and "Página N de M"; no group is split where
    // it could fit on the next page.
    void quadro5VariasPaginas()
    {
        // Eight groups of nine rows, with amounts 0 to 8 per group, are enough to span more than
        // one page.
        TabelasQ5 t;
        QList<Linha> linhas;
        for (int g = 0; g < 8; ++g)
            for (int i = 0; i < 9; ++i)
                linhas << despesa(5, QStringLiteral("GRUPO %1").arg(g), QString(),
                                  QStringLiteral("LINHA %1").arg(i), i);
        t.c = tabela(QStringLiteral("cdsQ5C"), kCamposDespesa, linhas);
        const ModeloPaginas m = GeraPaginas(LayoutQuadro(QStringLiteral("5"), t.lista(), moldura()));
        QVERIFY(m.paginas.size() > 1);
        // Each page is numbered against the final page count and opens with the entity name.
        for (int p = 0; p < m.paginas.size(); ++p) {
            const QStringList s = m.paginas[p].textosEmOrdem();
            QVERIFY(s.contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(m.paginas.size())));
            QCOMPARE(s.first(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TESTE"));
            // The anchored patterns match only the generated captions, "GRUPO 0" to "GRUPO 7" and
            // "LINHA 0" to "LINHA 8".
            const int grupos = int(s.filter(QRegularExpression(QStringLiteral("^GRUPO \\d$"))).size());
            const int linhas = int(s.filter(QRegularExpression(QStringLiteral("^LINHA \\d$"))).size());
            // Nine rows per group shown on the page means no group's rows are split across pages.
            QCOMPARE(linhas, grupos * 9);
        }
    }
};

// QTEST_MAIN supplies main() to run every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestLayoutQuadros56)
#include "test_layout_quadros_5_6.moc"
