#pragma once
// The compositions of figures and the conference written for other programs: JSON (numbers as the
// statements' own JSON writes them) and a flat CSV, one line per contribution and journal line.

#include "Composicao.h"

#include <QByteArray>
#include <QString>

namespace lumedra::statements {

class ModuloQuadro;

// One figure's tree: {"quadro":...,"tabela":...,"linha":K,"campo":...,"valor":...,"regra":...,
// "total":...,"parcelas":[{... "parcelas":[...]} | {... "lancamentos":[...]}]}; K counted from 1.
QByteArray EscreveJsonOrigem(const NoComposicao &raiz);
// nivel,tipo,quadro,tabela,campo,descricao,valor,fator, then the journal line's columns.
QByteArray EscreveCsvOrigem(const NoComposicao &raiz);
// Every figure of the module's tables with its direct contributions, by table and row, parallel to
// "tabelas": {"cdsQ3":[{"EMPENHADO":{...}},...],...}.
QString OrigemDasTabelasJson(ModuloQuadro &modulo);
// {"de":...,"ate":...,"grupos":[{"codigo":...,"titulo":...,"quantidade":N,"soma":...,
// "lancamentos":[...]}]} (the lines only with comLinhas).
QByteArray EscreveJsonConferencia(const Conferencia &conferencia, const QString &de, const QString &ate,
                                  bool comLinhas);
QByteArray EscreveCsvConferencia(const Conferencia &conferencia);

} // namespace lumedra::statements
