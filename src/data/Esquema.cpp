/*
 * Creates a new database file and builds the suite's schema in it through the Firebird client API.
 * The schema script is split into single statements, following SET TERM changes of the terminator,
 * and each statement runs and commits in its own transaction on the new attachment. Any failure
 * while building drops the half-built database and rethrows. Engine status vectors become the
 * message text of the errors thrown.
 */
#include "Esquema.h"

#include "CaminhoSistema.h"
#include "Credenciais.h"
#include "Erro.h"
#include "EsquemaSql.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <ibase.h>

namespace lumedra::data::Esquema {

namespace {

// fb_interpret advances p through the status vector and returns each message's length, 0 at the
// end; the messages are joined with " - ".
QString textoStatus(const ISC_STATUS *status)
{
    QStringList partes;
    char buffer[1024];
    const ISC_STATUS *p = status;
    while (fb_interpret(buffer, sizeof buffer, &p) > 0)
        partes << QString::fromLocal8Bit(buffer);
    return partes.join(QStringLiteral(" - "));
}

// Doubles each embedded quote before wrapping the text in quotes, so a'b becomes 'a''b', the form
// the engine reads as a literal.
QString aspas(QString texto)
{
    return u'\'' + texto.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Runs one statement in a transaction of its own: the engine sees each table before the next needs it.
void executa(isc_db_handle &db, const QByteArray &comando)
{
    // The 3 passed to isc_dsql_execute_immediate is the SQL dialect the statement is read in, the
    // same one the database is created with.
    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    if (isc_start_transaction(status, &tr, 1, &db, 0, nullptr) == 0 &&
        isc_dsql_execute_immediate(status, &db, &tr, 0, comando.constData(), 3, nullptr) == 0 &&
        isc_commit_transaction(status, &tr) == 0)
        return;
    // The message is taken before the rollback, and the rollback gets its own status vector, so
    // the original cause is the one reported.
    const QString erro = textoStatus(status);
    if (tr) {
        ISC_STATUS_ARRAY ignorado;
        isc_rollback_transaction(ignorado, &tr);
    }
    throw Erro(QStringLiteral("Erro ao criar o esquema da base de dados: %1\n%2")
                   .arg(erro, QString::fromUtf8(comando.left(200))));
}

} // namespace

QString TextoDDL()
{
    return QString::fromUtf8(kVelkSchemaSql);
}

QStringList ComandosDDL()
{
    // SET TERM changes the terminator between statements. With "SET TERM ^ ;" the first token,
    // "^", becomes the terminator. A captured token longer than one character that ends with the
    // current terminator loses it, so "^;" under ";" also gives "^".
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s+\\S+\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    QString atual;
    for (const QString &linha : TextoDDL().split(u'\n')) {
        const QString t = linha.trimmed();
        // Blank lines and "--" lines are dropped only between statements; inside a statement they
        // stay part of its text.
        if (atual.trimmed().isEmpty() && (t.isEmpty() || t.startsWith(QLatin1String("--"))))
            continue;
        const QRegularExpressionMatch m = setTerm.match(t);
        if (m.hasMatch() && atual.trimmed().isEmpty()) {
            // "SET TERM ^ ;" is written with the old terminator at its end.
            QString novo = m.captured(1);
            if (novo.size() > 1 && novo.endsWith(terminador))
                novo.chop(terminador.size());
            terminador = novo;
            continue;
        }
        atual += linha + u'\n';
        const QString acumulado = atual.trimmed();
        // A statement ends when the accumulated text ends with the terminator, which is cut off:
        // "CREATE TABLE T (A INT);" is kept as "CREATE TABLE T (A INT)". Text left without a
        // terminator at the end becomes the last statement.
        if (acumulado.endsWith(terminador)) {
            comandos << acumulado.left(acumulado.size() - terminador.size()).trimmed();
            atual.clear();
        }
    }
    if (!atual.trimmed().isEmpty())
        comandos << atual.trimmed();
    return comandos;
}

void CriaBancoDados(const QString &caminhoLocal)
{
    const QString caminho = CaminhoNativo(caminhoLocal);
    const QFileInfo info(caminho);
    if (info.exists())
        throw Erro(QStringLiteral("A base de dados já existe e não será recriada: %1").arg(caminho));
    if (!info.absoluteDir().exists())
        throw Erro(QStringLiteral("O diretório da base de dados não existe: %1").arg(info.absolutePath()));

    // The suite's user owns the database, so it reaches every table also through a server.
    const Credenciais c = credenciaisBanco();
    const QString criacao = QStringLiteral("CREATE DATABASE ") + aspas(info.absoluteFilePath()) +
                            QStringLiteral(" USER ") + aspas(c.usuario) + QStringLiteral(" PASSWORD ") +
                            aspas(c.senha) + QStringLiteral(" PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1252");
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // With both handles at zero, CREATE DATABASE creates the file and leaves db attached to it,
    // ready for the DDL.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, criacao.toLocal8Bit().constData(), 3, nullptr) != 0)
        throw Erro(QStringLiteral("Não foi possível criar a base de dados %1: %2")
                       .arg(caminho, textoStatus(status)));

    try {
        for (const QString &comando : ComandosDDL())
            executa(db, comando.toUtf8());
    } catch (...) {
        // A half-built database would be refused next time: it goes.
        ISC_STATUS_ARRAY ignorado;
        // When the drop itself fails, the handle is at least detached; the file may then stay on
        // disk.
        if (isc_drop_database(ignorado, &db) != 0)
            isc_detach_database(ignorado, &db);
        throw;
    }
    if (isc_detach_database(status, &db) != 0)
        throw Erro(
            QStringLiteral("Erro ao fechar a base de dados criada %1: %2").arg(caminho, textoStatus(status)));
}

} // namespace lumedra::data::Esquema
