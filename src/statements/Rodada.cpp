/*
 * Gives each run its own connection under a fresh name, opened on construction and closed on
 * destruction. inicia accepts only the run's cut-off dates. Its first call starts the snapshot
 * session and, when memoria is set, the in-memory journal; later calls only check the period. The
 * journal's latest date is cached only once the run has started.
 */
#include "Rodada.h"

#include "Conexoes.h"
#include "Erro.h"
#include "TEnsinoQ1.h"

#include <QAtomicInt>

namespace lumedra::statements {

namespace {

QString nomeConexaoRodada()
{
    // The counter is shared by the whole process and atomic, so two runs alive at once get
    // distinct names (…_0, …_1) and neither one closes the other's connection.
    static QAtomicInt contador;
    return QStringLiteral("FBConnection_Rodada_%1").arg(contador.fetchAndAddRelaxed(1));
}

} // namespace

Rodada::Rodada(bool memoria) : m_nomeConexao(nomeConexaoRodada()), m_memoria(memoria)
{
    data::AbreConexaoExercicio(m_nomeConexao);
}

Rodada::Rodada(const QList<QDate> &cortes, bool memoria) : Rodada(memoria)
{
    m_cortes = cortes;
}

Rodada::~Rodada()
{
    // The journal and the session are reset before the connection is closed, so neither outlives
    // the connection it reads.
    m_execucao.reset();
    m_sessao.reset();
    data::FechaConexao(m_nomeConexao);
}

void Rodada::inicia(const QDate &corte)
{
    if (!m_cortes.isEmpty() && !m_cortes.contains(corte))
        throw Erro(QStringLiteral(
                       "Os demonstrativos desta execução terminam nos dias dados a ela; %1 não é um deles.")
                       .arg(corte.toString(QStringLiteral("dd/MM/yyyy"))));
    if (m_iniciada) {
        if (m_cortes.isEmpty() && corte != m_corte)
            throw Erro(
                QStringLiteral("Os demonstrativos de uma mesma execução são de um só período (até %1).")
                    .arg(m_corte.toString(QStringLiteral("dd/MM/yyyy"))));
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    AtualizaChaveReceitas(db);
    m_sessao.emplace(db);
    m_corte = corte;
    if (m_memoria)
        m_execucao.emplace(db, m_cortes.isEmpty() ? QList<QDate>{corte} : m_cortes);
    m_iniciada = true;
}

QDateTime Rodada::ultimaDataDiario(const std::function<QDateTime()> &le)
{
    if (!m_iniciada)
        return le();
    if (!m_ultimaData)
        m_ultimaData = le();
    return *m_ultimaData;
}

diario::EstatisticaExecucao Rodada::estatistica() const
{
    return m_execucao ? m_execucao->estatistica() : diario::EstatisticaExecucao();
}

} // namespace lumedra::statements
