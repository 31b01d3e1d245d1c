#pragma once
// Several statements of one period printed in one run (`lumedra todos`, the benchmark): one
// connection, one read-only snapshot of the journal for all of them, the journal read into memory
// once and the base statements (Quadros 1 to 4) computed once. Every figure of the run then comes
// from the same state of the journal, even while another workstation posts entries.

#include "BancoNativo.h"
#include "Execucao.h"
#include "Geradores.h"
#include "Gravacao.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace lumedra::statements {

class Rodada
{
public:
    // Opens the run's connection to the current exercise's database (throws data::BaseNaoEncontrada).
    // memoria: the journal read once into memory (the default) or every query to the database.
    explicit Rodada(bool memoria = true);
    // A run of several periods that all begin on the exercise's first day, one for each of
    // `cortes` (the month-ends of a year): the one snapshot and the one read serve them all.
    Rodada(const QList<QDate> &cortes, bool memoria = true);
    ~Rodada();
    Rodada(const Rodada &) = delete;
    Rodada &operator=(const Rodada &) = delete;

    QString nomeConexao() const { return m_nomeConexao; }
    bool memoria() const { return m_memoria; }

    // Called by each statement once its period is accepted: the first call brings the revenue-code
    // key of RECTAB up to date (what Quadro 1 does before each print, which cannot be done inside
    // the snapshot; throws data::ErroBanco), then starts the snapshot and the in-memory journal for
    // the period ending on `corte` (for every cut-off of a run of several periods). A statement of
    // another period is refused with lumedra::Erro: the memory holds only the run's periods.
    void inicia(const QDate &corte);
    bool iniciada() const { return m_iniciada; }

    // The journal's latest date as the run's snapshot sees it: read once, as it cannot change
    // inside the snapshot (each statement checks its period against it). Before the snapshot
    // starts it is read every time.
    QDateTime ultimaDataDiario(const std::function<QDateTime()> &le);

    std::shared_ptr<Geradores::Bases> bases() const { return m_bases; }
    // Where the run's figures come from: the base rows shared by its statements keep their nodes.
    std::shared_ptr<dataset::Gravacao> gravacao() const { return m_gravacao; }
    // The queries answered so far in memory and on the database, and the one read.
    diario::EstatisticaExecucao estatistica() const;

private:
    QString m_nomeConexao;
    bool m_memoria;
    bool m_iniciada = false;
    QDate m_corte;
    QList<QDate> m_cortes;                      // a run of several periods: their last days
    std::optional<QDateTime> m_ultimaData;      // the journal's latest date inside the snapshot
    std::optional<data::SessaoNativa> m_sessao; // the snapshot every query of the run reads
    std::optional<diario::Execucao> m_execucao;
    std::shared_ptr<Geradores::Bases> m_bases = std::make_shared<Geradores::Bases>();
    std::shared_ptr<dataset::Gravacao> m_gravacao = std::make_shared<dataset::Gravacao>();
};

} // namespace lumedra::statements
