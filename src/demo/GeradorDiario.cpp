/*
 * Generates a year's demo accounting journal, the same for the same seed and target, from the
 * fixed registers. The constructor splits the year into flows: revenues, deductions, appropriation
 * lines, earlier-years commitments, transfers, investments, petty cash, fund balances and the
 * incorporated service. It counts the opening lines by a dry run and shares the rest of the line
 * budget among the flows by the square root of their amounts. gera() then reports the
 * earlier-years commitments, replays the openings and emits every flow's pieces through the line
 * and commitment callbacks. Every random value comes from m_gerador via bruto(), so the
 * constructor reseeds after its dry run to let gera() start from the seed state.
 */
#include "GeradorDiario.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace lumedra::demo {

namespace {

// Chart-of-accounts codes the generated lines post to; forecasts 5211/5212, appropriations 5221,
// execution 6221, fund-group control 8211.
const QString kPrevisaoInicial = QStringLiteral("521110000");
const QString kPrevisaoAdicional = QStringLiteral("521210100");
const QString kPrevisaoDeducaoFundeb = QStringLiteral("521120101");
const QString kPrevisaoDeducaoFundebAdicional = QStringLiteral("521210301");
const QString kDeducaoFundeb = QStringLiteral("621310100");
const QString kDotacaoInicial = QStringLiteral("522110100");
const QString kDotacaoSuplementar = QStringLiteral("522120101");
const QString kDotacaoRemanejada = QStringLiteral("522130100");
const QString kDotacaoCancelada = QStringLiteral("522190101");
const QString kEmpenhado = QStringLiteral("622130100");
const QString kLiquidado = QStringLiteral("622130300");
const QString kPago = QStringLiteral("622130400");
const QString kFonteExercicio = QStringLiteral("821110100");
const QString kFonteAnteriores = QStringLiteral("821110200");
const QString kSaldoFundebAnterior = QStringLiteral("892110100");
const QString kCaixa = QStringLiteral("111110100");
const QString kReceitaIncorporada = QStringLiteral("16100211");

// A movement account and its investment account, with the yearly volume moved between them in
// whole currency units (turned into cents where the flows are built).
struct ParAplicacao
{
    const char *movimento;
    const char *aplicacao;
    double anual;
};

const ParAplicacao kAplicacoes[] = {
    {"21.450-3", "91.450-1", 6.0e6}, {"21.451-1", "91.451-X", 2.0e6}, {"40.200-1", "70.200-5", 1.0e6},
    {"40.210-9", "70.210-2", 0.4e6}, {"30.100-2", "80.100-4", 8.0e6}, {"60.500-1", "60.510-9", 0.3e6},
};

// Any fund group whose code starts with '2' counts as education; such revenues and payments also
// post to the fund-group control account 821110100.
bool vinculoEducacao(const VinculoDemo &v)
{
    return v.vingrupo.startsWith(u'2');
}

// The imported account number and check digit the suite derives from CONTA when the register has none.
void numeroImportado(const ContaBancariaDemo &c, QString &numero, QString &digito)
{
    // A register value wins as it stands, check digit included.
    if (!c.contaXml.isEmpty()) {
        numero = c.contaXml;
        digito = c.dvContaXml;
        return;
    }
    static const QRegularExpression naoDigito(QStringLiteral("[^0-9]"));
    // Drops the last character, then every non-digit: "21.450-3" gives number "21450" and digit
    // "3"; "91.451-X" gives digit "X".
    numero = c.conta.left(c.conta.size() - 1).remove(naoDigito);
    digito = c.conta.right(1);
}

Centavos parte(Centavos valor, double fracao)
{
    // Rounds down, also for negative fractions: parte(1000, -0.03) is -30, and parte(999, 0.2) is
    // 199.
    return static_cast<Centavos>(std::floor(static_cast<double>(valor) * fracao));
}

} // namespace

GeradorDiario::GeradorDiario(qint64 linhasDesejadas, quint64 semente) : m_gerador(semente)
{
    // Dry run of the openings only to count their lines; it draws from the generator, hence the
    // reseed below.
    qint64 aberturas = 0;
    emiteAberturas([&aberturas](const LinhaDiario &) { ++aberturas; });
    m_gerador.seed(semente); // gera() starts from the same state: the count used no draw of its own

    const auto &rec = receitas();
    Centavos receitaPropria = 0;
    for (int i = 0; i < int(rec.size()); ++i) {
        const ReceitaDemo &r = rec[i];
        // Entity 1 is checked here because emitePeca books revenue on entity 1's accounts; the
        // line count must match what it emits.
        const bool banco = contaMovimento(1, r.vinculo.vingrupo, r.vinculo.vincodigo) != nullptr;
        // Lines per revenue piece: the realisation, plus the FUNDEB deduction, the bank line and
        // the fund-control line when each applies.
        m_fluxos.push_back(
            {Tipo::Receita, i, r.anual,
             1 + (r.baseFundeb ? 1 : 0) + (banco ? 1 : 0) + (vinculoEducacao(r.vinculo) ? 1 : 0)});
        // Own revenue for the transfer flow: fund group 110 without the 1321 income codes.
        if (r.vinculo.vingrupo == QLatin1String("110") && !r.codigo.startsWith(QLatin1String("1321")))
            receitaPropria += r.anual;
    }
    for (int i = 0; i < int(deducoes().size()); ++i)
        m_fluxos.push_back({Tipo::Deducao, i, deducoes()[i].anual, 2});
    for (int i = 0; i < int(fichas().size()); ++i) {
        const FichaDemo &f = fichas()[i];
        // Commitment, two liquidation, two payment and one bank line; education adds the
        // fund-control debit.
        m_fluxos.push_back({Tipo::Despesa, i, f.dotacao, vinculoEducacao(f.vinculo) ? 7 : 6});
    }
    for (int i = 0; i < int(restosPagar().size()); ++i)
        m_fluxos.push_back({Tipo::RestoPagar, i, restosPagar()[i].anual, 2});
    // The own-resource transfers into the education accounts: about a fifth of the tax revenue.
    m_fluxos.push_back({Tipo::Repasse, 0, parte(receitaPropria, 0.21), 4});
    for (int i = 0; i < int(std::size(kAplicacoes)); ++i)
        m_fluxos.push_back({Tipo::Aplicacao, i, std::llround(kAplicacoes[i].anual * 100.0), 4});
    m_fluxos.push_back({Tipo::Caixa, 0, 6000000, 3});
    for (int i = 0; i < int(saldosFonte().size()); ++i) {
        const SaldoDemo &s = saldosFonte()[i];
        // Only credit balances of earlier years are spent down, 60 % of their size over the year.
        if (s.balco == kFonteAnteriores && s.valor < 0)
            m_fluxos.push_back({Tipo::FonteAnterior, i, parte(-s.valor, 0.6), 1});
    }
    m_fluxos.push_back({Tipo::Incorporada, 0, 950000000, 2});

    // Pieces follow the square root of the amount: large flows get more lines, small ones still some.
    double somaPesos = 0;
    for (const Fluxo &f : m_fluxos)
        somaPesos += std::sqrt(double(f.anual));
    // Lines left after the openings, never negative.
    const double orcamento = double(std::max<qint64>(0, linhasDesejadas - aberturas));
    m_previstas = aberturas;
    for (Fluxo &f : m_fluxos) {
        // Example: budget 1000 and two flows of 100 and 10000 cents weigh 10 and 100 of 110, about
        // 91 and 909 lines; at four lines a piece that is 22 and 227 pieces.
        const double linhas = orcamento * std::sqrt(double(f.anual)) / somaPesos;
        // At least four pieces per flow, so m_previstas can exceed linhasDesejadas when the budget
        // is small.
        f.pecas = std::max<qint64>(4, qint64(linhas / f.linhasPorPeca));
        m_previstas += f.pecas * f.linhasPorPeca;
    }
}

quint64 GeradorDiario::bruto()
{
    return m_gerador();
}

double GeradorDiario::unidade()
{
    // The top 53 bits scaled by 2^-53: a double in [0, 1).
    return double(bruto() >> 11) * 0x1.0p-53;
}

qint64 GeradorDiario::entre(qint64 minimo, qint64 maximo)
{
    // Both bounds included: entre(0, 30) yields 31 values; needs maximo >= minimo.
    return minimo + qint64(bruto() % quint64(maximo - minimo + 1));
}

QDate GeradorDiario::diaDoMes(int mes)
{
    const QDate primeiro(kAno, mes, 1);
    // A uniform day of the month of kAno; February follows the year's length.
    return primeiro.addDays(entre(0, primeiro.daysInMonth() - 1));
}

QDate GeradorDiario::depois(const QDate &data, int diasMaximo)
{
    // Up to diasMaximo days later, but never past 31 December, so late pieces bunch there.
    return std::min(data.addDays(entre(0, diasMaximo)), QDate(kAno, 12, 31));
}

LinhaDiario GeradorDiario::linhaBanco(const ContaBancariaDemo &c, const QDate &data, Centavos debito,
                                      Centavos credito, qint64 peca)
{
    // Fills the line from the bank register; peca picks which variant of link and number the line
    // carries.
    LinhaDiario l;
    l.balco = c.balco;
    l.data = data;
    l.debito = debito;
    l.credito = credito;
    l.ug = c.ug;
    l.conta = c.conta;
    // A third of the bank lines carry no link: the statements take the account's (DESCON).
    if (peca % 3 != 2)
        l.vinculo = {QString(), c.vingrupo, c.vincodigo};
    // Some lines came from the court's files with only the imported account number.
    if (c.educacao && peca % 29 == 7 && !c.balco.startsWith(QLatin1String("1111150"))) {
        // CONTA is emptied so only the imported number and digit identify the account, and the
        // link is set again even on pieces the rule above left without one.
        l.conta.clear();
        numeroImportado(c, l.contaXml, l.dvContaXml);
        l.vinculo = {QString(), c.vingrupo, c.vincodigo};
    }
    return l;
}

void GeradorDiario::emiteAberturas(const std::function<void(const LinhaDiario &)> &linha)
{
    const QDate inicio(kAno, 1, 1);
    const QDate fim(kAno, 12, 31);

    // Forecasts: initial at the budget's opening, a revision in February or June for every other code.
    const auto &rec = receitas();
    // The forecast amounts draw from the generator, so this loop's order fixes every later draw.
    for (int i = 0; i < int(rec.size()); ++i) {
        const ReceitaDemo &r = rec[i];
        if (!r.temPrevisao)
            continue;
        LinhaDiario l;
        l.data = inicio;
        l.ie = 2;
        l.codre = r.codigo;
        l.vinculo = r.vinculo;
        // Forecast between 96 % and 104 % of the yearly amount.
        const Centavos previsto = parte(r.anual, 0.96 + 0.08 * unidade());
        l.balco = kPrevisaoInicial;
        l.debito = previsto;
        linha(l);
        if (r.baseFundeb) {
            l.balco = kPrevisaoDeducaoFundeb;
            l.debito = 0;
            // A fifth, the 20 % FUNDEB withholding, on the credit side.
            l.credito = previsto / 5;
            linha(l);
        }
        if (i % 2 == 0) {
            // Revision between -3 % and +6 % for even indices: February when i % 4 is 0, June when
            // it is 2.
            const Centavos revisao = parte(previsto, -0.03 + 0.09 * unidade());
            l.data = QDate(kAno, i % 4 == 0 ? 2 : 6, 15);
            l.ie = 10;
            l.balco = kPrevisaoAdicional;
            l.debito = std::max<Centavos>(revisao, 0);
            l.credito = std::max<Centavos>(-revisao, 0);
            linha(l);
            if (r.baseFundeb) {
                l.balco = kPrevisaoDeducaoFundebAdicional;
                // The FUNDEB revision goes on the opposite side at a fifth: a debit revision of
                // 3000 gives a credit of 600.
                std::swap(l.debito, l.credito);
                l.debito /= 5;
                l.credito /= 5;
                linha(l);
            }
        }
    }

    // Appropriations: initial, supplements in May, cancellations in October, one transfer that the
    // updated appropriation leaves out (5221 3...).
    const auto &fs = fichas();
    for (int i = 0; i < int(fs.size()); ++i) {
        const FichaDemo &f = fs[i];
        LinhaDiario l;
        l.data = inicio;
        l.ie = 2;
        l.vinculo = f.vinculo;
        l.ug = f.ug;
        l.fichaDes = f.ficha;
        // These ficha lines keep the function, subfunction and category off the line so they come
        // from DESDIS/DESPES.
        if (!f.codigosSoNaFicha) {
            l.cdfuncao = f.funcao;
            l.cdsubfuncao = f.subfuncao;
            l.cdcatec = f.catec;
        }
        l.balco = kDotacaoInicial;
        l.debito = f.dotacao;
        linha(l);
        // Every later appropriation line is a type 10 movement; each branch sets both sides it
        // needs.
        l.ie = 10;
        if (i % 3 == 0) {
            l.data = QDate(kAno, 5, 15);
            l.balco = kDotacaoSuplementar;
            l.debito = parte(f.dotacao, 0.06);
            linha(l);
        }
        if (i % 4 == 1) {
            l.data = QDate(kAno, 10, 20);
            l.balco = kDotacaoCancelada;
            l.debito = 0;
            l.credito = parte(f.dotacao, 0.03);
            linha(l);
        }
        // Only the first ficha gets the transfer, dated March though it is emitted after that
        // ficha's May supplement.
        if (i == 0) {
            l.data = QDate(kAno, 3, 10);
            l.balco = kDotacaoRemanejada;
            l.debito = 100000000;
            l.credito = 0;
            linha(l);
        }
    }

    // Opening bank balances (entry types up to 3 are the previous balance), the petty cash, an
    // adjustment of type 3 and a first movement of type 4.
    for (const ContaBancariaDemo &c : contasBancarias()) {
        // Accounts with zero or negative opening balances get no opening line.
        if (c.saldoInicial <= 0)
            continue;
        LinhaDiario l = linhaBanco(c, inicio, c.saldoInicial, 0, 0);
        l.ie = 1;
        if (c.conta == QLatin1String("21.451-1"))
            l.vinculo = {}; // its link comes from DESCON
        linha(l);
    }
    {
        // Adjustment (type 3) and first movement (type 4) on the same account; the credit stays 0
        // from linhaBanco.
        LinhaDiario l = linhaBanco(conta(QStringLiteral("21.450-3")), inicio, 5000000, 0, 0);
        l.ie = 3;
        linha(l);
        l.ie = 4;
        l.data = QDate(kAno, 1, 4);
        l.debito = 2500000;
        linha(l);
        // Lines that came with only the imported number, whatever the line budget: one whose register
        // row has CONTA_XML, one whose number the completion derives from CONTA.
        int k = 0;
        for (const char *codigo : {"21.450-3", "21.451-1"}) {
            // Piece 7 meets the % 29 == 7 rule, so these lines get the imported number when the
            // account is an education one outside 1111150; dated 12 March and 12 April, for
            // 8000000 and 4000000.
            LinhaDiario x = linhaBanco(conta(QString::fromLatin1(codigo)), QDate(kAno, 3 + k, 12), 0, 0, 7);
            x.debito = 8000000 / (k + 1);
            linha(x);
            ++k;
        }
        LinhaDiario caixa;
        caixa.balco = kCaixa;
        caixa.data = inicio;
        caixa.ie = 1;
        caixa.debito = 500000;
        caixa.vinculo = {QStringLiteral("01"), QStringLiteral("220"), QStringLiteral("001")};
        linha(caixa);
    }

    // Fund-group balances: of the year (previous balance is type 1 only; type 2 is movement).
    for (const SaldoDemo &s : saldosFonte()) {
        LinhaDiario l;
        l.balco = s.balco;
        l.data = inicio;
        l.ie = 1;
        l.vinculo = s.vinculo;
        // Fund group 04 balances belong to entity 5, all others to entity 1.
        l.ug = s.vinculo.fongrupo == QLatin1String("04") ? 5 : 1;
        // The signed balance is split: positive to debit, negative to credit.
        l.debito = std::max<Centavos>(s.valor, 0);
        l.credito = std::max<Centavos>(-s.valor, 0);
        linha(l);
    }
    {
        LinhaDiario l;
        l.balco = kFonteExercicio;
        l.data = QDate(kAno, 1, 4);
        l.ie = 2;
        // A type 2 line: movement of the year, not part of the opening balance.
        l.vinculo = {QStringLiteral("02"), QStringLiteral("261"), QStringLiteral("001")};
        l.credito = 12000000;
        linha(l);
    }

    // FUNDEB balance of earlier years, education function: counted up to 31 January with type <= 3.
    struct Saldo892
    {
        const char *grupo;
        Centavos valor;
        int ie;
        QDate data;
    };
    // Under the rule above, group 251 counts 112500000 (the 10 February row falls out by date),
    // 252 counts 48000000 (its row of type 4 falls out) and 253 counts 10000000.
    const Saldo892 saldos892[] = {
        {"251", 110000000, 1, inicio},
        {"252", 48000000, 1, inicio},
        {"253", 10000000, 1, inicio},
        {"251", 2500000, 3, QDate(kAno, 1, 20)},
        {"251", 4000000, 3, QDate(kAno, 2, 10)},
        {"252", 3000000, 4, QDate(kAno, 1, 15)},
    };
    for (const Saldo892 &s : saldos892) {
        LinhaDiario l;
        l.balco = kSaldoFundebAnterior;
        l.data = s.data;
        l.ie = s.ie;
        l.vinculo = {QStringLiteral("92"), QString::fromLatin1(s.grupo), QStringLiteral("001")};
        l.cdfuncao = 12;
        l.debito = s.valor;
        linha(l);
    }

    // Closing entries of 31 December (types 33 and 34): every statement's entry-type bound leaves them out.
    {
        LinhaDiario l;
        l.data = fim;
        l.ie = 33;
        l.balco = QStringLiteral("621200000");
        l.vinculo = {QStringLiteral("01"), QStringLiteral("110"), QStringLiteral("001")};
        l.codre = QStringLiteral("11180231");
        l.debito = 4000000000;
        linha(l);
        l.codre = QStringLiteral("17280111");
        l.debito = 6000000000;
        linha(l);
        // Fichas 104 and 209 must be in the register; find_if's result is dereferenced directly.
        for (int ficha : {104, 209}) {
            const FichaDemo &f =
                *std::find_if(fs.begin(), fs.end(), [ficha](const FichaDemo &x) { return x.ficha == ficha; });
            LinhaDiario e;
            e.data = fim;
            e.ie = 34;
            e.balco = kEmpenhado;
            e.vinculo = f.vinculo;
            e.fichaDes = f.ficha;
            e.cdfuncao = f.funcao;
            e.cdsubfuncao = f.subfuncao;
            e.cdcatec = f.catec;
            e.debito = parte(f.dotacao, 0.05);
            linha(e);
        }
        // A credit closing line of type 33 on the bank account, also outside the statements'
        // bound.
        LinhaDiario b = linhaBanco(conta(QStringLiteral("21.450-3")), fim, 0, 100000000, 0);
        b.ie = 33;
        linha(b);
    }
}

void GeradorDiario::gera(const std::function<void(const LinhaDiario &)> &linha,
                         const std::function<void(const EmpenhoDemo &)> &empenho)
{
    // Earlier-years commitments are reported first, with no category but their earlier-year codes,
    // so payments can be looked up.
    for (const RestoPagarDemo &r : restosPagar())
        empenho({r.pkemp, QString(), r.catecAnt, r.cfproAnt});
    // Same draws as the constructor's dry run, since the generator was reseeded there.
    emiteAberturas(linha);
    for (const Fluxo &f : m_fluxos)
        for (qint64 i = 0; i < f.pecas; ++i)
            emitePeca(f, i, linha, empenho);
}

void GeradorDiario::emitePeca(const Fluxo &f, qint64 i, const std::function<void(const LinhaDiario &)> &linha,
                              const std::function<void(const EmpenhoDemo &)> &empenho)
{
    // Pieces spread evenly over the months: with 24 pieces, piece 5 falls in month 1 + 60 / 24 =
    // 3.
    int mes = int(1 + (i * 12) / f.pecas);
    if (f.tipo == Tipo::Receita && receitas()[f.indice].mesUnico > 0)
        mes = receitas()[f.indice].mesUnico;
    const QDate data = diaDoMes(mes);
    // Each piece is 70 %-130 % of an even share, so a flow's total averages its yearly amount;
    // never below 1 cent.
    const Centavos valor = std::max<Centavos>(1, parte(f.anual, (0.7 + 0.6 * unidade()) / double(f.pecas)));

    switch (f.tipo) {
    case Tipo::Receita: {
        const ReceitaDemo &r = receitas()[f.indice];
        LinhaDiario l;
        l.data = data;
        l.codre = r.codigo;
        l.vinculo = r.vinculo;
        l.balco = r.contaRealizada;
        l.credito = valor;
        linha(l);
        // The FUNDEB withholding is a fifth of the piece, debited on 621310100.
        const Centavos retido = r.baseFundeb ? valor / 5 : 0;
        if (retido > 0) {
            l.balco = kDeducaoFundeb;
            l.credito = 0;
            l.debito = retido;
            linha(l);
        }
        const bool rendimento = r.codigo.startsWith(QLatin1String("1321"));
        // Income from investments (1321 codes) lands in the investment account, other revenue in
        // the movement account; both net of the withholding.
        const ContaBancariaDemo *c = rendimento ? contaAplicacao(1, r.vinculo.vingrupo, r.vinculo.vincodigo)
                                                : contaMovimento(1, r.vinculo.vingrupo, r.vinculo.vincodigo);
        if (c)
            linha(linhaBanco(*c, data, valor - retido, 0, i));
        if (vinculoEducacao(r.vinculo)) {
            LinhaDiario d;
            d.balco = kFonteExercicio;
            d.data = data;
            d.vinculo = r.vinculo;
            d.credito = valor - retido;
            linha(d);
        }
        break;
    }
    case Tipo::Deducao: {
        const DeducaoDemo &d = deducoes()[f.indice];
        LinhaDiario l;
        l.data = data;
        l.balco = d.conta;
        l.codre = d.codigo;
        l.vinculo = {QStringLiteral("01"), QStringLiteral("110"), QStringLiteral("001")};
        l.debito = valor;
        linha(l);
        linha(linhaBanco(conta(QStringLiteral("12.345-6")), data, 0, valor, i));
        break;
    }
    case Tipo::Despesa: {
        const FichaDemo &ficha = fichas()[f.indice];
        // Every expense piece is its own commitment with a fresh key, reported before its lines.
        const int pk = m_proximoEmpenho++;
        empenho({pk, ficha.catec, QString(), QString()});
        LinhaDiario l;
        l.data = data;
        l.vinculo = ficha.vinculo;
        l.ug = ficha.ug;
        l.fichaDes = ficha.ficha;
        l.pkemp = pk;
        if (!ficha.codigosSoNaFicha) {
            l.cdfuncao = ficha.funcao;
            l.cdsubfuncao = ficha.subfuncao;
            l.cdcatec = ficha.catec;
        }
        // Committed >= liquidated >= paid, per commitment and so in every sum.
        const Centavos empenhado = parte(valor, 0.93);
        Centavos liquidado = empenhado;
        if (!ficha.pessoal)
            liquidado = parte(empenhado, mes == 12 ? 0.3 + 0.4 * unidade() : 0.6 + 0.4 * unidade());
        Centavos pago = liquidado;
        // Payroll is paid in full except when its draw is 0.85 or more, then at 97 %; other fichas
        // are paid 75 %-100 %.
        if (ficha.pessoal ? unidade() >= 0.85 : true)
            pago = parte(liquidado, ficha.pessoal ? 0.97 : 0.75 + 0.25 * unidade());
        l.balco = kEmpenhado;
        l.credito = empenhado;
        linha(l);
        // Liquidation within 3 days for payroll, 25 otherwise; payment within 5 or 20 days after
        // that.
        const QDate dataLiquidacao = depois(data, ficha.pessoal ? 3 : 25);
        // Liquidation moves the amount from 622130100 to 622130300, payment from 622130300 to
        // 622130400.
        if (liquidado > 0) {
            l.data = dataLiquidacao;
            l.credito = 0;
            l.debito = liquidado;
            linha(l);
            l.balco = kLiquidado;
            l.debito = 0;
            l.credito = liquidado;
            linha(l);
        }
        if (pago > 0) {
            const QDate dataPagamento = depois(dataLiquidacao, ficha.pessoal ? 5 : 20);
            l.data = dataPagamento;
            l.balco = kLiquidado;
            l.credito = 0;
            l.debito = pago;
            linha(l);
            l.balco = kPago;
            l.debito = 0;
            l.credito = pago;
            linha(l);
            // The bank line uses the ficha's own entity, unlike revenues.
            if (const ContaBancariaDemo *c =
                    contaMovimento(ficha.ug, ficha.vinculo.vingrupo, ficha.vinculo.vincodigo))
                linha(linhaBanco(*c, dataPagamento, 0, pago, i));
            if (vinculoEducacao(ficha.vinculo)) {
                LinhaDiario d;
                d.balco = kFonteExercicio;
                d.data = dataPagamento;
                d.vinculo = ficha.vinculo;
                d.ug = ficha.ug;
                d.debito = pago;
                linha(d);
            }
        }
        break;
    }
    case Tipo::RestoPagar: {
        const RestoPagarDemo &r = restosPagar()[f.indice];
        // Paid, liquidated or only committed commitments of earlier years (8532 4, 3, 1).
        const double u = unidade();
        LinhaDiario l;
        l.data = data;
        l.vinculo = r.vinculo;
        l.pkemp = r.pkemp;
        // One draw picks the stage: below 0.6 paid, up to 0.8 liquidated, else committed only;
        // only paid ones move the bank.
        l.balco = u < 0.6 ? QStringLiteral("853240000")
                          : (u < 0.8 ? QStringLiteral("853230000") : QStringLiteral("853210000"));
        l.credito = valor;
        linha(l);
        const ContaBancariaDemo *c = contaMovimento(1, r.vinculo.vingrupo, r.vinculo.vincodigo);
        if (c && u < 0.6)
            linha(linhaBanco(*c, data, 0, valor, i));
        break;
    }
    case Tipo::Repasse: {
        // Ten-day transfers of own resources into the education accounts.
        const QDate dia(kAno, mes, std::min(10 * int(1 + i % 3), QDate(kAno, mes, 1).daysInMonth()));
        // Split 70 % / 25 % / remainder, so the three credits add up to valor: 1000 gives 700, 250
        // and 50.
        const Centavos fundamental = parte(valor, 0.70);
        const Centavos infantil = parte(valor, 0.25);
        // The day drawn for the piece is not used: transfers fall on day 10, 20 or 30 by piece,
        // capped at month end (28 or 29 in February).
        linha(linhaBanco(conta(QStringLiteral("12.345-6")), dia, 0, valor, 0));
        linha(linhaBanco(conta(QStringLiteral("30.100-2")), dia, fundamental, 0, i));
        linha(linhaBanco(conta(QStringLiteral("30.101-0")), dia, infantil, 0, i));
        linha(linhaBanco(conta(QStringLiteral("30.150-8")), dia, valor - fundamental - infantil, 0, i));
        break;
    }
    case Tipo::Aplicacao: {
        const ContaBancariaDemo &mov = conta(QString::fromLatin1(kAplicacoes[f.indice].movimento));
        const ContaBancariaDemo &apl = conta(QString::fromLatin1(kAplicacoes[f.indice].aplicacao));
        // Money moves to the investment account; 70 % comes back within ten days.
        linha(linhaBanco(mov, data, 0, valor, i));
        linha(linhaBanco(apl, data, valor, 0, i));
        const QDate resgate = depois(data, 10);
        const Centavos resgatado = parte(valor, 0.7);
        linha(linhaBanco(apl, resgate, 0, resgatado, i));
        linha(linhaBanco(mov, resgate, resgatado, 0, i));
        break;
    }
    case Tipo::Caixa: {
        // Cash withdrawn from 30.100-2 into petty cash; 90 % of it is spent within ten days.
        linha(linhaBanco(conta(QStringLiteral("30.100-2")), data, 0, valor, i));
        LinhaDiario l;
        l.balco = kCaixa;
        l.data = data;
        l.vinculo = {QStringLiteral("01"), QStringLiteral("220"), QStringLiteral("001")};
        l.debito = valor;
        linha(l);
        l.data = depois(data, 10);
        l.debito = 0;
        l.credito = parte(valor, 0.9);
        linha(l);
        break;
    }
    case Tipo::FonteAnterior: {
        const SaldoDemo &s = saldosFonte()[f.indice];
        LinhaDiario l;
        l.balco = kFonteAnteriores;
        l.data = data;
        l.vinculo = s.vinculo;
        // Earlier years' balances are spent; the FUNDEB income of earlier years adds to its own.
        if (s.vinculo.vingrupo == QLatin1String("253"))
            l.credito = valor;
        else
            l.debito = valor;
        linha(l);
        break;
    }
    case Tipo::Incorporada: {
        // The incorporated water service: lines with only the imported account number, which the
        // bank account completion does not count.
        const ContaBancariaDemo &c = conta(QStringLiteral("77.700-7"));
        // Built directly instead of through linhaBanco: CONTA stays empty and the register's
        // imported number is copied as it is.
        LinhaDiario b;
        b.balco = c.balco;
        b.data = data;
        b.ug = c.ug;
        b.debito = valor;
        b.vinculo = {QStringLiteral("04"), c.vingrupo, c.vincodigo};
        b.contaXml = c.contaXml;
        b.dvContaXml = c.dvContaXml;
        linha(b);
        LinhaDiario r;
        // The matching revenue credit on 621200000, in fund group 04 like the bank line.
        r.balco = QStringLiteral("621200000");
        r.data = data;
        r.ug = c.ug;
        r.codre = kReceitaIncorporada;
        r.vinculo = b.vinculo;
        r.credito = valor;
        linha(r);
        break;
    }
    }
}

} // namespace lumedra::demo
