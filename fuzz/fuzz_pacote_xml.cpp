// Fuzz target: any bytes as a stored document must be read or refused with an error; a document
// that is read writes back to a packet that reads again into the same packet.

#include "Erro.h"
#include "TabelaLinhas.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace lumedra::dataset;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QByteArray documento(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    TabelaLinhas tabela;
    try {
        LePacoteXml(documento, tabela);
    } catch (const lumedra::Erro &) {
        return 0;
    }
    const QByteArray escrito = EscrevePacoteXml(tabela);
    TabelaLinhas relida;
    try {
        LePacoteXml(escrito, relida);
    } catch (const lumedra::Erro &e) {
        std::fprintf(stderr, "pacote escrito não relido: %s\n%s\n", e.what(), escrito.constData());
        std::abort();
    }
    if (EscrevePacoteXml(relida) != escrito) {
        std::fprintf(stderr, "ida e volta mudou o pacote:\n%s\n", escrito.constData());
        std::abort();
    }
    return 0;
}
