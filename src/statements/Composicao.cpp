#include "Composicao.h"

#include "Condicoes.h"
#include "Conexoes.h"
#include "ConstrutorLinhas.h"
#include "Erro.h"
#include "Gravacao.h"
#include "ModuloQuadro.h"
#include "NomesReceita.h"
#include "RegrasEmPalavras.h"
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

Composicao compoe(const Gravacao &gravacao, qint64 id, const QString &campo, const QVariant &valor,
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
// expense statements derive them when the query joins the allocation and the commitment.
QString colunasDiario(const QString &origem)
{
    const bool despesa =
        origem.contains(QStringLiteral("DESDIS D")) && origem.contains(QStringLiteral("DESPES E"));
    return QStringLiteral("P.DATAE, P.BALCO, P.CODRE, P.FONGRUPO, P.VINGRUPO, P.VINCODIGO, ") +
           (despesa ? condicao::funcao() + QStringLiteral(", ") + condicao::subfuncao() +
                          QStringLiteral(", ") + condicao::categoria()
                    : QStringLiteral("P.CDFUNCAO, P.CDSUBFUNCAO, P.CDCATEC")) +
           QStringLiteral(", P.UG, P.CONTA, P.IE, P.DEBIT, P.CREDI");
}
constexpr int kColunasDiario = 14;

LinhaDiario linhaDe(const QSqlQuery &q, const Sinais &s)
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
    l.funcao = q.value(6).toString().trimmed();
    l.subfuncao = q.value(7).toString().trimmed();
    l.categoria = q.value(8).toString().trimmed();
    l.entidade = q.value(9);
    l.contaBancaria = q.value(10).toString().trimmed();
    l.tipo = q.value(11);
    l.debito = q.value(12);
    l.credito = q.value(13);
    l.centavos = s.debito * (l.debito.isNull() ? 0 : centavosDe(l.debito.toDouble())) +
                 s.credito * (l.credito.isNull() ? 0 : centavosDe(l.credito.toDouble()));
    return l;
}

// " WHERE (cond)" of the group's own condition, so a key condition can follow.
QString ondeDoGrupo(const GrupoGravado &g)
{
    QString t = g.condicao.trimmed();
    if (t.startsWith(QStringLiteral("WHERE"), Qt::CaseInsensitive))
        t = t.mid(5).trimmed();
    return t.isEmpty() ? QStringLiteral(" WHERE 1=1") : QStringLiteral(" WHERE (") + t + QLatin1Char(')');
}

const GrupoGravado &exigeGrupo(const Gravacao &gravacao, const Parcela &p)
{
    const CelulaGravada *c = gravacao.celula(p.id, p.campo);
    if (p.tipo != Parcela::Tipo::Grupo || !c || p.grupo < 0 || p.grupo >= c->grupos.size())
        throw Erro(QStringLiteral("Parcela sem grupo do diário."));
    return c->grupos.at(p.grupo);
}

QString chaveTexto(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("\x01nulo") : v.toString().trimmed();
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
}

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
    return c;
}

LinhasGrupo LinhasDoGrupo(ModuloQuadro &modulo, const Parcela &grupo)
{
    const auto gravacao = exigeGravacao(modulo);
    const GrupoGravado &g = exigeGrupo(*gravacao, grupo);
    QString sql =
        QStringLiteral("SELECT ") + colunasDiario(g.origem) + QLatin1Char(' ') + g.origem + ondeDoGrupo(g);
    for (int i = 0; i < g.chaves.size(); ++i)
        sql += QStringLiteral(" AND (") + g.chaves.at(i) +
               (g.valores.value(i).isNull() ? QStringLiteral(") IS NULL") : QStringLiteral(") = ?"));
    sql += QStringLiteral(" ORDER BY P.DATAE, P.BALCO");
    QSqlQuery q(modulo.conexao());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw data::ErroDaConsulta(q);
    for (const QVariant &v : g.parametros)
        q.addBindValue(v);
    for (int i = 0; i < g.chaves.size(); ++i)
        if (!g.valores.value(i).isNull())
            q.addBindValue(g.valores.value(i));
    if (!q.exec())
        throw data::ErroDaConsulta(q);
    LinhasGrupo r;
    const Sinais s = sinaisDe(g.expressao);
    while (data::ProximaLinha(q)) {
        r.linhas.append(linhaDe(q, s));
        r.centavos += r.linhas.constLast().centavos;
    }
    r.atual = r.centavos == centavosDe(g.bruto);
    return r;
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

    // Journal lines: the groups of one query text read together, each line given to the group
    // whose key values it has.
    QHash<QString, QList<NoComposicao *>> porConsulta;
    QStringList ordem;
    for (NoComposicao *n : std::as_const(grupos)) {
        const GrupoGravado &g = exigeGrupo(*gravacao, n->parcela);
        const QString k = g.origem + QLatin1Char('\x1f') + g.condicao + QLatin1Char('\x1f') + g.expressao +
                          QLatin1Char('\x1f') + g.chaves.join(QLatin1Char('\x1e')) + QLatin1Char('\x1f') +
                          QVariant(g.parametros).toStringList().join(QLatin1Char('\x1e'));
        if (!porConsulta.contains(k))
            ordem.append(k);
        porConsulta[k].append(n);
    }
    bool atual = true;
    for (const QString &k : std::as_const(ordem)) {
        const QList<NoComposicao *> &nos = porConsulta[k];
        if (nos.size() == 1) {
            const LinhasGrupo lg = LinhasDoGrupo(modulo, nos.first()->parcela);
            nos.first()->linhas = lg.linhas;
            atual = atual && lg.atual;
            continue;
        }
        const GrupoGravado &g0 = exigeGrupo(*gravacao, nos.first()->parcela);
        QString sql = QStringLiteral("SELECT ") + colunasDiario(g0.origem);
        for (const QString &c : g0.chaves)
            sql += QStringLiteral(", ") + c;
        sql += QLatin1Char(' ') + g0.origem + ondeDoGrupo(g0) + QStringLiteral(" ORDER BY P.DATAE, P.BALCO");
        QHash<QString, QList<NoComposicao *>> porChave;
        for (NoComposicao *n : nos) {
            const GrupoGravado &g = exigeGrupo(*gravacao, n->parcela);
            QStringList partes;
            for (const QVariant &v : g.valores)
                partes.append(chaveTexto(v));
            porChave[partes.join(QLatin1Char('\x1f'))].append(n);
        }
        QSqlQuery q = data::ExecutaSql(modulo.conexao(), sql, g0.parametros);
        const Sinais s = sinaisDe(g0.expressao);
        while (data::ProximaLinha(q)) {
            QStringList partes;
            for (int i = 0; i < g0.chaves.size(); ++i)
                partes.append(chaveTexto(q.value(kColunasDiario + i)));
            const auto it = porChave.constFind(partes.join(QLatin1Char('\x1f')));
            if (it == porChave.cend())
                continue;
            const LinhaDiario l = linhaDe(q, s);
            // A row read twice under the figure (two terms of one statement row) shows its lines twice.
            for (NoComposicao *n : *it)
                n->linhas.append(l);
        }
        for (NoComposicao *n : nos) {
            qint64 soma = 0;
            for (const LinhaDiario &l : std::as_const(n->linhas))
                soma += l.centavos;
            atual = atual && soma == n->parcela.centavos;
        }
    }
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

// A revenue line: one with a revenue code.
const QString kLinhaDeReceita = QStringLiteral("(P.CODRE IS NOT NULL AND TRIM(P.CODRE) <> '')");

} // namespace

struct Conferencia::Dados
{
    QSqlDatabase conexao;
    QList<GrupoConferencia> grupos;
    QList<DefinicaoGrupo> definicoes;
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

    for (const DefinicaoGrupo &def : std::as_const(d->definicoes)) {
        QSqlQuery q(conexao);
        q.setForwardOnly(true);
        // A revenue line as the statements read it, credit less debit; any other, debit less credit.
        const QString sql =
            QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN ") + kLinhaDeReceita +
            QStringLiteral(" THEN COALESCE(P.CREDI,0) - COALESCE(P.DEBIT,0) ELSE COALESCE(P.DEBIT,0) - "
                           "COALESCE(P.CREDI,0) END) ") +
            condicao::origemDespesa() + QStringLiteral(" WHERE ") + def.onde;
        if (!q.prepare(sql))
            throw data::ErroDaConsulta(q);
        for (const QVariant &v : def.valores)
            q.addBindValue(v);
        if (!q.exec())
            throw data::ErroDaConsulta(q);
        GrupoConferencia g;
        g.codigo = def.codigo;
        g.titulo = def.titulo;
        g.explicacao = def.explicacao;
        g.contadosPorDemonstrativo = !def.codigo.startsWith(QStringLiteral("lancamento-")) &&
                                     !def.codigo.startsWith(QStringLiteral("despesa-")) &&
                                     def.codigo != QStringLiteral("receita-excluida-pelo-tipo");
        if (data::ProximaLinha(q)) {
            g.quantidade = q.value(0).toInt();
            g.centavos = centavosDe(q.value(1).toDouble());
        }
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
    if (grupo < 0 || grupo >= d->definicoes.size())
        throw Erro(QStringLiteral("Grupo de conferência inexistente: %1.").arg(grupo));
    const DefinicaoGrupo &def = d->definicoes.at(grupo);
    const QString origem = condicao::origemDespesa();
    QSqlQuery q(d->conexao);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT ") + colunasDiario(origem) + QLatin1Char(' ') + origem +
                   QStringLiteral(" WHERE ") + def.onde + QStringLiteral(" ORDER BY P.DATAE, P.BALCO")))
        throw data::ErroDaConsulta(q);
    for (const QVariant &v : def.valores)
        q.addBindValue(v);
    if (!q.exec())
        throw data::ErroDaConsulta(q);
    QList<LinhaDiario> r;
    while (data::ProximaLinha(q)) {
        r.append(linhaDe(q, Sinais{}));
        // A revenue line with the sign the statements and the composition give it.
        if (!r.constLast().receita.trimmed().isEmpty())
            r.last().centavos = -r.constLast().centavos;
    }
    return r;
}

} // namespace lumedra::statements
