// `lumedra contas-bancarias`: the completion of the journal's bank account codes that the desktop
// program runs before the statement list opens, for installations that prepare the year in batch.

#include "Conexoes.h"
#include "ContasBancarias.h"
#include "Erro.h"
#include "OpcoesPeriodo.h"
#include "Subcomando.h"

#include <QCommandLineParser>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace lumedra::cli {

namespace {

// The completion is one transaction: leaving at once, uncommitted, is leaving nothing behind.
// The database client catches these signals to close its connections, which would turn an
// interruption into a database error; this takes them back for the contract's statuses.
extern "C" void interrompe(int sinal)
{
    static const char texto[] = "Interrompido: nada foi alterado no diário.\n";
    [[maybe_unused]] const ssize_t escrito = write(STDERR_FILENO, texto, sizeof texto - 1);
    _exit(128 + sinal);
}

void interrompeSemGravar()
{
    struct sigaction acao = {};
    acao.sa_handler = interrompe;
    sigemptyset(&acao.sa_mask);
    sigaction(SIGINT, &acao, nullptr);
    sigaction(SIGTERM, &acao, nullptr);
}

} // namespace

int executaContasBancarias(const QStringList &argumentos)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Completa a conta bancária (CONTA) dos lançamentos do diário que trazem só o número\n"
                       "da conta do arquivo importado, pelo cadastro de contas (DESCON). Escreve na saída\n"
                       "padrão quantos lançamentos foram completados."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("ini"), QStringLiteral("VELK.INI da instalação (arquivo ou diretório)."),
                      QStringLiteral("PATH")});
    if (const auto fim = AnalisaArgumentos(parser, argumentos, false))
        return *fim;
    QString erro;
    if (parser.isSet(QStringLiteral("ini")) && !defineInstalacao(parser.value(QStringLiteral("ini")), erro)) {
        MensagemErro(erro);
        return BaseNaoEncontrada;
    }
    const QString nome = QStringLiteral("lumedra.contas-bancarias");
    try {
        int completadas = 0;
        {
            const QSqlDatabase db = data::AbreConexaoExercicio(nome);
            interrompeSemGravar();
            // As the desktop program does: only when a line of a non-incorporated entity lacks its code.
            if (tools::ContaLinhasSemContaBancaria(db) > 0)
                completadas = tools::ACERTA_CONTAS_BANCARIA(db);
        }
        data::FechaConexao(nome);
        std::fputs(QStringLiteral("%1\n").arg(completadas).toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        return Ok;
    } catch (const data::BaseNaoEncontrada &e) {
        MensagemErro(e.mensagem() + (e.detalhe().isEmpty() ? QString() : QStringLiteral("\n") + e.detalhe()));
        return BaseNaoEncontrada;
    } catch (const Erro &e) {
        data::FechaConexao(nome);
        MensagemErro(e.mensagem());
        return ErroGeral;
    }
}

} // namespace lumedra::cli
