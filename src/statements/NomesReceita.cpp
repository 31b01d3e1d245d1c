#include "NomesReceita.h"

#include "BancoNativo.h"
#include "Conexoes.h"
#include "Execucao.h"

namespace lumedra::statements {

namespace {

// Text compared as the database's "=" compares it: trailing blanks do not count.
QString semBrancosFinais(const QString &texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == QLatin1Char(' '))
        --n;
    return texto.left(n);
}

} // namespace

NomesReceita::NomesReceita(const QSqlDatabase &conexao) : m_nomeConexao(conexao.connectionName()) {}

void NomesReceita::carrega()
{
    m_carregado = true;
    // The register is small and read once; the run's journal in memory does not hold it as a table of
    // its own, so this one goes to the database on the run's connection (and snapshot).
    const QString sql = QStringLiteral(
        "SELECT R.CODRENUMERO, R.NOMRE FROM RECTAB R WHERE R.CODRENUMERO IS NOT NULL ORDER BY R.CODRE");
    const QSqlDatabase conexao = QSqlDatabase::database(m_nomeConexao, false);
    diario::Execucao::contaNoBanco(conexao, QStringLiteral("nomes das receitas (RECTAB)"));
    QList<QSqlRecord> linhas;
    try {
        linhas = data::LinhasConsulta(conexao, sql);
    } catch (const data::ErroBanco &e) {
        throw e.comAcao(QStringLiteral("Erro ao ler os nomes das receitas (RECTAB)"));
    }
    for (const QSqlRecord &r : linhas) {
        const QString numero = semBrancosFinais(r.value(0).toString());
        // The first row by CODRE names the number (a parent "1718.06.00.00" before its child
        // "1718.06.00.00.01", which the rewrite gives the same number).
        if (!m_nomes.contains(numero))
            m_nomes.insert(numero, r.value(1).toString());
    }
}

QString NomesReceita::nome(const QString &codigo)
{
    if (codigo.isEmpty())
        return {};
    if (!m_carregado)
        carrega();
    const auto seis = m_nomes.constFind(semBrancosFinais(codigo + QStringLiteral("0000")));
    if (seis != m_nomes.constEnd())
        return *seis;
    if (codigo.size() <= 10)
        return m_nomes.value(semBrancosFinais(codigo.leftJustified(10, QLatin1Char('0'))));
    return {};
}

} // namespace lumedra::statements
