/*
 * Keeps at most one run per connection name in a static map, so code holding only the database
 * handle can reach it through ativa, tenta or contaNoBanco. A run's first query triggers the
 * single journal read; if that read throws, no evaluator is built and every later query is counted
 * as left to the database. Each answered or declined query updates the run's statistics.
 */
#include "Execucao.h"

#include "Erro.h"
#include "LeituraDiario.h"

#include <QElapsedTimer>
#include <QHash>

namespace lumedra::diario {

namespace {

// Runs by connection name: everything runs on the user-interface thread, one run per connection.
QHash<QString, Execucao *> &execucoes()
{
    static QHash<QString, Execucao *> mapa;
    return mapa;
}

} // namespace

Execucao::Execucao(const QSqlDatabase &db, const QDate &corte) : Execucao(db, QList<QDate>{corte}) {}

Execucao::Execucao(const QSqlDatabase &db, const QList<QDate> &cortes)
    : m_db(db), m_nome(db.connectionName()), m_cortes(cortes)
{
    // A second run on the same connection replaces the first in the map.
    execucoes().insert(m_nome, this);
}

Execucao::~Execucao()
{
    auto &mapa = execucoes();
    // Only removes the entry when it still points here, so destroying an earlier run does not
    // unregister a later one on the same name.
    if (mapa.value(m_nome) == this)
        mapa.remove(m_nome);
}

Execucao *Execucao::ativa(const QSqlDatabase &db)
{
    return execucoes().value(db.connectionName());
}

std::optional<QList<QSqlRecord>> Execucao::tenta(const QSqlDatabase &db, const QString &sql)
{
    Execucao *e = ativa(db);
    // With no run on the connection the caller gets nullopt and asks the database.
    return e ? e->consulta(sql) : std::nullopt;
}

void Execucao::contaNoBanco(const QSqlDatabase &db, const QString &motivo)
{
    if (Execucao *e = ativa(db))
        e->registraFalta(motivo);
}

void Execucao::registraFalta(const QString &motivo)
{
    ++m_estatistica.noBanco;
    // The count keeps growing, but only the first 20 reasons are kept.
    if (m_estatistica.motivos.size() < 20)
        m_estatistica.motivos.append(motivo);
}

std::optional<QList<QSqlRecord>> Execucao::consulta(const QString &sql)
{
    if (!m_lido) {
        // Set before reading, so a failed read is never retried.
        m_lido = true;
        QElapsedTimer t;
        t.start();
        try {
            auto diario = LeDiario(m_db, m_cortes);
            m_estatistica.linhasAgrupadas = qint64(diario->tabela(QStringLiteral("CONDIA_TCE"))->linhas);
            m_estatistica.linhasDiario = diario->linhasDiario;
            m_estatistica.bytes = diario->bytes();
            m_avaliador = std::make_unique<Avaliador>(std::move(diario));
        } catch (const NaoEntendido &e) {
            m_estatistica.motivos.append(QStringLiteral("leitura: ") + e.texto());
        } catch (const Erro &e) {
            // A read that failed, at any row, is dropped whole: the queries go to the database as
            // written and meet its fault where the literal way would, with the same message.
            m_estatistica.motivos.append(QStringLiteral("leitura: ") + e.mensagem());
        }
        // Timed whether the read succeeded or threw.
        m_estatistica.msLeitura = double(t.nsecsElapsed()) / 1e6;
    }
    if (!m_avaliador) {
        registraFalta(QStringLiteral("diário não lido"));
        return std::nullopt;
    }
    try {
        auto linhas = m_avaliador->executa(sql);
        ++m_estatistica.emMemoria;
        return linhas;
    } catch (const NaoEntendido &e) {
        registraFalta(e.texto());
        return std::nullopt;
    }
}

} // namespace lumedra::diario
