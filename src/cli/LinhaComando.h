#pragma once
// What every subcommand shares: messages to standard error, the reading of its options with the
// usage errors in Portuguese, and the ending of a run by SIGINT/SIGTERM.

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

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

// What every subcommand does first: analisaArgumentos, then --help, then no more positional
// arguments than it takes. Returns the status when the subcommand ends there (the message or the
// help already written), nothing when it goes on.
std::optional<int> leArgumentos(QCommandLineParser &parser, const QStringList &argumentos,
                                int maxPosicionais = 0);

// Removes the runtime folders (prefix + pid + "-" ...) left by runs of this program that were
// killed (kill -9) and whose process no longer exists.
void limpaPastasAbandonadas(const QString &diretorio, const QString &prefixo);

} // namespace lumedra::cli
