// The signature record: per entity, which of the three signatures (left, centre, right) print,
// with name, post, CPF and type; kept as a data packet, so the field order is part of the format.

#include "TabelaLinhas.h"

using namespace Qt::StringLiterals;

namespace lumedra::dataset {

void DefineCamposAssinatura(TabelaLinhas &tabela)
{
    tabela.limpaCampos();
    tabela.adicionaCampo(u"COD_EMPRESA"_s, TipoCampo::Texto, 6);
    for (const QString &lado : {u"ESQUERDA"_s, u"CENTRO"_s}) {
        tabela.adicionaCampo(u"FAZ_"_s + lado, TipoCampo::Booleano);
        tabela.adicionaCampo(u"NOME_"_s + lado, TipoCampo::Texto, 200);
        tabela.adicionaCampo(u"CARGO_"_s + lado, TipoCampo::Texto, 200);
        tabela.adicionaCampo(u"CPF_"_s + lado, TipoCampo::Texto, 20);
    }
    // The right position's flag comes last, after the types: the stored documents have it so.
    tabela.adicionaCampo(u"NOME_DIREITA"_s, TipoCampo::Texto, 200);
    tabela.adicionaCampo(u"CARGO_DIREITA"_s, TipoCampo::Texto, 200);
    tabela.adicionaCampo(u"CPF_DIREITA"_s, TipoCampo::Texto, 20);
    tabela.adicionaCampo(u"TIPO_ESQUERDA"_s, TipoCampo::Inteiro);
    tabela.adicionaCampo(u"TIPO_CENTRO"_s, TipoCampo::Inteiro);
    tabela.adicionaCampo(u"TIPO_DIREITA"_s, TipoCampo::Inteiro);
    tabela.adicionaCampo(u"FAZ_DIREITA"_s, TipoCampo::Booleano);
}

} // namespace lumedra::dataset
