#include "Composicao.h"

#include "Condicoes.h"
#include "Conexoes.h"
#include "ConstrutorLinhas.h"
#include "Erro.h"
#include "Execucao.h"
#include "Gravacao.h"
#include "ModuloQuadro.h"
#include "NomesReceita.h"
#include "RegrasEmPalavras.h"
#include "TEnsinoQ2.h"
#include "TEnsinoQ3.h"
#include "TabelaLinhas.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>

namespace lumedra::statements {

using dataset::ArredondaValor;
using dataset::CelulaGravada;
using dataset::Exato;
using dataset::Gravacao;
using dataset::GrupoGravado;
using dataset::LinhaGravada;
using dataset::TermoGravado;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

qint64 centavosDe(double v)
{
    return qint64(std::llround(v * 100.0));
}

QString numeroBr(double v, int casas = 2)
{
    return dataset::FormataNumero(casas == 2 ? QStringLiteral("#,0.00") : QStringLiteral("#,0.0000"), v);
}

// How the amount expression takes a line's debit and credit.
struct Sinais
{
    int debito = 1;
    int credito = -1;
};

Sinais sinaisDe(const QString &expressao)
{
    if (expressao == valor::creditoMenosDebito())
        return {-1, 1};
    if (expressao == valor::comoQuantia(valor::debitos()))
        return {1, 0};
    if (expressao == valor::comoQuantia(valor::creditos()))
        return {0, 1};
    return {1, -1};
}

double valorDaCelula(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString) {
        if (auto q = dataset::QuantiaDeTexto(v.toString()))
            return *q;
        return kNaN;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : kNaN;
}

QString textoFator(double f)
{
    if (std::isnan(f))
        return QStringLiteral("?");
    if (f == 1)
        return QStringLiteral("+");
    if (f == -1)
        return QStringLiteral("−");
    if (f == 0)
        return QStringLiteral("0");
    return QStringLiteral("× ") + numeroBr(f);
}

// One recorded row entering a figure, with its factor as shown.
Parcela parcelaDe(const Gravacao &gravacao, const TermoGravado &t, double fator, const QString &fatorTexto)
{
    const LinhaGravada *origem = gravacao.linha(t.linha);
    Parcela p;
    p.tipo = Parcela::Tipo::LinhaQuadro;
    p.quadro = origem ? origem->quadro : QString();
    p.tabela = origem ? origem->tabela : QString();
    p.descricao = origem ? origem->descricao : QString();
    p.campo = t.campo;
    p.valor = t.valor;
    p.fator = fator;
    p.fatorTexto = fatorTexto;
    p.id = t.linha;
    return p;
}

// The rule of a sum the statement did not name: its rows, when few, each with its sign; else how
// many rows of which statement.
QString regraDaSoma(const QList<Parcela> &parcelas, double porcento)
{
    QString r;
    if (parcelas.size() == 1) {
        r = QStringLiteral("Valor da linha \"%1\" do Quadro %2")
                .arg(parcelas.first().descricao, parcelas.first().quadro);
    } else if (parcelas.size() <= 6) {
        for (int i = 0; i < parcelas.size(); ++i) {
            const Parcela &p = parcelas.at(i);
            const QString sinal = p.fator < 0    ? QStringLiteral(" − ")
                                  : p.fator == 0 ? QStringLiteral(" (comparada) ")
                                                 : QStringLiteral(" + ");
            r += (i == 0 ? (p.fator < 0 ? QStringLiteral("− ") : QString()) : sinal) + QLatin1Char('"') +
                 p.descricao + QLatin1Char('"');
        }
    } else {
        QStringList quadros;
        for (const Parcela &p : parcelas)
            if (!quadros.contains(p.quadro))
                quadros.append(p.quadro);
        r = QStringLiteral("Soma de %1 linhas do Quadro %2, com o sinal de cada uma")
                .arg(parcelas.size())
                .arg(quadros.join(QStringLiteral(", ")));
    }
    if (porcento != 100)
        r = dataset::FormataNumero(QStringLiteral("0.00 %"), porcento) + QStringLiteral(" de: ") + r;
    return r + QLatin1Char('.');
}

// A group as the user reads it: its key in words; a query summed whole (no key) by its rule, so
// that two such queries of one figure are told apart.
QString rotuloDoGrupo(const GrupoGravado &g, const std::function<QString(const QString &)> &nomeReceita = {})
{
    const QString chave = ChaveEmPalavras(g.chaves, g.valores, nomeReceita);
    if (!chave.isEmpty())
        return chave;
    return QStringLiteral("Lançamentos: ") + RegraEmPalavras(g.condicao);
}

std::shared_ptr<const Gravacao> exigeGravacao(ModuloQuadro &modulo)
{
    auto g = modulo.gravacao();
    if (!g)
        throw Erro(QStringLiteral("O Quadro %1 ainda não foi gerado.").arg(modulo.quadro()));
    return g;
}

// The statement's rounding of a base figure: each group's amount divided by the unit and rounded,
// a deduction subtracted and rounded again.
double totalBase(const QList<GrupoGravado> &grupos, int divisor)
{
    double t = 0;
    bool primeiro = true;
    for (const GrupoGravado &g : grupos) {
        const double q = ConstrutorLinhas::converte(g.bruto, divisor);
        // A deduction found its row already there (written 0 by an earlier column): 0 − q.
        t = primeiro ? g.sinal * q : ArredondaValor(2, t + g.sinal * q);
        primeiro = false;
    }
    return t;
}

// A formula row's rule by the titles of the rows it adds and subtracts, as the page prints them, in
// the page's order (the rows a filter selects come in the order the table was filled, which the two
// ways of running a query need not share).
QString RegraDaFormula(const Gravacao &gravacao, const CelulaGravada &celula)
{
    QList<qint64> vistas;
    QList<std::tuple<double, QString, bool>> termos; // order on the page, title, subtracted
    for (const TermoGravado &t : celula.termos) {
        if (vistas.contains(t.linha))
            continue;
        vistas.append(t.linha);
        const LinhaGravada *l = gravacao.linha(t.linha);
        termos.append({l ? l->ordem.toDouble() : 0, l ? l->descricao.trimmed() : QString(), t.fator < 0});
    }
    std::stable_sort(termos.begin(), termos.end());
    QString r;
    for (const auto &[ordem, titulo, menos] : termos)
        r += (r.isEmpty() ? (menos ? QStringLiteral("− ") : QString())
                          : (menos ? QStringLiteral(" − ") : QStringLiteral(" + "))) +
             QStringLiteral("\"") + titulo + QStringLiteral("\"");
    return r.isEmpty() ? QStringLiteral("Soma de linhas do demonstrativo: nenhuma linha selecionada")
                       : QStringLiteral("Soma das linhas ") + r;
}

Composicao compoe(const Gravacao &gravacao, qint64 id, const QString &campo, const QVariant &valor,
                  int divisor, int profundidade = 0);

// The statements' percentage columns (EMPENHADO_PER ...): a sum of their figures is a percentage too.
bool colunaDePercentuais(const QString &campo)
{
    return campo.endsWith(QStringLiteral("_PER"), Qt::CaseInsensitive);
}

// A figure that is a percentage: a percentage column, a share of a total, or a sum (a copy) of
// percentages only.
bool ehPercentual(const Gravacao &gravacao, qint64 id, const QString &campo, int profundidade = 0)
{
    if (colunaDePercentuais(campo))
        return true;
    const CelulaGravada *c = gravacao.celula(id, campo);
    if (!c || profundidade > 40 || !c->grupos.isEmpty() || c->termos.isEmpty() || !c->formula)
        return false;
    if (c->calculada && c->forma != dataset::Calculo::Forma::Soma)
        return c->forma == dataset::Calculo::Forma::Percentual;
    bool algum = false;
    for (const TermoGravado &t : c->termos) {
        if (t.fator == 0)
            continue;
        if (!ehPercentual(gravacao, t.linha, t.campo, profundidade + 1))
            return false;
        algum = true;
    }
    return algum;
}

// A percentage carries its numerator, denominator and the percentage: no amount in reais, no unit.
void semReais(Composicao &c)
{
    c.percentual = true;
    c.totalReais = c.total;
    c.arredondamento = 0;
    c.parcelasArredondadas = 0;
}

// A composite's rows in the order of their tables and of the rows on the page, from `desde` on: a
// table's rows are read in the order they were appended, which the two ways of running a query need
// not share, and the order changes nothing of the sum.
void ordenaParcelas(const Gravacao &gravacao, QList<Parcela> &parcelas, qsizetype desde)
{
    const auto ordem = [&gravacao](const Parcela &p) {
        const LinhaGravada *l = gravacao.linha(p.id);
        return l ? l->ordem.toDouble() : 0.0;
    };
    std::stable_sort(parcelas.begin() + desde, parcelas.end(), [&](const Parcela &a, const Parcela &b) {
        const double oa = ordem(a), ob = ordem(b);
        return std::tie(a.quadro, a.tabela, oa, a.descricao, a.campo, a.valor, a.fator) <
               std::tie(b.quadro, b.tabela, ob, b.descricao, b.campo, b.valor, b.fator);
    });
}

// A row's own composition's amount in R$ 1 (for a composite's total before the unit).
double reaisDe(const Gravacao &gravacao, qint64 id, const QString &campo, double valor, int divisor,
               int profundidade)
{
    if (profundidade > 40)
        return valor * divisor;
    const Composicao c = compoe(gravacao, id, campo, valor, divisor, profundidade + 1);
    return c.parcelas.isEmpty() ? valor * divisor : c.totalReais;
}

Composicao compoeFigura(const Gravacao &gravacao, qint64 id, const QString &campo, const QVariant &valor,
                        int divisor, int profundidade)
{
    Composicao c;
    c.campo = campo.toUpper();
    c.valor = valor;
    c.divisor = divisor;
    const LinhaGravada *linha = gravacao.linha(id);
    if (linha) {
        c.quadro = linha->quadro;
        c.tabela = linha->tabela;
        c.titulo = linha->descricao;
    }
    const double figura = valorDaCelula(valor);
    const CelulaGravada *celula = gravacao.celula(id, campo);
    if (!celula || (celula->grupos.isEmpty() && celula->termos.isEmpty() && !celula->calculada)) {
        c.regra = valor.isNull() ? QStringLiteral("Célula vazia: nenhum valor calculado.")
                                 : QStringLiteral("Valor sem lançamentos: nenhum grupo do diário o compõe.");
        c.total = std::isnan(figura) ? 0 : figura;
        c.totalReais = c.total * divisor;
        c.diferenca = std::isnan(figura) ? 0 : ArredondaValor(2, figura - c.total);
        return c;
    }

    if (!celula->grupos.isEmpty()) {
        qint64 reais = 0;
        QStringList regras;
        for (int i = 0; i < celula->grupos.size(); ++i) {
            const GrupoGravado &g = celula->grupos.at(i);
            Parcela p;
            p.tipo = Parcela::Tipo::Grupo;
            p.quadro = c.quadro;
            p.tabela = c.tabela;
            p.campo = c.campo;
            p.descricao = rotuloDoGrupo(g);
            p.regra = RegraEmPalavras(g.condicao);
            p.valor = g.bruto;
            p.centavos = centavosDe(g.bruto);
            p.fator = g.sinal;
            p.fatorTexto = textoFator(g.sinal);
            p.id = id;
            p.grupo = i;
            reais += g.sinal * p.centavos;
            if (!regras.contains(p.regra))
                regras.append((g.sinal < 0 ? QStringLiteral("menos ") : QString()) + p.regra);
            c.parcelas.append(p);
        }
        c.regra = regras.join(QStringLiteral("; "));
        for (const GrupoGravado &g : celula->substituidos)
            c.substituidos.append({ChaveEmPalavras(g.chaves, g.valores), RegraEmPalavras(g.condicao), 0,
                                   centavosDe(g.bruto), g.chaves, g.valores});
        c.totalReais = double(reais) / 100.0;
        c.total = totalBase(celula->grupos, divisor);
        c.parcelasArredondadas = divisor != 1 ? int(celula->grupos.size()) : 0;
        if (divisor != 1 && c.total == 0 && reais != 0)
            c.regra += QStringLiteral(". Em milhares, o valor arredonda a zero.");
        else if (c.total == 0 && reais == 0 && celula->grupos.size() > 1)
            c.regra += QStringLiteral(". Os grupos se compensam: somam zero.");
        else if (c.total == 0 && reais == 0)
            c.regra += QStringLiteral(". Os lançamentos do grupo se compensam: somam zero.");
        c.arredondamento = ArredondaValor(6, c.total - c.totalReais / divisor);
        c.diferenca = std::isnan(figura) ? 0 : ArredondaValor(2, figura - c.total);
        return c;
    }

    // Rows of statement tables: a formula row's terms, or the computation a composite statement
    // recorded when it wrote the figure.
    c.composta = true;
    // A formula row is said by the titles of the rows it adds; a computed figure by its own rule.
    c.regra = celula->formula && !celula->calculada ? RegraDaFormula(gravacao, *celula) : celula->regra;
    if (!celula->formula) {
        // Written without its computation: the rows read for it are listed, nothing is claimed.
        for (const TermoGravado &t : celula->termos)
            c.parcelas.append(parcelaDe(gravacao, t, kNaN, textoFator(kNaN)));
        c.combinacaoIdentificada = false;
        c.regra = QStringLiteral("Linhas lidas pelo demonstrativo; o cálculo deste valor não foi registrado");
        c.total = std::isnan(figura) ? 0 : figura;
        c.totalReais = c.total * divisor;
        return c;
    }
    const bool percentual = celula->calculada && celula->forma == dataset::Calculo::Forma::Percentual;
    // The terms recomputed as the statement computed them: the exact sum of the signed stored
    // amounts, then the share or the division, then the rounding to cents.
    dataset::Quantia soma;
    double reais = 0;
    int somadas = 0;
    for (const TermoGravado &t : celula->termos) {
        c.parcelas.append(
            parcelaDe(gravacao, t, t.fator, percentual ? QStringLiteral("numerador") : textoFator(t.fator)));
        if (t.fator == 0)
            continue;
        ++somadas;
        soma = t.fator > 0 ? soma + dataset::Quantia::de(t.valor) : soma - dataset::Quantia::de(t.valor);
        if (!percentual)
            reais += t.fator * reaisDe(gravacao, t.linha, t.campo, t.valor, divisor, profundidade);
    }
    ordenaParcelas(gravacao, c.parcelas, 0);
    if (percentual) {
        dataset::Quantia denominador;
        const qsizetype numeradores = c.parcelas.size();
        for (const TermoGravado &t : celula->denominador) {
            c.parcelas.append(parcelaDe(gravacao, t, 0, QStringLiteral("denominador")));
            denominador = t.fator < 0 ? denominador - dataset::Quantia::de(t.valor)
                                      : denominador + dataset::Quantia::de(t.valor);
        }
        ordenaParcelas(gravacao, c.parcelas, numeradores);
        c.numerador = soma.real();
        c.denominador = denominador.real();
        c.percentual = true;
        // A total of 0 divides nothing: the statement leaves the share empty (or 0).
        c.total =
            denominador.real() != 0
                ? ArredondaValor(2, dataset::ValorExato(dataset::Calculo::percentual(soma, denominador)))
                : 0;
        c.totalReais = c.total;
        c.regra = QStringLiteral("Percentual: %1 ÷ %2 × 100")
                      .arg(numeroBr(soma.real()), numeroBr(denominador.real()));
        if (denominador.real() == 0)
            c.regra += QStringLiteral(" (total zero: não há divisão)");
        if (valor.isNull() && denominador.real() == 0)
            c.diferenca = 0;
        else
            c.diferenca = std::isnan(figura) ? 0 : ArredondaValor(2, figura - c.total);
        return c;
    }
    const double porcento =
        celula->calculada && celula->forma == dataset::Calculo::Forma::Parte ? celula->porcento : 100;
    // Shares as the statements take them: of the exact sum, rounded once.
    c.total = ArredondaValor(2, dataset::ValorExato(dataset::Calculo::parte(soma, porcento)));
    c.totalReais = porcento == 100 ? ArredondaValor(2, Exato::de(reais))
                                   : ArredondaValor(2, Exato::de(reais) * Exato::de(porcento) / 100);
    c.parcelasArredondadas = divisor != 1 ? somadas : 0;
    c.porcento = porcento;
    if (c.regra.isEmpty())
        c.regra = regraDaSoma(c.parcelas, porcento);
    if (!c.parcelas.isEmpty() && somadas == 0)
        c.regra += QStringLiteral(" Valor zero: as linhas listadas foram comparadas pelo demonstrativo e "
                                  "nenhuma entra na soma.");
    else if (!c.parcelas.isEmpty() && c.total == 0)
        c.regra += QStringLiteral(" As parcelas se compensam: somam zero.");
    else if (c.parcelas.isEmpty())
        c.regra = c.regra.isEmpty() ? QStringLiteral("Valor zero: nenhuma linha dos demonstrativos o compõe.")
                                    : c.regra;
    c.diferenca = std::isnan(figura) ? 0 : ArredondaValor(2, figura - c.total);
    c.arredondamento = divisor == 1 ? 0 : ArredondaValor(6, c.total - c.totalReais / divisor);
    return c;
}

Composicao compoe(const Gravacao &gravacao, qint64 id, const QString &campo, const QVariant &valor,
                  int divisor, int profundidade)
{
    Composicao c = compoeFigura(gravacao, id, campo, valor, divisor, profundidade);
    if (!c.percentual && ehPercentual(gravacao, id, campo))
        semReais(c);
    return c;
}

dataset::TabelaLinhas &tabelaDe(ModuloQuadro &modulo, const QString &nome)
{
    for (auto &[n, t] : modulo.tabelas())
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return *t;
    // A value the report prints in a caption (Quadro 5's VAAT received).
    if (dataset::TabelaLinhas *valores = modulo.tabelaValores();
        valores && valores->nome().compare(nome, Qt::CaseInsensitive) == 0)
        return *valores;
    throw Erro(QStringLiteral("Tabela desconhecida no Quadro %1: %2.").arg(modulo.quadro(), nome));
}

// The journal columns every composition shows; function, subfunction and category derived as the
// expense statements derive them, whatever the query joins: through its own allocation and
// commitment joins where it has them, else through the same registers looked up by their keys.
QString colunasDiario(const QString &origem)
{
    const bool despesa =
        origem.contains(QStringLiteral("DESDIS D")) && origem.contains(QStringLiteral("DESPES E"));
    static const QString derivadas = [] {
        QString f = condicao::funcao() + QStringLiteral(", ") + condicao::subfuncao() + QStringLiteral(", ") +
                    condicao::categoria();
        // Keyed look-ups (both registers' keys are unique) in place of the joins.
        f.replace(QStringLiteral("D.FUNCAO"),
                  QStringLiteral("(SELECT DX.FUNCAO FROM DESDIS DX WHERE DX.FICHA = "
                                 "P.FICHA_DES)"));
        f.replace(QStringLiteral("D.SUBFUNCAO"), QStringLiteral("(SELECT DX.SUBFUNCAO FROM DESDIS DX WHERE "
                                                                "DX.FICHA = P.FICHA_DES)"));
        f.replace(QStringLiteral("D.CATEC"),
                  QStringLiteral("(SELECT DX.CATEC FROM DESDIS DX WHERE DX.FICHA = "
                                 "P.FICHA_DES)"));
        f.replace(QStringLiteral("SUBSTRING(E.CFPRO_ANT"), QStringLiteral("(SELECT SUBSTRING(EX.CFPRO_ANT"));
        f.replace(QStringLiteral("FOR 2)"),
                  QStringLiteral("FOR 2) FROM DESPES EX WHERE EX.PKEMP = P.PKEMP)"));
        f.replace(QStringLiteral("FOR 3)"),
                  QStringLiteral("FOR 3) FROM DESPES EX WHERE EX.PKEMP = P.PKEMP)"));
        f.replace(QStringLiteral("E.CATEC_ANT"), QStringLiteral("(SELECT EX.CATEC_ANT FROM DESPES EX WHERE "
                                                                "EX.PKEMP = P.PKEMP)"));
        f.replace(QStringLiteral("E.CATEC"),
                  QStringLiteral("(SELECT EX.CATEC FROM DESPES EX WHERE EX.PKEMP = "
                                 "P.PKEMP)"));
        return f;
    }();
    return QStringLiteral("P.DATAE, P.BALCO, P.CODRE, P.FONGRUPO, P.VINGRUPO, P.VINCODIGO, ") +
           (despesa ? condicao::funcao() + QStringLiteral(", ") + condicao::subfuncao() +
                          QStringLiteral(", ") + condicao::categoria()
                    : derivadas) +
           QStringLiteral(", P.UG, P.CONTA, P.IE, P.DEBIT, P.CREDI");
}
constexpr int kColunasDiario = 14;
// Query texts past this length are split over more passes: the engine takes a statement of at most
// 64 KB.
constexpr qsizetype kTextoMaximo = 30000;

// A line's amount as a query sums it, in cents (NULL counting 0).
qint64 centavosCom(const LinhaDiario &l, const Sinais &s)
{
    return s.debito * (l.debito.isNull() ? 0 : centavosDe(l.debito.toDouble())) +
           s.credito * (l.credito.isNull() ? 0 : centavosDe(l.credito.toDouble()));
}

// The names of the subfunctions and economic categories, as their registers hold them; read once
// per database.
struct NomesDespesa
{
    QHash<QString, QString> subfuncoes;
    QHash<QString, QString> categorias;
};

const NomesDespesa &nomesDespesa(const QSqlDatabase &conexao)
{
    static QString lido;
    static NomesDespesa nomes;
    const QString deste = conexao.connectionName() + QLatin1Char('\x1f') + conexao.databaseName();
    if (lido != deste) {
        nomes = {};
        for (const auto &[sql, destino] :
             {std::pair(QStringLiteral("SELECT SUBFUNCAO, NOME FROM TABSUBFUNCAO"), &nomes.subfuncoes),
              std::pair(QStringLiteral("SELECT CATEC, NOME FROM TABCATEC"), &nomes.categorias)}) {
            QSqlQuery q = data::ExecutaSql(conexao, sql);
            while (data::ProximaLinha(q))
                destino->insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
        }
        lido = deste;
    }
    return nomes;
}

// A code with its register's name ("361 – Ensino fundamental"); the bare code where it has none.
QString comNome(const QString &codigo, const QHash<QString, QString> &nomes)
{
    const QString nome = codigo.isEmpty() ? QString() : nomes.value(codigo);
    return nome.isEmpty() ? codigo : codigo + QStringLiteral(" – ") + nome;
}

LinhaDiario linhaDe(const QSqlQuery &q, const Sinais &s, const NomesDespesa &nomes)
{
    LinhaDiario l;
    l.data = q.value(0).toDateTime();
    // An account with a blank tail is another account to the statements' exact comparisons: kept.
    l.conta = q.value(1).toString();
    l.receita = q.value(2).toString().trimmed();
    l.fonte = q.value(3).toString().trimmed();
    const QString vg = q.value(4).toString().trimmed();
    const QString vc = q.value(5).toString().trimmed();
    l.vinculo = vg.isEmpty() && vc.isEmpty() ? QString() : vg + QLatin1Char('.') + vc;
    // No register names the functions: the code alone.
    l.funcao = q.value(6).toString().trimmed();
    l.subfuncao = comNome(q.value(7).toString().trimmed(), nomes.subfuncoes);
    l.categoria = comNome(q.value(8).toString().trimmed(), nomes.categorias);
    l.entidade = q.value(9);
    l.contaBancaria = q.value(10).toString().trimmed();
    l.tipo = q.value(11);
    l.debito = q.value(12);
    l.credito = q.value(13);
    l.centavos = centavosCom(l, s);
    return l;
}

// The order the lines are shown in: by date and account, then by every other column shown, so that
// lines tied on date and account come in the same order however many other lines the query read.
// Sorted here, not by the query: the engine would sort every line the query reads, with every
// column it returns.
void ordenaLinhas(QList<LinhaDiario> &linhas)
{
    // A code or amount: NULL first, then by its text or number.
    const auto variante = [](const QVariant &a, const QVariant &b) {
        if (a.isNull() || b.isNull())
            return int(b.isNull()) - int(a.isNull());
        const bool numeros = a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString;
        if (numeros)
            return a.toDouble() < b.toDouble() ? -1 : (b.toDouble() < a.toDouble() ? 1 : 0);
        return a.toString().compare(b.toString());
    };
    std::stable_sort(linhas.begin(), linhas.end(), [&](const LinhaDiario &a, const LinhaDiario &b) {
        if (const auto c = std::tie(a.data, a.conta, a.receita, a.fonte, a.vinculo, a.funcao, a.subfuncao,
                                    a.categoria) <=> std::tie(b.data, b.conta, b.receita, b.fonte, b.vinculo,
                                                              b.funcao, b.subfuncao, b.categoria);
            c != 0)
            return c < 0;
        for (const auto &[x, y] : {std::pair(&a.entidade, &b.entidade), std::pair(&a.tipo, &b.tipo),
                                   std::pair(&a.debito, &b.debito), std::pair(&a.credito, &b.credito)})
            if (const int c = variante(*x, *y); c != 0)
                return c < 0;
        return std::tie(a.contaBancaria, a.centavos) < std::tie(b.contaBancaria, b.centavos);
    });
}

// The group's own condition as one predicate, "(cond)", so a key condition can follow.
QString condicaoDoGrupo(const GrupoGravado &g)
{
    QString t = g.condicao.trimmed();
    if (t.startsWith(QStringLiteral("WHERE"), Qt::CaseInsensitive))
        t = t.mid(5).trimmed();
    return t.isEmpty() ? QStringLiteral("1=1") : QLatin1Char('(') + t + QLatin1Char(')');
}

// " WHERE (cond)" of the group's own condition.
QString ondeDoGrupo(const GrupoGravado &g)
{
    return QStringLiteral(" WHERE ") + condicaoDoGrupo(g);
}

// "(k1) = ? AND (k2) IS NULL": the lines of the group's key values, a NULL key matching NULL.
QString chavesDoGrupo(const GrupoGravado &g, QVariantList &valores)
{
    QStringList partes;
    for (int i = 0; i < g.chaves.size(); ++i) {
        const bool nula = g.valores.value(i).isNull();
        partes.append(QLatin1Char('(') + g.chaves.at(i) +
                      (nula ? QStringLiteral(") IS NULL") : QStringLiteral(") = ?")));
        if (!nula)
            valores.append(g.valores.value(i));
    }
    return partes.join(QStringLiteral(" AND "));
}

const GrupoGravado &exigeGrupo(const Gravacao &gravacao, const Parcela &p)
{
    const CelulaGravada *c = gravacao.celula(p.id, p.campo);
    if (p.tipo != Parcela::Tipo::Grupo || !c || p.grupo < 0 || p.grupo >= c->grupos.size())
        throw Erro(QStringLiteral("Parcela sem grupo do diário."));
    return c->grupos.at(p.grupo);
}

// The groups' keys with the names of their revenue codes, as Quadros 1 and 2 print them. The
// register is read once for a run.
void nomeiaReceitas(ModuloQuadro &modulo, const Gravacao &gravacao, Composicao &c)
{
    static const Gravacao *lida = nullptr;
    static QString banco;
    static std::unique_ptr<NomesReceita> nomes;
    bool temReceita = false;
    for (const Parcela &p : std::as_const(c.parcelas))
        if (p.tipo == Parcela::Tipo::Grupo)
            for (const QString &k : exigeGrupo(gravacao, p).chaves)
                temReceita = temReceita || k.endsWith(QStringLiteral("CODRE"), Qt::CaseInsensitive);
    if (!temReceita)
        return;
    const QString deste =
        modulo.conexao().connectionName() + QLatin1Char('\x1f') + modulo.conexao().databaseName();
    if (lida != &gravacao || banco != deste || !nomes) {
        nomes = std::make_unique<NomesReceita>(modulo.conexao());
        lida = &gravacao;
        banco = deste;
    }
    for (Parcela &p : c.parcelas)
        if (p.tipo == Parcela::Tipo::Grupo) {
            const GrupoGravado &g = exigeGrupo(gravacao, p);
            p.descricao = rotuloDoGrupo(g, [](const QString &codigo) { return nomes->nome(codigo); });
        }
    for (GrupoSubstituido &s : c.substituidos)
        s.descricao =
            ChaveEmPalavras(s.chaves, s.valores, [](const QString &codigo) { return nomes->nome(codigo); });
}

// A key value as the database's "=" compares it (a text without its trailing blanks; NULL apart),
// with a separator: the lines of a query are given to their group by it.
QString textoDaChave(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("\x01nulo\x1f");
    QString t = v.toString();
    qsizetype fim = t.size();
    while (fim > 0 && t.at(fim - 1) == QLatin1Char(' '))
        --fim;
    t.truncate(fim);
    return t + QLatin1Char('\x1f');
}

// The journal lines of the groups under a figure, in one pass over the journal for each FROM text
// (the journal alone, or with an expense line's look-ups) instead of one per group or condition: a
// line meets one or more of the query texts and goes to the group of its key values there, to every
// node of that group with the sign of the node's own query. Returns whether every group's lines
// still sum to what the run summed.
bool leLinhasDosGrupos(const QSqlDatabase &conexao, const Gravacao &gravacao,
                       const QList<NoComposicao *> &grupos)
{
    const NomesDespesa &nomes = nomesDespesa(conexao);
    // The groups of one query text (condition, bound values, key expressions), one entry per
    // distinct key value with the nodes that show its lines.
    struct Consulta
    {
        const GrupoGravado *grupo = nullptr;
        QList<const GrupoGravado *> chaves;
        QList<QList<NoComposicao *>> nos;
        QHash<QString, qsizetype> indiceChave;
    };
    QStringList origens;
    QHash<QString, QList<Consulta>> porOrigem;
    QHash<QString, qsizetype> indiceConsulta;
    for (NoComposicao *n : grupos) {
        const GrupoGravado &g = exigeGrupo(gravacao, n->parcela);
        if (!porOrigem.contains(g.origem))
            origens.append(g.origem);
        QList<Consulta> &consultas = porOrigem[g.origem];
        const QString k = g.origem + QLatin1Char('\x1f') + g.condicao + QLatin1Char('\x1f') +
                          g.chaves.join(QLatin1Char('\x1e')) + QLatin1Char('\x1f') +
                          QVariant(g.parametros).toStringList().join(QLatin1Char('\x1e'));
        auto it = indiceConsulta.constFind(k);
        if (it == indiceConsulta.cend()) {
            it = indiceConsulta.insert(k, consultas.size());
            consultas.append(Consulta{&g, {}, {}, {}});
        }
        Consulta &c = consultas[*it];
        QString chave;
        for (const QVariant &v : g.valores)
            chave += textoDaChave(v);
        auto ic = c.indiceChave.constFind(chave);
        if (ic == c.indiceChave.cend()) {
            ic = c.indiceChave.insert(chave, c.chaves.size());
            c.chaves.append(&g);
            c.nos.append(QList<NoComposicao *>());
        }
        // A row read twice under the figure (two terms of one statement row) shows its lines twice.
        c.nos[*ic].append(n);
    }

    for (const QString &origem : std::as_const(origens)) {
        const QList<Consulta> &consultas = porOrigem[origem];
        for (qsizetype inicio = 0; inicio < consultas.size();) {
            // Per query text a column that says whether the line meets its condition, then the key
            // expressions, each once; the WHERE asks for any of the conditions, so the engine can take
            // each one's index (a figure's lines are a small part of the year). The key values are
            // matched here: compared in the query they cost more than the whole read.
            QStringList condicoes, chaves, onde;
            QVariantList valores, valoresOnde;
            QList<QList<int>> colunasChave; // of each query text: the columns of its keys
            qsizetype fim = inicio, tamanho = 0;
            while (fim < consultas.size() && (fim == inicio || tamanho < kTextoMaximo)) {
                const GrupoGravado &g = *consultas.at(fim).grupo;
                const QString condicao = condicaoDoGrupo(g);
                condicoes.append(QStringLiteral("CASE WHEN ") + condicao +
                                 QStringLiteral(" THEN 1 ELSE 0 END"));
                QList<int> suas;
                for (const QString &chave : g.chaves) {
                    if (!chaves.contains(chave))
                        chaves.append(chave);
                    suas.append(int(chaves.indexOf(chave)));
                }
                colunasChave.append(suas);
                onde.append(condicao);
                valores += g.parametros;
                valoresOnde += g.parametros;
                tamanho += 2 * condicao.size();
                ++fim;
            }
            const int primeiraChave = kColunasDiario + int(condicoes.size());
            for (QList<int> &suas : colunasChave)
                for (int &c : suas)
                    c += primeiraChave;
            valores += valoresOnde;
            const QString sql = QStringLiteral("SELECT ") + colunasDiario(origem) + QStringLiteral(", ") +
                                (condicoes + chaves).join(QStringLiteral(", ")) + QLatin1Char(' ') + origem +
                                QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" OR "));
            QSqlQuery q = data::ExecutaSql(conexao, sql, valores);
            while (data::ProximaLinha(q)) {
                std::optional<LinhaDiario> linha;
                for (qsizetype j = 0; j < fim - inicio; ++j) {
                    const Consulta &c = consultas.at(inicio + j);
                    if (q.value(kColunasDiario + int(j)).toInt() != 1)
                        continue;
                    QString chave;
                    for (const int k : colunasChave.at(j))
                        chave += textoDaChave(q.value(k));
                    const auto ic = c.indiceChave.constFind(chave);
                    if (ic == c.indiceChave.cend())
                        continue;
                    if (!linha)
                        linha = linhaDe(q, Sinais{}, nomes);
                    for (NoComposicao *n : c.nos.at(*ic)) {
                        LinhaDiario l = *linha;
                        l.centavos = centavosCom(l, sinaisDe(exigeGrupo(gravacao, n->parcela).expressao));
                        n->linhas.append(l);
                    }
                }
            }
            inicio = fim;
        }
    }
    bool atual = true;
    for (NoComposicao *n : grupos) {
        ordenaLinhas(n->linhas);
        qint64 soma = 0;
        for (const LinhaDiario &l : n->linhas)
            soma += l.centavos;
        atual = atual && soma == n->parcela.centavos;
    }
    return atual;
}
} // namespace

namespace {
void contaSubstituidos(ModuloQuadro &modulo, const Gravacao &gravacao, Composicao &c, qint64 id,
                       const QString &campo);
} // namespace

Composicao ComposicaoDe(ModuloQuadro &modulo, const QString &tabela, int linha, const QString &campoPedido)
{
    const auto gravacao = exigeGravacao(modulo);
    dataset::TabelaLinhas &t = tabelaDe(modulo, tabela);
    // The number kept beside a printed amount (Quadros 8 and 9, VALOR_NUM) is the text's figure; a
    // percentage's text is no amount, and its number stands alone.
    QString campo = campoPedido;
    if (campoPedido.endsWith(QStringLiteral("_NUM"), Qt::CaseInsensitive)) {
        const QString base = campoPedido.chopped(4);
        if (t.indiceCampo(base) >= 0 && linha >= 0 && linha < t.quantidade() &&
            dataset::QuantiaDeTexto(t.valorEm(linha, base).toString()))
            campo = base;
    }
    if (t.indiceCampo(campo) < 0)
        throw Erro(QStringLiteral("Campo desconhecido na tabela %1: %2.").arg(t.nome(), campo));
    if (linha < 0 || linha >= t.quantidade())
        throw Erro(QStringLiteral("A tabela %1 tem %2 linhas; não há a linha %3.")
                       .arg(t.nome())
                       .arg(t.quantidade())
                       .arg(linha + 1));
    const QVariant valor = t.valorEm(linha, campo);
    const auto tipo = t.campos().at(t.indiceCampo(campo)).tipo;
    // A column of figures the statement holds as text: an empty cell of it is an empty figure, as an
    // empty cell of a number column is.
    const auto colunaDeQuantias = [&] {
        for (int i = 0; i < t.quantidade(); ++i) {
            const QVariant v = t.valorEm(i, campo);
            if (!v.isNull() && dataset::QuantiaDeTexto(v.toString()))
                return true;
        }
        return false;
    };
    if (tipo != dataset::TipoCampo::Real &&
        !(tipo == dataset::TipoCampo::Texto && !valor.isNull() &&
          dataset::QuantiaDeTexto(valor.toString())) &&
        !(tipo == dataset::TipoCampo::Texto && valor.isNull() && colunaDeQuantias()))
        throw Erro(QStringLiteral("O campo %1 da linha %2 da tabela %3 não é um valor.")
                       .arg(campo)
                       .arg(linha + 1)
                       .arg(t.nome()));
    Composicao c = compoe(*gravacao, t.origemEm(linha), campo, valor, modulo.divisor());
    nomeiaReceitas(modulo, *gravacao, c);
    contaSubstituidos(modulo, *gravacao, c, t.origemEm(linha), campo);
    c.quadro = modulo.quadro();
    c.tabela = t.nome();
    c.linha = linha;
    // A value printed under a caption of its own (VALOR2 under COLUNA2): the row and that caption.
    if (campo.startsWith(QStringLiteral("VALOR"), Qt::CaseInsensitive)) {
        const QString coluna = QStringLiteral("COLUNA") + campo.mid(5);
        if (t.indiceCampo(coluna) >= 0)
            if (const QString legenda = t.valorEm(linha, coluna).toString().trimmed(); !legenda.isEmpty())
                c.titulo = c.titulo.isEmpty() ? legenda : c.titulo + QStringLiteral(" · ") + legenda;
    }
    return c;
}

Composicao ComposicaoDe(ModuloQuadro &modulo, const Parcela &parcela)
{
    const auto gravacao = exigeGravacao(modulo);
    if (parcela.tipo != Parcela::Tipo::LinhaQuadro || !gravacao->linha(parcela.id))
        throw Erro(QStringLiteral("A parcela não é uma linha de demonstrativo."));
    Composicao c = compoe(*gravacao, parcela.id, parcela.campo, parcela.valor, modulo.divisor());
    nomeiaReceitas(modulo, *gravacao, c);
    contaSubstituidos(modulo, *gravacao, c, parcela.id, parcela.campo);
    return c;
}

Composicao ComposicaoDaSoma(ModuloQuadro &modulo, const QString &tabela, int inicio, int fim,
                            const QString &campo)
{
    const auto gravacao = exigeGravacao(modulo);
    dataset::TabelaLinhas &t = tabelaDe(modulo, tabela);
    if (t.indiceCampo(campo) < 0)
        throw Erro(QStringLiteral("Campo desconhecido na tabela %1: %2.").arg(t.nome(), campo));
    if (inicio < 0 || fim > t.quantidade() || inicio >= fim)
        throw Erro(QStringLiteral("A tabela %1 tem %2 linhas; não há as linhas %3 a %4.")
                       .arg(t.nome())
                       .arg(t.quantidade())
                       .arg(inicio + 1)
                       .arg(fim));
    Composicao c;
    c.quadro = modulo.quadro();
    c.tabela = t.nome();
    c.linha = inicio;
    c.campo = campo.toUpper();
    c.divisor = modulo.divisor();
    c.composta = true;
    // The rows by their captions below: the table's row numbers print nowhere.
    c.titulo = QStringLiteral("Total do grupo impresso pelo relatório (%1 linhas)").arg(fim - inicio);
    c.regra = QStringLiteral("Soma das linhas do grupo, como o relatório a imprime");
    double soma = 0, reais = 0;
    for (int i = inicio; i < fim; ++i) {
        const double v = valorDaCelula(t.valorEm(i, campo));
        if (std::isnan(v))
            continue;
        const qint64 id = t.origemEm(i);
        Parcela p;
        p.tipo = Parcela::Tipo::LinhaQuadro;
        p.quadro = c.quadro;
        p.tabela = c.tabela;
        p.campo = c.campo;
        const dataset::LinhaGravada *l = gravacao->linha(id);
        p.descricao = l ? l->descricao : QString();
        p.valor = v;
        p.fatorTexto = textoFator(1);
        p.id = id;
        soma += v;
        reais += reaisDe(*gravacao, id, campo, v, c.divisor, 0);
        c.parcelas.append(p);
    }
    // The layout adds the printed values as they are: the figure is that sum.
    c.valor = soma;
    c.total = soma;
    c.totalReais = reais;
    c.arredondamento = c.divisor == 1 ? 0 : ArredondaValor(6, c.total - c.totalReais / c.divisor);
    if (colunaDePercentuais(c.campo))
        semReais(c);
    return c;
}

namespace {

// The journal lines of one recorded group: its query text without the grouping, its key as bound
// parameters.
LinhasGrupo linhasDe(const QSqlDatabase &conexao, const GrupoGravado &g)
{
    QVariantList valores = g.parametros;
    QString sql =
        QStringLiteral("SELECT ") + colunasDiario(g.origem) + QLatin1Char(' ') + g.origem + ondeDoGrupo(g);
    const QString chaves = chavesDoGrupo(g, valores);
    if (!chaves.isEmpty())
        sql += QStringLiteral(" AND ") + chaves;
    QSqlQuery q = data::ExecutaSql(conexao, sql, valores);
    LinhasGrupo r;
    const Sinais s = sinaisDe(g.expressao);
    while (data::ProximaLinha(q)) {
        r.linhas.append(linhaDe(q, s, nomesDespesa(conexao)));
        r.centavos += r.linhas.constLast().centavos;
    }
    ordenaLinhas(r.linhas);
    r.atual = r.centavos == centavosDe(g.bruto);
    return r;
}

// The replaced groups' lines counted, and the figure's rule saying what happened to them.
void contaSubstituidos(ModuloQuadro &modulo, const Gravacao &gravacao, Composicao &c, qint64 id,
                       const QString &campo)
{
    const CelulaGravada *celula = gravacao.celula(id, campo);
    if (!celula || celula->substituidos.size() != c.substituidos.size() || c.substituidos.isEmpty())
        return;
    int quantidade = 0;
    qint64 centavos = 0;
    for (int i = 0; i < c.substituidos.size(); ++i) {
        c.substituidos[i].quantidade =
            int(linhasDe(modulo.conexao(), celula->substituidos.at(i)).linhas.size());
        quantidade += c.substituidos.at(i).quantidade;
        centavos += c.substituidos.at(i).centavos;
    }
    const qsizetype n = c.substituidos.size();
    c.regra += QStringLiteral(". A linha ficou com o último grupo lido para ela: %1 (%2 %3, R$ %4) %5 e "
                              "não %6 neste valor; a conferência do diário lista os lançamentos")
                   .arg(n == 1 ? QStringLiteral("1 grupo lido antes")
                               : QStringLiteral("%1 grupos lidos antes").arg(n))
                   .arg(quantidade)
                   .arg(quantidade == 1 ? QStringLiteral("lançamento") : QStringLiteral("lançamentos"))
                   .arg(numeroBr(double(centavos) / 100.0))
                   .arg(n == 1 ? QStringLiteral("foi substituído") : QStringLiteral("foram substituídos"))
                   .arg(n == 1 ? QStringLiteral("entra") : QStringLiteral("entram"));
}

} // namespace

LinhasGrupo LinhasDoGrupo(ModuloQuadro &modulo, const Parcela &grupo)
{
    const auto gravacao = exigeGravacao(modulo);
    return linhasDe(modulo.conexao(), exigeGrupo(*gravacao, grupo));
}

NoComposicao ArvoreComposicao(ModuloQuadro &modulo, const QString &tabela, int linha, const QString &campo,
                              bool comLinhas)
{
    const auto gravacao = exigeGravacao(modulo);
    NoComposicao raiz;
    raiz.composicao = ComposicaoDe(modulo, tabela, linha, campo);

    // The groups under the figure, so that one query serves all the groups of one condition.
    QList<NoComposicao *> grupos;
    std::function<void(NoComposicao &, int)> desce = [&](NoComposicao &no, int profundidade) {
        for (const Parcela &p : std::as_const(no.composicao.parcelas)) {
            NoComposicao filho;
            filho.parcela = p;
            if (p.tipo == Parcela::Tipo::LinhaQuadro && profundidade < 40)
                filho.composicao = ComposicaoDe(modulo, p);
            no.filhos.append(filho);
        }
        for (NoComposicao &f : no.filhos) {
            if (f.parcela.tipo == Parcela::Tipo::LinhaQuadro)
                desce(f, profundidade + 1);
            else
                grupos.append(&f);
        }
    };
    desce(raiz, 0);
    if (!comLinhas)
        return raiz;

    const bool atual = leLinhasDosGrupos(modulo.conexao(), *gravacao, grupos);
    raiz.composicao.atual = atual;
    if (!atual)
        raiz.composicao.motivo = QStringLiteral(
            "O valor não está mais atual: o diário mudou depois da impressão e os lançamentos lidos agora "
            "não somam o que o demonstrativo somou. Imprima o demonstrativo de novo.");
    return raiz;
}

// ---- The conference -------------------------------------------------------------------------

namespace {

struct DefinicaoGrupo
{
    QString codigo;
    QString titulo;
    QString explicacao;
    QString onde; // WHERE text over CONDIA_TCE P (with the expense joins), bound values in `valores`
    QVariantList valores;
};

// "coluna IN (?, ...)" for `quantos` bound values, in lists the engine accepts (at most 1500 values
// each); no value matches nothing.
QString emLista(const QString &coluna, qsizetype quantos)
{
    if (quantos == 0)
        return QStringLiteral("(1=0)");
    constexpr qsizetype porLista = 1000;
    QStringList listas;
    for (qsizetype inicio = 0; inicio < quantos; inicio += porLista) {
        QStringList marcas(qMin(porLista, quantos - inicio), QStringLiteral("?"));
        listas.append(coluna + QStringLiteral(" IN (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    return QLatin1Char('(') + listas.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Quadros 2 and 3 find the row of a query group by fewer fields than the query groups by (Quadro
// 2's receipts by revenue, source and link without the economic category; Quadro 3's expenses
// without the register's names): when two groups fall on one row, the later group's amount takes
// the earlier's place and the earlier group's lines enter no figure. The two statements are computed
// here (the journal read once for both) and the groups they replaced become one group each.
QList<DefinicaoGrupo> gruposSubstituidos(const QSqlDatabase &conexao, const QDate &fim)
{
    PeriodoQuadro p;
    p.AnoExercicio = QString::number(fim.year());
    p.DataInicialSQL = PeriodoQuadro::dataSQL(QDate(fim.year(), 1, 1));
    p.DataFinalSQL = PeriodoQuadro::dataSQL(fim);
    const diario::Execucao memoria(conexao, fim);
    struct Quadro
    {
        QString quadro;
        QString explicacao;
        std::function<void(dataset::TabelaLinhas &)> gera;
    };
    TEnsinoQ2 q2;
    q2.periodo = p;
    TEnsinoQ3 q3;
    q3.periodo = p;
    const Quadro quadros[] = {
        {QStringLiteral("2"),
         QStringLiteral(
             "O Quadro 2 mostra numa só linha os recebimentos de uma receita, fonte e vínculo, mas a "
             "consulta os separa também por categoria econômica: quando a receita tem recebimentos "
             "de mais de uma categoria, o valor da última lida toma o lugar dos anteriores, e os "
             "lançamentos destes não entram em nenhum valor do quadro."),
         [&](dataset::TabelaLinhas &t) {
             q2.GeraQuadro(conexao, t, QStringLiteral("O"));
         }},
        {QStringLiteral("3"),
         QStringLiteral(
             "O Quadro 3 mostra numa só linha a despesa de uma subfunção, fonte, vínculo e categoria, "
             "mas a consulta a separa também pelos nomes do cadastro (e uma categoria em branco da "
             "categoria sem código): quando dois grupos caem na mesma linha, o valor do último lido "
             "toma o lugar do anterior, e os lançamentos deste não entram no valor dessa coluna."),
         [&](dataset::TabelaLinhas &t) {
             q3.GeraQuadro(conexao, t, QStringLiteral("3"));
         }},
    };
    NomesReceita receitas(conexao);
    QList<DefinicaoGrupo> r;
    for (const Quadro &q : quadros) {
        dataset::Gravacao gravacao;
        const dataset::Gravacao::Escopo gravando(&gravacao);
        gravacao.defineQuadro(q.quadro);
        dataset::TabelaLinhas tabela(QStringLiteral("cdsQ") + q.quadro);
        q.gera(tabela);
        // The replaced groups of one query text read together: its condition once, their keys after.
        QStringList condicoes;
        QHash<QString, QStringList> chavesPorCondicao;
        QHash<QString, QVariantList> valoresPorCondicao;
        QStringList linhas, colunas;
        for (qint64 id = 0; id < gravacao.nos(); ++id) {
            const LinhaGravada *l = gravacao.linha(id);
            QStringList campos = l->celulas.keys();
            campos.sort();
            for (const QString &campo : std::as_const(campos)) {
                const CelulaGravada &celula = *l->celulas.constFind(campo);
                if (celula.substituidos.isEmpty())
                    continue;
                // The surviving row by its codes (the names beside them left out), the revenue named.
                QStringList chaves;
                QVariantList valores;
                if (!celula.grupos.isEmpty())
                    for (int i = 0; i < celula.grupos.first().chaves.size(); ++i) {
                        const QString &k = celula.grupos.first().chaves.at(i);
                        if (k.endsWith(QStringLiteral("DESC"), Qt::CaseInsensitive) ||
                            k.endsWith(QStringLiteral("NOME"), Qt::CaseInsensitive))
                            continue;
                        chaves.append(k);
                        valores.append(celula.grupos.first().valores.value(i));
                    }
                const QString coluna = CampoEmPalavras(q.quadro, tabela.nome(), campo);
                if (!colunas.contains(coluna))
                    colunas.append(coluna);
                linhas.append(
                    ChaveEmPalavras(chaves, valores, [&](const QString &c) { return receitas.nome(c); }) +
                    QStringLiteral(" (") + coluna + QLatin1Char(')'));
                for (const GrupoGravado &g : celula.substituidos) {
                    const QString condicao = ondeDoGrupo(g).mid(7);
                    if (!condicoes.contains(condicao)) {
                        condicoes.append(condicao);
                        valoresPorCondicao[condicao] = g.parametros;
                    }
                    QStringList partes;
                    for (int i = 0; i < g.chaves.size(); ++i) {
                        const QVariant v = g.valores.value(i);
                        partes.append(QLatin1Char('(') + g.chaves.at(i) +
                                      (v.isNull() ? QStringLiteral(") IS NULL") : QStringLiteral(") = ?")));
                        if (!v.isNull())
                            valoresPorCondicao[condicao].append(v);
                    }
                    chavesPorCondicao[condicao].append(
                        QLatin1Char('(') + partes.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
                }
            }
        }
        DefinicaoGrupo d;
        d.codigo = QStringLiteral("substituido-no-quadro-") + q.quadro;
        d.titulo = QStringLiteral("Substituídos no Quadro ") + q.quadro +
                   QStringLiteral(": lançamentos cuja linha o grupo seguinte tomou");
        if (!colunas.isEmpty())
            d.titulo += QStringLiteral(" (%1 %2 em %3)")
                            .arg(linhas.size())
                            .arg(linhas.size() == 1 ? QStringLiteral("linha") : QStringLiteral("linhas"))
                            .arg(colunas.join(QStringLiteral(", ")));
        d.explicacao = q.explicacao;
        if (!linhas.isEmpty())
            d.explicacao += QStringLiteral(" Linhas que ficaram com o último grupo: ") +
                            linhas.join(QStringLiteral("; ")) + QLatin1Char('.');
        QStringList partes;
        for (const QString &c : std::as_const(condicoes)) {
            partes.append(QStringLiteral("(") + c + QStringLiteral(" AND (") +
                          chavesPorCondicao.value(c).join(QStringLiteral(" OR ")) + QStringLiteral("))"));
            d.valores += valoresPorCondicao.value(c);
        }
        d.onde = partes.isEmpty() ? QStringLiteral("(1=0)")
                                  : QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        r.append(d);
    }
    return r;
}

} // namespace

struct Conferencia::Dados
{
    QSqlDatabase conexao;
    QList<GrupoConferencia> grupos;
    QList<DefinicaoGrupo> definicoes;
    QList<QList<LinhaDiario>> linhas; // of each group, read with the counts
};

Conferencia::Conferencia(const QSqlDatabase &conexao, const QDate &inicio, const QDate &fim)
    : d(std::make_unique<Dados>())
{
    if (inicio.isValid() && fim.isValid() && inicio > fim)
        throw Erro(QStringLiteral("O período da conferência começa (%1) depois de terminar (%2).")
                       .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")),
                            fim.toString(QStringLiteral("dd/MM/yyyy"))));
    d->conexao = conexao;
    const QString corte = PeriodoQuadro::dataSQL(fim);
    const QString diaSeguinte = PeriodoQuadro::dataSQL(fim.addDays(1));
    const QString ate = QStringLiteral("(P.DATAE <= ") + corte + QLatin1Char(')');
    // The statements sum from the year's start; the conference lists the lines of the period asked.
    const QString desde =
        inicio.isValid() ? QStringLiteral(" AND P.DATAE >= ") + PeriodoQuadro::dataSQL(inicio) : QString();
    const QString funcao = condicao::funcao();
    const QString subfuncao = condicao::subfuncao();

    // Quadro 3's accounts and the lines it counts.
    const QString orcamento = QStringLiteral(
        "((P.BALCO LIKE '522110100') OR ((P.BALCO LIKE '5221%') AND (P.BALCO NOT LIKE '52213%')))");
    const QString execucao = QStringLiteral(
        "((P.BALCO LIKE '62213%') OR (P.BALCO LIKE '853210000') OR (P.BALCO LIKE '853220000') OR "
        "(P.BALCO LIKE '853230000') OR (P.BALCO LIKE '853240000'))");
    const QString subfuncoes = QStringLiteral("((") + subfuncao + QStringLiteral(" >= 361 AND ") + subfuncao +
                               QStringLiteral(" <= 368) OR ") + subfuncao +
                               QStringLiteral(" IN (122, 128, 306))");
    const QString contadaQ3 = QStringLiteral("(") + subfuncoes + QStringLiteral(" AND (P.IE <> 34) AND (") +
                              orcamento + QStringLiteral(" OR (") + execucao +
                              QStringLiteral(" AND (P.VINGRUPO LIKE '2%' OR P.VINGRUPO = '312'))))");
    // The accounts some statement reads: revenue forecast and receipts (Quadros 1, 2, 7), the
    // expense budget and execution (Quadro 3), the bank accounts (Quadros 4, 8), the restricted
    // balance (Quadro 5.1).
    const QString contasLidas = QStringLiteral(
        "(P.BALCO LIKE '521%' OR P.BALCO LIKE '6212%' OR P.BALCO LIKE '6213%' OR P.BALCO LIKE '5221%' OR "
        "P.BALCO LIKE '6221%' OR P.BALCO LIKE '8532%' OR P.BALCO LIKE '1111%' OR P.BALCO LIKE '8211%' OR "
        "P.BALCO LIKE '89211%')");
    // Revenue codes some statement reads: those with a line it counted. Read first and bound as a
    // list: a subquery over the journal in the condition was run again for every line of it.
    QVariantList codigosLidos;
    {
        QSqlQuery q = data::ExecutaSql(
            conexao, QStringLiteral("SELECT DISTINCT P.CODRE FROM CONDIA_TCE P WHERE P.CODRE IS NOT NULL AND "
                                    "P.IE <= 32 AND P.DATAE <= ") +
                         corte);
        while (data::ProximaLinha(q))
            codigosLidos.append(q.value(0));
    }
    const QString receitasLidas = emLista(QStringLiteral("P.CODRE"), codigosLidos.size());

    // The lines no statement counts, each in one group: a group leaves out the lines of the groups
    // before it, so their sums add up.
    QList<DefinicaoGrupo> naoContados = {
        {QStringLiteral("lancamento-apos-meia-noite"),
         QStringLiteral("Lançamentos do último dia com hora depois da 0h"),
         QStringLiteral(
             "Os demonstrativos cortam no primeiro instante do último dia do período: um lançamento "
             "com hora nesse dia, numa conta ou receita que algum demonstrativo lê, fica de fora."),
         QStringLiteral("(") + contasLidas + QStringLiteral(" OR ") + receitasLidas +
             QStringLiteral(") AND P.DATAE > ") + corte + QStringLiteral(" AND P.DATAE < ") + diaSeguinte,
         codigosLidos},
        {QStringLiteral("despesa-funcao-12-fora-do-quadro-3"),
         QStringLiteral("Despesas da função 12 fora de todo grupo do Quadro 3"),
         QStringLiteral("Lançamentos de dotação e execução da função 12 (Educação) que o Quadro 3 não conta: "
                        "subfunção fora das típicas e atípicas, tipo de lançamento 34 ou vínculo fora dos "
                        "grupos 2xx e 312."),
         QStringLiteral("(") + funcao + QStringLiteral(" = 12) AND (") + orcamento + QStringLiteral(" OR ") +
             execucao + QStringLiteral(") AND ") + ate + QStringLiteral(" AND (") + contadaQ3 +
             QStringLiteral(") IS NOT TRUE"),
         {}},
        {QStringLiteral("receita-excluida-pelo-tipo"),
         QStringLiteral("Receitas excluídas pelo tipo de lançamento"),
         QStringLiteral("Lançamentos até o fim do período nos códigos de receita que os demonstrativos leem, "
                        "com tipo de lançamento acima de 32 ou sem tipo: nenhum demonstrativo os soma."),
         receitasLidas + QStringLiteral(" AND ") + ate + QStringLiteral(" AND (P.IE > 32 OR P.IE IS NULL)"),
         codigosLidos},
    };
    naoContados += gruposSubstituidos(conexao, fim);
    QString antes;
    QVariantList valoresAntes;
    for (DefinicaoGrupo &g : naoContados) {
        const QString propria = g.onde;
        const QVariantList proprios = g.valores;
        g.onde = QStringLiteral("(") + propria + QLatin1Char(')') + desde + antes;
        g.valores = proprios + valoresAntes;
        antes += QStringLiteral(" AND (") + propria + QStringLiteral(") IS NOT TRUE");
        valoresAntes += proprios;
    }
    d->definicoes = naoContados;
    const qsizetype quantosNaoContados = naoContados.size();

    // Lines the statements do count, but not as an accountant may expect: each group says how.
    d->definicoes += QList<DefinicaoGrupo>{
        {QStringLiteral("sem-conta-bancaria"),
         QStringLiteral("Contados pelo Quadro 4 sem banco: lançamentos sem conta bancária"),
         QStringLiteral(
             "Movimento das contas de disponibilidades sem conta bancária depois do complemento: o "
             "Quadro 4 os conta e os mostra sem banco."),
         QStringLiteral(
             "(P.BALCO LIKE '1111%' OR P.BALCO LIKE '8211%') AND (P.CONTA IS NULL OR TRIM(P.CONTA) = "
             "'') AND P.DATAE < ") +
             diaSeguinte + desde,
         {}},
        {QStringLiteral("valor-nulo"),
         QStringLiteral("Contados como 0: lançamentos com débito ou crédito nulo"),
         QStringLiteral("Débito ou crédito nulo: os demonstrativos o contam como 0."),
         QStringLiteral("(P.DEBIT IS NULL OR P.CREDI IS NULL) AND P.DATAE < ") + diaSeguinte + desde,
         {}},
    };

    // Revenue codes without a name: looked up as the statements look them up.
    {
        NomesReceita nomes(conexao);
        QSqlQuery q = data::ExecutaSql(
            conexao, QStringLiteral("SELECT DISTINCT P.CODRE FROM CONDIA_TCE P WHERE P.CODRE IS NOT NULL AND "
                                    "TRIM(P.CODRE) <> '' AND P.DATAE < ") +
                         diaSeguinte);
        QVariantList semNome;
        while (data::ProximaLinha(q)) {
            const QString codigo = q.value(0).toString();
            if (nomes.nome(codigo.trimmed()).trimmed().isEmpty())
                semNome.append(codigo);
        }
        DefinicaoGrupo g{QStringLiteral("receita-sem-nome"),
                         QStringLiteral("Contados sem descrição: códigos de receita sem nome"),
                         QStringLiteral("Códigos de receita do diário sem nome no cadastro de receitas: "
                                        "os Quadros 1 e 2 os contam e os mostram sem descrição."),
                         {},
                         semNome};
        g.onde = emLista(QStringLiteral("P.CODRE"), semNome.size()) + QStringLiteral(" AND P.DATAE < ") +
                 diaSeguinte + desde;
        d->definicoes.append(g);
    }

    // Every group's lines in one pass over the journal and its expense look-ups: a column per group
    // tells whether the line is of it (a line the statements count may be in several of the last
    // groups). The counts and sums are those of the lines read. Groups whose conditions (long lists
    // of revenue codes) would pass the engine's limit on a statement's text take a pass of their own.
    const QString origem = condicao::origemDespesa();
    const NomesDespesa &nomesLinhas = nomesDespesa(conexao);
    d->linhas.resize(d->definicoes.size());
    for (qsizetype inicio = 0; inicio < d->definicoes.size();) {
        QStringList colunas, nomes, algum;
        QVariantList valores;
        for (int i = 0; i < kColunasDiario; ++i)
            nomes.append(QStringLiteral("C%1").arg(i));
        qsizetype fim = inicio, tamanho = 0;
        while (fim < d->definicoes.size() && (fim == inicio || tamanho < kTextoMaximo)) {
            const DefinicaoGrupo &def = d->definicoes.at(fim);
            colunas.append(QStringLiteral("CASE WHEN (") + def.onde + QStringLiteral(") THEN 1 ELSE 0 END"));
            valores += def.valores;
            nomes.append(QStringLiteral("G%1").arg(fim - inicio));
            algum.append(QStringLiteral("X.G%1 = 1").arg(fim - inicio));
            tamanho += def.onde.size();
            ++fim;
        }
        QSqlQuery q = data::ExecutaSql(conexao,
                                       QStringLiteral("SELECT * FROM (SELECT ") + colunasDiario(origem) +
                                           QStringLiteral(", ") + colunas.join(QStringLiteral(", ")) +
                                           QLatin1Char(' ') + origem + QStringLiteral(") X (") +
                                           nomes.join(QStringLiteral(", ")) + QStringLiteral(") WHERE ") +
                                           algum.join(QStringLiteral(" OR ")),
                                       valores);
        while (data::ProximaLinha(q)) {
            LinhaDiario l = linhaDe(q, Sinais{}, nomesLinhas);
            // A revenue line with the sign the statements and the composition give it.
            if (!l.receita.isEmpty())
                l.centavos = -l.centavos;
            for (qsizetype j = inicio; j < fim; ++j)
                if (q.value(kColunasDiario + int(j - inicio)).toInt() == 1)
                    d->linhas[j].append(l);
        }
        inicio = fim;
    }
    for (qsizetype j = 0; j < d->definicoes.size(); ++j) {
        ordenaLinhas(d->linhas[j]);
        const DefinicaoGrupo &def = d->definicoes.at(j);
        GrupoConferencia g;
        g.codigo = def.codigo;
        g.titulo = def.titulo;
        g.explicacao = def.explicacao;
        g.contadosPorDemonstrativo = j >= quantosNaoContados;
        g.quantidade = int(d->linhas.at(j).size());
        for (const LinhaDiario &l : std::as_const(d->linhas.at(j)))
            g.centavos += l.centavos;
        d->grupos.append(g);
    }
}

Conferencia::~Conferencia() = default;

const QList<GrupoConferencia> &Conferencia::grupos() const
{
    return d->grupos;
}

QList<LinhaDiario> Conferencia::linhas(int grupo) const
{
    if (grupo < 0 || grupo >= d->linhas.size())
        throw Erro(QStringLiteral("Grupo de conferência inexistente: %1.").arg(grupo));
    return d->linhas.at(grupo);
}

} // namespace lumedra::statements
