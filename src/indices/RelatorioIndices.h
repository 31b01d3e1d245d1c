#pragma once
// The education indices printed on one landscape page, framed like the statements: the entity's
// block and the period, the charts, the table of month-ends by indicator and stage with the amount
// still to apply on its last line, and the entity's signatures. The window's export and the
// command line's --pdf write the same pages.

#include "Assinaturas.h"
#include "IndicesEducacao.h"
#include "LayoutQuadros.h"
#include "ModeloPagina.h"

#include <QSqlDatabase>

#include <memory>

namespace lumedra::indices {

// The table under the charts: one row per month-end (DATA, then per indicator and stage the
// percentage as printed, "sem base no período" for a gap) and a last row with the amount still to
// apply at the last point. Column names: "<chave>_<etapa>".
std::shared_ptr<dataset::TabelaLinhas> TabelaMeses(const statements::ResultadoIndices &r);
// The column headings of TabelaMeses after DATA: indicator's short name and stage.
QStringList ColunasMeses(const statements::ResultadoIndices &r);
// A short caption of the indicator for table headings ("FUNDEB 70%").
QString NomeCurto(const statements::IndicadorEducacao &i);

// The report over the result with the entity block and signatures of `moldura`.
reports::DefinicaoRelatorio LayoutIndices(const statements::ResultadoIndices &r,
                                          const dataset::TabelaLinhas &meses, const QImage &graficos,
                                          const reports::MolduraQuadro &moldura);

// The pages, with the entity and its signatures read from the database of the current installation
// (a connection of its own); aviso receives why the report goes without signatures or logo.
// Needs a QApplication (the charts). Throws lumedra::Erro.
reports::ModeloPaginas PaginasIndices(const statements::ResultadoIndices &r,
                                      const data::InteracaoAssinatura &interacao);

} // namespace lumedra::indices
