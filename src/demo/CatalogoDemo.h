#pragma once
// The registers of the demo municipality: entities, revenue codes, fund groups, links, allocations,
// bank accounts. Fixed data (no randomness): the journal generator draws its lines from these tables.

#include <QString>
#include <QStringList>

#include <vector>

namespace lumedra::demo {

// Amounts are whole cents throughout the demo, so sums never drift.
using Centavos = qint64;

struct EntidadeDemo
{
    int empresa;
    QString nome;
    QString adm;  // "D" direct, "I" indirect administration
    QString tipo; // short kind of entity
    QString incorporado;
    QString nomeAutoridade, cargoAutoridade;
    QString nomeContador, nomeTesoureiro, nomeOrdenador, nomeFinancas;
};

// A fund group + link pair; every journal line of the education module carries one.
struct VinculoDemo
{
    QString fongrupo;
    QString vingrupo;
    QString vincodigo;
};

struct ReceitaDemo
{
    QString codigo; // CONDIA_TCE.CODRE
    QString nome;
    VinculoDemo vinculo;
    Centavos anual;
    bool baseFundeb;        // 20 % of it is withheld to form FUNDEB (621310100)
    bool temPrevisao;       // forecast on 5211...
    int mesUnico;           // 0: received every month; otherwise only in that month
    QString contaRealizada; // realisation account
};

// Refunds and other deductions of own revenue (621320000 / 621390000).
struct DeducaoDemo
{
    QString codigo;
    QString conta;
    Centavos anual;
};

struct FichaDemo
{
    int ficha; // DESDIS.FICHA
    int ug;
    int funcao;
    int subfuncao;
    QString catec;
    int modalidade;
    VinculoDemo vinculo;
    Centavos dotacao;
    bool pessoal;          // payroll: liquidated and paid as committed
    bool codigosSoNaFicha; // journal lines leave function, subfunction and category to DESDIS/DESPES
};

// Commitments of earlier years paid this year: found only through DESPES.CATEC_ANT / CFPRO_ANT.
struct RestoPagarDemo
{
    int pkemp;
    QString catecAnt;
    QString cfproAnt;
    VinculoDemo vinculo;
    Centavos anual;
};

struct ContaBancariaDemo
{
    QString conta; // DESCON.CONTA
    QString banco;
    QString agencia;
    QString recur;
    QString vingrupo;
    QString vincodigo;
    QString contaXml; // empty: the imported number is derived from CONTA
    QString dvContaXml;
    int ug;
    QString balco; // account of the chart where its movement is booked
    Centavos saldoInicial;
    bool educacao;
};

struct SaldoDemo
{
    QString balco;
    VinculoDemo vinculo;
    Centavos valor; // > 0 debit, < 0 credit
};

const std::vector<EntidadeDemo> &entidades();
const std::vector<ReceitaDemo> &receitas();
const std::vector<DeducaoDemo> &deducoes();
const std::vector<FichaDemo> &fichas();
const std::vector<RestoPagarDemo> &restosPagar();
const std::vector<ContaBancariaDemo> &contasBancarias();
// Opening balances of the fund-group control accounts (821110100 of the year, 821110200 of earlier years).
const std::vector<SaldoDemo> &saldosFonte();

// Look-up registers: (code, name) pairs.
struct CodigoNome
{
    QString codigo;
    QString nome;
};
const std::vector<CodigoNome> &gruposFonte();
struct VinculoNome
{
    QString vingrupo;
    QString vincodigo;
    QString nome;
};
const std::vector<VinculoNome> &codigosAplicacao();
const std::vector<CodigoNome> &subfuncoes();
const std::vector<CodigoNome> &categorias();
// Revenue register in the suite's dotted form "dddd.dd.dd.dd".
const std::vector<CodigoNome> &receitasCadastro();

// The journal's movement account of a link, for an entity; empty when it has none.
const ContaBancariaDemo *contaMovimento(int ug, const QString &vingrupo, const QString &vincodigo);
// The investment account where the income of a link is credited; falls back to the movement account.
const ContaBancariaDemo *contaAplicacao(int ug, const QString &vingrupo, const QString &vincodigo);
const ContaBancariaDemo &conta(const QString &codigo);

// The dotted register form of a journal code, and the digits the suite keeps beside it
// (characters 1-4, 6-7, 9-10 and 12-13 of the dotted form).
QString codigoPontuado(const QString &codigo);
QString codigoNumerico(const QString &pontuado);

} // namespace lumedra::demo
