// The document store over XMLFORFILES: storing under a key in one transaction, reading back, and
// the one-time import of a document's old file from the year's folder.

#include "DocumentosXml.h"

#include "CaminhoSistema.h"
#include "Conexoes.h"
#include "Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace lumedra::data {

namespace {

constexpr int TamanhoChave = 100; // XMLFORFILES.NOMEARQUIVO

QString nomeDoArquivo(const QString &arquivo)
{
    const qsizetype barra = qMax(arquivo.lastIndexOf(u'\\'), arquivo.lastIndexOf(u'/'));
    return arquivo.mid(barra + 1);
}

// Stores the bytes under the key. A transaction already open on the connection belongs to its
// owner, who commits or rolls it back; otherwise the store has one of its own, so a failure leaves
// the previous document as it was and is reported, never passed over.
void gravaChave(const QSqlDatabase &db, const QString &chave, const QByteArray &conteudo)
{
    QSqlDatabase conexao = db;
    const bool propria = conexao.transaction();
    try {
        ExecutaSql(conexao,
                   u"UPDATE OR INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?) "
                   "MATCHING (NOMEARQUIVO)"_s,
                   {chave, conteudo});
    } catch (const Erro &e) {
        if (propria)
            conexao.rollback();
        throw Erro(
            u"Não foi possível gravar o documento %1 no banco de dados: %2"_s.arg(chave, e.mensagem()));
    }
    if (propria && !conexao.commit()) {
        const QString motivo = conexao.lastError().text().trimmed();
        conexao.rollback();
        throw Erro(u"Não foi possível gravar o documento %1 no banco de dados: %2"_s.arg(chave, motivo));
    }
}

// The stored row of the key, if any: true with its bytes.
bool leChave(const QSqlDatabase &db, const QString &chave, QByteArray *conteudo)
{
    QSqlQuery q =
        ExecutaSql(db, u"SELECT NOMEARQUIVO, ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = ?"_s, {chave});
    if (!q.next() || q.value(0).toString().isEmpty())
        return false;
    if (conteudo)
        *conteudo = q.value(1).toByteArray();
    return true;
}

// Moves a file left at the path out of the way, so that it cannot later replace what is stored.
void renomeiaSobra(const QString &nativo)
{
    const QString destino = NomeImportado(nativo);
    if (!QFile::rename(nativo, destino))
        throw Erro(u"O arquivo %1 foi importado para o banco de dados, mas não pôde ser renomeado para %2; "
                   "renomeie-o ou remova-o para que não seja importado de novo."_s.arg(
                       QDir::toNativeSeparators(nativo), QDir::toNativeSeparators(destino)));
}

// The file lying at the document's path. The suite's folders come from systems whose file names
// ignore case, so a name differing only in case is the same document's file.
QString arquivoSobra(const QString &arquivo)
{
    const QString nativo = CaminhoNativo(arquivo);
    if (QFileInfo(nativo).isFile())
        return nativo;
    const QFileInfo info(nativo);
    const QString nome = info.fileName();
    if (nome.isEmpty() || !info.dir().exists())
        return {};
    const QStringList nomes = info.dir().entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return info.dir().filePath(n);
    return {};
}

// A file still lying at the document's path: stored under the key, then renamed.
void importaSobra(const QSqlDatabase &db, const QString &arquivo, const QString &chave)
{
    const QString nativo = arquivoSobra(arquivo);
    if (nativo.isEmpty())
        return;
    QFile f(nativo);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(u"Não foi possível ler o arquivo %1: %2"_s.arg(QDir::toNativeSeparators(nativo),
                                                                  f.errorString()));
    const QByteArray conteudo = f.readAll();
    f.close();
    gravaChave(db, chave, conteudo);
    renomeiaSobra(nativo);
}

} // namespace

QString ChaveDocumento(const QString &arquivo)
{
    const QString chave = nomeDoArquivo(arquivo).toUpper();
    if (chave.trimmed().isEmpty())
        throw Erro(u"O caminho \"%1\" não tem nome de arquivo."_s.arg(arquivo));
    if (chave.size() > TamanhoChave)
        throw Erro(u"O nome do documento %1 passa de %2 caracteres."_s.arg(chave).arg(TamanhoChave));
    return chave;
}

QString NomeImportado(const QString &arquivoNativo)
{
    const QFileInfo info(arquivoNativo);
    const QDir dir = info.dir();
    QString nome = u"_IMPORTADO_"_s + info.fileName();
    for (int n = 2; QFileInfo::exists(dir.filePath(nome)); ++n)
        nome = u"_IMPORTADO_%1_"_s.arg(n) + info.fileName();
    return dir.filePath(nome);
}

void SAVE_XML_DB(const QSqlDatabase &db, const dataset::TabelaLinhas &cds, const QString &arquivo)
{
    if (cds.quantidadeTotal() < 1)
        return;
    const QString chave = ChaveDocumento(arquivo);
    gravaChave(db, chave, dataset::EscrevePacoteXml(cds));
    const QString nativo = arquivoSobra(arquivo);
    if (!nativo.isEmpty())
        renomeiaSobra(nativo);
}

bool LOAD_XML_DB(const QSqlDatabase &db, dataset::TabelaLinhas &cds, const QString &arquivo)
{
    const QString chave = ChaveDocumento(arquivo);
    importaSobra(db, arquivo, chave);
    QByteArray conteudo;
    if (!leChave(db, chave, &conteudo))
        return false;
    dataset::LePacoteXml(conteudo, cds);
    return true;
}

bool XML_DB_EXISTE(const QSqlDatabase &db, const QString &arquivo)
{
    const QString chave = ChaveDocumento(arquivo);
    importaSobra(db, arquivo, chave);
    return leChave(db, chave, nullptr);
}

} // namespace lumedra::data
