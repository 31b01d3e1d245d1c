// The signature record: per entity, which of the three signatures (left, centre, right) print,
// with name, post, CPF and type; kept as a data packet, so the field order is part of the format.

#include "ControlesBidi.h"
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

namespace {

// The controls and the names of their marks.
struct ControleBidi
{
    char16_t codigo;
    const char16_t *nome;
};
constexpr ControleBidi kControlesBidi[] = {{0x202A, u"LRE"}, {0x202B, u"RLE"}, {0x202C, u"PDF"},
                                           {0x202D, u"LRO"}, {0x202E, u"RLO"}, {0x2066, u"LRI"},
                                           {0x2067, u"RLI"}, {0x2068, u"FSI"}, {0x2069, u"PDI"}};

QString marca(const ControleBidi &c)
{
    return u"⟨"_s + QString::fromUtf16(c.nome) + u"⟩"_s;
}

} // namespace

QString SemControlesBidi(const QString &texto)
{
    QString r = texto;
    for (const ControleBidi &c : kControlesBidi)
        r.remove(QChar(c.codigo));
    return r;
}

QString MarcaControlesBidi(const QString &texto)
{
    QString r = texto;
    for (const ControleBidi &c : kControlesBidi)
        r.replace(QChar(c.codigo), marca(c));
    return r;
}

QString DesmarcaControlesBidi(const QString &texto)
{
    QString r = texto;
    for (const ControleBidi &c : kControlesBidi)
        r.replace(marca(c), QChar(c.codigo));
    return r;
}

} // namespace lumedra::dataset
