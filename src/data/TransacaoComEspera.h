#pragma once
// A transaction that waits a bounded time for rows another connection holds. The SQL driver's own
// transactions wait forever for a locked row: a workstation that left a change uncommitted would hold
// a batch job silently. This one runs on the same connection through the client library, with a lock
// timeout, and says when the wait ran out.

#include "Conexoes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace lumedra::data {

// The wait for a row that another connection has changed and not yet committed ran out.
class EsperaEsgotada : public ErroBanco
{
public:
    using ErroBanco::ErroBanco;
};

class TransacaoComEspera
{
    // Snapshot (concurrency) isolation, read-write, waiting at most `segundos` for a locked row.
    // Rolled back when destroyed without confirma(). The connection must stay open meanwhile.
public:
    TransacaoComEspera(const QSqlDatabase &db, int segundos);
    ~TransacaoComEspera();
    TransacaoComEspera(const TransacaoComEspera &) = delete;
    TransacaoComEspera &operator=(const TransacaoComEspera &) = delete;

    // Runs one statement with text parameters (a null QString is NULL); returns the rows it changed.
    // Throws EsperaEsgotada when a row stayed locked past the wait, ErroBanco for any other refusal.
    int executa(const QString &sql, const QStringList &parametros = {});
    // Commits; throws ErroBanco.
    void confirma();

private:
    QSqlDatabase m_conexao;
    unsigned int m_banco = 0;     // the connection's handle in the client library
    unsigned int m_transacao = 0; // 0 once committed or rolled back
};

} // namespace lumedra::data
