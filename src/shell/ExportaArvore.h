#pragma once
// A tree window's content saved as the user sees it: one row per entry, depth first, a first column
// with its level (0 the top), then the tree's columns; amounts as numbers. As CSV for a spreadsheet
// program (";" between fields, "," before the cents) or as a workbook.

#include "TabelaPlanilha.h"

#include <QByteArray>

class QTreeWidget;
class QWidget;

namespace lumedra::shell {

// Every entry of the tree, expanded or not.
reports::TabelaPlanilha TabelaDaArvore(const QTreeWidget &arvore, const QString &nomeFolha);
QByteArray CsvDaTabela(const reports::TabelaPlanilha &tabela);

// Writes the table as a workbook when the name ends in ".xlsx", as CSV otherwise. Throws
// lumedra::Erro naming the file.
void GravaTabela(const reports::TabelaPlanilha &tabela, const QString &arquivo);

// Asks where to save, proposing `nomeProposto` (without extension) in the reports folder; empty when
// cancelled.
QString EscolheArquivoTabela(QWidget *pai, const QString &nomeProposto, bool planilha);

} // namespace lumedra::shell
