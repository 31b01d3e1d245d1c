/*
 * Implements exact amounts as reduced fractions of two 128-bit integers, falling back to a double
 * whenever an operation would overflow. Every exact result passes through `fracao`, which moves
 * the sign to the numerator and divides out the common divisor, so equal values always have equal
 * parts. The arithmetic operators check every multiplication and addition for overflow and, on any
 * failure, redo the operation on the operands' `real()` values, leaving the result inexact from
 * then on. A double enters through `de`, which reads its shortest round-trip text as a decimal
 * fraction. `arredonda` rounds once on the exact fraction and builds the double from a decimal
 * text.
 */
#include "Exato.h"

#include "TabelaLinhas.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace lumedra::dataset {

namespace {

__extension__ typedef __int128 Inteiro;

Inteiro absoluto(Inteiro v)
{
    return v < 0 ? -v : v;
}

// Greatest common divisor by Euclid's remainders on absolute values; gcd(0, 0) gives 1, so
// `fracao` can still divide by it when the numerator and denominator are both zero.
Inteiro mdc(Inteiro a, Inteiro b)
{
    a = absoluto(a);
    b = absoluto(b);
    while (b != 0) {
        const Inteiro r = a % b;
        a = b;
        b = r;
    }
    return a == 0 ? 1 : a;
}

// 10^n for n up to 38, or 0 beyond the range.
Inteiro potencia10(int n)
{
    // 10^38 is the largest power of ten a signed 128-bit integer holds; a 0 result is the callers'
    // signal to give up exactness.
    if (n < 0 || n > 38)
        return 0;
    Inteiro p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Decimal text of a 128-bit integer, built by repeated division by 10 from the last digit; the
// sign is added after the digits.
QByteArray digitos(Inteiro v)
{
    if (v == 0)
        return QByteArrayLiteral("0");
    QByteArray s;
    Inteiro a = absoluto(v);
    while (a > 0) {
        s.prepend(char('0' + int(a % 10)));
        a /= 10;
    }
    if (v < 0)
        s.prepend('-');
    return s;
}

// The compiler builtins report overflow; these wrappers return true when `r` holds the exact
// result instead.
bool multiplica(Inteiro a, Inteiro b, Inteiro &r)
{
    return !__builtin_mul_overflow(a, b, &r);
}

bool soma(Inteiro a, Inteiro b, Inteiro &r)
{
    return !__builtin_add_overflow(a, b, &r);
}

} // namespace

Exato::Exato(qint64 inteiro) : m_numerador(inteiro) {}

Exato::Exato(const Quantia &quantia)
{
    // An exact sum enters as cents over 100; otherwise its double is read as the decimal it stands
    // for.
    if (quantia.exata())
        *this = centavos(quantia.centavos());
    else
        *this = de(quantia.real());
}

Exato Exato::centavos(qint64 centavos)
{
    return fracao(centavos, 100);
}

Exato Exato::aproximado(double valor)
{
    Exato e;
    e.m_exato = false;
    e.m_real = valor;
    return e;
}

Exato Exato::fracao(Inteiro numerador, Inteiro denominador)
{
    // A zero denominator yields the double quotient (an infinity or NaN), not an exact value.
    if (denominador == 0)
        return aproximado(double(numerador) / 0.0);
    if (denominador < 0) {
        numerador = -numerador;
        denominador = -denominador;
    }
    const Inteiro g = mdc(numerador, denominador);
    Exato e;
    e.m_numerador = numerador / g;
    e.m_denominador = denominador / g;
    return e;
}

Exato Exato::de(double valor)
{
    // Infinities and NaN have no decimal text, so they stay doubles.
    if (!std::isfinite(valor))
        return aproximado(valor);
    if (valor == 0)
        return Exato();
    // The shortest digits that read back to the same double: d.ddd...e±x.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::scientific);
    const QByteArray texto(buffer, int(r.ptr - buffer));
    const qsizetype e = texto.indexOf('e');
    QByteArray mantissa = texto.left(e);
    const bool negativo = mantissa.startsWith('-');
    if (negativo)
        mantissa.remove(0, 1);
    mantissa.replace(".", "");
    // The value is mantissa digits × 10^expoente. For 0.1 the text is "1e-01": mantissa "1",
    // expoente -1 - 0 = -1, giving 1/10. For 414411714.58 it is "4.1441171458e+08": eleven digits,
    // expoente 8 - 10 = -2, giving 41441171458/100.
    int expoente = std::atoi(texto.constData() + e + 1) - int(mantissa.size() - 1);
    Inteiro n = 0;
    for (char c : mantissa)
        n = n * 10 + (c - '0');
    if (negativo)
        n = -n;
    if (expoente >= 0) {
        const Inteiro p = potencia10(expoente);
        Inteiro m = 0;
        // A positive exponent past 38, or a product that overflows, keeps the double.
        if (p == 0 || !multiplica(n, p, m))
            return aproximado(valor);
        return fracao(m, 1);
    }
    const Inteiro p = potencia10(-expoente);
    if (p == 0)
        return aproximado(valor);
    return fracao(n, p);
}

double Exato::real() const
{
    if (!m_exato)
        return m_real;
    // The quotient to 40 significant digits, read back as the nearest double.
    const Inteiro inteiros = m_numerador / m_denominador;
    Inteiro resto = absoluto(m_numerador % m_denominador);
    QByteArray s = digitos(inteiros);
    // `digitos(0)` carries no sign, so a negative value with a zero integer part gets its "-"
    // here: -1/4 gives "-0." and then "25".
    if (inteiros == 0 && m_numerador < 0)
        s.prepend('-');
    s += '.';
    // Long division, one digit per step, up to 40 decimals; stops early when the remainder is
    // zero.
    for (int i = 0; i < 40 && resto != 0; ++i) {
        if (!multiplica(resto, 10, resto))
            break;
        s += char('0' + int(resto / m_denominador));
        resto %= m_denominador;
    }
    return std::strtod(s.constData(), nullptr);
}

double Exato::arredonda(int casas) const
{
    // Eighteen decimals is the limit so that 10^casas times the numerator stays likely within
    // range; beyond it the multiplication check falls back to rounding the double.
    casas = std::clamp(casas, 0, 18);
    if (!m_exato)
        return ArredondaValor(casas, m_real);
    Inteiro n = 0;
    if (!multiplica(m_numerador, potencia10(casas), n))
        return ArredondaValor(casas, real());
    // Division truncates towards zero; the remainder decides the rounding. For 103602928,645
    // (20720585729/200) at 2 places: n = 2072058572900, unidades 10360292864, resto 100 ≥ 200 -
    // 100, so it becomes 10360292865, written as "10360292865e-2".
    Inteiro unidades = n / m_denominador;
    const Inteiro resto = absoluto(n % m_denominador);
    // Half or more of the last place goes away from zero.
    if (resto >= m_denominador - resto)
        unidades += n < 0 ? -1 : 1;
    // A result rounding to nothing is returned as plain 0.0, whatever the sign of the original.
    if (unidades == 0)
        return 0.0;
    return std::strtod((digitos(unidades) + "e-" + QByteArray::number(casas)).constData(), nullptr);
}

Exato operator+(const Exato &a, const Exato &b)
{
    if (a.m_exato && b.m_exato) {
        // Sums over the least common multiple of the denominators: 1/6 + 1/4 has g = 2, numerator
        // 1·2 + 1·3 = 5, denominator 6·2 = 12.
        const Exato::Inteiro g = mdc(a.m_denominador, b.m_denominador);
        Exato::Inteiro x = 0, y = 0, n = 0, d = 0;
        if (multiplica(a.m_numerador, b.m_denominador / g, x) &&
            multiplica(b.m_numerador, a.m_denominador / g, y) && soma(x, y, n) &&
            multiplica(a.m_denominador, b.m_denominador / g, d))
            return Exato::fracao(n, d);
    }
    return Exato::aproximado(a.real() + b.real());
}

Exato operator-(const Exato &a)
{
    if (!a.m_exato)
        return Exato::aproximado(-a.m_real);
    Exato r = a;
    r.m_numerador = -a.m_numerador;
    return r;
}

Exato operator-(const Exato &a, const Exato &b)
{
    return a + -b;
}

Exato operator*(const Exato &a, const Exato &b)
{
    if (a.m_exato && b.m_exato) {
        // Cross-reducing before multiplying keeps the products small: 2/3 × 9/4 gives g1 = 2, g2 =
        // 3, then 1·3 / 1·2 = 3/2.
        const Exato::Inteiro g1 = mdc(a.m_numerador, b.m_denominador);
        const Exato::Inteiro g2 = mdc(b.m_numerador, a.m_denominador);
        Exato::Inteiro n = 0, d = 0;
        if (multiplica(a.m_numerador / g1, b.m_numerador / g2, n) &&
            multiplica(a.m_denominador / g2, b.m_denominador / g1, d))
            return Exato::fracao(n, d);
    }
    return Exato::aproximado(a.real() * b.real());
}

Exato operator/(const Exato &a, const Exato &b)
{
    // A zero or inexact divisor goes through doubles, so dividing by zero gives an infinity or NaN
    // as the header promises.
    if (b.zero() || !b.m_exato)
        return Exato::aproximado(a.real() / b.real());
    Exato inverso;
    inverso.m_numerador = b.m_denominador;
    inverso.m_denominador = b.m_numerador;
    // The reciprocal must keep the positive-denominator rule before it is multiplied.
    if (inverso.m_denominador < 0) {
        inverso.m_numerador = -inverso.m_numerador;
        inverso.m_denominador = -inverso.m_denominador;
    }
    return a * inverso;
}

bool operator==(const Exato &a, const Exato &b)
{
    // Both fractions are reduced with positive denominators, so equal values have identical parts;
    // a mixed pair compares as doubles.
    if (a.m_exato && b.m_exato)
        return a.m_numerador == b.m_numerador && a.m_denominador == b.m_denominador;
    return a.real() == b.real();
}

double ArredondaValor(int casas, const Exato &valor)
{
    return valor.arredonda(casas);
}

double ArredondaValor(int casas, const Quantia &valor)
{
    return Exato(valor).arredonda(casas);
}

Exato ValorExato(const Calculo &calculo)
{
    switch (calculo.forma) {
    case Calculo::Forma::Parte:
        // `porcento` is a double, read through `de` so 25 stays exactly 25 before the division by
        // 100.
        return Exato(calculo.parcelas) * Exato::de(calculo.porcento) / 100;
    case Calculo::Forma::Percentual:
        // A zero denominator makes the division go through doubles, which is why the result is
        // then not exact.
        return Exato(calculo.parcelas) / Exato(calculo.denominador) * 100;
    case Calculo::Forma::Soma:
        break;
    }
    return Exato(calculo.parcelas);
}

} // namespace lumedra::dataset
