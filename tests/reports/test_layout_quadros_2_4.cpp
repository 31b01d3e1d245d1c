// The bodies of Quadros 2, 3 and 4 on hand-made tables: part titles and captions switched by
// QUADRO, bands of one part only, unsigned group totals, alternate shading, the FUNDEB sub-report.

#include "LayoutQuadros.h"

#include <QTest>

using namespace lumedra;
using namespace lumedra::reports;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// A table whose fields are the keys of the rows (numbers become amounts, QUADRO and SEQ integers).
TabelaLinhas tabela(const QString &nome, const QStringList &campos, const QList<QVariantMap> &linhas)
{
    // The table is named first and every field is declared before any row is appended, because the
    // rows below set their values by field name.
    TabelaLinhas t(nome);
    for (const QString &c : campos) {
        // QUADRO, SEQ and UG are always integer fields, whatever the row values hold.
        const bool inteiro =
            c == QStringLiteral("QUADRO") || c == QStringLiteral("SEQ") || c == QStringLiteral("UG");
        // Amount detection looks only at the first row: a field is real when its value there is a
        // double, so with no rows every field but the three integers becomes text.
        const bool real =
            !inteiro && !linhas.isEmpty() && linhas.first().value(c).typeId() == QMetaType::Double;
        // Every field gets a width of 255, whatever its type.
        t.adicionaCampo(c, inteiro ? TipoCampo::Inteiro : real ? TipoCampo::Real : TipoCampo::Texto, 255);
    }
    // Each row is appended with anexa, filled key by key with defineValor, and committed with
    // grava before the next row starts.
    for (const QVariantMap &l : linhas) {
        t.anexa();
        for (auto it = l.begin(); it != l.end(); ++it)
            t.defineValor(it.key(), it.value());
        t.grava();
    }
    return t;
}

// The frame carries only the period and the entity name. The signatures stay at their default
// unless a test sets them.
MolduraQuadro moldura()
{
    MolduraQuadro m;
    m.periodo = QStringLiteral("Período: 01/01/2021  até  31/03/2021");
    m.entidade.CLNT1 = QStringLiteral("MUNICÍPIO");
    return m;
}

// Returns the match with index `ocorrencia` (counted from zero) among the texts named `nome`, in
// page order. The post-decrement means that for ocorrencia 1 the first match tests 1 == 0, drops
// the counter to 0 and is skipped, and the second match is returned. It yields nullptr when there
// are fewer matches, so the calls that dereference the result directly assume the element exists.
const TextoPagina *porNome(const Pagina &p, const QString &nome, int ocorrencia = 0)
{
    for (const TextoPagina &t : p.textos)
        if (t.nome == nome && ocorrencia-- == 0)
            return &t;
    return nullptr;
}

// Joins every page's texts in printed order, page after page, so order checks can cross page
// breaks.
QStringList todos(const ModeloPaginas &m)
{
    QStringList r;
    for (const Pagina &p : m.paginas)
        r += p.textosEmOrdem();
    return r;
}

// The fields of the Quadro 2 table, which tabela declares in this order.
const QStringList kCamposQ2{
    QStringLiteral("QUADRO"),        QStringLiteral("SEQ"),        QStringLiteral("FONGRUPO"),
    QStringLiteral("FONGRUPODESC"),  QStringLiteral("VINGRUPO"),   QStringLiteral("VINCODIGO"),
    QStringLiteral("VINCODIGONOME"), QStringLiteral("CODRE"),      QStringLiteral("NOMRE"),
    QStringLiteral("PREV_INICIAL"),  QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")};

// Every row has SEQ 1 and the same codes. The one amount fills all three value columns, so any
// total column shows the same sum.
QVariantMap linhaQ2(int quadro, const QString &fonte, double valor)
{
    return {{QStringLiteral("QUADRO"), quadro},
            {QStringLiteral("SEQ"), 1},
            {QStringLiteral("FONGRUPO"), fonte},
            {QStringLiteral("FONGRUPODESC"), QStringLiteral("DESC ") + fonte},
            {QStringLiteral("VINGRUPO"), QStringLiteral("220")},
            {QStringLiteral("VINCODIGO"), QStringLiteral("001")},
            {QStringLiteral("VINCODIGONOME"), QStringLiteral("VINCULO")},
            {QStringLiteral("CODRE"), QStringLiteral("17180121")},
            {QStringLiteral("NOMRE"), QStringLiteral("RECEITA")},
            {QStringLiteral("PREV_INICIAL"), valor},
            {QStringLiteral("PREV_ATUAL"), valor},
            {QStringLiteral("ACUMULADO"), valor}};
}

// Builds the complement sub-report table, with one row per (title, amount) pair, QUADRO 1 and SEQ
// 1.
TabelaLinhas fundeb(const QList<std::pair<QString, double>> &linhas)
{
    QList<QVariantMap> l;
    for (const auto &[titulo, valor] : linhas)
        l << QVariantMap{{QStringLiteral("QUADRO"), 1},
                         {QStringLiteral("SEQ"), 1},
                         {QStringLiteral("TITULO"), titulo},
                         {QStringLiteral("ACUMULADO"), valor}};
    TabelaLinhas t = tabela(QStringLiteral("cdsFundeb"),
                            {QStringLiteral("QUADRO"), QStringLiteral("SEQ"), QStringLiteral("TITULO"),
                             QStringLiteral("ACUMULADO")},
                            l);
    if (linhas.isEmpty()) {
        // Without rows the field types are not guessed: rebuild with the amount as a number.
        t = TabelaLinhas(QStringLiteral("cdsFundeb"));
        // The rebuilt empty table declares QUADRO, TITULO and ACUMULADO only.
        t.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
        t.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
        t.adicionaCampo(QStringLiteral("ACUMULADO"), TipoCampo::Real);
    }
    return t;
}

// The signature record with the centre position set, signed by "Fulana".
TabelaLinhas assinaturaAoCentro()
{
    // DefineCamposAssinatura gives the record its signature fields. A single record then turns on
    // the centre position and names its signer.
    TabelaLinhas ass;
    dataset::DefineCamposAssinatura(ass);
    ass.anexa();
    ass.defineValor(QStringLiteral("FAZ_CENTRO"), true);
    ass.defineValor(QStringLiteral("NOME_CENTRO"), QStringLiteral("Fulana"));
    ass.grava();
    return ass;
}

} // namespace

// Builds each statement from tables made in memory and checks the generated pages' texts, names,
// fonts and positions.
class TestLayoutQuadros24 : public QObject
{
    Q_OBJECT

private slots:
    // Runs the Quadro 2 test twice: once with a complement row and once with an empty complement
    // table.
    void quadro2PartesTotaisEFundeb_data()
    {
        QTest::addColumn<bool>("comFundeb");
        QTest::newRow("com complementação") << true;
        QTest::newRow("sem complementação") << false;
    }
    void quadro2PartesTotaisEFundeb()
    {
        QFETCH(bool, comFundeb);
        // Two rows in QUADRO 1 (10 and 20) and one in QUADRO 2 (400). This gives a first-part
        // subtotal of 30 and a grand total of 430.
        const TabelaLinhas q2 =
            tabela(QStringLiteral("cdsQ2"), kCamposQ2,
                   {linhaQ2(1, QStringLiteral("02"), 10), linhaQ2(1, QStringLiteral("05"), 20),
                    linhaQ2(2, QStringLiteral("02"), 400)});
        const TabelaLinhas f =
            fundeb(comFundeb ? QList<std::pair<QString, double>>{{QStringLiteral("Complementação VAAF"), 7}}
                             : QList<std::pair<QString, double>>{});
        // Both parts, the summary and the sub-report fit on a single page.
        const ModeloPaginas m = GeraPaginas(LayoutQuadro2(q2, f, moldura()));
        QCOMPARE(m.paginas.size(), 1);
        const Pagina &p = m.paginas[0];
        // Each QUADRO part prints its own ppLblTitulo element. Occurrence 0 belongs to part 1 and
        // occurrence 1 to part 2.
        QCOMPARE(porNome(p, QStringLiteral("ppLblTitulo"), 0)->texto,
                 QStringLiteral("RECEITAS VINCULADAS (EXCETO FUNDEB)"));
        QCOMPARE(porNome(p, QStringLiteral("ppLblTitulo"), 1)->texto, QStringLiteral("FUNDEB"));
        const QStringList textos = p.textosEmOrdem();
        // QUADRO 1 closes with its subtotal (10 + 20), the summary with the grand total (430), then the
        // complement's title, its lines and the closing note.
        const int subtotal = textos.indexOf(QStringLiteral("SUBTOTAL DAS RECEITAS"));
        // The caption is directly followed by its amount, formatted with a decimal comma: 10 + 20
        // gives "30,00".
        QCOMPARE(textos.mid(subtotal, 2),
                 (QStringList{QStringLiteral("SUBTOTAL DAS RECEITAS"), QStringLiteral("30,00")}));
        const int total = textos.indexOf(QStringLiteral("TOTAL:"));
        // The grand total adds both parts: 10 + 20 + 400 = 430, shown as "430,00".
        QCOMPARE(textos.at(total + 1), QStringLiteral("430,00"));
        const int titulo = textos.indexOf(QStringLiteral("Receitas da Complementação do Fundeb (*)"));
        const int nota = textos.indexOf(
            QStringLiteral("(*) Trata-se de detalhamento do quadro de receitas do Fundeb acima."));
        // The complement's title comes after the grand total in the printed order.
        QVERIFY(total < titulo);
        // The texts strictly between title and note are the complement's own. One row of 7 gives
        // its title and "7,00"; an empty table gives nothing.
        QCOMPARE(textos.mid(titulo + 1, nota - titulo - 1),
                 comFundeb ? (QStringList{QStringLiteral("Complementação VAAF"), QStringLiteral("7,00")})
                           : QStringList{});
        // The sub-report's lines sit between title and note, without overlapping.
        QVERIFY(porNome(p, QStringLiteral("NotaFundeb"))->area.top() >=
                porNome(p, QStringLiteral("TituloFundeb"))->area.bottom() + (comFundeb ? 4.0 : 0.0));
    }

    // Five complement rows and a centre signature: the signature must land below the closing note,
    // on whatever page the note ends.
    void quadro2AssinaturasAbaixoDoSubRelatorio()
    {
        const TabelaLinhas q2 =
            tabela(QStringLiteral("cdsQ2"), kCamposQ2, {linhaQ2(1, QStringLiteral("02"), 10)});
        QList<std::pair<QString, double>> linhas;
        // Five rows worth 1 each, so the sub-report takes several lines.
        for (int i = 0; i < 5; ++i)
            linhas.append({QStringLiteral("Linha %1").arg(i), 1});
        const TabelaLinhas f = fundeb(linhas);
        const TabelaLinhas ass = assinaturaAoCentro();
        MolduraQuadro m = moldura();
        m.assinaturas = &ass;
        const ModeloPaginas mp = GeraPaginas(LayoutQuadro2(q2, f, m));
        // Uses the last page because the signatures are expected at the end of the statement.
        const Pagina &p = mp.paginas.last();
        QVERIFY(porNome(p, QStringLiteral("NOME_CENTRO"))->area.top() >
                porNome(p, QStringLiteral("NotaFundeb"))->area.bottom());
    }

    // A statement without rows is handed in signed like the others: the notice in the report's type,
    // the signatures under it.
    void semLinhasAssinado_data()
    {
        // One data row per statement: 2, 3 and 4.
        QTest::addColumn<QString>("quadro");
        for (const char *q : {"2", "3", "4"})
            QTest::newRow(q) << QString::fromLatin1(q);
    }
    void semLinhasAssinado()
    {
        QFETCH(QString, quadro);
        // Every statement gets the same empty table built from Quadro 2's fields. Only its name
        // follows the quadro, for example cdsQ3.
        const TabelaLinhas vazia = tabela(QStringLiteral("cdsQ") + quadro, kCamposQ2, {});
        const TabelaLinhas f = fundeb({});
        const TabelaLinhas ass = assinaturaAoCentro();
        MolduraQuadro m = moldura();
        m.assinaturas = &ass;
        // Picks the layout by quadro. Only Quadro 2 also takes the complement table, here empty
        // too.
        const DefinicaoRelatorio d = quadro == QStringLiteral("2")   ? LayoutQuadro2(vazia, f, m)
                                     : quadro == QStringLiteral("3") ? LayoutQuadro3(vazia, m)
                                                                     : LayoutQuadro4(vazia, m);
        const ModeloPaginas mp = GeraPaginas(d);
        QCOMPARE(mp.paginas.size(), 1);
        const TextoPagina *aviso = porNome(mp.paginas[0], QStringLiteral("SemDados"));
        QVERIFY(aviso);
        QCOMPARE(aviso->texto, QStringLiteral("Nenhum dado para imprimir."));
        // The notice uses the font named "Roman 20cpi".
        QCOMPARE(aviso->fonte.nome, QStringLiteral("Roman 20cpi"));
        const TextoPagina *assinatura = porNome(mp.paginas[0], QStringLiteral("NOME_CENTRO"));
        QVERIFY(assinatura);
        QCOMPARE(assinatura->texto, QStringLiteral("Fulana"));
        // The signature block starts below the notice's bottom edge.
        QVERIFY(assinatura->area.top() > aviso->area.bottom());
    }

    // Shading alternates per detail row, the function caption is printed, and the column total is
    // correct.
    void quadro3SombreamentoAlternado()
    {
        QList<QVariantMap> linhas;
        // Three rows with INICIAL 1.0 each, so the initial total is 3,00.
        for (int i = 0; i < 3; ++i)
            linhas << QVariantMap{{QStringLiteral("QUADRO"), 1},
                                  {QStringLiteral("TITULO"), QStringLiteral("FUNÇÃO 12")},
                                  {QStringLiteral("SUBFUNCAO"), QStringLiteral("361")},
                                  {QStringLiteral("NOME"), QStringLiteral("linha %1").arg(i)},
                                  {QStringLiteral("INICIAL"), 1.0},
                                  {QStringLiteral("PAGO"), 1.0}};
        // Only the fields listed here exist in the table. INICIAL and PAGO are real because the
        // first row holds doubles; the fields the rows leave out become text.
        const TabelaLinhas q3 =
            tabela(QStringLiteral("cdsQ3"),
                   {QStringLiteral("QUADRO"), QStringLiteral("FUNCAO"), QStringLiteral("SUBFUNCAO"),
                    QStringLiteral("FUNCAONOME"), QStringLiteral("TITULO"), QStringLiteral("FONGRUPO"),
                    QStringLiteral("FONGRUPODESC"), QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"),
                    QStringLiteral("VINCODIGONOME"), QStringLiteral("CATEC"), QStringLiteral("NOME"),
                    QStringLiteral("INICIAL"), QStringLiteral("ATUALIZADO"), QStringLiteral("EMPENHADO"),
                    QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")},
                   linhas);
        // Quadro 3 takes only the detail table and the frame.
        const ModeloPaginas m = GeraPaginas(LayoutQuadro3(q3, moldura()));
        const Pagina &p = m.paginas[0];
        // The shading switches on every detail row: the second row is shaded, the first and third not.
        QCOMPARE(p.caixas.size(), 1);
        // The one shaded box starts where the second detail row's CATEC text starts (occurrence
        // 1), so it marks the second of the three rows.
        QCOMPARE(p.caixas[0].area.top(), porNome(p, QStringLiteral("CATEC"), 1)->area.top());
        // The second text named TITULO carries the rows' function caption.
        QCOMPARE(porNome(p, QStringLiteral("TITULO"), 1)->texto, QStringLiteral("FUNÇÃO 12"));
        // The first TOTAL_INICIAL text sums the three 1.0 values.
        QCOMPARE(porNome(p, QStringLiteral("TOTAL_INICIAL"), 0)->texto, QStringLiteral("3,00"));
        // The column headings belong to the page header.
        QVERIFY(porNome(p, QStringLiteral("Coluna10b")));
        // The heading element is found on the page and prints "Paga".
        QCOMPARE(porNome(p, QStringLiteral("Coluna10b"))->texto, QStringLiteral("Paga"));
    }

    void quadro4PartesBandasETotaisSemSinal()
    {
        // Builds a Quadro 4 row in which only QUADRO, SEQ and the closing balance vary.
        auto linha = [](int quadro, int seq, double saldo) {
            return QVariantMap{{QStringLiteral("QUADRO"), quadro},
                               {QStringLiteral("SEQ"), seq},
                               {QStringLiteral("ADM"), QStringLiteral("I")},
                               {QStringLiteral("UG"), 1},
                               {QStringLiteral("NOMEEMPRESA"), QStringLiteral("PREFEITURA")},
                               {QStringLiteral("FONGRUPO"), QStringLiteral("01")},
                               {QStringLiteral("FONGRUPODESC"), QStringLiteral("TESOURO")},
                               {QStringLiteral("GRUPO"), QStringLiteral("DISPONÍVEL")},
                               {QStringLiteral("TITULO"), QStringLiteral("CAIXA")},
                               {QStringLiteral("SALDO_ANT"), 0.0},
                               {QStringLiteral("ENTRADAS"), 0.0},
                               {QStringLiteral("SAIDAS"), 0.0},
                               {QStringLiteral("SALDO"), saldo},
                               {QStringLiteral("VINGRUPO"), QStringLiteral("220")},
                               {QStringLiteral("VINCODIGO"), QStringLiteral("001")},
                               {QStringLiteral("VINCODIGONOME"), QStringLiteral("VINCULO")},
                               {QStringLiteral("BANCO"), QStringLiteral("001")},
                               {QStringLiteral("AGENCIA"), QStringLiteral("0321")},
                               {QStringLiteral("CONTA"), QStringLiteral("1-0")},
                               {QStringLiteral("CONTANOME"), QStringLiteral("CONTA")},
                               {QStringLiteral("TIPOANT"), QStringLiteral("C")},
                               {QStringLiteral("TIPO"), QStringLiteral("C")}};
        };
        // One row per part. The first has a negative balance, so signed and unsigned printing can
        // be told apart.
        const QList<QVariantMap> linhas{linha(1, 1, -1234.5), linha(2, 6, 10)};
        // The field names come from the first row's keys, which QVariantMap returns sorted.
        // QUADRO, SEQ and UG are integer, the double-valued fields are real, and the rest are
        // text.
        const TabelaLinhas q4 = tabela(QStringLiteral("cdsQ4"), linhas.first().keys(), linhas);
        const ModeloPaginas m = GeraPaginas(LayoutQuadro4(q4, moldura()));
        // Each QUADRO part starts its own page, so the two rows give two pages.
        QCOMPARE(m.paginas.size(), 2);
        const Pagina &p1 = m.paginas[0];
        const Pagina &p2 = m.paginas[1];
        // The part title and the two column captions switch with QUADRO. For example, the first
        // caption reads "Órgão" in part A and "Fonte" in part B.
        QCOMPARE(porNome(p1, QStringLiteral("ppLblQuadro"))->texto,
                 QStringLiteral("A) MOVIMENTAÇÃO BANCÁRIA"));
        QCOMPARE(porNome(p1, QStringLiteral("ppOrgao"))->texto, QStringLiteral("Órgão"));
        QCOMPARE(porNome(p1, QStringLiteral("ppNome"))->texto, QStringLiteral("Nome"));
        QCOMPARE(porNome(p2, QStringLiteral("ppLblQuadro"))->texto,
                 QStringLiteral("B) MOVIMENTAÇÃO POR FONTE DE RECURSOS"));
        QCOMPARE(porNome(p2, QStringLiteral("ppOrgao"))->texto, QStringLiteral("Fonte"));
        QCOMPARE(porNome(p2, QStringLiteral("ppNome"))->texto, QStringLiteral("Órgão"));
        // QUADRO 1: administration, group and title bands, no source band; QUADRO 2 the other way.
        QCOMPARE(porNome(p1, QStringLiteral("ppAdm"))->texto,
                 QStringLiteral("ÓRGÃOS DA ADMINISTRAÇÃO INDIRETA"));
        QVERIFY(porNome(p1, QStringLiteral("GRUPO")) && porNome(p1, QStringLiteral("TITULO")));
        QVERIFY(!porNome(p1, QStringLiteral("ppSEQ")) && !porNome(p1, QStringLiteral("FONGRUPODESC")));
        QVERIFY(!porNome(p2, QStringLiteral("ppAdm")) && !porNome(p2, QStringLiteral("GRUPO")));
        // In part B the ppSEQ band prints the row's GRUPO text.
        QCOMPARE(porNome(p2, QStringLiteral("ppSEQ"))->texto, QStringLiteral("DISPONÍVEL"));
        QVERIFY(porNome(p2, QStringLiteral("FONGRUPODESC")));
        // The detail row keeps the minus sign, every group total drops it.
        QCOMPARE(porNome(p1, QStringLiteral("SALDO"))->texto, QStringLiteral("-1.234,50"));
        const QStringList textos = todos(m);
        // Across both pages the signed amount appears only once, in the detail row.
        QCOMPARE(textos.count(QStringLiteral("-1.234,50")), 1);
        // QUADRO 1's totals: the ADM, UG, GRUPO and TITULO headers and the part's footer.
        QCOMPARE(textos.count(QStringLiteral("1.234,50")), 5);
    }
};

// QTEST_MAIN supplies main() to run every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestLayoutQuadros24)
#include "test_layout_quadros_2_4.moc"
