/*
 * Appends values to the journal's in-memory columns and reads them back, finds tables and columns
 * by name, and estimates memory use. Every append pushes one entry to `nulos` and one to
 * `valores`, so both stay as long as the table's row count.
 */
#include "Diario.h"

#include "Sql.h"

namespace lumedra::diario {

void ColunaMemoria::acrescenta(const Valor &v)
{
    nulos.push_back(v.nulo() ? 1 : 0);
    if (v.nulo()) {
        // A null row still takes a slot in `valores` (0 here), so row indexes line up across all
        // columns.
        valores.push_back(0);
        return;
    }
    if (tipo == Tipo::Texto) {
        QString texto = v.texto;
        // A CHAR(n) text loses its trailing blanks and is padded back to n: in a CHAR(4) column
        // "AB" and "AB  " both become "AB  " and share one code.
        if (tamanhoFixo > 0) {
            texto = regra::semBrancoFinal(v.texto).toString();
            if (texto.size() < tamanhoFixo)
                texto += QString(tamanhoFixo - texto.size(), u' ');
        }
        auto it = indiceDicionario.constFind(texto);
        if (it == indiceDicionario.cend()) {
            // A text seen for the first time takes the next dictionary index, so equal texts
            // always share one code.
            it = indiceDicionario.insert(texto, dicionario.size());
            dicionario.append(texto);
        }
        valores.push_back(*it);
    } else {
        valores.push_back(v.numero);
    }
}

// Also fills `contagem`, which only Quantia columns use.
void ColunaMemoria::acrescentaQuantia(qint64 soma, qint64 quantas, bool nula)
{
    nulos.push_back(nula ? 1 : 0);
    valores.push_back(soma);
    contagem.push_back(quantas);
}

Valor ColunaMemoria::valor(size_t linha) const
{
    if (nulos[linha])
        return {};
    switch (tipo) {
    case Tipo::Texto:
        return Valor::deTexto(dicionario.at(valores[linha]));
    case Tipo::Inteiro:
        return Valor::inteiro(valores[linha]);
    case Tipo::DataHora:
        // With cut-offs the stored number is a cut-off index, not ticks, so it cannot be returned
        // as a timestamp.
        if (!cortes.empty())
            throw NaoEntendido(QStringLiteral("coluna %1 lida fora de uma comparação com o corte").arg(nome));
        return Valor::dataHora(valores[linha]);
    // Any other type, Quantia among them, cannot be read row by row.
    default:
        throw NaoEntendido(QStringLiteral("coluna %1 lida fora de SUM").arg(nome));
    }
}

int TabelaMemoria::indice(const QString &coluna) const
{
    for (size_t i = 0; i < colunas.size(); ++i) {
        if (colunas[i].nome == coluna)
            return int(i);
    }
    return -1;
}

ColunaMemoria &TabelaMemoria::adicionaColuna(const QString &nomeColuna, Tipo tipo, int escala)
{
    ColunaMemoria c;
    c.nome = nomeColuna;
    c.tipo = tipo;
    c.escala = escala;
    colunas.push_back(std::move(c));
    // The reference holds only until the next column is added, since push_back may move the
    // vector.
    return colunas.back();
}

const TabelaMemoria *Diario::tabela(const QString &nome) const
{
    const auto it = tabelas.constFind(nome);
    return it == tabelas.cend() ? nullptr : it->get();
}

qint64 Diario::bytes() const
{
    qint64 total = 0;
    for (const auto &t : tabelas) {
        for (const ColunaMemoria &c : t->colunas) {
            // Each value and count counts 8 bytes, each null flag 1; each dictionary text adds 2
            // bytes per UTF-16 unit plus a flat 48, so a 10-character text counts 68.
            total += qint64(c.valores.size() * 8 + c.contagem.size() * 8 + c.nulos.size());
            for (const QString &s : c.dicionario)
                total += 2 * s.size() + 48;
        }
    }
    return total;
}

} // namespace lumedra::diario
