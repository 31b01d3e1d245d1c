#pragma once
// The `lumedra` command's subcommands: each registers a name, a one-line description and a
// function that receives its own arguments and returns the exit status of the contract
// (0 done, 1 other error, 2 wrong usage, 3 period refused, 4 database not openable).

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QCommandLineParser;

namespace lumedra::cli {

enum Saida
{
    Ok = 0,
    ErroGeral = 1,
    UsoIncorreto = 2,
    PeriodoRecusado = 3,
    BaseNaoEncontrada = 4
};

struct Subcomando
{
    QString nome;
    QString descricao;
    // Arguments after the subcommand's name; the first element is "lumedra <nome>".
    std::function<int(const QStringList &argumentos)> executa;
};

// A message to standard error, with its line break.
void MensagemErro(const QString &texto);

// Parses a subcommand's arguments and answers what ends it at once: a usage error (the message and
// UsoIncorreto), --help (the help text and Ok), and, when none are expected, a positional argument.
// Nothing: the command goes on.
std::optional<int> AnalisaArgumentos(QCommandLineParser &parser, const QStringList &argumentos,
                                     bool aceitaPosicionais);

// Every subcommand the program has, in the order the help lists them.
const std::vector<Subcomando> &subcomandos();

} // namespace lumedra::cli
