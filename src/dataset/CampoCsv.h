#pragma once
// One text field of a CSV file: quoted when it holds the separator, a quotation mark or a line break;
// and, for the files made to be opened in a spreadsheet program, kept from being read as a formula.

#include <QChar>
#include <QString>

namespace lumedra::dataset {

// The field as written between separators: as it is, or between quotation marks with its own
// quotation marks doubled.
QString CampoCsv(const QString &texto, QChar separador);

// A text a spreadsheet program would run as a formula (first character '=', '+', '-', '@', a tab or a
// carriage return: a category named "=HYPERLINK(...)") gets a leading apostrophe, which the program
// takes as "this is text" and does not show. Only for texts of spreadsheet CSVs: amounts are written
// as numbers and never pass through here, and the machine-readable CSV keeps every text exact.
QString NeutralizaFormula(const QString &texto);

} // namespace lumedra::dataset
