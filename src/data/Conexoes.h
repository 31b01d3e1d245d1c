#pragma once
// Connections to the suite's Firebird databases, one file per exercise year: the path worked out from
// VELK.INI, the test that the file opens, and the one way every module opens a connection of its own.

#include "Erro.h"
#include "ErrosBanco.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace lumedra::data {

// How one of the two connections is set before it connects.
struct ParametrosConexao
{
    QString ano;               // exercise year of the file
    QString arquivo;           // "VELK" + ano + ".FDB"
    QString codigoTeste;       // path code handed to TestaBaseDados ("D" or "DA")
    QString banco;             // what the driver receives: local native path, or server:path as it is
    QString bibliotecaCliente; // [VELK] DLL or its default; the Debian driver always links libfbclient
};

// Conexao: [VELK] ano (default "2005"), code "B". ConexaoAnt: ano (default "2009") minus 1, code "BA".
ParametrosConexao ParametrosConexaoExercicio();
ParametrosConexao ParametrosConexaoAnterior();

// The database string the driver receives for a path code and a file name.
QString CaminhoBanco(const QString &codigo, const QString &arquivo);

// True when the file opens. The first "D" of the code becomes "B" ("D" -> "B", "DA" -> "BA").
// motivo (optional) receives why it did not open, in Portuguese.
bool TestaBaseDados(const QString &arquivo, const QString &codigo, QString *motivo = nullptr);

// Adds (not opens) a QIBASE connection with the suite's settings: credentials, WIN1252, database.
QSqlDatabase CriaConexao(const QString &nomeConexao, const QString &banco);

// Opens a connection to a database string; throws BaseNaoEncontrada (with the reason) when it fails,
// and leaves no connection of that name behind.
QSqlDatabase AbreConexao(const QString &nomeConexao, const QString &banco);

// A new, open connection to the current exercise's database, configured as Conexao is:
// each report module opens its own with a unique name. Throws BaseNaoEncontrada.
QSqlDatabase AbreConexaoExercicio(const QString &nomeConexao);

// Closes and removes a connection; every QSqlQuery on it must be gone.
void FechaConexao(const QString &nomeConexao);

// Runs one statement (auto-commit, or inside the connection's open transaction) with bound
// positional parameters; throws ErroBanco carrying the driver's text, translated. The query is
// forward-only; a SELECT is ready for ProximaLinha().
QSqlQuery ExecutaSql(const QSqlDatabase &db, const QString &sql, const QVariantList &parametros = {});

// Moves to the next row; false past the last one. Every loop over a query's rows goes through it: a
// row the engine failed to deliver (a lost connection, a value that does not convert, a damaged file)
// throws ErroBanco under the sentence `acao` (what the rows were read for), so a failed read is
// never taken for the end of the data.
bool ProximaLinha(QSqlQuery &consulta, const QString &acao = {});

// A plain SQL identifier (letters, digits, "_", "$", starting with a letter), safe to paste in SQL.
bool IdentificadorValido(const QString &nome);

} // namespace lumedra::data
