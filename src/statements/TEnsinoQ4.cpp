/*
 * Builds the Quadro 4 rows: section 1 by bank account and section 2 by fund group as well, each
 * with previous balance, entries, exits and final balance. For each line it runs three queries
 * through ConstrutorLinhas. The balance query starts rows, and the entries and exits queries are
 * matched onto them by a key. Callbacks passed with each step set TIPOANT and blank the TIPO of
 * new rows; passaSaldos then fills SALDO and TIPO for every row. The three query shapes are built
 * once and chosen by forma.
 */
#include "TEnsinoQ4.h"

#include "Condicoes.h"
#include "ConstrutorLinhas.h"
#include "TabelaLinhas.h"

namespace lumedra::statements {

using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// The link group and code come from the journal, else the DESCON account row, else '000'. The same
// expressions feed the selection and the VINCODIGO join, so the link name follows the resolved
// value.
const QString kVinculo = QStringLiteral("COALESCE(P.VINGRUPO, C.VINGRUPO,'000')");
const QString kCodigo = QStringLiteral("COALESCE(P.VINCODIGO, C.VINCODIGO,'000')");

// Section 1 reads bank accounts; section 2 adds the fund group. The entries and exits queries
// of section 1, and all of section 2, also join the fund-group table.
FormaQuadro criaForma(bool porFonte, bool juntaFonte)
{
    FormaQuadro f;
    // The fund columns sit between ADM and the link, so porFonte shifts every later column
    // position by two.
    f.selecao =
        QStringLiteral("P.UG, E.NOME, E.ADM, ") +
        (porFonte ? QStringLiteral("P.FONGRUPO, F.FONGRUPODESC, ") : QString()) + kVinculo +
        QStringLiteral(" AS \"VINGRUPO\", ") + kCodigo +
        QStringLiteral(" AS \"VINCODIGO\", V.VINCODIGONOME, C.BANCO, C.AGENCIA, P.CONTA, C.RECUR, %VALOR%");
    f.origem = QStringLiteral("FROM CONDIA_TCE P LEFT JOIN DESCON C       ON C.CONTA     = P.CONTA LEFT JOIN "
                              "VINCODIGO V    ON V.VINGRUPO  = ") +
               kVinculo + QStringLiteral(" AND V.VINCODIGO = ") + kCodigo +
               QStringLiteral(" LEFT JOIN TABEMPRESA E   ON E.EMPRESA   = P.UG") +
               (juntaFonte ? QStringLiteral(" LEFT JOIN FONGRUPO F ON F.FONGRUPO  = P.FONGRUPO") : QString());
    // Positional grouping covers the 12 or 10 non-value columns. With funds, ORDER BY 1,3,4,5,6 is
    // UG, ADM, FONGRUPO, FONGRUPODESC, VINGRUPO; without, 1,3,4,5,7 is UG, ADM, VINGRUPO,
    // VINCODIGO, BANCO.
    if (porFonte) {
        f.agrupamento = QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12");
        f.ordenacao = QStringLiteral("ORDER BY 1,3,4,5,6");
    } else {
        f.agrupamento = QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10");
        f.ordenacao = QStringLiteral("ORDER BY 1,3,4,5,7");
    }
    // NOME is stored as NOMEEMPRESA and RECUR as CONTANOME; the other columns keep their names.
    f.colunas = {{QStringLiteral("UG"), QStringLiteral("UG")},
                 {QStringLiteral("NOMEEMPRESA"), QStringLiteral("NOME")},
                 {QStringLiteral("ADM"), QStringLiteral("ADM")}};
    if (porFonte) {
        f.colunas.append({QStringLiteral("FONGRUPO"), QStringLiteral("FONGRUPO")});
        f.colunas.append({QStringLiteral("FONGRUPODESC"), QStringLiteral("FONGRUPODESC")});
    }
    for (const char *c : {"VINGRUPO", "VINCODIGO", "VINCODIGONOME", "BANCO", "AGENCIA", "CONTA"})
        f.colunas.append({QLatin1String(c), QLatin1String(c)});
    f.colunas.append({QStringLiteral("CONTANOME"), QStringLiteral("RECUR")});
    f.colunasValor = {QStringLiteral("SALDO_ANT"), QStringLiteral("ENTRADAS"), QStringLiteral("SAIDAS"),
                      QStringLiteral("SALDO")};
    return f;
}

// The three shapes are built on the first call and reused. porFonte set to true always returns the
// fund shape, whatever juntaFonte says.
const FormaQuadro &forma(bool porFonte, bool juntaFonte)
{
    static const FormaQuadro bancos = criaForma(false, false);
    static const FormaQuadro bancosMovimento = criaForma(false, true);
    static const FormaQuadro fontes = criaForma(true, true);
    if (porFonte)
        return fontes;
    return juntaFonte ? bancosMovimento : bancos;
}

void defineCampos(TabelaLinhas &cds)
{
    // Fields are declared only on an empty table. GRUPO and TITULO are not query columns; they
    // come from each line's constants.
    if (cds.temCampos())
        return;
    cds.limpaCampos();
    cds.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("SEQ"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("ADM"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("FONGRUPO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("FONGRUPODESC"), TipoCampo::Texto, 70);
    cds.adicionaCampo(QStringLiteral("UG"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("NOMEEMPRESA"), TipoCampo::Texto, 80);
    cds.adicionaCampo(QStringLiteral("GRUPO"), TipoCampo::Texto, 60);
    cds.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    cds.adicionaCampo(QStringLiteral("VINGRUPO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("VINCODIGO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("VINCODIGONOME"), TipoCampo::Texto, 70);
    cds.adicionaCampo(QStringLiteral("BANCO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("AGENCIA"), TipoCampo::Texto, 6);
    cds.adicionaCampo(QStringLiteral("CONTA"), TipoCampo::Texto, 12);
    cds.adicionaCampo(QStringLiteral("CONTANOME"), TipoCampo::Texto, 16);
    for (const char *c : {"SALDO_ANT", "ENTRADAS", "SAIDAS", "SALDO"})
        cds.adicionaCampo(QLatin1String(c), TipoCampo::Real);
    cds.adicionaCampo(QStringLiteral("TIPO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("TIPOANT"), TipoCampo::Texto, 3);
}

// Every row's balance from its three amounts, and its debit or credit mark.
void passaSaldos(TabelaLinhas &cds)
{
    // Walks every row in the table, not only those the current line added; earlier rows get the
    // same result again, because the sum reads only their stored amounts.
    cds.primeiro();
    while (!cds.fim()) {
        const dataset::Quantia soma = cds.quantia(QStringLiteral("SALDO_ANT")) +
                                      cds.quantia(QStringLiteral("ENTRADAS")) -
                                      cds.quantia(QStringLiteral("SAIDAS"));
        // The sum is rounded to two decimals, and the unrounded sum goes with its label to
        // Calculo::soma. For example, 100.00 + 50.00 − 30.00 = 120.00 gives TIPO D; 0 + 0 − 10.00
        // gives C, and a zero balance is also C.
        const double saldo = dataset::ArredondaValor(2, soma);
        cds.defineValor(QStringLiteral("SALDO"), saldo,
                        dataset::Calculo::soma(soma, QStringLiteral("Saldo anterior + entradas − saídas")));
        cds.defineValor(QStringLiteral("TIPO"), saldo > 0 ? QStringLiteral("D") : QStringLiteral("C"));
        cds.grava();
        cds.proximo();
    }
}

// One printed line: the section, sequence, group and title used as constants, the account pattern,
// and optional conditions.
struct Linha
{
    int quadro;
    int seq;
    QString grupo;
    QString titulo;
    QString conta;
    // condicaoExtra goes into all three filters of the line.
    QString condicaoExtra;
    QString condicaoSaidas; // only the exits filter carries it
};

} // namespace

void TEnsinoQ4::GeraQuadro(const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    defineCampos(CDS);
    const QString data = condicao::ateData(periodo.DataFinalSQL);
    // Keeps link groups starting with 2, taken from the journal or else the bank account, in every
    // filter.
    const QString vinculo = QStringLiteral("(COALESCE(P.VINGRUPO, C.VINGRUPO) LIKE '2%')");
    // SEQ 6 takes the first set of fund groups and SEQ 7 the second.
    const QString fontesExercicio = QStringLiteral("(P.FONGRUPO IN ('01','02','03','04','05','07','08'))");
    const QString fontesAnteriores = QStringLiteral("(P.FONGRUPO IN ('91','92','93','94','95','97','98'))");

    // Section 1 lines differ only in account pattern and in the BANCOS exclusion. The section 2
    // lines add fund-group limits, and only SEQ 6 limits its exits to journal link groups starting
    // with 2.
    const Linha linhas[] = {
        {1,
         1,
         QStringLiteral("DISPONIBILIDADES"),
         QStringLiteral("CAIXA"),
         QStringLiteral("(P.BALCO LIKE '111110100')"),
         {},
         {}},
        {1,
         2,
         QStringLiteral("DISPONIBILIDADES"),
         QStringLiteral("BANCOS"),
         QStringLiteral(
             "((P.BALCO LIKE '111110200') OR (P.BALCO LIKE '1111106%') OR (P.BALCO LIKE '111111900') OR "
             "(P.BALCO LIKE '111113000'))"),
         // Link group 200 with link code 003 is left out of the bank accounts.
         QStringLiteral("( NOT ((COALESCE(P.VINGRUPO, C.VINGRUPO) LIKE '200%') and (COALESCE(P.VINCODIGO, "
                        "C.VINCODIGO) LIKE '003%')))"),
         {}},
        {1,
         3,
         QStringLiteral("APLICAÇÕES FINANCEIRAS"),
         QStringLiteral("POUPANÇA"),
         QStringLiteral("(P.BALCO LIKE '111115002')"),
         {},
         {}},
        {1,
         4,
         QStringLiteral("APLICAÇÕES FINANCEIRAS"),
         QStringLiteral("FUNDO DE APLICAÇÃO FINANCEIRA"),
         QStringLiteral(
             "((P.BALCO LIKE '111115001') OR (P.BALCO LIKE '111115003') OR (P.BALCO LIKE '111115004'))"),
         {},
         {}},
        {1,
         5,
         QStringLiteral("APLICAÇÕES FINANCEIRAS"),
         QStringLiteral("OUTRAS APLICAÇÕES"),
         QStringLiteral("(P.BALCO LIKE '111115099')"),
         {},
         {}},
        {2, 6, QStringLiteral("DO EXERCÍCIO"), QStringLiteral(""),
         QStringLiteral("((P.BALCO LIKE '821110100') OR (P.BALCO LIKE '82112%') OR (P.BALCO LIKE '82113%'))"),
         fontesExercicio, QStringLiteral("(P.VINGRUPO LIKE '2%')")},
        {2,
         7,
         QStringLiteral("DE EXERCÍCIOS ANTERIORES"),
         QStringLiteral(""),
         QStringLiteral("(P.BALCO LIKE '821110200')"),
         fontesAnteriores,
         {}},
    };

    for (const Linha &l : linhas) {
        const bool porFonte = l.quadro == 2;
        // IE splits balances from movements. Section 1 takes balances with IE up to 3 and
        // movements above 3 and below 33; section 2 moves the split to 2.
        const QString tipoSaldo = porFonte ? QStringLiteral("(P.IE < 2)") : QStringLiteral("(P.IE <= 3)");
        const QString tipoMovimento = porFonte ? QStringLiteral("(P.IE >= 2 AND P.IE < 33)")
                                               : QStringLiteral("(P.IE > 3 AND P.IE < 33)");
        // The clauses go in order: account, IE range, date, link, then the line's extra condition
        // and the step's own one when they are not empty.
        auto filtro = [&](const QString &tipo, const QString &outra) {
            QStringList c = {l.conta, tipo, data, vinculo};
            if (!l.condicaoExtra.isEmpty())
                c.append(l.condicaoExtra);
            if (!outra.isEmpty())
                c.append(outra);
            return condicao::onde(c);
        };

        // Line 6 takes the balance as credits minus debits; line 7, like the banks, as debits minus credits.
        const QString saldo = l.seq == 6 ? valor::creditoMenosDebito() : valor::debitoMenosCredito();
        const QString debitos = valor::comoQuantia(valor::debitos());
        const QString creditos = valor::comoQuantia(valor::creditos());
        // Section 2 swaps the sides: its entries are credits and its exits debits, while section 1
        // counts debits as entries.
        const QString entradas = porFonte ? creditos : debitos;
        const QString saidas = porFonte ? debitos : creditos;

        // The match key for entries and exits. It includes FONGRUPO only in section 2 and leaves
        // out SEQ, which comes from the constants.
        QStringList chave = {QStringLiteral("QUADRO"), QStringLiteral("GRUPO"), QStringLiteral("TITULO"),
                             QStringLiteral("UG"), QStringLiteral("ADM")};
        if (porFonte)
            chave.append(QStringLiteral("FONGRUPO"));
        chave += {QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"), QStringLiteral("CONTA")};

        const QList<QPair<QString, QVariant>> constantes = {{QStringLiteral("QUADRO"), l.quadro},
                                                            {QStringLiteral("SEQ"), l.seq},
                                                            {QStringLiteral("GRUPO"), l.grupo},
                                                            {QStringLiteral("TITULO"), l.titulo}};
        // TIPOANT follows the previous balance as the database gave it; rows that only
        // entries or exits create are marked "C".
        auto marcaAnterior = [](TabelaLinhas &t, double bruto, bool nova) {
            // A new row's TIPO starts blank until passaSaldos sets it. TIPOANT is D for a positive
            // previous balance and C otherwise, zero included.
            if (nova)
                t.defineValor(QStringLiteral("TIPO"), QStringLiteral(""));
            t.defineValor(QStringLiteral("TIPOANT"), bruto > 0 ? QStringLiteral("D") : QStringLiteral("C"));
        };
        // Rows the step matched stay as they are; only rows flagged as new get a blank TIPO and
        // TIPOANT C.
        auto marcaNova = [](TabelaLinhas &t, double, bool nova) {
            if (nova) {
                t.defineValor(QStringLiteral("TIPO"), QStringLiteral(""));
                t.defineValor(QStringLiteral("TIPOANT"), QStringLiteral("C"));
            }
        };

        {
            // The balance step passes an empty key. Section 1 uses the shape without the fund
            // join, and section 2 uses the fund shape.
            ConstrutorLinhas c(Conexao, CDS, forma(porFonte, porFonte), periodo);
            c.defineConstantes(constantes);
            c.executa({QStringLiteral("SALDO_ANT"),
                       saldo,
                       QStringLiteral("SALDO"),
                       {},
                       PassoFiltro::Define,
                       marcaAnterior},
                      filtro(tipoSaldo, {}));
        }
        {
            // Entries and exits share one builder on a fund-joined shape and are matched on chave;
            // only the exits filter adds condicaoSaidas.
            ConstrutorLinhas c(Conexao, CDS, forma(porFonte, true), periodo);
            c.defineConstantes(constantes);
            c.executa({QStringLiteral("ENTRADAS"), entradas, QStringLiteral("ENTRADAS"), chave,
                       PassoFiltro::Define, marcaNova},
                      filtro(tipoMovimento, {}));
            c.executa({QStringLiteral("SAIDAS"), saidas, QStringLiteral("SAIDAS"), chave, PassoFiltro::Define,
                       marcaNova},
                      filtro(tipoMovimento, l.condicaoSaidas));
        }
        // Runs after each line, so that line's rows have SALDO and TIPO before the next line
        // starts; earlier rows are worked out again as well.
        passaSaldos(CDS);
    }
    // Sorts by unit, then ADM and SEQ, then by fund, group, title and link within each.
    CDS.defineOrdem(QStringLiteral("UG;ADM;SEQ;FONGRUPO;GRUPO;TITULO;VINGRUPO;VINCODIGO"));
}

} // namespace lumedra::statements
