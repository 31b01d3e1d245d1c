#pragma once
// The generator units of one statement run. Each unit keeps its own period settings (and, in the
// composite statements, the totals one sub-table leaves for the next), so a run holds one of each.
//
// The composite statements run the base statements (Quadros 1 to 4) many times over, always for
// the same period settings within one run. Through the roda... calls a base statement is computed
// once per run and its rows copied out again; with `reutiliza` false every call runs it anew.

#include "TEnsinoQ1.h"
#include "TEnsinoQ2.h"
#include "TEnsinoQ3.h"
#include "TEnsinoQ4.h"
#include "TEnsinoQ5.h"
#include "TEnsinoQ51.h"
#include "TEnsinoQ6.h"
#include "TEnsinoQ7.h"
#include "TEnsinoQ8.h"
#include "TEnsinoQ9.h"
#include "TabelaLinhas.h"

#include <QMap>
#include <QSqlDatabase>

#include <functional>
#include <memory>

namespace lumedra::statements {

struct Geradores
{
    TEnsinoQ1 q1;
    TEnsinoQ2 q2;
    TEnsinoQ3 q3;
    TEnsinoQ4 q4;
    TEnsinoQ5 q5;
    TEnsinoQ51 q51;
    TEnsinoQ6 q6;
    TEnsinoQ7 q7;
    TEnsinoQ8 q8;
    TEnsinoQ9 q9;

    bool reutiliza = true;
    // Told before a base statement is computed (not when its rows are copied): "Q1", "Q2", "Q2C",
    // "Q3" or "Q4". The report modules turn it into the wait window's progress.
    std::function<void(const QString &base)> aoCalcularBase;

    // Each copies the caller's period settings into the base unit first, as a statement that reuses
    // another does, then fills `destino` (which must be empty) with the base statement's rows.
    void rodaQ1(const PeriodoQuadro &p, const QSqlDatabase &db, dataset::TabelaLinhas &destino);
    void rodaQ2(const PeriodoQuadro &p, const QSqlDatabase &db, dataset::TabelaLinhas &destino,
                const QString &tipo);
    void rodaQ2Complemento(const PeriodoQuadro &p, const QSqlDatabase &db, dataset::TabelaLinhas &destino);
    void rodaQ3(const PeriodoQuadro &p, const QSqlDatabase &db, dataset::TabelaLinhas &destino,
                const QString &quadro);
    void rodaQ4(const PeriodoQuadro &p, const QSqlDatabase &db, dataset::TabelaLinhas &destino);

    // Base statements computed in one run, by statement and period settings. Several statements
    // printed in one run (a Rodada) share one.
    using Bases = QMap<QString, dataset::TabelaLinhas>;

    // A new statement run: what an earlier run computed is not handed out again, unless `bases` is
    // that of a run of several statements, which then go on sharing it.
    void novaExecucao(std::shared_ptr<Bases> bases = {})
    {
        m_calculados = bases ? std::move(bases) : std::make_shared<Bases>();
        calculados = 0;
        reaproveitados = 0;
    }

    // A statement printed on its own hands its rows to the composite statements of the same run,
    // under the name its roda... call keeps them by (baseQ1() and the others).
    void guarda(const QString &base, const PeriodoQuadro &p, const dataset::TabelaLinhas &linhas);
    static QString baseQ1() { return QStringLiteral("Q1"); }
    static QString baseQ2(const QString &tipo) { return QStringLiteral("Q2|") + tipo; }
    static QString baseQ2Complemento() { return QStringLiteral("Q2C"); }
    // Only "3" selects the printed variant: every other text gives the same rows.
    static QString baseQ3(const QString &quadro)
    {
        return QStringLiteral("Q3|") + (quadro == QLatin1String("3") ? quadro : QString());
    }
    static QString baseQ4() { return QStringLiteral("Q4"); }

    // How many base statements were computed and how many were handed out as copies (benchmarks).
    int calculados = 0;
    int reaproveitados = 0;

private:
    template <typename Gera>
    void roda(const QString &chave, const PeriodoQuadro &p, dataset::TabelaLinhas &destino, Gera gera);

    static QString chaveCompleta(const QString &chave, const PeriodoQuadro &p);

    std::shared_ptr<Bases> m_calculados = std::make_shared<Bases>();
};

} // namespace lumedra::statements
