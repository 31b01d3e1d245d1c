#include "ArquivoSaida.h"

#include "Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumedra::data {

namespace {

std::mutex g_travaTemporarios;
std::vector<std::string> g_temporarios;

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
    return QString::fromLocal8Bit(std::strerror(erro));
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

} // namespace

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

void RemoveTemporariosETrava()
{
    g_travaTemporarios.lock(); // kept: the process ends before any output is renamed
    for (const std::string &c : g_temporarios) {
        std::error_code ignorado;
        std::filesystem::remove_all(c, ignorado);
    }
    g_temporarios.clear();
}

ArquivoSaida::ArquivoSaida(const QString &caminho) : m_caminho(caminho)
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
            m_final = arquivo.exists() ? arquivo.canonicalFilePath() : arquivo.absoluteFilePath();
            const QFileInfo final(m_final);
            if (!final.absoluteDir().exists())
                falha(QStringLiteral("o diretório não existe"));
            const QString modelo =
                final.absolutePath() + QStringLiteral("/.") + final.fileName() + QStringLiteral(".XXXXXX");
            QByteArray temporario = QFile::encodeName(modelo);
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
            ::fchmod(m_fd, arquivo.exists() ? (info.st_mode & 07777) : modoNovoArquivo());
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
    if (!m_temporario.isEmpty()) {
        const QByteArray temporario = QFile::encodeName(m_temporario);
        int erro = 0;
        {
            const std::lock_guard trava(g_travaTemporarios);
            if (::rename(temporario.constData(), QFile::encodeName(m_final).constData()) != 0)
                erro = errno;
            else
                esqueceSemTrava(temporario.toStdString());
        }
        if (erro != 0)
            falha(textoErrno(erro));
        m_temporario.clear();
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
    ArquivoSaida arquivo(caminho);
    arquivo.abre();
    arquivo.write(conteudo);
    arquivo.conclui();
}

void PreparaInterrupcao()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    // Blocked here, inherited by every thread started later: only the waiting thread receives them.
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    std::thread([sinais] {
        int sinal = 0;
        while (sigwait(&sinais, &sinal) != 0) {
        }
        // The statement in progress is abandoned with the process; what it was writing goes first.
        RemoveTemporariosETrava();
        static const char texto[] = "Interrompido.\n";
        (void)!::write(STDERR_FILENO, texto, sizeof texto - 1);
        ::_exit(128 + sinal);
    }).detach();
}

} // namespace lumedra::data
