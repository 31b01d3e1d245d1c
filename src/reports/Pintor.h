#pragma once
// The one painter of the page model: the same drawing serves the PDF file, the printer and the
// preview, so what is tested in the model is what reaches paper.

#include "ModeloPagina.h"

class QPainter;
class QPagedPaintDevice;

namespace lumedra::reports {

// Draws one page. The painter's device coordinates are taken as the paper at the device's own
// resolution (the top left corner of the paper at 0, 0); a preview may scale the painter first.
void PintaPagina(const Pagina &pagina, QPainter &pintor, double pixelsPorMm);

// Sets the device's page size and orientation from the model (margins zero: the model already
// holds them) and paints every page. Throws lumedra::Erro when the device cannot be painted on.
void PintaModelo(const ModeloPaginas &modelo, QPagedPaintDevice &dispositivo);
// The same for the pages listed (0-based, in the order given): a printer's page range.
void PintaModelo(const ModeloPaginas &modelo, QPagedPaintDevice &dispositivo, const QList<int> &paginas);

// Writes the model as a PDF file. Throws lumedra::Erro with the reason when it cannot.
void GravaPdf(const ModeloPaginas &modelo, const QString &arquivo, const QString &titulo = {});

} // namespace lumedra::reports
