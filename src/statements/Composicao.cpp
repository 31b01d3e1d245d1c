#include "Composicao.h"

#include "Condicoes.h"
#include "Conexoes.h"
#include "ConstrutorLinhas.h"
#include "Erro.h"
#include "Gravacao.h"
#include "ModuloQuadro.h"
#include "NomesReceita.h"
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

// A statement's WHERE text in words: accounts, revenue codes, the cut-off, the entry kind. Every
// figure's composition names its rules, so the patterns are compiled once and each text put in
// words once.
QString emPalavras(const QString &condicao)
{
    static QHash<QString, QString> feitas;
    if (const auto it = feitas.constFind(condicao); it != feitas.cend())
        return *it;
    QString t = condicao.trimmed();
    if (t.startsWith(QStringLiteral("WHERE"), Qt::CaseInsensitive))
        t = t.mid(5).trimmed();
    struct Troca
    {
        const char *padrao;
        QString por;
    };
    const Troca trocas[] = {
        {"COALESCE\\(P\\.CDFUNCAO,\\s*D\\.FUNCAO,[^)]*\\)\\)", QStringLiteral("função")},
        {"COALESCE\\(P\\.CDSUBFUNCAO,\\s*D\\.SUBFUNCAO,[^)]*\\)\\)", QStringLiteral("subfunção")},
        {"COALESCE\\(P\\.CDCATEC,\\s*E\\.CATEC,\\s*D\\.CATEC,\\s*E\\.CATEC_ANT\\)",
         QStringLiteral("categoria")},
        // The link of the line, or of its bank account (C) where the line has none, and the other
        // way round; '000' standing for neither.
        {"COALESCE\\(P\\.(VINGRUPO|VINCODIGO),\\s*C\\.\\1(,\\s*'000')?\\)",
         QStringLiteral("P.\\1 (ou o da conta bancária)")},
        {"COALESCE\\(C\\.(VINGRUPO|VINCODIGO),\\s*P\\.\\1(,\\s*'000')?\\)",
         QStringLiteral("C.\\1 (ou o do lançamento)")},
        {"COALESCE\\(P\\.(VINGRUPO|VINCODIGO),\\s*'000'\\)", QStringLiteral("P.\\1")},
        {"C\\.VINGRUPO\\b", QStringLiteral("grupo de vínculo da conta bancária")},
        {"C\\.VINCODIGO\\b", QStringLiteral("código de vínculo da conta bancária")},
        {"\\(?P\\.DATAE\\s*<=\\s*'(\\d\\d)\\.(\\d\\d)\\.(\\d{4})'\\)?",
         QStringLiteral("lançamentos até \\1/\\2/\\3")},
        {"P\\.BALCO\\s+NOT\\s+LIKE\\s+'([^']*)'", QStringLiteral("conta fora de \\1")},
        {"NOT\\s+P\\.BALCO\\s+LIKE\\s+'([^']*)'", QStringLiteral("conta fora de \\1")},
        {"P\\.BALCO\\s+LIKE\\s+'([^']*)'", QStringLiteral("conta \\1")},
        {"P\\.CODRE\\s+NOT\\s+LIKE\\s+'([^']*)'", QStringLiteral("receita fora de \\1")},
        {"P\\.CODRE\\s+LIKE\\s+'([^']*)'", QStringLiteral("receitas \\1")},
        {"P\\.IE\\b", QStringLiteral("IE")},
        {"P\\.VINGRUPO\\b", QStringLiteral("grupo de vínculo")},
        {"P\\.VINCODIGO\\b", QStringLiteral("código de vínculo")},
        {"P\\.FONGRUPO\\b", QStringLiteral("fonte")},
        {"D\\.MODALIDADE\\b", QStringLiteral("modalidade")},
        {"<=", QStringLiteral("≤")},
        {">=", QStringLiteral("≥")},
        {"<>", QStringLiteral("≠")},
        {"\\s+AND\\s+", QStringLiteral(", ")},
        {"\\s+OR\\s+", QStringLiteral(" ou ")},
        // What is left of the query's words, in the user's: no English in a rule shown to them.
        {"\\bIS\\s+NOT\\s+NULL\\b", QStringLiteral("preenchido")},
        {"\\bIS\\s+NULL\\b", QStringLiteral("vazio")},
        {"\\bNOT\\s+LIKE\\b", QStringLiteral("fora de")},
        {"\\bNOT\\s+IN\\b", QStringLiteral("fora de")},
        {"\\bNOT\\s+", QStringLiteral("não ")},
        {"\\bIN\\s*\\(", QStringLiteral("em (")},
        {"\\bLIKE\\b", QStringLiteral("como")},
        {"\\s+", QStringLiteral(" ")},
    };
    static const std::vector<std::pair<QRegularExpression, QString>> compiladas = [&trocas] {
        std::vector<std::pair<QRegularExpression, QString>> r;
        for (const Troca &tr : trocas)
            r.emplace_back(
                QRegularExpression(QLatin1String(tr.padrao), QRegularExpression::CaseInsensitiveOption),
                tr.por);
        return r;
    }();
    for (const auto &[padrao, por] : compiladas)
        t.replace(padrao, por);
    return *feitas.insert(condicao, t.trimmed());
}

// A key expression named briefly.
QString nomeChave(const QString &expressao)
{
    if (expressao == condicao::funcao())
        return QStringLiteral("função");
    if (expressao == condicao::subfuncao())
        return QStringLiteral("subfunção");
    if (expressao == condicao::categoria())
        return QStringLiteral("categoria");
    // A column by its name; an expression (a link read with a default) in words.
    if (expressao.contains(QLatin1Char('(')))
        return emPalavras(expressao);
    const int ponto = int(expressao.lastIndexOf(QLatin1Char('.')));
    return ponto >= 0 ? expressao.mid(ponto + 1) : expressao;
}

QString chaveEmPalavras(const GrupoGravado &g)
{
    QStringList partes;
    for (int i = 0; i < g.chaves.size(); ++i) {
        const QVariant v = g.valores.value(i);
        partes.append(nomeChave(g.chaves.at(i)) + QStringLiteral(" = ") +
                      (v.isNull() ? QStringLiteral("(nulo)") : v.toString().trimmed()));
    }
    return partes.join(QStringLiteral(" · "));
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

Composicao compoe(const Gravacao &gravacao, qint64 id, const QString &campo, const QVariant &valor,
                  int divisor, int profundidade = 0);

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
            p.descricao = chaveEmPalavras(g);
            p.regra = emPalavras(g.condicao);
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
        c.arredondamento = ArredondaValor(6, c.total - c.totalReais / divisor);
        c.diferenca = std::isnan(figura) ? 0 : ArredondaValor(2, figura - c.total);
        return c;
    }

    // Rows of statement tables: a formula row's terms, or the computation a composite statement
    // recorded when it wrote the figure.
    c.composta = true;
    c.regra = celula->regra;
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
    if (percentual) {
        dataset::Quantia denominador;
        for (const TermoGravado &t : celula->denominador) {
            c.parcelas.append(parcelaDe(gravacao, t, 0, QStringLiteral("denominador")));
            denominador = t.fator < 0 ? denominador - dataset::Quantia::de(t.valor)
                                      : denominador + dataset::Quantia::de(t.valor);
        }
        c.numerador = soma.real();
        c.denominador = denominador.real();
        // A total of 0 divides nothing: the statement leaves the share empty (or 0).
        c.total = denominador.real() != 0 ? ArredondaValor(2, Exato(soma) / Exato(denominador) * 100) : 0;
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
    c.total = porcento == 100 ? ArredondaValor(2, soma)
                              : ArredondaValor(2, Exato(soma) * Exato::de(porcento) / 100);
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
    l.conta = q.value(1).toString().trimmed();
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
    if (tipo != dataset::TipoCampo::Real &&
        !(tipo == dataset::TipoCampo::Texto && !valor.isNull() && dataset::QuantiaDeTexto(valor.toString())))
        throw Erro(QStringLiteral("O campo %1 da linha %2 da tabela %3 não é um valor.")
                       .arg(campo)
                       .arg(linha + 1)
                       .arg(t.nome()));
    Composicao c = compoe(*gravacao, t.origemEm(linha), campo, valor, modulo.divisor());
    c.quadro = modulo.quadro();
    c.tabela = t.nome();
    c.linha = linha;
    return c;
}

Composicao ComposicaoDe(ModuloQuadro &modulo, const Parcela &parcela)
{
    const auto gravacao = exigeGravacao(modulo);
    if (parcela.tipo != Parcela::Tipo::LinhaQuadro || !gravacao->linha(parcela.id))
        throw Erro(QStringLiteral("A parcela não é uma linha de demonstrativo."));
    return compoe(*gravacao, parcela.id, parcela.campo, parcela.valor, modulo.divisor());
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
    c.titulo = QStringLiteral("Total das linhas %1 a %2 impresso pelo relatório").arg(inicio + 1).arg(fim);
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
    Q_UNUSED(inicio);
    d->conexao = conexao;
    const QString corte = PeriodoQuadro::dataSQL(fim);
    const QString diaSeguinte = PeriodoQuadro::dataSQL(fim.addDays(1));
    const QString ate = QStringLiteral("(P.DATAE <= ") + corte + QLatin1Char(')');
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

    d->definicoes = {
        {QStringLiteral("despesa-funcao-12-fora-do-quadro-3"),
         QStringLiteral("Despesas da função 12 fora de todo grupo do Quadro 3"),
         QStringLiteral("Lançamentos de dotação e execução da função 12 (Educação) que o Quadro 3 não conta: "
                        "subfunção fora das típicas e atípicas, IE 34 ou vínculo fora dos grupos 2xx e 312."),
         QStringLiteral("(") + funcao + QStringLiteral(" = 12) AND (") + orcamento + QStringLiteral(" OR ") +
             execucao + QStringLiteral(") AND ") + ate + QStringLiteral(" AND (") + contadaQ3 +
             QStringLiteral(") IS NOT TRUE"),
         {}},
        {QStringLiteral("receita-excluida-pelo-tipo"),
         QStringLiteral("Receitas excluídas pelo tipo de lançamento (IE)"),
         QStringLiteral("Lançamentos até o fim do período nos códigos de receita que os demonstrativos leem, "
                        "com IE acima de 32 ou sem IE: nenhum demonstrativo os soma."),
         receitasLidas + QStringLiteral(" AND ") + ate + QStringLiteral(" AND (P.IE > 32 OR P.IE IS NULL)"),
         codigosLidos},
        {QStringLiteral("receita-apos-meia-noite"),
         QStringLiteral("Receitas lançadas depois da meia-noite do último dia"),
         QStringLiteral(
             "Os demonstrativos cortam no primeiro instante do último dia do período: um lançamento "
             "com hora nesse dia fica de fora."),
         receitasLidas + QStringLiteral(" AND P.DATAE > ") + corte + QStringLiteral(" AND P.DATAE < ") +
             diaSeguinte,
         codigosLidos},
        {QStringLiteral("sem-conta-bancaria"),
         QStringLiteral("Lançamentos sem conta bancária"),
         QStringLiteral(
             "Movimento das contas de disponibilidades sem conta bancária depois do complemento: o "
             "Quadro 4 os mostra sem banco."),
         QStringLiteral(
             "(P.BALCO LIKE '1111%' OR P.BALCO LIKE '8211%') AND (P.CONTA IS NULL OR TRIM(P.CONTA) = "
             "'') AND P.DATAE < ") +
             diaSeguinte,
         {}},
        {QStringLiteral("valor-nulo"),
         QStringLiteral("Lançamentos com valor nulo"),
         QStringLiteral("Débito ou crédito nulo: os demonstrativos o contam como 0."),
         QStringLiteral("(P.DEBIT IS NULL OR P.CREDI IS NULL) AND P.DATAE < ") + diaSeguinte,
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
        DefinicaoGrupo g{
            QStringLiteral("receita-sem-nome"),
            QStringLiteral("Códigos de receita sem nome"),
            QStringLiteral("Códigos de receita do diário sem nome no cadastro de receitas (RECTAB): "
                           "os Quadros 1 e 2 os mostram sem descrição."),
            {},
            semNome};
        g.onde = emLista(QStringLiteral("P.CODRE"), semNome.size()) + QStringLiteral(" AND P.DATAE < ") +
                 diaSeguinte;
        d->definicoes.append(g);
    }

    for (const DefinicaoGrupo &def : std::as_const(d->definicoes)) {
        QSqlQuery q(conexao);
        q.setForwardOnly(true);
        const QString sql =
            QStringLiteral("SELECT COUNT(*), SUM(COALESCE(P.DEBIT,0)), SUM(COALESCE(P.CREDI,0)) ") +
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
        if (data::ProximaLinha(q)) {
            g.quantidade = q.value(0).toInt();
            g.centavos = centavosDe(q.value(1).toDouble()) - centavosDe(q.value(2).toDouble());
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
    while (data::ProximaLinha(q))
        r.append(linhaDe(q, Sinais{}));
    return r;
}

} // namespace lumedra::statements
