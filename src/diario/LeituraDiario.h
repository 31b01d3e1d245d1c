#pragma once
// The one read of a run: CONDIA_TCE grouped by every column the statements' queries read, with
// its amounts summed in exact cents, and the look-up tables they join, into a Diario.

#include "Diario.h"

#include <QDate>
#include <QSqlDatabase>

#include <memory>

namespace lumedra::diario {

// Reads in the snapshot of the run active on the connection (a snapshot of its own when there is
// none), through the client library's own interface, DATAE held only as its side of `corte` (the
// period's last day, at midnight), every text exactly as stored. Throws NaoEntendido when the
// database's columns are not of the kinds the memory holds (amounts that are not exact, texts
// compared without regard to case or accents), and lumedra::Erro on a database error, a row that
// could not be fetched included: never a journal cut short.
std::shared_ptr<Diario> LeDiario(const QSqlDatabase &db, const QDate &corte);
// The same read for several periods that all begin on the exercise's first day, one per cut-off
// (the month-ends of a year): each statement of any of them is answered from this one memory.
std::shared_ptr<Diario> LeDiario(const QSqlDatabase &db, const QList<QDate> &cortes);

} // namespace lumedra::diario
