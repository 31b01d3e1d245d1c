#pragma once
// The demo municipality's journal: opening entries, forecasts, appropriations and a year of receipts,
// commitments, payments and bank movements, drawn from a seeded generator so that a seed always
// gives the same lines. It only produces lines; writing them is the caller's business.

#include "CatalogoDemo.h"

#include <QDate>
#include <QString>

#include <functional>
#include <random>
#include <vector>

namespace lumedra::demo {

// One CONDIA_TCE row. Empty texts and zero keys are written as NULL; amounts never are, since the
// statements subtract sums and a NULL sum would blank the whole difference.
struct LinhaDiario
{
    QString balco;
    QDate data;
    QString codre;
    Centavos debito = 0;
    Centavos credito = 0;
    int ie = 10;
    VinculoDemo vinculo;
    int cdfuncao = 0;
    int cdsubfuncao = 0;
    QString cdcatec;
    int fichaDes = 0;
    int pkemp = 0;
    int ug = 1;
    QString conta;
    QString contaXml;
    QString dvContaXml;
};

// One DESPES row: a commitment of the year (CATEC) or of an earlier year (CATEC_ANT, CFPRO_ANT).
struct EmpenhoDemo
{
    int pkemp;
    QString catec;
    QString catecAnt;
    QString cfproAnt;
};

class GeradorDiario
{
    // Plans how many pieces each flow gets so that the whole comes to about the requested number of
    // lines, then emits them. Every quarter of 2021 gets lines of every flow (at least four pieces each).
public:
    GeradorDiario(qint64 linhasDesejadas, quint64 semente);

    // About how many lines gera() will emit (for the progress).
    qint64 linhasPrevistas() const { return m_previstas; }

    void gera(const std::function<void(const LinhaDiario &)> &linha,
              const std::function<void(const EmpenhoDemo &)> &empenho);

    static constexpr int kAno = 2021;

private:
    enum class Tipo
    {
        Receita,
        Deducao,
        Despesa,
        RestoPagar,
        Repasse,
        Aplicacao,
        Caixa,
        FonteAnterior,
        Incorporada
    };
    struct Fluxo
    {
        Tipo tipo;
        int indice;
        Centavos anual;
        int linhasPorPeca;
        qint64 pecas = 0;
    };

    quint64 bruto();
    double unidade(); // [0, 1)
    qint64 entre(qint64 minimo, qint64 maximo);
    QDate diaDoMes(int mes);
    QDate depois(const QDate &data, int diasMaximo);
    void emiteAberturas(const std::function<void(const LinhaDiario &)> &linha);
    void emitePeca(const Fluxo &f, qint64 i, const std::function<void(const LinhaDiario &)> &linha,
                   const std::function<void(const EmpenhoDemo &)> &empenho);
    LinhaDiario linhaBanco(const ContaBancariaDemo &c, const QDate &data, Centavos debito, Centavos credito,
                           qint64 peca);

    std::mt19937_64 m_gerador;
    std::vector<Fluxo> m_fluxos;
    qint64 m_previstas = 0;
    int m_proximoEmpenho = 1;
};

} // namespace lumedra::demo
