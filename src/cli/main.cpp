// Entry point of the `lumedra` command: the statements computed headless, for batch users and CI.

#include "ArquivoSaida.h"
#include "ErrosBanco.h"
#include "Idioma.h"
#include "LinhaComando.h"
#include "Subcomando.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <system_error>

#include <unistd.h>

using namespace lumedra::cli;

namespace {

QString ajuda()
{
    QString texto;
    QTextStream s(&texto);
    s << "Uso: lumedra SUBCOMANDO [opções]\n"
      << "     lumedra --help | --version\n\n"
      << "Demonstrativos de Ensino (AUDESP) calculados a partir da base de dados do exercício.\n\n"
      << "Subcomandos:\n";
    for (const Subcomando &c : subcomandos())
        s << "  " << c.nome.leftJustified(17) << c.descricao << "\n";
    if (subcomandos().empty())
        s << "  (nenhum ainda)\n";
    s << "\nUse \"lumedra SUBCOMANDO --help\" para as opções de cada subcomando.\n"
      << "\nStatus de saída:\n"
      << "  0    concluído\n"
      << "  1    outro erro, uma gravação que falhou inclusive (disco cheio; limite de tamanho de\n"
      << "       arquivo, SIGXFSZ, que sem esse tratamento terminaria com 153)\n"
      << "  2    uso incorreto (opções, saídas recusadas)\n"
      << "  3    período recusado\n"
      << "  4    base de dados ou VELK.INI não encontrado ou inacessível\n"
      << "  130  interrompido por SIGINT (Ctrl+C); 143 por SIGTERM; 129 por SIGHUP\n"
      << "  141  quem lia a saída padrão a fechou (SIGPIPE, como em \"| head\")\n"
      << "Em nenhum caso um arquivo fica pela metade.\n";
    return texto;
}

void escreve(FILE *saida, const QString &texto)
{
    std::fputs(texto.toLocal8Bit().constData(), saida);
}

// The last resort for an exception nobody could catch (memory running out where a routine cannot
// pass it on): the outputs being written are removed and the run ends with status 1, never with
// an abort that leaves them behind. Only what needs no memory is used here.
[[noreturn]] void terminaSemExcecao()
{
    bool memoria = false;
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc &) {
            memoria = true;
        } catch (...) {
        }
    }
    try {
        lumedra::data::RemoveTemporariosETrava();
    } catch (...) {
    }
    static const char semMemoria[] = "Memória insuficiente.\n";
    static const char outro[] = "Erro interno: exceção não tratada.\n";
    if (memoria)
        (void)!::write(STDERR_FILENO, semMemoria, sizeof semMemoria - 1);
    else
        (void)!::write(STDERR_FILENO, outro, sizeof outro - 1);
    ::_exit(lumedra::cli::ErroGeral);
}

} // namespace

int main(int argc, char *argv[])
{
    std::set_terminate(terminaSemExcecao);
    try {
        lumedra::data::PreparaInterrupcao();
    } catch (const std::system_error &e) {
        // Under a tight memory limit (ulimit -v) not even the signal thread's stack can be had.
        std::fprintf(stderr, "%s: o programa não pôde iniciar uma thread (%s).\n",
                     lumedra::data::TextoMemoriaInsuficiente().toUtf8().constData(), e.what());
        return ErroGeral;
    }
    // Printing to PDF needs fonts and a paint device, hence a GUI application (headless: always the
    // offscreen platform); every other run stays a plain core application.
    // `todos` always prints; --pdf and --pdf-dir ask for it, and so does --xlsx (the sheet is laid
    // out as the page is, with the fonts' measures), and `bench --todos` (it times the PDFs).
    bool imprime = argc > 1 && std::strcmp(argv[1], "todos") == 0;
    for (int i = 1; i < argc; ++i)
        imprime = imprime || std::strncmp(argv[i], "--pdf", 5) == 0 ||
                  std::strncmp(argv[i], "--xlsx", 6) == 0 || std::strncmp(argv[i], "--png", 5) == 0 ||
                  (std::strcmp(argv[1], "bench") == 0 && std::strcmp(argv[i], "--todos") == 0);
    // A GUI application wants a private runtime directory; batch runs (cron, containers) often have
    // none, so one is made for this run (mode 0700, removed at exit, after the application).
    std::unique_ptr<QTemporaryDir> runtime;
    std::unique_ptr<QCoreApplication> app;
    if (imprime) {
        // The command line never shows a window: a platform inherited from a desktop session
        // (wayland, xcb) would want a display that batch runs do not have, and abort.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            // Named after the process, so that a later run removes the folder of one that was killed.
            const QString prefixo = QStringLiteral("lumedra-runtime-");
            limpaPastasAbandonadas(QDir::tempPath(), prefixo);
            runtime = std::make_unique<QTemporaryDir>(QDir::tempPath() + u'/' + prefixo +
                                                      QString::number(QCoreApplication::applicationPid()) +
                                                      QStringLiteral("-XXXXXX"));
            if (runtime->isValid()) {
                lumedra::data::RegistraTemporario(runtime->path());
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
            }
        }
        // The charts of `indices` are graphics widgets: they want the widgets' application.
        if (std::strcmp(argv[1], "indices") == 0)
            app = std::make_unique<QApplication>(argc, argv);
        else
            app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("lumedra"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMEDRA_VERSAO));
    // Numbers and dates always the Brazilian way. Qt's translations are installed only while a
    // --help is written: the argument reader rewords the parser's own (untranslated) error texts.
    lumedra::data::DefineFormatosBrasileiros();

    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        escreve(stderr, ajuda());
        return UsoIncorreto;
    }
    const QString primeiro = args.at(1);
    if (primeiro == QLatin1String("--help") || primeiro == QLatin1String("-h") ||
        primeiro == QLatin1String("--help-all")) {
        return escreveSaidaPadrao(ajuda());
    }
    if (primeiro == QLatin1String("--version") || primeiro == QLatin1String("-v")) {
        return escreveSaidaPadrao(QStringLiteral("lumedra %1\n").arg(QCoreApplication::applicationVersion()));
    }
    for (const Subcomando &c : subcomandos()) {
        if (c.nome == primeiro) {
            QStringList resto = args.mid(2);
            resto.prepend(QStringLiteral("lumedra ") + c.nome);
            try {
                return c.executa(resto);
            } catch (const std::exception &e) {
                // Memory that ran out outside the subcommand's own handling; the outputs it was
                // writing were removed on the way here.
                return relataFalha(e);
            }
        }
    }
    escreve(stderr, QStringLiteral("Subcomando desconhecido: %1\n\n").arg(primeiro) + ajuda());
    return UsoIncorreto;
}
