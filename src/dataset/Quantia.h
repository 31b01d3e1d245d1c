#pragma once
// A sum of stored amounts, exact: an integer count of cents. Every amount a statement stores is
// held to cents, so adding and subtracting them stays exact whatever the order the rows are
// visited in; summed as doubles, a total such as 26,443.25 can come out a hair below or above and
// decide the half cent of a share. Only a multiplication or a division (shares, percentages, the
// unit) turns the total into a double, through the conversion to double. A value that is not a
// whole number of cents (never written by a statement) makes the sum an ordinary double sum.

#include <QtGlobal>

#include <cmath>

namespace lumedra::dataset {

class Quantia
{
public:
    constexpr Quantia() = default;

    // A stored amount: exact when it is the double of a whole number of cents.
    static Quantia de(double valor)
    {
        Quantia q;
        q.m_real = valor;
        if (std::isfinite(valor) && std::fabs(valor) < 9e15) {
            const double centavos = std::round(valor * 100.0);
            q.m_exata = centavos / 100.0 == valor;
            q.m_centavos = qint64(centavos);
        } else {
            q.m_exata = false;
        }
        return q;
    }

    bool exata() const { return m_exata; }
    qint64 centavos() const { return m_centavos; }
    // The nearest double to the exact decimal amount.
    double real() const { return m_exata ? double(m_centavos) / 100.0 : m_real; }
    // Where the total is multiplied, divided or stored it becomes a double.
    operator double() const { return real(); }

    friend Quantia operator+(const Quantia &a, const Quantia &b) { return a.combina(b, 1); }
    friend Quantia operator-(const Quantia &a, const Quantia &b) { return a.combina(b, -1); }
    friend Quantia operator-(const Quantia &a) { return Quantia() - a; }
    Quantia &operator+=(const Quantia &b) { return *this = *this + b; }
    Quantia &operator-=(const Quantia &b) { return *this = *this - b; }

private:
    Quantia combina(const Quantia &b, int sinal) const
    {
        Quantia r;
        r.m_exata = m_exata && b.m_exata;
        r.m_centavos = m_centavos + sinal * b.m_centavos;
        r.m_real = real() + sinal * b.real();
        return r;
    }

    bool m_exata = true;
    qint64 m_centavos = 0;
    double m_real = 0;
};

} // namespace lumedra::dataset
