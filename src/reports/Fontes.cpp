// Font mapping and measuring for the report layer.

#include "Fontes.h"

#include <QFontMetricsF>
#include <QHash>

namespace lumedra::reports {

namespace {

// Metrics are taken at 100 pixels per point, so a width in pixels / 100 is points whatever the
// screen (or no screen) says about its resolution.
constexpr double kPixelsPorPonto = 100.0;
constexpr double kMmPorPonto = 25.4 / 72.0;

QFont fonteDeMedida(const Fonte &fonte)
{
    QFont f = FonteInstalada(fonte);
    f.setPixelSize(qMax(1, qRound(fonte.pontos * kPixelsPorPonto)));
    return f;
}

} // namespace

QString FamiliaInstalada(const QString &nomeLayout)
{
    // The dot-matrix printer fonts of the layouts have no outline version here: the closest
    // installed faces keep their character (serif for Roman, fixed pitch for Draft) and their width.
    static const QHash<QString, QString> mapa = {
        {QStringLiteral("roman 20cpi"), QStringLiteral("DejaVu Serif Condensed")},
        {QStringLiteral("roman 10cpi"), QStringLiteral("DejaVu Serif")},
        {QStringLiteral("draft 10cpi"), QStringLiteral("DejaVu Sans Mono")},
        {QStringLiteral("draft 17cpi"), QStringLiteral("DejaVu Sans Mono")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
    };
    return mapa.value(nomeLayout.trimmed().toLower(), QStringLiteral("DejaVu Sans"));
}

QFont FonteInstalada(const Fonte &fonte)
{
    QFont f(FamiliaInstalada(fonte.nome));
    f.setPointSizeF(fonte.pontos);
    f.setBold(fonte.negrito);
    f.setItalic(fonte.italico);
    // Hinting would snap widths to the screen's pixels; measures must match the PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

double LarguraTexto(const Fonte &fonte, const QString &texto)
{
    const QFontMetricsF m(fonteDeMedida(fonte));
    return m.horizontalAdvance(texto) / kPixelsPorPonto * kMmPorPonto;
}

double AlturaLinha(const Fonte &fonte)
{
    const QFontMetricsF m(fonteDeMedida(fonte));
    return m.lineSpacing() / kPixelsPorPonto * kMmPorPonto;
}

double AlturaTextoQuebrado(const Fonte &fonte, const QString &texto, double larguraMm)
{
    const QFontMetricsF m(fonteDeMedida(fonte));
    const double largura = larguraMm / kMmPorPonto * kPixelsPorPonto;
    const QRectF r = m.boundingRect(QRectF(0, 0, largura, 1e9), Qt::TextWordWrap, texto);
    return qMax(r.height(), m.lineSpacing()) / kPixelsPorPonto * kMmPorPonto;
}

double BaseNaCaixa(const Fonte &fonte, double alturaCaixa, bool quebrado)
{
    const QFontMetricsF m(fonteDeMedida(fonte));
    const double ascendente = m.ascent() / kPixelsPorPonto * kMmPorPonto;
    if (quebrado)
        return ascendente;
    const double altura = (m.ascent() + m.descent()) / kPixelsPorPonto * kMmPorPonto;
    return (alturaCaixa - altura) / 2 + ascendente;
}

double LinhaDeBase(const TextoPagina &texto)
{
    return texto.area.top() + BaseNaCaixa(texto.fonte, texto.area.height(), texto.quebraLinhas);
}

double AjusteDeBase(const Fonte &fonte, const Fonte &referencia, double alturaCaixa)
{
    return BaseNaCaixa(referencia, alturaCaixa, false) - BaseNaCaixa(fonte, alturaCaixa, false);
}

} // namespace lumedra::reports
