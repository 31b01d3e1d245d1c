#pragma once
// The period settings every generator keeps for itself: exercise year, first and last day of the
// period as quoted SQL dates ('dd.mm.yyyy') and the value unit (1 or 1000). A generator that
// reuses another copies its own settings into the other's first.

#include <QDate>
#include <QString>

namespace lumedra::statements {

struct PeriodoQuadro
{
    QString AnoExercicio;
    QString DataInicialSQL;
    QString DataFinalSQL;
    int DivisorUnidade = 1;

    // "'dd.mm.yyyy'": how every statement compares DATAE with the period's days.
    static QString dataSQL(const QDate &data)
    {
        return QLatin1Char('\'') + data.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
    }
    bool operator==(const PeriodoQuadro &) const = default;
};

} // namespace lumedra::statements
