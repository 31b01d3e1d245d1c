/*
 * Builds a throwaway installation under a temporary directory: a program directory holding
 * VELK.INI, a base directory VELK_8, and for each year a database ARQ<ano>/VELK<ano>.FDB. The
 * constructor creates both directories, points the program at its program directory through ativa,
 * writes the year, an empty Servidor and the base path, and may create the year's database.
 * usaServidor and permiteServidor later adapt the same tree for use through a database server.
 */
#include "InstalacaoTeste.h"

#include "ArquivoIni.h"
#include "Erro.h"
#include "Esquema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace lumedra::teste {

InstalacaoTeste::InstalacaoTeste(const QString &ano, bool criaBanco) : m_ano(ano)
{
    // Checked before any path is derived from the directory.
    if (!m_dir.isValid())
        throw Erro(QStringLiteral("Não foi possível criar o diretório temporário de teste."));
    QDir().mkpath(diretorioPrograma());
    QDir().mkpath(caminhoBase());
    ativa();
    escreveIni(QStringLiteral("ano"), ano);
    escreveIni(QStringLiteral("Servidor"), QString());
    escreveIni(QStringLiteral("Caminho_Base_Dados"), caminhoBase());
    if (criaBanco)
        this->criaBanco(ano);
}

QString InstalacaoTeste::raiz() const
{
    return m_dir.path() + u'/';
}

QString InstalacaoTeste::diretorioPrograma() const
{
    return raiz() + QStringLiteral("programa/");
}

QString InstalacaoTeste::caminhoIni() const
{
    return diretorioPrograma() + QStringLiteral("VELK.INI");
}

QString InstalacaoTeste::caminhoBase() const
{
    return raiz() + QStringLiteral("VELK_8/");
}

QString InstalacaoTeste::caminhoBanco(const QString &ano) const
{
    // An empty ano falls back to the installation's year: with m_ano "2021" this gives
    // <raiz>VELK_8/ARQ2021/VELK2021.FDB.
    const QString a = ano.isEmpty() ? m_ano : ano;
    return caminhoBase() + QStringLiteral("ARQ") + a + QStringLiteral("/VELK") + a + QStringLiteral(".FDB");
}

void InstalacaoTeste::escreveIni(const QString &chave, const QString &valor, const QString &secao)
{
    data::ArquivoIni(caminhoIni()).escreve(secao, chave, valor);
}

QString InstalacaoTeste::criaBanco(const QString &ano)
{
    const QString caminho = caminhoBanco(ano);
    // The constructor does not create ARQ<ano>, so it is made here before the schema writes the
    // file.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    data::Esquema::CriaBancoDados(caminho);
    return caminho;
}

void InstalacaoTeste::permiteServidor() const
{
    const auto todos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const auto exec = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The root is set on its own because the iterator yields only the entries beneath it;
    // directories also get execute bits so other users can enter them, while files get only read
    // and write.
    QFile::setPermissions(m_dir.path(), todos | exec);
    QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile::setPermissions(p, it.fileInfo().isDir() ? todos | exec : todos);
    }
}

void InstalacaoTeste::usaServidor(const QString &host)
{
    escreveIni(QStringLiteral("Servidor"), host);
    escreveIni(QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
    escreveIni(QStringLiteral("Diretorio_Servidor"), caminhoBase());
}

void InstalacaoTeste::ativa() const
{
    data::DefineDiretorioPrograma(diretorioPrograma());
}

} // namespace lumedra::teste
