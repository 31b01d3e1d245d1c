/*
 * Builds the Quadro 3 expense rows for function 12. One block covers sub-functions 361 to 368 and
 * another covers 122, 128 and 306, each split by fund group, link and category. A ConstrutorLinhas
 * runs five filtered queries per block over one shared shape, one for each value field from
 * INICIAL to PAGO. The first query of a block starts its rows, and the other four are matched onto
 * them by a seven-field key. The QUADRO argument decides whether the execution columns get one
 * more condition.
 */
#include "TEnsinoQ3.h"

#include "Condicoes.h"
#include "ConstrutorLinhas.h"
#include "TabelaLinhas.h"

namespace lumedra::statements {

using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// The function, sub-function and category expressions are built once at static initialization and
// used in both the selection and the filters, so grouping and filtering see the same values.
const QString kFuncao = condicao::funcao();
const QString kSubfuncao = condicao::subfuncao();
const QString kCategoria = condicao::categoria();

const FormaQuadro &forma()
{
    static const FormaQuadro f = [] {
        FormaQuadro f;
        // VINGRUPO and VINCODIGO fall back to '000' when the journal has none, so rows without a
        // link still group and match under that value.
        f.selecao =
            kFuncao + QStringLiteral(" AS \"FUNCAO\", ") + kSubfuncao +
            QStringLiteral(" AS \"SUBFUNCAO\", S.NOME AS \"FUNCAONOME\", P.FONGRUPO, F.FONGRUPODESC, "
                           "COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\", COALESCE(P.VINCODIGO,'000') AS "
                           "\"VINCODIGO\", V.VINCODIGONOME, ") +
            kCategoria + QStringLiteral(" AS \"CATEC\", T.NOME, %VALOR%");
        f.origem = condicao::origemDespesa();
        // Positional grouping covers the ten non-value columns; ORDER BY 1,2,3,5,6,8 is FUNCAO,
        // SUBFUNCAO, FUNCAONOME, FONGRUPODESC, VINGRUPO, VINCODIGONOME. Adding a column to the
        // selection means renumbering both lists.
        f.agrupamento = QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10");
        f.ordenacao = QStringLiteral("ORDER BY 1,2,3,5,6,8");
        for (const char *c : {"FUNCAO", "SUBFUNCAO", "FUNCAONOME", "FONGRUPO", "FONGRUPODESC", "VINGRUPO",
                              "VINCODIGO", "VINCODIGONOME", "CATEC", "NOME"})
            f.colunas.append({QLatin1String(c), QLatin1String(c)});
        // One value field per column step below; the names must match Coluna::campo.
        f.colunasValor = {QStringLiteral("INICIAL"), QStringLiteral("ATUALIZADO"),
                          QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")};
        return f;
    }();
    return f;
}

void defineCampos(TabelaLinhas &cds)
{
    // Fields are declared only on an empty table; a table that already has fields keeps them.
    if (cds.temCampos())
        return;
    cds.limpaCampos();
    cds.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("SEQ"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("FUNCAO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("SUBFUNCAO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("FUNCAONOME"), TipoCampo::Texto, 70);
    cds.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    cds.adicionaCampo(QStringLiteral("FONGRUPO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("FONGRUPODESC"), TipoCampo::Texto, 70);
    cds.adicionaCampo(QStringLiteral("VINGRUPO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("VINCODIGO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("VINCODIGONOME"), TipoCampo::Texto, 70);
    cds.adicionaCampo(QStringLiteral("CATEC"), TipoCampo::Texto, 13);
    cds.adicionaCampo(QStringLiteral("NOME"), TipoCampo::Texto, 60);
    for (const char *c : {"INICIAL", "ATUALIZADO", "EMPENHADO", "LIQUIDADO", "PAGO"})
        cds.adicionaCampo(QLatin1String(c), TipoCampo::Real);
}

} // namespace

void TEnsinoQ3::GeraQuadro(const QSqlDatabase &Conexao, TabelaLinhas &CDS, const QString &QUADRO) const
{
    defineCampos(CDS);
    ConstrutorLinhas construtor(Conexao, CDS, forma(), periodo);

    // Wraps the function expression as one condition, (<function> = 12).
    const QString funcao12 = QLatin1Char('(') + kFuncao + QStringLiteral(" = 12)");
    const QString vinculo = QStringLiteral("(P.VINGRUPO LIKE '2%' or P.VINGRUPO = '312')");
    const QString tipo = QStringLiteral("(P.IE <> 34)");
    const QString data = condicao::ateData(periodo.DataFinalSQL);
    // One string holding two parts joined by AND; the loop adds it only to execution steps, and
    // only when it is not empty.
    const QString extra =
        QUADRO == QLatin1String("3")
            ? QString()
            : QStringLiteral("(") + kCategoria +
                  QStringLiteral(" not like '3.3.90.47.12%')   AND ((D.MODALIDADE <> 71) AND "
                                 "(D.MODALIDADE <> 73) AND (D.MODALIDADE <> 74))");

    // s1 takes sub-functions 361 through 368, both ends included.
    const QString s1 = QStringLiteral("((") + kSubfuncao + QStringLiteral(" >= 361) AND (") + kSubfuncao +
                       QStringLiteral(" <= 368))");
    const QString s2 = QStringLiteral("((") + kSubfuncao + QStringLiteral(" = 122) OR (") + kSubfuncao +
                       QStringLiteral(" = 128) OR (") + kSubfuncao + QStringLiteral(" = 306))");

    // The key used to complete rows; SEQ and TITULO are not in it, because they come from the
    // constants.
    const QStringList chave = {QStringLiteral("QUADRO"),    QStringLiteral("FUNCAO"),
                               QStringLiteral("SUBFUNCAO"), QStringLiteral("FONGRUPO"),
                               QStringLiteral("VINGRUPO"),  QStringLiteral("VINCODIGO"),
                               QStringLiteral("CATEC")};
    struct Coluna
    {
        const char *campo;
        QString conta;
        bool execucao; // committed, liquidated and paid: link condition and the variant's extra condition
    };
    // The updated appropriation takes every 5221 account except those starting 52213. The
    // execution patterns overlap: 622130400 and 853240000 count in EMPENHADO, LIQUIDADO and PAGO
    // alike.
    const Coluna colunas[] = {
        {"INICIAL", QStringLiteral("(P.BALCO LIKE '522110100')"), false},
        {"ATUALIZADO", QStringLiteral("(P.BALCO LIKE '5221%') AND (P.BALCO NOT LIKE '52213%')"), false},
        {"EMPENHADO",
         QStringLiteral(
             "((P.BALCO LIKE '62213%') or (P.BALCO LIKE '853210000') or (P.BALCO LIKE '853220000') or "
             "(P.BALCO LIKE '853230000') or (P.BALCO LIKE '853240000'))"),
         true},
        {"LIQUIDADO",
         QStringLiteral(
             "((P.BALCO LIKE '622130300') OR (P.BALCO LIKE '622130400') OR (P.BALCO LIKE '853230000') OR "
             "(P.BALCO LIKE '853240000'))"),
         true},
        {"PAGO", QStringLiteral("((P.BALCO LIKE '622130400') OR (P.BALCO LIKE '853240000'))"), true},
    };

    struct Linha
    {
        int quadro;
        int seq;
        QString titulo;
        QString subfuncao;
    };
    // Each block has its own QUADRO value, which is in the key, so matching never crosses blocks.
    // The blocks use SEQ 1 and 3.
    const Linha linhas[] = {
        {1, 1, QStringLiteral("FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES TÍPICAS DE EDUCAÇÃO"), s1},
        {2, 3, QStringLiteral("FUNÇÃO: 12 - EDUCAÇÃO / SUBFUNÇÕES ATÍPICAS DE EDUCAÇÃO"), s2},
    };
    for (const Linha &l : linhas) {
        construtor.defineConstantes({{QStringLiteral("QUADRO"), l.quadro},
                                     {QStringLiteral("SEQ"), l.seq},
                                     {QStringLiteral("TITULO"), l.titulo}});
        // primeira resets for each block, so each block's INICIAL step starts that block's rows.
        bool primeira = true;
        for (const Coluna &c : colunas) {
            // For EMPENHADO with a QUADRO other than "3", the list is: account, date, function 12,
            // sub-functions, link, IE <> 34, extra. INICIAL gets only account, date, function,
            // sub-functions and IE <> 34.
            QStringList condicoes = {c.conta, data, funcao12, l.subfuncao};
            if (c.execucao)
                condicoes.append(vinculo);
            condicoes.append(tipo);
            if (c.execucao && !extra.isEmpty())
                condicoes.append(extra);
            // The two appropriation columns take debit minus credit; the three execution columns
            // take credit minus debit.
            const bool debito = QLatin1String(c.campo) == QLatin1String("INICIAL") ||
                                QLatin1String(c.campo) == QLatin1String("ATUALIZADO");
            // The first filter appends a row per result; the others complete the row it made.
            construtor.executa({QLatin1String(c.campo),
                                debito ? valor::debitoMenosCredito() : valor::creditoMenosDebito(),
                                QLatin1String(c.campo),
                                primeira ? QStringList() : chave,
                                PassoFiltro::Define,
                                {}},
                               condicao::onde(condicoes));
            primeira = false;
        }
    }
    // The final order puts the QUADRO 1 rows before QUADRO 2, then sorts by function,
    // sub-function, fund, link and category.
    CDS.defineOrdem(QStringLiteral("QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC"));
}

} // namespace lumedra::statements
