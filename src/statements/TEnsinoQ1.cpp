/*
 * Fills one row table with two parts of a revenue statement, quadro 1 (total tax and transfer
 * revenue) and quadro 2 (deductions), summed from CONDIA_TCE by revenue code. GeraQuadro defines
 * the fields once, then drives a Gerador. Each detail line runs up to four ConstrutorLinhas steps
 * whose WHERE clauses join an account condition, a revenue-code condition and the period's end
 * date. Title rows and SomaLinhas totals are placed by SEQ number, and each soma call comes after
 * the rows its formula names; the table is finally ordered by QUADRO, SEQ and RECEITA.
 * AtualizaChaveReceitas separately rewrites RECTAB's compact revenue key inside a transaction that
 * it retries once.
 */
#include "TEnsinoQ1.h"

#include "Conexoes.h"
#include "ConstrutorLinhas.h"
#include "NomesReceita.h"
#include "TabelaLinhas.h"

#include <QSqlError>
#include <QSqlRecord>

namespace lumedra::statements {

using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

// A function-local static, built once by the lambda on first use and shared by every Gerador
// afterwards.
const FormaQuadro &forma()
{
    static const FormaQuadro f = [] {
        FormaQuadro f;
        // Summed by the journal's code alone; the revenue name is looked up apart (NomesReceita).
        f.selecao = QStringLiteral("P.CODRE, %VALOR%");
        f.origem = QStringLiteral("FROM CONDIA_TCE P");
        f.agrupamento = QStringLiteral("GROUP BY P.CODRE");
        // The output column RECEITA is filled from the query's CODRE.
        f.colunas = {{QStringLiteral("RECEITA"), QStringLiteral("CODRE")}};
        f.nuloComoTextoVazio = false;
        f.colunasValor = {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"),
                          QStringLiteral("ACUMULADO")};
        return f;
    }();
    return f;
}

const QString kDetalhe = QStringLiteral("           "); // eleven blanks: printed in regular type

// Account conditions of the four slots, part A and part B.
struct Contas
{
    QString inicial, atual, realizado, deducao;
};

// One account condition per slot. A slot left empty, as kContasB.deducao is, makes filtro return
// nothing, so detalhe skips that step.
const Contas kContasA = {
    QStringLiteral("((P.BALCO like '5211%') AND (P.BALCO not like '521120101'))"),
    QStringLiteral(
        "((P.BALCO like '521%') AND (P.BALCO not like '521120101') AND (P.BALCO not like '521210301'))"),
    QStringLiteral("(P.BALCO like '6212%' or P.BALCO like '62132%' or P.BALCO like '62139%')"),
    QStringLiteral("((P.BALCO like '621320000') OR (P.BALCO like '621390000'))"),
};
const Contas kContasB = {
    QStringLiteral("(P.BALCO LIKE '521120101')"),
    QStringLiteral("((P.BALCO LIKE '521120101') OR (P.BALCO LIKE '521210301'))"),
    QStringLiteral("(P.BALCO LIKE '621310100')"),
    QString(),
};

QString juntaOu(const QStringList &prefixos, const QString &sufixo)
{
    QStringList partes;
    for (const QString &p : prefixos)
        partes.append(QStringLiteral("P.CODRE like '") + p + sufixo + QLatin1Char('\''));
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Keeps references to the table and the period, so it must not outlive them; it exists only inside
// GeraQuadro.
class Gerador
{
public:
    Gerador(const QSqlDatabase &conexao, TabelaLinhas &cds, const PeriodoQuadro &periodo)
        : m_construtor(conexao, cds, forma(), periodo), m_cds(cds), m_periodo(periodo), m_nomes(conexao)
    {
        // The title of a detail row is eleven blanks, the code, " - " and the name NomesReceita
        // finds for that code.
        m_construtor.defineCalculado(QStringLiteral("TITULO"), [this](const QSqlRecord &r) {
            const QString codigo = r.value(QStringLiteral("CODRE")).toString();
            return kDetalhe + codigo + QStringLiteral(" - ") + m_nomes.nome(codigo);
        });
    }
    // Copying is disabled because the TITULO lambda captures this; a copy would keep calling back
    // into the original object.
    Gerador(const Gerador &) = delete;
    Gerador &operator=(const Gerador &) = delete;

    // " WHERE " + account + " AND " + revenue + " AND (date) AND (P.IE <= 32) " [+ extra]
    QString filtro(const QString &conta, const QString &receita, const QString &extra = {}) const
    {
        // An empty account condition yields an empty filter, and detalhe skips f2 to f4 when they
        // are empty.
        if (conta.isEmpty())
            return {};
        return QStringLiteral(" WHERE ") + conta + QStringLiteral(" AND ") + receita +
               QStringLiteral(" AND (P.DATAE <= ") + m_periodo.DataFinalSQL + QStringLiteral(")") + extra +
               QStringLiteral(" AND (P.IE <= 32) ");
    }

    void titulo(int quadro, int seq, const QString &titulo)
    {
        m_construtor.defineConstantes({{QStringLiteral("QUADRO"), quadro},
                                       {QStringLiteral("SEQ"), seq},
                                       {QStringLiteral("TITULO"), titulo}});
        m_construtor.linhaTitulo();
    }

    // The Quadro 1 row builder: forecasts, realised amount and its deduction of one line.
    void detalhe(int quadro, int seq, const QString &f1, const QString &f2, const QString &f3,
                 const QString &f4)
    {
        // Any quadro other than 1 or 2 adds no rows.
        if (quadro != 1 && quadro != 2)
            return;
        m_construtor.defineConstantes({{QStringLiteral("QUADRO"), quadro}, {QStringLiteral("SEQ"), seq}});
        const QStringList chave = {QStringLiteral("QUADRO"), QStringLiteral("RECEITA")};
        // The first step gets no key list, while the later ones key on QUADRO and RECEITA.
        // PREV_INICIAL runs whatever f1 holds, whereas the others are skipped when their filter is
        // empty.
        m_construtor.executa({QStringLiteral("PREV_INICIAL"),
                              valor::debitoMenosCredito(),
                              QStringLiteral("PREVISAO"),
                              {},
                              PassoFiltro::Define,
                              {}},
                             f1);
        if (!f2.isEmpty())
            m_construtor.executa({QStringLiteral("PREV_ATUAL"),
                                  valor::debitoMenosCredito(),
                                  QStringLiteral("ATUALIZAD0"),
                                  chave,
                                  PassoFiltro::Define,
                                  {}},
                                 f2);
        if (!f3.isEmpty())
            m_construtor.executa({QStringLiteral("ACUMULADO"),
                                  valor::creditoMenosDebito(),
                                  QStringLiteral("ACUMULADO"),
                                  chave,
                                  PassoFiltro::Define,
                                  {}},
                                 f3);
        // The deduction is subtracted from the same ACUMULADO column that f3 has just defined, so
        // it must run after f3.
        if (!f4.isEmpty())
            m_construtor.executa({QStringLiteral("ACUMULADO"),
                                  valor::creditoMenosDebito(),
                                  QStringLiteral("ACUMULADO"),
                                  chave,
                                  PassoFiltro::Subtrai,
                                  {}},
                                 f4);
    }

    // A line whose revenue condition is the same in every slot.
    void linha(int quadro, int seq, const Contas &c, const QString &receita)
    {
        detalhe(quadro, seq, filtro(c.inicial, receita), filtro(c.atual, receita),
                filtro(c.realizado, receita), filtro(c.deducao, receita));
    }

    void soma(int alvo, const QString &formula)
    {
        dataset::SomaLinhas(QStringLiteral("SEQ"), alvo, formula, m_cds);
    }

private:
    ConstrutorLinhas m_construtor;
    TabelaLinhas &m_cds;
    const PeriodoQuadro &m_periodo;
    NomesReceita m_nomes;
};

// A table that already has fields is left as it is. Otherwise the fields are cleared and the seven
// columns added in a fixed order.
void defineCampos(TabelaLinhas &cds)
{
    if (cds.temCampos())
        return;
    cds.limpaCampos();
    cds.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("SEQ"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("RECEITA"), TipoCampo::Texto, 13);
    cds.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    cds.adicionaCampo(QStringLiteral("PREV_INICIAL"), TipoCampo::Real);
    cds.adicionaCampo(QStringLiteral("PREV_ATUAL"), TipoCampo::Real);
    cds.adicionaCampo(QStringLiteral("ACUMULADO"), TipoCampo::Real);
}

} // namespace

void TEnsinoQ1::GeraQuadro(const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    defineCampos(CDS);
    Gerador g(Conexao, CDS, periodo);

    // Five tax-code prefixes, each matched with a trailing wildcard.
    const QString impostos =
        juntaOu({QStringLiteral("11130311"), QStringLiteral("11130341"), QStringLiteral("11180111"),
                 QStringLiteral("11180141"), QStringLiteral("11180231")},
                QStringLiteral("%"));
    // Some codes in this condition carry no wildcard, so LIKE matches them exactly; others match
    // as prefixes.
    const QString dividaAtiva =
        QStringLiteral("(P.CODRE like '11130313' OR P.CODRE like '11130319' OR P.CODRE like '11130343' OR "
                       "P.CODRE like '11130349' OR P.CODRE like '11180113'  OR P.CODRE like '11180119' OR "
                       "P.CODRE like '11180143%' OR P.CODRE like '11180149%' OR P.CODRE like '11180233%' OR "
                       "P.CODRE like '11180239%')");
    // Five bases times six final digits give 30 prefixes, "11130312" through "11180238".
    QStringList juros;
    for (const char *base : {"1113031", "1113034", "1118011", "1118014", "1118023"}) {
        for (const char *fim : {"2", "4", "5", "6", "7", "8"})
            juros.append(QLatin1String(base) + QLatin1String(fim));
    }
    const QString jurosMultas = juntaOu(juros, QStringLiteral("%"));
    const QString federais = QStringLiteral("(P.CODRE LIKE '171801%' OR P.CODRE LIKE '171806%')");
    // The same three codes as estaduaisExato, but as prefixes; the exact form matches only the
    // codes themselves.
    const QString estaduaisPrefixo = QStringLiteral(
        "((P.CODRE LIKE '17280111%') OR (P.CODRE LIKE '17280121%') OR (P.CODRE LIKE '17280131%'))");
    const QString estaduaisExato = QStringLiteral(
        "((P.CODRE LIKE '17280111') OR (P.CODRE LIKE '17280121') OR (P.CODRE LIKE '17280131'))");

    g.titulo(1, 1, QStringLiteral("A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS"));
    g.titulo(1, 2, QStringLiteral("    PROPRIOS"));
    g.titulo(1, 3, QStringLiteral("       IMPOSTOS"));
    g.linha(1, 4, kContasA, impostos);
    // Each soma comes right after the rows its formula names. For example, soma(3, "4+") follows
    // the line built at SEQ 4.
    g.soma(3, QStringLiteral("4+"));
    g.titulo(1, 10, QStringLiteral("       DÍVIDA ATIVA DE IMPOSTOS"));
    g.linha(1, 11, kContasA, dividaAtiva);
    g.soma(10, QStringLiteral("11+"));
    g.titulo(1, 20, QStringLiteral("       JUROS E MULTAS DE IMPOSTOS E DE DÍVIDA ATIVA DE IMPOSTOS"));
    g.linha(1, 21, kContasA, jurosMultas);
    g.soma(20, QStringLiteral("21+"));
    // Runs only after the sums into 3, 10 and 20 above, since its formula names those rows.
    g.soma(2, QStringLiteral("3+10+20+"));
    g.titulo(1, 30, QStringLiteral("    TRANSFERÊNCIAS"));
    g.titulo(1, 31, QStringLiteral("       FEDERAIS"));
    g.linha(1, 32, kContasA, federais);
    g.soma(31, QStringLiteral("32+"));
    g.titulo(1, 40, QStringLiteral("       ESTADUAIS"));
    // Line 41: the realised slot takes the exact codes; the updated forecast leaves out 29113.
    g.detalhe(1, 41, g.filtro(kContasA.inicial, estaduaisPrefixo),
              g.filtro(kContasA.atual, estaduaisPrefixo, QStringLiteral(" AND (P.BALCO NOT LIKE '29113%')")),
              g.filtro(kContasA.realizado, estaduaisExato), g.filtro(kContasA.deducao, estaduaisPrefixo));
    g.soma(40, QStringLiteral("41+"));
    g.soma(30, QStringLiteral("31+40+"));
    g.titulo(1, 50, QStringLiteral("TOTAL DE RECEITAS"));
    // The grand total adds the two subtotals, own revenue (2) and transfers (30).
    g.soma(50, QStringLiteral("2+30+"));
    g.titulo(2, 60, QStringLiteral("B) DEDUÇÕES PARA FORMAÇÃO DO FUNDEB"));
    g.titulo(2, 61, QStringLiteral("    REDUÇÕES DE TRANSFERÊNCIAS"));
    g.titulo(2, 62, QStringLiteral("       FEDERAIS"));
    // Part B lines use kContasB, whose empty deduction slot means no subtraction step.
    g.linha(2, 63, kContasB, federais);
    g.soma(62, QStringLiteral("63+"));
    g.titulo(2, 70, QStringLiteral("       ESTADUAIS"));
    g.linha(2, 71, kContasB, estaduaisExato);
    g.soma(70, QStringLiteral("71+"));
    g.soma(61, QStringLiteral("62+70+"));

    CDS.defineOrdem(QStringLiteral("QUADRO;SEQ;RECEITA"));
}

// Only rows whose key differs are written, so two users printing at once do not both rewrite the
// whole table; the transaction waits for a concurrent writer, and a conflict with one is retried
// once (by then that writer has rebuilt the rows, and nothing differs).
void AtualizaChaveReceitas(QSqlDatabase db)
{
    // Keeps characters 1–4, 6–7, 9–10 and 12–13 of CODRE, so a code such as "1234.56.78.90"
    // becomes "1234567890".
    const QString chave = QStringLiteral(
        "CAST(SUBSTRING(RECTAB.CODRE FROM 1 FOR 4)||  SUBSTRING(RECTAB.CODRE FROM 6 FOR 2)||  "
        "SUBSTRING(RECTAB.CODRE FROM 9 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM 12 FOR 2) AS VARCHAR(13))");
    // IS DISTINCT FROM also treats a NULL CODRENUMERO as different, so such rows are filled as
    // well.
    const QString sql = QStringLiteral("UPDATE RECTAB SET RECTAB.CODRENUMERO = ") + chave +
                        QStringLiteral(" WHERE RECTAB.CODRENUMERO IS DISTINCT FROM ") + chave;
    for (int tentativa = 1;; ++tentativa) {
        // A transaction that fails to start is reported at once, on any attempt, without a retry.
        if (!db.transaction())
            throw data::ErroBanco(db.lastError().text().trimmed(),
                                  QStringLiteral("Erro ao atualizar os códigos de receita (RECTAB)"));
        try {
            data::ExecutaSql(db, sql);
            if (!db.commit())
                throw data::ErroBanco(db.lastError().text().trimmed());
            return;
        } catch (const data::ErroBanco &e) {
            // The rollback comes first, so a retry or the error thrown next leaves no half-applied
            // update.
            db.rollback();
            // Only the first attempt, and only an update conflict, loops again; a second failure
            // of any kind is rethrown with the action text.
            if (tentativa == 1 && e.conflitoDeAtualizacao())
                continue;
            throw e.comAcao(QStringLiteral("Erro ao atualizar os códigos de receita (RECTAB)"));
        }
    }
}

} // namespace lumedra::statements
