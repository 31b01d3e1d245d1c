/*
 * Parses a subcommand's arguments with the given QCommandLineParser and decides whether the
 * command stops at once: a parse error or an unexpected positional argument prints a message and
 * yields UsoIncorreto, a set help option prints the help to standard output and yields Ok, and
 * std::nullopt lets the caller go on.
 */
#include "Subcomando.h"

#include <QCommandLineParser>

#include <cstdio>

namespace lumedra::cli {

void MensagemErro(const QString &texto)
{
    std::fputs((texto + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
}

std::optional<int> AnalisaArgumentos(QCommandLineParser &parser, const QStringList &argumentos,
                                     bool aceitaPosicionais)
{
    if (!parser.parse(argumentos)) {
        MensagemErro(parser.errorText());
        return UsoIncorreto;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return Ok;
    }
    if (!aceitaPosicionais && !parser.positionalArguments().isEmpty()) {
        MensagemErro(QStringLiteral("Argumento inesperado: %1.").arg(parser.positionalArguments().first()));
        return UsoIncorreto;
    }
    return std::nullopt;
}

} // namespace lumedra::cli
