#pragma once
// One output file of the program (PDF, JSON, CSV, ...), written completely or not at all: a regular
// file goes through a temporary name in its folder and is renamed at the end; a device, a FIFO and
// standard output ("-", "/dev/stdout") are written directly. Every write error is caught.

#include <QIODevice>
#include <QString>

namespace lumedra::data {

class ArquivoSaida : public QIODevice
{
    // A sequential device for writers that want a QIODevice (QPdfWriter). The first failed write
    // is kept and fails every later one; conclui() reports it. Destroyed without conclui(), or
    // after a failure, it leaves no file behind (the temporary is removed).
public:
    // "-" and "/dev/stdout" mean standard output.
    explicit ArquivoSaida(const QString &caminho);
    ~ArquivoSaida() override;

    // Throws lumedra::Erro naming the file when it cannot be created.
    void abre();
    // Flushes, syncs and closes; renames the temporary over the final name. Throws lumedra::Erro
    // naming the file on any error, after removing the temporary.
    void conclui();

    bool isSequential() const override { return true; }
    // The path as the user gave it, for messages.
    QString nome() const { return m_caminho; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *dados, qint64 tamanho) override;

private:
    [[noreturn]] void falha(const QString &motivo);
    void descarta();

    QString m_caminho;
    QString m_final;      // the regular file the temporary becomes
    QString m_temporario; // empty when written directly
    int m_fd = -1;
    bool m_proprio = false; // the descriptor is ours to close (standard output is not)
    int m_erro = 0;         // errno of the first failed write
    qint64 m_gravados = 0;
    qint64 m_limite = -1; // LUMEDRA_TESTE_LIMITE_GRAVACAO: a full disk where no small one can be mounted
};

// Writes the whole content to the file as ArquivoSaida does. Throws lumedra::Erro naming the file.
void GravaArquivoSaida(const QString &caminho, const QByteArray &conteudo);

// Temporary files and folders the program is writing, removed at once by RemoveTemporarios() when an
// interrupting signal ends the run. Registering and removing hold one lock, so a rename in progress
// finishes before the cleanup (or does not start).
void RegistraTemporario(const QString &caminho);
void EsqueceTemporario(const QString &caminho);
// Removes every registered file and folder; keeps the lock so no output is renamed afterwards.
void RemoveTemporariosETrava();

// From here on SIGINT and SIGTERM end the program at once, in any thread: the outputs being written
// and the registered temporary folders are removed, "Interrompido." goes to standard error and the
// status is 130 or 143. Call first thing in main, before any thread starts, so that no library's own
// handler (the database client installs some, which would swallow them) ever sees these signals.
// The database writes of both programs are transactions, so ending at once leaves nothing half done.
void PreparaInterrupcao();

} // namespace lumedra::data
