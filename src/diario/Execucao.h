#pragma once
// One statement run's journal in memory: created when the run starts on a connection, it reads
// the journal at the first query offered to it and answers every query it understands from
// memory. A query it does not understand is left to the database, and counted.

#include "Avaliador.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace lumedra::diario {

struct EstatisticaExecucao
{
    int emMemoria = 0;          // queries answered from memory
    int noBanco = 0;            // queries left to the database
    double msLeitura = 0;       // the one read
    qint64 linhasAgrupadas = 0; // rows that crossed the connection for the journal
    qint64 linhasDiario = 0;    // journal lines they stand for
    qint64 bytes = 0;           // memory the tables take, roughly
    QStringList motivos;        // why queries went to the database (the first few)
};

class Execucao
{
public:
    // Registers the run for the connection until it is destroyed; `corte` is the period's last day.
    Execucao(const QSqlDatabase &db, const QDate &corte);
    // A run of several periods from the exercise's first day, one per cut-off (the month-ends).
    Execucao(const QSqlDatabase &db, const QList<QDate> &cortes);
    ~Execucao();
    Execucao(const Execucao &) = delete;
    Execucao &operator=(const Execucao &) = delete;

    // The run on this connection, if one is active.
    static Execucao *ativa(const QSqlDatabase &db);
    // The query's rows when a run is active on the connection and understands it; nullopt when
    // the caller must ask the database.
    static std::optional<QList<QSqlRecord>> tenta(const QSqlDatabase &db, const QString &sql);

    // A query the caller sends to the database itself, as memory cannot hold what it asks (a
    // bound parameter compared with DATAE, say): counted with the others, for the benchmark.
    static void contaNoBanco(const QSqlDatabase &db, const QString &motivo);

    std::optional<QList<QSqlRecord>> consulta(const QString &sql);
    const EstatisticaExecucao &estatistica() const { return m_estatistica; }

private:
    void registraFalta(const QString &motivo);

    QSqlDatabase m_db;
    QString m_nome;
    QList<QDate> m_cortes;
    bool m_lido = false;
    std::unique_ptr<Avaliador> m_avaliador; // null when the read was not possible
    EstatisticaExecucao m_estatistica;
};

} // namespace lumedra::diario
