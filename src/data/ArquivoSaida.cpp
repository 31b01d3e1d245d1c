#include "ArquivoSaida.h"

#include "ArquivoIni.h"
#include "CaminhoSistema.h"
#include "Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <climits>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumedra::data {

namespace {

std::mutex g_travaTemporarios;
std::vector<std::string> g_temporarios;

// The result of a run whose work is already kept, for a signal that comes after it.
std::mutex g_travaConclusao;
bool g_concluido = false;
QByteArray g_saidaConclusao;

void registraSemTrava(const std::string &caminho)
{
    g_temporarios.push_back(caminho);
}

void esqueceSemTrava(const std::string &caminho)
{
    std::erase(g_temporarios, caminho);
}

QString textoErrno(int erro)
{
    // The system's text for a file-size limit ("File too large") does not say which limit.
    if (erro == EFBIG)
        return QStringLiteral("o arquivo passou do tamanho máximo permitido a este processo (ulimit -f)");
    if (erro == EPIPE)
        return QStringLiteral("quem lia o canal o fechou antes do fim");
    return QString::fromLocal8Bit(std::strerror(erro));
}

// Standard output whose reader has gone: the run ends as SIGPIPE would end it (the usual end of a
// command whose reader stopped, as `| head` does), after removing what it was writing.
[[noreturn]] void terminaPorLeitorAusente()
{
    RemoveTemporariosETrava();
    ::_exit(128 + SIGPIPE);
}

bool saidaPadrao(const QString &caminho)
{
    return caminho == u"-" || caminho == u"/dev/stdout" || caminho == u"/dev/fd/1" ||
           caminho == u"/proc/self/fd/1";
}

// Permissions a newly created file would get (0666 less the umask); an existing file keeps its own.
mode_t modoNovoArquivo()
{
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return 0666 & ~mascara;
}

// A file as the system knows it: an existing one by device and inode (a symbolic link, "..", another
// hard link all lead to the same), one still to be created by its folder's canonical path and name.
struct Identidade
{
    QString caminho;
    bool existe = false;
    bool regular = false;
    dev_t dispositivo = 0;
    ino_t inode = 0;

    bool mesmoArquivo(const Identidade &outra) const
    {
        if (existe && outra.existe)
            return dispositivo == outra.dispositivo && inode == outra.inode;
        return caminho == outra.caminho;
    }
};

Identidade identidade(const QString &caminho)
{
    Identidade id;
    const QFileInfo arquivo(caminho);
    struct stat info
    {};
    if (::stat(QFile::encodeName(caminho).constData(), &info) == 0) {
        id.existe = true;
        id.regular = S_ISREG(info.st_mode);
        id.dispositivo = info.st_dev;
        id.inode = info.st_ino;
        id.caminho = arquivo.canonicalFilePath();
        return id;
    }
    const QFileInfo limpo(QDir::cleanPath(arquivo.absoluteFilePath()));
    const QString pasta = QFileInfo(limpo.absolutePath()).canonicalFilePath();
    id.caminho = (pasta.isEmpty() ? limpo.absolutePath() : pasta) + u'/' + limpo.fileName();
    return id;
}

// The same name in the same folder, whatever the letter case: a copy from Windows keeps the name's case,
// and a program that looks for the file in either case would read the output in its place.
bool mesmoNomeNaPasta(const Identidade &alvo, const QString &arquivo, const QString &nome)
{
    const QFileInfo a(alvo.caminho);
    const QFileInfo b(arquivo);
    if (a.fileName().compare(nome, Qt::CaseInsensitive) != 0)
        return false;
    const QString pastaB = b.absoluteDir().canonicalPath();
    return !pastaB.isEmpty() && a.absoluteDir().canonicalPath() == pastaB;
}

// Why an existing regular file is not plainly an earlier output of this kind, or empty when it is. An
// empty file holds nothing to lose.
QString motivoConteudo(const QString &caminho, TipoSaida tipo)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("já existe e não pôde ser lido para saber o que é (%1)")
            .arg(arquivo.errorString());
    if (arquivo.size() == 0)
        return {};
    switch (tipo) {
    case TipoSaida::Pdf:
        if (arquivo.read(5) == "%PDF-")
            return {};
        return QStringLiteral("já existe e não é um PDF");
    case TipoSaida::Planilha:
        if (arquivo.read(4) == QByteArrayView("PK\x03\x04"))
            return {};
        return QStringLiteral("já existe e não é uma planilha XLSX");
    case TipoSaida::Png:
        if (arquivo.read(8) == QByteArrayView("\x89PNG\r\n\x1a\n"))
            return {};
        return QStringLiteral("já existe e não é uma imagem PNG");
    case TipoSaida::Texto:
        break;
    }
    // Read through: a binary file may begin as text.
    while (!arquivo.atEnd()) {
        const QByteArray bloco = arquivo.read(1 << 16);
        if (bloco.isEmpty() && arquivo.error() != QFileDevice::NoError)
            return QStringLiteral("já existe e não pôde ser lido para saber o que é (%1)")
                .arg(arquivo.errorString());
        if (bloco.contains('\0'))
            return QStringLiteral("já existe e não é um arquivo de texto (JSON ou CSV)");
        if (bloco.isEmpty())
            break;
    }
    return {};
}

// An existing file the user may not write: replacing it through its folder would change its owner and
// mode behind the permissions. Root writes anything, as every tool of its own does.
bool escritaNegada(const QString &caminho)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(caminho).constData(), W_OK, AT_EACCESS) != 0 &&
           errno == EACCES;
}

// The folders that hold the installation's ARQ<ano> folders, as this machine sees them: the database
// folder of local mode; in server mode the workstation's view of it and, when the server is this
// machine, the server's own path.
QStringList pastasDasBases()
{
    QStringList pastas;
    try {
        pastas << CaminhoNativo(CaminhoSistema(QStringLiteral("AP")));
        if (ModoServidor())
            pastas << CaminhoNativo(
                IniSistema().le(QStringLiteral("VELK"), QStringLiteral("Caminho_Base_Dados")));
    } catch (const Erro &) {
        // An unreadable VELK.INI names no folder; the header check still guards every database.
    }
    QStringList canonicas;
    for (const QString &p : std::as_const(pastas)) {
        const QString c = p.startsWith(u'/') ? QFileInfo(p).canonicalFilePath() : QString();
        if (!c.isEmpty() && !canonicas.contains(c))
            canonicas << c;
    }
    return canonicas;
}

// ARQ2021/VELK2021.FDB under one of the folders, whatever the case (copies from Windows), existing or not.
QString anoDaBase(const Identidade &alvo, const QStringList &pastas)
{
    static const QRegularExpression base(QStringLiteral("^VELK(\\d+)\\.FDB$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QFileInfo arquivo(alvo.caminho);
    const QRegularExpressionMatch m = base.match(arquivo.fileName());
    if (!m.hasMatch())
        return {};
    const QDir pasta = arquivo.dir();
    if (pasta.dirName().compare(QStringLiteral("ARQ") + m.captured(1), Qt::CaseInsensitive) != 0)
        return {};
    const QString acima = QFileInfo(QFileInfo(pasta.absolutePath()).absolutePath()).canonicalFilePath();
    return pastas.contains(acima) ? m.captured(1) : QString();
}

// Every year's database that exists under the folders, for a target that is another name of one.
std::vector<Identidade> basesExistentes(const QStringList &pastas)
{
    std::vector<Identidade> bases;
    for (const QString &p : pastas) {
        const QDir raiz(p);
        for (const QString &ano :
             raiz.entryList({QStringLiteral("ARQ*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir pasta(raiz.filePath(ano));
            for (const QString &nome : pasta.entryList({QStringLiteral("VELK*.FDB")}, QDir::Files))
                bases.push_back(identidade(pasta.filePath(nome)));
        }
    }
    return bases;
}

// A temporary output of a run that no longer exists: named with a PID that is gone and held by no lock.
// The lock guards what the PID cannot tell: a writer in another PID namespace sharing the folder.
void removeTemporariosAbandonados(const QString &pasta)
{
    static const QRegularExpression comPid(QStringLiteral("^\\.lumedra-(\\d+)-"));
    const QDir dir(pasta);
    for (const QString &nome : dir.entryList({QStringLiteral(".lumedra-*")}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = comPid.match(nome);
        if (!m.hasMatch())
            continue;
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        const QByteArray caminho = QFile::encodeName(dir.filePath(nome));
        const int fd = ::open(caminho.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(caminho.constData());
        ::close(fd);
    }
}

// ".lumedra-PID-name.XXXXXX" within the folder's limit for a name: a long name is cut, on a character.
QByteArray modeloTemporario(const QFileInfo &final)
{
    const QByteArray pasta = QFile::encodeName(final.absolutePath());
    long limite = ::pathconf(pasta.constData(), _PC_NAME_MAX);
    if (limite <= 0)
        limite = NAME_MAX;
    const QByteArray prefixo = ".lumedra-" + QByteArray::number(qint64(::getpid())) + '-';
    const QByteArray sufixo = ".XXXXXX";
    QString nome = final.fileName();
    while (!nome.isEmpty() && QFile::encodeName(nome).size() + prefixo.size() + sufixo.size() > limite) {
        nome.chop(1);
        if (!nome.isEmpty() && nome.back().isHighSurrogate())
            nome.chop(1);
    }
    return pasta + '/' + prefixo + QFile::encodeName(nome) + sufixo;
}

} // namespace

bool EhBancoFirebird(const QString &caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The header page starts with the page header (type 1 = header page, 16 bytes), then the page
    // size and the on-disk structure version, whose high bit marks Firebird's own versions.
    unsigned char cabecalho[20];
    ssize_t lidos = 0;
    struct stat info
    {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        do
            lidos = ::read(fd, cabecalho, sizeof cabecalho);
        while (lidos < 0 && errno == EINTR);
    }
    ::close(fd);
    if (lidos != ssize_t(sizeof cabecalho) || cabecalho[0] != 1)
        return false;
    const auto palavra = [&cabecalho](int i, bool little) {
        return little ? unsigned(cabecalho[i] | cabecalho[i + 1] << 8)
                      : unsigned(cabecalho[i] << 8 | cabecalho[i + 1]);
    };
    for (const bool little : {true, false}) {
        const unsigned pagina = palavra(16, little);
        const unsigned versao = palavra(18, little) & 0x7FFF;
        const bool tamanhoValido = pagina >= 1024 && pagina <= 65536 && (pagina & (pagina - 1)) == 0;
        if (tamanhoValido && versao >= 8 && versao <= 20)
            return true;
    }
    return false;
}

TipoSaida TipoDoConteudo(const QByteArray &conteudo)
{
    if (conteudo.startsWith("%PDF-"))
        return TipoSaida::Pdf;
    if (conteudo.startsWith(QByteArrayView("PK\x03\x04")))
        return TipoSaida::Planilha;
    if (conteudo.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n")))
        return TipoSaida::Png;
    return TipoSaida::Texto;
}

QString MotivoSaidaProibida(const QString &caminho, TipoSaida tipo)
{
    if (saidaPadrao(caminho))
        return {};
    const Identidade alvo = identidade(caminho);
    if (alvo.existe && !alvo.regular)
        return {};
    const QStringList pastas = pastasDasBases();
    const QString ano = anoDaBase(alvo, pastas);
    if (!ano.isEmpty())
        return QStringLiteral("é a base de dados do exercício de %1 da instalação").arg(ano);
    try {
        // As the databases: by the file itself, and by its name in its folder whatever the case (the
        // folder may hold "velk.ini" and a new "VELK.INI" would be read in its place).
        const QString ini = IniSistema().caminho();
        if (alvo.mesmoArquivo(identidade(ini)) || mesmoNomeNaPasta(alvo, ini, QFileInfo(ini).fileName()) ||
            mesmoNomeNaPasta(alvo, ini, QStringLiteral("VELK.INI")))
            return QStringLiteral("é o arquivo de configuração da instalação (VELK.INI)");
    } catch (const Erro &) {
        // No configuration file could be named: none to protect.
    }
    if (!alvo.existe)
        return {};
    for (const Identidade &base : basesExistentes(pastas)) {
        if (alvo.mesmoArquivo(base))
            return QStringLiteral("é a base de dados %1 da instalação")
                .arg(QDir::toNativeSeparators(base.caminho));
    }
    if (EhBancoFirebird(caminho))
        return QStringLiteral("é uma base de dados Firebird");
    return motivoConteudo(caminho, tipo);
}

QString ConfereSaidas(const QList<DestinoSaida> &saidas)
{
    std::vector<std::pair<QString, Identidade>> vistos;
    QString naSaidaPadrao;
    for (const auto &[caminho, tipo] : saidas) {
        if (caminho.isEmpty())
            return QStringLiteral("Saída recusada: nome de arquivo vazio; informe um arquivo (ou - para a "
                                  "saída padrão).");
        const QString nome = QDir::toNativeSeparators(caminho);
        const QString motivo = MotivoSaidaProibida(caminho, tipo);
        if (!motivo.isEmpty())
            return QStringLiteral("Saída recusada: %1 %2; escolha outro arquivo.").arg(nome, motivo);
        if (saidaPadrao(caminho)) {
            // Two documents in one stream: no reader could tell where one ends.
            if (!naSaidaPadrao.isEmpty())
                return QStringLiteral("Saída recusada: %1 e %2 vão ambos para a saída padrão; só uma saída "
                                      "pode ir para ela.")
                    .arg(naSaidaPadrao, nome);
            naSaidaPadrao = nome;
            continue;
        }
        const Identidade id = identidade(caminho);
        if (id.existe && !id.regular)
            continue; // a device or a FIFO takes whatever is written to it
        if (id.existe && escritaNegada(caminho))
            return QStringLiteral("Saída recusada: %1: permissão negada.").arg(nome);
        for (const auto &[anterior, outro] : vistos) {
            if (!id.mesmoArquivo(outro))
                continue;
            if (anterior == nome)
                return QStringLiteral("Saída recusada: %1 foi informado duas vezes.").arg(nome);
            return QStringLiteral("Saída recusada: %1 e %2 são o mesmo arquivo.").arg(anterior, nome);
        }
        vistos.emplace_back(nome, id);
    }
    return {};
}

void RegistraTemporario(const QString &caminho)
{
    const std::lock_guard trava(g_travaTemporarios);
    registraSemTrava(QFile::encodeName(caminho).toStdString());
}

void EsqueceTemporario(const QString &caminho)
{
    const std::lock_guard trava(g_travaTemporarios);
    esqueceSemTrava(QFile::encodeName(caminho).toStdString());
}

int RenomeiaTemporario(const QString &temporario, const QString &final)
{
    const std::string origem = QFile::encodeName(temporario).toStdString();
    const std::string destino = QFile::encodeName(final).toStdString();
    const std::lock_guard trava(g_travaTemporarios);
    if (::rename(origem.c_str(), destino.c_str()) != 0)
        return errno;
    esqueceSemTrava(origem);
    return 0;
}

QString CriaPastaTemporaria()
{
    QByteArray modelo = QFile::encodeName(QDir::tempPath()) + "/lumedra-" +
                        QByteArray::number(qint64(::getpid())) + "-XXXXXX";
    {
        const std::lock_guard trava(g_travaTemporarios);
        if (::mkdtemp(modelo.data()) != nullptr) {
            registraSemTrava(modelo.toStdString());
            return QFile::decodeName(modelo);
        }
    }
    throw Erro(QStringLiteral("Não foi possível criar uma pasta temporária em %1: %2")
                   .arg(QDir::toNativeSeparators(QDir::tempPath()), textoErrno(errno)));
}

void RemovePastaTemporaria(const QString &caminho)
{
    const std::string nativo = QFile::encodeName(caminho).toStdString();
    const std::lock_guard trava(g_travaTemporarios);
    std::error_code ignorado;
    std::filesystem::remove_all(nativo, ignorado);
    esqueceSemTrava(nativo);
}

void RemoveTemporariosETrava()
{
    g_travaTemporarios.lock(); // kept: the process ends before any output is renamed
    for (const std::string &c : g_temporarios) {
        std::error_code ignorado;
        std::filesystem::remove_all(c, ignorado);
    }
    g_temporarios.clear();
}

ArquivoSaida::ArquivoSaida(const QString &caminho, TipoSaida tipo) : m_caminho(caminho), m_tipo(tipo)
{
    bool ok = false;
    const qint64 limite = qEnvironmentVariableIntValue("LUMEDRA_TESTE_LIMITE_GRAVACAO", &ok);
    if (ok)
        m_limite = limite;
}

ArquivoSaida::~ArquivoSaida()
{
    descarta();
}

void ArquivoSaida::abre()
{
    if (m_caminho.isEmpty())
        falha(QStringLiteral("nome de arquivo vazio"));
    if (saidaPadrao(m_caminho)) {
        m_fd = STDOUT_FILENO;
    } else {
        const QByteArray nativo = QFile::encodeName(m_caminho);
        struct stat info
        {};
        if (::stat(nativo.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
            // A device or a FIFO: replacing it by a regular file would break whatever reads it.
            if (S_ISDIR(info.st_mode))
                falha(QStringLiteral("é um diretório"));
            do
                m_fd = ::open(nativo.constData(), O_WRONLY | O_CLOEXEC);
            while (m_fd < 0 && errno == EINTR);
            if (m_fd < 0)
                falha(textoErrno(errno));
            m_proprio = true;
        } else {
            const QFileInfo arquivo(m_caminho);
            // Through a symbolic link the file it points at is the one replaced, as an editor does.
            const bool existe = arquivo.exists();
            m_final = existe ? arquivo.canonicalFilePath() : arquivo.absoluteFilePath();
            const QString proibida = MotivoSaidaProibida(m_final, m_tipo);
            if (!proibida.isEmpty())
                falha(proibida);
            const QFileInfo final(m_final);
            if (!final.absoluteDir().exists())
                falha(QStringLiteral("o diretório não existe"));
            if (existe && escritaNegada(m_final))
                falha(QStringLiteral("permissão negada"));
            removeTemporariosAbandonados(final.absolutePath());
            QByteArray temporario = modeloTemporario(final);
            {
                const std::lock_guard trava(g_travaTemporarios);
                m_fd = ::mkostemp(temporario.data(), O_CLOEXEC);
                if (m_fd >= 0)
                    registraSemTrava(temporario.toStdString());
            }
            if (m_fd < 0)
                falha(textoErrno(errno));
            m_proprio = true;
            m_temporario = QFile::decodeName(temporario);
            ::flock(m_fd, LOCK_EX | LOCK_NB); // in use: a later run leaves it alone
            if (existe) {
                // The replaced file keeps its owner and group where the user may give them (root).
                (void)!::fchown(m_fd, info.st_uid, info.st_gid);
                ::fchmod(m_fd, info.st_mode & 07777);
            } else {
                ::fchmod(m_fd, modoNovoArquivo());
            }
        }
    }
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 ArquivoSaida::writeData(const char *dados, qint64 tamanho)
{
    if (m_erro != 0 || m_fd < 0)
        return -1;
    qint64 pedido = tamanho;
    if (m_limite >= 0 && m_gravados + tamanho > m_limite)
        pedido = m_limite - m_gravados;
    qint64 feito = 0;
    while (feito < pedido) {
        const ssize_t n = ::write(m_fd, dados + feito, size_t(pedido - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_erro = errno;
            if (m_erro == EPIPE && m_fd == STDOUT_FILENO)
                terminaPorLeitorAusente();
            break;
        }
        feito += n;
    }
    m_gravados += feito;
    if (m_erro == 0 && pedido < tamanho)
        m_erro = ENOSPC;
    if (m_erro != 0) {
        setErrorString(textoErrno(m_erro));
        return -1;
    }
    return tamanho;
}

void ArquivoSaida::conclui()
{
    fecha();
    if (!m_temporario.isEmpty()) {
        const int erro = RenomeiaTemporario(m_temporario, m_final);
        if (erro != 0)
            falha(textoErrno(erro));
        m_temporario.clear();
    }
}

void ArquivoSaida::fecha()
{
    if (m_fd < 0)
        falha(QStringLiteral("o arquivo não foi aberto"));
    if (m_erro != 0)
        falha(textoErrno(m_erro));
    if (m_proprio) {
        // A regular file reaches the disk before its name does; devices and FIFOs cannot be synced.
        if (!m_temporario.isEmpty() && ::fsync(m_fd) != 0)
            falha(textoErrno(errno));
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0)
            falha(textoErrno(errno));
    } else {
        m_fd = -1; // standard output stays open for whatever follows
    }
    QIODevice::close();
}

void ArquivoSaida::falha(const QString &motivo)
{
    descarta();
    const QString nome =
        m_caminho == u"-" ? QStringLiteral("a saída padrão") : QDir::toNativeSeparators(m_caminho);
    throw Erro(QStringLiteral("Não foi possível gravar %1: %2").arg(nome, motivo));
}

void ArquivoSaida::descarta()
{
    if (m_proprio && m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporario.isEmpty()) {
        const QByteArray temporario = QFile::encodeName(m_temporario);
        const std::lock_guard trava(g_travaTemporarios);
        ::unlink(temporario.constData());
        esqueceSemTrava(temporario.toStdString());
        m_temporario.clear();
    }
    if (isOpen())
        QIODevice::close();
}

void GravaArquivoSaida(const QString &caminho, const QByteArray &conteudo)
{
    ArquivoSaida arquivo(caminho, TipoDoConteudo(conteudo));
    arquivo.abre();
    arquivo.write(conteudo);
    arquivo.conclui();
}

void GravaConjuntoSaida(const std::vector<std::pair<QString, QByteArray>> &arquivos)
{
    std::vector<std::unique_ptr<ArquivoSaida>> prontos;
    for (const auto &[caminho, conteudo] : arquivos) {
        // A failure here destroys the ones already written: their temporaries go, the old set stays.
        prontos.push_back(std::make_unique<ArquivoSaida>(caminho, TipoDoConteudo(conteudo)));
        prontos.back()->abre();
        prontos.back()->write(conteudo);
        prontos.back()->fecha();
    }
    int erro = 0;
    QString falhou;
    {
        const std::lock_guard trava(g_travaTemporarios);
        for (const auto &a : prontos) {
            if (a->m_temporario.isEmpty())
                continue; // written directly (a device, a FIFO)
            const QByteArray temporario = QFile::encodeName(a->m_temporario);
            if (erro == 0 &&
                ::rename(temporario.constData(), QFile::encodeName(a->m_final).constData()) == 0) {
                esqueceSemTrava(temporario.toStdString());
                a->m_temporario.clear();
                continue;
            }
            if (erro == 0) {
                erro = errno;
                falhou = a->m_caminho;
            }
            // A mix of two runs is worse than none: the rest of the set goes too.
            ::unlink(QFile::encodeName(a->m_final).constData());
        }
        if (erro != 0) {
            for (const auto &a : prontos)
                if (a->m_temporario.isEmpty() && !a->m_final.isEmpty())
                    ::unlink(QFile::encodeName(a->m_final).constData());
        }
    }
    if (erro != 0)
        throw Erro(QStringLiteral("Não foi possível gravar %1: %2; nenhum arquivo do conjunto foi mantido.")
                       .arg(QDir::toNativeSeparators(falhou), textoErrno(erro)));
}

TravaInterrupcao::TravaInterrupcao()
{
    g_travaTemporarios.lock();
}

TravaInterrupcao::~TravaInterrupcao()
{
    g_travaTemporarios.unlock();
}

void ConcluiAntesDaInterrupcao(const QByteArray &saida)
{
    const std::lock_guard trava(g_travaConclusao);
    g_concluido = true;
    g_saidaConclusao = saida;
}

void EscreveConclusao()
{
    const std::lock_guard trava(g_travaConclusao);
    const QByteArray saida = std::exchange(g_saidaConclusao, {});
    GravaArquivoSaida(QStringLiteral("-"), saida);
}

void PreparaInterrupcao()
{
    // A file-size limit makes the write fail (EFBIG) instead of killing the run with nothing said; a
    // reader gone makes it fail with EPIPE, which the output ends as SIGPIPE would, outputs removed.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGHUP);
    // Blocked here, inherited by every thread started later: only the waiting thread receives them.
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    std::thread([sinais] {
        int sinal = 0;
        while (sigwait(&sinais, &sinal) != 0) {
        }
        // The statement in progress is abandoned with the process; what it was writing goes first.
        RemoveTemporariosETrava();
        {
            // Work already kept is reported as done, not as interrupted.
            const std::lock_guard trava(g_travaConclusao);
            if (g_concluido) {
                if (!g_saidaConclusao.isEmpty())
                    (void)!::write(STDOUT_FILENO, g_saidaConclusao.constData(),
                                   std::size_t(g_saidaConclusao.size()));
                ::_exit(0);
            }
        }
        static const char texto[] = "Interrompido.\n";
        (void)!::write(STDERR_FILENO, texto, sizeof texto - 1);
        ::_exit(128 + sinal);
    }).detach();
}

} // namespace lumedra::data
