#pragma once
// The suite's INI files (VELK.INI): sections and keys matched without regard to case, a missing
// file read as all defaults, and a write that changes one key and keeps every other line as it was.

#include "Conexoes.h"

#include <QString>

namespace lumedra::data {

// Where the program and its VELK.INI live; defaults to QCoreApplication::applicationDirPath().
// The command line sets it from --ini: a VELK.INI file (its directory is taken) or a directory.
void DefineDiretorioPrograma(const QString &diretorio);
// Points the program at another installation (--ini): the file given, read exactly as named whatever
// its name, or the VELK.INI in the directory given. Returns false with the reason, naming the path,
// when there is no such file or it cannot be read. Both the command line and the desktop program take --ini
// through this.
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

// Finds an existing file or folder whatever the case of each part of its path: the suite writes
// VELK.INI and Velk.ini for the same file, and an installation copied from Windows keeps the case
// its folders had there (arq2021/velk2021.fdb for ARQ2021/VELK2021.FDB). The parts that exist are
// taken as they are on disk; the path comes back unchanged when it exists as written.
QString ResolveMaiusculas(const QString &caminho);

// A VELK.INI that exists but cannot be read (permissions, too many open files, a read error): the
// installation cannot be found from it. detalhe() names the file and the reason.
class IniIlegivel : public BaseNaoEncontrada
{
public:
    using BaseNaoEncontrada::BaseNaoEncontrada;
};

class ArquivoIni
{
    // One INI file. Every read opens the file and closes it again: nothing is cached, so a change
    // made by another module of the suite is seen at once. Lines that are not sections or keys are ignored.
public:
    explicit ArquivoIni(const QString &caminho);

    QString caminho() const { return m_caminho; }
    // Read in Windows-1252, UTF-8 (with or without its byte-order mark) or UTF-16 with its mark; a
    // value in quotes loses them. A missing file gives every default; throws IniIlegivel when the
    // file exists but cannot be read.
    QString le(const QString &secao, const QString &chave, const QString &padrao = {}) const;
    // Keeps the file's encoding, byte-order mark and line ends. Throws lumedra::Erro when the file
    // cannot be written (IniIlegivel when it cannot be read).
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
