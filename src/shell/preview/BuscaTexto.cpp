// Search over the page model's texts.

#include "BuscaTexto.h"

#include "Fontes.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace lumedra::shell {

namespace {

// The text folded for comparison (no case, no accents), with the position in the original text of
// every folded character, so a hit can be measured on the page.
struct TextoDobrado
{
    QString texto;
    QList<int> origem;
};

TextoDobrado dobra(const QString &s)
{
    TextoDobrado r;
    r.texto.reserve(s.size());
    r.origem.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QString decomposto = QString(s.at(i)).normalized(QString::NormalizationForm_KD);
        for (const QChar c : decomposto) {
            if (c.category() == QChar::Mark_NonSpacing)
                continue;
            r.texto += c.toCaseFolded();
            r.origem << i;
        }
    }
    r.origem << s.size();
    return r;
}

// The font as the painter sizes it at k pixels per mm.
QFont fonteNaEscala(const reports::Fonte &f, double k)
{
    QFont fonte = reports::FonteInstalada(f);
    fonte.setPixelSize(qMax(1, qRound(f.pontos * 25.4 / 72 * k)));
    return fonte;
}

// A wrapped text laid out as the painter lays it (word wrap inside the area's width, each line
// aligned on its own); the hit's part of every line it touches, joined. In pixels from the area's corner.
QRectF trechoQuebrado(const reports::TextoPagina &t, int inicio, int tamanho, double k)
{
    QTextLayout layout(t.texto, fonteNaEscala(t.fonte, k));
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opcao);
    const double largura = t.area.width() * k;
    double y = 0;
    layout.beginLayout();
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        linha.setLineWidth(largura);
        linha.setPosition(QPointF(0, y));
        y += linha.height();
    }
    layout.endLayout();
    QRectF r;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine linha = layout.lineAt(i);
        const int de = qMax(inicio, linha.textStart());
        const int ate = qMin(inicio + tamanho, linha.textStart() + linha.textLength());
        if (de >= ate)
            continue;
        double folga = 0;
        if (t.alinhamento == reports::Alinhamento::Centro)
            folga = (largura - linha.naturalTextWidth()) / 2;
        else if (t.alinhamento == reports::Alinhamento::Direita)
            folga = largura - linha.naturalTextWidth();
        const double x1 = linha.cursorToX(de), x2 = linha.cursorToX(ate);
        r |= QRectF(folga + x1, linha.y(), x2 - x1, linha.height());
    }
    return r;
}

// A one-line text, vertically centred in its area and aligned as the painter aligns it.
QRectF trechoEmLinha(const reports::TextoPagina &t, int inicio, int tamanho, double k)
{
    const QFontMetricsF medida(fonteNaEscala(t.fonte, k));
    const double antes = medida.horizontalAdvance(t.texto.left(inicio));
    const double trecho = medida.horizontalAdvance(t.texto.mid(inicio, tamanho));
    const double total = medida.horizontalAdvance(t.texto);
    const double largura = t.area.width() * k;
    double x = 0;
    if (t.alinhamento == reports::Alinhamento::Centro)
        x = (largura - total) / 2;
    else if (t.alinhamento == reports::Alinhamento::Direita)
        x = largura - total;
    const double altura = qMin(t.area.height() * k, medida.height());
    return QRectF(x + antes, (t.area.height() * k - altura) / 2, trecho, altura);
}

} // namespace

QRectF AreaOcorrencia(const reports::TextoPagina &texto, int inicio, int tamanho, double pixelsPorMm)
{
    const double k = pixelsPorMm;
    const QRectF r = texto.quebraLinhas ? trechoQuebrado(texto, inicio, tamanho, k)
                                        : trechoEmLinha(texto, inicio, tamanho, k);
    if (r.isEmpty())
        return texto.area;
    return QRectF(texto.area.left() + r.left() / k, texto.area.top() + r.top() / k, r.width() / k,
                  r.height() / k);
}

QList<Ocorrencia> LocalizaTexto(const reports::ModeloPaginas &modelo, const QString &procurado)
{
    QList<Ocorrencia> r;
    const QString agulha = dobra(procurado.trimmed()).texto;
    if (agulha.isEmpty())
        return r;
    for (int p = 0; p < modelo.paginas.size(); ++p) {
        const QList<reports::TextoPagina> &textos = modelo.paginas.at(p).textos;
        for (int i = 0; i < textos.size(); ++i) {
            const reports::TextoPagina &t = textos.at(i);
            const TextoDobrado d = dobra(t.texto);
            for (qsizetype pos = d.texto.indexOf(agulha); pos >= 0;
                 pos = d.texto.indexOf(agulha, pos + agulha.size())) {
                const int inicio = d.origem.at(pos);
                const int tamanho = d.origem.at(pos + agulha.size() - 1) + 1 - inicio;
                r << Ocorrencia{p, i, inicio, tamanho, AreaOcorrencia(t, inicio, tamanho)};
            }
        }
    }
    return r;
}

} // namespace lumedra::shell
