// `lumedra contas-bancarias`: the completion of the journal's bank account codes that the desktop
// program runs before the statement list opens, for installations that prepare the year in batch.

#include "ArquivoIni.h"
#include "Conexoes.h"
#include "ContasBancarias.h"
#include "Erro.h"
#include "LinhaComando.h"
#include "OpcoesPeriodo.h"
#include "Subcomando.h"

#include <QCommandLineParser>

namespace lumedra::cli {

int executaContasBancarias(const QStringList &argumentos)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Completa a conta bancária (CONTA) dos lançamentos do diário que trazem só o número\n"
                       "da conta do arquivo importado, pelo cadastro de contas (DESCON). Escreve na saída\n"
                       "padrão quantos lançamentos foram completados."));
    adicionaAjuda(parser);
    parser.addOption({QStringLiteral("ini"), QStringLiteral("VELK.INI da instalação (arquivo ou diretório)."),
                      QStringLiteral("PATH")});
    if (const auto fim = leArgumentos(parser, argumentos))
        return *fim;
    QString erro;
    if (parser.isSet(QStringLiteral("ini")) &&
        !data::DefineInstalacao(parser.value(QStringLiteral("ini")), erro)) {
        mensagem(erro);
        return BaseNaoEncontrada;
    }
    const QString nome = QStringLiteral("lumedra.contas-bancarias");
    try {
        int completadas = 0;
        {
            const QSqlDatabase db = data::AbreConexaoExercicio(nome);
            // As the desktop program does: only when a line of a non-incorporated entity lacks its code.
            if (tools::ContaLinhasSemContaBancaria(db) > 0)
                completadas = tools::ACERTA_CONTAS_BANCARIA(db);
        }
        data::FechaConexao(nome);
        // The completion is one transaction: an interruption (SIGINT/SIGTERM end the process before
        // the commit) leaves nothing behind.
        return escreveSaidaPadrao(QStringLiteral("%1\n").arg(completadas));
    } catch (const data::BaseNaoEncontrada &e) {
        mensagem(e.mensagem() + (e.detalhe().isEmpty() ? QString() : QStringLiteral("\n") + e.detalhe()));
        return BaseNaoEncontrada;
    } catch (const Erro &e) {
        data::FechaConexao(nome);
        mensagem(e.mensagem());
        return ErroGeral;
    }
}

} // namespace lumedra::cli
