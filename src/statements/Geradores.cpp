#include "Geradores.h"

#include "Gravacao.h"

namespace lumedra::statements {

using dataset::TabelaLinhas;

// The base statements read only the last day and the unit; the key holds all four settings all
// the same, so a change of any of them never hands out rows of another period.
QString Geradores::chaveCompleta(const QString &chave, const PeriodoQuadro &p)
{
    return chave + QLatin1Char('|') + p.AnoExercicio + QLatin1Char('|') + p.DataInicialSQL +
           QLatin1Char('|') + p.DataFinalSQL + QLatin1Char('|') + QString::number(p.DivisorUnidade);
}

void Geradores::guarda(const QString &base, const PeriodoQuadro &p, const TabelaLinhas &linhas)
{
    if (reutiliza)
        m_calculados->insert(chaveCompleta(base, p), linhas);
}

template <typename Gera>
void Geradores::roda(const QString &chave, const PeriodoQuadro &p, TabelaLinhas &destino, Gera gera)
{
    const QString completa = chaveCompleta(chave, p);
    if (reutiliza) {
        const auto it = m_calculados->constFind(completa);
        if (it != m_calculados->cend()) {
            destino = *it;
            ++reaproveitados;
            return;
        }
    }
    const QString base = chave.section(QLatin1Char('|'), 0, 0);
    if (aoCalcularBase)
        aoCalcularBase(base);
    {
        // The rows the base statement makes are recorded as its own ("Q2C" is Quadro 2's FUNDEB part).
        const dataset::Gravacao::Contexto contexto(base.mid(1, 1), base == QLatin1String("Q2C")
                                                                       ? QStringLiteral("cdsFundeb")
                                                                       : QStringLiteral("cds") + base);
        gera(destino);
    }
    ++calculados;
    if (reutiliza)
        m_calculados->insert(completa, destino);
}

void Geradores::rodaQ1(const PeriodoQuadro &p, const QSqlDatabase &db, TabelaLinhas &destino)
{
    q1.periodo = p;
    roda(baseQ1(), p, destino, [&](TabelaLinhas &t) { q1.GeraQuadro(db, t); });
}

void Geradores::rodaQ2(const PeriodoQuadro &p, const QSqlDatabase &db, TabelaLinhas &destino,
                       const QString &tipo)
{
    q2.periodo = p;
    roda(baseQ2(tipo), p, destino, [&](TabelaLinhas &t) { q2.GeraQuadro(db, t, tipo); });
}

void Geradores::rodaQ2Complemento(const PeriodoQuadro &p, const QSqlDatabase &db, TabelaLinhas &destino)
{
    q2.periodo = p;
    roda(baseQ2Complemento(), p, destino, [&](TabelaLinhas &t) { q2.GeraQuadro2(db, t); });
}

void Geradores::rodaQ3(const PeriodoQuadro &p, const QSqlDatabase &db, TabelaLinhas &destino,
                       const QString &quadro)
{
    q3.periodo = p;
    roda(baseQ3(quadro), p, destino, [&](TabelaLinhas &t) { q3.GeraQuadro(db, t, quadro); });
}

void Geradores::rodaQ4(const PeriodoQuadro &p, const QSqlDatabase &db, TabelaLinhas &destino)
{
    q4.periodo = p;
    roda(baseQ4(), p, destino, [&](TabelaLinhas &t) { q4.GeraQuadro(db, t); });
}

} // namespace lumedra::statements
