#pragma once
// A plain table as a workbook sheet: a bold heading row kept in view, then one row per entry; amounts
// stay numbers (shown with two decimals), every other value a text, codes such as "12" or "0001"
// included, so nothing the program lists is turned into something else by the spreadsheet.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lumedra::reports {

struct TabelaPlanilha
{
    QString nome; // the sheet's tab
    QStringList colunas;
    // A double is an amount; anything else is written as its text (null: an empty cell).
    QList<QVariantList> linhas;
};

// Writes the one-sheet workbook through data::ArquivoSaida. Throws lumedra::Erro.
void GravaTabelaPlanilha(const TabelaPlanilha &tabela, const QString &arquivo);

} // namespace lumedra::reports
