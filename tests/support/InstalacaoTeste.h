#pragma once
// A throw-away installation of the suite for tests: a temporary program directory with its VELK.INI
// (local mode, one exercise year) and, when asked, that year's database where the path codes put it.

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

namespace lumedra::teste {

class InstalacaoTeste
{
    // Makes its program directory the current one (DefineDiretorioPrograma), so every VELK.INI
    // reader of the core sees it. Throws lumedra::Erro when the database cannot be created.
public:
    explicit InstalacaoTeste(const QString &ano = QStringLiteral("2021"), bool criaBanco = true);

    bool valida() const { return m_dir.isValid(); }
    QString raiz() const;              // the temporary directory, with a trailing "/"
    QString diretorioPrograma() const; // where VELK.INI is, with a trailing "/"
    QString caminhoIni() const;
    QString caminhoBase() const; // Caminho_Base_Dados: raiz() + "VELK_8/"
    QString ano() const { return m_ano; }
    // The local file of "VELK" + ano + ".FDB" under ARQ + ano (default: the installation's year).
    QString caminhoBanco(const QString &ano = {}) const;

    void escreveIni(const QString &chave, const QString &valor,
                    const QString &secao = QStringLiteral("VELK"));
    // Creates the year's database with the suite's schema; returns its local path.
    QString criaBanco(const QString &ano = {});
    // Opens the root, the folders and the database files to the server's own user (firebird).
    void permiteServidor() const;
    // Switches VELK.INI to server mode: Servidor = host, paths as the server sees them (LINUX).
    void usaServidor(const QString &host);
    // Makes this installation's program directory the current one again.
    void ativa() const;

private:
    QTemporaryDir m_dir;
    QString m_ano;
};

} // namespace lumedra::teste
