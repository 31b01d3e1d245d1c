/*
 * Reads and writes the CADCLI entity registry over one connection, using the first row a query
 * returns. refreshConnection sets the SET_CONTEXTO value and loads the most-asked columns into
 * fields. Every later query builds its WHERE through FiltraDB, which filters only when EstruturaDB
 * finds VERSAO.NROSCRIPT above the threshold. All reads share the one forward-only FQuery,
 * finished before and after each use. Written values are bound parameters, with dates parsed from
 * dd/mm/yyyy, and read values go back to text through TextoCampo.
 */
#include "TCadCli.h"

#include "Conexoes.h"
#include "Erro.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

namespace lumedra::data {

namespace {

// Above this schema script number a CADCLI row carries the number DB of its entity's database.
constexpr int kUltimoScriptSemDB = 15343;

// Takes the column's type from the driver's record of CADCLI (name upper-cased) and turns
// dd/MM/yyyy text into a QDate or QDateTime; text that does not parse, or any other column type,
// is bound as the original string.
QVariant valorParaColuna(const QSqlDatabase &db, const QString &campo, const QString &valor)
{
    // Dates travel as dates: a text "31/03/2021" would be read by the engine as month/day.
    const QSqlField f = db.record(QStringLiteral("CADCLI")).field(campo.toUpper());
    const int tipo = f.metaType().id();
    if (tipo == QMetaType::QDate) {
        const QDate d = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            return d;
    } else if (tipo == QMetaType::QDateTime) {
        // The longest format is tried first: "31/03/2021 14:05" fails the first and matches the
        // second, and a bare date matches the third at midnight.
        for (const QString &formato : {QStringLiteral("dd/MM/yyyy hh:mm:ss"),
                                       QStringLiteral("dd/MM/yyyy hh:mm"), QStringLiteral("dd/MM/yyyy")}) {
            const QDateTime d = QDateTime::fromString(valor.trimmed(), formato);
            if (d.isValid())
                return d;
        }
    }
    return valor;
}

} // namespace

// Null or invalid values give an empty string. Doubles use up to 15 significant digits with a
// decimal comma and no thousands separator: 1234.5 gives "1234,5".
QString TextoCampo(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.metaType().id()) {
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Double:
        return QString::number(valor.toDouble(), 'g', 15).replace(u'.', u',');
    default:
        return valor.toString();
    }
}

// FQuery is bound to the same connection and is forward-only; every read here steps only to the
// first row.
TCadCli::TCadCli(const QSqlDatabase &_Conexao, int _db) : FConexao(_Conexao), FQuery(_Conexao), FDB(_db)
{
    FQuery.setForwardOnly(true);
    refreshConnection(_db);
}

TCadCli::~TCadCli()
{
    FQuery.finish();
}

bool TCadCli::conectado() const
{
    return FConexao.isOpen();
}

// A negative number clears the cached script number, so EstruturaDB reads VERSAO again. A
// non-negative number opens a closed connection, throwing the driver's text on failure. Either
// way, an open connection gets the context set and the registry reloaded.
void TCadCli::refreshConnection(int _db)
{
    FDB = _db;
    if (_db < 0) {
        vNROSCRIPT = -1;
    } else if (!conectado() && !FConexao.open()) {
        throw Erro(FConexao.lastError().text().trimmed());
    }
    if (conectado()) {
        setContextoDB(FConexao);
        CarregaCadCli();
    }
}

// Sends FDB as stored, -1 included, whether or not the database holds several entities; DB() is
// not consulted here.
void TCadCli::setContextoDB(const QSqlDatabase &_Conexao)
{
    if (!_Conexao.isOpen())
        return;
    try {
        ExecutaSql(_Conexao, QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', ?)"),
                   {QString::number(FDB).trimmed()});
    } catch (const Erro &) {
        // An older database may lack the procedure; the program works without the context.
    }
}

// Example: with DB() = 3, ALIAS "B" and TPFILTRO "AND" the result is "  AND B.DB = 3 "; with no
// alias and "WHERE" it is "  WHERE DB = 3 ". The result is empty when DB() < 0, so callers append
// it unconditionally.
QString TCadCli::FiltraDB(const QString &ALIAS, const QString &TPFILTRO)
{
    const int db = DB();
    if (db < 0)
        return {};
    const QString alias = ALIAS.trimmed();
    const QString tipo = TPFILTRO.trimmed();
    // Both pieces are pasted into SQL, so they must be plain words.
    if ((!alias.isEmpty() && !IdentificadorValido(alias)) || (!tipo.isEmpty() && !IdentificadorValido(tipo)))
        throw Erro(QStringLiteral("Filtro de banco inválido: \"%1\", \"%2\".").arg(ALIAS, TPFILTRO));
    const QString P = tipo.isEmpty() ? QString() : u' ' + tipo + u' ';
    const QString A = alias.isEmpty() ? QString() : alias + u'.';
    return u' ' + P + A + QStringLiteral("DB = ") + QString::number(db) + u' ';
}

// Cached once a script number has been read; a closed connection returns the last flag. NROSCRIPT
// 15344 gives true and 15343 gives false. With no row in VERSAO the number stays -1, so the next
// call queries again.
bool TCadCli::EstruturaDB()
{
    if (!conectado() || vNROSCRIPT >= 0)
        return FEstruturaDB;
    FEstruturaDB = false;
    QSqlQuery q = ExecutaSql(FConexao, QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    if (ProximaLinha(q, QStringLiteral("Erro ao ler a versão da base de dados (VERSAO)"))) {
        vNROSCRIPT = q.value(0).toInt();
        FEstruturaDB = vNROSCRIPT > kUltimoScriptSemDB;
    }
    return FEstruturaDB;
}

// Gives -1 whenever the database is not multi-entity, even when a number was handed over, so no
// filter is added.
int TCadCli::DB()
{
    return EstruturaDB() ? FDB : -1;
}

void TCadCli::CarregaCadCli()
{
    if (!conectado())
        return;
    const QString sql =
        QStringLiteral("select est, mexer, cgc, SEMXML, clnt1, CICLO_PPA, CONTROLE_RESERVA, cid, "
                       "CGC, ENDERE, PCASP, CIDADE_IBGE from cadcli ") +
        FiltraDB({}, QStringLiteral("WHERE"));
    FQuery.finish();
    if (!FQuery.exec(sql)) {
        // Databases older than these columns get them here; a column already there fails harmlessly.
        for (const char *alter :
             {"ALTER TABLE CADCLI ADD SEMXML VARCHAR(1)", "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER",
              "ALTER TABLE CADCLI ADD PCASP VARCHAR(1)", "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7)"}) {
            try {
                ExecutaSql(FConexao, QString::fromLatin1(alter));
            } catch (const Erro &) {
            }
        }
        FQuery.finish();
        if (!FQuery.exec(sql))
            throw ErroDaConsulta(FQuery, QStringLiteral("Erro ao ler o cadastro da entidade (CADCLI)"));
    }
    // Only the first row counts. "S" is the only true value for the flag columns; anything else,
    // NULL included, is false.
    if (ProximaLinha(FQuery, QStringLiteral("Erro ao ler o cadastro da entidade (CADCLI)"))) {
        FExercicio = FQuery.value(1).toString();
        FEstado = FQuery.value(0).toString();
        FCNPJ = FQuery.value(2).toString();
        FSEMXML = FQuery.value(3).toString() == u"S";
        FCLNT1 = FQuery.value(4).toString();
        FCicloPPA = FQuery.value(5).toInt();
        FCONTROLE_RESERVA = FQuery.value(6).toString() == u"S";
        FCidade = FQuery.value(7).toString();
        FENDERECO = FQuery.value(9).toString();
        FPCASP = FQuery.value(10).toString() == u"S";
        FCidade_IBGE = FQuery.value(11).toString();
    } else {
        // With no row, every kept value is reset so that nothing from an earlier database remains.
        FExercicio = FEstado = FCNPJ = FCLNT1 = FCidade = FENDERECO = FCidade_IBGE = QString();
        FCicloPPA = 0;
        FSEMXML = FCONTROLE_RESERVA = FPCASP = false;
    }
    FQuery.finish();
}

// Runs the statement on the shared FQuery and returns the named column of the first row as
// TextoCampo text, or empty when there is no row.
QString TCadCli::leColuna(const QString &sql, const QString &coluna)
{
    FQuery.finish();
    if (!FQuery.exec(sql))
        throw ErroDaConsulta(FQuery, QStringLiteral("Erro ao ler o cadastro da entidade"));
    QString valor;
    if (ProximaLinha(FQuery, QStringLiteral("Erro ao ler o cadastro da entidade")))
        valor = TextoCampo(FQuery.value(coluna));
    FQuery.finish();
    return valor;
}

QString TCadCli::Empresa()
{
    if (!conectado())
        return {};
    return leColuna(QStringLiteral("select empresa from cadcli ") +
                        FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")),
                    QStringLiteral("EMPRESA"));
}

// The filter comes after the ON condition, so it becomes part of the join: "... on b.empresa =
// a.empresa  AND B.DB = 3 ".
QString TCadCli::EmpresaTipo()
{
    if (!conectado())
        return {};
    return leColuna(
        QStringLiteral("select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa ") +
            FiltraDB(QStringLiteral("B"), QStringLiteral("AND")),
        QStringLiteral("TIPO"));
}

QString TCadCli::CHAVE()
{
    if (!conectado())
        return {};
    return leColuna(QStringLiteral("select CHAVE FROM CADCLI ") + FiltraDB({}, QStringLiteral("WHERE")),
                    QStringLiteral("CHAVE"));
}

QString TCadCli::TRAVA()
{
    // The column is fetched only while the kept value is blank, so a blank TRAVA in the database
    // is queried again on each call.
    if (FTRAVA.trimmed().isEmpty() && conectado())
        FTRAVA = leColuna(QStringLiteral("select TRAVA FROM CADCLI ") + FiltraDB({}, QStringLiteral("WHERE")),
                          QStringLiteral("TRAVA"));
    return FTRAVA;
}

void TCadCli::setTRAVA(const QString &valor)
{
    SetCampo(QStringLiteral("TRAVA"), valor);
}

QString TCadCli::TRAVADIARIO()
{
    if (FTRAVADIARIO.trimmed().isEmpty() && conectado())
        FTRAVADIARIO = leColuna(QStringLiteral("select TRAVADIARIO FROM CADCLI ") +
                                    FiltraDB({}, QStringLiteral("WHERE")),
                                QStringLiteral("TRAVADIARIO"));
    return FTRAVADIARIO;
}

void TCadCli::setTRAVADIARIO(const QString &valor)
{
    SetCampo(QStringLiteral("TRAVADIARIO"), valor);
}

// Reads the whole row with select * to locate the column by name. An empty name, or one not in the
// record, throws after the query is finished; a known column with no row gives an empty string.
QString TCadCli::GetCampo(const QString &campo)
{
    if (!conectado())
        return {};
    FQuery.finish();
    if (!FQuery.exec(QStringLiteral("select * from cadcli ") + FiltraDB({}, QStringLiteral("WHERE"))))
        throw ErroDaConsulta(FQuery, QStringLiteral("Erro ao ler o cadastro da entidade (CADCLI)"));
    const int indice = FQuery.record().indexOf(campo.trimmed());
    if (campo.trimmed().isEmpty() || indice < 0) {
        FQuery.finish();
        throw Erro(QStringLiteral("Campo: ") + campo + QStringLiteral(" não encontrado na tabela cadcli.\n") +
                   QStringLiteral("Por favor atualizar o sistema ou entra em contato com o nosso suporte"));
    }
    QString valor;
    if (ProximaLinha(FQuery, QStringLiteral("Erro ao ler o cadastro da entidade (CADCLI)")))
        valor = TextoCampo(FQuery.value(indice));
    FQuery.finish();
    return valor;
}

void TCadCli::SetCampo(const QString &campo, const QString &valor)
{
    // The column name is pasted into the statement, so only a plain identifier is taken.
    if (!IdentificadorValido(campo))
        throw Erro(QStringLiteral("Nome de campo inválido para a tabela cadcli: \"%1\".").arg(campo));
    // With DB() < 0 the filter is empty, and the update runs with no WHERE over every CADCLI row.
    const QString filtro = FiltraDB({}, QStringLiteral("WHERE"));
    if (valor.isEmpty())
        ExecutaSql(FConexao,
                   QStringLiteral("UPDATE CADCLI SET ") + campo + QStringLiteral(" = NULL ") + filtro);
    else
        ExecutaSql(FConexao, QStringLiteral("UPDATE CADCLI SET ") + campo + QStringLiteral(" = ? ") + filtro,
                   {valorParaColuna(FConexao, campo, valor)});
}

} // namespace lumedra::data
