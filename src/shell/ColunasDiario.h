#pragma once
// The columns a journal line shows in the windows that list them (the composition of a figure, the
// conference), and the amounts as the statements print them: 1.234.567,89.

#include "Composicao.h"

#include <QStringList>

class QTreeWidgetItem;

namespace lumedra::shell {

// The role that holds a cell's amount as a number (for exporting it as one).
constexpr int PapelQuantia = Qt::UserRole + 100;

QString TextoQuantia(double valor);
// Writes the amount in the cell: its text, right-aligned, and the number under PapelQuantia.
void DefineQuantia(QTreeWidgetItem *item, int coluna, double valor);

// Date, account, revenue code, source, link, function, subfunction, economic category, entity, bank
// account, entry kind, debit and credit: the journal line's own columns, in this order.
QStringList ColunasDiario();
// A journal line's caption among the lines of its group, which share the group's key: by its date
// and time, account and amount; the `vez`-th line that reads the same says so ("2º igual").
QString RotuloLancamento(const statements::LinhaDiario &linha, int vez = 1);
// Fills those columns of the item from `primeira` on.
void PreencheLinhaDiario(QTreeWidgetItem *item, const statements::LinhaDiario &linha, int primeira);

} // namespace lumedra::shell
