/*
 * Runs one filter's grouped query at a time and merges each result row into a row table. The
 * SELECT is built by putting the step's amount expression into the shape's "%VALOR%" slot; the
 * in-memory journal is asked first and the database after. Each result row either finds the row an
 * earlier filter wrote, through the step's key fields, and sets or subtracts its amount there, or
 * is appended as a new row of constants, descriptive columns and zeroed amounts. While a recording
 * is active, each written cell also gets the group behind it. Constants and computed fields must
 * be set before executa, since every row copies them.
 */
#include "ConstrutorLinhas.h"

#include "BancoNativo.h"
#include "Conexoes.h"
#include "Execucao.h"
#include "Gravacao.h"
#include "TabelaLinhas.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <cmath>

namespace lumedra::statements {

using dataset::TabelaLinhas;

// The table, shape and period are held by reference, so the caller keeps them alive for as long as
// the builder runs.
ConstrutorLinhas::ConstrutorLinhas(const QSqlDatabase &conexao, TabelaLinhas &tabela,
                                   const FormaQuadro &forma, const PeriodoQuadro &periodo)
    : m_conexao(conexao), m_tabela(tabela), m_forma(forma), m_periodo(periodo)
{}

void ConstrutorLinhas::defineConstantes(const QList<QPair<QString, QVariant>> &constantes)
{
    // Replaces any earlier list; every row written afterwards, title rows included, starts from
    // these pairs.
    m_constantes = constantes;
}

void ConstrutorLinhas::defineCalculado(const QString &campo,
                                       std::function<QVariant(const QSqlRecord &)> calculo)
{
    // Computed fields are written after the result columns, in the order they were defined.
    m_calculados.append({campo, std::move(calculo)});
}

double ConstrutorLinhas::converte(const QVariant &valor, int divisor)
{
    // The NUMERIC(14,2) sum arrives as a double; its cents divided by the unit exactly, rounded once.
    const double bruto = valor.isNull() ? 0.0 : valor.toDouble();
    // A Null sum counts as 0. For example, 1234567.89 with divisor 1000 gives 1234.56789, which is
    // stored as 1234.57.
    return dataset::ArredondaValor(2, dataset::Exato::de(bruto) / divisor);
}

QString ConstrutorLinhas::sql(const PassoFiltro &passo, const QString &filtro) const
{
    // Every "%VALOR%" is replaced, and the alias is quoted so that executa can read the amount
    // back by passo.alias.
    QString selecao = m_forma.selecao;
    selecao.replace(QStringLiteral("%VALOR%"),
                    passo.expressao + QStringLiteral(" AS \"") + passo.alias + QStringLiteral("\""));
    // Clause order is SELECT, FROM, filter, GROUP BY, ORDER BY, so the filter must be a WHERE text
    // (as condicao::onde builds) or empty.
    return QStringLiteral("SELECT ") + selecao + QLatin1Char(' ') + m_forma.origem + QLatin1Char(' ') +
           filtro + QLatin1Char(' ') + m_forma.agrupamento + QLatin1Char(' ') + m_forma.ordenacao;
}

QVariant ConstrutorLinhas::valorDescritivo(const QString &campo, const QVariant &valor) const
{
    // A present value passes unchanged. A Null becomes "" only for a text field not listed in
    // mantemNulo, and only when the shape asks for it; any other Null stays Null.
    if (!valor.isNull())
        return valor;
    if (m_forma.nuloComoTextoVazio && !m_forma.mantemNulo.contains(campo) &&
        m_tabela.campos().at(m_tabela.indiceCampo(campo)).tipo == dataset::TipoCampo::Texto)
        return QStringLiteral("");
    return QVariant();
}

void ConstrutorLinhas::linhaTitulo()
{
    // Only the constants are written, so every other field keeps a new row's default.
    m_tabela.anexa();
    for (const auto &[campo, valor] : m_constantes)
        m_tabela.defineValor(campo, valor);
    m_tabela.grava();
}

namespace {

// A sum of stored amounts held to its cents, however the engine handed it over (a double from memory).
double emCentavos(double v)
{
    // Rounds half away from zero to two places; for example, 0.30000000000000004 becomes 30 cents,
    // that is 0.3.
    return double(std::llround(v * 100.0)) / 100.0;
}

// The items of a SELECT list, split at the commas outside parentheses and quotes.
QStringList itensSelecao(const QString &selecao)
{
    // A quote opens until the same quote character comes back, so a doubled quote closes and
    // reopens it and its commas stay inside. For example, "A, COALESCE(B,C) AS \"X, Y\"" gives two
    // items.
    QStringList itens;
    int nivel = 0;
    QChar aspa;
    QString atual;
    for (const QChar c : selecao) {
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == u'\'' || c == u'"') {
            aspa = c;
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            --nivel;
        } else if (c == u',' && nivel == 0) {
            itens.append(atual.trimmed());
            atual.clear();
            continue;
        }
        atual += c;
    }
    // A trailing empty item is dropped; empty items between commas are kept.
    if (!atual.trimmed().isEmpty())
        itens.append(atual.trimmed());
    return itens;
}

QString semApelido(const QString &item)
{
    // Only an alias at the very end is removed, quoted or a single word: "P.FICHA AS F" becomes
    // "P.FICHA", and an item without AS is left unchanged.
    static const QRegularExpression apelido(QStringLiteral("\\s+AS\\s+(\"[^\"]*\"|\\w+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString e = item;
    e.remove(apelido);
    return e.trimmed();
}

} // namespace

ConstrutorLinhas::Agrupamento ConstrutorLinhas::agrupamento(const PassoFiltro &passo) const
{
    // The group's key: the GROUP BY items, each a position in the SELECT list or an expression of it.
    Agrupamento a;
    QString selecao = m_forma.selecao;
    selecao.replace(QStringLiteral("%VALOR%"),
                    passo.expressao + QStringLiteral(" AS \"") + passo.alias + QStringLiteral("\""));
    const QStringList itens = itensSelecao(selecao);
    QStringList expressoes;
    for (const QString &i : itens)
        expressoes.append(semApelido(i));
    // The eight characters of "GROUP BY" are cut; the space left over is trimmed by itensSelecao.
    // An empty GROUP BY gives an empty key.
    QString grupo = m_forma.agrupamento.trimmed();
    if (grupo.startsWith(QStringLiteral("GROUP BY"), Qt::CaseInsensitive))
        grupo = grupo.mid(8);
    for (const QString &parte : itensSelecao(grupo)) {
        bool numero = false;
        // "2" means the second SELECT item (index 1); any other text must equal an alias-free
        // SELECT expression exactly.
        const int posicao = parte.toInt(&numero);
        const int indice = numero ? posicao - 1 : int(expressoes.indexOf(parte));
        // An item that matches neither way is skipped, so the key may hold fewer columns than the
        // GROUP BY.
        if (indice < 0 || indice >= expressoes.size())
            continue;
        a.expressoes.append(expressoes.at(indice));
        a.colunas.append(indice);
    }
    return a;
}

void ConstrutorLinhas::executa(const PassoFiltro &passo, const QString &filtro)
{
    // The row builder records what it writes itself: the group behind each amount.
    dataset::Gravacao *gravacao = dataset::Gravacao::ativa();
    const dataset::Gravacao::Suspensao suspensao;
    // The key is worked out only while a recording is active.
    const Agrupamento grupos = gravacao ? agrupamento(passo) : Agrupamento();
    const QString texto = sql(passo, filtro);
    // The run's journal in memory answers first; what it does not understand goes to the database.
    std::optional<QList<QSqlRecord>> registros = diario::Execucao::tenta(m_conexao, texto);
    if (!registros)
        registros = data::LinhasConsulta(m_conexao, texto);

    for (const QSqlRecord &registro : *registros) {

        // The row as it would be appended: constants, then the descriptive columns of the result.
        QList<QPair<QString, QVariant>> descricao = m_constantes;
        for (const auto &[campo, coluna] : m_forma.colunas)
            descricao.append({campo, valorDescritivo(campo, registro.value(coluna))});
        for (const auto &[campo, calculo] : m_calculados)
            descricao.append({campo, valorDescritivo(campo, calculo(registro))});

        // The amount is read by its alias. valorBruto keeps the undivided figure for the
        // complement and the record.
        const QVariant bruto = registro.value(passo.alias);
        const double quantia = converte(bruto, m_periodo.DivisorUnidade);
        const double valorBruto = bruto.isNull() ? 0.0 : bruto.toDouble();

        bool achou = false;
        if (!passo.chave.isEmpty()) {
            QVariantList valores;
            // For each key field, the last pair with that name wins, so a computed field overrides
            // a result column and a result column overrides a constant. A key field found nowhere
            // is looked up as Null.
            for (const QString &campo : passo.chave) {
                QVariant v;
                for (const auto &[nome, valor] : descricao) {
                    if (nome == campo)
                        v = valor;
                }
                valores.append(v);
            }
            // Finding a row makes it the current one, so the writes below land in it.
            achou = m_tabela.localiza(passo.chave, valores);
        }

        if (achou) {
            // Every amount written into a row is held to cents, the difference of two of them too.
            const double atual =
                passo.efeito == PassoFiltro::Subtrai
                    ? dataset::ArredondaValor(2, dataset::Exato::de(m_tabela.valorReal(passo.coluna)) -
                                                     dataset::Exato::de(quantia))
                    : quantia;
            m_tabela.defineValor(passo.coluna, atual);
        } else {
            m_tabela.anexa();
            for (const auto &[campo, valor] : descricao)
                m_tabela.defineValor(campo, valor);
            // Every amount column is zeroed first, and only then is this step's column written, so
            // the step's amount is never overwritten by the zeroing.
            for (const QString &coluna : m_forma.colunasValor)
                m_tabela.defineValor(coluna, 0.0);
            // A deduction with no row yet shows its own amount, not its negative.
            m_tabela.defineValor(passo.coluna, quantia);
        }
        // Runs before grava, so whatever the complement writes goes into the same row.
        if (passo.complemento)
            passo.complemento(m_tabela, valorBruto, !achou);
        m_tabela.grava();
        if (gravacao) {
            // Fields in order: source, filter, amount expression, key expressions, key values
            // (filled below), raw amount in cents, sign +1, no parameters.
            dataset::GrupoGravado g{m_forma.origem,
                                    filtro,
                                    passo.expressao,
                                    grupos.expressoes,
                                    {},
                                    emCentavos(valorBruto),
                                    1,
                                    {}};
            // The key values are read by position from the result row, matching the columns of
            // agrupamento.
            for (int c : grupos.colunas)
                g.valores.append(registro.value(c));
            dataset::CelulaGravada &celula = gravacao->celula(m_tabela.garanteOrigemAtual(), passo.coluna);
            // Terms are cleared and the formula flag is reset, so the cell is described by its
            // groups alone.
            celula.termos.clear();
            celula.formula = false;
            if (achou && passo.efeito == PassoFiltro::Subtrai) {
                // A deduction keeps the groups already in the cell and adds its own with sign -1,
                // matching the subtracted amount.
                g.sinal = -1;
                celula.grupos.append(g);
            } else {
                // A later group found the row an earlier one wrote: its amount takes the cell's place.
                if (achou)
                    celula.substituidos += celula.grupos;
                celula.grupos = {g};
            }
        }
    }
}

// Without an active recording only the converted amount is returned.
dataset::Quantia GravaConsulta(const QString &descricao, const QString &expressao, const QString &sql,
                               const QVariantList &parametros, double bruto, int divisor)
{
    const double quantia = ConstrutorLinhas::converte(bruto, divisor);
    dataset::Gravacao *g = dataset::Gravacao::ativa();
    if (!g)
        return dataset::Quantia::de(quantia);
    // The text is split at the first " WHERE ", in any case. For example, "FROM X P WHERE P.A = ?"
    // gives source "FROM X P" and filter " WHERE P.A = ?"; with no WHERE the whole text is the
    // source and the filter is empty.
    const int onde = int(sql.indexOf(QStringLiteral(" WHERE "), 0, Qt::CaseInsensitive));
    dataset::GrupoGravado grupo{onde < 0 ? sql.trimmed() : sql.left(onde).trimmed(),
                                onde < 0 ? QString() : sql.mid(onde),
                                expressao,
                                {},
                                {},
                                emCentavos(bruto),
                                1,
                                parametros};
    // Each call creates a node of its own, whose single VALOR cell holds this one group and the
    // amount read.
    const qint64 id = g->novoNo(QString(), descricao);
    g->celula(id, QStringLiteral("VALOR")).grupos = {grupo};
    g->leu(id, QStringLiteral("VALOR"), quantia);
    return dataset::Quantia::lida(quantia, id, QStringLiteral("VALOR"));
}

} // namespace lumedra::statements
