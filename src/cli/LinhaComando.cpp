/*
 * Shared helpers for the subcommands: one-line messages on standard error, text written to
 * standard output through the output writer, option parsing with the usage errors reworded in
 * Portuguese, the mapping of exceptions to exit statuses, and the removal of runtime folders left
 * by processes that no longer exist. A subcommand registers -h/--help/--help-all with
 * adicionaAjuda, then calls leArgumentos. leArgumentos chains analisaArgumentos, the help output
 * and the positional-argument count, and it stops the run with a status at the first of these that
 * applies.
 */
#include "LinhaComando.h"

#include "ArquivoSaida.h"
#include "Erro.h"
#include "ErrosBanco.h"
#include "Subcomando.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace lumedra::cli {

namespace {

QString nomeOpcao(const QString &nome)
{
    // Single-letter names take one dash and longer ones take two: "h" gives "-h", "de" gives
    // "--de".
    return (nome.size() > 1 ? QStringLiteral("--") : QStringLiteral("-")) + nome;
}

} // namespace

void mensagem(const QString &texto)
{
    // The newline is added before the conversion to the local 8-bit encoding, and the stream is
    // flushed at once so the line is out before the process ends.
    std::fputs((texto + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

int escreveSaidaPadrao(const QString &texto)
{
    try {
        // The name "-" makes data::GravaArquivoSaida write to standard output; a failed write
        // arrives as an Erro and becomes status ErroGeral.
        data::GravaArquivoSaida(QStringLiteral("-"), texto.toLocal8Bit());
        return Ok;
    } catch (const Erro &e) {
        mensagem(e.mensagem());
        return ErroGeral;
    }
}

bool analisaArgumentos(QCommandLineParser &parser, const QStringList &argumentos, QString &erro)
{
    // The hint names the command as typed, e.g. "lumedra quadro --help", and falls back to
    // "lumedra" when the list is empty.
    const QString dica = QStringLiteral(" Use \"%1 --help\" para ver as opções.")
                             .arg(argumentos.value(0, QStringLiteral("lumedra")));
    if (!parser.parse(argumentos)) {
        // The parser's own texts are in English; its few cases are said again in Portuguese.
        if (!parser.unknownOptionNames().isEmpty()) {
            erro = QStringLiteral("Opção desconhecida: %1.")
                       .arg(nomeOpcao(parser.unknownOptionNames().first())) +
                   dica;
            return false;
        }
        // Built once. It captures the first single-quoted text in the parser's error, which is the
        // option it complains about, so the Portuguese message can name it.
        static const QRegularExpression citada(QStringLiteral("'([^']*)'"));
        const QString opcao = citada.match(parser.errorText()).captured(1);
        if (parser.errorText().startsWith(QLatin1String("Missing value")))
            erro = QStringLiteral("Falta o valor da opção %1.").arg(opcao) + dica;
        else if (parser.errorText().startsWith(QLatin1String("Unexpected value")))
            erro = QStringLiteral("A opção %1 não aceita valor.").arg(opcao) + dica;
        else
            erro = QStringLiteral("Argumentos inválidos: %1").arg(parser.errorText());
        return false;
    }
    // "--de --ate 31/12/2021": the parser takes "--ate" as the value of --de.
    for (const QString &nome : parser.optionNames()) {
        // A flag's value is empty, so only options that take a value can match here; the first one
        // whose value starts with "--" is reported.
        if (parser.value(nome).startsWith(QLatin1String("--"))) {
            erro = QStringLiteral("Falta o valor da opção %1 (veio %2).")
                       .arg(nomeOpcao(nome), parser.value(nome)) +
                   dica;
            return false;
        }
    }
    return true;
}

void adicionaAjuda(QCommandLineParser &parser)
{
    parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra esta ajuda.")});
    // Hidden from the help text; leArgumentos treats it exactly like --help.
    QCommandLineOption tudo(QStringLiteral("help-all"), QStringLiteral("Mostra esta ajuda."));
    tudo.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(tudo);
}

int relataFalha(const std::exception &erro)
{
    // Tested first; its detail, when it has one, goes on a second line.
    if (const auto *e = dynamic_cast<const data::BaseNaoEncontrada *>(&erro)) {
        mensagem(e->mensagem() + (e->detalhe().isEmpty() ? QString() : QStringLiteral("\n") + e->detalhe()));
        return BaseNaoEncontrada;
    }
    if (const auto *e = dynamic_cast<const data::ErroBanco *>(&erro)) {
        mensagem(e->mensagem());
        // A database that cannot be reached, or a missing local engine, counts as not found
        // (status 4); every other database error gives 1.
        const bool inacessivel =
            e->causa() == data::CausaBanco::BaseInacessivel || e->causa() == data::CausaBanco::MotorLocal;
        return inacessivel ? BaseNaoEncontrada : ErroGeral;
    }
    if (const auto *e = dynamic_cast<const Erro *>(&erro))
        mensagem(e->mensagem());
    else if (dynamic_cast<const std::bad_alloc *>(&erro))
        mensagem(data::TextoMemoriaInsuficiente() + QLatin1Char('.'));
    else
        mensagem(QString::fromLocal8Bit(erro.what()));
    return ErroGeral;
}

std::optional<int> leArgumentos(QCommandLineParser &parser, const QStringList &argumentos, int maxPosicionais)
{
    QString erro;
    if (!analisaArgumentos(parser, argumentos, erro)) {
        mensagem(erro);
        return UsoIncorreto;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        // The parser's own words ("Uso:", "Opções:") in Portuguese as the rest; only here, where its
        // English error texts are not being read. It names the executable by the path it was started from.
        QTranslator traducao;
        // The translator is installed only if loading succeeded (the && short-circuits). It is
        // removed right after helpText, so later parser errors stay in the English that
        // analisaArgumentos matches, and it is off before the local goes out of scope.
        const bool traduz =
            traducao.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(&traducao);
        QString ajuda = parser.helpText();
        if (traduz)
            QCoreApplication::removeTranslator(&traducao);
        const QString executavel = QCoreApplication::arguments().value(0);
        // The help text names the executable by its path; its first occurrence is replaced, e.g.
        // "/usr/bin/lumedra" becomes "lumedra quadro". An empty name is skipped because indexOf of
        // an empty string would match at 0.
        const qsizetype i = executavel.isEmpty() ? -1 : ajuda.indexOf(executavel);
        if (i >= 0)
            ajuda.replace(i, executavel.size(), argumentos.value(0, QStringLiteral("lumedra")));
        return escreveSaidaPadrao(ajuda);
    }
    const QStringList posicionais = parser.positionalArguments();
    // With maxPosicionais 1 and positionals "a b", "b" is named as unexpected; with the default 0,
    // any positional is refused.
    if (posicionais.size() > maxPosicionais) {
        mensagem(QStringLiteral("Argumento inesperado: %1.").arg(posicionais.at(maxPosicionais)));
        return UsoIncorreto;
    }
    // No status: the caller goes on with its work.
    return std::nullopt;
}

bool recusaSaidas(const QList<data::DestinoSaida> &saidas)
{
    const QString motivo = data::ConfereSaidas(saidas);
    // An empty reason means every output was accepted.
    if (motivo.isEmpty())
        return false;
    mensagem(motivo);
    return true;
}

void limpaPastasAbandonadas(const QString &diretorio, const QString &prefixo)
{
    // The prefix is escaped and the digits after it are taken as the pid:
    // "lumedra-runtime-4321-abc123" gives 4321.
    static const QRegularExpression comPid(
        QStringLiteral("^%1(\\d+)-").arg(QRegularExpression::escape(prefixo)));
    const QDir dir(diretorio);
    for (const QString &nome : dir.entryList({prefixo + QStringLiteral("*")}, QDir::Dirs | QDir::Hidden)) {
        const QRegularExpressionMatch m = comPid.match(nome);
        if (!m.hasMatch())
            continue;
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        // Signal 0 only probes. Only ESRCH proves the process is gone; EPERM means it exists under
        // another user. A pid of 0 or less would address process groups, and this process's own
        // folder is in use, so all of these are kept.
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue; // alive (or not ours to probe): its folder is in use
        QDir(dir.filePath(nome)).removeRecursively();
    }
}

} // namespace lumedra::cli
