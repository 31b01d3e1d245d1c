#pragma once
// The `lumedra` command's subcommands: each registers a name, a one-line description and a
// function that receives its own arguments and returns the exit status of the contract
// (0 done, 1 other error, 2 wrong usage, 3 period refused, 4 database not openable).

#include <QString>
#include <QStringList>

#include <functional>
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

// Every subcommand the program has, in the order the help lists them.
const std::vector<Subcomando> &subcomandos();

} // namespace lumedra::cli
