#pragma once
// An amount in exact decimal arithmetic: what a statement computes from stored amounts (shares,
// percentages, the R$ 1.000 unit, formula rows' products and quotients) before the one rounding
// where it writes the figure. 25 % of 414.411.714,58 is exactly 103.602.928,645 and rounds to ,65;
// taken as a double it is held as ...,6449999 and would go down.
//
// Held as a fraction of two 128-bit integers, always reduced. A double enters as the decimal it
// stands for (its shortest text that reads back to it: 0.1 is one tenth, a stored amount its
// cents). A result beyond the integers' range (never met by amounts of a municipality) is kept
// as a double from there on, and `exato()` says so.

#include "Quantia.h"

namespace lumedra::dataset {

class Exato
{
public:
    constexpr Exato() = default;
    Exato(int inteiro) : Exato(qint64(inteiro)) {}
    Exato(qint64 inteiro);
    // A double is no exact amount by itself: say which decimal it is with `de`.
    Exato(double) = delete;
    // A sum of stored amounts: its cents.
    Exato(const Quantia &quantia);
    // The decimal a double stands for, by its shortest round-trip text.
    static Exato de(double valor);
    // An integer count of hundredths.
    static Exato centavos(qint64 centavos);

    bool exato() const { return m_exato; }
    bool zero() const { return m_exato ? m_numerador == 0 : m_real == 0; }
    bool negativo() const { return m_exato ? m_numerador < 0 : m_real < 0; }
    // The nearest double (unrounded).
    double real() const;
    // Rounded to `casas` decimals (0 to 18), halves away from zero, once; never -0.
    double arredonda(int casas) const;

    friend Exato operator+(const Exato &a, const Exato &b);
    friend Exato operator-(const Exato &a, const Exato &b);
    friend Exato operator*(const Exato &a, const Exato &b);
    // A division by zero gives what a double's would (not exact).
    friend Exato operator/(const Exato &a, const Exato &b);
    friend Exato operator-(const Exato &a);
    Exato &operator+=(const Exato &b) { return *this = *this + b; }
    Exato &operator-=(const Exato &b) { return *this = *this - b; }
    friend bool operator==(const Exato &a, const Exato &b);

private:
    __extension__ typedef __int128 Inteiro;
    static Exato fracao(Inteiro numerador, Inteiro denominador);
    static Exato aproximado(double valor);

    bool m_exato = true;
    Inteiro m_numerador = 0;
    Inteiro m_denominador = 1; // > 0
    double m_real = 0;         // when not exact
};

// `valor` rounded to `casas` decimals, halves away from zero, judged on its exact value.
double ArredondaValor(int casas, const Exato &valor);
// A sum of stored amounts is already exact: the same cents.
double ArredondaValor(int casas, const Quantia &valor);

// The exact value a computation stands for, before its rounding: the signed sum, its share
// (`porcento` % of it) or the sum ÷ the denominator × 100 (a zero denominator gives no exact value).
Exato ValorExato(const Calculo &calculo);

} // namespace lumedra::dataset
