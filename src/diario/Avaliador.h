#pragma once
// Runs a statement's query text over the journal held in memory and gives the rows the database
// would give, in its order. A query or a value outside what is understood throws NaoEntendido.

#include "Diario.h"
#include "Sql.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>

#include <memory>

namespace lumedra::diario {

class Avaliador
{
public:
    explicit Avaliador(std::shared_ptr<const Diario> diario);

    QList<QSqlRecord> executa(const QString &sql);

private:
    struct Juncoes
    {
        int largura = 0;
        std::vector<qint32> linhas; // `largura` row numbers per joined row, -1 for a missing look-up
    };
    struct Resolucao;

    std::shared_ptr<const Juncoes> juncoes(const Consulta &c, const Resolucao &r);
    // The column prefix of a join the read already made, empty for a join made here.
    QString preJuntada(const Consulta &c, const Juncao &j) const;

    std::shared_ptr<const Diario> m_diario;
    QHash<QString, std::shared_ptr<const Juncoes>> m_juncoes;
};

} // namespace lumedra::diario
