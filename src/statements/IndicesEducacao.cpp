/*
 * Computes the education spending indicators for each month end of a year, up to a given day. For
 * every such day, Quadros 5, 6, 8 and 9 are printed from 1 January to that day. From their row
 * tables, each indicator then reads, per stage, a base, a required amount, the amount applied and
 * the printed percentage. One Rodada is shared by every statement of every month. The period is
 * checked once, before any statement runs, and a refused check or print throws RecusaIndices.
 * TabelasIndices then lays the result out as one table of every point by date and one summary of
 * the last point.
 */
#include "IndicesEducacao.h"

#include "Erro.h"
#include "Quantia.h"
#include "Rodada.h"
#include "TabelaLinhas.h"

#include <cstdlib>
#include <map>

namespace lumedra::statements {

using dataset::TabelaLinhas;

namespace {

// The stage's index is the stage number; the percentage column is the name followed by "_PER".
const QString kEtapas[3] = {QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")};

// The first row whose fields hold the values, in the table's own order; -1 when none.
int linhaDe(TabelaLinhas &t, const QStringList &campos, const QVariantList &valores)
{
    // localiza makes the found row current, so posicao gives its index.
    return t.localiza(campos, valores) ? t.posicao() : -1;
}

double realEm(const TabelaLinhas &t, int linha, const QString &campo)
{
    // A missing row (-1) reads as an amount of 0.
    return linha < 0 ? 0 : t.valorEm(linha, campo).toDouble();
}

// The share of an amount, in exact decimals and rounded once, half away from zero, as the
// statements round their shares.
double parcela(double valor, int percentual)
{
    // Worked through exact decimals, so binary error does not decide the single rounding; for
    // example, 1234.57 at 25 gives 308.6425, stored as 308.64.
    return dataset::ArredondaValor(2, dataset::Exato::de(valor) * percentual / 100);
}

} // namespace

const QList<IndicadorEducacao> &IndicesEducacao::indicadores()
{
    // Each entry gives the Quadro and sub-table whose row holds the indicator, found by the listed
    // fields and values, and its minimum percentage. Only the decendial transfer is read as a
    // single stage.
    static const QList<IndicadorEducacao> lista = {
        {QStringLiteral("impostos25"),
         QStringLiteral("Impostos aplicados em ensino (mínimo 25%)"),
         QStringLiteral("9"),
         QStringLiteral("cdsQ9B"),
         {QStringLiteral("QUADRO"), QStringLiteral("ORDEM")},
         {2, 1},
         25,
         true},
        {QStringLiteral("fundeb70"),
         QStringLiteral("FUNDEB: profissionais (mínimo 70%)"),
         QStringLiteral("5"),
         QStringLiteral("cdsQ5C"),
         {QStringLiteral("ORDEM")},
         {31},
         70,
         true},
        {QStringLiteral("fundeb90"),
         QStringLiteral("FUNDEB: aplicado no exercício (mínimo 90%)"),
         QStringLiteral("5"),
         QStringLiteral("cdsQ5C"),
         {QStringLiteral("ORDEM")},
         {30},
         90,
         true},
        {QStringLiteral("vaat15"),
         QStringLiteral("VAAT: despesas de capital (mínimo 15%)"),
         QStringLiteral("5"),
         QStringLiteral("cdsQ5D"),
         {QStringLiteral("ORDEM")},
         {1},
         15,
         true},
        {QStringLiteral("vaat50"),
         QStringLiteral("VAAT: educação infantil (mínimo 50%)"),
         QStringLiteral("5"),
         QStringLiteral("cdsQ5E"),
         {QStringLiteral("ORDEM")},
         {1},
         50,
         true},
        {QStringLiteral("decendial25"),
         QStringLiteral("Repasse decendial (mínimo 25%)"),
         QStringLiteral("8"),
         QStringLiteral("cdsQ8"),
         {QStringLiteral("SEQ")},
         {3},
         25,
         false},
    };
    return lista;
}

QString IndicesEducacao::nomeEtapa(const IndicadorEducacao &i, int etapa)
{
    // A single-stage indicator is always "repasse"; otherwise the stage's column in lower case,
    // such as "liquidado". etapa must lie in 0 to 2.
    if (!i.porEtapa)
        return QStringLiteral("repasse");
    return kEtapas[etapa].toLower();
}

QStringList IndicesEducacao::quadros()
{
    // Quadro 6 is printed because Quadro 9's base and required amount are read from its
    // sub-tables.
    return {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("9")};
}

QList<QDate> IndicesEducacao::fimDosMeses(const QDate &ate)
{
    QList<QDate> datas;
    if (!ate.isValid())
        return datas;
    // For the 15th of March, this gives the last days of January and February, then the 15th of
    // March itself. An invalid day gives no dates at all, so no month is computed.
    for (int mes = 1; mes < ate.month(); ++mes) {
        const QDate inicio(ate.year(), mes, 1);
        datas.append(QDate(ate.year(), mes, inicio.daysInMonth()));
    }
    datas.append(ate);
    return datas;
}

FiguraIndice IndicesEducacao::leFigura(const IndicadorEducacao &i, int etapa, const Modulos &modulos)
{
    FiguraIndice f;
    // Only the Quadros of quadros() can be asked for; the lookup built in calcula uses map::at,
    // which throws for any other.
    ModuloQuadro &m = modulos(i.quadro);
    TabelaLinhas &t = m.tabela(i.tabela);
    f.tabela = i.tabela;
    f.linha = linhaDe(t, i.campos, i.valores);
    if (i.quadro == QLatin1String("8")) {
        // Revenue, transfers and the percentage, as the statement prints them; with no revenue it
        // prints 0,00 %, which here is a period without base.
        f.campo = QStringLiteral("VALOR");
        // Revenue sits in row SEQ 1 and transfers in SEQ 2; the indicator's own row holds the
        // printed percentage. The stage is not used here.
        f.base = realEm(t, linhaDe(t, {QStringLiteral("SEQ")}, {1}), QStringLiteral("VALOR_NUM"));
        f.aplicado = realEm(t, linhaDe(t, {QStringLiteral("SEQ")}, {2}), QStringLiteral("VALOR_NUM"));
        f.exigido = parcela(f.base, int(i.minimo));
        if (f.base != 0)
            f.percentual = realEm(t, f.linha, QStringLiteral("VALOR_NUM"));
        return f;
    }
    const QString &coluna = kEtapas[etapa];
    f.campo = coluna + QStringLiteral("_PER");
    f.aplicado = realEm(t, f.linha, coluna);
    // A missing row gives a Null percentage, just as the statement's own Null does.
    const QVariant percentual = f.linha < 0 ? QVariant() : t.valorEm(f.linha, f.campo);
    if (i.quadro == QLatin1String("9")) {
        // Tax revenue realised and its 25 %, from Quadro 6 (whose net rows Quadro 9 sums); Quadro 9
        // sums the rounded percentages, null ones as zero, so a period without base is told by it.
        ModuloQuadro &q6 = modulos(QStringLiteral("6"));
        TabelaLinhas &a = q6.tabela(QStringLiteral("cdsQ6A"));
        TabelaLinhas &b = q6.tabela(QStringLiteral("cdsQ6B"));
        // Adds VALOR2 over every Quadro 6A row of subgroup RECEITAS; the required 25 % is Quadro
        // 6B's ORDEM 1 row.
        f.base = a.somaFiltro(QStringLiteral("VALOR2"), QStringLiteral("SUBGRUPO = 'RECEITAS'"));
        f.exigido = realEm(b, linhaDe(b, {QStringLiteral("ORDEM")}, {1}), QStringLiteral("VALOR2"));
        if (f.base != 0 && !percentual.isNull())
            f.percentual = percentual.toDouble();
        return f;
    }
    // Quadro 5: FUNDEB receipts (sub-table A) or the VAAT complement received.
    if (i.tabela == QLatin1String("cdsQ5C")) {
        TabelaLinhas &a = m.tabela(QStringLiteral("cdsQ5A"));
        // Both FUNDEB indicators share receipts from ORDEM 4. The 70 % minimum uses the
        // statement's own ORDEM 5 figure, while 90 % is computed from the base.
        f.base = realEm(a, linhaDe(a, {QStringLiteral("ORDEM")}, {4}), QStringLiteral("VALOR2"));
        f.exigido = i.minimo == 70
                        ? realEm(a, linhaDe(a, {QStringLiteral("ORDEM")}, {5}), QStringLiteral("VALOR2"))
                        : parcela(f.base, int(i.minimo));
    } else {
        // The VAAT indicators take the base from the module's values; a missing value reads as 0.
        f.base = m.valores().value(QStringLiteral("PP_VAAT_ARRECADADO")).toDouble();
        f.exigido = parcela(f.base, int(i.minimo));
    }
    // The statement leaves the percentage null when its base is zero.
    if (!percentual.isNull())
        f.percentual = percentual.toDouble();
    return f;
}

ResultadoIndices IndicesEducacao::calcula(const Opcoes &opcoes)
{
    ResultadoIndices r;
    r.ate = opcoes.ate;
    // Any unit other than 1000 is treated as 1.
    r.unidade = opcoes.unidade == 1000 ? 1000 : 1;
    r.datas = fimDosMeses(opcoes.ate);
    const QDate inicio(opcoes.ate.year(), 1, 1);
    const QString inicioTexto = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    auto rodada = std::make_shared<Rodada>(r.datas, opcoes.memoria);

    // The period is checked once, for the last day, before any statement runs.
    {
        // This module is made only for the check and for the warnings and entity name; it is
        // destroyed at the end of the block.
        auto m = ModuloQuadro::cria(QStringLiteral("5"), rodada);
        r.avisos = m->avisos();
        r.entidade = m->VELK_EMPRESA;
        if (!m->verificaSomentePeriodo(inicio, opcoes.ate))
            throw RecusaIndices(m->mensagemRecusa());
    }

    // One series per indicator, in list order. A point is appended each month, so s.pontos[mes]
    // matches r.datas[mes].
    for (const IndicadorEducacao &i : indicadores())
        r.series.append({i, {}});
    for (qsizetype mes = 0; mes < r.datas.size(); ++mes) {
        const QDate &data = r.datas.at(mes);
        // Progress is told with the month's 1-based number and the total number of months.
        if (opcoes.aoProgredir)
            opcoes.aoProgredir(data, int(mes + 1), int(r.datas.size()));
        // Fresh modules each month; only the Rodada carries over between months.
        std::map<QString, std::shared_ptr<ModuloQuadro>> modulos;
        for (const QString &quadro : quadros()) {
            auto m = ModuloQuadro::cria(quadro, rodada);
            m->grUnidIndex = r.unidade == 1000 ? 1 : 0;
            m->TIPOQ2 = opcoes.tipoQ2;
            // Each statement is printed from 1 January to this month's day, given both as text and
            // as dates.
            if (!m->imprime(inicioTexto, data.toString(QStringLiteral("dd/MM/yyyy")), inicio, data))
                throw RecusaIndices(m->mensagemRecusa());
            modulos[quadro] = std::move(m);
        }
        // Modules are kept by month index and Quadro only on request; otherwise they are dropped
        // with the map when the month ends.
        if (opcoes.guardaModulos) {
            for (const auto &[quadro, m] : modulos)
                r.modulos[{int(mes), quadro}] = m;
        }
        const Modulos acha = [&modulos](const QString &quadro) -> ModuloQuadro & {
            return *modulos.at(quadro);
        };
        for (SerieIndice &s : r.series) {
            PontoIndice p;
            p.data = data;
            // Reads one figure for each stage the indicator has.
            for (int e = 0; e < etapas(s.indicador); ++e)
                p.etapas[size_t(e)] = leFigura(s.indicador, e, acha);
            s.pontos.append(p);
        }
    }
    r.estatistica = rodada->estatistica();
    return r;
}

QString SituacaoFigura(const FiguraIndice &f, double minimo)
{
    // With no percentage there is no base. A percentage equal to the minimum counts as reached;
    // for example, 25.0 against 25.
    if (!f.percentual)
        return QStringLiteral("sem base no período");
    return *f.percentual >= minimo ? QStringLiteral("atingido") : QStringLiteral("abaixo do mínimo");
}

std::vector<std::pair<QString, std::shared_ptr<TabelaLinhas>>> TabelasIndices(const ResultadoIndices &r)
{
    using dataset::TipoCampo;
    // The dated table leads with DATA. The summary instead carries the indicator's title and
    // Quadro after INDICADOR.
    const auto campos = [](TabelaLinhas &t, bool comData) {
        if (comData)
            t.adicionaCampo(QStringLiteral("DATA"), TipoCampo::Data);
        t.adicionaCampo(QStringLiteral("INDICADOR"), TipoCampo::Texto, 20);
        if (!comData) {
            t.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 100);
            t.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Texto, 3);
        }
        t.adicionaCampo(QStringLiteral("ETAPA"), TipoCampo::Texto, 10);
        for (const char *nome : {"PERCENTUAL", "MINIMO", "BASE", "EXIGIDO", "APLICADO", "FALTA"})
            t.adicionaCampo(QLatin1String(nome), TipoCampo::Real);
        t.adicionaCampo(QStringLiteral("SITUACAO"), TipoCampo::Texto, 30);
    };
    const auto valores = [](TabelaLinhas &t, const IndicadorEducacao &i, int etapa, const FiguraIndice &f) {
        t.defineValor(QStringLiteral("INDICADOR"), i.chave);
        t.defineValor(QStringLiteral("ETAPA"), IndicesEducacao::nomeEtapa(i, etapa));
        // PERCENTUAL is left unset when there is no percentage, so the row shows it as missing
        // instead of 0.
        if (f.percentual)
            t.defineValor(QStringLiteral("PERCENTUAL"), *f.percentual);
        t.defineValor(QStringLiteral("MINIMO"), i.minimo);
        t.defineValor(QStringLiteral("BASE"), f.base);
        t.defineValor(QStringLiteral("EXIGIDO"), f.exigido);
        t.defineValor(QStringLiteral("APLICADO"), f.aplicado);
        t.defineValor(QStringLiteral("FALTA"), dataset::ArredondaValor(2, f.falta()));
        t.defineValor(QStringLiteral("SITUACAO"), SituacaoFigura(f, i.minimo));
    };
    auto pontos = std::make_shared<TabelaLinhas>(QStringLiteral("cdsIndices"));
    auto resumo = std::make_shared<TabelaLinhas>(QStringLiteral("cdsIndicadores"));
    campos(*pontos, true);
    campos(*resumo, false);
    // Rows run by month, then indicator, then stage.
    for (qsizetype mes = 0; mes < r.datas.size(); ++mes) {
        for (const SerieIndice &s : r.series) {
            for (int e = 0; e < IndicesEducacao::etapas(s.indicador); ++e) {
                pontos->anexa();
                pontos->defineValor(QStringLiteral("DATA"), r.datas.at(mes));
                valores(*pontos, s.indicador, e, s.pontos.at(mes).etapas[size_t(e)]);
                pontos->grava();
            }
        }
    }
    // The summary uses each series' last point, that is, the last date computed. A series without
    // points is skipped.
    for (const SerieIndice &s : r.series) {
        if (s.pontos.isEmpty())
            continue;
        for (int e = 0; e < IndicesEducacao::etapas(s.indicador); ++e) {
            resumo->anexa();
            resumo->defineValor(QStringLiteral("TITULO"), s.indicador.titulo);
            resumo->defineValor(QStringLiteral("QUADRO"), s.indicador.quadro);
            valores(*resumo, s.indicador, e, s.pontos.last().etapas[size_t(e)]);
            resumo->grava();
        }
    }
    // Both tables are returned under their own names.
    return {{pontos->nome(), pontos}, {resumo->nome(), resumo}};
}

} // namespace lumedra::statements
