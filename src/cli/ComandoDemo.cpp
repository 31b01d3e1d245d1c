// `lumedra demo DIR`: a complete synthetic installation for trying the statements without real data.

#include "Erro.h"
#include "LinhaComando.h"
#include "MunicipioDemo.h"
#include "Subcomando.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

#include <unistd.h>

namespace lumedra::cli {

namespace {

// Writes exactly the text given, with no newline added, and flushes so the progress line rewritten
// with \r appears at once.
void escreveErro(const QString &texto)
{
    std::fputs(texto.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

int executaDemo(const QStringList &argumentos)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Cria em DIR (pasta vazia ou nova) uma instalação de demonstração do exercício 2021:\n"
        "DIR/VELK.INI em modo local e a base DIR/ARQ2021/VELK2021.FDB com um município fictício\n"
        "e um diário de cerca de N linhas. A mesma semente gera sempre os mesmos dados.\n"
        "A instalação é montada numa pasta oculta ao lado de DIR e só ganha o nome DIR quando\n"
        "completa: interrompida, não deixa nada."));
    adicionaAjuda(parser);
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Pasta da instalação."));
    parser.addOption({QStringLiteral("linhas"),
                      QStringLiteral("Linhas do diário (padrão 30000, máximo %1).").arg(demo::LinhasMaximas),
                      QStringLiteral("N"), QStringLiteral("30000")});
    parser.addOption({QStringLiteral("semente"), QStringLiteral("Semente do gerador (padrão 1)."),
                      QStringLiteral("S"), QStringLiteral("1")});
    parser.addOption(
        {QStringLiteral("indices-durante"),
         QStringLiteral("Mantém os índices do diário ativos durante a carga (para comparação).")});
    if (const auto fim = leArgumentos(parser, argumentos, 1))
        return *fim;
    // Exactly one folder is required; none or several is a usage error.
    if (parser.positionalArguments().size() != 1) {
        escreveErro(QStringLiteral("Informe uma pasta: lumedra demo DIR [--linhas N] [--semente S]\n"));
        return UsoIncorreto;
    }
    demo::OpcoesDemo opcoes;
    opcoes.diretorio = parser.positionalArguments().first();
    bool ok = false;
    // Must be a whole number from 1 up to demo::LinhasMaximas; "0" and text are refused.
    opcoes.linhas = parser.value(QStringLiteral("linhas")).toLongLong(&ok);
    if (!ok || opcoes.linhas < 1 || opcoes.linhas > demo::LinhasMaximas) {
        escreveErro(
            QStringLiteral("--linhas deve ser um número inteiro entre 1 e %1.\n").arg(demo::LinhasMaximas));
        return UsoIncorreto;
    }
    opcoes.semente = parser.value(QStringLiteral("semente")).toULongLong(&ok);
    if (!ok) {
        escreveErro(QStringLiteral("--semente deve ser um número inteiro não negativo.\n"));
        return UsoIncorreto;
    }
    // Inverted: without --indices-durante the indices are left for after the load.
    opcoes.indicesDepois = !parser.isSet(QStringLiteral("indices-durante"));

    // Folders of runs killed outright (SIGKILL) in the same place are removed now.
    limpaPastasAbandonadas(
        QFileInfo(QDir::cleanPath(QFileInfo(opcoes.diretorio).absoluteFilePath())).absolutePath(),
        demo::PrefixoPastaTemporaria());
    // Started after the options are checked and the abandoned folders removed, so the reported
    // seconds cover the creation alone.
    QElapsedTimer relogio;
    relogio.start();
    try {
        // On a terminal one line rewritten in place; in a log, a plain line every tenth.
        const bool terminal = ::isatty(STDERR_FILENO) == 1;
        // The tenth last printed to a log; -1 lets 0% print first. Percentages 0, 7 and 10 give
        // tenths 0, 0 and 1, so only 0% and 10% are printed.
        int ultimo = -1;
        const demo::ResumoDemo r = demo::CriaMunicipioDemo(opcoes, [terminal, &ultimo](int percentual) {
            if (terminal) {
                // \r returns to the start of the same line, and the width of 3 keeps 5% and 100%
                // aligned.
                escreveErro(QStringLiteral("\rGravando o diário: %1%").arg(percentual, 3));
            } else if (percentual / 10 != ultimo) {
                ultimo = percentual / 10;
                escreveErro(QStringLiteral("Gravando o diário: %1%\n").arg(percentual));
            }
        });
        // Ends the progress line on a terminal so the summary starts on a new one.
        if (terminal)
            escreveErro(QStringLiteral("\n"));
        const QString texto =
            QStringLiteral("Município de demonstração criado: %1 (%2 linhas no diário, %3 s)\n"
                           "Configuração: %4\n")
                .arg(QDir::toNativeSeparators(r.bancoDados))
                .arg(r.linhasDiario)
                .arg(double(relogio.elapsed()) / 1000.0, 0, 'f', 1)
                .arg(QDir::toNativeSeparators(r.arquivoIni));
        // The exit code is that of writing the summary to standard output.
        return escreveSaidaPadrao(texto);
    } catch (const demo::DiretorioOcupado &e) {
        // An installation (or anything else) already there is a wrong target, as a refused output is.
        escreveErro(e.mensagem() + u'\n');
        return UsoIncorreto;
    } catch (const Erro &e) {
        escreveErro(e.mensagem() + u'\n');
        return ErroGeral;
    } catch (const std::exception &e) {
        // Any other exception is reported with its what() text, read as local 8-bit.
        escreveErro(QString::fromLocal8Bit(e.what()) + u'\n');
        return ErroGeral;
    }
}

} // namespace lumedra::cli
