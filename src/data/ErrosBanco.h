#pragma once
// What the database engine says when something fails, told in the user's words. One table holds the
// engine's messages whose cause is known: each gets a Portuguese sentence naming what failed and a
// kind, which decides how the programs react (the command line's exit status among them). The
// engine's own words always follow as the detail: they tell support exactly what happened.

#include "Erro.h"

#include <QSqlDatabase>
#include <QString>

class QSqlError;
class QSqlQuery;

namespace lumedra::data {

enum class CausaBanco
{
    Desconhecida,    // no sentence known: the engine's text is the message
    BaseInacessivel, // the file cannot be opened or read: missing, damaged, another format, no permission
    MotorLocal,      // the embedded engine could not be loaded
    SomenteLeitura,  // a write refused by a read-only database
    Estrutura,       // a table, column or procedure the program uses is missing
    Dados,           // a stored value the statement cannot convert or that does not fit its field
    Conexao,         // the server could not be reached, or the connection was lost
    Memoria,         // the engine ran out of memory
};

// Where the error happened, so the sentence can name it.
struct ContextoErro
{
    QString banco;        // the database string (opening errors)
    QString sql;          // the statement that failed: its tables and columns name what is missing
    QSqlDatabase conexao; // when open: the value a data error quotes is looked up, and its row named
};

struct ErroTraduzido
{
    CausaBanco causa = CausaBanco::Desconhecida;
    QString frase; // empty for Desconhecida
};

// The engine's own words of a driver error, without the driver's generic sentence that Qt appends
// ("Erro ao abrir o banco de dados"): that one says less than the program's own sentence, and run
// into the engine's English it read as one garbled line.
QString TextoDoMotor(const QSqlError &erro);

// The one place that knows the engine's messages. textoMotor is the driver's text of the error.
ErroTraduzido TraduzErroBanco(const QString &textoMotor, const ContextoErro &contexto = {});

// The fixed text "Base de Dados do sistema não encontrada !!! O Sistema será finalizado."; the
// desktop program shows it under "Erro na Base de Dados" and ends, the command line exits with 4.
// detalhe() says why (missing file, not a database, file in use by another program).
class BaseNaoEncontrada : public lumedra::Erro
{
public:
    explicit BaseNaoEncontrada(const QString &detalhe = {});
    static QString textoPadrao();
    static QString titulo(); // "Erro na Base de Dados"
    const QString &detalhe() const noexcept { return m_detalhe; }

private:
    QString m_detalhe;
};

// An error the database engine reported while the database was being read or written: the
// sentence of the action that ran into it, the translated cause when it is known, then the engine's
// own words (motivo) as the detail.
class ErroBanco : public lumedra::Erro
{
public:
    // Translates motivo without context (no table or row can be named).
    explicit ErroBanco(const QString &motivo, const QString &acao = {});
    ErroBanco(const QString &motivo, const ErroTraduzido &traducao, const QString &acao = {});
    // The driver's error of a statement, translated in its context.
    static ErroBanco de(const QSqlError &erro, const ContextoErro &contexto, const QString &acao = {});

    const QString &motivo() const noexcept { return m_motivo; }
    CausaBanco causa() const noexcept { return m_traducao.causa; }
    // The translated cause alone ("A tabela LOGO não existe na base de dados."); empty when unknown.
    const QString &frase() const noexcept { return m_traducao.frase; }
    // The same error under the sentence of the action that ran into it ("Erro ao gerar o Quadro 5"),
    // before the one it already had.
    ErroBanco comAcao(const QString &acao) const
    {
        return ErroBanco(m_motivo, m_traducao,
                         m_acao.isEmpty() ? acao : acao + QStringLiteral(": ") + m_acao);
    }
    // An update that met another user's uncommitted or newer change of the same row.
    bool conflitoDeAtualizacao() const;

private:
    QString m_motivo;
    QString m_acao;
    ErroTraduzido m_traducao;
};

// The error a query met (at its execution or at a fetch), translated with its statement and its
// connection.
ErroBanco ErroDaConsulta(const QSqlQuery &consulta, const QString &acao = {});

// "Memória insuficiente": what the programs say when memory runs out, in the engine or in them.
QString TextoMemoriaInsuficiente();

} // namespace lumedra::data
