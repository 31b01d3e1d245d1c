// `lumedra contas-bancarias`: the completion of the journal's bank account codes that the desktop
// program runs before the statement list opens, for installations that prepare the year in batch.

#include "ArquivoIni.h"
#include "ArquivoSaida.h"
#include "Conexoes.h"
#include "ContasBancarias.h"
#include "Erro.h"
#include "LinhaComando.h"
#include "OpcoesPeriodo.h"
#include "Subcomando.h"

#include <QCommandLineParser>
#include <QThread>

namespace lumedra::cli {

namespace {

// Tests hold the run here, just after the commit, to interrupt it at that point:
// LUMEDRA_TESTE_PAUSA_APOS_CONFIRMAR=MS says so on standard error and waits that long.
void pausaDeTeste()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("LUMEDRA_TESTE_PAUSA_APOS_CONFIRMAR", &ok);
    if (!ok || ms <= 0)
        return;
    mensagem(QStringLiteral("Confirmado."));
    QThread::msleep(ulong(ms));
}

} // namespace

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
    parser.addOption(
        {QStringLiteral("espera"),
         QStringLiteral("Segundos de espera por um lançamento ou entidade que outra conexão mantém "
                        "bloqueado (padrão %1, máximo 3600); depois, desiste sem alterar nada.")
             .arg(tools::EsperaPadraoSegundos),
         QStringLiteral("SEGUNDOS"), QString::number(tools::EsperaPadraoSegundos)});
    if (const auto fim = leArgumentos(parser, argumentos))
        return *fim;
    bool ok = false;
    const int espera = parser.value(QStringLiteral("espera")).toInt(&ok);
    if (!ok || espera < 1 || espera > 3600) {
        mensagem(QStringLiteral("--espera deve ser um número inteiro de segundos entre 1 e 3600."));
        return UsoIncorreto;
    }
    QString erro;
    if (parser.isSet(QStringLiteral("ini")) &&
        !data::DefineInstalacao(parser.value(QStringLiteral("ini")), erro)) {
        mensagem(erro);
        return BaseNaoEncontrada;
    }
    const QString nome = QStringLiteral("lumedra.contas-bancarias");
    try {
        bool executou = false;
        {
            const QSqlDatabase db = data::AbreConexaoExercicio(nome);
            // As the desktop program does: only when a line of a non-incorporated entity lacks its code.
            // The completion is one transaction: an interruption before its commit leaves nothing
            // behind; one after it reports the completion as done, with its count.
            if (tools::ContaLinhasSemContaBancaria(db) > 0) {
                tools::ACERTA_CONTAS_BANCARIA(
                    db, espera, [](int n) { data::ConcluiAntesDaInterrupcao(QByteArray::number(n) + '\n'); });
                executou = true;
            }
        }
        if (!executou) {
            data::FechaConexao(nome);
            return escreveSaidaPadrao(QStringLiteral("0\n"));
        }
        pausaDeTeste();
        data::FechaConexao(nome);
        data::EscreveConclusao();
        return Ok;
    } catch (const std::exception &e) {
        data::FechaConexao(nome);
        return relataFalha(e);
    }
}

} // namespace lumedra::cli
