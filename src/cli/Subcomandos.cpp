#include "Subcomando.h"

namespace lumedra::cli {

const std::vector<Subcomando> &subcomandos()
{
    static const std::vector<Subcomando> lista = {};
    return lista;
}

} // namespace lumedra::cli
