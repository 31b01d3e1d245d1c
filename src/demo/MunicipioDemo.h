#pragma once
// A complete, synthetic installation of the suite for one exercise: VELK.INI in local mode and the
// year's database with a plausible municipality, for trying the statements without real data.

#include "Erro.h"

#include <QString>

#include <functional>

namespace lumedra::demo {

// The largest journal a demo is built with: a few times a large municipality's year, enough for
// benchmarks, and a bound on the disk and time a mistyped number can take.
constexpr qint64 LinhasMaximas = 5000000;

struct OpcoesDemo
{
    QString diretorio;     // empty or not yet existing
    qint64 linhas = 30000; // about how many journal lines
    quint64 semente = 1;
    // Builds the journal's indexes once after the bulk insert instead of updating them per row.
    bool indicesDepois = true;
};

struct ResumoDemo
{
    QString arquivoIni;  // DIR/VELK.INI
    QString bancoDados;  // DIR/ARQ2021/VELK2021.FDB
    qint64 linhasDiario; // lines actually written to CONDIA_TCE
};

// Refused folder: it already holds an installation or other files.
class DiretorioOcupado : public lumedra::Erro
{
public:
    using Erro::Erro;
};

// The start of the name of the folder a demo is built in (folders of killed runs are removed by the
// next run into the same parent folder).
QString PrefixoPastaTemporaria();

// Why a folder cannot receive the demo (empty text: it can). A folder holds an installation when it
// has a VELK.INI (any case) or a database file (*.FDB) in it or in its ARQ* folders.
QString MotivoRecusaDiretorio(const QString &diretorio);

// Writes the installation. progresso (optional) receives 0..100 as the journal is written.
// Throws DiretorioOcupado for a refused folder and lumedra::Erro for any other failure. The
// installation is built in a hidden folder beside the target (named PrefixoPastaTemporaria() + the
// process id + "-" ...) that is renamed to the target at the end: a failure, or an interrupting
// signal (the folder is registered with RegistraTemporario), leaves no installation at all.
ResumoDemo CriaMunicipioDemo(const OpcoesDemo &opcoes, const std::function<void(int)> &progresso = {});

} // namespace lumedra::demo
