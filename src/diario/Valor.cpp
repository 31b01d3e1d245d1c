/*
 * Implements the SQL value rules declared in Valor.h: three-valued logic, comparisons that read a
 * text as the type of its partner, LIKE matching, type conversion and exact fixed-point
 * arithmetic. compara, ordem and ordemClassificacao all pass through comparaNaoNulos, which picks
 * comparaTextos or the scale-aligning alinha from the pair of types. soma, reescala and numeric
 * keep a decimal as an unscaled qint64 plus a scale, and send every multiplication and addition
 * through overflow checks. Any case whose outcome is uncertain, overflow included, throws
 * NaoEntendido instead of returning a guess.
 */
#include "Valor.h"

#include "Sql.h"

#include <QDate>

namespace lumedra::diario {

Verdade nao(Verdade v)
{
    // Unknown stays unknown; otherwise true and false swap.
    if (v == Verdade::Desconhecido)
        return v;
    return v == Verdade::Verdadeiro ? Verdade::Falso : Verdade::Verdadeiro;
}

Verdade e(Verdade a, Verdade b)
{
    // False outweighs even unknown, so e(Falso, Desconhecido) is Falso; only two trues give true.
    if (a == Verdade::Falso || b == Verdade::Falso)
        return Verdade::Falso;
    if (a == Verdade::Desconhecido || b == Verdade::Desconhecido)
        return Verdade::Desconhecido;
    return Verdade::Verdadeiro;
}

Verdade ou(Verdade a, Verdade b)
{
    // True outweighs even unknown, so ou(Verdadeiro, Desconhecido) is Verdadeiro.
    if (a == Verdade::Verdadeiro || b == Verdade::Verdadeiro)
        return Verdade::Verdadeiro;
    if (a == Verdade::Desconhecido || b == Verdade::Desconhecido)
        return Verdade::Desconhecido;
    return Verdade::Falso;
}

namespace regra {

namespace {

bool numerico(Tipo t)
{
    // Quantia, DataHora and Logico are not numeric, so arithmetic and numeric comparison reject
    // them.
    return t == Tipo::Inteiro || t == Tipo::Decimal;
}

qint64 potencia10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

qint64 multiplica(qint64 a, qint64 b)
{
    qint64 r = 0;
    // The compiler builtin reports overflow instead of wrapping.
    if (__builtin_mul_overflow(a, b, &r))
        throw NaoEntendido(QStringLiteral("estouro numérico"));
    return r;
}

// Both numbers at the larger scale.
std::pair<qint64, qint64> alinha(const Valor &a, const Valor &b, int &escala)
{
    // Example: 1.5 (numero 15, escala 1) against the integer 2 gives escala 1 and the pair 15, 20.
    escala = std::max<int>(a.escala, b.escala);
    return {multiplica(a.numero, potencia10(escala - a.escala)),
            multiplica(b.numero, potencia10(escala - b.escala))};
}

int comparaTextos(const QString &a, const QString &b, bool soIgualdade)
{
    const QStringView x = semBrancoFinal(a);
    const QStringView y = semBrancoFinal(b);
    // Equality needs no order, so it skips the Latin-1 check and accepts any character.
    if (soIgualdade)
        return x == y ? 0 : 1;
    // The connection's single-byte character set orders by byte; past Latin-1 the bytes and the
    // code points no longer agree.
    for (const QStringView v : {x, y}) {
        for (const QChar c : v) {
            if (c.unicode() > 0xFF)
                throw NaoEntendido(QStringLiteral("ordem de texto fora do Latin-1"));
        }
    }
    // With every character at most 0xFF, UTF-16 code-unit order is the same as byte order.
    const int r = x.compare(y);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int comparaNumeros(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int comparaNaoNulos(const Valor &a, const Valor &b, bool soIgualdade)
{
    if (a.tipo == Tipo::Texto && b.tipo == Tipo::Texto)
        return comparaTextos(a.texto, b.texto, soIgualdade);
    if (numerico(a.tipo) && numerico(b.tipo)) {
        int escala = 0;
        const auto [x, y] = alinha(a, b, escala);
        return comparaNumeros(x, y);
    }
    // A text beside a number is read as a number.
    if (a.tipo == Tipo::Texto && numerico(b.tipo))
        return comparaNaoNulos(Valor::inteiro(textoParaInteiro(a.texto)), b, soIgualdade);
    if (numerico(a.tipo) && b.tipo == Tipo::Texto)
        return comparaNaoNulos(a, Valor::inteiro(textoParaInteiro(b.texto)), soIgualdade);
    // A text beside a timestamp is read as a date at midnight.
    if (a.tipo == Tipo::DataHora && b.tipo == Tipo::DataHora)
        return comparaNumeros(a.numero, b.numero);
    if (a.tipo == Tipo::DataHora && b.tipo == Tipo::Texto)
        return comparaNumeros(a.numero, textoParaDataHora(b.texto));
    if (a.tipo == Tipo::Texto && b.tipo == Tipo::DataHora)
        return comparaNumeros(textoParaDataHora(a.texto), b.numero);
    // Every other pairing ends here, such as Decimal against DataHora or anything with Logico or
    // Quantia.
    throw NaoEntendido(QStringLiteral("comparação entre tipos diferentes"));
}

} // namespace

QStringView semBrancoFinal(const QString &t)
{
    qsizetype n = t.size();
    // Only spaces count as trailing blanks; tabs are kept. The returned view points into t, so t
    // must outlive it.
    while (n > 0 && t.at(n - 1) == u' ')
        --n;
    return QStringView(t).left(n);
}

qint64 textoParaInteiro(const QString &texto)
{
    const QString t = texto.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        ++i;
    // At most 18 digits after the sign: 999999999999999999 stays below the qint64 maximum of about
    // 9.22e18, so toLongLong cannot overflow. An empty or sign-only text also throws here.
    if (i == t.size() || t.size() - i > 18)
        throw NaoEntendido(QStringLiteral("texto \"%1\" lido como número").arg(texto));
    for (qsizetype j = i; j < t.size(); ++j) {
        if (t.at(j) < u'0' || t.at(j) > u'9')
            throw NaoEntendido(QStringLiteral("texto \"%1\" lido como número").arg(texto));
    }
    return t.toLongLong();
}

qint64 textoParaDataHora(const QString &texto)
{
    const QString t = texto.trimmed();
    const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    // Besides naming a real day, the trimmed text must be exactly ten characters long.
    if (t.size() != 10 || !d.isValid())
        throw NaoEntendido(QStringLiteral("texto \"%1\" lido como data").arg(texto));
    // The Julian day number times the ticks per day gives midnight of that day in DataHora units.
    return d.toJulianDay() * kTicksPorDia;
}

int ordem(const Valor &a, const Valor &b)
{
    return comparaNaoNulos(a, b, false);
}

int ordemClassificacao(const Valor &a, const Valor &b)
{
    if (a.nulo() || b.nulo())
        return a.nulo() == b.nulo() ? 0 : (a.nulo() ? -1 : 1);
    return comparaNaoNulos(a, b, false);
}

Verdade compara(const Valor &a, const QString &op, const Valor &b)
{
    if (a.nulo() || b.nulo())
        return Verdade::Desconhecido;
    // Only < <= > >= order texts, so only those are bound by the Latin-1 restriction.
    const bool igualdade = op == u"=" || op == u"<>";
    // The comparison runs before the operator is checked, so a pair that cannot be compared throws
    // its own error even when op is unknown.
    const int r = comparaNaoNulos(a, b, igualdade);
    bool v = false;
    if (op == u"=")
        v = r == 0;
    else if (op == u"<>")
        v = r != 0;
    else if (op == u"<")
        v = r < 0;
    else if (op == u"<=")
        v = r <= 0;
    else if (op == u">")
        v = r > 0;
    else if (op == u">=")
        v = r >= 0;
    else
        throw NaoEntendido(QStringLiteral("operador %1").arg(op));
    return v ? Verdade::Verdadeiro : Verdade::Falso;
}

bool como(const QString &texto, const QString &padrao)
{
    // Iterative match with the last % to fall back to.
    qsizetype t = 0, p = 0, estrelaP = -1, estrelaT = 0;
    while (t < texto.size()) {
        if (p < padrao.size() && padrao.at(p) == u'%') {
            estrelaP = p++;
            estrelaT = t;
        } else if (p < padrao.size() && (padrao.at(p) == u'_' || padrao.at(p) == texto.at(t))) {
            ++p;
            ++t;
        } else if (estrelaP >= 0) {
            // On a mismatch the last % swallows one more text character and matching restarts
            // after it. Example "abc" LIKE "a%c": a matches, % is recorded at 1, b fails against c
            // so % absorbs b, then c matches and the pattern is used up: true.
            p = estrelaP + 1;
            t = ++estrelaT;
        } else {
            return false;
        }
    }
    // Trailing % signs can match the empty rest; any other leftover pattern character fails.
    while (p < padrao.size() && padrao.at(p) == u'%')
        ++p;
    return p == padrao.size();
}

Valor converte(const Valor &v, Tipo tipo, int escala)
{
    // A value of the same type passes unchanged, except a Decimal at another scale, which is
    // rescaled below.
    if (v.nulo() || (v.tipo == tipo && (tipo != Tipo::Decimal || v.escala == escala)))
        return v;
    // Only Inteiro converts to Texto; a Decimal or DataHora with a Texto target throws.
    if (tipo == Tipo::Texto && v.tipo == Tipo::Inteiro)
        return Valor::deTexto(QString::number(v.numero));
    if (tipo == Tipo::Decimal && numerico(v.tipo))
        return reescala(v, escala);
    throw NaoEntendido(QStringLiteral("conversão de tipo"));
}

Valor soma(const Valor &a, const Valor &b, bool subtrai)
{
    if (a.nulo() || b.nulo())
        return {};
    if (!numerico(a.tipo) || !numerico(b.tipo))
        throw NaoEntendido(QStringLiteral("aritmética com texto ou data"));
    int escala = 0;
    const auto [x, y] = alinha(a, b, escala);
    qint64 r = 0;
    if (subtrai ? __builtin_sub_overflow(x, y, &r) : __builtin_add_overflow(x, y, &r))
        throw NaoEntendido(QStringLiteral("estouro numérico"));
    // The result stays Inteiro only when both sides are Inteiro. Example: 3 plus 0.50 (50, escala
    // 2) aligns to 300 and 50 and gives Decimal 350 at escala 2, that is 3.50.
    return escala == 0 && a.tipo == Tipo::Inteiro && b.tipo == Tipo::Inteiro ? Valor::inteiro(r)
                                                                             : Valor::decimal(r, escala);
}

Valor reescala(const Valor &v, int escala)
{
    if (v.nulo())
        return v;
    if (!numerico(v.tipo))
        throw NaoEntendido(QStringLiteral("conversão de texto para número"));
    if (escala >= v.escala)
        return Valor::decimal(multiplica(v.numero, potencia10(escala - v.escala)), escala);
    // Dropping decimals would round: how exactly is the database's business.
    const qint64 p = potencia10(v.escala - escala);
    // Example: 1.50 (150, escala 2) to escala 1 divides by 10 into 15; 1.55 leaves a remainder and
    // throws.
    if (v.numero % p != 0)
        throw NaoEntendido(QStringLiteral("arredondamento numa conversão"));
    return Valor::decimal(v.numero / p, escala);
}

Valor numeric(const Valor &v, int precisao, int escala)
{
    Valor r = reescala(v, escala);
    // The unscaled number must have fewer than precisao digits: NUMERIC(5,2) accepts 123.45
    // (12345) but rejects 1234.50 (123450, not below 10^5). A null passes.
    if (!r.nulo() && (r.numero >= potencia10(precisao) || r.numero <= -potencia10(precisao)))
        throw NaoEntendido(QStringLiteral("valor maior que NUMERIC(%1,%2)").arg(precisao).arg(escala));
    return r;
}

} // namespace regra
} // namespace lumedra::diario
