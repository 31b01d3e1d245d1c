/*
 * Runs a restricted SQL aggregate query over the journal tables held in memory, giving the rows
 * and types the database would give or throwing NaoEntendido for anything it cannot reproduce.
 * executa parses the text, registers each table under an alias in a Resolucao and types every tree
 * with tipa, which writes the column positions, types, scales and SUM numbers onto the nodes
 * themselves. juncoes then builds, and caches per FROM and JOIN text, a flat list of row-number
 * tuples, one entry per alias. Expressao reads those tuples and node annotations to filter by
 * WHERE, form groups and accumulate sums; the groups are sorted, evaluated into select values and
 * converted to QSqlRecord. Typing must therefore come before any evaluation.
 */
#include "Avaliador.h"

#include <QSqlField>

#include <algorithm>

namespace lumedra::diario {

namespace {

// Only plain integers and decimals count; a journal amount (Quantia) is not a number here because
// it may only be read inside SUM.
bool numerico(Tipo t)
{
    return t == Tipo::Inteiro || t == Tipo::Decimal;
}

// Each refusal carries the node's position, so the error points at the offending place in the
// query text.
[[noreturn]] void falha(const No &no, const QString &motivo)
{
    throw NaoEntendido(motivo, no.posicao);
}

} // namespace

// The query's tables in alias order (FROM first, then each join) and the sums it computes.
struct Avaliador::Resolucao
{
    // An alias defaults to the table name in upper case; each must be distinct.
    QStringList aliases;
    // Parallel to aliases: the index here is the refTabela written on column nodes and the slot in
    // each row tuple.
    std::vector<const TabelaMemoria *> tabelas;
    // A look-up joined by the read: its columns are the journal's, named "tabela.coluna".
    QStringList prefixos;

    void resolve(const No &no, int limite) const;
    void tipa(const No &no, int limite, bool dentroDeSoma, std::vector<const No *> &somasEncontradas,
              const No *pai = nullptr) const;
};

// Only the first limite tables are searched, so a join's ON sees only the tables up to and
// including its own. With an alias only that table matches; without one, each table holding the
// column matches and a second match is ambiguous. Example: an unqualified CONTA present in two
// tables fails as ambiguous.
void Avaliador::Resolucao::resolve(const No &no, int limite) const
{
    int achada = -1;
    for (int i = 0; i < limite; ++i) {
        if (!no.alias.isEmpty() && aliases.at(i) != no.alias)
            continue;
        // For a pre-joined look-up, table i is the journal itself and the column is looked up
        // under its prefixed name.
        if (no.alias.isEmpty() && tabelas[i]->indice(prefixos.at(i) + no.nome) < 0)
            continue;
        if (achada >= 0)
            falha(no, QStringLiteral("coluna %1 ambígua").arg(no.nome));
        achada = i;
    }
    if (achada < 0)
        falha(no, QStringLiteral("coluna %1 fora das tabelas em memória").arg(no.canonico()));
    // Looked up again because a qualified name skips the existence check above, so a column the
    // alias's table lacks gets its own message here.
    const int coluna = tabelas[achada]->indice(prefixos.at(achada) + no.nome);
    if (coluna < 0)
        falha(no, QStringLiteral("coluna %1 não lida para a memória").arg(no.canonico()));
    no.refTabela = achada;
    no.refColuna = coluna;
    no.tipoResolvido = tabelas[achada]->colunas[coluna].tipo;
    no.escalaResolvida = tabelas[achada]->colunas[coluna].escala;
}

// Static types as the database derives them; what it would refuse or what is not understood throws.
void Avaliador::Resolucao::tipa(const No &no, int limite, bool dentroDeSoma,
                                std::vector<const No *> &somasEncontradas, const No *pai) const
{
    // Children are typed first so each case below can read their resolved types; being under a SUM
    // passes down to every descendant.
    for (const auto &f : no.filhos)
        tipa(*f, limite, dentroDeSoma || no.tipo == No::Soma, somasEncontradas, &no);
    auto tipoFilho = [&](size_t i) {
        return no.filhos[i]->tipoResolvido;
    };
    auto exigeLogico = [&]() {
        for (const auto &f : no.filhos) {
            if (f->tipoResolvido != Tipo::Logico)
                falha(*f, QStringLiteral("condição esperada"));
        }
    };
    auto exigeValor = [&]() {
        for (const auto &f : no.filhos) {
            if (f->tipoResolvido == Tipo::Logico || f->tipoResolvido == Tipo::Quantia)
                falha(*f, QStringLiteral("valor esperado"));
        }
    };
    // Defaults for nodes that set neither; the cases below overwrite them where they apply.
    no.escalaResolvida = 0;
    no.textoVariavel = false;
    switch (no.tipo) {
    case No::Coluna:
        resolve(no, limite);
        // A text column with no fixed size is variable-length; a fixed-size one behaves as CHAR
        // and is padded.
        no.textoVariavel =
            no.tipoResolvido == Tipo::Texto && tabelas[no.refTabela]->colunas[no.refColuna].tamanhoFixo == 0;
        if (no.tipoResolvido == Tipo::Quantia && !dentroDeSoma)
            falha(no, QStringLiteral("quantia lida fora de SUM"));
        if (no.tipoResolvido == Tipo::Decimal || no.tipoResolvido == Tipo::Logico)
            falha(no, QStringLiteral("tipo de coluna não tratado"));
        // A column with cut-offs holds, per line, only where its date falls among the cut-off days
        // it was read at, so no other comparison can be answered; comparaCorte uses this shape.
        if (!tabelas[no.refTabela]->colunas[no.refColuna].cortes.empty()) {
            // Held as its side of the cut-off: only "coluna <= dia" and "coluna > dia".
            const bool permitido = pai && pai->tipo == No::Comparacao && pai->filhos[0].get() == &no &&
                                   pai->filhos[1]->tipo == No::Texto && (pai->op == u"<=" || pai->op == u">");
            if (!permitido)
                falha(no, QStringLiteral("data do lançamento fora de \"<=\" ou \">\" com um dia"));
        }
        return;
    case No::Texto:
        no.tipoResolvido = Tipo::Texto;
        return;
    case No::Numero:
        // A literal with digits after the point is a decimal of that scale; otherwise an integer.
        no.tipoResolvido = no.escala > 0 ? Tipo::Decimal : Tipo::Inteiro;
        no.escalaResolvida = no.escala;
        return;
    case No::Nulo:
        no.tipoResolvido = Tipo::Nulo;
        return;
    case No::E:
    case No::Ou:
    case No::Nao:
        exigeLogico();
        no.tipoResolvido = Tipo::Logico;
        return;
    case No::Comparacao:
    case No::EhNulo:
    case No::Em:
        // Comparisons, IS NULL and IN take values; a condition or a raw amount as an operand is
        // refused.
        exigeValor();
        no.tipoResolvido = Tipo::Logico;
        return;
    case No::Como:
        exigeValor();
        if (tipoFilho(0) != Tipo::Texto || no.filhos[1]->tipo != No::Texto)
            falha(no, QStringLiteral("LIKE fora de texto com padrão literal"));
        no.tipoResolvido = Tipo::Logico;
        return;
    case No::Aritmetica:
        exigeValor();
        // Only addition and subtraction; NULL is accepted as an operand.
        if (no.op != u"+" && no.op != u"-")
            falha(no, QStringLiteral("operador %1").arg(no.op));
        for (size_t i = 0; i < 2; ++i) {
            if (!numerico(tipoFilho(i)) && tipoFilho(i) != Tipo::Nulo)
                falha(no, QStringLiteral("aritmética fora de números"));
        }
        // The result takes the larger scale: a scale-1 value plus a scale-2 value gives scale 2.
        no.escalaResolvida = std::max(no.filhos[0]->escalaResolvida, no.filhos[1]->escalaResolvida);
        // Any decimal operand makes the result decimal; two integers, or NULLs, give an integer.
        no.tipoResolvido =
            tipoFilho(0) == Tipo::Decimal || tipoFilho(1) == Tipo::Decimal ? Tipo::Decimal : Tipo::Inteiro;
        return;
    case No::Negativo:
        exigeValor();
        if (!numerico(tipoFilho(0)))
            falha(no, QStringLiteral("sinal fora de números"));
        no.tipoResolvido = tipoFilho(0);
        no.escalaResolvida = no.filhos[0]->escalaResolvida;
        return;
    case No::Concatena:
        exigeValor();
        for (size_t i = 0; i < 2; ++i) {
            // Integers are accepted because they convert to text; the result is always
            // variable-length text.
            if (tipoFilho(i) != Tipo::Texto && tipoFilho(i) != Tipo::Inteiro)
                falha(no, QStringLiteral("|| fora de textos"));
        }
        no.tipoResolvido = Tipo::Texto;
        no.textoVariavel = true;
        return;
    case No::Coalesce: {
        exigeValor();
        // A text among the arguments makes the result a text; else the widest number.
        bool texto = false, decimal = false, numero = false, data = false;
        int escala = 0;
        for (const auto &f : no.filhos) {
            texto |= f->tipoResolvido == Tipo::Texto;
            // Any variable-length text argument makes the whole result variable-length.
            no.textoVariavel |= f->textoVariavel;
            decimal |= f->tipoResolvido == Tipo::Decimal;
            numero |= numerico(f->tipoResolvido);
            data |= f->tipoResolvido == Tipo::DataHora;
            escala = std::max(escala, f->escalaResolvida);
        }
        if (data && (texto || numero))
            falha(no, QStringLiteral("COALESCE de datas com outros tipos"));
        if (texto && decimal)
            falha(no, QStringLiteral("COALESCE de texto com decimal"));
        // Literals and CHAR columns alone make a CHAR result, padded to the longest of them.
        if (texto && !no.textoVariavel)
            falha(no, QStringLiteral("COALESCE de textos de tamanho fixo"));
        // Example: COALESCE(NULL, 3, a scale-2 decimal) is a decimal of scale 2; only NULL
        // arguments give Nulo.
        no.tipoResolvido = texto ? Tipo::Texto
                                 : (data ? Tipo::DataHora
                                         : (decimal ? Tipo::Decimal : (numero ? Tipo::Inteiro : Tipo::Nulo)));
        no.escalaResolvida = no.tipoResolvido == Tipo::Decimal ? escala : 0;
        return;
    }
    case No::Substring:
        exigeValor();
        if (tipoFilho(0) != Tipo::Texto)
            falha(no, QStringLiteral("SUBSTRING fora de texto"));
        // Start and length must be integer literals, the start at least 1 and the length at least
        // 0, so valor can read them straight from the nodes.
        for (size_t i = 1; i < no.filhos.size(); ++i) {
            const No &n = *no.filhos[i];
            if (n.tipo != No::Numero || n.escala != 0 || n.inteiro < (i == 1 ? 1 : 0))
                falha(n, QStringLiteral("SUBSTRING com posição não literal"));
        }
        no.tipoResolvido = Tipo::Texto;
        no.textoVariavel = no.filhos[0]->textoVariavel;
        return;
    case No::Converte:
        exigeValor();
        // Only numbers or NULL convert; the result is a decimal of the scale written in the CAST.
        if (!numerico(tipoFilho(0)) && tipoFilho(0) != Tipo::Nulo)
            falha(no, QStringLiteral("CAST de texto ou data"));
        no.tipoResolvido = Tipo::Decimal;
        no.escalaResolvida = no.escala;
        return;
    case No::Soma: {
        // The journal is held grouped, so a nested sum has nothing to re-sum.
        if (dentroDeSoma)
            falha(no, QStringLiteral("SUM dentro de SUM"));
        const No &f = *no.filhos[0];
        // The journal is held grouped: only its summed amounts can be summed again.
        if (f.tipo != No::Coluna || f.tipoResolvido != Tipo::Quantia)
            falha(no, QStringLiteral("SUM de algo que não é quantia do diário"));
        no.tipoResolvido = Tipo::Decimal;
        no.escalaResolvida = f.escalaResolvida;
        // indiceSoma numbers the sums in the order found; each group keeps one Acumulado per sum,
        // indexed by it.
        no.indiceSoma = int(somasEncontradas.size());
        somasEncontradas.push_back(&no);
        return;
    }
    }
}

namespace {

// soma is the running total as an unscaled integer at the column's scale; quantas counts the
// journal lines behind it, and zero makes the SUM NULL.
struct Acumulado
{
    qint64 soma = 0;
    qint64 quantas = 0;
};

// Walks the tree over one joined row (row numbers per alias) or over one group's sums.
class Expressao
{
public:
    // Keeps a reference, so the table list must outlive the evaluator.
    Expressao(const std::vector<const TabelaMemoria *> &tabelas) : m_tabelas(tabelas) {}

    // One tuple of row numbers, one per alias; -1 marks a look-up with no matching row, whose
    // columns read as NULL.
    const qint32 *linhas = nullptr;
    // Set only when evaluating a group's output; while filtering it stays null and a SUM there
    // throws.
    const Acumulado *somas = nullptr;

    Valor valor(const No &no) const
    {
        switch (no.tipo) {
        case No::Coluna: {
            const qint32 l = linhas[no.refTabela];
            if (l < 0)
                return {};
            return m_tabelas[no.refTabela]->colunas[no.refColuna].valor(size_t(l));
        }
        case No::Texto:
            return Valor::deTexto(no.nome);
        case No::Numero:
            return no.escala > 0 ? Valor::decimal(no.inteiro, no.escala) : Valor::inteiro(no.inteiro);
        case No::Nulo:
            return {};
        case No::Aritmetica:
            // Subtraction is addition with the negate flag; NULL handling is left to regra::soma.
            return regra::soma(valor(*no.filhos[0]), valor(*no.filhos[1]), no.op == u"-");
        case No::Negativo: {
            const Valor v = valor(*no.filhos[0]);
            // A negation is computed as zero minus the value; NULL stays NULL.
            return v.nulo() ? v : regra::soma(Valor::inteiro(0), v, true);
        }
        case No::Concatena: {
            // Both sides go to text first; a NULL on either side makes the whole concatenation
            // NULL.
            const Valor a = regra::converte(valor(*no.filhos[0]), Tipo::Texto, 0);
            const Valor b = regra::converte(valor(*no.filhos[1]), Tipo::Texto, 0);
            return a.nulo() || b.nulo() ? Valor() : Valor::deTexto(a.texto + b.texto);
        }
        // The first non-NULL argument wins and is converted to the type and scale typed for the
        // node.
        case No::Coalesce:
            for (const auto &f : no.filhos) {
                const Valor v = valor(*f);
                if (!v.nulo())
                    return regra::converte(v, no.tipoResolvido, no.escalaResolvida);
            }
            return {};
        case No::Substring: {
            const Valor v = valor(*no.filhos[0]);
            if (v.nulo())
                return v;
            const qint64 de = no.filhos[1]->inteiro;
            // Without a length the rest of the text is taken; mid clamps past the end.
            const qint64 quantos = no.filhos.size() > 2 ? no.filhos[2]->inteiro : v.texto.size();
            // SQL positions count from 1 and mid from 0: start 2 and length 3 over ABCDE give BCD.
            return Valor::deTexto(v.texto.mid(de - 1, quantos));
        }
        case No::Converte:
            return regra::numeric(valor(*no.filhos[0]), no.precisao, no.escala);
        case No::Soma: {
            if (!somas)
                falha(no, QStringLiteral("SUM fora de agrupamento"));
            const Acumulado &a = somas[no.indiceSoma];
            // Example: a soma of 12345 at scale 2 gives 123.45; a group with no contributing line
            // gives NULL.
            return a.quantas == 0 ? Valor() : Valor::decimal(a.soma, no.escalaResolvida);
        }
        default:
            // Conditions (AND, OR, NOT and predicates) land here when used as values.
            falha(no, QStringLiteral("condição usada como valor"));
        }
    }

    // Every operand is evaluated, so a value the database could not convert is never skipped.
    Verdade verdade(const No &no) const
    {
        switch (no.tipo) {
        case No::E:
            return e(verdade(*no.filhos[0]), verdade(*no.filhos[1]));
        case No::Ou:
            return ou(verdade(*no.filhos[0]), verdade(*no.filhos[1]));
        case No::Nao:
            return nao(verdade(*no.filhos[0]));
        case No::Comparacao:
        case No::Como:
        case No::Em:
        case No::EhNulo:
            // Predicates go through the per-text cache when they qualify.
            return memorizado(no);
        default:
            falha(no, QStringLiteral("valor usado como condição"));
        }
    }

private:
    // A predicate on one text column against literals is computed once per distinct text.
    Verdade memorizado(const No &no) const
    {
        // Caching applies when the tested operand is a text column and all others are literals, so
        // the answer depends only on the column's dictionary code.
        const No &alvo = *no.filhos[0];
        bool memoriza = alvo.tipo == No::Coluna && alvo.tipoResolvido == Tipo::Texto;
        for (size_t i = 1; memoriza && i < no.filhos.size(); ++i)
            memoriza = no.filhos[i]->tipo == No::Texto || no.filhos[i]->tipo == No::Numero;
        if (!memoriza)
            return predicado(no);
        const qint32 l = linhas[alvo.refTabela];
        const ColunaMemoria &c = m_tabelas[alvo.refTabela]->colunas[alvo.refColuna];
        // A missing row takes code -1, so slot 0 holds the answer for NULL from a missing row and
        // slot code + 1 for each dictionary entry.
        const qint64 codigo = l < 0 ? -1 : c.codigo(size_t(l));
        const size_t posicao = size_t(codigo + 1);
        // The cache is sized to the dictionary plus one and rebuilt if the dictionary's size
        // differs; -2 marks a slot not yet computed.
        if (no.memoria.size() != size_t(c.dicionario.size()) + 1)
            no.memoria.assign(size_t(c.dicionario.size()) + 1, qint8(-2));
        if (no.memoria[posicao] == -2)
            no.memoria[posicao] = qint8(predicado(no));
        return Verdade(no.memoria[posicao]);
    }

    // "DATAE <= corte" and "DATAE > corte" from the place among the cut-offs the line was read at.
    Verdade comparaCorte(const ColunaMemoria &c, qint32 linha, const No &no) const
    {
        // The day must be one of the cut-offs the column was read with; comparacao has already
        // stored the converted literal in no.literal.
        const auto it = std::find(c.cortes.begin(), c.cortes.end(), no.literal.numero);
        if (it == c.cortes.end())
            falha(no, QStringLiteral("data diferente dos cortes lidos"));
        // A missing row or a NULL date gives unknown, as the database would.
        if (linha < 0 || c.nulos[size_t(linha)])
            return Verdade::Desconhecido;
        // A line's stored value is the position of the cut-off interval it falls in. With cut-offs
        // d0, d1, d2 and a stored 1, "<= d1" tests 1 <= 1 and is true, and "> d0" tests 1 <= 0,
        // which is false, so it is also true.
        const bool ateCorte = c.valores[size_t(linha)] <= qint64(it - c.cortes.begin());
        return (no.op == u"<=") == ateCorte ? Verdade::Verdadeiro : Verdade::Falso;
    }

    Verdade predicado(const No &no) const
    {
        if (no.tipo == No::Comparacao)
            return comparacao(no);
        const Valor a = valor(*no.filhos[0]);
        switch (no.tipo) {
        case No::Como: {
            if (a.nulo())
                return Verdade::Desconhecido;
            // negado carries NOT LIKE; a NULL text was already answered as unknown.
            const bool casa = regra::como(a.texto, no.filhos[1]->nome);
            return casa != no.negado ? Verdade::Verdadeiro : Verdade::Falso;
        }
        case No::Em: {
            // IN is the OR of equalities starting from false, so NULLs make it unknown as in SQL;
            // NOT IN negates that.
            Verdade r = Verdade::Falso;
            for (size_t i = 1; i < no.filhos.size(); ++i)
                r = ou(r, regra::compara(a, QStringLiteral("="), valor(*no.filhos[i])));
            return no.negado ? nao(r) : r;
        }
        case No::EhNulo:
            // IS NULL and IS NOT NULL are never unknown.
            return a.nulo() != no.negado ? Verdade::Verdadeiro : Verdade::Falso;
        default:
            falha(no, QStringLiteral("predicado"));
        }
    }

    Verdade comparacao(const No &no) const
    {
        const No &esquerda = *no.filhos[0];
        const No &direita = *no.filhos[1];
        const Tipo t = esquerda.tipoResolvido;
        // A text literal beside a timestamp or a number is converted once, not per line.
        if (direita.tipo == No::Texto && (t == Tipo::DataHora || t == Tipo::Inteiro)) {
            // The converted literal is kept on the node; a null literal means it has not been
            // converted yet.
            if (no.literal.nulo())
                no.literal = t == Tipo::DataHora ? Valor::dataHora(regra::textoParaDataHora(direita.nome))
                                                 : Valor::inteiro(regra::textoParaInteiro(direita.nome));
            // tipa already limited cut-off columns to "<=" or ">" with a text literal on the
            // right, the only shape that reaches comparaCorte.
            if (esquerda.tipo == No::Coluna) {
                const ColunaMemoria &c = m_tabelas[esquerda.refTabela]->colunas[esquerda.refColuna];
                if (!c.cortes.empty())
                    return comparaCorte(c, linhas[esquerda.refTabela], no);
            }
            return regra::compara(valor(esquerda), no.op, no.literal);
        }
        // Every other pair is compared value by value for each line.
        return regra::compara(valor(esquerda), no.op, valor(direita));
    }

    const std::vector<const TabelaMemoria *> &m_tabelas;
};

// The key under which a look-up row is found: equal under the database's comparison.
QString chaveJuncao(const Valor &v, Tipo tipoColuna, const No &no)
{
    // A null QString marks NULL; callers test isNull and never match such a key, since NULL equals
    // nothing.
    if (v.nulo())
        return {};
    // A text part carries its length, so no character inside it (the separator included) can make
    // two different lists of parts read as one key; an integer part holds only a sign and digits.
    if (tipoColuna == Tipo::Texto && v.tipo == Tipo::Texto) {
        // Trailing blanks are dropped because the database compares texts without them: "AB  "
        // gives T2:AB.
        const QStringView t = regra::semBrancoFinal(v.texto);
        QString parte = u'T' + QString::number(t.size()) + u':';
        return parte.append(t);
    }
    if (tipoColuna == Tipo::Inteiro && v.tipo == Tipo::Inteiro)
        return u'I' + QString::number(v.numero);
    // A text compared with an integer column is converted to an integer first, giving the same key
    // as the number.
    if (tipoColuna == Tipo::Inteiro && v.tipo == Tipo::Texto)
        return u'I' + QString::number(regra::textoParaInteiro(v.texto));
    // Any other pairing of types cannot be matched here and is refused.
    falha(no, QStringLiteral("junção entre tipos diferentes"));
}

// One string per list of grouping values, each part self-delimited: NULL as N, text
// length-prefixed without trailing blanks, other values as type, unscaled number and scale.
QString chaveGrupo(const std::vector<Valor> &valores)
{
    QString k;
    for (const Valor &v : valores) {
        switch (v.tipo) {
        case Tipo::Nulo:
            k += QStringLiteral("N|");
            break;
        case Tipo::Texto: {
            // The database groups texts that differ only in trailing blanks as one.
            const QStringView t = regra::semBrancoFinal(v.texto);
            k.append(u'T' + QString::number(t.size()) + u':').append(t).append(u'|');
            break;
        }
        default:
            k += QString::number(int(v.tipo)) + u':' + QString::number(v.numero) + u'e' +
                 QString::number(v.escala) + u'|';
        }
    }
    return k;
}

// The type follows the node's resolved type, so a NULL still carries the field's type in the
// record.
QVariant paraVariant(const Valor &v, Tipo tipo)
{
    const QMetaType meta = tipo == Tipo::Texto     ? QMetaType::fromType<QString>()
                           : tipo == Tipo::Inteiro ? QMetaType::fromType<int>()
                                                   : QMetaType::fromType<double>();
    if (v.nulo())
        return QVariant(meta);
    switch (v.tipo) {
    case Tipo::Texto:
        return v.texto;
    case Tipo::Inteiro:
        // Integers that fit an int stay int, matching the field type; larger ones keep 64 bits.
        if (v.numero >= std::numeric_limits<int>::min() && v.numero <= std::numeric_limits<int>::max())
            return int(v.numero);
        return v.numero;
    case Tipo::Decimal: {
        // The unscaled integer is divided by ten once per digit of scale: 12345 at scale 2 gives
        // 123.45.
        double d = double(v.numero);
        for (int i = 0; i < v.escala; ++i)
            d /= 10.0;
        return d;
    }
    default:
        // Dates, or other types, never reach here from executa, which refuses them as output.
        throw NaoEntendido(QStringLiteral("data na saída"));
    }
}

} // namespace

// The journal is shared, so several evaluators can read the same tables.
Avaliador::Avaliador(std::shared_ptr<const Diario> diario) : m_diario(std::move(diario)) {}

// Recognises a join the journal already carries: the main table is CONDIA_TCE, the ON is a single
// equality between two qualified columns, and they are a PreJuncao's key on the joined alias and
// its journal column on the main alias, in either order. Returns the prefix "TABELA." for the
// joined columns; empty text means the join is done in memory.
QString Avaliador::preJuntada(const Consulta &c, const Juncao &j) const
{
    if (c.tabela.toUpper() != QLatin1String("CONDIA_TCE"))
        return {};
    const No &on = *j.condicao;
    if (on.tipo != No::Comparacao || on.op != u"=" || on.filhos[0]->tipo != No::Coluna ||
        on.filhos[1]->tipo != No::Coluna)
        return {};
    // The same default aliases as executa's registration, so the comparison with the column nodes'
    // aliases matches.
    const QString principal = c.alias.isEmpty() ? c.tabela.toUpper() : c.alias;
    const QString juntada = j.alias.isEmpty() ? j.tabela.toUpper() : j.alias;
    for (const PreJuncao &p : m_diario->preJuncoes) {
        if (p.tabela != j.tabela.toUpper())
            continue;
        for (int lado = 0; lado < 2; ++lado) {
            const No &a = *on.filhos[size_t(lado)];
            const No &b = *on.filhos[size_t(1 - lado)];
            if (a.alias == juntada && a.nome == p.chave && b.alias == principal && b.nome == p.colunaDiario)
                return p.tabela + u'.';
        }
    }
    return {};
}

// Each joined row is a tuple of row numbers, one per alias, stored back to back in one vector.
// Built once per origemCanonica text and reused by later queries with the same FROM and joins.
std::shared_ptr<const Avaliador::Juncoes> Avaliador::juncoes(const Consulta &c, const Resolucao &r)
{
    const QString chave = c.origemCanonica();
    if (const auto it = m_juncoes.constFind(chave); it != m_juncoes.cend())
        return *it;

    auto j = std::make_shared<Juncoes>();
    j->largura = int(r.tabelas.size());
    // Start with every row of the first table as a tuple of width 1.
    const size_t base = r.tabelas[0]->linhas;
    std::vector<qint32> atual(base);
    for (size_t i = 0; i < base; ++i)
        atual[i] = qint32(i);
    int largura = 1;
    Expressao expressao(r.tabelas);

    for (size_t n = 0; n < c.juncoes.size(); ++n) {
        const Juncao &jn = c.juncoes[n];
        const int alias = int(n) + 1;
        // A pre-joined look-up repeats the journal row's own number, so its prefixed columns are
        // read from that row: [7] becomes [7, 7].
        if (!r.prefixos.at(alias).isEmpty()) {
            // Joined by the read: the look-up's columns sit on the journal row itself.
            std::vector<qint32> proximo;
            proximo.reserve(atual.size() / size_t(largura) * size_t(largura + 1));
            for (size_t i = 0; i < atual.size(); i += size_t(largura)) {
                proximo.insert(proximo.end(), atual.begin() + qsizetype(i),
                               atual.begin() + qsizetype(i) + largura);
                proximo.push_back(atual[i]);
            }
            atual = std::move(proximo);
            ++largura;
            continue;
        }
        // ON a.x = expr [AND a.y = expr ...]: the look-up table's columns against earlier aliases.
        std::vector<const No *> iguais;
        // The ON is flattened into its equalities; any other operator under the ANDs is refused.
        std::vector<const No *> pendentes = {jn.condicao.get()};
        while (!pendentes.empty()) {
            const No *no = pendentes.back();
            pendentes.pop_back();
            if (no->tipo == No::E) {
                pendentes.push_back(no->filhos[1].get());
                pendentes.push_back(no->filhos[0].get());
            } else if (no->tipo == No::Comparacao && no->op == u"=") {
                iguais.push_back(no);
            } else {
                falha(*no, QStringLiteral("junção que não é igualdade"));
            }
        }
        std::reverse(iguais.begin(), iguais.end());
        std::vector<const No *> colunas, outros;
        for (const No *ig : iguais) {
            const No *a = ig->filhos[0].get();
            const No *b = ig->filhos[1].get();
            // The side holding the joined table's column goes to a; the other side may be any
            // expression over earlier aliases.
            if (!(a->tipo == No::Coluna && a->refTabela == alias))
                std::swap(a, b);
            if (!(a->tipo == No::Coluna && a->refTabela == alias))
                falha(*ig, QStringLiteral("junção sem coluna da tabela juntada"));
            colunas.push_back(a);
            outros.push_back(b);
        }

        const TabelaMemoria &t = *r.tabelas[alias];
        // Look-up rows indexed by the key of their join columns; a row with a NULL part is left
        // out, since it can never match.
        QHash<QString, std::vector<qint32>> indice;
        for (size_t linha = 0; linha < t.linhas; ++linha) {
            QString k;
            bool nula = false;
            for (const No *col : colunas) {
                const ColunaMemoria &cm = t.colunas[col->refColuna];
                const QString parte = chaveJuncao(cm.valor(linha), cm.tipo, *col);
                nula |= parte.isNull();
                // Both key builds use the same column order and separator, so index and probe keys
                // compare equal exactly when every part does.
                k += parte + u'\x1f';
            }
            if (!nula)
                indice[k].push_back(qint32(linha));
        }

        std::vector<qint32> proximo;
        proximo.reserve(atual.size() / size_t(largura) * size_t(largura + 1));
        // Full width with -1 for aliases not joined yet, because Expressao indexes by refTabela.
        std::vector<qint32> tupla(size_t(j->largura), -1);
        for (size_t i = 0; i < atual.size(); i += size_t(largura)) {
            std::copy_n(atual.begin() + qsizetype(i), largura, tupla.begin());
            expressao.linhas = tupla.data();
            QString k;
            bool nula = false;
            for (size_t p = 0; p < colunas.size(); ++p) {
                const QString parte =
                    chaveJuncao(expressao.valor(*outros[p]), colunas[p]->tipoResolvido, *outros[p]);
                nula |= parte.isNull();
                k += parte + u'\x1f';
            }
            // A NULL part or a missing key keeps the row once with -1, so the look-up's columns
            // read as NULL; each matching look-up row yields one tuple.
            const auto it = nula ? indice.cend() : indice.constFind(k);
            if (it == indice.cend()) {
                proximo.insert(proximo.end(), atual.begin() + qsizetype(i),
                               atual.begin() + qsizetype(i) + largura);
                proximo.push_back(-1);
            } else {
                for (const qint32 achada : *it) {
                    proximo.insert(proximo.end(), atual.begin() + qsizetype(i),
                                   atual.begin() + qsizetype(i) + largura);
                    proximo.push_back(achada);
                }
            }
        }
        atual = std::move(proximo);
        ++largura;
    }
    // The finished tuples are cached under the origin text.
    j->linhas = std::move(atual);
    m_juncoes.insert(chave, j);
    return j;
}

// Steps in order: parse, register tables, type joins, WHERE and select, check grouping and
// ordering, build the joined tuples, filter and group, sort, evaluate and convert.
QList<QSqlRecord> Avaliador::executa(const QString &sql)
{
    const Consulta c = analisa(sql);

    Resolucao r;
    // A pre-joined look-up registers the journal table itself under the look-up's alias, with the
    // column prefix.
    auto acrescentaTabela = [&](const QString &nome, const QString &alias, const QString &prefixo) {
        const TabelaMemoria *t = m_diario->tabela(prefixo.isEmpty() ? nome.toUpper() : c.tabela.toUpper());
        if (!t)
            throw NaoEntendido(QStringLiteral("tabela %1 fora da memória").arg(nome));
        const QString a = alias.isEmpty() ? nome.toUpper() : alias;
        if (r.aliases.contains(a))
            throw NaoEntendido(QStringLiteral("apelido %1 repetido").arg(a));
        r.aliases.append(a);
        r.tabelas.push_back(t);
        r.prefixos.append(prefixo);
    };
    acrescentaTabela(c.tabela, c.alias, {});
    std::vector<const No *> somas;
    for (const Juncao &j : c.juncoes) {
        const QString prefixo = preJuntada(c, j);
        acrescentaTabela(j.tabela, j.alias, prefixo);
        if (!prefixo.isEmpty())
            continue;
        // Only a join done in memory has its ON typed, against the tables up to itself.
        r.tipa(*j.condicao, int(r.tabelas.size()), false, somas);
        if (j.condicao->temAgregado())
            falha(*j.condicao, QStringLiteral("SUM numa junção"));
    }
    const int todas = int(r.tabelas.size());
    if (c.onde) {
        r.tipa(*c.onde, todas, false, somas);
        if (c.onde->temAgregado())
            falha(*c.onde, QStringLiteral("SUM no WHERE"));
        if (c.onde->tipoResolvido != Tipo::Logico)
            falha(*c.onde, QStringLiteral("WHERE sem condição"));
    }
    // No sum can be numbered before the select items, so indiceSoma counts only theirs.
    if (!somas.empty())
        throw NaoEntendido(QStringLiteral("SUM fora da seleção"));
    for (const ItemSelecao &item : c.selecao) {
        r.tipa(*item.expressao, todas, false, somas);
        // Output is limited to texts, integers and decimals, the types paraVariant can give.
        if (item.expressao->tipoResolvido == Tipo::Logico || item.expressao->tipoResolvido == Tipo::DataHora)
            falha(*item.expressao, QStringLiteral("coluna de saída de tipo não tratado"));
        // The driver gives a CHAR padded to its buffer's length, not to the declared one.
        if (item.expressao->tipoResolvido == Tipo::Texto && !item.expressao->textoVariavel)
            falha(*item.expressao, QStringLiteral("coluna de saída CHAR"));
    }

    // The grouping: by position (a select item) or by expression.
    std::vector<const No *> grupo;
    // A position reuses the already typed select item; an expression is typed here.
    for (const ItemOrdem &g : c.agrupamento) {
        if (g.posicao > 0) {
            if (g.posicao > int(c.selecao.size()))
                throw NaoEntendido(QStringLiteral("GROUP BY %1 além da seleção").arg(g.posicao));
            grupo.push_back(c.selecao[size_t(g.posicao - 1)].expressao.get());
        } else {
            r.tipa(*g.expressao, todas, false, somas);
            grupo.push_back(g.expressao.get());
        }
        if (grupo.back()->temAgregado())
            falha(*grupo.back(), QStringLiteral("SUM no GROUP BY"));
    }
    // No GROUP BY and no SUM is not an aggregate query and is refused.
    if (grupo.empty() && somas.empty())
        throw NaoEntendido(QStringLiteral("consulta sem agregação"));
    QStringList canonicosGrupo;
    for (const No *g : grupo)
        canonicosGrupo.append(g->canonico());
    // Every plain select item must be grouped; an item with a sum reads columns only inside it.
    std::function<bool(const No &)> colunaForaDeSoma = [&](const No &no) {
        if (no.tipo == No::Soma)
            return false;
        if (no.tipo == No::Coluna)
            return true;
        return std::any_of(no.filhos.begin(), no.filhos.end(),
                           [&](const auto &f) { return colunaForaDeSoma(*f); });
    };
    for (const ItemSelecao &item : c.selecao) {
        const No &e = *item.expressao;
        // With a SUM, every column must be inside a sum; without one, the item must match a
        // grouping expression by its canonical text or read no column at all.
        if (e.temAgregado() ? colunaForaDeSoma(e)
                            : !canonicosGrupo.contains(e.canonico()) && colunaForaDeSoma(e))
            falha(e, QStringLiteral("coluna de saída fora do GROUP BY"));
    }
    // ORDER BY: a select item by position or by the same expression.
    std::vector<int> ordem;
    for (const ItemOrdem &o : c.ordenacao) {
        int item = o.posicao;
        if (item == 0) {
            const QString canonico = o.expressao->canonico();
            // An expression is matched to the first select item with the same canonical text.
            for (size_t i = 0; i < c.selecao.size() && item == 0; ++i) {
                if (c.selecao[i].expressao->canonico() == canonico)
                    item = int(i) + 1;
            }
            if (item == 0)
                falha(*o.expressao, QStringLiteral("ORDER BY de expressão fora da seleção"));
        }
        if (item > int(c.selecao.size()))
            throw NaoEntendido(QStringLiteral("ORDER BY %1 além da seleção").arg(item));
        ordem.push_back(item - 1);
    }

    // Typing is done, so the join keys can use the resolved column positions.
    const auto unidas = juncoes(c, r);
    Expressao expressao(r.tabelas);

    struct Grupo
    {
        std::vector<Valor> chave;
        std::vector<qint32> primeira;
        std::vector<Acumulado> somas;
    };
    std::vector<Grupo> grupos;
    QHash<QString, size_t> indiceGrupos;
    std::vector<Valor> chave(grupo.size());
    const size_t largura = size_t(unidas->largura);
    // Only rows whose WHERE is true are kept; unknown drops the row, as in SQL.
    for (size_t i = 0; i < unidas->linhas.size(); i += largura) {
        expressao.linhas = unidas->linhas.data() + i;
        if (c.onde && expressao.verdade(*c.onde) != Verdade::Verdadeiro)
            continue;
        for (size_t g = 0; g < grupo.size(); ++g)
            chave[g] = expressao.valor(*grupo[g]);
        const QString k = chaveGrupo(chave);
        auto it = indiceGrupos.constFind(k);
        if (it == indiceGrupos.cend()) {
            it = indiceGrupos.insert(k, grupos.size());
            // A new group keeps its key values and its first tuple, from which the non-sum select
            // items are later read.
            grupos.push_back({chave, std::vector<qint32>(expressao.linhas, expressao.linhas + largura),
                              std::vector<Acumulado>(somas.size())});
        } else {
            // Which of the texts the database would show for the group is not ours to guess.
            for (size_t g = 0; g < grupo.size(); ++g) {
                // Texts such as AB and AB with a trailing blank share a key but would show
                // differently, so the query is refused.
                if (chave[g].tipo == Tipo::Texto && chave[g].texto != grupos[*it].chave[g].texto)
                    falha(*grupo[g], QStringLiteral("textos que diferem só nos brancos finais num grupo"));
            }
        }
        Grupo &gr = grupos[*it];
        for (size_t s = 0; s < somas.size(); ++s) {
            const No &col = *somas[s]->filhos[0];
            const ColunaMemoria &cm = r.tabelas[col.refTabela]->colunas[col.refColuna];
            const qint32 l = expressao.linhas[col.refTabela];
            // A missing look-up row or a NULL amount adds nothing and is not counted.
            if (l < 0 || cm.nulos[size_t(l)])
                continue;
            // The 64-bit total is refused on overflow rather than wrapped.
            if (__builtin_add_overflow(gr.somas[s].soma, cm.valores[size_t(l)], &gr.somas[s].soma))
                throw NaoEntendido(QStringLiteral("estouro numérico na soma"));
            // One held row can stand for several journal lines, so its count adds to quantas.
            gr.somas[s].quantas += cm.contagem[size_t(l)];
        }
    }
    // An aggregate without GROUP BY gives one row even over no lines.
    if (grupo.empty() && grupos.empty())
        grupos.push_back({{}, std::vector<qint32>(largura, -1), std::vector<Acumulado>(somas.size())});

    // The database groups by sorting on the grouping keys: that is its order without ORDER BY.
    std::stable_sort(grupos.begin(), grupos.end(), [](const Grupo &a, const Grupo &b) {
        // Groups are ordered by their key values in the database's collation; the sort is stable,
        // so equal keys keep their first-seen order.
        for (size_t i = 0; i < a.chave.size(); ++i) {
            const int r = regra::ordemClassificacao(a.chave[i], b.chave[i]);
            if (r != 0)
                return r < 0;
        }
        return false;
    });

    // Each group's select values come from its first tuple for columns and its accumulators for
    // sums.
    std::vector<std::vector<Valor>> linhas;
    linhas.reserve(grupos.size());
    for (const Grupo &g : grupos) {
        expressao.linhas = g.primeira.data();
        expressao.somas = g.somas.data();
        std::vector<Valor> linha;
        linha.reserve(c.selecao.size());
        for (const ItemSelecao &item : c.selecao)
            linha.push_back(expressao.valor(*item.expressao));
        linhas.push_back(std::move(linha));
    }
    // ORDER BY sorts the evaluated rows stably, so ties keep the grouping order.
    if (!ordem.empty()) {
        std::stable_sort(linhas.begin(), linhas.end(), [&](const auto &a, const auto &b) {
            for (const int i : ordem) {
                const int r = regra::ordemClassificacao(a[size_t(i)], b[size_t(i)]);
                if (r != 0)
                    return r < 0;
            }
            return false;
        });
    }

    // Field types are chosen as in paraVariant, so each value matches its field's type.
    QSqlRecord modelo;
    for (const ItemSelecao &item : c.selecao) {
        const Tipo t = item.expressao->tipoResolvido;
        modelo.append(QSqlField(item.nome, t == Tipo::Texto     ? QMetaType::fromType<QString>()
                                           : t == Tipo::Inteiro ? QMetaType::fromType<int>()
                                                                : QMetaType::fromType<double>()));
    }
    QList<QSqlRecord> resultado;
    resultado.reserve(qsizetype(linhas.size()));
    for (const auto &linha : linhas) {
        // Each row starts from a copy of the typed template.
        QSqlRecord rec = modelo;
        for (size_t i = 0; i < linha.size(); ++i)
            rec.setValue(int(i), paraVariant(linha[i], c.selecao[i].expressao->tipoResolvido));
        resultado.append(rec);
    }
    return resultado;
}

} // namespace lumedra::diario
