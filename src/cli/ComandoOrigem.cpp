// `lumedra origem N`: where one figure of a statement comes from, down to the journal lines;
// `lumedra conferencia`: the journal lines of the year that no statement counts.

#include "ArquivoIni.h"
#include "ArquivoSaida.h"
#include "Composicao.h"
#include "Conexoes.h"
#include "Erro.h"
#include "LinhaComando.h"
#include "ModuloQuadro.h"
#include "OpcoesPeriodo.h"
#include "SaidaComposicao.h"
#include "Subcomando.h"

#include <QCommandLineParser>

namespace lumedra::cli {

namespace {

// The installation, then the outputs --json and --csv checked against it before any work (its
// databases and VELK.INI are known only once it is): the status when the command ends here.
std::optional<int> preparaSaidasEInstalacao(const QCommandLineParser &parser, const OpcoesPeriodo &opcoes)
{
    QString erro;
    if (!data::DefineInstalacao(opcoes.ini, erro)) {
        mensagem(erro);
        return BaseNaoEncontrada;
    }
    // Only --json and --csv are checked; both are text.
    QList<data::DestinoSaida> saidas;
    for (const char *opcao : {"json", "csv"})
        if (parser.isSet(QLatin1String(opcao)))
            saidas.append({parser.value(QLatin1String(opcao)), data::TipoSaida::Texto});
    if (recusaSaidas(saidas))
        return UsoIncorreto;
    // No value tells the caller to go on with the command.
    return std::nullopt;
}

} // namespace

// Every argument is checked before the installation, then the statement is computed in full and
// only afterwards is the figure looked up, so a wrong table, row or field is found only after the
// computation; statuses are UsoIncorreto for misuse, BaseNaoEncontrada, PeriodoRecusado for a
// refused period, and relataFalha for other exceptions.
int executaOrigem(const QStringList &argumentos)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Mostra de onde vem um valor de um demonstrativo: a regra do valor, as linhas dos demonstrativos "
        "de base que ele combina e, abaixo delas, os lançamentos do diário que as compõem.\n"
        "O valor é o campo CAMPO da linha K (contada a partir de 1) da tabela NOME no JSON do "
        "demonstrativo (tabelas.NOME[K-1].CAMPO). Sem --json nem --csv, o JSON vai para a saída padrão."));
    adicionaAjuda(parser);
    parser.addPositionalArgument(
        QStringLiteral("N"),
        QStringLiteral("Quadro: %1.").arg(statements::ModuloQuadro::quadros().join(QStringLiteral(", "))));
    adicionaOpcoesPeriodo(parser);
    parser.addOption({QStringLiteral("tabela"), QStringLiteral("Tabela do demonstrativo (cdsQ9B, ...)."),
                      QStringLiteral("NOME")});
    parser.addOption({QStringLiteral("linha"), QStringLiteral("Linha da tabela, contada a partir de 1."),
                      QStringLiteral("K")});
    parser.addOption({QStringLiteral("campo"), QStringLiteral("Campo do valor (EMPENHADO, ACUMULADO, ...)."),
                      QStringLiteral("CAMPO")});
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Grava o JSON no arquivo (- para a saída padrão)."),
                      QStringLiteral("ARQUIVO|-")});
    parser.addOption({QStringLiteral("csv"),
                      QStringLiteral("Grava a composição em CSV, uma linha por parcela "
                                     "e por lançamento."),
                      QStringLiteral("ARQUIVO")});
    parser.addOption(
        {QStringLiteral("literal"),
         QStringLiteral("Calcula o demonstrativo enviando ao banco cada consulta como os quadros a "
                        "escrevem (mesma composição, mais lento; para conferência).")});
    // The 1 is the same value executaQuadro passes for its single N.
    if (const auto fim = leArgumentos(parser, argumentos, 1))
        return *fim;
    const QStringList posicionais = parser.positionalArguments();
    // Exactly one positional argument is accepted and it must match a name in quadros() as
    // written, since contains compares with case here.
    if (posicionais.size() != 1 || !statements::ModuloQuadro::quadros().contains(posicionais.first())) {
        mensagem(QStringLiteral("Informe um quadro: %1.")
                     .arg(statements::ModuloQuadro::quadros().join(QStringLiteral(", "))));
        return UsoIncorreto;
    }
    QString erro;
    OpcoesPeriodo opcoes;
    if (!leOpcoesPeriodo(parser, opcoes, erro)) {
        mensagem(erro);
        return UsoIncorreto;
    }
    // Only the first missing option of the three is reported.
    for (const char *obrigatoria : {"tabela", "linha", "campo"})
        if (!parser.isSet(QLatin1String(obrigatoria))) {
            mensagem(QStringLiteral("Falta a opção --%1.").arg(QLatin1String(obrigatoria)));
            return UsoIncorreto;
        }
    bool ok = false;
    // toInt fails on text that is not a whole number; a value of 0 or less is refused too, so
    // --linha 3 becomes index 2 in the calls below.
    const int linha = parser.value(QStringLiteral("linha")).toInt(&ok);
    if (!ok || linha < 1) {
        mensagem(QStringLiteral("--linha deve ser um número a partir de 1: %1.")
                     .arg(parser.value(QStringLiteral("linha"))));
        return UsoIncorreto;
    }
    const QString quadro = posicionais.first();
    const QString tabela = parser.value(QStringLiteral("tabela"));
    // The table name is matched without case, so "cdsq9b" passes for "cdsQ9B", but it is passed on
    // below as typed.
    if (!statements::ModuloQuadro::nomesTabelas(quadro).contains(tabela, Qt::CaseInsensitive)) {
        mensagem(QStringLiteral("O Quadro %1 não tem a tabela %2; tabelas: %3.")
                     .arg(quadro, tabela,
                          statements::ModuloQuadro::nomesTabelas(quadro).join(QStringLiteral(", "))));
        return UsoIncorreto;
    }
    // The installation is touched only after every argument is known to be valid.
    if (const auto fim = preparaSaidasEInstalacao(parser, opcoes))
        return *fim;

    try {
        auto modulo = statements::ModuloQuadro::cria(quadro);
        for (const QString &aviso : modulo->avisos())
            mensagem(aviso);
        // Only --unidade 1000 selects index 1; every other unit gives 0.
        modulo->grUnidIndex = opcoes.unidade == 1000 ? 1 : 0;
        // Without --literal neither setter is called, so the module keeps what cria gave it.
        if (parser.isSet(QStringLiteral("literal"))) {
            modulo->defineReutilizacao(false);
            modulo->defineMemoria(false);
        }
        modulo->TIPOQ2 = data::ParametroQuadro2();
        // imprime computes the whole statement; a false return carries its reason in
        // mensagemRecusa.
        if (!modulo->imprime(opcoes.deTexto(), opcoes.ateTexto(), opcoes.de, opcoes.ate)) {
            mensagem(modulo->mensagemRecusa());
            return PeriodoRecusado;
        }
        const QString campo = parser.value(QStringLiteral("campo"));
        try {
            // A table, row or field that names no figure is the caller's mistake (nothing is read here).
            statements::ComposicaoDe(*modulo, tabela, linha - 1, campo);
        } catch (const Erro &e) {
            mensagem(e.mensagem());
            return UsoIncorreto;
        }
        // The tree is built with the same table, index and field that ComposicaoDe has just
        // accepted.
        const statements::NoComposicao arvore =
            statements::ArvoreComposicao(*modulo, tabela, linha - 1, campo);
        // A composition that is not current is still written; its reason goes to mensagem first.
        if (!arvore.composicao.atual)
            mensagem(arvore.composicao.motivo);
        const bool querCsv = parser.isSet(QStringLiteral("csv"));
        // JSON is written when --json is given or when --csv is not, so both can be written, and
        // with no option the JSON goes to "-".
        if (parser.isSet(QStringLiteral("json")) || !querCsv)
            data::GravaArquivoSaida(parser.isSet(QStringLiteral("json"))
                                        ? parser.value(QStringLiteral("json"))
                                        : QStringLiteral("-"),
                                    statements::EscreveJsonOrigem(arvore));
        if (querCsv)
            data::GravaArquivoSaida(parser.value(QStringLiteral("csv")),
                                    statements::EscreveCsvOrigem(arvore));
        return Ok;
    } catch (const std::exception &e) {
        return relataFalha(e);
    }
}

// Statuses follow executaOrigem: UsoIncorreto for bad arguments or outputs, BaseNaoEncontrada,
// PeriodoRecusado for a refused period, relataFalha for other exceptions.
int executaConferencia(const QStringList &argumentos)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lista os lançamentos do diário que nenhum demonstrativo conta, mas que um contador esperaria num "
        "demonstrativo da educação: despesas da função 12 fora do Quadro 3, receitas excluídas pelo tipo de "
        "lançamento ou pela hora, lançamentos cuja linha outro grupo tomou nos Quadros 2 e 3; depois, os "
        "contados de um modo que se esperaria outro: sem conta bancária, com valor nulo, códigos de receita "
        "sem nome. Cada grupo com a quantidade, a soma e os lançamentos."));
    adicionaAjuda(parser);
    adicionaOpcoesPeriodo(parser);
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Grava o JSON no arquivo (- para a saída padrão)."),
                      QStringLiteral("ARQUIVO|-")});
    parser.addOption({QStringLiteral("csv"),
                      QStringLiteral("Grava os lançamentos de todos os grupos em CSV."),
                      QStringLiteral("ARQUIVO")});
    parser.addOption({QStringLiteral("sem-lancamentos"),
                      QStringLiteral("Só a quantidade e a soma de cada grupo, sem os lançamentos.")});
    if (const auto fim = leArgumentos(parser, argumentos))
        return *fim;
    QString erro;
    OpcoesPeriodo opcoes;
    if (!leOpcoesPeriodo(parser, opcoes, erro)) {
        mensagem(erro);
        return UsoIncorreto;
    }
    if (const auto fim = preparaSaidasEInstalacao(parser, opcoes))
        return *fim;
    try {
        // The period is checked as a statement's is: the same refusal, the same status.
        auto modulo = statements::ModuloQuadro::cria(QStringLiteral("3"));
        if (!modulo->verificaSomentePeriodo(opcoes.de, opcoes.ate)) {
            mensagem(modulo->mensagemRecusa());
            return PeriodoRecusado;
        }
        // conferencia is declared after modulo in the same block, so it is destroyed first and the
        // connection it was given outlives it.
        statements::Conferencia conferencia(modulo->conexao(), opcoes.de, opcoes.ate);
        const bool querCsv = parser.isSet(QStringLiteral("csv"));
        // --sem-lancamentos reaches only the JSON; the CSV below is written the same with or
        // without it.
        if (parser.isSet(QStringLiteral("json")) || !querCsv)
            data::GravaArquivoSaida(
                parser.isSet(QStringLiteral("json")) ? parser.value(QStringLiteral("json"))
                                                     : QStringLiteral("-"),
                statements::EscreveJsonConferencia(conferencia, opcoes.deTexto(), opcoes.ateTexto(),
                                                   !parser.isSet(QStringLiteral("sem-lancamentos"))));
        if (querCsv)
            data::GravaArquivoSaida(parser.value(QStringLiteral("csv")),
                                    statements::EscreveCsvConferencia(conferencia));
        return Ok;
    } catch (const std::exception &e) {
        return relataFalha(e);
    }
}

} // namespace lumedra::cli
