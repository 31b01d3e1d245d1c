#pragma once
// One output file of the program (PDF, JSON, CSV, ...), written completely or not at all: a regular
// file goes through a temporary name in its folder and is renamed at the end; a device, a FIFO and
// standard output ("-", "/dev/stdout") are written directly. Every write error is caught. An output
// never replaces the installation's databases, its VELK.INI or any Firebird database file, and an
// existing file only when it is plainly an earlier output of the same kind.

#include <QIODevice>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace lumedra::data {

// What an output holds, which decides the existing files it may replace: a PDF one that begins as a
// PDF does, a workbook a ZIP file, a JSON or CSV a text (no NUL byte). Anything else (a database's
// delta or shadow file, a binary of unknown kind) is kept.
enum class TipoSaida
{
    Texto,
    Pdf,
    Planilha,
    Png
};

// The kind of a content about to be written: by its first bytes, as the check of an existing file reads them.
TipoSaida TipoDoConteudo(const QByteArray &conteudo);

// One output a command will write.
struct DestinoSaida
{
    QString caminho;
    TipoSaida tipo = TipoSaida::Texto;
};

class ArquivoSaida : public QIODevice
{
    // A sequential device for writers that want a QIODevice (QPdfWriter). The first failed write
    // is kept and fails every later one; conclui() reports it. Destroyed without conclui(), or
    // after a failure, it leaves no file behind (the temporary is removed).
public:
    // "-" and "/dev/stdout" mean standard output.
    ArquivoSaida(const QString &caminho, TipoSaida tipo);
    ~ArquivoSaida() override;

    // Throws lumedra::Erro naming the file when it cannot be created, when it is one that no output
    // may replace (MotivoSaidaProibida, for this kind) or when the user could not write the existing file
    // ("permissão negada": replacing it through its folder would change its owner and mode). The temporary
    // name
    // (".lumedra-PID-name.XXXXXX", shortened to the folder's name limit) is held locked while written;
    // such files of runs that were killed are removed first.
    void abre();
    // Flushes, syncs and closes; renames the temporary over the final name. Throws lumedra::Erro
    // naming the file on any error, after removing the temporary.
    void conclui();
    // conclui() in two steps, for a set of files that appear together: fecha() flushes, syncs and
    // closes (the temporary stays); the set's names are then given by GravaConjuntoSaida.
    void fecha();

    bool isSequential() const override { return true; }
    // The path as the user gave it, for messages.
    QString nome() const { return m_caminho; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *dados, qint64 tamanho) override;

private:
    [[noreturn]] void falha(const QString &motivo);
    void descarta();
    friend void GravaConjuntoSaida(const std::vector<std::pair<QString, QByteArray>> &arquivos);

    QString m_caminho;
    TipoSaida m_tipo;
    QString m_final;      // the regular file the temporary becomes
    QString m_temporario; // empty when written directly
    int m_fd = -1;
    bool m_proprio = false; // the descriptor is ours to close (standard output is not)
    int m_erro = 0;         // errno of the first failed write
    qint64 m_gravados = 0;
    qint64 m_limite = -1; // LUMEDRA_TESTE_LIMITE_GRAVACAO: a full disk where no small one can be mounted
};

// Writes the whole content to the file as ArquivoSaida does, of the kind TipoDoConteudo tells. Throws
// lumedra::Erro naming the file.
void GravaArquivoSaida(const QString &caminho, const QByteArray &conteudo);

// Files that belong together (the tables of one statement), written so that a failed run leaves the
// earlier set or none of it, never a mix of two runs: every file is written to its temporary first,
// and only when all are complete are they renamed, together as far as an interrupting signal is
// concerned. A rename that fails part-way (the disk gone) removes the whole set. Throws lumedra::Erro.
void GravaConjuntoSaida(const std::vector<std::pair<QString, QByteArray>> &arquivos);

// Why no output of kind `tipo` may go to `caminho`, or empty when it may: it is a database of the
// installation (a year's VELK<ano>.FDB in the ARQ<ano> folders under the database folder, also the one
// a server-mode workstation sees), its VELK.INI (any file of that name in its folder, whatever the
// case), a Firebird database anywhere (known by its first page), or an existing file that is not
// plainly an earlier output of the same kind. Compared by the file itself: a symbolic link, ".." or
// another hard link to one of them is refused alike. Standard output, devices and FIFOs are never
// refused here.
QString MotivoSaidaProibida(const QString &caminho, TipoSaida tipo);

// The outputs one command is about to write, checked before any work: none may be nameless or
// refused by MotivoSaidaProibida, no existing file may be one the user could not write ("permissão
// negada"), no file may be named twice (through a link or another name included) and at most one
// may go to standard output. Returns the message to show, or empty when every output may be written.
QString ConfereSaidas(const QList<DestinoSaida> &saidas);

// True when the file begins with a Firebird database's header page.
bool EhBancoFirebird(const QString &caminho);

// Temporary files and folders the program is writing, removed at once by RemoveTemporarios() when an
// interrupting signal ends the run. Registering and removing hold one lock, so a rename in progress
// finishes before the cleanup (or does not start).
void RegistraTemporario(const QString &caminho);
void EsqueceTemporario(const QString &caminho);
// Renames a registered temporary file or folder to its final name and forgets it, in one step as
// far as an interrupting signal is concerned: the signal finds either the temporary (and removes it)
// or the final name (and leaves it). Returns 0, or the errno of the failed rename.
int RenomeiaTemporario(const QString &temporario, const QString &final);
// Removes every registered file and folder; keeps the lock so no output is renamed afterwards.
void RemoveTemporariosETrava();
// A private folder for a run's work files, "lumedra-PID-XXXXXX" in the system's temporary folder,
// created and registered in one step (an interrupting signal removes it); RemovePastaTemporaria
// removes and forgets it. Throws lumedra::Erro when it cannot be created.
QString CriaPastaTemporaria();
void RemovePastaTemporaria(const QString &caminho);

// Holds an interrupting signal back while it lives: a commit made under it is either done before the
// signal is acted upon, or not started. Keep it short (the signal waits for it), and register no
// temporary file under it.
class TravaInterrupcao
{
public:
    TravaInterrupcao();
    ~TravaInterrupcao();
    TravaInterrupcao(const TravaInterrupcao &) = delete;
    TravaInterrupcao &operator=(const TravaInterrupcao &) = delete;
};

// The run's work is done and kept (its transaction committed): from now on an interrupting signal
// ends the run as done, status 0, after writing `saida` (what the run was about to print) to standard
// output. Call it under the TravaInterrupcao of the commit.
void ConcluiAntesDaInterrupcao(const QByteArray &saida);
// Writes that output now, once: a signal arriving later ends the run with status 0 and writes nothing
// more. Throws lumedra::Erro when standard output cannot be written.
void EscreveConclusao();

// From here on SIGINT, SIGTERM and SIGHUP (the terminal closed) end the program at once, in any
// thread: the outputs being written and the registered temporary folders are removed, "Interrompido."
// goes to standard error and the status is 128 + the signal (130, 143, 129). A file-size limit
// (SIGXFSZ) no longer kills: the write fails and is reported as any failed write (status 1), as does
// a FIFO output whose reader has gone. Standard output whose reader has gone (SIGPIPE) ends the run as
// that signal would, status 141 and no word, with the outputs being written removed. Call first thing in
// main, before any thread starts, so that no library's own handler (the database client installs some, which
// would swallow them) ever sees these signals. The database writes of both programs are transactions, so
// ending at once leaves nothing half done.
void PreparaInterrupcao();

} // namespace lumedra::data
