// The formula rows of a statement: a total row receives the combined sums of the rows it names.

#include "Erro.h"
#include "Gravacao.h"
#include "TabelaLinhas.h"

#include <array>

using namespace Qt::StringLiterals;

namespace lumedra::dataset {

void SomaLinhas(const QString &campoChave, const QVariant &alvo, const QString &formula, TabelaLinhas &tabela)
{
    static const std::array<QString, 3> colunas = {u"PREV_INICIAL"_s, u"PREV_ATUAL"_s, u"ACUMULADO"_s};
    const int chave = tabela.indiceCampo(campoChave);
    if (chave < 0)
        throw Erro(u"Campo desconhecido na tabela %1: %2."_s.arg(tabela.nome(), campoChave));
    for (const QString &coluna : colunas)
        if (tabela.indiceCampo(coluna) < 0)
            throw Erro(u"Campo desconhecido na tabela %1: %2."_s.arg(tabela.nome(), coluna));
    const DefinicaoCampo &definicaoChave = tabela.campos().at(chave);

    // The rows are named among all rows, whatever filter a reader left on the table.
    tabela.removeFiltro();
    // Terms are exact cents, and the totals exact decimals through "*" and "/" as well, rounded once
    // where the target row receives them.
    std::array<Exato, 3> total;
    // What each term adds, recorded for the target row: the rows it selected and their sign.
    Gravacao *gravacao = Gravacao::ativa();
    const Gravacao::Suspensao suspensao;
    std::array<QList<TermoGravado>, 3> termos;
    bool soSomas = true;
    QString termo;
    for (qsizetype i = 0; i < formula.size(); ++i) {
        const QChar c = formula.at(i);
        if (c != u'+' && c != u'-' && c != u'*' && c != u'/') {
            termo += c;
            continue;
        }
        if (termo.trimmed().isEmpty())
            throw Erro(
                u"Fórmula \"%1\" inválida: falta a linha antes do operador na posição %2."_s.arg(formula).arg(
                    i + 1));
        // The term becomes a value of the key field (so it cannot change the selection's form);
        // a term that is no value of it is an error of the formula.
        QVariant valorTermo;
        try {
            valorTermo = TabelaLinhas::converte(definicaoChave, termo.trimmed());
        } catch (const Erro &) {
            throw Erro(u"Fórmula \"%1\" inválida: \"%2\" não é um valor de %3."_s.arg(
                formula, termo.trimmed(), definicaoChave.nome));
        }
        std::array<Quantia, 3> soma;
        for (int p = 0; p < tabela.quantidade(); ++p) {
            const QVariant v = tabela.valorEm(p, definicaoChave.nome);
            if (v.isNull() || v != valorTermo)
                continue;
            for (int k = 0; k < 3; ++k) {
                const double v = tabela.valorEm(p, colunas[k]).toDouble(); // null counts 0
                soma[k] += Quantia::de(v);
                if (gravacao) {
                    tabela.vaiPara(p);
                    termos[k].append({tabela.garanteOrigemAtual(), colunas[k], v, c == u'-' ? -1.0 : 1.0});
                }
            }
        }
        if (c == u'*' || c == u'/')
            soSomas = false;
        for (int k = 0; k < 3; ++k) {
            Exato &t = total[k];
            const Exato termoK(soma[k]);
            switch (c.unicode()) {
            case u'+':
                t += termoK;
                break;
            case u'-':
                t -= termoK;
                break;
            case u'*':
                t = t * termoK;
                break;
            default:
                // Guarded on the first column as the statements always were; a zero in another
                // column gives 0 there too rather than an infinite or undefined amount.
                t = soma[0].real() == 0 || soma[k].real() == 0 ? Exato() : t / termoK;
                break;
            }
        }
        termo.clear();
    }

    if (!tabela.localiza({definicaoChave.nome}, {alvo}))
        return;
    for (int k = 0; k < 3; ++k)
        tabela.defineValor(colunas[k], ArredondaValor(2, total[k]));
    tabela.grava();
    if (gravacao) {
        const qint64 id = tabela.garanteOrigemAtual();
        for (int k = 0; k < 3; ++k) {
            CelulaGravada &celula = gravacao->celula(id, colunas[k]);
            celula.grupos.clear();
            celula.termos = termos[k];
            celula.formula = soSomas;
            celula.regra = u"Fórmula das linhas: %1"_s.arg(formula);
        }
    }
}

} // namespace lumedra::dataset
