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

#include <optional>

using namespace Qt::StringLiterals;

namespace lumedra::data {

namespace {

constexpr int TamanhoChave = 100; // XMLFORFILES.NOMEARQUIVO
// A settings document holds a few rows: a leftover file larger than this is not one, and is not read.
constexpr qint64 TamanhoMaximoSobra = 16 * 1024 * 1024;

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
    const QString acao = u"Não foi possível gravar o documento %1 no banco de dados"_s.arg(chave);
    const bool propria = conexao.transaction();
    try {
        ExecutaSql(conexao,
                   u"UPDATE OR INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?) "
                   "MATCHING (NOMEARQUIVO)"_s,
                   {chave, conteudo});
    } catch (const ErroBanco &e) {
        if (propria)
            conexao.rollback();
        throw e.comAcao(acao); // the cause (a read-only database, say) stays known to the caller
    }
    if (propria && !conexao.commit()) {
        const ErroBanco erro = ErroBanco::de(conexao.lastError(), {}, acao);
        conexao.rollback();
        throw erro;
    }
}

// The stored row of the key, if any: true with its bytes.
bool leChave(const QSqlDatabase &db, const QString &chave, QByteArray *conteudo)
{
    QSqlQuery q =
        ExecutaSql(db, u"SELECT NOMEARQUIVO, ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = ?"_s, {chave});
    if (!ProximaLinha(q, u"Erro ao ler o documento %1 (XMLFORFILES)"_s.arg(chave)) ||
        q.value(0).toString().isEmpty())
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

// Whatever lies at the document's path, folders aside. The suite's folders come from systems whose
// file names ignore case, so a name differing only in case is the same document's file.
QString arquivoSobra(const QString &arquivo)
{
    const QString nativo = CaminhoNativo(arquivo);
    const QFileInfo info(nativo);
    if (info.exists() && !info.isDir())
        return nativo;
    const QString nome = info.fileName();
    if (nome.isEmpty() || !info.dir().exists())
        return {};
    // Devices, FIFOs and links to them too: the import refuses them by name.
    const QStringList nomes = info.dir().entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString &n : nomes)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return info.dir().filePath(n);
    return {};
}

void avisa(const AvisoDocumento &aviso, const QString &texto)
{
    if (aviso)
        aviso(texto);
}

// Why the leftover's bytes are not a document to store over the current one; empty when they are.
// A file that reads as nothing would otherwise replace a good document and then be renamed away.
QString motivoRecusa(const QByteArray &conteudo, const ValidaDocumento &valida)
{
    if (conteudo.trimmed().isEmpty())
        return u"o arquivo está vazio"_s;
    dataset::TabelaLinhas tabela;
    try {
        dataset::LePacoteXml(conteudo, tabela);
    } catch (const Erro &e) {
        return e.mensagem();
    }
    if (tabela.quantidadeTotal() < 1)
        return u"o arquivo não tem nenhuma linha"_s;
    return valida ? valida(tabela) : QString();
}

// A file still lying at the document's path: stored under the key, then renamed. Only a regular
// file of a settings document's size is read: a link to a device (/dev/zero) or a FIFO would never
// end, and is left alone with a warning. On a read-only database (a closed year) the file cannot be
// stored: it is left where it is and its bytes are returned, so this run still uses it. A file that
// is not the document is neither stored nor renamed.
std::optional<QByteArray> importaSobra(const QSqlDatabase &db, const QString &arquivo, const QString &chave,
                                       const AvisoDocumento &aviso, const ValidaDocumento &valida)
{
    const QString nativo = arquivoSobra(arquivo);
    if (nativo.isEmpty())
        return std::nullopt;
    const QString nome = QDir::toNativeSeparators(nativo);
    if (!QFileInfo(nativo).isFile()) {
        avisa(aviso, u"Aviso: %1 não é um arquivo comum (um dispositivo, uma ligação para um?) e não foi "
                     "importado como o documento %2."_s.arg(nome, chave));
        return std::nullopt;
    }
    QFile f(nativo);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(u"Não foi possível ler o arquivo %1: %2"_s.arg(nome, f.errorString()));
    const QByteArray conteudo = f.read(TamanhoMaximoSobra + 1);
    if (f.error() != QFileDevice::NoError)
        throw Erro(u"Não foi possível ler o arquivo %1: %2"_s.arg(nome, f.errorString()));
    f.close();
    if (conteudo.size() > TamanhoMaximoSobra) {
        avisa(aviso, u"Aviso: o arquivo %1 passa de %2 MiB, grande demais para o documento %3, e não foi "
                     "importado."_s.arg(nome)
                         .arg(TamanhoMaximoSobra / (1024 * 1024))
                         .arg(chave));
        return std::nullopt;
    }
    if (const QString motivo = motivoRecusa(conteudo, valida); !motivo.isEmpty()) {
        avisa(aviso, u"Aviso: o arquivo %1 não foi importado como o documento %2: %3. O arquivo ficou onde "
                     "está; corrija-o ou remova-o."_s.arg(nome, chave, motivo));
        return std::nullopt;
    }
    try {
        gravaChave(db, chave, conteudo);
    } catch (const ErroBanco &e) {
        if (e.causa() != CausaBanco::SomenteLeitura)
            throw;
        avisa(aviso, u"Aviso: a base de dados é somente leitura; o documento %1 foi lido do arquivo %2, "
                     "que não pôde ser importado e ficou onde está."_s.arg(chave, nome));
        return conteudo;
    }
    renomeiaSobra(nativo);
    return std::nullopt;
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

bool LOAD_XML_DB(const QSqlDatabase &db, dataset::TabelaLinhas &cds, const QString &arquivo,
                 const AvisoDocumento &aviso, const ValidaDocumento &valida)
{
    const QString chave = ChaveDocumento(arquivo);
    std::optional<QByteArray> conteudo = importaSobra(db, arquivo, chave, aviso, valida);
    if (!conteudo) {
        conteudo.emplace();
        if (!leChave(db, chave, &*conteudo))
            return false;
    }
    dataset::LePacoteXml(*conteudo, cds);
    return true;
}

bool XML_DB_EXISTE(const QSqlDatabase &db, const QString &arquivo, const AvisoDocumento &aviso,
                   const ValidaDocumento &valida)
{
    const QString chave = ChaveDocumento(arquivo);
    return importaSobra(db, arquivo, chave, aviso, valida) || leChave(db, chave, nullptr);
}

} // namespace lumedra::data
