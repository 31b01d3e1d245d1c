/*
 * Builds the Quadro 2 rows into a TabelaLinhas. GeraQuadro fills sections 1 and 2 with the
 * forecast, updated forecast and received amounts of education-linked revenues, and GeraQuadro2
 * fills section 3 with the two complement totals. Both hand a shared query shape (FormaQuadro) and
 * the period to a ConstrutorLinhas, then run one filtered query per value field through executa.
 * Each filter is a WHERE clause built from an account pattern, fund, link and revenue conditions,
 * the cut-off date and the IE limit. Fields are declared only on a table that has none, and the
 * sort order is set last.
 */
#include "TEnsinoQ2.h"

#include "Condicoes.h"
#include "ConstrutorLinhas.h"
#include "NomesReceita.h"
#include "TabelaLinhas.h"

#include <QSqlRecord>

namespace lumedra::statements {

using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// The query texts break only between clauses, never inside a word, so they read as written.
// clang-format off
const QString kOrigem = QStringLiteral(
    "FROM CONDIA_TCE P LEFT JOIN FONGRUPO F ON F.FONGRUPO  = P.FONGRUPO "
    "LEFT JOIN VINCODIGO V ON V.VINGRUPO = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO "
    "LEFT JOIN DESDIS D       ON D.FICHA     = P.FICHA_DES "
    "LEFT JOIN DESPES E       ON E.PKEMP     = P.PKEMP "
    "LEFT JOIN TABCATEC T     ON T.CATEC     = COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)");
// clang-format on

const FormaQuadro &formaPrincipal()
{
    // Built once, on the first call, by the lambda; C++ static initialization runs that build a
    // single time even with concurrent callers, and every later call returns the same object.
    static const FormaQuadro f = [] {
        FormaQuadro f;
        // Summed by the journal's revenue code alone; its name is looked up apart (NomesReceita).
        f.selecao =
            QStringLiteral("P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, P.CODRE, "
                           "%VALOR%, T.CATEC");
        // The category is the first non-null of the journal's own CDCATEC, then DESPES (by PKEMP),
        // then DESDIS (by FICHA_DES), then DESPES's CATEC_ANT, so a journal row without a category
        // still gets one when a joined row has it.
        f.origem = kOrigem;
        // The grouping repeats every non-value column of the selection, so each query yields one
        // summed value per distinct fund group, link, revenue code and category; the two lists
        // must stay in step.
        f.agrupamento = QStringLiteral("GROUP BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, "
                                       "V.VINCODIGONOME, P.CODRE, T.CATEC");
        f.ordenacao = QStringLiteral("ORDER BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, "
                                     "V.VINCODIGONOME, P.CODRE, T.CATEC");
        // Each result column is copied into the table field of the same name.
        for (const char *c :
             {"FONGRUPO", "FONGRUPODESC", "VINGRUPO", "VINCODIGO", "VINCODIGONOME", "CODRE", "CATEC"})
            f.colunas.append({QLatin1String(c), QLatin1String(c)});
        // The value fields a step may fill; each executa call names the one it writes.
        f.colunasValor = {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"),
                          QStringLiteral("ACUMULADO")};
        return f;
    }();
    return f;
}

const FormaQuadro &formaComplemento()
{
    // A single-total shape with no grouping columns and only ACUMULADO, so each query gives one
    // summed row over everything its filter keeps.
    static const FormaQuadro f = [] {
        FormaQuadro f;
        f.selecao = QStringLiteral("%VALOR%");
        f.origem = QStringLiteral("FROM CONDIA_TCE P");
        f.colunasValor = {QStringLiteral("ACUMULADO")};
        return f;
    }();
    return f;
}

// Account (BALCO) patterns with a trailing '%' match every code with that prefix, so kAtualizada
// (521%) also takes every account kPrevisao (5211%) takes.
const QString kPrevisao = QStringLiteral("(P.BALCO LIKE '5211%')");
const QString kAtualizada = QStringLiteral("(P.BALCO LIKE '521%')");
const QString kAtualizadaLinha2 = QStringLiteral("((P.BALCO LIKE '521%') OR (P.BALCO LIKE '5212%'))");
const QString kRecebida =
    QStringLiteral("(P.BALCO like '6212%' or P.BALCO like '62132%' or P.BALCO like '62139%')");
// LIKE with no wildcard matches only the whole code, so just accounts 621320000 and 621390000
// pass; both also fall under kRecebida's 62132% and 62139%.
const QString kDeducao = QStringLiteral("((P.BALCO LIKE '621320000') OR (P.BALCO LIKE '621390000'))");
// Added to every Quadro 2 filter: in GeraQuadro through filtro, and in GeraQuadro2 through comum.
const QString kIE = QStringLiteral("(P.IE <= 32)");

// Builds the link-group condition on P.VINGRUPO from 34 three-digit groups, each written as a
// prefix such as '200%' and joined with condicao::ou.
QString listaVinculos()
{
    QStringList prefixos;
    for (const char *g : {"200", "201", "202", "203", "204", "205", "206", "207", "210", "212", "213", "220",
                          "230", "240", "242", "243", "280", "281", "282", "283", "284", "285", "286", "287",
                          "288", "291", "292", "293", "294", "295", "296", "297", "298", "299"})
        prefixos.append(QLatin1String(g) + QLatin1Char('%'));
    return condicao::ou(QStringLiteral("P.VINGRUPO"), prefixos);
}

// Revenue codes for section 1 forecasts: three are written as prefixes ending in '%', and the
// other fourteen are whole codes.
QString listaReceitasT1()
{
    return condicao::ou(QStringLiteral("P.CODRE"),
                        {QStringLiteral("171805%"), QStringLiteral("241805%"), QStringLiteral("24280511%"),
                         QStringLiteral("17181021"), QStringLiteral("17281021"), QStringLiteral("17381021"),
                         QStringLiteral("17480121"), QStringLiteral("17680121"), QStringLiteral("17780121"),
                         QStringLiteral("21180111"), QStringLiteral("21280111"), QStringLiteral("24181021"),
                         QStringLiteral("24281021"), QStringLiteral("24381021"), QStringLiteral("24480121"),
                         QStringLiteral("24680121"), QStringLiteral("24780121")});
}

void defineCamposPrincipal(TabelaLinhas &cds)
{
    // Fields are declared only on an empty table, so a table that already has fields keeps its own
    // layout, and the steps below rely on it holding QUADRO, SEQ, TITULO, CODRE, NOMRE and the
    // value fields.
    if (cds.temCampos())
        return;
    cds.limpaCampos();
    cds.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("SEQ"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    cds.adicionaCampo(QStringLiteral("FONGRUPO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("FONGRUPODESC"), TipoCampo::Texto, 70);
    cds.adicionaCampo(QStringLiteral("VINGRUPO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("VINCODIGO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("VINCODIGONOME"), TipoCampo::Texto, 70);
    cds.adicionaCampo(QStringLiteral("CODRE"), TipoCampo::Texto, 13);
    cds.adicionaCampo(QStringLiteral("CATEC"), TipoCampo::Texto, 13);
    cds.adicionaCampo(QStringLiteral("NOMRE"), TipoCampo::Texto, 60);
    cds.adicionaCampo(QStringLiteral("PREV_INICIAL"), TipoCampo::Real);
    cds.adicionaCampo(QStringLiteral("PREV_ATUAL"), TipoCampo::Real);
    cds.adicionaCampo(QStringLiteral("ACUMULADO"), TipoCampo::Real);
}

// The Quadro 2 row builder, sections 1 and 2.
void incluiLinha(ConstrutorLinhas &construtor, int quadro, int seq, const QString &titulo, const QString &f1,
                 const QString &f2, const QString &f3, const QString &f4)
{
    // Any section other than 1 or 2 adds nothing and leaves the builder's constants as they were.
    if (quadro != 1 && quadro != 2)
        return;
    // The constants are set before the steps, so every row this call adds or completes carries
    // this section, sequence and title.
    construtor.defineConstantes({{QStringLiteral("QUADRO"), quadro},
                                 {QStringLiteral("SEQ"), seq},
                                 {QStringLiteral("TITULO"), titulo}});
    // An empty forecast filter produces a title-only row, and the other three filters are then
    // ignored even when given.
    if (f1.isEmpty()) {
        construtor.linhaTitulo();
        return;
    }
    // comCategoria is the match key for the steps that complete rows; semCategoria, mid(0, 5),
    // keeps QUADRO, FONGRUPO, VINGRUPO, VINCODIGO and CODRE and drops CATEC.
    const QStringList comCategoria = {QStringLiteral("QUADRO"),   QStringLiteral("FONGRUPO"),
                                      QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"),
                                      QStringLiteral("CODRE"),    QStringLiteral("CATEC")};
    const QStringList semCategoria = comCategoria.mid(0, 5);
    // Only the forecast step passes an empty key list, and it takes debit minus credit; the
    // receipt steps below take credit minus debit.
    construtor.executa({QStringLiteral("PREV_INICIAL"),
                        valor::debitoMenosCredito(),
                        QStringLiteral("PREVISAO"),
                        {},
                        PassoFiltro::Define,
                        {}},
                       f1);
    // The updated forecast is matched on the full key, category included.
    if (!f2.isEmpty())
        construtor.executa({QStringLiteral("PREV_ATUAL"),
                            valor::debitoMenosCredito(),
                            QStringLiteral("ATUALIZAD0"),
                            comCategoria,
                            PassoFiltro::Define,
                            {}},
                           f2);
    // Receipts are matched without CATEC, so a receipt pairs with the row of the same section,
    // fund, link and revenue whatever category either side has.
    if (!f3.isEmpty())
        construtor.executa({QStringLiteral("ACUMULADO"),
                            valor::creditoMenosDebito(),
                            QStringLiteral("ACUMULADO"),
                            semCategoria,
                            PassoFiltro::Define,
                            {}},
                           f3);
    // Subtrai on the same ACUMULADO field takes the deduction accounts' total off the receipts,
    // matched on the full key; for example, receipts of 1000 and a deduction of 200 leave 800.
    if (!f4.isEmpty())
        construtor.executa({QStringLiteral("ACUMULADO"),
                            valor::creditoMenosDebito(),
                            QStringLiteral("ACUMULADO"),
                            comCategoria,
                            PassoFiltro::Subtrai,
                            {}},
                           f4);
}

} // namespace

void TEnsinoQ2::GeraQuadro(const QSqlDatabase &Conexao, TabelaLinhas &CDS, const QString &tipo) const
{
    Q_UNUSED(tipo);
    defineCamposPrincipal(CDS);
    ConstrutorLinhas construtor(Conexao, CDS, formaPrincipal(), periodo);
    // The lambda holds a reference to this local NomesReceita, so the NOMRE calculation is valid
    // only during this call; each row's name is looked up from its CODRE.
    NomesReceita nomes(Conexao);
    construtor.defineCalculado(QStringLiteral("NOMRE"), [&nomes](const QSqlRecord &r) {
        return nomes.nome(r.value(QStringLiteral("CODRE")).toString());
    });
    // The cut-off condition from the period's final date is appended to every filter of this
    // method.
    const QString data = condicao::ateData(periodo.DataFinalSQL);
    // resto is taken by value, so one caller list can feed all four filters unchanged; for
    // example, filtro(kPrevisao, {A, B}) passes [kPrevisao, A, B, data, kIE] to condicao::onde.
    auto filtro = [&](const QString &conta, QStringList resto) {
        resto.prepend(conta);
        resto.append(data);
        resto.append(kIE);
        return condicao::onde(resto);
    };

    // Rows 1, 3 and 4 take fund groups 02 and 05; row 2 also takes 01.
    const QString fundos0205 = QStringLiteral("(P.FONGRUPO IN ('02','05'))");
    const QString fundos010205 = QStringLiteral("(P.FONGRUPO IN ('01','02','05'))");
    // Revenue codes starting with 1321: row 1's receipts exclude them and row 2 includes them, so
    // the two rows do not count the same revenue.
    const QString aplicacoes = QStringLiteral("(P.CODRE LIKE '1321%')");

    // 1 TRANSFERÊNCIAS: forecasts by the revenue list, receipts by the link list.
    {
        // Forecasts select revenues by listaReceitasT1, while receipts and deductions select by
        // link group, with link code 000 and the 1321 codes left out.
        const QStringList previsao = {listaReceitasT1(), fundos0205};
        const QStringList recebido = {listaVinculos(), QStringLiteral("(P.VINCODIGO NOT LIKE '000%')"),
                                      QStringLiteral("(P.CODRE NOT LIKE '1321%')"), fundos0205};
        incluiLinha(construtor, 1, 1, QStringLiteral("TRANSFERÊNCIAS"), filtro(kPrevisao, previsao),
                    filtro(kAtualizada, previsao), filtro(kRecebida, recebido), filtro(kDeducao, recebido));
    }
    // 2 APLICAÇÕES FINANCEIRAS of the linked resources other than FUNDEB.
    {
        const QStringList previsao = {fundos010205, aplicacoes};
        // Receipts keep link groups starting with 2 but not 26 or 27; those two groups go to
        // section 2, rows 3 and 4.
        const QStringList recebido = {fundos010205, aplicacoes,
                                      QStringLiteral("(((P.VINGRUPO NOT LIKE '26%') AND (P.VINGRUPO NOT LIKE "
                                                     "'27%')) AND (P.VINGRUPO LIKE '2%'))")};
        incluiLinha(construtor, 1, 2, QStringLiteral("APLICAÇÕES FINANCEIRAS"), filtro(kPrevisao, previsao),
                    filtro(kAtualizadaLinha2, previsao), filtro(kRecebida, recebido),
                    filtro(kDeducao, recebido));
    }
    // 3 FUNDEB TRANSFERÊNCIAS.
    {
        // Two FUNDEB revenue prefixes; GeraQuadro2 reuses 17180911% for section 3.
        const QString receitas = QStringLiteral("(P.CODRE LIKE '17580111%' OR P.CODRE LIKE '17180911%')");
        const QStringList previsao = {fundos0205, receitas};
        // Receipts take link groups 26x and 27x except 263; NOT LIKE without a wildcard excludes
        // only that exact value.
        const QStringList recebido = {
            fundos0205, receitas,
            QStringLiteral(
                "((P.VINGRUPO LIKE '26%' OR P.VINGRUPO LIKE '27%') AND P.VINGRUPO NOT LIKE '263')")};
        incluiLinha(construtor, 2, 3, QStringLiteral("TRANSFERÊNCIAS"), filtro(kPrevisao, previsao),
                    filtro(kAtualizada, previsao), filtro(kRecebida, recebido), filtro(kDeducao, recebido));
    }
    // 4 FUNDEB APLICAÇÕES FINANCEIRAS.
    {
        // The forecast names three application prefixes, while receipts take every 1321% code
        // within link groups 26 and 27.
        const QStringList previsao = {
            fundos0205,
            QStringLiteral(
                "((P.CODRE LIKE '13210011%') OR (P.CODRE LIKE '13210021%') OR (P.CODRE LIKE '13210031%'))")};
        const QStringList recebido = {fundos0205, aplicacoes,
                                      QStringLiteral("(P.VINGRUPO LIKE '26%' OR P.VINGRUPO LIKE '27%')")};
        incluiLinha(construtor, 2, 4, QStringLiteral("APLICAÇÕES FINANCEIRAS"), filtro(kPrevisao, previsao),
                    filtro(kAtualizada, previsao), filtro(kRecebida, recebido), filtro(kDeducao, recebido));
    }

    // Section 1 sorts before section 2, rows follow SEQ, and within a row they sort by fund group,
    // link and revenue code.
    CDS.defineOrdem(QStringLiteral("QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE"));
}

void TEnsinoQ2::GeraQuadro2(const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    // When the table is empty, only the four fields this method writes are declared; a table
    // already shaped by GeraQuadro keeps its wider layout.
    if (!CDS.temCampos()) {
        CDS.limpaCampos();
        CDS.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
        CDS.adicionaCampo(QStringLiteral("SEQ"), TipoCampo::Inteiro);
        CDS.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
        CDS.adicionaCampo(QStringLiteral("ACUMULADO"), TipoCampo::Real);
    }
    ConstrutorLinhas construtor(Conexao, CDS, formaComplemento(), periodo);
    // Turns each 'group/code' entry into an equality pair joined by OR; for example,
    // {"260/701","261/001"} gives ((P.VINGRUPO = '260' AND P.VINCODIGO='701') OR (P.VINGRUPO =
    // '261' AND P.VINCODIGO='001')). Every entry needs a '/' for gc.at(1) to exist.
    auto pares = [](const QStringList &lista) {
        QStringList partes;
        for (const QString &par : lista) {
            const QStringList gc = par.split(QLatin1Char('/'));
            partes.append(QStringLiteral("(P.VINGRUPO = '") + gc.at(0) +
                          QStringLiteral("' AND P.VINCODIGO='") + gc.at(1) + QStringLiteral("')"));
        }
        return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    };
    // Shared by both complement rows: the date, kIE, fund group 05 alone and the revenue prefix
    // 17180911%.
    const QStringList comum = {condicao::ateData(periodo.DataFinalSQL), kIE,
                               QStringLiteral("(P.FONGRUPO IN ('05'))"),
                               QStringLiteral("(P.CODRE LIKE '17180911%')")};
    struct Linha
    {
        int seq;
        QString titulo;
        QString conta;
        QStringList vinculos;
    };
    // Row 22 reads the receipt accounts (kRecebida) and row 23 only the two deduction accounts;
    // each names eight link pairs.
    const Linha linhas[] = {
        {22,
         QStringLiteral("Complementação da União VAAF"),
         kRecebida,
         {QStringLiteral("260/701"), QStringLiteral("261/001"), QStringLiteral("262/001"),
          QStringLiteral("263/001"), QStringLiteral("271/001"), QStringLiteral("272/001"),
          QStringLiteral("273/001"), QStringLiteral("274/001")}},
        {23,
         QStringLiteral("Complementação da União VAAT"),
         QStringLiteral("(P.BALCO LIKE '621320000' OR P.BALCO LIKE '621390000')"),
         {QStringLiteral("260/702"), QStringLiteral("261/002"), QStringLiteral("262/002"),
          QStringLiteral("263/002"), QStringLiteral("271/002"), QStringLiteral("272/002"),
          QStringLiteral("273/002"), QStringLiteral("274/002")}},
    };
    // Each row sets its own constants, so its subtraction is keyed on QUADRO 3 and that row's SEQ.
    for (const Linha &l : linhas) {
        construtor.defineConstantes({{QStringLiteral("QUADRO"), 3},
                                     {QStringLiteral("SEQ"), l.seq},
                                     {QStringLiteral("TITULO"), l.titulo}});
        // The account pattern comes first, then the common conditions, then the row's link pairs.
        QStringList condicoes = {l.conta};
        condicoes += comum;
        condicoes.append(pares(l.vinculos));
        // Section 3 uses only the deduction filter: it subtracts from a row already there.
        construtor.executa({QStringLiteral("ACUMULADO"),
                            valor::creditoMenosDebito(),
                            QStringLiteral("ACUMULADO"),
                            {QStringLiteral("QUADRO"), QStringLiteral("SEQ")},
                            PassoFiltro::Subtrai,
                            {}},
                           condicao::onde(condicoes));
    }
    // Ordering by QUADRO then SEQ puts 22 before 23.
    CDS.defineOrdem(QStringLiteral("QUADRO;SEQ"));
}

} // namespace lumedra::statements
