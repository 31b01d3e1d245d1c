#pragma once
// A complete, synthetic installation of the suite for one exercise: VELK.INI in local mode and the
// year's database with a plausible municipality, for trying the statements without real data.

#include "Erro.h"

#include <QString>

#include <functional>

namespace lumedra::demo {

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

// Why a folder cannot receive the demo (empty text: it can). A folder holds an installation when it
// has a VELK.INI (any case) or a database file (*.FDB) in it or in its ARQ* folders.
QString MotivoRecusaDiretorio(const QString &diretorio);

// Writes the installation. progresso (optional) receives 0..100 as the journal is written.
// Throws DiretorioOcupado for a refused folder and lumedra::Erro for any other failure; on failure
// after the folder was accepted, what was created is removed again.
ResumoDemo CriaMunicipioDemo(const OpcoesDemo &opcoes, const std::function<void(int)> &progresso = {});

} // namespace lumedra::demo
