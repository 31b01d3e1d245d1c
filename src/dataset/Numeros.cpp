// Rounding of amounts and their formatting with Brazilian separators. Every amount a statement shows
// has passed through these, so they decide the cents printed.

#include "TabelaLinhas.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace lumedra::dataset {

namespace {

// The magnitude rounded to `casas` decimals, as the integer count of units of 10^-casas written in
// decimal digits, from the value's expansion to 18 significant digits (halves away from zero).
QByteArray digitosArredondados(int casas, double magnitude)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17e", magnitude); // d.ddddddddddddddddde±x: 18 digits
    const QByteArray texto(buffer);
    const qsizetype e = texto.indexOf('e');
    QByteArray digitos = texto.left(e);
    digitos.remove(1, 1); // the decimal point
    const int expoente = std::atoi(buffer + e + 1);
    const int manter = expoente + 1 + casas; // digits left of the rounding place
    if (manter < 0)
        return QByteArrayLiteral("0");
    if (manter >= digitos.size())
        return digitos + QByteArray(manter - digitos.size(), '0');
    const bool sobe = digitos.at(manter) >= '5';
    QByteArray mantidos = digitos.left(manter);
    if (mantidos.isEmpty())
        mantidos = "0";
    if (sobe) {
        qsizetype i = mantidos.size() - 1;
        while (i >= 0 && mantidos.at(i) == '9')
            mantidos[i--] = '0';
        if (i < 0)
            mantidos.prepend('1');
        else
            ++mantidos[i];
    }
    return mantidos;
}

struct Secao
{
    QString prefixo, sufixo;
    int casas = 0;
    int minimoInteiros = 1;
    bool agrupa = false;
};

Secao leSecao(const QString &texto)
{
    Secao s;
    qsizetype i = 0;
    const auto ehMascara = [](QChar c) {
        return c == u'#' || c == u'0' || c == u',' || c == u'.';
    };
    while (i < texto.size() && !ehMascara(texto.at(i)))
        s.prefixo += texto.at(i++);
    int zeros = 0;
    bool depoisDoPonto = false;
    while (i < texto.size() && ehMascara(texto.at(i))) {
        const QChar c = texto.at(i++);
        if (c == u'.')
            depoisDoPonto = true;
        else if (c == u',' && !depoisDoPonto)
            s.agrupa = true;
        else if (depoisDoPonto && (c == u'0' || c == u'#'))
            ++s.casas;
        else if (c == u'0')
            ++zeros;
    }
    s.minimoInteiros = zeros;
    s.sufixo = texto.mid(i);
    return s;
}

} // namespace

double ArredondaValor(int casas, double valor)
{
    if (!std::isfinite(valor))
        return valor;
    casas = std::clamp(casas, 0, 18);
    const QByteArray unidades = digitosArredondados(casas, std::fabs(valor));
    const double magnitude = std::strtod((unidades + "e-" + QByteArray::number(casas)).constData(), nullptr);
    // A value that rounds to nothing is plain zero, never "-0,00".
    if (magnitude == 0)
        return 0.0;
    return valor < 0 ? -magnitude : magnitude;
}

QString FormataNumero(const QString &formato, double valor)
{
    if (!std::isfinite(valor))
        return QString::number(valor);
    const QStringList secoes = formato.split(u';');
    // First a currency value: an integer count of ten-thousandths, rounded to nearest (ties to
    // even) as such values are; then rounded to the format's decimals, halves away from zero.
    const bool cabeEmMoeda = std::fabs(valor) < 9e14;
    const qint64 moeda = cabeEmMoeda ? qint64(std::nearbyint(valor * 10000.0)) : 0;
    const auto unidadesDe = [&](int casas) -> QByteArray {
        if (!cabeEmMoeda)
            return digitosArredondados(casas, std::fabs(valor));
        const qint64 absoluto = moeda < 0 ? -moeda : moeda;
        if (casas >= 4)
            return QByteArray::number(absoluto) + QByteArray(casas - 4, '0');
        qint64 divisor = 1;
        for (int i = casas; i < 4; ++i)
            divisor *= 10;
        return QByteArray::number((absoluto + divisor / 2) / divisor);
    };
    const Secao positiva = leSecao(secoes.value(0));
    const bool zero = unidadesDe(positiva.casas) == QByteArrayLiteral("0");
    const bool negativo = valor < 0 && !zero;
    const bool usaSegunda = negativo && secoes.size() > 1 && !secoes.at(1).isEmpty();
    const Secao s = usaSegunda ? leSecao(secoes.at(1)) : positiva;
    QByteArray unidades = unidadesDe(s.casas);
    if (unidades.size() < s.casas + 1)
        unidades.prepend(QByteArray(s.casas + 1 - unidades.size(), '0'));
    QString inteiros = QString::fromLatin1(unidades.left(unidades.size() - s.casas));
    const QString decimais = QString::fromLatin1(unidades.right(s.casas));
    while (inteiros.size() > 1 && inteiros.startsWith(u'0') && inteiros.size() > s.minimoInteiros)
        inteiros.remove(0, 1);
    if (inteiros == u"0"_s && s.minimoInteiros == 0)
        inteiros.clear();
    if (s.agrupa)
        for (qsizetype i = inteiros.size() - 3; i > 0; i -= 3)
            inteiros.insert(i, u'.');
    QString r = s.prefixo;
    if (negativo && !usaSegunda)
        r += u'-';
    r += inteiros;
    if (s.casas > 0)
        r += u',' + decimais;
    return r + s.sufixo;
}

QString TextoQuantia(double valor, QChar virgula)
{
    if (!std::isfinite(valor))
        return {};
    QString texto = QString::number(Exato::de(valor).arredonda(2), 'f', 2);
    if (virgula != u'.')
        texto.replace(u'.', virgula);
    return texto;
}

} // namespace lumedra::dataset
