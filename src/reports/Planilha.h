#pragma once
// The statements as a spreadsheet workbook (XLSX): one sheet per statement, read off the same page
// model the printed report comes from, laid out as one continuous page (GeraPaginas with
// OpcoesGeracao::continuo), so the sheet shows what the paper shows and amounts stay numbers.

#include "ModeloPagina.h"

#include <QList>
#include <QString>

namespace lumedra::reports {

struct FolhaPlanilha
{
    QString nome; // the sheet's tab, e.g. "Quadro 5.1"
    ModeloPaginas modelo;
};

// Writes the workbook through data::ArquivoSaida (complete or absent). Throws lumedra::Erro.
void GravaPlanilha(const QList<FolhaPlanilha> &folhas, const QString &arquivo);

// A number printed the Brazilian way ("1.234,56", "-0,29", "12,50 %"), as statements that hold
// their figures as text print them. ok is false for any other text (codes, dates, captions).
double NumeroTextoBr(const QString &texto, bool *ok);

} // namespace lumedra::reports
