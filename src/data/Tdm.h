#pragma once
// The program's main data module: the connection to the current exercise's database, the registry
// object over it, the Quadro 2 parameter and the user values handed over by the suite's main module.

#include "Conexoes.h"
#include "TCadCli.h"
#include "TabelaLinhas.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace lumedra::data {

// Handed over by the suite's main module when it starts the program.
struct ValoresUsuario
{
    QString codigo;
    QString login;
    QString usuario;
    QString numeroBanco; // the entity's database inside a multi-entity file; blank: none
};

class Tdm
{
    // Created first and kept to the end. Throws BaseNaoEncontrada when the database does not open,
    // lumedra::Erro when the handed-over database number is not an integer.
public:
    explicit Tdm(const ValoresUsuario &v = {});
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    QSqlDatabase Conexao() const;
    QString nomeConexao() const { return m_nomeConexao; }
    TCadCli *CADCLI() const { return m_cadcli.get(); }

    // The prior year's connection: configured as ParametrosConexaoAnterior() says when it connects.
    // Nothing in the program opens it; ConectaConexaoAnt() does, throwing BaseNaoEncontrada.
    QSqlDatabase ConexaoAnt() const;
    void ConectaConexaoAnt();

    QString getVELK_Codigo() const { return m_valores.codigo; }
    QString getVELK_Login() const { return m_valores.login; }
    QString getVELK_Usuario() const { return m_valores.usuario; }
    QString getVELK_Empresa() const { return {}; }

    QString TIPOQ2; // "O" or "C", set by each period window from [LUMEDRA] QUADRO2

    // The signature document of the desktop program: loaded and filtered by each report's lookup
    // (VerificaAssinatura), edited by the signature configuration, which closes it (no fields) when
    // it goes so that the next lookup reads the document again.
    dataset::TabelaLinhas CdsAssinatura{QStringLiteral("CdsAssinatura")};

    // Sets the caption of a window (any object with a windowTitle property) to the version text.
    static void CaptionForm(QObject *form);

private:
    QString m_nomeConexao;
    QString m_nomeConexaoAnt;
    ValoresUsuario m_valores;
    std::unique_ptr<TCadCli> m_cadcli;
};

} // namespace lumedra::data
