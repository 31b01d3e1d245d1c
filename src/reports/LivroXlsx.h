#pragma once
// What every workbook this program writes shares: texts made fit for the file's XML, a sheet added
// under a checked name, and the file written through a temporary workbook and then as every other
// output (complete or absent).

#include <QString>

#include <functional>

#include <xlsxwriter.h>

namespace lumedra::reports {

// The text without the characters XML does not allow.
QString TextoPermitidoXml(const QString &texto);

// A new sheet named `nome`; throws lumedra::Erro when the name is not one a workbook accepts.
lxw_worksheet *NovaFolhaXlsx(lxw_workbook *livro, const QString &nome);

// Creates a workbook, lets `preenche` add its sheets, closes it and writes the file. Throws
// lumedra::Erro naming the file; what `preenche` throws passes through, no file left behind.
void GravaLivroXlsx(const QString &arquivo, const std::function<void(lxw_workbook *)> &preenche);

} // namespace lumedra::reports
