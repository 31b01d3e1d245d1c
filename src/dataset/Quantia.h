#pragma once
// A sum of stored amounts, exact: an integer count of cents. Every amount a statement stores is
// held to cents, so adding and subtracting them stays exact whatever the order the rows are
// visited in; summed as doubles, a total such as 26,443.25 can come out a hair below or above and
// decide the half cent of a share. Only a multiplication or a division (shares, percentages, the
// unit) turns the total into a double, through the conversion to double. A value that is not a
// whole number of cents (never written by a statement) makes the sum an ordinary double sum.
//
// While a statement run is recorded (Gravacao.h), a sum also carries the rows it was made of, each
// with its sign: the sums and differences a composite statement makes keep their terms, and the
// figure written from them is explained by exactly those (Calculo, below).

#include <QString>
#include <QtGlobal>

#include <cmath>
#include <memory>
#include <vector>

namespace lumedra::dataset {

// One row read into a sum: its recorded node, the column, the value read and its sign.
struct TermoQuantia
{
    qint64 linha = -1;
    QString campo;
    double valor = 0;
    int sinal = 1;
};

class Quantia
{
public:
    Quantia() = default;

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

    // A value computed from `origem` (rounded, made positive, read back from where it was written)
    // that keeps its terms.
    static Quantia de(double valor, const Quantia &origem)
    {
        Quantia q = de(valor);
        q.m_termos = origem.m_termos;
        return q;
    }
    // One recorded row's value: a sum of one term.
    static Quantia lida(double valor, qint64 linha, const QString &campo)
    {
        Quantia q = de(valor);
        if (linha >= 0)
            q.m_termos = std::make_shared<const std::vector<TermoQuantia>>(
                std::vector<TermoQuantia>{{linha, campo.toUpper(), valor, 1}});
        return q;
    }
    // The same amount made of the terms given.
    Quantia comTermos(std::vector<TermoQuantia> termos) const
    {
        Quantia q = *this;
        q.m_termos =
            termos.empty() ? nullptr : std::make_shared<const std::vector<TermoQuantia>>(std::move(termos));
        return q;
    }
    // The rows the sum was made of, with their signs; empty when nothing was recorded.
    const std::vector<TermoQuantia> &termos() const
    {
        static const std::vector<TermoQuantia> nenhum;
        return m_termos ? *m_termos : nenhum;
    }
    // The same terms: one sum handed on (a total two percentages divide by).
    bool mesmosTermos(const Quantia &b) const { return m_termos == b.m_termos; }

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
        if (m_termos || b.m_termos) {
            std::vector<TermoQuantia> t = termos();
            for (TermoQuantia tb : b.termos()) {
                tb.sinal *= sinal;
                t.push_back(std::move(tb));
            }
            r.m_termos = std::make_shared<const std::vector<TermoQuantia>>(std::move(t));
        }
        return r;
    }

    bool m_exata = true;
    qint64 m_centavos = 0;
    double m_real = 0;
    std::shared_ptr<const std::vector<TermoQuantia>> m_termos;
};

// How a composite figure is made from its sums, as the statement computes it: the signed sum of
// the terms (rounded to cents), a percentage of that sum (a share: 70 % of the FUNDEB), or one sum
// divided by another × 100 (a row's share of a revenue total). The generator writes the figure it
// computed with the Calculo that says how; the composition shows exactly these terms and checks
// that, recomputed, they give the figure.
struct Calculo
{
    enum class Forma
    {
        Soma,       // the signed terms of `parcelas`
        Parte,      // `porcento` % of the sum of `parcelas`
        Percentual, // `parcelas` ÷ `denominador` × 100
    };
    Forma forma = Forma::Soma;
    Quantia parcelas;
    Quantia denominador;
    double porcento = 100;
    QString regra;           // the row's rule in words (empty: said from the form)
    QString nomeDenominador; // the total a percentage divides by, in words

    static Calculo soma(const Quantia &q, const QString &regra = {})
    {
        return {Forma::Soma, q, {}, 100, regra, {}};
    }
    static Calculo parte(const Quantia &q, double porcento, const QString &regra = {})
    {
        return {Forma::Parte, q, {}, porcento, regra, {}};
    }
    static Calculo percentual(const Quantia &numerador, const Quantia &denominador, const QString &nome = {})
    {
        return {Forma::Percentual, numerador, denominador, 100, {}, nome};
    }
};

} // namespace lumedra::dataset
