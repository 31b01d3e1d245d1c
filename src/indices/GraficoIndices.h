#pragma once
// The charts of the education indices: one per indicator, the month-ends on the horizontal axis,
// a line per stage with its points green where they reach the legal share and red below it, and
// the share itself as a dashed line; a month without base is a gap. The window shows them, and
// the command line and the window's exports render them offscreen through the same code.

#include "IndicesEducacao.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <QtCharts/QChart>

namespace lumedra::indices {

// The usual colours of a figure that reaches its share and of one below it.
QColor CorAtingido();
QColor CorAbaixo();

// A point's series know their indicator and stage through these properties of the series.
inline constexpr char kPropriedadeEtapa[] = "etapa";        // int: 0 empenhado, 1 liquidado, 2 pago
inline constexpr char kPropriedadeMinimo[] = "minimoLegal"; // bool: the dashed legal line

// A new chart (the caller owns it) of one indicator over the result's month-ends. The x of a
// point is its month's index in r.datas.
QChart *CriaGrafico(const statements::ResultadoIndices &r, const statements::SerieIndice &serie);

// Every chart of the result drawn in a grid of `colunas` columns on a white picture of `tamanho`
// pixels (the charts' own fonts are sized for that), times `escala` for a sharper print. Needs a
// QApplication (the charts are graphics widgets).
QImage ImagemGraficos(const statements::ResultadoIndices &r, const QSize &tamanho, int colunas = 3,
                      double escala = 1);

// The charts as the PNG file both the window and the command line export (1500 × 800, sharpened
// ×1.5), written as every output is.
void GravaPngGraficos(const statements::ResultadoIndices &r, const QString &arquivo);

// The caption of a point on the horizontal axis: "jan" for 31/01, "15/03" for a day inside March.
QString RotuloData(const QDate &data);

} // namespace lumedra::indices
