#pragma once
// The suite's path codes ("B", "D", "BA", "TD", ...): where databases and working directories are,
// built from section [VELK] of VELK.INI, in the suite's own path texts ("\" included).

#include <QString>

namespace lumedra::data {

// The path for a code, read from DiretorioIni("VELK.INI") + "Velk.ini". Codes that name a working
// directory create it when missing; throws lumedra::Erro "Não é possível criar o diretório: " + path
// when that fails, and when DA/BA meet a year that is not a number.
QString CaminhoSistema(const QString &codigo);

// A suite path turned into one this platform opens ("\" -> "/", and each part of it found on disk
// whatever its case, as ResolveMaiusculas does); for local files and databases only.
QString CaminhoNativo(const QString &caminhoSuite);

// True when [VELK] Servidor is set: databases are then reached as "server:path".
bool ModoServidor();

// True when [VELK] SO_Servidor names a Linux server, in any letter case ("LINUX", "linux"): the
// server's paths are then joined with "/".
bool ServidorLinux();

} // namespace lumedra::data
