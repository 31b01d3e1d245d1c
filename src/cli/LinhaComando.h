#pragma once
// What every subcommand shares: messages to standard error, the reading of its options with the
// usage errors in Portuguese, and the ending of a run by SIGINT/SIGTERM.

#include "ArquivoSaida.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace lumedra::cli {

// One line on standard error.
void mensagem(const QString &texto);

// Text for standard output (help, version, summaries); a failed write (a full disk, a closed
// terminal) is said on standard error. Returns the exit status: Ok, or ErroGeral.
int escreveSaidaPadrao(const QString &texto);

// Parses the subcommand's arguments (the first is "lumedra <nome>"). Returns false with the usage
// error in `erro`: an unknown option, an option without its value (also when the next word is
// another option, as in "--de --ate 31/12/2021") or a value given to a flag.
bool analisaArgumentos(QCommandLineParser &parser, const QStringList &argumentos, QString &erro);

// -h/--help with its text in Portuguese; --help-all, which Qt's own help option would add, is taken
// as --help and not listed (there are no other options to show).
void adicionaAjuda(QCommandLineParser &parser);

// What every subcommand does first: analisaArgumentos, then --help, then no more positional
// arguments than it takes. The help names the command as it is typed ("lumedra quadro"), not by the
// executable's path. Returns the status when the subcommand ends there (the message or the
// help already written), nothing when it goes on.
std::optional<int> leArgumentos(QCommandLineParser &parser, const QStringList &argumentos,
                                int maxPosicionais = 0);

// The outputs of one command checked before any work (data::ConfereSaidas): true, with the message
// written, when one is nameless, would replace the installation's databases, its VELK.INI, a Firebird
// database or a file that is not an earlier output of its kind, when the same file is named twice or
// two go to standard output; the command then ends with UsoIncorreto.
bool recusaSaidas(const QList<data::DestinoSaida> &saidas);

// Says why a subcommand failed and gives its exit status: 4 when the database is not found or
// cannot be opened or read (missing, damaged, another format, no permission, the local engine
// missing), 1 for any other failure: a table or column missing, a value that does not convert,
// a failed fetch, a read-only database, memory that ran out ("Memória insuficiente").
int relataFalha(const std::exception &erro);

// Removes the runtime folders (prefix + pid + "-" ...) left by runs of this program that were
// killed (kill -9) and whose process no longer exists.
void limpaPastasAbandonadas(const QString &diretorio, const QString &prefixo);

} // namespace lumedra::cli
