/*
 * Parses a filter text in a small SQL-like language (comparisons, LIKE, IN, IS NULL, joined by
 * AND, OR, NOT and parentheses) once, into a tree of nodes, and then tests rows against it. The
 * constructor runs `AnalisadorFiltro`, which splits the text into tokens with `separaTokens` and
 * builds the tree by recursive descent; every node is allocated through `novo` into the filter's
 * own `m_nos`, while the tree links them with plain pointers. Field names are resolved to column
 * indices and literals are converted to the field's form while parsing, so `avalia` only looks
 * values up by index and compares. Any error raises `Erro` with the 1-based position of the
 * offending token.
 */
#include "ExpressaoFiltro.h"

#include "Erro.h"

#include <QDate>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace lumedra::dataset {

namespace {

// Deep nesting would only come from a broken or hostile text; the limit keeps recursion bounded.
constexpr int ProfundidadeMaxima = 200;

// Decides how a field's values are compared: texts with QString comparison, everything else as a
// double through `ValorNumerico`.
enum class Classe
{
    Numero, // integers, amounts, flags (0/1), dates (day number), date-times (milliseconds)
    Texto
};

enum class Operador
{
    Igual,
    Diferente,
    Menor,
    Maior,
    MenorIgual,
    MaiorIgual
};

// A comparison value: `numero` for numeric classes, `texto` for text classes; only one of them is
// filled.
struct Literal
{
    double numero = 0;
    QString texto;
};

enum class TipoToken
{
    Fim,
    Nome,
    Texto,
    Numero,
    AbreParentese,
    FechaParentese,
    Virgula,
    Operador
};

struct Token
{
    TipoToken tipo = TipoToken::Fim;
    QString texto;   // names and numbers as written, texts without their apostrophes, operators
    // Position of the token's first character, used in error messages; the closing token gets the
    // text length plus one.
    int posicao = 0; // 1-based
};

[[noreturn]] void erroNaPosicao(int posicao, const QString &detalhe)
{
    throw Erro(u"Filtro inválido na posição %1: %2"_s.arg(posicao).arg(detalhe));
}

// Splits the filter into tokens, skipping blanks; the list always ends with a `Fim` token, so the
// parser's lookahead never runs past the end.
QList<Token> separaTokens(const QString &s)
{
    QList<Token> tokens;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.posicao = int(i) + 1;
        if (c == u'\'') {
            QString texto;
            qsizetype j = i + 1;
            bool fechado = false;
            while (j < n) {
                if (s.at(j) == u'\'') {
                    // Two apostrophes inside a quoted text stand for one: 'd''x' reads as d'x.
                    if (j + 1 < n && s.at(j + 1) == u'\'') {
                        texto += u'\'';
                        j += 2;
                        continue;
                    }
                    fechado = true;
                    break;
                }
                texto += s.at(j);
                ++j;
            }
            if (!fechado)
                erroNaPosicao(t.posicao, u"texto sem o apóstrofo de fechamento."_s);
            t.tipo = TipoToken::Texto;
            t.texto = texto;
            // Skips the closing apostrophe.
            i = j + 1;
        } else if (c.isDigit() ||
                   ((c == u'-' || c == u'+' || c == u'.') && i + 1 < n && s.at(i + 1).isDigit())) {
            qsizetype j = i + 1;
            while (j < n && (s.at(j).isDigit() || s.at(j) == u'.'))
                ++j;
            t.tipo = TipoToken::Numero;
            t.texto = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == u'_') {
            qsizetype j = i + 1;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == u'_'))
                ++j;
            t.tipo = TipoToken::Nome;
            t.texto = s.mid(i, j - i);
            i = j;
        } else if (c == u'(' || c == u')' || c == u',') {
            t.tipo = c == u'(' ? TipoToken::AbreParentese
                               : (c == u')' ? TipoToken::FechaParentese : TipoToken::Virgula);
            t.texto = QString(c);
            ++i;
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            QString op(c);
            if (i + 1 < n) {
                const QChar d = s.at(i + 1);
                // Two-character operators are <>, <=, >= and !=; anything else is a one-character
                // token, and a lone "!" is rejected.
                if ((c == u'<' && (d == u'>' || d == u'=')) || (c == u'>' && d == u'=') ||
                    (c == u'!' && d == u'='))
                    op += d;
            }
            if (op == u"!"_s)
                erroNaPosicao(t.posicao, u"caractere inválido \"!\"."_s);
            t.tipo = TipoToken::Operador;
            t.texto = op;
            i += op.size();
        } else {
            erroNaPosicao(t.posicao, u"caractere inválido \"%1\"."_s.arg(c));
        }
        tokens.append(t);
    }
    Token fim;
    fim.posicao = int(n) + 1;
    tokens.append(fim);
    return tokens;
}

bool ehPalavra(const Token &t, QLatin1StringView palavra)
{
    // Keywords are matched without regard to case, so "and" and "AND" are the same.
    return t.tipo == TipoToken::Nome && t.texto.compare(palavra, Qt::CaseInsensitive) == 0;
}

bool ehPalavraReservada(const Token &t)
{
    // These words can never be taken as field names.
    for (const char *p : {"AND", "OR", "NOT", "LIKE", "IN", "IS", "NULL", "TRUE", "FALSE"})
        if (ehPalavra(t, QLatin1StringView(p)))
            return true;
    return false;
}

// "_" matches one character, "%" any run (also empty); everything else itself, case-sensitive.
bool casaPadrao(const QString &valor, const QString &padrao)
{
    // Matches with backtracking to the last "%": on a mismatch, that "%" absorbs one more
    // character and matching resumes after it. "abcd" against "a%d": "a" matches, "%" is
    // remembered at v = 1, "b" and "c" fail against "d" and are absorbed in turn, then "d"
    // matches.
    qsizetype v = 0, p = 0, estrelaP = -1, estrelaV = 0;
    const qsizetype nv = valor.size(), np = padrao.size();
    while (v < nv) {
        if (p < np && (padrao.at(p) == u'_' || padrao.at(p) == valor.at(v))) {
            ++v;
            ++p;
        } else if (p < np && padrao.at(p) == u'%') {
            estrelaP = p++;
            estrelaV = v;
        } else if (estrelaP >= 0) {
            p = estrelaP + 1;
            v = ++estrelaV;
        } else {
            return false;
        }
    }
    // Trailing "%" signs match the empty rest of the value.
    while (p < np && padrao.at(p) == u'%')
        ++p;
    return p == np;
}

} // namespace

// A parsed node. E, Ou and Nao use `filhos`; the others use `campo`, the resolved column index,
// with `literais` (one for Compara and Como, the list for Em) and `negado` for the NOT forms.
struct ExpressaoFiltro::No
{
    enum class Tipo
    {
        E,
        Ou,
        Nao,
        Compara,
        Como,
        Em,
        Nulo
    };
    Tipo tipo = Tipo::E;
    std::vector<const No *> filhos;
    int campo = -1;
    TipoCampo tipoCampo = TipoCampo::Texto;
    Classe classe = Classe::Texto;
    Operador op = Operador::Igual;
    bool prefixo = false; // "= 'abc*'": compares the beginning only
    bool negado = false;  // NOT LIKE, NOT IN, IS NOT NULL
    std::vector<Literal> literais;

    bool compara(const QVariant &v, const Literal &l) const
    {
        int r;
        if (classe == Classe::Texto) {
            const QString s = v.toString();
            // Prefix matching: "=" tests that the value starts with the literal, "<>" that it does
            // not; other operators never get here with `prefixo`.
            if (prefixo) {
                const bool comeca = s.startsWith(l.texto);
                return op == Operador::Igual ? comeca : !comeca;
            }
            // Case-sensitive comparison of UTF-16 code units.
            r = s.compare(l.texto);
        } else {
            const double d = ValorNumerico(v, tipoCampo);
            r = d < l.numero ? -1 : (d > l.numero ? 1 : 0);
        }
        switch (op) {
        case Operador::Igual:
            return r == 0;
        case Operador::Diferente:
            return r != 0;
        case Operador::Menor:
            return r < 0;
        case Operador::Maior:
            return r > 0;
        case Operador::MenorIgual:
            return r <= 0;
        case Operador::MaiorIgual:
            return r >= 0;
        }
        return false;
    }

    bool avalia(const QList<QVariant> &linha) const
    {
        switch (tipo) {
        case Tipo::E:
            for (const No *f : filhos)
                if (!f->avalia(linha))
                    return false;
            return true;
        case Tipo::Ou:
            for (const No *f : filhos)
                if (f->avalia(linha))
                    return true;
            return false;
        case Tipo::Nao:
            return !filhos.front()->avalia(linha);
        case Tipo::Nulo: {
            // A column past the end of the row counts as null.
            const bool nulo = campo >= linha.size() || linha.at(campo).isNull();
            return nulo != negado;
        }
        default:
            break;
        }
        if (campo >= linha.size() || linha.at(campo).isNull())
            return false; // a comparison with a null value is false, whatever the operator
        const QVariant &v = linha.at(campo);
        if (tipo == Tipo::Compara)
            return compara(v, literais.front());
        if (tipo == Tipo::Como)
            return casaPadrao(v.toString(), literais.front().texto) != negado;
        // IN: the listed values, each compared exactly
        bool achou = false;
        for (const Literal &l : literais) {
            if (classe == Classe::Texto ? v.toString() == l.texto : ValorNumerico(v, tipoCampo) == l.numero) {
                achou = true;
                break;
            }
        }
        return achou != negado;
    }
};

// Recursive descent over the tokens; AND binds tighter than OR, NOT tightest.
class AnalisadorFiltro
{
public:
    // Tokenizes the destination's text straight away, so that text must already be set when this
    // is built.
    AnalisadorFiltro(ExpressaoFiltro &destino, const QList<DefinicaoCampo> &campos)
        : m_destino(destino), m_campos(campos), m_tokens(separaTokens(destino.m_texto))
    {}

    const ExpressaoFiltro::No *analisa()
    {
        const ExpressaoFiltro::No *raiz = expressao(0);
        // The whole text must be consumed; a leftover ")" gets its own message because it means
        // unbalanced parentheses.
        if (atual().tipo != TipoToken::Fim) {
            if (atual().tipo == TipoToken::FechaParentese)
                erroNaPosicao(atual().posicao, u"\")\" sem \"(\" correspondente."_s);
            erroNaPosicao(atual().posicao,
                          u"esperado AND, OR ou o fim do filtro, encontrado \"%1\"."_s.arg(atual().texto));
        }
        return raiz;
    }

private:
    using No = ExpressaoFiltro::No;

    const Token &atual() const { return m_tokens.at(m_i); }
    Token consome() { return m_tokens.at(m_i++); }

    No *novo(No::Tipo tipo)
    {
        // The node is owned by `m_nos`; the raw pointer stays valid when the vector grows, since
        // it points at the object held by the unique_ptr.
        m_destino.m_nos.push_back(std::make_unique<No>());
        No *no = m_destino.m_nos.back().get();
        no->tipo = tipo;
        return no;
    }

    // OR is the lowest level. "A=1 OR B=2 OR C=3" gives one Ou node with three children; a single
    // term is returned without any wrapper node.
    const No *expressao(int profundidade)
    {
        const No *primeiro = termo(profundidade);
        if (!ehPalavra(atual(), "OR"_L1))
            return primeiro;
        No *ou = novo(No::Tipo::Ou);
        ou->filhos.push_back(primeiro);
        while (ehPalavra(atual(), "OR"_L1)) {
            consome();
            ou->filhos.push_back(termo(profundidade));
        }
        return ou;
    }

    // Same shape as `expressao` for AND, so AND groups before OR: "A=1 OR B=2 AND C=3" is A=1 OR
    // (B=2 AND C=3).
    const No *termo(int profundidade)
    {
        const No *primeiro = fator(profundidade);
        if (!ehPalavra(atual(), "AND"_L1))
            return primeiro;
        No *e = novo(No::Tipo::E);
        e->filhos.push_back(primeiro);
        while (ehPalavra(atual(), "AND"_L1)) {
            consome();
            e->filhos.push_back(fator(profundidade));
        }
        return e;
    }

    // Depth grows only with NOT and parentheses, which are the only ways to nest. NOT takes a
    // single factor: "NOT A=1 AND B=2" is (NOT A=1) AND B=2.
    const No *fator(int profundidade)
    {
        if (profundidade > ProfundidadeMaxima)
            erroNaPosicao(atual().posicao, u"expressão aninhada demais."_s);
        if (ehPalavra(atual(), "NOT"_L1)) {
            consome();
            No *nao = novo(No::Tipo::Nao);
            nao->filhos.push_back(fator(profundidade + 1));
            return nao;
        }
        if (atual().tipo == TipoToken::AbreParentese) {
            consome();
            const No *dentro = expressao(profundidade + 1);
            if (atual().tipo != TipoToken::FechaParentese)
                erroNaPosicao(atual().posicao, u"esperado \")\"."_s);
            consome();
            return dentro;
        }
        return comparacao();
    }

    const No *comparacao()
    {
        // A comparison always begins with a field name, looked up without regard to case; the
        // first matching definition wins.
        const Token nome = consome();
        if (nome.tipo != TipoToken::Nome || ehPalavraReservada(nome))
            erroNaPosicao(nome.posicao,
                          nome.tipo == TipoToken::Fim
                              ? u"esperado um nome de campo, encontrado o fim do filtro."_s
                              : u"esperado um nome de campo, encontrado \"%1\"."_s.arg(nome.texto));
        int indice = -1;
        for (int k = 0; k < m_campos.size(); ++k) {
            if (m_campos.at(k).nome.compare(nome.texto, Qt::CaseInsensitive) == 0) {
                indice = k;
                break;
            }
        }
        if (indice < 0)
            erroNaPosicao(nome.posicao, u"campo desconhecido \"%1\"."_s.arg(nome.texto));
        const DefinicaoCampo &def = m_campos.at(indice);
        // Text and memo fields compare as texts; every other type compares as a number.
        const bool ehTexto = def.tipo == TipoCampo::Texto || def.tipo == TipoCampo::Memo;

        auto prepara = [&](No *no) {
            no->campo = indice;
            no->tipoCampo = def.tipo;
            no->classe = ehTexto ? Classe::Texto : Classe::Numero;
        };

        if (ehPalavra(atual(), "IS"_L1)) {
            consome();
            No *no = novo(No::Tipo::Nulo);
            prepara(no);
            if (ehPalavra(atual(), "NOT"_L1)) {
                consome();
                no->negado = true;
            }
            if (!ehPalavra(atual(), "NULL"_L1))
                erroNaPosicao(atual().posicao, u"esperado NULL depois de IS."_s);
            consome();
            return no;
        }
        bool negado = false;
        // NOT after the field name is allowed only before LIKE or IN; "A NOT = 1" is rejected.
        if (ehPalavra(atual(), "NOT"_L1)) {
            consome();
            negado = true;
            if (!ehPalavra(atual(), "LIKE"_L1) && !ehPalavra(atual(), "IN"_L1))
                erroNaPosicao(atual().posicao, u"esperado LIKE ou IN depois de NOT."_s);
        }
        if (ehPalavra(atual(), "LIKE"_L1)) {
            const int posicao = consome().posicao;
            // The pattern must be a quoted text and the field a text field; the pattern is kept as
            // written, with its "%" and "_" wildcards.
            if (!ehTexto)
                erroNaPosicao(posicao, u"LIKE só se aplica a campos de texto (%1 não é)."_s.arg(def.nome));
            const Token padrao = consome();
            if (padrao.tipo != TipoToken::Texto)
                erroNaPosicao(padrao.posicao, u"esperado um texto entre apóstrofos depois de LIKE."_s);
            No *no = novo(No::Tipo::Como);
            prepara(no);
            no->negado = negado;
            no->literais.push_back(Literal{0, padrao.texto});
            return no;
        }
        if (ehPalavra(atual(), "IN"_L1)) {
            consome();
            if (atual().tipo != TipoToken::AbreParentese)
                erroNaPosicao(atual().posicao, u"esperado \"(\" depois de IN."_s);
            consome();
            No *no = novo(No::Tipo::Em);
            prepara(no);
            no->negado = negado;
            // The list needs at least one value; values are separated by commas and closed by ")".
            for (;;) {
                no->literais.push_back(valor(def, false).first);
                if (atual().tipo == TipoToken::Virgula) {
                    consome();
                    continue;
                }
                if (atual().tipo != TipoToken::FechaParentese)
                    erroNaPosicao(atual().posicao, u"esperado \",\" ou \")\" na lista de IN."_s);
                consome();
                break;
            }
            return no;
        }
        const Token op = consome();
        if (op.tipo != TipoToken::Operador)
            erroNaPosicao(op.posicao,
                          op.tipo == TipoToken::Fim
                              ? u"esperado um operador de comparação, encontrado o fim do filtro."_s
                              : u"esperado um operador de comparação, encontrado \"%1\"."_s.arg(op.texto));
        No *no = novo(No::Tipo::Compara);
        prepara(no);
        // The tokenizer produces only =, <>, !=, <, >, <= and >=, so the final branch is ">=".
        if (op.texto == u"="_s)
            no->op = Operador::Igual;
        else if (op.texto == u"<>"_s || op.texto == u"!="_s)
            no->op = Operador::Diferente;
        else if (op.texto == u"<"_s)
            no->op = Operador::Menor;
        else if (op.texto == u">"_s)
            no->op = Operador::Maior;
        else if (op.texto == u"<="_s)
            no->op = Operador::MenorIgual;
        else
            no->op = Operador::MaiorIgual;
        // The "abc*" prefix form is accepted only for equality and difference.
        const bool aceitaPrefixo = no->op == Operador::Igual || no->op == Operador::Diferente;
        const auto [literal, prefixo] = valor(def, aceitaPrefixo);
        no->literais.push_back(literal);
        no->prefixo = prefixo;
        return no;
    }

    // The value of a comparison, in the form of the field it is compared with. The flag tells a
    // quoted text ending in "*" (only for "=" and "<>" on a text field).
    std::pair<Literal, bool> valor(const DefinicaoCampo &def, bool aceitaPrefixo)
    {
        const Token t = consome();
        const bool ehTexto = def.tipo == TipoCampo::Texto || def.tipo == TipoCampo::Memo;
        // TRUE and FALSE arrive as name tokens, so they are accepted here as values besides quoted
        // texts and numbers.
        const bool logico = ehPalavra(t, "TRUE"_L1) || ehPalavra(t, "FALSE"_L1);
        if (t.tipo != TipoToken::Texto && t.tipo != TipoToken::Numero && !logico)
            erroNaPosicao(
                t.posicao,
                t.tipo == TipoToken::Fim
                    ? u"esperado um valor, encontrado o fim do filtro."_s
                    : u"esperado um valor (texto entre apóstrofos ou número), encontrado \"%1\"."_s.arg(
                          t.texto));
        Literal l;
        if (ehTexto) {
            // An unquoted TRUE or FALSE compared with a text field becomes the upper-case word.
            l.texto = logico ? t.texto.toUpper() : t.texto;
            // Only a quoted text can carry the prefix mark: 'abc*' becomes "abc" with the flag
            // set.
            if (aceitaPrefixo && t.tipo == TipoToken::Texto && l.texto.endsWith(u'*')) {
                l.texto.chop(1);
                return {l, true};
            }
            return {l, false};
        }
        bool ok = false;
        const QString s = t.texto.trimmed();
        switch (def.tipo) {
        case TipoCampo::Booleano:
            // A flag takes TRUE or FALSE, bare or quoted, or a number equal to 0 or 1.
            if (logico || s.compare("TRUE"_L1, Qt::CaseInsensitive) == 0 ||
                s.compare("FALSE"_L1, Qt::CaseInsensitive) == 0) {
                l.numero = s.compare("TRUE"_L1, Qt::CaseInsensitive) == 0 ? 1 : 0;
                ok = true;
            } else {
                l.numero = s.toDouble(&ok);
                ok = ok && (l.numero == 0 || l.numero == 1);
            }
            break;
        case TipoCampo::Data: {
            // A date must be quoted, in dd/MM/yyyy or ISO form, and is kept as its Julian day
            // number, the same numeric form used for the row's dates.
            QDate d = QDate::fromString(s, u"dd/MM/yyyy"_s);
            if (!d.isValid())
                d = QDate::fromString(s, Qt::ISODate);
            ok = d.isValid() && t.tipo == TipoToken::Texto;
            l.numero = double(d.toJulianDay());
            break;
        }
        case TipoCampo::DataHora: {
            QDateTime d = QDateTime::fromString(s, u"dd/MM/yyyy HH:mm:ss"_s);
            if (!d.isValid())
                d = QDateTime::fromString(s, Qt::ISODate);
            // A date-time accepts dd/MM/yyyy HH:mm:ss, ISO, or a bare dd/MM/yyyy taken as that
            // day's local midnight; it is kept as milliseconds since the epoch.
            if (!d.isValid()) {
                const QDate dia = QDate::fromString(s, u"dd/MM/yyyy"_s);
                if (dia.isValid())
                    d = dia.startOfDay();
            }
            ok = d.isValid() && t.tipo == TipoToken::Texto;
            l.numero = double(d.toMSecsSinceEpoch());
            break;
        }
        default:
            // Other numeric fields take numbers, quoted or not; TRUE or FALSE leaves `ok` false
            // and is rejected.
            if (!logico)
                l.numero = s.toDouble(&ok); // "0061" is 61
            break;
        }
        if (!ok)
            erroNaPosicao(t.posicao, u"o valor \"%1\" não serve para o campo %2."_s.arg(t.texto, def.nome));
        return {l, false};
    }

    ExpressaoFiltro &m_destino;
    const QList<DefinicaoCampo> &m_campos;
    QList<Token> m_tokens;
    qsizetype m_i = 0;
};

ExpressaoFiltro::ExpressaoFiltro(const QString &texto, const QList<DefinicaoCampo> &campos) : m_texto(texto)
{
    AnalisadorFiltro analisador(*this, campos);
    m_raiz = analisador.analisa();
}

ExpressaoFiltro::~ExpressaoFiltro() = default;

bool ExpressaoFiltro::avalia(const QList<QVariant> &linha) const
{
    // The row's values must follow the order of the field definitions given at construction, since
    // nodes hold column indices.
    return m_raiz->avalia(linha);
}

} // namespace lumedra::dataset
