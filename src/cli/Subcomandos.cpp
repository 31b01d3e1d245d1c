/*
 * Lists every subcommand with its name, the line shown in the general help and its entry function.
 * main matches the first argument against each nome, calls executa with the rest prefixed by
 * "lumedra <nome>", and prints this list in this order for --help. Adding a subcommand means
 * declaring its function here and adding an entry to the list.
 */
#include "Subcomando.h"

namespace lumedra::cli {

int executaQuadro(const QStringList &argumentos);
int executaDemo(const QStringList &argumentos);
int executaBench(const QStringList &argumentos);
int executaTodos(const QStringList &argumentos);
int executaConsulta(const QStringList &argumentos);
int executaContasBancarias(const QStringList &argumentos);
int executaOrigem(const QStringList &argumentos);
int executaConferencia(const QStringList &argumentos);
int executaIndices(const QStringList &argumentos);

const std::vector<Subcomando> &subcomandos()
{
    // Built once on the first call; a function-local static is initialized only once even across
    // threads, and the reference stays valid until exit. Names must differ: main runs the first
    // entry that matches.
    static const std::vector<Subcomando> lista = {
        {QStringLiteral("quadro"), QStringLiteral("calcula um demonstrativo do período (JSON, CSV)"),
         executaQuadro},
        {QStringLiteral("origem"),
         QStringLiteral("mostra de onde vem um valor de um demonstrativo, até os lançamentos do diário"),
         executaOrigem},
        {QStringLiteral("conferencia"),
         QStringLiteral("lista os lançamentos do ano que nenhum demonstrativo conta"), executaConferencia},
        {QStringLiteral("indices"),
         QStringLiteral("índices da educação em cada fim de mês até a data (JSON, CSV, PDF, PNG)"),
         executaIndices},
        {QStringLiteral("todos"), QStringLiteral("grava em PDF todos os demonstrativos impressos do período"),
         executaTodos},
        {QStringLiteral("consulta"), QStringLiteral("consulta as contas do diário com filtros (JSON, CSV)"),
         executaConsulta},
        {QStringLiteral("demo"), QStringLiteral("cria um município de demonstração numa pasta vazia"),
         executaDemo},
        {QStringLiteral("bench"), QStringLiteral("mede o tempo de cada demonstrativo numa instalação"),
         executaBench},
        {QStringLiteral("contas-bancarias"),
         QStringLiteral("completa a conta bancária dos lançamentos do diário importados sem ela"),
         executaContasBancarias},
    };
    return lista;
}

} // namespace lumedra::cli
