/*
 * Turns a query text into a Consulta tree in two passes: tokeniza splits the text into Simbolo
 * tokens closed by one Fim marker, then Analisador walks them by recursive descent with a single
 * index m_i. The descent runs from consulta through ou, e, nao, predicado, aditivo, multiplicativo
 * and unario to primario, each level binding tighter than the one that calls it. Every construct
 * this file rejects throws NaoEntendido with the character offset of the token where parsing
 * stopped. No::canonico writes a tree back in a fixed form, and Consulta::origemCanonica uses it
 * for the FROM and join clauses.
 */
#include "Sql.h"

#include <limits>

namespace lumedra::diario {

namespace {

// One token: posicao is the offset of its first character in the query text, and the closing Fim
// carries the text's length.
struct Simbolo
{
    enum Tipo
    {
        Palavra,  // identifier or keyword, upper-cased
        Citado,   // "identifier"
        Texto,    // 'text'
        Numero,   // digits [. digits]
        Operador, // = <> < <= > >= + - * / || ( ) , . ?
        Fim
    };
    Tipo tipo;
    QString valor;
    qsizetype posicao;
};

// Whitespace separates tokens and is otherwise dropped. Words are upper-cased so keyword tests are
// exact string compares, while quoted identifiers and texts keep their case. After the first
// character a word may also contain '$'.
std::vector<Simbolo> tokeniza(const QString &s)
{
    std::vector<Simbolo> lista;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const qsizetype inicio = i;
        if (c.isLetter() || c == u'_') {
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == u'_' || s.at(i) == u'$'))
                ++i;
            lista.push_back({Simbolo::Palavra, s.mid(inicio, i - inicio).toUpper(), inicio});
        } else if (c.isDigit()) {
            while (i < n && s.at(i).isDigit())
                ++i;
            // A dot becomes part of a number only when a digit follows it, so "1." yields the
            // number 1 followed by the operator ".".
            if (i + 1 < n && s.at(i) == u'.' && s.at(i + 1).isDigit()) {
                ++i;
                while (i < n && s.at(i).isDigit())
                    ++i;
            }
            // A letter straight after the digits, as in "12abc", is refused rather than split into
            // a number and a word.
            if (i < n && (s.at(i).isLetter() || s.at(i) == u'_'))
                throw NaoEntendido(QStringLiteral("número mal formado"), inicio);
            lista.push_back({Simbolo::Numero, s.mid(inicio, i - inicio), inicio});
        } else if (c == u'\'' || c == u'"') {
            QString valor;
            ++i;
            for (;;) {
                if (i >= n)
                    throw NaoEntendido(QStringLiteral("texto sem fim"), inicio);
                // A doubled quote stands for one quote inside the token, so 'it''s' yields the
                // text it's; a lone quote ends the token.
                if (s.at(i) == c) {
                    if (i + 1 < n && s.at(i + 1) == c) {
                        valor += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                valor += s.at(i++);
            }
            lista.push_back({c == u'\'' ? Simbolo::Texto : Simbolo::Citado, valor, inicio});
        } else {
            // != and ^= are recognised only so the refusal names the whole two-character operator.
            static const QStringList duplos = {QStringLiteral("<>"), QStringLiteral("<="),
                                               QStringLiteral(">="), QStringLiteral("||"),
                                               QStringLiteral("!="), QStringLiteral("^=")};
            const QString dois = s.mid(i, 2);
            if (duplos.contains(dois)) {
                if (dois != QLatin1String("<>") && dois != QLatin1String("<=") &&
                    dois != QLatin1String(">=") && dois != QLatin1String("||"))
                    throw NaoEntendido(QStringLiteral("operador %1").arg(dois), inicio);
                lista.push_back({Simbolo::Operador, dois, inicio});
                i += 2;
            } else if (QStringLiteral("=<>+-*/(),.").contains(c)) {
                lista.push_back({Simbolo::Operador, QString(c), inicio});
                ++i;
            } else {
                throw NaoEntendido(QStringLiteral("caractere '%1'").arg(c), inicio);
            }
        }
    }
    // The Fim sentinel keeps every one-token lookahead in range, since the parser looks ahead only
    // while standing on a token that is not Fim.
    lista.push_back({Simbolo::Fim, QString(), n});
    return lista;
}

class Analisador
{
public:
    // Tokenising happens in the constructor, so a lexical error throws before any grammar is
    // checked.
    explicit Analisador(const QString &sql) : m_simbolos(tokeniza(sql)) {}

    // Clauses are accepted only in this order: SELECT list, FROM, LEFT JOINs, WHERE, GROUP BY,
    // ORDER BY, and then the text must be finished. An item is named by AS, by a quoted name right
    // after it, or by the column's own name; otherwise the name stays empty. A bare word after an
    // expression is not an alias: in "SELECT a b FROM t", B makes the FROM test fail.
    Consulta consulta()
    {
        Consulta c;
        exige(QStringLiteral("SELECT"));
        do {
            ItemSelecao item;
            item.expressao = expressao();
            if (palavra(QStringLiteral("AS"))) {
                const Simbolo &s = atual();
                if (s.tipo != Simbolo::Palavra && s.tipo != Simbolo::Citado)
                    throw NaoEntendido(QStringLiteral("nome de coluna esperado"), s.posicao);
                item.nome = s.valor;
                ++m_i;
            } else if (atual().tipo == Simbolo::Citado) {
                item.nome = atual().valor;
                ++m_i;
            } else if (item.expressao->tipo == No::Coluna) {
                item.nome = item.expressao->nome;
            }
            c.selecao.push_back(std::move(item));
        } while (operador(QStringLiteral(",")));

        exige(QStringLiteral("FROM"));
        c.tabela = identificador();
        c.alias = aliasOpcional();
        // Only LEFT [OUTER] JOIN is parsed; any other join keyword is reserved, so it is not taken
        // as an alias and ends in the final "inesperado" error.
        while (palavra(QStringLiteral("LEFT"))) {
            palavra(QStringLiteral("OUTER"));
            exige(QStringLiteral("JOIN"));
            Juncao j;
            j.tabela = identificador();
            j.alias = aliasOpcional();
            exige(QStringLiteral("ON"));
            j.condicao = expressao();
            c.juncoes.push_back(std::move(j));
        }
        if (palavra(QStringLiteral("WHERE")))
            c.onde = expressao();
        if (palavra(QStringLiteral("GROUP"))) {
            exige(QStringLiteral("BY"));
            c.agrupamento = listaOrdem(false);
        }
        if (palavra(QStringLiteral("ORDER"))) {
            exige(QStringLiteral("BY"));
            c.ordenacao = listaOrdem(true);
        }
        if (atual().tipo != Simbolo::Fim)
            throw NaoEntendido(QStringLiteral("\"%1\" inesperado").arg(atual().valor), atual().posicao);
        return c;
    }

private:
    const Simbolo &atual() const { return m_simbolos[m_i]; }

    bool palavra(const QString &p)
    {
        if (atual().tipo == Simbolo::Palavra && atual().valor == p) {
            ++m_i;
            return true;
        }
        return false;
    }
    bool operador(const QString &o)
    {
        if (atual().tipo == Simbolo::Operador && atual().valor == o) {
            ++m_i;
            return true;
        }
        return false;
    }
    // Matches either a keyword or an operator of that text, which lets one helper demand both FROM
    // and ")".
    void exige(const QString &p)
    {
        if (!palavra(p) && !operador(p))
            throw NaoEntendido(QStringLiteral("\"%1\" esperado").arg(p), atual().posicao);
    }

    // Words that can never be a table name, alias or bare column. Some of them (HAVING, UNION,
    // RIGHT) are never parsed here, but listing them makes "FROM t HAVING" stop as unexpected
    // instead of reading HAVING as an alias.
    static bool reservada(const QString &p)
    {
        static const QStringList lista = {
            QStringLiteral("SELECT"),   QStringLiteral("FROM"),     QStringLiteral("WHERE"),
            QStringLiteral("GROUP"),    QStringLiteral("ORDER"),    QStringLiteral("BY"),
            QStringLiteral("LEFT"),     QStringLiteral("RIGHT"),    QStringLiteral("INNER"),
            QStringLiteral("JOIN"),     QStringLiteral("ON"),       QStringLiteral("AND"),
            QStringLiteral("OR"),       QStringLiteral("NOT"),      QStringLiteral("LIKE"),
            QStringLiteral("IN"),       QStringLiteral("IS"),       QStringLiteral("NULL"),
            QStringLiteral("AS"),       QStringLiteral("HAVING"),   QStringLiteral("UNION"),
            QStringLiteral("FULL"),     QStringLiteral("CROSS"),    QStringLiteral("OUTER"),
            QStringLiteral("ASC"),      QStringLiteral("DESC"),     QStringLiteral("PLAN"),
            QStringLiteral("ROWS"),     QStringLiteral("FIRST"),    QStringLiteral("SKIP"),
            QStringLiteral("DISTINCT"), QStringLiteral("ALL"),      QStringLiteral("BETWEEN"),
            QStringLiteral("ESCAPE"),   QStringLiteral("STARTING"), QStringLiteral("CONTAINING"),
            QStringLiteral("SIMILAR"),  QStringLiteral("COLLATE"),  QStringLiteral("NULLS"),
            QStringLiteral("FOR"),      QStringLiteral("CASE"),     QStringLiteral("WHEN")};
        return lista.contains(p);
    }

    // A quoted name is accepted even when its text equals a reserved word, because only Palavra
    // tokens are checked.
    QString identificador()
    {
        const Simbolo &s = atual();
        if ((s.tipo == Simbolo::Palavra && !reservada(s.valor)) || s.tipo == Simbolo::Citado) {
            ++m_i;
            return s.valor;
        }
        throw NaoEntendido(QStringLiteral("nome esperado"), s.posicao);
    }

    // Only an unquoted, non-reserved word is taken as an alias; when none follows, the alias is
    // empty.
    QString aliasOpcional()
    {
        palavra(QStringLiteral("AS"));
        if (atual().tipo == Simbolo::Palavra && !reservada(atual().valor))
            return identificador();
        return {};
    }

    std::vector<ItemOrdem> listaOrdem(bool direcao)
    {
        std::vector<ItemOrdem> lista;
        do {
            ItemOrdem item;
            // A bare integer counts as a select-list position only when followed by the end, a
            // comma or a word (such as ASC). So "ORDER BY 2" gives posicao 2, while "ORDER BY 2+1"
            // is parsed as an expression.
            if (atual().tipo == Simbolo::Numero && !atual().valor.contains(u'.') &&
                (m_simbolos[m_i + 1].tipo == Simbolo::Fim ||
                 (m_simbolos[m_i + 1].tipo == Simbolo::Operador && m_simbolos[m_i + 1].valor == u',') ||
                 m_simbolos[m_i + 1].tipo == Simbolo::Palavra)) {
                item.posicao = atual().valor.toInt();
                ++m_i;
            } else {
                item.expressao = expressao();
            }
            // Only ORDER BY allows a direction. Ascending is the sole one accepted, and DESC,
            // NULLS and COLLATE are refused at their own position.
            if (direcao) {
                if (atual().tipo == Simbolo::Palavra &&
                    (atual().valor == u"DESC" || atual().valor == u"NULLS" || atual().valor == u"COLLATE"))
                    throw NaoEntendido(QStringLiteral("ordenação %1").arg(atual().valor), atual().posicao);
                // The result is discarded; the calls only consume an optional ASC or ASCENDING.
                palavra(QStringLiteral("ASC")) || palavra(QStringLiteral("ASCENDING"));
            }
            lista.push_back(std::move(item));
        } while (operador(QStringLiteral(",")));
        return lista;
    }

    std::unique_ptr<No> novo(No::Especie tipo, qsizetype posicao)
    {
        auto no = std::make_unique<No>();
        no->tipo = tipo;
        no->posicao = posicao;
        return no;
    }

    std::unique_ptr<No> expressao() { return ou(); }

    // Left-associative: "a OR b OR c" builds ((a OR b) OR c), and AND binds tighter because each
    // operand comes from e().
    std::unique_ptr<No> ou()
    {
        auto esquerda = e();
        while (atual().tipo == Simbolo::Palavra && atual().valor == u"OR") {
            auto no = novo(No::Ou, atual().posicao);
            ++m_i;
            no->filhos.push_back(std::move(esquerda));
            no->filhos.push_back(e());
            esquerda = std::move(no);
        }
        return esquerda;
    }

    std::unique_ptr<No> e()
    {
        auto esquerda = nao();
        while (atual().tipo == Simbolo::Palavra && atual().valor == u"AND") {
            auto no = novo(No::E, atual().posicao);
            ++m_i;
            no->filhos.push_back(std::move(esquerda));
            no->filhos.push_back(nao());
            esquerda = std::move(no);
        }
        return esquerda;
    }

    // NOT applies to a whole predicate, so "NOT a = b" means NOT (a = b); repeated NOTs nest.
    std::unique_ptr<No> nao()
    {
        if (atual().tipo == Simbolo::Palavra && atual().valor == u"NOT") {
            auto no = novo(No::Nao, atual().posicao);
            ++m_i;
            no->filhos.push_back(nao());
            return no;
        }
        return predicado();
    }

    // At most one comparison per predicate, with additive operands on both sides. In "a = b = c"
    // the second "= c" is left unconsumed and is rejected later as unexpected.
    std::unique_ptr<No> predicado()
    {
        auto esquerda = aditivo();
        const Simbolo &s = atual();
        if (s.tipo == Simbolo::Operador && (s.valor == u"=" || s.valor == u"<>" || s.valor == u"<" ||
                                            s.valor == u"<=" || s.valor == u">" || s.valor == u">=")) {
            auto no = novo(No::Comparacao, s.posicao);
            no->op = s.valor;
            ++m_i;
            no->filhos.push_back(std::move(esquerda));
            no->filhos.push_back(aditivo());
            return no;
        }
        const qsizetype posicao = s.posicao;
        bool negado = false;
        // NOT is taken here only when LIKE or IN follows it. posicao was read before the NOT, so
        // the node points at the NOT.
        if (s.tipo == Simbolo::Palavra && s.valor == u"NOT" && m_simbolos[m_i + 1].tipo == Simbolo::Palavra &&
            (m_simbolos[m_i + 1].valor == u"LIKE" || m_simbolos[m_i + 1].valor == u"IN")) {
            negado = true;
            ++m_i;
        }
        if (palavra(QStringLiteral("LIKE"))) {
            auto no = novo(No::Como, posicao);
            no->negado = negado;
            no->filhos.push_back(std::move(esquerda));
            no->filhos.push_back(aditivo());
            if (atual().tipo == Simbolo::Palavra && atual().valor == u"ESCAPE")
                throw NaoEntendido(QStringLiteral("LIKE com ESCAPE"), atual().posicao);
            return no;
        }
        if (palavra(QStringLiteral("IN"))) {
            auto no = novo(No::Em, posicao);
            no->negado = negado;
            no->filhos.push_back(std::move(esquerda));
            exige(QStringLiteral("("));
            if (atual().tipo == Simbolo::Palavra && atual().valor == u"SELECT")
                throw NaoEntendido(QStringLiteral("subconsulta"), atual().posicao);
            do {
                no->filhos.push_back(aditivo());
            } while (operador(QStringLiteral(",")));
            exige(QStringLiteral(")"));
            return no;
        }
        // IS NOT NULL sets negado; the NULL keyword is required.
        if (palavra(QStringLiteral("IS"))) {
            auto no = novo(No::EhNulo, posicao);
            no->negado = palavra(QStringLiteral("NOT"));
            exige(QStringLiteral("NULL"));
            no->filhos.push_back(std::move(esquerda));
            return no;
        }
        // These predicates are refused outright instead of being left for the caller to misread.
        if (s.tipo == Simbolo::Palavra &&
            (s.valor == u"BETWEEN" || s.valor == u"STARTING" || s.valor == u"CONTAINING" ||
             s.valor == u"SIMILAR" || s.valor == u"COLLATE"))
            throw NaoEntendido(QStringLiteral("predicado %1").arg(s.valor), s.posicao);
        return esquerda;
    }

    // +, - and || share one precedence level and associate to the left: "1-2-3" builds ((1-2)-3).
    std::unique_ptr<No> aditivo()
    {
        auto esquerda = multiplicativo();
        for (;;) {
            const Simbolo &s = atual();
            if (s.tipo != Simbolo::Operador || (s.valor != u"+" && s.valor != u"-" && s.valor != u"||"))
                return esquerda;
            auto no = novo(s.valor == u"||" ? No::Concatena : No::Aritmetica, s.posicao);
            no->op = s.valor;
            ++m_i;
            no->filhos.push_back(std::move(esquerda));
            no->filhos.push_back(multiplicativo());
            esquerda = std::move(no);
        }
    }

    std::unique_ptr<No> multiplicativo()
    {
        auto esquerda = unario();
        for (;;) {
            const Simbolo &s = atual();
            if (s.tipo != Simbolo::Operador || (s.valor != u"*" && s.valor != u"/"))
                return esquerda;
            auto no = novo(No::Aritmetica, s.posicao);
            no->op = s.valor;
            ++m_i;
            no->filhos.push_back(std::move(esquerda));
            no->filhos.push_back(unario());
            esquerda = std::move(no);
        }
    }

    // Unary minus binds tighter than * and /: "-a*b" builds ((-a)*b). There is no unary plus, so
    // "+1" stops as unexpected.
    std::unique_ptr<No> unario()
    {
        if (atual().tipo == Simbolo::Operador && atual().valor == u"-") {
            auto no = novo(No::Negativo, atual().posicao);
            ++m_i;
            no->filhos.push_back(unario());
            return no;
        }
        return primario();
    }

    // At most six digits and no decimal point, so toInt cannot overflow.
    int inteiroPequeno()
    {
        const Simbolo &s = atual();
        if (s.tipo != Simbolo::Numero || s.valor.contains(u'.') || s.valor.size() > 6)
            throw NaoEntendido(QStringLiteral("número inteiro esperado"), s.posicao);
        ++m_i;
        return s.valor.toInt();
    }

    std::unique_ptr<No> primario()
    {
        const Simbolo s = atual();
        switch (s.tipo) {
        case Simbolo::Texto: {
            auto no = novo(No::Texto, s.posicao);
            no->nome = s.valor;
            ++m_i;
            return no;
        }
        case Simbolo::Numero: {
            auto no = novo(No::Numero, s.posicao);
            // A decimal is stored as its digits and a scale. For "12.50", escala is 2 and inteiro
            // is 1250.
            const qsizetype ponto = s.valor.indexOf(u'.');
            QString digitos = s.valor;
            if (ponto >= 0) {
                no->escala = int(s.valor.size() - ponto - 1);
                digitos.remove(ponto, 1);
            }
            bool ok = false;
            no->inteiro = digitos.toLongLong(&ok);
            // More than 18 digits is refused even when toLongLong would succeed, which keeps every
            // literal within qint64. A literal with nineteen significant places therefore fails.
            if (!ok || digitos.size() > 18)
                throw NaoEntendido(QStringLiteral("número grande demais"), s.posicao);
            ++m_i;
            return no;
        }
        case Simbolo::Operador:
            if (s.valor == u"(") {
                ++m_i;
                if (atual().tipo == Simbolo::Palavra && atual().valor == u"SELECT")
                    throw NaoEntendido(QStringLiteral("subconsulta"), atual().posicao);
                auto no = expressao();
                exige(QStringLiteral(")"));
                return no;
            }
            break;
        case Simbolo::Palavra: {
            if (s.valor == u"NULL") {
                ++m_i;
                return novo(No::Nulo, s.posicao);
            }
            // Any word followed by "(" is treated as a call; names outside the four handled ones
            // throw "função".
            const bool chamada =
                m_simbolos[m_i + 1].tipo == Simbolo::Operador && m_simbolos[m_i + 1].valor == u"(";
            if (chamada) {
                m_i += 2;
                // Arguments are full expressions, and at least two are required.
                if (s.valor == u"COALESCE") {
                    auto no = novo(No::Coalesce, s.posicao);
                    do {
                        no->filhos.push_back(expressao());
                    } while (operador(QStringLiteral(",")));
                    exige(QStringLiteral(")"));
                    if (no->filhos.size() < 2)
                        throw NaoEntendido(QStringLiteral("COALESCE com um só argumento"), s.posicao);
                    return no;
                }
                if (s.valor == u"SUBSTRING") {
                    auto no = novo(No::Substring, s.posicao);
                    no->filhos.push_back(expressao());
                    exige(QStringLiteral("FROM"));
                    no->filhos.push_back(aditivo());
                    if (palavra(QStringLiteral("FOR")))
                        no->filhos.push_back(aditivo());
                    exige(QStringLiteral(")"));
                    return no;
                }
                // Only NUMERIC and DECIMAL targets are accepted, and both give the same node. The
                // scale defaults to 0. The two closing parentheses end the type and the CAST, so
                // CAST(x AS NUMERIC(15,2)) yields precisao 15 and escala 2.
                if (s.valor == u"CAST") {
                    auto no = novo(No::Converte, s.posicao);
                    no->filhos.push_back(expressao());
                    exige(QStringLiteral("AS"));
                    const Simbolo &tipo = atual();
                    if (tipo.tipo != Simbolo::Palavra ||
                        (tipo.valor != u"NUMERIC" && tipo.valor != u"DECIMAL"))
                        throw NaoEntendido(QStringLiteral("CAST para %1").arg(tipo.valor), tipo.posicao);
                    ++m_i;
                    exige(QStringLiteral("("));
                    no->precisao = inteiroPequeno();
                    if (operador(QStringLiteral(",")))
                        no->escala = inteiroPequeno();
                    exige(QStringLiteral(")"));
                    exige(QStringLiteral(")"));
                    // Precision must be 1 to 18 and the scale no larger than it, mirroring the
                    // 18-digit limit on literals.
                    if (no->precisao < 1 || no->precisao > 18 || no->escala > no->precisao)
                        throw NaoEntendido(QStringLiteral("NUMERIC fora do intervalo"), tipo.posicao);
                    return no;
                }
                if (s.valor == u"SUM") {
                    if (atual().tipo == Simbolo::Palavra &&
                        (atual().valor == u"DISTINCT" || atual().valor == u"ALL"))
                        throw NaoEntendido(QStringLiteral("SUM com %1").arg(atual().valor), atual().posicao);
                    auto no = novo(No::Soma, s.posicao);
                    no->filhos.push_back(expressao());
                    exige(QStringLiteral(")"));
                    return no;
                }
                throw NaoEntendido(QStringLiteral("função %1").arg(s.valor), s.posicao);
            }
            // A reserved word cannot be a column and falls through to the "inesperado" error.
            if (reservada(s.valor))
                break;
            auto no = novo(No::Coluna, s.posicao);
            ++m_i;
            // "t.x" yields alias T and name X; the part after the dot goes through identificador,
            // so it may be quoted.
            if (operador(QStringLiteral("."))) {
                no->alias = s.valor;
                no->nome = identificador();
            } else {
                no->nome = s.valor;
            }
            return no;
        }
        // A quoted name is always an unqualified column; a dot after it is left for the caller to
        // reject.
        case Simbolo::Citado: {
            auto no = novo(No::Coluna, s.posicao);
            ++m_i;
            no->nome = s.valor;
            return no;
        }
        case Simbolo::Fim:
            break;
        }
        throw NaoEntendido(s.tipo == Simbolo::Fim ? QStringLiteral("fim inesperado")
                                                  : QStringLiteral("\"%1\" inesperado").arg(s.valor),
                           s.posicao);
    }

    // Tokens of the whole query, always ending with Fim.
    std::vector<Simbolo> m_simbolos;
    // Index of the current token; it advances only past tokens that have been matched.
    size_t m_i = 0;
};

} // namespace

// Every operator node is fully parenthesised, so precedence is explicit in the text and the
// spacing of the source is gone. Because the tokenizer upper-cases words, a bare a and a quoted
// "A" both give A. NUMERIC and DECIMAL casts give the same text.
QString No::canonico() const
{
    auto filho = [this](size_t i) {
        return filhos[i]->canonico();
    };
    auto lista = [this](size_t de) {
        QStringList partes;
        for (size_t i = de; i < filhos.size(); ++i)
            partes.append(filhos[i]->canonico());
        return partes.join(u',');
    };
    switch (tipo) {
    case Coluna:
        return alias.isEmpty() ? nome : alias + u'.' + nome;
    case Texto:
        // Quotes are doubled again, so a text containing a quote cannot end its literal early and
        // clash with another tree's text.
        return u'\'' + QString(nome).replace(u'\'', QStringLiteral("''")) + u'\'';
    case Numero:
        // Numbers keep their written scale: 1.50 gives "150e-2" and 1.5 gives "15e-1", so equal
        // values written differently stay distinct.
        return QStringLiteral("%1e-%2").arg(inteiro).arg(escala);
    case Nulo:
        return QStringLiteral("NULL");
    case E:
        return u'(' + filho(0) + QStringLiteral(" AND ") + filho(1) + u')';
    case Ou:
        return u'(' + filho(0) + QStringLiteral(" OR ") + filho(1) + u')';
    case Nao:
        return QStringLiteral("(NOT ") + filho(0) + u')';
    case Comparacao:
    case Aritmetica:
        return u'(' + filho(0) + op + filho(1) + u')';
    case Concatena:
        return u'(' + filho(0) + QStringLiteral("||") + filho(1) + u')';
    case Como:
        return u'(' + filho(0) + (negado ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) +
               filho(1) + u')';
    case Em:
        return u'(' + filho(0) + (negado ? QStringLiteral(" NOT IN(") : QStringLiteral(" IN(")) + lista(1) +
               QStringLiteral("))");
    case EhNulo:
        return u'(' + filho(0) + (negado ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)"));
    case Negativo:
        return QStringLiteral("(-") + filho(0) + u')';
    case Coalesce:
        return QStringLiteral("COALESCE(") + lista(0) + u')';
    case Substring:
        // FROM and FOR are written as commas; the number of arguments still tells whether FOR was
        // present.
        return QStringLiteral("SUBSTRING(") + lista(0) + u')';
    case Converte:
        return QStringLiteral("CAST(%1,%2,%3)").arg(filho(0)).arg(precisao).arg(escala);
    case Soma:
        return QStringLiteral("SUM(") + filho(0) + u')';
    }
    return {};
}

// True when a SUM appears anywhere in the subtree, so SUM(x)+1 counts as aggregated.
bool No::temAgregado() const
{
    if (tipo == Soma)
        return true;
    for (const auto &f : filhos) {
        if (f->temAgregado())
            return true;
    }
    return false;
}

// The table and alias are always joined by a space, even when the alias is empty. Join conditions
// use their canonical form, so only queries whose FROM and joins match in every part share a text.
// The WHERE clause is not part of it.
QString Consulta::origemCanonica() const
{
    QString texto = tabela + u' ' + alias;
    for (const Juncao &j : juncoes)
        texto += QStringLiteral(" LEFT JOIN ") + j.tabela + u' ' + j.alias + QStringLiteral(" ON ") +
                 j.condicao->canonico();
    return texto;
}

// Each call builds its own Analisador, so no parsing state is kept between queries.
Consulta analisa(const QString &sql)
{
    return Analisador(sql).consulta();
}

} // namespace lumedra::diario
