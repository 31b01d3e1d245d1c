/*
 * Keeps, per thread, the recording that statement code reports into, and turns those reports into
 * per-row, per-field cells of recorded terms. Escopo makes a recording active, Suspensao mutes it,
 * and Contexto relabels the rows created meanwhile. Rows are nodes in a deque, and a node's id is
 * its index. The table reports reads with leu, which gathers them into a batch. The next escreveu
 * turns that batch into a cell's terms, and calculou instead builds the terms from the computation
 * itself. The first read after a write starts a new batch.
 */
#include "Gravacao.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace lumedra::dataset {

namespace {

// thread_local, so each thread has its own active recording; scopes on one thread nest and restore
// in reverse order.
thread_local Gravacao *g_ativa = nullptr;

} // namespace

Gravacao *Gravacao::ativa()
{
    return g_ativa;
}

Gravacao::Escopo::Escopo(Gravacao *g) : m_anterior(g_ativa)
{
    g_ativa = g;
}

Gravacao::Escopo::~Escopo()
{
    g_ativa = m_anterior;
}

Gravacao::Suspensao::Suspensao()
{
    if (g_ativa)
        ++g_ativa->m_suspensao;
}

Gravacao::Suspensao::~Suspensao()
{
    if (g_ativa)
        --g_ativa->m_suspensao;
}

// The recording is captured here, so the destructor restores the same one even if another becomes
// active meanwhile.
Gravacao::Contexto::Contexto(const QString &quadro, const QString &tabela) : m_gravacao(g_ativa)
{
    if (!m_gravacao)
        return;
    m_quadro = m_gravacao->quadroAtual;
    m_tabela = m_gravacao->tabelaAtual;
    m_gravacao->quadroAtual = quadro;
    m_gravacao->tabelaAtual = tabela;
}

Gravacao::Contexto::~Contexto()
{
    if (!m_gravacao)
        return;
    m_gravacao->quadroAtual = m_quadro;
    m_gravacao->tabelaAtual = m_tabela;
}

qint64 Gravacao::novoNo(const QString &tabela, const QString &descricao)
{
    LinhaGravada l;
    l.quadro = quadroAtual;
    // An empty tabelaAtual means the row keeps the name of the table that asked for it.
    l.tabela = tabelaAtual.isEmpty() ? tabela : tabelaAtual;
    l.descricao = descricao;
    m_linhas.push_back(std::move(l));
    // The id is the deque index; push_back on a deque keeps references to earlier nodes valid.
    return qint64(m_linhas.size()) - 1;
}

const LinhaGravada *Gravacao::linha(qint64 id) const
{
    return id >= 0 && id < qint64(m_linhas.size()) ? &m_linhas[size_t(id)] : nullptr;
}

LinhaGravada *Gravacao::linha(qint64 id)
{
    return id >= 0 && id < qint64(m_linhas.size()) ? &m_linhas[size_t(id)] : nullptr;
}

CelulaGravada &Gravacao::celula(qint64 id, const QString &campo)
{
    // at() throws for an unknown id, and operator[] creates an empty cell on first use; field
    // names are upper-cased, so "valor" and "VALOR" are one cell.
    return m_linhas.at(size_t(id)).celulas[campo.toUpper()];
}

const CelulaGravada *Gravacao::celula(qint64 id, const QString &campo) const
{
    const LinhaGravada *l = linha(id);
    if (!l)
        return nullptr;
    const auto it = l->celulas.constFind(campo.toUpper());
    return it == l->celulas.cend() ? nullptr : &*it;
}

void Gravacao::leu(qint64 linha, const QString &campo, double valor, bool continua)
{
    // While any Suspensao lives, reads and writes leave no trace.
    if (m_suspensao > 0)
        return;
    // The first read after figures were written begins the reads of the next figures.
    if (m_loteUsado) {
        m_lote.clear();
        m_loteUsado = false;
    }
    // Only a read that does not continue takes a new number, so a filter sum's rows share one:
    // leu(a),leu(b,true),leu(c) give 1,1,2.
    if (!continua)
        ++m_leituras;
    m_lote.append({linha, campo.toUpper(), valor, std::numeric_limits<double>::quiet_NaN(), m_leituras});
}

void Gravacao::escreveu(qint64 linha, const QString &campo, double)
{
    if (m_suspensao > 0)
        return;
    // Several figures written one after another all take the same batch; only the next leu clears
    // it.
    m_loteUsado = true;
    CelulaGravada &c = celula(linha, campo);
    const QString nome = campo.toUpper();
    QList<TermoGravado> termos;
    for (const TermoGravado &t : std::as_const(m_lote)) {
        // A figure that adds to itself (a running total) keeps what it was made of before.
        if (t.linha == linha && t.campo == nome) {
            for (TermoGravado antigo : std::as_const(c.termos)) {
                // Earlier terms are marked with a negative read number, so 0 becomes -1 and 3
                // becomes -4, apart from any current read.
                antigo.leitura = -1 - qAbs(antigo.leitura);
                termos.append(antigo);
            }
        } else
            termos.append(t);
    }
    c.grupos.clear();
    c.substituidos.clear();
    c.termos = termos;
    c.formula = false;
    c.calculada = false;
    c.denominador.clear();
    c.regra.clear();
}

QList<TermoGravado> Gravacao::termosDe(const Quantia &q, qint64 linha, const QString &campo)
{
    QList<TermoGravado> r;
    const QString nome = campo.toUpper();
    for (const TermoQuantia &t : q.termos()) {
        // A figure that adds to itself (a running total) is made of what it was made of before.
        if (t.linha == linha && t.campo == nome) {
            // as_const picks the const overload, which finds without creating a cell; if the
            // earlier figure was not calculated, the self term is dropped.
            if (const CelulaGravada *antes = std::as_const(*this).celula(linha, nome);
                antes && antes->calculada)
                for (TermoGravado a : antes->termos) {
                    a.fator *= t.sinal;
                    r.append(a);
                }
            continue;
        }
        r.append({t.linha, t.campo, t.valor, double(t.sinal), 0});
    }
    return r;
}

void Gravacao::calculou(qint64 linha, const QString &campo, const Calculo &calculo)
{
    if (m_suspensao > 0)
        return;
    m_loteUsado = true;
    const QString nome = campo.toUpper();
    QList<TermoGravado> termos = termosDe(calculo.parcelas, linha, nome);
    QList<TermoGravado> denominador;
    if (calculo.forma == Calculo::Forma::Percentual) {
        denominador = termosDe(calculo.denominador, linha, nome);
        // A total of several rows is one node, described, opening its own composition: the rows
        // of every percentage of the same total are not repeated under each of them.
        if (denominador.size() > 1) {
            QString chave;
            // The key is made from the terms in order: (3,VALOR,1),(7,VALOR,-1) gives
            // "3VALOR1;7VALOR-1;", so the same total maps to one node.
            for (const TermoGravado &t : std::as_const(denominador))
                chave += QString::number(t.linha) + t.campo + QString::number(t.fator) + QLatin1Char(';');
            auto it = m_totais.constFind(chave);
            if (it == m_totais.cend()) {
                const qint64 no = novoNo(QString(), calculo.nomeDenominador.isEmpty()
                                                        ? QStringLiteral("Total de referência do percentual")
                                                        : calculo.nomeDenominador);
                CelulaGravada &t = this->celula(no, QStringLiteral("VALOR"));
                t.termos = denominador;
                t.calculada = true;
                t.formula = true;
                t.regra = QStringLiteral("Soma das linhas que formam o total");
                it = m_totais.insert(chave, no);
            }
            // The percentage now divides by that single node, with the total's value and factor 1.
            denominador = {{*it, QStringLiteral("VALOR"), calculo.denominador.real(), 1, 0}};
        }
    }
    CelulaGravada &c = celula(linha, nome);
    c.grupos.clear();
    c.substituidos.clear();
    c.termos = termos;
    c.denominador = denominador;
    c.formula = true;
    c.calculada = true;
    c.forma = calculo.forma;
    c.porcento = calculo.porcento;
    c.regra = calculo.regra;
}

std::optional<double> QuantiaDeTexto(const QString &texto)
{
    // A percentage ("37,97 %") is a figure too.
    static const QRegularExpression forma(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})*|\\d+),\\d{2}( ?%)?$"));
    QString t = texto.trimmed();
    // The whole text, sign included, must match before the "%" is cut, and the rest is checked
    // again.
    if (t.endsWith(QLatin1Char('%')) && forma.match(t).hasMatch())
        t = t.chopped(1).trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    QString n = t;
    n.remove(QLatin1Char('.'));
    // "1.234,56" loses its dots and gets a point for the comma: 1234.56.
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace lumedra::dataset
