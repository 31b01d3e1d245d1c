/*
 * Builds the data module. It opens the current exercise's connection under a unique name and
 * attaches a TCadCli to it, then selects the entity database when a number was handed over. The
 * prior-year connection has its own unique name and opens only on request.
 */
#include "Tdm.h"

#include "Erro.h"
#include "funcoes.h"

#include <QAtomicInt>

namespace lumedra::data {

namespace {

QString nomeUnico(const QString &prefixo)
{
    // The counter is atomic and shared by every instance, so each Tdm gets distinct names such as
    // lumedra.Conexao.1, then lumedra.Conexao.2.
    static QAtomicInt contador;
    return prefixo + QString::number(contador.fetchAndAddRelaxed(1) + 1);
}

// Tests the file first, as the suite's modules do, so the reason reaches the user before anything else.
void conecta(const QString &nome, const ParametrosConexao &p)
{
    QString motivo;
    if (!TestaBaseDados(p.arquivo, p.codigoTeste, &motivo))
        throw BaseNaoEncontrada(motivo);
    AbreConexao(nome, p.banco);
}

} // namespace

Tdm::Tdm(const ValoresUsuario &v)
    : m_nomeConexao(nomeUnico(QStringLiteral("lumedra.Conexao."))),
      m_nomeConexaoAnt(nomeUnico(QStringLiteral("lumedra.ConexaoAnt.")))
{
    conecta(m_nomeConexao, ParametrosConexaoExercicio());
    try {
        m_cadcli = std::make_unique<TCadCli>(Conexao(), -1);
        m_valores = v;
        if (!v.numeroBanco.trimmed().isEmpty()) {
            bool ok = false;
            const int numero = v.numeroBanco.trimmed().toInt(&ok);
            if (!ok)
                throw Erro(QStringLiteral("O número do banco informado não é um número inteiro: \"%1\".")
                               .arg(v.numeroBanco));
            m_cadcli->refreshConnection(numero);
        }
    } catch (...) {
        m_cadcli.reset();
        FechaConexao(m_nomeConexao);
        throw;
    }
}

Tdm::~Tdm()
{
    m_cadcli.reset(); // its query must go before the connection is removed
    FechaConexao(m_nomeConexaoAnt);
    FechaConexao(m_nomeConexao);
}

QSqlDatabase Tdm::Conexao() const
{
    return QSqlDatabase::database(m_nomeConexao, false);
}

QSqlDatabase Tdm::ConexaoAnt() const
{
    return QSqlDatabase::database(m_nomeConexaoAnt, false);
}

void Tdm::CaptionForm(QObject *form)
{
    if (form)
        form->setProperty("windowTitle", funcoes::VersaoExe());
}

void Tdm::ConectaConexaoAnt()
{
    // Closing first means a reconnect replaces an earlier prior-year connection under the same
    // name.
    FechaConexao(m_nomeConexaoAnt);
    conecta(m_nomeConexaoAnt, ParametrosConexaoAnterior());
}

} // namespace lumedra::data
