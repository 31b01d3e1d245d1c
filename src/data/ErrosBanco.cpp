// The engine's messages with a known cause, and the look-ups that name the table, the column and
// the row behind a schema or data error.

#include "ErrosBanco.h"

#include "CaminhoSistema.h"
#include "Conexoes.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace lumedra::data {

namespace {

// Compiles the pattern on each call, case-insensitive, and returns the first match. For example,
// group 1 of "Table unknown\W+([A-Za-z0-9_$]+)" against "Table unknown - LOGO" is "LOGO".
QRegularExpressionMatch procura(const QString &texto, const char *padrao)
{
    const QRegularExpression re(QString::fromLatin1(padrao), QRegularExpression::CaseInsensitiveOption);
    return re.match(texto);
}

// Case-insensitive substring test, so a phrase matches whatever case the driver's text uses.
bool contem(const QString &texto, QLatin1StringView trecho)
{
    return texto.contains(trecho, Qt::CaseInsensitive);
}

// The tables a statement reads or writes, by the alias it gives them (a table without alias is
// its own alias), in upper case.
QHash<QString, QString> tabelasDaConsulta(const QString &sql)
{
    // Takes the word after FROM, JOIN, UPDATE or INTO as the table and an optional next word as
    // its alias. "FROM DESPES D JOIN X ON ..." yields DESPES with alias D, and X with "ON" as its
    // candidate alias, which the keyword list then rejects.
    static const QRegularExpression re(
        u"\\b(?:FROM|JOIN|UPDATE|INTO)\\s+([A-Za-z][A-Za-z0-9_$]*)(?:\\s+(?:AS\\s+)?([A-Za-z][A-Za-z0-9_$]*))?"_s,
        QRegularExpression::CaseInsensitiveOption);
    // Words that can directly follow a table name and would otherwise be read as its alias (ON,
    // WHERE, SET, VALUES, the LEFT of a following join). A captured table equal to one of them is
    // dropped too.
    static const QStringList palavras = {u"LEFT"_s,   u"RIGHT"_s,  u"FULL"_s,    u"INNER"_s, u"OUTER"_s,
                                         u"CROSS"_s,  u"JOIN"_s,   u"ON"_s,      u"WHERE"_s, u"GROUP"_s,
                                         u"ORDER"_s,  u"PLAN"_s,   u"UNION"_s,   u"ROWS"_s,  u"SET"_s,
                                         u"VALUES"_s, u"HAVING"_s, u"NATURAL"_s, u"FOR"_s,   u"MATCHING"_s};
    QHash<QString, QString> tabelas;
    for (auto it = re.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString tabela = m.captured(1).toUpper();
        if (palavras.contains(tabela))
            continue;
        // The table also maps to itself, so a column qualified by the table's full name resolves
        // like one qualified by its alias. When two parts of the statement reuse an alias, the
        // last one met wins, since insert replaces.
        tabelas.insert(tabela, tabela);
        const QString alias = m.captured(2).toUpper();
        if (!alias.isEmpty() && !palavras.contains(alias))
            tabelas.insert(alias, tabela);
    }
    return tabelas;
}

// A real table name and a column, both in upper case; equality lets colunasDaConsulta drop
// repeats.
struct Coluna
{
    QString tabela;
    QString coluna;
    bool operator==(const Coluna &o) const { return tabela == o.tabela && coluna == o.coluna; }
};

// The columns a statement names as ALIAS.COLUNA, with their tables: first those it converts (inside
// SUBSTRING or CAST), where a text that is not a number fails, then the others.
QList<Coluna> colunasDaConsulta(const QString &sql)
{
    const QHash<QString, QString> tabelas = tabelasDaConsulta(sql);
    static const QRegularExpression convertida(
        u"\\b(?:SUBSTRING|CAST)\\s*\\(\\s*([A-Za-z][A-Za-z0-9_$]*)\\.([A-Za-z][A-Za-z0-9_$]*)"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression qualquer(u"\\b([A-Za-z][A-Za-z0-9_$]*)\\.([A-Za-z][A-Za-z0-9_$]*)\\b"_s);
    QList<Coluna> colunas;
    // Two passes over the same text. Converted columns come first, so ondeEsta tries the likeliest
    // source of a conversion error before the rest. The second pass adds the other columns,
    // skipping those already listed.
    for (const QRegularExpression *re : {&convertida, &qualquer}) {
        for (auto it = re->globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            // A qualifier that is no alias or table of the statement gives an empty table and is
            // skipped, as are the engine's system tables (prefix RDB$).
            const QString tabela = tabelas.value(m.captured(1).toUpper());
            const Coluna c{tabela, m.captured(2).toUpper()};
            if (!tabela.isEmpty() && !tabela.startsWith(u"RDB$"_s) && !colunas.contains(c))
                colunas.append(c);
        }
    }
    return colunas;
}

// Read-only look-ups on the connection of the failed statement. They never throw: a failed
// look-up leaves the sentence without the name it would have added.
class Investigacao
{
public:
    explicit Investigacao(const QSqlDatabase &db) : m_db(db) {}

    // Every look-up needs an open connection; the callers check this first and otherwise return an
    // empty text.
    bool disponivel() const { return m_db.isValid() && m_db.isOpen(); }

    // The column's character set when it holds text (CHAR or VARCHAR); empty otherwise.
    QString conjuntoTexto(const Coluna &c)
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        // Joins the column to its field definition to read the type and the character-set name.
        // With no matching set the LEFT JOIN gives null, which is returned as "NONE".
        if (!q.prepare(u"SELECT F.RDB$FIELD_TYPE, TRIM(CS.RDB$CHARACTER_SET_NAME) FROM RDB$RELATION_FIELDS R "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                       "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                       "WHERE R.RDB$RELATION_NAME = ? AND R.RDB$FIELD_NAME = ?"_s))
            return {};
        q.addBindValue(c.tabela);
        q.addBindValue(c.coluna);
        if (!q.exec() || !q.next())
            return {};
        const int tipo = q.value(0).toInt();
        // Only text columns are of interest; for any other type the empty result tells the callers
        // to skip the column.
        if (tipo != 14 && tipo != 37) // CHAR, VARCHAR
            return {};
        const QString conjunto = q.value(1).toString().trimmed();
        return conjunto.isEmpty() ? u"NONE"_s : conjunto;
    }

    // "PKEMP = 12" for the first row where the condition (with one parameter) holds; the table's
    // primary key names it. Empty when no row is found or the table has no key.
    QString chaveDaLinha(const Coluna &c, const QString &condicao, const QVariant &parametro)
    {
        const QStringList chave = chavePrimaria(c.tabela);
        // Table, column and key names are spliced into the statement text because identifiers
        // cannot be bound, so each must pass IdentificadorValido first; the value itself is a
        // bound parameter. "%C CONTAINING ?" on DESPES.CFPRO_ANT becomes "SELECT FIRST 1 PKEMP
        // FROM DESPES WHERE CFPRO_ANT CONTAINING ?".
        if (chave.isEmpty() || !IdentificadorValido(c.tabela) || !IdentificadorValido(c.coluna))
            return {};
        for (const QString &k : chave)
            if (!IdentificadorValido(k))
                return {};
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(u"SELECT FIRST 1 %1 FROM %2 WHERE %3"_s.arg(
                chave.join(u", "_s), c.tabela, QString(condicao).replace(u"%C"_s, c.coluna))))
            return {};
        q.addBindValue(parametro);
        if (!q.exec() || !q.next())
            return {};
        QStringList partes;
        // Pairs each key field with its value, trimmed of CHAR padding: keys PKEMP and PKSEQ with
        // values 12 and 3 give "PKEMP = 12, PKSEQ = 3".
        for (int i = 0; i < chave.size(); ++i)
            partes << u"%1 = %2"_s.arg(chave.at(i), q.value(i).toString().trimmed());
        return partes.join(u", "_s);
    }

    // Whether any row of the table satisfies the condition.
    bool haLinha(const Coluna &c, const QString &condicao, const QVariant &parametro)
    {
        // Same checks and "%C" substitution as chaveDaLinha, but no key is needed, so a table
        // without a primary key can still be named as holding the value.
        if (!IdentificadorValido(c.tabela) || !IdentificadorValido(c.coluna))
            return false;
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(u"SELECT FIRST 1 1 FROM %1 WHERE %2"_s.arg(
                c.tabela, QString(condicao).replace(u"%C"_s, c.coluna))))
            return false;
        q.addBindValue(parametro);
        return q.exec() && q.next();
    }

private:
    // The primary key's fields in key order (RDB$FIELD_POSITION); empty when the table has none or
    // the query fails.
    QStringList chavePrimaria(const QString &tabela)
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        QStringList campos;
        if (!q.prepare(u"SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                       "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                       "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                       "ORDER BY S.RDB$FIELD_POSITION"_s))
            return campos;
        q.addBindValue(tabela);
        if (!q.exec())
            return campos;
        while (q.next())
            campos << q.value(0).toString().trimmed();
        return campos;
    }

    QSqlDatabase m_db;
};

// " na coluna DESPES.CFPRO_ANT (linha PKEMP = 12)": the first text column of the statement with a row
// that satisfies the condition.
QString ondeEsta(const ContextoErro &ctx, const QString &condicao, const QVariant &parametro)
{
    Investigacao inv(ctx.conexao);
    if (!inv.disponivel() || ctx.sql.isEmpty())
        return {};
    int consultadas = 0;
    // Stops at the first text column that has a matching row. Each column tried costs several
    // look-up queries, and at most 12 are tried.
    for (const Coluna &c : colunasDaConsulta(ctx.sql)) {
        // The count grows before the checks, so columns skipped as not text still use up part of
        // the 12.
        if (++consultadas > 12)
            break;
        if (inv.conjuntoTexto(c).isEmpty() || !inv.haLinha(c, condicao, parametro))
            continue;
        const QString chave = inv.chaveDaLinha(c, condicao, parametro);
        // Without a key the column is still named, just without its row.
        return chave.isEmpty() ? u" na coluna %1.%2"_s.arg(c.tabela, c.coluna)
                               : u" na coluna %1.%2 (linha %3)"_s.arg(c.tabela, c.coluna, chave);
    }
    return {};
}

// A text column of the statement kept in a character set other than the connection's.
QString colunaDeOutroConjunto(const ContextoErro &ctx)
{
    Investigacao inv(ctx.conexao);
    if (!inv.disponivel() || ctx.sql.isEmpty())
        return {};
    // Unlike ondeEsta, there is no cap on the columns tried. The first text column whose set is
    // none of WIN1252, NONE, ASCII or OCTETS is named with its set, for example " (coluna X.Y,
    // gravada em UTF8)".
    for (const Coluna &c : colunasDaConsulta(ctx.sql)) {
        const QString conjunto = inv.conjuntoTexto(c);
        if (!conjunto.isEmpty() && conjunto != u"WIN1252"_s && conjunto != u"NONE"_s &&
            conjunto != u"ASCII"_s && conjunto != u"OCTETS"_s)
            return u" (coluna %1.%2, gravada em %3)"_s.arg(c.tabela, c.coluna, conjunto);
    }
    return {};
}

QString nomeDoBanco(const ContextoErro &ctx)
{
    // The leading space lets the sentences read "A base de dados X ..." with a name and "A base de
    // dados ..." without one.
    return ctx.banco.isEmpty() ? QString() : u" "_s + ctx.banco;
}

ErroTraduzido estrutura(const QString &texto, const ContextoErro &ctx)
{
    if (const auto m = procura(texto, R"(Table unknown\W+([A-Za-z0-9_$]+))"); m.hasMatch())
        return {CausaBanco::Estrutura,
                u"A tabela %1 não existe na base de dados."_s.arg(m.captured(1).toUpper())};
    if (const auto m = procura(texto, R"(Procedure unknown\W+([A-Za-z0-9_$]+))"); m.hasMatch())
        return {CausaBanco::Estrutura,
                u"O procedimento %1 não existe na base de dados."_s.arg(m.captured(1).toUpper())};
    // Table and procedure errors carry their name in the engine's text. A column needs the
    // statement: its qualifier, if any, resolves through the aliases.
    const auto m = procura(texto, R"(Column unknown\W+(?:([A-Za-z0-9_$]+)\.)?([A-Za-z0-9_$]+))");
    if (!m.hasMatch())
        return {};
    const QString coluna = m.captured(2).toUpper();
    const QHash<QString, QString> tabelas = tabelasDaConsulta(ctx.sql);
    QString tabela = tabelas.value(m.captured(1).toUpper());
    // Only an unqualified column gets a guessed table. distintas removes repeats, since the hash
    // maps both "D" and "DESPES" to DESPES. With a single table the column is placed in it; with
    // several, all are listed sorted, for example "em nenhuma das tabelas A, B". An unknown
    // qualifier falls through to the sentence without a table.
    if (tabela.isEmpty() && m.captured(1).isEmpty()) {
        QStringList distintas;
        for (const QString &t : tabelas)
            if (!distintas.contains(t))
                distintas << t;
        if (distintas.size() == 1)
            tabela = distintas.first();
        else if (distintas.size() > 1) {
            distintas.sort();
            return {CausaBanco::Estrutura,
                    u"A coluna %1 não existe em nenhuma das tabelas %2 da base de dados."_s.arg(
                        coluna, distintas.join(u", "_s))};
        }
    }
    if (tabela.isEmpty())
        return {CausaBanco::Estrutura, u"A coluna %1 não existe na base de dados."_s.arg(coluna)};
    return {CausaBanco::Estrutura,
            u"A coluna %1 da tabela %2 não existe na base de dados."_s.arg(coluna, tabela)};
}

ErroTraduzido dados(const QString &texto, const ContextoErro &ctx)
{
    // The quoted value is looked for with CONTAINING in the statement's text columns. A blank
    // value is quoted but not looked for.
    if (const auto m = procura(texto, R"(conversion error from string "(.*)\")"); m.hasMatch()) {
        const QString valor = m.captured(1);
        const QString onde =
            valor.trimmed().isEmpty() ? QString() : ondeEsta(ctx, u"%C CONTAINING ?"_s, valor.trimmed());
        return {CausaBanco::Dados,
                u"O valor \"%1\"%2 não é um número, e a consulta o usa como número."_s.arg(valor, onde)};
    }
    if (const auto m = procura(texto, R"(expected length (\d+), actual (\d+))"); m.hasMatch()) {
        // The actual length finds the row. "expected length 10, actual 12" looks for
        // CHAR_LENGTH(col) = 12 and says a text of 12 characters does not fit a field of 10.
        const QString onde = ondeEsta(ctx, u"CHAR_LENGTH(%C) = ?"_s, m.captured(2).toInt());
        return {CausaBanco::Dados, u"Um texto de %1 caracteres%2 não cabe no campo de %3 caracteres que o "
                                   "recebe."_s.arg(m.captured(2), onde, m.captured(1))};
    }
    // No value is quoted here, so the column is named by its character set instead of by a row.
    if (contem(texto, "Cannot transliterate character"_L1))
        return {CausaBanco::Dados,
                u"Um texto%1 tem um caractere que o conjunto de caracteres da conexão (Windows-1252) não "
                "representa."_s.arg(colunaDeOutroConjunto(ctx))};
    if (contem(texto, "numeric overflow"_L1) || contem(texto, "Integer overflow"_L1))
        return {CausaBanco::Dados, u"Um valor numérico passa do tamanho do campo que o recebe."_s};
    return {};
}

ErroTraduzido acesso(const QString &texto, const ContextoErro &ctx)
{
    // The first phrase found decides the sentence. Only a write refused by a read-only database
    // gets SomenteLeitura; the others here are BaseInacessivel.
    const QString banco = nomeDoBanco(ctx);
    if (contem(texto, "already opened with engine instance"_L1) || contem(texto, "\"lock\" operation"_L1))
        return {CausaBanco::BaseInacessivel,
                u"A base de dados%1 está aberta por outro programa. No modo local cada base só pode ser "
                "aberta por um programa de cada vez; para usá-la em vários programas ao mesmo tempo, use o "
                "modo servidor (chave Servidor do VELK.INI)."_s.arg(banco)};
    if (const auto m = procura(
            texto, R"(unsupported on-disk structure for file (.*); found ([0-9.]+), support ([0-9.]+))");
        m.hasMatch())
        return {
            CausaBanco::BaseInacessivel,
            u"A base de dados %1 foi gravada por outra versão do Firebird (estrutura em disco, ODS, %2; esta "
            "versão lê a %3). Faça uma cópia com gbak na versão que a gravou e restaure-a nesta."_s.arg(
                m.captured(1).trimmed(), m.captured(2), m.captured(3))};
    if (contem(texto, "no permission for read-write access"_L1))
        return {
            CausaBanco::BaseInacessivel,
            u"Sem permissão de gravação no arquivo da base de dados%1. O Firebird abre a base para leitura "
            "e gravação mesmo só para consultar: dê ao usuário permissão de gravação no arquivo ou, para um "
            "exercício encerrado, marque a base como somente leitura (gfix -mode read_only)."_s.arg(banco)};
    if (contem(texto, "attempted update on read-only database"_L1))
        return {
            CausaBanco::SomenteLeitura,
            u"A base de dados%1 é somente leitura (um exercício encerrado?): nada pode ser gravado nela."_s
                .arg(banco)};
    if (contem(texto, "No such file"_L1))
        return {CausaBanco::BaseInacessivel, u"O arquivo da base de dados não existe:%1"_s.arg(banco)};
    if (contem(texto, "not a valid database"_L1))
        return {CausaBanco::BaseInacessivel, u"O arquivo%1 não é uma base de dados Firebird."_s.arg(banco)};
    if (contem(texto, "File size is less than expected"_L1))
        return {CausaBanco::BaseInacessivel,
                u"O arquivo%1 não é uma base de dados Firebird completa: é menor do que deveria (uma cópia "
                "interrompida?)."_s.arg(banco)};
    if (contem(texto, "database file appears corrupt"_L1) || contem(texto, "I/O error during \"read\""_L1))
        return {CausaBanco::BaseInacessivel,
                u"O arquivo da base de dados%1 está danificado ou incompleto (uma cópia interrompida?); "
                "restaure-o de uma cópia de segurança."_s.arg(banco)};
    if (contem(texto, "user name and password are not defined"_L1))
        return {
            CausaBanco::BaseInacessivel,
            u"Usuário ou senha da base de dados%1 recusados (LUMEDRA_DB_USER e LUMEDRA_DB_PASSWORD, ou os "
            "valores do sistema)."_s.arg(banco)};
    if (contem(texto, "Permission denied"_L1))
        return {CausaBanco::BaseInacessivel,
                u"Sem permissão para abrir o arquivo da base de dados%1."_s.arg(banco)};
    return {};
}

// The limit on the process's address space (ulimit -v), in MiB; 0 when there is none.
qint64 limiteMemoriaMiB()
{
    rlimit limite{};
    // Uses the soft limit, the one the process runs under. ulimit -v 2097152 (KiB) gives rlim_cur
    // 2147483648 bytes, reported as 2048 MiB.
    if (::getrlimit(RLIMIT_AS, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY)
        return 0;
    return qint64(limite.rlim_cur / (1024 * 1024));
}

// Memory, before anything else the same text may also say. Under a tight address-space limit the
// engine fails to map what it needs when it opens the file and reports it as "Permission denied";
// when this process may in fact read and write that file, permissions are not what failed.
ErroTraduzido memoria(const QString &texto, const ContextoErro &ctx)
{
    if (contem(texto, "unable to allocate memory"_L1) || contem(texto, "virtual memory exhausted"_L1) ||
        contem(texto, "not enough memory"_L1) || contem(texto, "Cannot allocate memory"_L1) ||
        contem(texto, "out of memory"_L1))
        return {CausaBanco::Memoria, TextoMemoriaInsuficiente() + u"."_s};
    // Read only when no explicit memory phrase matched. Without a limit, neither a thread failure
    // nor "Permission denied" is blamed on memory.
    const qint64 limite = limiteMemoriaMiB();
    // A thread the engine cannot start under such a limit: its stack is what could not be had.
    const bool semThread =
        limite > 0 && procura(texto, R"(cannot start [a-z ]*thread|pthread_create failed)").hasMatch();
    // access tests whether this process's user may read and write the database's native path; if
    // so, the denial is taken as the failed mapping.
    const bool semPermissao =
        limite > 0 && contem(texto, "Permission denied"_L1) && !ctx.banco.isEmpty() &&
        ::access(QFile::encodeName(CaminhoNativo(ctx.banco)).constData(), R_OK | W_OK) == 0;
    // The first arg fills %1 and %2 and the second fills %3 with the limit, for example "(2048
    // MiB, ulimit -v)".
    if (semThread || semPermissao)
        return {CausaBanco::Memoria,
                u"%1: o Firebird não conseguiu abrir a base de dados%2 com o limite de memória virtual deste "
                "processo (%3 MiB, ulimit -v)."_s.arg(TextoMemoriaInsuficiente(), nomeDoBanco(ctx))
                    .arg(limite)};
    return {};
}

ErroTraduzido recursos(const QString &texto)
{
    // A local installation needs no network: a network error on this machine there means the client
    // fell back to it because the embedded engine did not load.
    const auto rede = procura(texto, R"re(Unable to complete network request(?: to host "([^"]*)")?)re");
    const bool estaMaquina =
        rede.hasMatch() && (rede.captured(1).isEmpty() || rede.captured(1) == u"localhost"_s ||
                            rede.captured(1) == u"127.0.0.1"_s);
    if ((estaMaquina && !ModoServidor()) || procura(texto, R"(loading plugin Engine\d+)").hasMatch())
        return {
            CausaBanco::MotorLocal,
            u"O motor local do Firebird não pôde ser carregado, e uma instalação local (sem Servidor no "
            "VELK.INI) abre a base de dados por ele. Verifique a instalação do Firebird (o motor embutido, "
            "plugin Engine12) e a memória disponível."_s};
    if (contem(texto, "Error reading data from the connection"_L1) ||
        contem(texto, "Error writing data to the connection"_L1) || contem(texto, "connection shutdown"_L1) ||
        contem(texto, "connection lost"_L1) || contem(texto, "Connection reset"_L1))
        return {CausaBanco::Conexao, u"A conexão com o servidor da base de dados foi perdida."_s};
    return {};
}

// The connection a query runs on, found by its driver.
QSqlDatabase conexaoDa(const QSqlQuery &q)
{
    // The query does not expose its connection's name, so each registered connection is compared
    // by driver. database(nome, false) does not open closed ones. With no match the empty handle
    // makes Investigacao unavailable.
    for (const QString &nome : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (db.driver() == q.driver())
            return db;
    }
    return {};
}

} // namespace

ErroTraduzido TraduzErroBanco(const QString &textoMotor, const ContextoErro &contexto)
{
    // The translators run in this order and the first that names a cause wins. memoria goes first
    // so that a "Permission denied" caused by the address-space limit is not taken by acesso. The
    // unary + turns each lambda into a plain function pointer, giving the braced list a single
    // element type.
    for (const auto &traduz : {+[](const QString &t, const ContextoErro &c) { return memoria(t, c); },
                               +[](const QString &t, const ContextoErro &c) { return acesso(t, c); },
                               +[](const QString &t, const ContextoErro &) { return recursos(t); },
                               +[](const QString &t, const ContextoErro &c) { return estrutura(t, c); },
                               +[](const QString &t, const ContextoErro &c) {
                                   return dados(t, c);
                               }}) {
        ErroTraduzido r = traduz(textoMotor, contexto);
        if (r.causa != CausaBanco::Desconhecida)
            return r;
    }
    return {};
}

QString TextoMemoriaInsuficiente()
{
    return u"Memória insuficiente"_s;
}

// The message is always the fixed text; the detail is kept apart for detalhe().
BaseNaoEncontrada::BaseNaoEncontrada(const QString &detalhe) : Erro(textoPadrao()), m_detalhe(detalhe) {}

QString BaseNaoEncontrada::textoPadrao()
{
    return u"Base de Dados do sistema não encontrada !!! O Sistema será finalizado."_s;
}

QString BaseNaoEncontrada::titulo()
{
    return u"Erro na Base de Dados"_s;
}

namespace {

// With action "Erro ao gerar o Quadro 5", sentence "A tabela LOGO não existe na base de dados."
// and motivo "Table unknown - LOGO", the text is the action, ": ", the sentence, then "\nDetalhe:
// Table unknown - LOGO". Without a sentence, the engine's text stands alone or follows the action
// as the detail.
QString textoErro(const QString &motivo, const ErroTraduzido &t, const QString &acao)
{
    // The program's sentence first, the engine's words (often English) on a line of their own.
    if (t.frase.isEmpty())
        return acao.isEmpty() ? motivo : acao + u"\nDetalhe: "_s + motivo;
    const QString texto = t.frase + u"\nDetalhe: "_s + motivo;
    return acao.isEmpty() ? texto : acao + u": "_s + texto;
}

} // namespace

// Translates with an empty context, so no table, row or database is named.
ErroBanco::ErroBanco(const QString &motivo, const QString &acao)
    : ErroBanco(motivo, TraduzErroBanco(motivo), acao)
{}

ErroBanco::ErroBanco(const QString &motivo, const ErroTraduzido &traducao, const QString &acao)
    : Erro(textoErro(motivo, traducao, acao)), m_motivo(motivo), m_acao(acao), m_traducao(traducao)
{}

QString TextoDoMotor(const QSqlError &erro)
{
    // The engine's text is preferred; the driver's text is used only when the engine said nothing.
    const QString motor = erro.databaseText().trimmed();
    return motor.isEmpty() ? erro.driverText().trimmed() : motor;
}

ErroBanco ErroBanco::de(const QSqlError &erro, const ContextoErro &contexto, const QString &acao)
{
    const QString motivo = TextoDoMotor(erro);
    return ErroBanco(motivo, TraduzErroBanco(motivo, contexto), acao);
}

bool ErroBanco::conflitoDeAtualizacao() const
{
    // Matched with case, unlike contem in the translators; any one of the three phrases counts.
    return m_motivo.contains("update conflicts with concurrent update"_L1) ||
           m_motivo.contains("lock conflict"_L1) || m_motivo.contains("deadlock"_L1);
}

ErroBanco ErroDaConsulta(const QSqlQuery &consulta, const QString &acao)
{
    // lastQuery supplies the statement whose tables and columns are named, and conexaoDa the
    // connection for row look-ups. banco stays empty, so no database name appears.
    return ErroBanco::de(consulta.lastError(), {{}, consulta.lastQuery(), conexaoDa(consulta)}, acao);
}

} // namespace lumedra::data
