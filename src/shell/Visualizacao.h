#pragma once
// Opens the preview of a printed statement: maximised, above the period window that printed it,
// closed with its "Fechar" (Esc) or its window's close button.

#include "ModeloPagina.h"
#include "Planilha.h"

#include <QString>

#include <functional>

class QWidget;

namespace lumedra::shell {

// Receives each preview instead of the window (tests). Unset: the preview window opens.
using ObservadorVisualizacao = std::function<void(const reports::ModeloPaginas &, const QString &arquivoPdf)>;
void DefineObservadorVisualizacao(ObservadorVisualizacao observador);

// Opens the preview under the title "Visualização - " + titulo; arquivoPdf is the file name proposed
// when the user saves it as PDF. A sheet with pages is offered as "Salvar como planilha" (the PDF's
// name with ".xlsx"). Returns the window (freed when closed), or null when there is none.
// aoAcionarFigura, when given, answers a double click (or Enter) on a figure of the pages.
QWidget *
AbreVisualizacao(const reports::ModeloPaginas &modelo, const QString &arquivoPdf, const QString &titulo,
                 const reports::FolhaPlanilha &folha = {},
                 const std::function<void(const reports::TextoPagina &, QWidget *)> &aoAcionarFigura = {});

} // namespace lumedra::shell
