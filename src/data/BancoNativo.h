#pragma once
// A statement run's own way to the database: the client library's interface, without the Qt
// driver in between. One attachment and one read-only snapshot transaction that every query of the
// run uses (the engine cannot share a snapshot between transactions, and the Qt driver keeps its
// own), prepared statements with bound parameters, and a cursor whose values are read straight from
// the fetched row: integers and scaled integers, doubles, texts as the database's bytes, dates and
// timestamps as ticks. The rest of the program keeps its Qt connections.

#include "ErrosBanco.h"

#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

namespace Firebird {
class IAttachment;
class IMessageMetadata;
class IResultSet;
class IStatement;
class ITransaction;
} // namespace Firebird

namespace lumedra::data {

// What a result column holds, as the cursor gives it.
enum class TipoNativo : quint8
{
    Inteiro,  // SMALLINT, INTEGER, BIGINT, and NUMERIC/DECIMAL stored in them: escala() decimals
    Real,     // FLOAT, DOUBLE PRECISION
    Texto,    // CHAR (fixo()), VARCHAR
    Data,     // DATE
    DataHora, // TIMESTAMP
    Hora,     // TIME
    Logico,   // BOOLEAN
    Outro,    // blobs, arrays: not decoded
};

class SessaoNativa;

// The rows of one query. Every fetch is checked: a row the engine fails to deliver throws ErroBanco,
// never ends the rows early.
class CursorNativo
{
public:
    ~CursorNativo();
    CursorNativo(const CursorNativo &) = delete;
    CursorNativo &operator=(const CursorNativo &) = delete;

    int colunas() const { return int(m_colunas.size()); }
    QString nome(int coluna) const; // the column's alias
    TipoNativo tipo(int coluna) const { return m_colunas[size_t(coluna)].tipo; }
    int escala(int coluna) const { return m_colunas[size_t(coluna)].escala; } // NUMERIC(14,2): 2
    bool fixo(int coluna) const { return m_colunas[size_t(coluna)].fixo; }    // CHAR(n)

    // The next row; false past the last one.
    bool proxima();

    bool nulo(int coluna) const
    {
        return *reinterpret_cast<const qint16 *>(m_linha + m_colunas[size_t(coluna)].nulo) != 0;
    }
    // Inteiro (unscaled: 12.34 in NUMERIC(14,2) is 1234) and Logico.
    qint64 inteiro(int coluna) const;
    double real(int coluna) const;
    // A text as the database's bytes, in the connection's character set (the database's own).
    QByteArrayView bytes(int coluna) const;
    QString texto(int coluna) const;
    // Bytes of this column (from bytes(), kept apart from the row) as its text.
    QString texto(int coluna, QByteArrayView bytes) const;
    // Data, DataHora: ten-thousandths of a second since the start of the Julian day 0; Hora: since
    // midnight.
    qint64 ticks(int coluna) const;

    // The value as the Qt driver gives it (scaled integers as doubles), for queries whose rows go
    // back to code written for the driver's records. NULL keeps its type.
    QVariant valor(int coluna) const;
    QSqlRecord registro() const;

private:
    friend class SessaoNativa;
    QMetaType tipoQt(int coluna) const;
    const unsigned char *campo(int coluna) const;
    struct Coluna
    {
        TipoNativo tipo = TipoNativo::Outro;
        unsigned tipoMotor = 0;
        int escala = 0;
        bool fixo = false;
        unsigned comprimento = 0; // bytes
        unsigned conjunto = 0;    // character set id
        unsigned deslocamento = 0;
        unsigned nulo = 0;
        QString nome;
    };
    CursorNativo(SessaoNativa &sessao, const QString &sql);

    SessaoNativa &m_sessao;
    QString m_sql;
    Firebird::IStatement *m_comando = nullptr;
    Firebird::IMessageMetadata *m_metadados = nullptr;
    Firebird::IResultSet *m_cursor = nullptr;
    std::vector<Coluna> m_colunas;
    std::vector<unsigned char> m_buffer;
    const unsigned char *m_linha = nullptr;
};

class SessaoNativa
{
public:
    // Attaches to the database the Qt connection `conexao` reaches (its database string, the
    // suite's credentials, the database's character set) and starts the read-only snapshot; while
    // it lives, it is the run's session of that connection (sessaoDa()). Throws ErroBanco.
    explicit SessaoNativa(const QSqlDatabase &conexao);
    // Ends the snapshot (it only read: committing and rolling back are the same) and detaches.
    ~SessaoNativa();
    SessaoNativa(const SessaoNativa &) = delete;
    SessaoNativa &operator=(const SessaoNativa &) = delete;

    // The session of a run active on the connection, or null.
    static SessaoNativa *sessaoDa(const QSqlDatabase &conexao);

    // Prepares and opens a query with positional parameters (? in the text). Throws ErroBanco.
    std::unique_ptr<CursorNativo> abre(const QString &sql, const QVariantList &parametros = {});
    // Every row of a query, as the driver's records.
    QList<QSqlRecord> linhas(const QString &sql, const QVariantList &parametros = {});

    // The engine's error of the last failed call, translated, under `acao`.
    ErroBanco erro(const QString &sql, const QString &acao = {}) const;

private:
    friend class CursorNativo;
    QString m_nomeConexao;
    QSqlDatabase m_conexao;
    Firebird::IAttachment *m_anexo = nullptr;
    Firebird::ITransaction *m_transacao = nullptr;
    QString m_ultimoErro;
};

// Every row of a query on the connection: through the run's session when a run is active on it
// (so the query reads the run's snapshot), else through the Qt driver. Throws ErroBanco.
QList<QSqlRecord> LinhasConsulta(const QSqlDatabase &conexao, const QString &sql,
                                 const QVariantList &parametros = {});

} // namespace lumedra::data
