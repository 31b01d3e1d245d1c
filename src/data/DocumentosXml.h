#pragma once
// The suite's small settings tables kept as XML data packets in the table XMLFORFILES, one row per
// document keyed by its file name; old files of a document still lying in the year's folder are
// imported once and then renamed with "_IMPORTADO_", so they never come back over newer settings.

#include "TabelaLinhas.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace lumedra::data {

// The key of the document a path names: its file name without directory, in upper case. Both "\"
// and "/" separate directories, so the suite's path texts and native paths name the same document.
// Throws lumedra::Erro for a path without a file name or a name longer than the key column (100).
QString ChaveDocumento(const QString &arquivo);

// Stores the table's rows (all of them, filter ignored) as the document of the path, in a
// transaction of its own (inside the caller's, when one is open on the connection). An empty table
// stores nothing. Then renames a file left at the path. Throws lumedra::Erro when storing fails,
// the transaction having been rolled back, or when the leftover file cannot be renamed.
void SAVE_XML_DB(const QSqlDatabase &db, const dataset::TabelaLinhas &cds, const QString &arquivo);

// Receives what the import of a leftover file has to say without failing: a file that is not a
// regular one or is too large (not imported), a read-only database (the file used, not imported).
using AvisoDocumento = std::function<void(const QString &texto)>;

// Tells why a leftover file's table is not the document expected (empty text: it is). A leftover
// is imported only when it reads as a data packet with at least one row and this has no objection.
using ValidaDocumento = std::function<QString(const dataset::TabelaLinhas &tabela)>;

// Imports a leftover file, then replaces the table's fields and rows by the stored document.
// Returns false, the table untouched, when no document of that name is stored. On a read-only
// database a leftover file cannot be stored: the table is loaded from it, and `aviso` says so.
// A leftover that cannot be read as the document (empty, malformed, with a DTD, without rows, or
// refused by `valida`) is left where it is, the stored document untouched, and `aviso` says why.
bool LOAD_XML_DB(const QSqlDatabase &db, dataset::TabelaLinhas &cds, const QString &arquivo,
                 const AvisoDocumento &aviso = {}, const ValidaDocumento &valida = {});

// Imports a leftover file, then tells whether the document is stored (or, on a read-only
// database, lies in that file).
bool XML_DB_EXISTE(const QSqlDatabase &db, const QString &arquivo, const AvisoDocumento &aviso = {},
                   const ValidaDocumento &valida = {});

// Where a leftover file goes once imported: "_IMPORTADO_" + its name in the same folder or, when
// that name is taken by an earlier import, the first free "_IMPORTADO_2_" + name, "_3_", ...
QString NomeImportado(const QString &arquivoNativo);

} // namespace lumedra::data
