// Search over the page model's texts.

#include "BuscaTexto.h"

#include "Fontes.h"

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

// Where inicio..inicio+tamanho of the text lies on its page. Single-line texts are measured with
// the font they print in, placed as the painter aligns them; a wrapped text is marked whole.
QRectF areaDoTrecho(const reports::TextoPagina &t, int inicio, int tamanho)
{
    if (t.quebraLinhas)
        return t.area;
    const double antes = reports::LarguraTexto(t.fonte, t.texto.left(inicio));
    const double trecho = reports::LarguraTexto(t.fonte, t.texto.mid(inicio, tamanho));
    const double total = reports::LarguraTexto(t.fonte, t.texto);
    double x = t.area.left();
    switch (t.alinhamento) {
    case reports::Alinhamento::Esquerda:
        break;
    case reports::Alinhamento::Centro:
        x = t.area.center().x() - total / 2;
        break;
    case reports::Alinhamento::Direita:
        x = t.area.right() - total;
        break;
    }
    const double altura = qMin(t.area.height(), reports::AlturaLinha(t.fonte));
    return QRectF(x + antes, t.area.center().y() - altura / 2, trecho, altura);
}

} // namespace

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
                r << Ocorrencia{p, i, inicio, tamanho, areaDoTrecho(t, inicio, tamanho)};
            }
        }
    }
    return r;
}

} // namespace lumedra::shell
