#pragma once
// Text search over a laid-out report: finds a text in the page model's texts, ignoring case and
// accents ("educacao" finds "EDUCAÇÃO"), and says where on the page each hit lies, in mm.

#include "ModeloPagina.h"

#include <QList>

namespace lumedra::shell {

struct Ocorrencia
{
    int pagina = 0; // 0-based page of the model
    int texto = 0;  // index of the text in Pagina::textos
    int inicio = 0; // position of the hit in that text and its length, in the text's own characters
    int tamanho = 0;
    QRectF area; // mm, the part of the page the hit covers (AreaOcorrencia at its default scale)
};

// Where a hit lies on its page, in mm, measured as the painter lays the text out at pixelsPorMm
// (screen fonts are hinted, so a mark drawn at another scale is measured again at that scale).
QRectF AreaOcorrencia(const reports::TextoPagina &texto, int inicio, int tamanho, double pixelsPorMm = 10);

// Every hit, page by page, top to bottom within a text. An empty or blank query finds nothing.
QList<Ocorrencia> LocalizaTexto(const reports::ModeloPaginas &modelo, const QString &procurado);

} // namespace lumedra::shell
