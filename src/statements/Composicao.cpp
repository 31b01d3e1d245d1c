#include "Composicao.h"

#include "Erro.h"
#include "ModuloQuadro.h"

// Placeholder bodies while the record of the run is being built.

namespace lumedra::statements {

Composicao ComposicaoDe(ModuloQuadro &, const QString &, int, const QString &)
{
    throw Erro(QStringLiteral("Composição do valor ainda não disponível."));
}

Composicao ComposicaoDe(ModuloQuadro &, const Parcela &)
{
    throw Erro(QStringLiteral("Composição do valor ainda não disponível."));
}

LinhasGrupo LinhasDoGrupo(ModuloQuadro &, const Parcela &)
{
    return {};
}

NoComposicao ArvoreComposicao(ModuloQuadro &modulo, const QString &tabela, int linha, const QString &campo,
                              bool)
{
    NoComposicao no;
    no.composicao = ComposicaoDe(modulo, tabela, linha, campo);
    return no;
}

struct Conferencia::Dados
{
    QList<GrupoConferencia> grupos;
};

Conferencia::Conferencia(const QSqlDatabase &, const QDate &, const QDate &) : d(std::make_unique<Dados>()) {}

Conferencia::~Conferencia() = default;

const QList<GrupoConferencia> &Conferencia::grupos() const
{
    return d->grupos;
}

QList<LinhaDiario> Conferencia::linhas(int) const
{
    return {};
}

} // namespace lumedra::statements
