/*
 * Runs read-only queries through the Firebird client's own interfaces instead of the Qt driver. A
 * SessaoNativa attaches with the suite's credentials and the WIN1252 character set, starts one
 * read-only snapshot transaction and registers itself under its connection's name. abre() prepares
 * each query, binds every parameter as text and opens a CursorNativo. The cursor fetches each row
 * into one buffer that its typed readers decode at each column's offset. Engine failures become
 * text in m_ultimoErro and are rethrown as ErroBanco. LinhasConsulta uses a registered session
 * when there is one and the Qt driver otherwise.
 */
#include "BancoNativo.h"

#include "Conexoes.h"
#include "Credenciais.h"
#include "Windows1252.h"

#include <QDateTime>
#include <QHash>
#include <QSqlField>
#include <QSqlQuery>

#include <firebird/Interface.h>

#include <cstring>

namespace lumedra::data {

namespace {

using Firebird::FbException;
using Firebird::ThrowStatusWrapper;

// The master interface is fetched once, on first use, and shared by every call in the file.
Firebird::IMaster *mestre()
{
    static Firebird::IMaster *m = Firebird::fb_get_master_interface();
    return m;
}

// A status for one call, thrown as FbException when the call fails.
struct Status
{
    // Each Status takes a fresh status object from the master and disposes of it on scope exit;
    // the wrapper turns a failed call into FbException.
    Firebird::IStatus *bruto = mestre()->getStatus();
    ThrowStatusWrapper embrulho{bruto};
    ~Status() { bruto->dispose(); }
};

// Ends an object of the client with its closing call (close, free, commit, detach); when that
// fails, on a lost connection say, the object is only released.
template <typename I, typename F> void encerra(I *objeto, F &&fim)
{
    // A null object, such as an attachment that never opened, is skipped.
    if (!objeto)
        return;
    Status st;
    try {
        fim(objeto, &st.embrulho);
    } catch (const FbException &) {
        objeto->release();
    }
}

QString textoDoStatus(const FbException &e)
{
    // formatStatus writes at most this many bytes, so a longer message is cut off here.
    char texto[2048];
    mestre()->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
    // The engine's lines joined as the Qt driver joins them, which the translation table reads.
    QStringList linhas;
    // For example "Dynamic SQL Error\n-Table unknown\n-X" becomes "Dynamic SQL Error - Table
    // unknown - X".
    for (QString linha : QString::fromUtf8(texto).split(u'\n', Qt::SkipEmptyParts)) {
        if (linha.startsWith(u'-'))
            linha.remove(0, 1);
        linhas.append(linha.trimmed());
    }
    return linhas.join(QStringLiteral(" - "));
}

// Sessions by connection name: a run lives on the thread that opened it, one per connection.
QHash<QString, SessaoNativa *> &sessoes()
{
    // insert() overwrites, so a later session under the same name replaces the entry; the map
    // itself has no lock.
    static QHash<QString, SessaoNativa *> mapa;
    return mapa;
}

// The Julian day of the engine's day 0 (17/11/1858).
constexpr qint64 kDiaZero = 2400001;
// One tick is a ten-thousandth of a second: 86400 s × 10000 = 864000000 ticks per day.
constexpr qint64 kTicksPorDia = 864000000;

// The character sets whose bytes the cursor decodes as such; the rest are read as Latin-1.
constexpr unsigned kUtf8 = 4;
constexpr unsigned kWin1252 = 53;

} // namespace

// ---- cursor

CursorNativo::CursorNativo(SessaoNativa &sessao, const QString &sql) : m_sessao(sessao), m_sql(sql) {}

// The result set is closed before its metadata is released and the statement that produced it is
// freed.
CursorNativo::~CursorNativo()
{
    encerra(m_cursor, [](auto *c, auto *s) { c->close(s); });
    if (m_metadados)
        m_metadados->release();
    encerra(m_comando, [](auto *c, auto *s) { c->free(s); });
}

QString CursorNativo::nome(int coluna) const
{
    return m_colunas[size_t(coluna)].nome;
}

// fetchNext overwrites m_buffer, so any bytes() view of the previous row changes with each call;
// any result other than RESULT_OK ends the rows with a null m_linha.
bool CursorNativo::proxima()
{
    try {
        Status st;
        ThrowStatusWrapper *s = &st.embrulho;
        if (m_cursor->fetchNext(s, m_buffer.data()) == Firebird::IStatus::RESULT_OK) {
            m_linha = m_buffer.data();
            return true;
        }
        m_linha = nullptr;
        return false;
    } catch (const FbException &e) {
        m_sessao.m_ultimoErro = textoDoStatus(e);
        throw m_sessao.erro(m_sql);
    }
}

// A value of type T where the row holds it (the engine aligns it, the buffer may not be).
template <typename T> T emBytes(const unsigned char *p)
{
    // memcpy reads the value without assuming the buffer address is aligned for T.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

const unsigned char *CursorNativo::campo(int coluna) const
{
    return m_linha + m_colunas[size_t(coluna)].deslocamento;
}

qint64 CursorNativo::inteiro(int coluna) const
{
    const unsigned char *p = campo(coluna);
    // The default branch covers SQL_INT64, the only other type tipoNativo maps to Inteiro.
    switch (m_colunas[size_t(coluna)].tipoMotor) {
    case SQL_SHORT:
        return emBytes<qint16>(p);
    case SQL_LONG:
        return emBytes<qint32>(p);
    case SQL_BOOLEAN:
        // A BOOLEAN occupies one byte, and any non-zero value counts as true.
        return *p ? 1 : 0;
    default:
        return emBytes<qint64>(p);
    }
}

double CursorNativo::real(int coluna) const
{
    const unsigned char *p = campo(coluna);
    return m_colunas[size_t(coluna)].tipoMotor == SQL_FLOAT ? double(emBytes<float>(p)) : emBytes<double>(p);
}

QByteArrayView CursorNativo::bytes(int coluna) const
{
    const Coluna &c = m_colunas[size_t(coluna)];
    const auto *p = reinterpret_cast<const char *>(campo(coluna));
    // CHAR takes its full declared length, trailing pad included; VARCHAR starts with a 2-byte
    // length, so "ab" is stored as 02 00 'a' 'b' and gives a 2-byte view at p + 2.
    if (c.fixo)
        return {p, qsizetype(c.comprimento)};
    return {p + 2, qsizetype(emBytes<quint16>(campo(coluna)))};
}

QString CursorNativo::texto(int coluna) const
{
    return texto(coluna, bytes(coluna));
}

QString CursorNativo::texto(int coluna, QByteArrayView b) const
{
    // Anything other than the two known sets, an unset id included, is decoded byte for byte as
    // Latin-1.
    switch (m_colunas[size_t(coluna)].conjunto) {
    case kWin1252:
        return DeWindows1252(b.toByteArray());
    case kUtf8:
        return QString::fromUtf8(b);
    default:
        return QString::fromLatin1(b);
    }
}

qint64 CursorNativo::ticks(int coluna) const
{
    const unsigned char *p = campo(coluna);
    switch (m_colunas[size_t(coluna)].tipoMotor) {
    case SQL_TYPE_TIME:
        return qint64(emBytes<quint32>(p));
    case SQL_TIMESTAMP:
        // A TIMESTAMP is a 4-byte day count from day zero followed by 4 bytes of time ticks; day 0
        // at midnight gives 2400001 × 864000000.
        return (qint64(emBytes<qint32>(p)) + kDiaZero) * kTicksPorDia + qint64(emBytes<quint32>(p + 4));
    default:
        // Reached for DATE, which stores only the 4-byte day count.
        return (qint64(emBytes<qint32>(p)) + kDiaZero) * kTicksPorDia;
    }
}

// The type the Qt driver gives a column of this kind.
QMetaType CursorNativo::tipoQt(int coluna) const
{
    const Coluna &c = m_colunas[size_t(coluna)];
    switch (c.tipo) {
    case TipoNativo::Inteiro:
        // A scaled integer becomes a double, BIGINT becomes qlonglong, and SMALLINT and INTEGER
        // become int.
        return c.escala > 0               ? QMetaType::fromType<double>()
               : c.tipoMotor == SQL_INT64 ? QMetaType::fromType<qlonglong>()
                                          : QMetaType::fromType<int>();
    case TipoNativo::Real:
        return QMetaType::fromType<double>();
    case TipoNativo::Texto:
        return QMetaType::fromType<QString>();
    case TipoNativo::Data:
        return QMetaType::fromType<QDate>();
    case TipoNativo::DataHora:
        return QMetaType::fromType<QDateTime>();
    case TipoNativo::Hora:
        return QMetaType::fromType<QTime>();
    case TipoNativo::Logico:
        return QMetaType::fromType<bool>();
    default:
        return {};
    }
}

QVariant CursorNativo::valor(int coluna) const
{
    const Coluna &c = m_colunas[size_t(coluna)];
    // A NULL, or a column that is not decoded, gives an invalid QVariant that still carries the
    // column's Qt type.
    if (nulo(coluna) || c.tipo == TipoNativo::Outro)
        return QVariant(tipoQt(coluna));
    switch (c.tipo) {
    case TipoNativo::Inteiro: {
        const qint64 n = inteiro(coluna);
        if (c.escala > 0) {
            // divided one place at a time, as the memory turns its decimals into doubles
            double d = double(n);
            for (int i = 0; i < c.escala; ++i)
                d /= 10.0;
            return d;
        }
        return c.tipoMotor == SQL_INT64 ? QVariant(qlonglong(n)) : QVariant(int(n));
    }
    case TipoNativo::Real:
        return real(coluna);
    case TipoNativo::Texto:
        return texto(coluna);
    case TipoNativo::Logico:
        return inteiro(coluna) != 0;
    case TipoNativo::Hora:
        // Ten ticks make one millisecond, the unit QTime counts in.
        return QTime::fromMSecsSinceStartOfDay(int(ticks(coluna) / 10));
    default: {
        const qint64 t = ticks(coluna);
        // Dividing by ticks per day gives the Julian day directly; the remainder is the time of
        // day.
        const QDate dia = QDate::fromJulianDay(t / kTicksPorDia);
        if (c.tipo == TipoNativo::Data)
            return dia;
        return QDateTime(dia, QTime::fromMSecsSinceStartOfDay(int(t % kTicksPorDia / 10)));
    }
    }
}

QSqlRecord CursorNativo::registro() const
{
    QSqlRecord r;
    // Fields follow column order, and each takes the type of its own value.
    for (int i = 0; i < colunas(); ++i) {
        const QVariant v = valor(i);
        QSqlField f(m_colunas[size_t(i)].nome, v.metaType());
        f.setValue(v);
        r.append(f);
    }
    return r;
}

// ---- session

namespace {

// Receives the engine type with the nullable bit already cleared, as at the callers.
TipoNativo tipoNativo(unsigned tipoMotor)
{
    switch (tipoMotor) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return TipoNativo::Inteiro;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return TipoNativo::Real;
    case SQL_TEXT:
    case SQL_VARYING:
        return TipoNativo::Texto;
    case SQL_TYPE_DATE:
        return TipoNativo::Data;
    case SQL_TIMESTAMP:
        return TipoNativo::DataHora;
    case SQL_TYPE_TIME:
        return TipoNativo::Hora;
    case SQL_BOOLEAN:
        return TipoNativo::Logico;
    default:
        return TipoNativo::Outro;
    }
}

} // namespace

SessaoNativa::SessaoNativa(const QSqlDatabase &conexao)
    : m_nomeConexao(conexao.connectionName()), m_conexao(conexao)
{
    // The username and password come from the suite's credentials, not from the Qt connection.
    const Credenciais c = credenciaisBanco();
    try {
        Status st;
        ThrowStatusWrapper *s = &st.embrulho;
        Firebird::IUtil *util = mestre()->getUtilInterface();
        Firebird::IXpbBuilder *dpb = util->getXpbBuilder(s, Firebird::IXpbBuilder::DPB, nullptr, 0);
        // Disposes of the parameter builder on every exit path, including a throw from a later
        // call.
        struct Descarta
        {
            Firebird::IXpbBuilder *b;
            ~Descarta() { b->dispose(); }
        } descartaDpb{dpb};
        dpb->insertString(s, isc_dpb_user_name, c.usuario.toUtf8().constData());
        dpb->insertString(s, isc_dpb_password, c.senha.toUtf8().constData());
        // The suite's databases are WIN1252: the engine hands the texts over as they are stored.
        dpb->insertString(s, isc_dpb_lc_ctype, "WIN1252");
        Firebird::IProvider *provedor = mestre()->getDispatcher();
        struct Libera
        {
            Firebird::IProvider *p;
            ~Libera() { p->release(); }
        } liberaProvedor{provedor};
        const QByteArray banco = conexao.databaseName().toUtf8();
        // The database string is the Qt connection's own, passed to the engine as UTF-8.
        m_anexo = provedor->attachDatabase(s, banco.constData(), dpb->getBufferLength(s), dpb->getBuffer(s));

        Firebird::IXpbBuilder *tpb = util->getXpbBuilder(s, Firebird::IXpbBuilder::TPB, nullptr, 0);
        Descarta descartaTpb{tpb};
        // Read-only, concurrency (one snapshot for the whole transaction), and waiting on lock
        // conflicts rather than failing at once.
        tpb->insertTag(s, isc_tpb_read);
        tpb->insertTag(s, isc_tpb_concurrency);
        tpb->insertTag(s, isc_tpb_wait);
        m_transacao = m_anexo->startTransaction(s, tpb->getBufferLength(s), tpb->getBuffer(s));
    } catch (const FbException &e) {
        m_ultimoErro = textoDoStatus(e);
        // Only the attachment can exist at this point; it stays null if the attach itself failed,
        // and then encerra skips it.
        encerra(m_anexo, [](auto *a, auto *s) { a->detach(s); });
        throw erro({}, QStringLiteral("Erro ao abrir a leitura da base de dados"));
    }
    // The session is registered only after the attach and the transaction both succeed.
    sessoes().insert(m_nomeConexao, this);
}

SessaoNativa::~SessaoNativa()
{
    auto &mapa = sessoes();
    // The entry is removed only if it still points to this session, so a newer session with the
    // same name stays reachable.
    if (mapa.value(m_nomeConexao) == this)
        mapa.remove(m_nomeConexao);
    // The snapshot only read: committing and rolling back are the same.
    encerra(m_transacao, [](auto *t, auto *s) { t->commit(s); });
    encerra(m_anexo, [](auto *a, auto *s) { a->detach(s); });
}

SessaoNativa *SessaoNativa::sessaoDa(const QSqlDatabase &conexao)
{
    return sessoes().value(conexao.connectionName());
}

ErroBanco SessaoNativa::erro(const QString &sql, const QString &acao) const
{
    return ErroBanco(m_ultimoErro, TraduzErroBanco(m_ultimoErro, {m_conexao.databaseName(), sql, m_conexao}),
                     acao);
}

std::unique_ptr<CursorNativo> SessaoNativa::abre(const QString &sql, const QVariantList &parametros)
{
    // Owned from the start, so if a later step throws, the cursor's destructor frees whatever
    // statement or metadata was already set.
    std::unique_ptr<CursorNativo> cursor(new CursorNativo(*this, sql));
    Firebird::IMessageMetadata *entrada = nullptr;
    struct Libera
    {
        Firebird::IMessageMetadata *&entrada;
        ~Libera()
        {
            if (entrada)
                entrada->release();
        }
    } libera{entrada};
    try {
        Status st;
        ThrowStatusWrapper *s = &st.embrulho;
        const QByteArray texto = ParaWindows1252(sql);
        // The query is prepared for SQL dialect 3, and the output metadata is fetched in the same
        // call.
        cursor->m_comando = m_anexo->prepare(s, m_transacao, unsigned(texto.size()), texto.constData(), 3,
                                             Firebird::IStatement::PREPARE_PREFETCH_METADATA);

        // The parameters go as texts in the connection's character set; the engine converts each
        // to its place's type. NULL stays NULL. A moment bound to a DATE place goes as its day (the
        // engine refuses a text with a time there), as the driver binds it: a journal whose DATAE
        // is declared DATE reads as one declared TIMESTAMP.
        std::vector<QByteArray> valores;
        std::vector<unsigned char> bufferEntrada;
        if (!parametros.isEmpty()) {
            Firebird::IMessageMetadata *declarada = cursor->m_comando->getInputMetadata(s);
            const unsigned pedidos = declarada->getCount(s);
            Firebird::IMetadataBuilder *construtor = declarada->getBuilder(s);
            std::vector<unsigned> tiposDeclarados;
            for (unsigned i = 0; i < pedidos; ++i)
                tiposDeclarados.push_back(declarada->getType(s, i) & ~1u);
            declarada->release();
            struct LiberaConstrutor
            {
                Firebird::IMetadataBuilder *c;
                ~LiberaConstrutor() { c->release(); }
            } liberaConstrutor{construtor};
            // Throws Erro rather than ErroBanco, so the FbException handler below does not catch
            // it.
            if (pedidos != unsigned(parametros.size()))
                throw Erro(QStringLiteral("A consulta pede %1 parâmetros e recebeu %2.")
                               .arg(pedidos)
                               .arg(parametros.size()));
            for (qsizetype i = 0; i < parametros.size(); ++i) {
                const QVariant &p = parametros.at(i);
                QString t;
                switch (p.metaType().id()) {
                case QMetaType::QDateTime:
                    t = tiposDeclarados[size_t(i)] == SQL_TYPE_DATE
                            ? p.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"))
                            : p.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
                    break;
                case QMetaType::QDate:
                    t = p.toDate().toString(QStringLiteral("yyyy-MM-dd"));
                    break;
                case QMetaType::Double:
                    // 17 significant digits let the engine read back exactly the same double.
                    t = QString::number(p.toDouble(), 'g', 17);
                    break;
                default:
                    t = p.toString();
                }
                valores.push_back(ParaWindows1252(t));
                construtor->setType(s, unsigned(i), SQL_VARYING);
                // The declared length is at least 1, while the length prefix written below stays 0
                // for an empty text.
                construtor->setLength(s, unsigned(i), unsigned(qMax<qsizetype>(1, valores.back().size())));
            }
            entrada = construtor->getMetadata(s);
            bufferEntrada.assign(entrada->getMessageLength(s), 0);
            for (qsizetype i = 0; i < parametros.size(); ++i) {
                unsigned char *p = bufferEntrada.data() + entrada->getOffset(s, unsigned(i));
                const QByteArray &v = valores[size_t(i)];
                const quint16 n = quint16(v.size());
                std::memcpy(p, &n, sizeof n);
                std::memcpy(p + 2, v.constData(), size_t(v.size()));
                // An indicator of -1 marks NULL, whatever text was written for it.
                const qint16 nulo = parametros.at(i).isNull() ? -1 : 0;
                std::memcpy(bufferEntrada.data() + entrada->getNullOffset(s, unsigned(i)), &nulo,
                            sizeof nulo);
            }
        }

        cursor->m_metadados = cursor->m_comando->getOutputMetadata(s);
        const unsigned n = cursor->m_metadados->getCount(s);
        for (unsigned i = 0; i < n; ++i) {
            CursorNativo::Coluna c;
            c.tipoMotor = cursor->m_metadados->getType(s, i) & ~1u;
            // The engine reports scale as a negative number, so NUMERIC(14,2) reports -2 and is
            // stored as 2.
            c.escala = -cursor->m_metadados->getScale(s, i);
            c.comprimento = cursor->m_metadados->getLength(s, i);
            // The low byte is the character set id compared with kUtf8 and kWin1252.
            c.conjunto = cursor->m_metadados->getCharSet(s, i) & 0xFF;
            c.deslocamento = cursor->m_metadados->getOffset(s, i);
            c.nulo = cursor->m_metadados->getNullOffset(s, i);
            c.nome = QString::fromUtf8(cursor->m_metadados->getAlias(s, i));
            c.tipo = tipoNativo(c.tipoMotor);
            c.fixo = c.tipoMotor == SQL_TEXT;
            // OCTETS texts are bytes, not characters
            if (c.tipo == TipoNativo::Texto && c.conjunto == 1)
                c.tipo = TipoNativo::Outro;
            cursor->m_colunas.push_back(c);
        }
        // One buffer holds a full output message; each fetch fills it, and each column is read at
        // its own offset.
        cursor->m_buffer.assign(cursor->m_metadados->getMessageLength(s), 0);
        // With no parameters, the input metadata stays null and no input buffer is passed.
        cursor->m_cursor = cursor->m_comando->openCursor(
            s, m_transacao, entrada, bufferEntrada.empty() ? nullptr : bufferEntrada.data(),
            cursor->m_metadados, 0);
    } catch (const FbException &e) {
        m_ultimoErro = textoDoStatus(e);
        throw erro(sql);
    }
    return cursor;
}

QList<QSqlRecord> SessaoNativa::linhas(const QString &sql, const QVariantList &parametros)
{
    const auto cursor = abre(sql, parametros);
    QList<QSqlRecord> rs;
    // Each row is converted to a record before the next fetch overwrites the buffer.
    while (cursor->proxima())
        rs.append(cursor->registro());
    return rs;
}

QList<QSqlRecord> LinhasConsulta(const QSqlDatabase &conexao, const QString &sql,
                                 const QVariantList &parametros)
{
    // A registered session makes the query read that session's snapshot; otherwise the query goes
    // through the Qt driver on the connection itself.
    if (SessaoNativa *s = SessaoNativa::sessaoDa(conexao))
        return s->linhas(sql, parametros);
    QSqlQuery q = ExecutaSql(conexao, sql, parametros);
    QList<QSqlRecord> rs;
    while (ProximaLinha(q))
        rs.append(q.record());
    return rs;
}

} // namespace lumedra::data
