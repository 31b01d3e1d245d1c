#pragma once
// The suite's database schema as this program knows it (CADCLI, the journal CONDIA_TCE and its
// look-up tables, SET_CONTEXTO): creates fresh database files for the tests and the demo.

#include <QString>
#include <QStringList>

namespace lumedra::data::Esquema {

// The DDL text (isql form, with SET TERM around the procedure).
QString TextoDDL();
// The DDL split into single statements, terminators removed.
QStringList ComandosDDL();

// Creates a new database file (embedded, WIN1252, page size 16384, owned by the suite's user) and
// its schema. Refuses an existing file; throws lumedra::Erro with the engine's text on failure.
void CriaBancoDados(const QString &caminhoLocal);

} // namespace lumedra::data::Esquema
