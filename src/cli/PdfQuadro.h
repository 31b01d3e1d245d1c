#pragma once
// The printed statement written to PDF from the command line: the entity's signatures looked up as
// the report starts (no window can ask whether to define missing ones, so the answer is No and the
// user is told), then the pages laid out and painted; or the same report as a spreadsheet sheet.

#include "Planilha.h"
#include "Relatorio.h"

#include <QString>

#include <functional>

namespace lumedra::statements {
class ModuloQuadro;
}

namespace lumedra::cli {

// After a successful imprime of the module: its report laid out with the entity's signatures.
// aviso as below.
reports::ModeloPaginas RelatorioComAssinaturas(statements::ModuloQuadro &modulo,
                                               const std::function<void(const QString &)> &aviso,
                                               const reports::OpcoesGeracao &opcoes = {});

// After a successful imprime of the module. aviso receives, in Portuguese, why the report goes
// without signatures (at most once per call). Throws lumedra::Erro.
void GravaPdfQuadro(statements::ModuloQuadro &modulo, const QString &arquivo,
                    const std::function<void(const QString &)> &aviso);

// The statement as a spreadsheet sheet ("Quadro N"), with the same signatures and warning.
reports::FolhaPlanilha FolhaQuadro(statements::ModuloQuadro &modulo,
                                   const std::function<void(const QString &)> &aviso);

} // namespace lumedra::cli
