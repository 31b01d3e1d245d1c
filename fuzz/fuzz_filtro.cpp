// Fuzz target: any text as a filter (and as a formula) must compile or be refused with an error,
// never crash, hang or read out of bounds; a compiled filter is evaluated over rows with nulls.

#include "Erro.h"
#include "TabelaLinhas.h"

#include <cstddef>
#include <cstdint>

using namespace lumedra::dataset;
using namespace Qt::StringLiterals;

namespace {

TabelaLinhas criaTabela()
{
    TabelaLinhas t(u"fuzz"_s);
    t.adicionaCampo(u"SEQ"_s, TipoCampo::Inteiro);
    t.adicionaCampo(u"CATEC"_s, TipoCampo::Texto, 20);
    t.adicionaCampo(u"PREV_INICIAL"_s, TipoCampo::Real);
    t.adicionaCampo(u"PREV_ATUAL"_s, TipoCampo::Real);
    t.adicionaCampo(u"ACUMULADO"_s, TipoCampo::Real);
    t.adicionaCampo(u"ATIVO"_s, TipoCampo::Booleano);
    t.adicionaCampo(u"DIA"_s, TipoCampo::Data);
    t.adicionaCampo(u"GRANDE"_s, TipoCampo::Inteiro64);
    const QList<QVariantList> linhas = {
        {1, u"3.1.90.11.00"_s, 1.5, 2.0, 3.0, true, u"2021-01-31"_s, 5},
        {61, u"3.3.71.39*"_s, -1.0, 0.0, 0.0, false, QVariant(), 9000000000LL},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}};
    for (const QVariantList &l : linhas) {
        t.anexa();
        for (int c = 0; c < l.size(); ++c)
            t.defineValor(t.campos().at(c).nome, l.at(c));
        t.grava();
    }
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    static const TabelaLinhas modelo = criaTabela();
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    TabelaLinhas t(modelo);
    try {
        t.defineOrdem(u"CATEC;SEQ"_s);
        t.defineFiltro(texto);
        for (bool ha = t.primeiro(); ha; ha = t.proximo())
            (void)t.valor(u"SEQ"_s);
        (void)t.somaFiltro(u"ACUMULADO"_s, texto);
    } catch (const lumedra::Erro &) {
    }
    try {
        SomaLinhas(u"SEQ"_s, 61, texto, t);
    } catch (const lumedra::Erro &) {
    }
    return 0;
}
