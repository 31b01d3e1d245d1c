#pragma once
// A statement as it prints after a successful imprime: the entity's signatures looked up as the
// report starts (the question about a missing record goes through the caller's interaction), then
// the pages laid out. The command line's PDF and the windows' preview both come from here.

#include "Assinaturas.h"
#include "ModeloPagina.h"
#include "Relatorio.h"

#include <QDate>
#include <QString>

namespace lumedra::statements {
class ModuloQuadro;
}

namespace lumedra::reports {

// versaoPlanilha: the text the program built at start; empty: built from the entity's year.
// opcoes: OpcoesGeracao::continuo lays the statement out for a spreadsheet sheet. folha, when
// given, also receives the statement laid out for a sheet, with the same signatures (asked once).
// Throws lumedra::Erro (database errors, a statement without layout).
ModeloPaginas ModeloImpressoQuadro(statements::ModuloQuadro &modulo,
                                   const data::InteracaoAssinatura &interacao,
                                   const QString &versaoPlanilha = {}, const OpcoesGeracao &opcoes = {},
                                   ModeloPaginas *folha = nullptr);

// "Quadro_5.1_2021-01-01_a_2021-03-31.pdf"; values in thousands say so, as the two files differ.
QString NomeArquivoQuadro(const QString &quadro, const QDate &de, const QDate &ate, int unidade);
// The period part of such a name: "_2021-01-01_a_2021-03-31", "_em_milhares" after it for thousands.
QString SufixoPeriodoArquivo(const QDate &de, const QDate &ate, int unidade);

} // namespace lumedra::reports
