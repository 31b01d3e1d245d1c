#pragma once
// The suite's INI files (VELK.INI): sections and keys matched without regard to case, a missing
// file read as all defaults, and a write that changes one key and keeps every other line as it was.

#include <QString>

namespace lumedra::data {

// Where the program and its VELK.INI live; defaults to QCoreApplication::applicationDirPath().
// The command line sets it from --ini: a VELK.INI file (its directory is taken) or a directory.
void DefineDiretorioPrograma(const QString &diretorio);
// Points the program at another installation (--ini): the file given, read exactly as named whatever
// its name, or the VELK.INI in the directory given. Returns false with the reason, naming the path,
// when there is no such file. Both the command line and the desktop program take --ini through this.
bool DefineInstalacao(const QString &ini, QString &erro);
// The program's directory, with a trailing "/".
QString DiretorioPrograma();
// The command line's --ini names one file, read exactly as named (whatever its name, no per-user
// copy); its directory becomes the program's directory. An empty path goes back to DiretorioIni.
void DefineArquivoIni(const QString &arquivo);

// The value of an environment variable; empty when it is not set.
QString LeVariavelAmbiente(const QString &nome);

// The directory (with a trailing separator) from which the file of that name is read: the
// program's directory, or the user's own copy under APPDATA when [VELK] TERMINAL_SERVICES is "S".
QString DiretorioIni(const QString &arquivo);

// Finds an existing file whatever the case of its name (the suite writes VELK.INI and Velk.ini
// for the same file); returns the path unchanged when no such file exists.
QString ResolveMaiusculas(const QString &caminho);

class ArquivoIni
{
    // One INI file. Every read opens the file and closes it again: nothing is cached, so a change
    // made by another module of the suite is seen at once. Lines that are not sections or keys are ignored.
public:
    explicit ArquivoIni(const QString &caminho);

    QString caminho() const { return m_caminho; }
    QString le(const QString &secao, const QString &chave, const QString &padrao = {}) const;
    // Throws lumedra::Erro when the file cannot be written.
    void escreve(const QString &secao, const QString &chave, const QString &valor);

private:
    QString m_caminho;
};

// The suite's configuration file: the one DefineArquivoIni named, else the one in the directory
// DiretorioIni gives.
ArquivoIni IniSistema();

// The Quadro 2 parameter of [LUMEDRA] QUADRO2 as the period windows load it: "O" (forecast by the
// budget) or "C" (by the collection schedule); an empty value is taken as "O".
QString ParametroQuadro2();

} // namespace lumedra::data
