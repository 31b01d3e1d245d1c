/*
 * Runs statements in a transaction of its own, started through the Firebird client API on the
 * handle the Qt driver exposes, with a lock timeout in the transaction parameter block. Each
 * executa allocates, prepares and runs one statement with text parameters, returns the changed-row
 * count from the statement's info, and drops the statement on every path. Failures become
 * EsperaEsgotada for lock timeouts or conflicts and ErroBanco otherwise. confirma commits, and the
 * destructor rolls back anything not committed.
 */
#include "TransacaoComEspera.h"

#include "Windows1252.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <ibase.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace lumedra::data {

namespace {

// The class keeps handles as unsigned int, so the client library's handle types must have that
// size.
static_assert(sizeof(isc_db_handle) == sizeof(unsigned int) && sizeof(isc_tr_handle) == sizeof(unsigned int));

// The client library's own words for a failed call, one line each.
QString texto(const ISC_STATUS *status)
{
    QStringList linhas;
    const ISC_STATUS *p = status;
    char buffer[1024];
    // fb_interpret moves p along the status vector and writes one message per call until it
    // returns 0.
    while (fb_interpret(buffer, sizeof buffer, &p) > 0)
        linhas << QString::fromLocal8Bit(buffer);
    return linhas.join(QStringLiteral("\n"));
}

bool contem(const ISC_STATUS *status, ISC_STATUS codigo)
{
    // Pairs of (kind, value) up to isc_arg_end; error codes are isc_arg_gds entries.
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS tipo = *p++;
        if (tipo == isc_arg_gds && *p == codigo)
            return true;
        // A cstring argument takes two slots (length and pointer); every other kind takes one
        // value slot.
        p += tipo == isc_arg_cstring ? 2 : 1;
    }
    return false;
}

// The transaction named by "concurrent transaction number is N", or -1.
qint64 transacaoConcorrente(const ISC_STATUS *status)
{
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS tipo = *p++;
        if (tipo == isc_arg_gds && *p == isc_concurrent_transaction) {
            // The number comes as a number or, from a server, as its text.
            if (p[1] == isc_arg_number)
                return qint64(p[2]);
            bool ok = false;
            const qint64 n = p[1] == isc_arg_string
                                 ? QByteArray(reinterpret_cast<const char *>(p[2])).trimmed().toLongLong(&ok)
                                 : -1;
            return ok ? n : -1;
        }
        p += tipo == isc_arg_cstring ? 2 : 1;
    }
    return -1;
}

// Checks the monitoring table through the Qt connection, outside this transaction, to see whether
// the transaction still exists.
bool transacaoAtiva(const QSqlDatabase &db, qint64 id)
{
    QSqlQuery q = ExecutaSql(
        db, QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = ?"), {id});
    return ProximaLinha(q) && q.value(0).toInt() > 0;
}

[[noreturn]] void falha(const ISC_STATUS *status)
{
    const QString motivo = texto(status);
    if (contem(status, isc_lock_timeout) || contem(status, isc_lock_conflict))
        throw EsperaEsgotada(motivo);
    throw ErroBanco(motivo);
}

// Rows a statement changed, from its records information.
int linhasAlteradas(isc_stmt_handle *comando)
{
    ISC_STATUS_ARRAY status;
    const char pedido[] = {isc_info_sql_records};
    char resposta[64];
    if (isc_dsql_sql_info(status, comando, sizeof pedido, pedido, sizeof resposta, resposta) != 0)
        falha(status);
    if (resposta[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    // The reply opens with the records item and a two-byte length, hence the offset of 3. Each
    // entry after that is an item byte, a two-byte little-endian length and the value. Only
    // updates, inserts and deletes are summed, so a SELECT counts 0.
    const char *p = resposta + 3;
    while (*p != isc_info_end && p < resposta + sizeof resposta - 3) {
        const char item = *p++;
        const short tamanho = short(isc_vax_integer(p, 2));
        p += 2;
        const int n = int(isc_vax_integer(p, tamanho));
        p += tamanho;
        if (item == isc_info_req_update_count || item == isc_info_req_insert_count ||
            item == isc_info_req_delete_count)
            total += n;
    }
    return total;
}

} // namespace

TransacaoComEspera::TransacaoComEspera(const QSqlDatabase &db, int segundos) : m_conexao(db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver hands its handle as the client library's own type (an unsigned integer).
    if (!db.isOpen() || !handle.isValid() || handle.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        throw ErroBanco(QStringLiteral("A conexão não é uma conexão Firebird aberta."));
    m_banco = *static_cast<const isc_db_handle *>(handle.constData());

    // Zero or negative values become 1 second. The timeout goes as a length byte of 4 and then
    // four little-endian bytes: 30 seconds gives 4, 30, 0, 0, 0.
    const auto espera = static_cast<ISC_ULONG>(segundos < 1 ? 1 : segundos);
    const char tpb[] = {isc_tpb_version3,
                        isc_tpb_write,
                        isc_tpb_concurrency,
                        isc_tpb_wait,
                        isc_tpb_lock_timeout,
                        4,
                        char(espera & 0xFF),
                        char((espera >> 8) & 0xFF),
                        char((espera >> 16) & 0xFF),
                        char((espera >> 24) & 0xFF)};
    ISC_STATUS_ARRAY status;
    // Local copies are used because the API takes pointers to handles and writes the new
    // transaction handle through them.
    isc_db_handle banco = m_banco;
    isc_tr_handle transacao = 0;
    if (isc_start_transaction(status, &transacao, 1, &banco, short(sizeof tpb), tpb) != 0)
        falha(status);
    m_transacao = transacao;
}

TransacaoComEspera::~TransacaoComEspera()
{
    if (m_transacao != 0) {
        ISC_STATUS_ARRAY status;
        isc_tr_handle transacao = m_transacao;
        isc_rollback_transaction(status, &transacao);
    }
}

int TransacaoComEspera::executa(const QString &sql, const QStringList &parametros)
{
    ISC_STATUS_ARRAY status;
    isc_db_handle banco = m_banco;
    isc_tr_handle transacao = m_transacao;
    isc_stmt_handle comando = 0;
    if (isc_dsql_allocate_statement(status, &banco, &comando) != 0)
        falha(status);
    // Drops the statement on every exit from executa, including the throws below.
    struct Libera
    {
        isc_stmt_handle *c;
        ~Libera()
        {
            ISC_STATUS_ARRAY s;
            isc_dsql_free_statement(s, c, DSQL_drop);
        }
    } libera{&comando};

    const QByteArray textoSql = ParaWindows1252(sql);
    if (isc_dsql_prepare(status, &transacao, &comando, 0, textoSql.constData(), SQL_DIALECT_V6, nullptr) != 0)
        falha(status);

    // Every parameter goes as text in the connection's character set; the engine converts it.
    const auto n = short(parametros.size());
    std::unique_ptr<XSQLDA, decltype(&std::free)> entrada(
        static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n > 0 ? n : 1))), &std::free);
    entrada->version = SQLDA_VERSION1;
    entrada->sqln = entrada->sqld = n;
    std::vector<QByteArray> valores(std::size_t(parametros.size()));
    std::vector<short> nulos(std::size_t(parametros.size()));
    for (short i = 0; i < n; ++i) {
        XSQLVAR &v = entrada->sqlvar[i];
        valores[std::size_t(i)] = ParaWindows1252(parametros.at(i));
        nulos[std::size_t(i)] = parametros.at(i).isNull() ? -1 : 0;
        // SQL_TEXT + 1 marks the variable as nullable so that sqlind is read: -1 sends NULL for a
        // null QString, and 0 sends the text.
        v.sqltype = SQL_TEXT + 1;
        v.sqllen = short(valores[std::size_t(i)].size());
        v.sqldata = valores[std::size_t(i)].data();
        v.sqlind = &nulos[std::size_t(i)];
    }
    if (isc_dsql_execute(status, &transacao, &comando, SQLDA_VERSION1, n > 0 ? entrada.get() : nullptr) !=
        0) {
        // The engine says the same when the wait ran out and when the other transaction committed
        // meanwhile; only the first leaves that transaction running.
        const qint64 outra = transacaoConcorrente(status);
        // Example: a conflict naming transaction 812 that MON$TRANSACTIONS still lists is a
        // timeout. If 812 is gone, falha classifies the error by its codes instead.
        if (outra >= 0 && transacaoAtiva(m_conexao, outra))
            throw EsperaEsgotada(texto(status));
        falha(status);
    }
    return linhasAlteradas(&comando);
}

void TransacaoComEspera::confirma()
{
    ISC_STATUS_ARRAY status;
    isc_tr_handle transacao = m_transacao;
    if (isc_commit_transaction(status, &transacao) != 0)
        falha(status);
    // Cleared so the destructor does not roll back a committed transaction; after a failed commit
    // it stays set and the destructor rolls back.
    m_transacao = 0;
}

} // namespace lumedra::data
