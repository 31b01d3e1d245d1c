/*
 * Supplies the fixed catalogue of a demonstration municipality: its entities, revenue rows,
 * deductions, fichas, carried-over items, bank accounts and balances by link, plus the code and
 * name lists for source groups, application codes, subfunctions, categories and the revenue
 * register. Each accessor builds its list once in a function-local static and returns a reference
 * to it, so references and pointers into the lists stay valid for the rest of the run. Amounts are
 * written in reais and stored as cents through reais(). receitasCadastro derives the revenue
 * register from receitas() using codigoPontuado. conta, contaMovimento and contaAplicacao search
 * contasBancarias() to find the account in which a link's money is held.
 */
#include "CatalogoDemo.h"

#include "Erro.h"

#include <QSet>

#include <cmath>

namespace lumedra::demo {

namespace {

// Converts reais to whole cents with std::llround, which rounds halves away from zero:
// reais(0.35e6) gives 35000000. Every literal here has at most two decimals, so the product lands
// next to an integer and rounding only absorbs floating-point error.
Centavos reais(double valor)
{
    return std::llround(valor * 100.0);
}

// Decodes each literal as UTF-8, which the accented names depend on.
QString s(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Builds a link from its three codes in the order source, group, code; for example, v("02", "261",
// "001") is FUNDEB 70% money of source 02.
VinculoDemo v(const char *fonte, const char *grupo, const char *codigo)
{
    return {s(fonte), s(grupo), s(codigo)};
}

// The account every revenue row books its realised amount under, except the two VAAT rows.
const QString kRealizada = QStringLiteral("621200000");
// The Union's VAAT complement is read by the complement table from 621320000/621390000 only,
// so the demo books its receipts there.
const QString kRealizadaVaat = QStringLiteral("621390000");

} // namespace

// Five entities numbered 1 to 5. Each has a name, three short codes and a set of officials' names
// with one title. The ug of each bank account and the second value of each ficha use these same
// numbers, for example 5 for the education foundation.
const std::vector<EntidadeDemo> &entidades()
{
    // Function-local static: initialised on the first call, never changed afterwards, so the
    // returned reference stays valid for the rest of the run.
    static const std::vector<EntidadeDemo> lista = {
        {1, s("PREFEITURA MUNICIPAL DE VILA SERENA DO TIETÊ"), s("D"), s("PM"), s("N"),
         s("HELENA MARQUES DE ALMEIDA"), s("PREFEITA MUNICIPAL"), s("ROBERTO CARLOS FAGUNDES"),
         s("SILVIA REGINA PRADO"), s("MARCOS ANTÔNIO BRAGA"), s("LUÍS FERNANDO TOLEDO")},
        {2, s("CÂMARA MUNICIPAL DE VILA SERENA DO TIETÊ"), s("D"), s("CM"), s("N"),
         s("JOSÉ EDUARDO NOGUEIRA"), s("PRESIDENTE DA CÂMARA"), s("ANA PAULA CORRÊA"),
         s("PEDRO HENRIQUE SALES"), s("JOSÉ EDUARDO NOGUEIRA"), s("ANA PAULA CORRÊA")},
        {3, s("INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE VILA SERENA"), s("I"), s("AUT"), s("N"),
         s("CLÁUDIA VIEIRA MATOS"), s("SUPERINTENDENTE"), s("ROBERTO CARLOS FAGUNDES"),
         s("FÁBIO LIMA REZENDE"), s("CLÁUDIA VIEIRA MATOS"), s("FÁBIO LIMA REZENDE")},
        {4, s("SERVIÇO AUTÔNOMO DE ÁGUA E ESGOTO DE VILA SERENA"), s("I"), s("AUT"), s("S"),
         s("ANTÔNIO CARLOS PIRES"), s("DIRETOR-PRESIDENTE"), s("MÔNICA DUARTE FARIA"),
         s("GILBERTO SOUZA LEME"), s("ANTÔNIO CARLOS PIRES"), s("GILBERTO SOUZA LEME")},
        {5, s("FUNDAÇÃO MUNICIPAL DE EDUCAÇÃO DE VILA SERENA"), s("I"), s("FUN"), s("N"),
         s("BEATRIZ HELENA CAMARGO"), s("PRESIDENTE DA FUNDAÇÃO"), s("MÔNICA DUARTE FARIA"),
         s("RENATO DIAS ARRUDA"), s("BEATRIZ HELENA CAMARGO"), s("RENATO DIAS ARRUDA")},
    };
    return lista;
}

const std::vector<ReceitaDemo> &receitas()
{
    // Rebuilt on every call but read only while the static below is first initialised; it is the
    // treasury's general link 01/110/001.
    const VinculoDemo geral = v("01", "110", "001");
    // Codes repeat across links, so a row is told apart by its code together with its link:
    // 13210011 appears eight times, 17180911 four times and 17580111 twice. In the two FPM 1%
    // rows, the 12 and the 7 match the months in their names; every other row has 0 there.
    static const std::vector<ReceitaDemo> lista = {
        // Own taxes (Quadro 1 line 4), their active debt (line 11), fines and interest (line 21).
        {s("11180111"), s("IPTU - Principal"), geral, reais(62.3e6), false, true, 0, kRealizada},
        {s("11180141"), s("ITBI - Principal"), geral, reais(14.1e6), false, true, 0, kRealizada},
        {s("11180231"), s("ISSQN - Principal"), geral, reais(83.4e6), false, true, 0, kRealizada},
        {s("11130311"), s("IRRF - Trabalho - Principal"), geral, reais(19.2e6), false, true, 0, kRealizada},
        {s("11130341"), s("IRRF - Outros Rendimentos - Principal"), geral, reais(4.2e6), false, true, 0,
         kRealizada},
        {s("11180113"), s("IPTU - Dívida Ativa - Principal"), geral, reais(8.5e6), false, true, 0,
         kRealizada},
        {s("11180233"), s("ISSQN - Dívida Ativa - Principal"), geral, reais(3.1e6), false, true, 0,
         kRealizada},
        {s("11180143"), s("ITBI - Dívida Ativa - Principal"), geral, reais(0.25e6), false, true, 0,
         kRealizada},
        {s("11180112"), s("IPTU - Multas e Juros de Mora"), geral, reais(1.4e6), false, true, 0, kRealizada},
        {s("11180232"), s("ISSQN - Multas e Juros de Mora"), geral, reais(0.9e6), false, true, 0, kRealizada},
        {s("11180114"), s("IPTU - Multas e Juros da Dívida Ativa"), geral, reais(1.2e6), false, true, 0,
         kRealizada},
        // Constitutional transfers (lines 32 and 41; their FUNDEB withholding, lines 63 and 71).
        {s("17180121"), s("Cota-Parte do FPM - Cota Mensal"), geral, reais(61.0e6), true, true, 0,
         kRealizada},
        {s("17180131"), s("Cota-Parte do FPM - 1% Dezembro"), geral, reais(2.6e6), true, true, 12,
         kRealizada},
        {s("17180141"), s("Cota-Parte do FPM - 1% Julho"), geral, reais(2.4e6), true, true, 7, kRealizada},
        // Booked at six digits, the only code whose name the revenue register can give.
        {s("171806"), s("Cota-Parte do ITR"), geral, reais(0.35e6), true, true, 0, kRealizada},
        {s("17280111"), s("Cota-Parte do ICMS"), geral, reais(124.0e6), true, true, 0, kRealizada},
        {s("17280121"), s("Cota-Parte do IPVA"), geral, reais(31.0e6), true, true, 0, kRealizada},
        {s("17280131"), s("Cota-Parte do IPI - Exportação"), geral, reais(1.6e6), true, true, 0, kRealizada},
        // FUNDEB: transfers (Quadro 2 line 3), the Union's VAAF and VAAT complements.
        {s("17580111"), s("Transferências do FUNDEB - Principal"), v("02", "261", "001"), reais(52.0e6),
         false, true, 0, kRealizada},
        {s("17580111"), s("Transferências do FUNDEB - Principal"), v("02", "262", "001"), reais(22.0e6),
         false, true, 0, kRealizada},
        {s("17180911"), s("Complementação da União ao FUNDEB - VAAF"), v("05", "261", "001"), reais(0.9e6),
         false, true, 0, kRealizada},
        {s("17180911"), s("Complementação da União ao FUNDEB - VAAF"), v("05", "262", "001"), reais(0.4e6),
         false, true, 0, kRealizada},
        {s("17180911"), s("Complementação da União ao FUNDEB - VAAT"), v("05", "261", "002"), reais(2.2e6),
         false, true, 0, kRealizadaVaat},
        {s("17180911"), s("Complementação da União ao FUNDEB - VAAT"), v("05", "262", "002"), reais(1.5e6),
         false, true, 0, kRealizadaVaat},
        // Linked education revenues (Quadro 2 line 1).
        {s("17180511"), s("Transferência do Salário-Educação"), v("05", "220", "002"), reais(4.4e6), false,
         true, 0, kRealizada},
        {s("17180531"), s("Transferências do PNAE"), v("05", "230", "005"), reais(2.6e6), false, true, 0,
         kRealizada},
        {s("17180521"), s("Transferências do PNATE"), v("05", "230", "006"), reais(0.7e6), false, true, 0,
         kRealizada},
        {s("17281021"), s("Transferências do Estado - Transporte Escolar"), v("02", "280", "010"),
         reais(1.5e6), false, true, 0, kRealizada},
        {s("24280511"), s("Convênio Estadual - Construção de Creche"), v("02", "291", "001"), reais(2.1e6),
         false, true, 0, kRealizada},
        // Received without a forecast: a row of its own with forecasts 0.
        {s("17189911"), s("Outras Transferências da União"), v("05", "291", "002"), reais(0.3e6), false,
         false, 0, kRealizada},
        // Investment income (Quadro 2 lines 2 and 4; 253 is the earlier years' FUNDEB income).
        {s("13210011"), s("Remuneração de Depósitos Bancários"), geral, reais(3.2e6), false, true, 0,
         kRealizada},
        {s("13210011"), s("Remuneração de Depósitos Bancários"), v("01", "221", "001"), reais(0.45e6), false,
         true, 0, kRealizada},
        {s("13210011"), s("Remuneração de Depósitos Bancários"), v("01", "211", "001"), reais(0.2e6), false,
         true, 0, kRealizada},
        {s("13210011"), s("Remuneração de Depósitos Bancários"), v("02", "261", "001"), reais(0.85e6), false,
         true, 0, kRealizada},
        {s("13210011"), s("Remuneração de Depósitos Bancários"), v("02", "262", "001"), reais(0.3e6), false,
         true, 0, kRealizada},
        {s("13210011"), s("Remuneração de Depósitos Bancários"), v("02", "253", "001"), reais(0.12e6), false,
         true, 0, kRealizada},
        {s("13210011"), s("Remuneração de Depósitos Bancários"), v("05", "220", "002"), reais(0.08e6), false,
         true, 0, kRealizada},
        {s("13210011"), s("Remuneração de Depósitos Bancários"), v("05", "230", "005"), reais(0.03e6), false,
         true, 0, kRealizada},
    };
    return lista;
}

// Four deductions, each pairing a revenue code from receitas() with one of the accounts 621320000
// or 621390000 and an amount in cents.
const std::vector<DeducaoDemo> &deducoes()
{
    static const std::vector<DeducaoDemo> lista = {
        {s("11180111"), s("621320000"), reais(0.31e6)},
        {s("11180231"), s("621320000"), reais(0.42e6)},
        {s("11180141"), s("621390000"), reais(0.05e6)},
        {s("17280111"), s("621390000"), reais(0.12e6)},
    };
    return lista;
}

// Each ficha holds a number that is unique in the list, the entity number, a value that is 12 for
// every education ficha (10, 4 and 1 in the three outside it), a subfunction from subfuncoes(), a
// category from categorias(), and a two-digit code equal to the category's fifth and sixth digits
// (90, 91, 71, 73). Then come the link, an amount in cents and two flags.
const std::vector<FichaDemo> &fichas()
{
    // The first flag is true exactly for the 3.1 categories, while the second is true only for
    // fichas 105 and 106, both 365 with link 01/210/001.
    static const std::vector<FichaDemo> lista = {
        // Own resources (Quadro 6): elementary (220), early childhood (210), general (200).
        {101, 1, 12, 361, s("3.1.90.11.01"), 90, v("01", "220", "001"), reais(46.0e6), true, false},
        {102, 1, 12, 361, s("3.1.90.13.01"), 90, v("01", "220", "001"), reais(9.5e6), true, false},
        {103, 1, 12, 361, s("3.3.90.30.07"), 90, v("01", "220", "001"), reais(3.2e6), false, false},
        {104, 1, 12, 361, s("3.3.90.39.99"), 90, v("01", "220", "001"), reais(6.1e6), false, false},
        {105, 1, 12, 365, s("3.1.90.11.01"), 90, v("01", "210", "001"), reais(21.0e6), true, true},
        {106, 1, 12, 365, s("3.3.90.39.99"), 90, v("01", "210", "001"), reais(3.3e6), false, true},
        {107, 1, 12, 365, s("4.4.90.51.91"), 90, v("01", "210", "001"), reais(4.2e6), false, false},
        {108, 1, 12, 122, s("3.1.90.11.01"), 90, v("01", "220", "001"), reais(4.3e6), true, false},
        {109, 1, 12, 128, s("3.3.90.39.48"), 90, v("01", "200", "001"), reais(0.55e6), false, false},
        {110, 1, 12, 361, s("3.1.90.01.01"), 90, v("01", "220", "001"), reais(2.1e6), true, false},
        {111, 1, 12, 361, s("3.3.90.47.12"), 90, v("01", "220", "001"), reais(0.32e6), false, false},
        {112, 1, 12, 361, s("3.3.71.70.01"), 71, v("01", "220", "001"), reais(0.45e6), false, false},
        {113, 1, 12, 366, s("3.3.90.39.99"), 90, v("01", "220", "001"), reais(0.8e6), false, false},
        {114, 1, 12, 367, s("3.3.90.39.99"), 90, v("01", "210", "001"), reais(0.62e6), false, false},
        {115, 1, 12, 361, s("3.1.91.13.03"), 91, v("01", "220", "001"), reais(2.3e6), true, false},
        {116, 1, 12, 361, s("3.3.90.39.99"), 90, v("01", "200", "003"), reais(0.5e6), false, false},
        // FUNDEB: teaching staff (261) and others (262), with retirements, pensions and inactive staff.
        {201, 1, 12, 361, s("3.1.90.11.01"), 90, v("02", "261", "001"), reais(36.0e6), true, false},
        {202, 1, 12, 361, s("3.1.90.13.01"), 90, v("02", "261", "001"), reais(7.4e6), true, false},
        {203, 1, 12, 365, s("3.1.90.11.01"), 90, v("02", "261", "001"), reais(8.2e6), true, false},
        {204, 1, 12, 361, s("3.1.90.04.01"), 90, v("02", "261", "001"), reais(2.1e6), true, false},
        {205, 1, 12, 361, s("3.1.90.01.01"), 90, v("02", "261", "001"), reais(1.05e6), true, false},
        {206, 1, 12, 361, s("3.1.90.03.01"), 90, v("02", "261", "001"), reais(0.52e6), true, false},
        {207, 1, 12, 361, s("3.1.90.05.22"), 90, v("02", "261", "001"), reais(0.18e6), true, false},
        {208, 1, 12, 361, s("3.1.90.11.01"), 90, v("02", "262", "001"), reais(6.3e6), true, false},
        {209, 1, 12, 361, s("3.3.90.39.99"), 90, v("02", "262", "001"), reais(3.1e6), false, false},
        {210, 1, 12, 365, s("3.3.90.30.99"), 90, v("02", "262", "001"), reais(2.2e6), false, false},
        {211, 1, 12, 361, s("3.1.90.01.01"), 90, v("02", "262", "001"), reais(0.41e6), true, false},
        {212, 1, 12, 361, s("3.1.90.03.01"), 90, v("02", "262", "001"), reais(0.21e6), true, false},
        {213, 1, 12, 361, s("3.1.90.91.10"), 90, v("02", "262", "001"), reais(0.09e6), true, false},
        {214, 1, 12, 361, s("3.3.73.41.01"), 73, v("02", "262", "001"), reais(0.1e6), false, false},
        // The Union's complement: VAAF (261/001 of source 05) and VAAT (261/002, 262/002, capital included).
        {215, 1, 12, 361, s("3.1.90.11.01"), 90, v("05", "261", "001"), reais(1.1e6), true, false},
        {216, 1, 12, 365, s("3.1.90.11.01"), 90, v("05", "261", "002"), reais(2.1e6), true, false},
        {217, 1, 12, 365, s("4.4.90.51.91"), 90, v("05", "262", "002"), reais(1.4e6), false, false},
        {218, 1, 12, 365, s("4.4.90.52.42"), 90, v("05", "262", "002"), reais(0.45e6), false, false},
        // FUNDEB balances of earlier years (Quadro 5.1): 251 teaching staff, 252 others.
        {219, 1, 12, 361, s("3.1.90.11.01"), 90, v("02", "251", "001"), reais(1.2e6), true, false},
        {220, 1, 12, 361, s("3.3.90.39.99"), 90, v("02", "252", "001"), reais(0.6e6), false, false},
        {221, 1, 12, 361, s("3.1.90.03.01"), 90, v("02", "252", "001"), reais(0.09e6), true, false},
        // Linked programmes (Quadro 7); 306 is an atypical subfunction.
        {301, 1, 12, 361, s("3.3.90.39.99"), 90, v("05", "230", "006"), reais(0.75e6), false, false},
        {302, 1, 12, 306, s("3.3.90.30.07"), 90, v("05", "230", "005"), reais(2.6e6), false, false},
        {303, 1, 12, 361, s("3.3.90.30.99"), 90, v("05", "220", "002"), reais(3.1e6), false, false},
        {304, 1, 12, 361, s("4.4.90.52.42"), 90, v("05", "220", "002"), reais(1.0e6), false, false},
        {305, 1, 12, 361, s("3.3.90.39.99"), 90, v("02", "280", "010"), reais(1.5e6), false, false},
        {306, 1, 12, 365, s("4.4.90.51.91"), 90, v("02", "291", "001"), reais(2.0e6), false, false},
        {307, 1, 12, 361, s("3.3.90.30.99"), 90, v("05", "291", "002"), reais(0.25e6), false, false},
        // The education foundation (indirect administration, own source 04).
        {401, 5, 12, 363, s("3.1.90.11.01"), 90, v("04", "220", "001"), reais(1.6e6), true, false},
        {402, 5, 12, 363, s("3.3.90.39.99"), 90, v("04", "220", "001"), reais(0.5e6), false, false},
        // Outside education: health, administration, the council. No statement may pick them.
        {501, 1, 10, 301, s("3.1.90.11.01"), 90, v("01", "310", "001"), reais(31.0e6), true, false},
        {502, 1, 4, 122, s("3.3.90.39.99"), 90, v("01", "110", "001"), reais(9.5e6), false, false},
        {503, 2, 1, 31, s("3.1.90.11.01"), 90, v("01", "110", "001"), reais(5.2e6), true, false},
    };
    return lista;
}

// Four carried-over items numbered from 900001. Each has a category, a dotted code whose second
// part is a subfunction (361, 365, 306), a link whose source is an earlier-years group from
// gruposFonte() (91, 92, 95), and an amount in cents.
const std::vector<RestoPagarDemo> &restosPagar()
{
    static const std::vector<RestoPagarDemo> lista = {
        {900001, s("3.3.90.39.99"), s("12.361.0003.2015"), v("91", "220", "001"), reais(0.8e6)},
        {900002, s("4.4.90.51.91"), s("12.365.0004.1012"), v("91", "210", "001"), reais(0.6e6)},
        {900003, s("3.3.90.30.07"), s("12.306.0005.2020"), v("95", "230", "005"), reais(0.2e6)},
        {900004, s("3.1.90.11.01"), s("12.361.0002.2010"), v("92", "261", "001"), reais(0.3e6)},
    };
    return lista;
}

const std::vector<ContaBancariaDemo> &contasBancarias()
{
    // Read only while the static list is first built. It is the balco shared by the ordinary
    // accounts; investment accounts instead carry balco codes starting with 1111150, which
    // contaMovimento and contaAplicacao test, and the foundation's treasury uses 111110602.
    const QString movimento = QStringLiteral("111110200");
    // Each row gives conta, a bank code, an agency, a description, vingrupo and vincodigo, an
    // account number and check digit (the check digit is text, so "X" fits; both are empty in two
    // rows), ug, balco, an amount in cents and a flag. The flag is false exactly for the three
    // accounts linked to 110/001 or 310/001. Every conta text is distinct.
    static const std::vector<ContaBancariaDemo> lista = {
        {s("12.345-6"),
         s("001"),
         s("6543-2"),
         s("MOVIMENTO GERAL"),
         s("110"),
         s("001"),
         {},
         {},
         1,
         movimento,
         reais(8.4e6),
         false},
        {s("21.450-3"), s("001"), s("6543-2"), s("FUNDEB 70%"), s("261"), s("001"), s("21450"), s("3"), 1,
         movimento, reais(1.9e6), true},
        // No imported number: the completion derives 21451 / 1 from CONTA.
        {s("21.451-1"),
         s("001"),
         s("6543-2"),
         s("FUNDEB 30%"),
         s("262"),
         s("001"),
         {},
         {},
         1,
         movimento,
         reais(0.7e6),
         true},
        {s("21.460-9"), s("001"), s("6543-2"), s("FUNDEB VAAT"), s("261"), s("002"), s("21460"), s("9"), 1,
         movimento, reais(0.0), true},
        {s("21.480-4"), s("001"), s("6543-2"), s("FUNDEB EXERC ANT"), s("251"), s("001"), s("21480"), s("4"),
         1, movimento, reais(1.6e6), true},
        {s("30.100-2"), s("104"), s("0321"), s("EDUC FUNDAMENTAL"), s("220"), s("001"), s("30100"), s("2"), 1,
         movimento, reais(2.3e6), true},
        {s("30.101-0"), s("104"), s("0321"), s("EDUC INFANTIL"), s("210"), s("001"), s("30101"), s("0"), 1,
         movimento, reais(1.1e6), true},
        // Link 200/003: left out of the BANCOS line of Quadro 4.
        {s("30.150-8"), s("104"), s("0321"), s("EDUC CONTA 003"), s("200"), s("003"), s("30150"), s("8"), 1,
         movimento, reais(0.15e6), true},
        {s("40.200-1"), s("104"), s("0321"), s("SALARIO EDUCACAO"), s("220"), s("002"), s("40200"), s("1"), 1,
         movimento, reais(0.6e6), true},
        {s("40.210-9"), s("001"), s("6543-2"), s("PNAE"), s("230"), s("005"), s("40210"), s("9"), 1,
         movimento, reais(0.25e6), true},
        {s("40.220-6"), s("001"), s("6543-2"), s("PNATE"), s("230"), s("006"), s("40220"), s("6"), 1,
         movimento, reais(0.08e6), true},
        {s("40.230-3"), s("033"), s("0077"), s("TRANSP ESTADO"), s("280"), s("010"), s("40230"), s("3"), 1,
         movimento, reais(0.12e6), true},
        {s("40.240-0"), s("033"), s("0077"), s("CONV CRECHE"), s("291"), s("001"), s("40240"), s("0"), 1,
         movimento, reais(0.4e6), true},
        {s("40.250-8"), s("033"), s("0077"), s("OUTRAS TRANSF UN"), s("291"), s("002"), s("40250"), s("8"), 1,
         movimento, reais(0.0), true},
        // Investment accounts (Quadro 4 lines 3 to 5).
        {s("91.450-1"), s("001"), s("6543-2"), s("FUNDEB 70% APLIC"), s("261"), s("001"), s("91450"), s("1"),
         1, s("111115001"), reais(3.2e6), true},
        {s("91.451-X"), s("001"), s("6543-2"), s("FUNDEB 30% APLIC"), s("262"), s("001"), s("91451"), s("X"),
         1, s("111115003"), reais(1.1e6), true},
        {s("70.200-5"), s("104"), s("0321"), s("QESE POUPANCA"), s("220"), s("002"), s("70200"), s("5"), 1,
         s("111115002"), reais(0.9e6), true},
        {s("70.210-2"), s("001"), s("6543-2"), s("PNAE APLIC"), s("230"), s("005"), s("70210"), s("2"), 1,
         s("111115099"), reais(0.3e6), true},
        {s("80.100-4"), s("104"), s("0321"), s("EDUC FUND APLIC"), s("220"), s("001"), s("80100"), s("4"), 1,
         s("111115001"), reais(4.5e6), true},
        {s("50.300-7"), s("001"), s("6543-2"), s("SAUDE"), s("310"), s("001"), s("50300"), s("7"), 1,
         movimento, reais(2.2e6), false},
        // The education foundation's accounts: a single-account treasury (1111106...) and an investment.
        {s("60.500-1"), s("001"), s("1020-3"), s("FME MOVIMENTO"), s("220"), s("001"), s("60500"), s("1"), 5,
         s("111110602"), reais(0.35e6), true},
        {s("60.510-9"), s("001"), s("1020-3"), s("FME APLICACAO"), s("220"), s("001"), s("60510"), s("9"), 5,
         s("111115004"), reais(0.5e6), true},
        {s("77.700-7"), s("001"), s("1020-3"), s("SAAE MOVIMENTO"), s("110"), s("001"), s("77700"), s("7"), 4,
         movimento, reais(1.3e6), false},
    };
    return lista;
}

const std::vector<SaldoDemo> &saldosFonte()
{
    // Both account codes are read only while the static list is first built.
    const QString exercicio = QStringLiteral("821110100");
    const QString anteriores = QStringLiteral("821110200");
    // Signed cents. Every row except the last is negative, and that positive row is the debit
    // balance. Current-year rows use sources 01, 02, 04 and 05, while earlier-year rows use the
    // groups 91, 92 and 95.
    static const std::vector<SaldoDemo> lista = {
        {exercicio, v("01", "220", "001"), -reais(2.1e6)},
        {exercicio, v("01", "210", "001"), -reais(0.9e6)},
        {exercicio, v("02", "261", "001"), -reais(4.8e6)},
        {exercicio, v("02", "262", "001"), -reais(1.6e6)},
        {exercicio, v("05", "220", "002"), -reais(1.4e6)},
        {exercicio, v("05", "230", "005"), -reais(0.5e6)},
        {exercicio, v("05", "230", "006"), -reais(0.08e6)},
        {exercicio, v("02", "280", "010"), -reais(0.12e6)},
        {exercicio, v("02", "291", "001"), -reais(0.4e6)},
        {exercicio, v("04", "220", "001"), -reais(0.8e6)},
        {anteriores, v("92", "251", "001"), -reais(1.1e6)},
        {anteriores, v("92", "252", "001"), -reais(0.5e6)},
        {anteriores, v("92", "253", "001"), -reais(0.1e6)},
        {anteriores, v("95", "220", "002"), -reais(0.35e6)},
        {anteriores, v("95", "230", "005"), -reais(0.12e6)},
        {anteriores, v("91", "220", "001"), -reais(0.9e6)},
        // A debit balance: shown with TIPOANT "D".
        {anteriores, v("92", "262", "001"), reais(0.01e6)},
    };
    return lista;
}

// In code order; each 9x group is the earlier-years form of the 0x group with the same last digit.
// There is no 96, matching 06, which has none.
const std::vector<CodigoNome> &gruposFonte()
{
    static const std::vector<CodigoNome> lista = {
        {s("01"), s("TESOURO")},
        {s("02"), s("TRANSFERÊNCIAS E CONVÊNIOS ESTADUAIS-VINCULADOS")},
        {s("03"), s("RECURSOS PRÓPRIOS DE FUNDOS ESPECIAIS DE DESPESA-VINCULADOS")},
        {s("04"), s("RECURSOS PRÓPRIOS DA ADMINISTRAÇÃO INDIRETA")},
        {s("05"), s("TRANSFERÊNCIAS E CONVÊNIOS FEDERAIS-VINCULADOS")},
        {s("06"), s("OUTRAS FONTES DE RECURSOS")},
        {s("07"), s("OPERAÇÕES DE CRÉDITO")},
        {s("08"), s("EMENDAS PARLAMENTARES INDIVIDUAIS")},
        {s("91"), s("TESOURO - EXERCÍCIOS ANTERIORES")},
        {s("92"), s("TRANSF. E CONV. ESTADUAIS-VINCULADOS - EXERCÍCIOS ANTERIORES")},
        {s("93"), s("REC. PRÓPRIOS DE FUNDOS ESPECIAIS - EXERCÍCIOS ANTERIORES")},
        {s("94"), s("REC. PRÓPRIOS DA ADM. INDIRETA - EXERCÍCIOS ANTERIORES")},
        {s("95"), s("TRANSF. E CONV. FEDERAIS-VINCULADOS - EXERCÍCIOS ANTERIORES")},
        {s("97"), s("OPERAÇÕES DE CRÉDITO - EXERCÍCIOS ANTERIORES")},
        {s("98"), s("EMENDAS PARLAMENTARES - EXERCÍCIOS ANTERIORES")},
    };
    return lista;
}

// Ordered by vingrupo and then vincodigo. Every link used in receitas(), fichas(), restosPagar(),
// contasBancarias() and saldosFonte() has an entry here.
const std::vector<VinculoNome> &codigosAplicacao()
{
    static const std::vector<VinculoNome> lista = {
        {s("110"), s("001"), s("GERAL")},
        {s("200"), s("001"), s("EDUCAÇÃO - GERAL")},
        {s("200"), s("003"), s("EDUCAÇÃO - CONTA ESPECÍFICA")},
        {s("210"), s("001"), s("EDUCAÇÃO INFANTIL - RECURSOS PRÓPRIOS")},
        {s("211"), s("001"), s("EDUCAÇÃO INFANTIL - RENDIMENTOS")},
        {s("220"), s("001"), s("ENSINO FUNDAMENTAL - RECURSOS PRÓPRIOS")},
        {s("220"), s("002"), s("SALÁRIO-EDUCAÇÃO")},
        {s("221"), s("001"), s("ENSINO FUNDAMENTAL - RENDIMENTOS")},
        {s("230"), s("005"), s("PNAE - ALIMENTAÇÃO ESCOLAR")},
        {s("230"), s("006"), s("PNATE - TRANSPORTE ESCOLAR")},
        {s("251"), s("001"), s("FUNDEB EXERC. ANTERIORES - PROFISSIONAIS DA EDUCAÇÃO")},
        {s("252"), s("001"), s("FUNDEB EXERC. ANTERIORES - DEMAIS DESPESAS")},
        {s("253"), s("001"), s("FUNDEB EXERC. ANTERIORES - RENDIMENTOS")},
        {s("261"), s("001"), s("FUNDEB - PROFISSIONAIS DA EDUCAÇÃO (70%)")},
        {s("261"), s("002"), s("FUNDEB VAAT - PROFISSIONAIS DA EDUCAÇÃO")},
        {s("262"), s("001"), s("FUNDEB - DEMAIS DESPESAS (30%)")},
        {s("262"), s("002"), s("FUNDEB VAAT - DEMAIS DESPESAS")},
        {s("280"), s("010"), s("TRANSPORTE ESCOLAR - ESTADO")},
        {s("291"), s("001"), s("CONVÊNIO ESTADUAL - CRECHE")},
        {s("291"), s("002"), s("OUTRAS TRANSFERÊNCIAS DA UNIÃO - EDUCAÇÃO")},
        {s("310"), s("001"), s("SAÚDE - RECURSOS PRÓPRIOS")},
    };
    return lista;
}

// Covers every subfunction that fichas() and restosPagar() use, including 31, 122, 128 and 301
// outside education; 362, 364 and 368 are listed although no ficha uses them.
const std::vector<CodigoNome> &subfuncoes()
{
    static const std::vector<CodigoNome> lista = {
        {s("31"), s("AÇÃO LEGISLATIVA")},
        {s("122"), s("ADMINISTRAÇÃO GERAL")},
        {s("128"), s("FORMAÇÃO DE RECURSOS HUMANOS")},
        {s("301"), s("ATENÇÃO BÁSICA")},
        {s("306"), s("ALIMENTAÇÃO E NUTRIÇÃO")},
        {s("361"), s("ENSINO FUNDAMENTAL")},
        {s("362"), s("ENSINO MÉDIO")},
        {s("363"), s("ENSINO PROFISSIONAL")},
        {s("364"), s("ENSINO SUPERIOR")},
        {s("365"), s("EDUCAÇÃO INFANTIL")},
        {s("366"), s("EDUCAÇÃO DE JOVENS E ADULTOS")},
        {s("367"), s("EDUCAÇÃO ESPECIAL")},
        {s("368"), s("EDUCAÇÃO BÁSICA")},
    };
    return lista;
}

// Ordered by code; its 17 entries are exactly the categories of fichas(), and they include the
// four used by restosPagar().
const std::vector<CodigoNome> &categorias()
{
    static const std::vector<CodigoNome> lista = {
        {s("3.1.90.01.01"), s("PROVENTOS - PESSOAL CIVIL")},
        {s("3.1.90.03.01"), s("PENSÕES - PESSOAL CIVIL")},
        {s("3.1.90.04.01"), s("CONTRATAÇÃO POR TEMPO DETERMINADO")},
        {s("3.1.90.05.22"), s("OUTROS BENEFÍCIOS PREVIDENCIÁRIOS - INATIVOS")},
        {s("3.1.90.11.01"), s("VENCIMENTOS E SALÁRIOS")},
        {s("3.1.90.13.01"), s("OBRIGAÇÕES PATRONAIS - INSS")},
        {s("3.1.90.91.10"), s("SENTENÇAS JUDICIAIS - INATIVOS")},
        {s("3.1.91.13.03"), s("OBRIGAÇÕES PATRONAIS - RPPS (INTRA)")},
        {s("3.3.71.70.01"), s("RATEIO PELA PARTICIPAÇÃO EM CONSÓRCIO PÚBLICO")},
        {s("3.3.73.41.01"), s("CONTRIBUIÇÕES A CONSÓRCIO PÚBLICO")},
        {s("3.3.90.30.07"), s("GÊNEROS DE ALIMENTAÇÃO")},
        {s("3.3.90.30.99"), s("OUTROS MATERIAIS DE CONSUMO")},
        {s("3.3.90.39.48"), s("SERVIÇO DE SELEÇÃO E TREINAMENTO")},
        {s("3.3.90.39.99"), s("OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA")},
        {s("3.3.90.47.12"), s("CONTRIBUIÇÃO PARA O PIS/PASEP")},
        {s("4.4.90.51.91"), s("OBRAS EM ANDAMENTO")},
        {s("4.4.90.52.42"), s("MOBILIÁRIO EM GERAL")},
    };
    return lista;
}

// Pads the code on the right with zeros to ten digits (cutting longer codes to ten) and splits it
// 4.2.2.2. For example, "11180111" gives "1118.01.11.00" and "171806" gives "1718.06.00.00".
QString codigoPontuado(const QString &codigo)
{
    const QString d = codigo.leftJustified(10, u'0', true);
    return d.left(4) + u'.' + d.mid(4, 2) + u'.' + d.mid(6, 2) + u'.' + d.mid(8, 2);
}

// The reverse for a 13-character dotted code: it keeps the digit pairs between the dots at
// positions 4, 7 and 10, so "1118.01.11.00" gives "1118011100". The zeros added by codigoPontuado
// stay, so the original length is not restored.
QString codigoNumerico(const QString &pontuado)
{
    return pontuado.mid(0, 4) + pontuado.mid(5, 2) + pontuado.mid(8, 2) + pontuado.mid(11, 2);
}

const std::vector<CodigoNome> &receitasCadastro()
{
    // Built once by a lambda: the fixed group headings come first, in the order written, then one
    // entry per distinct dotted code in receitas() order. The result is not re-sorted.
    static const std::vector<CodigoNome> lista = [] {
        // The groups above the journal's codes, then every code the journal uses.
        std::vector<CodigoNome> r = {
            {s("1000.00.00.00"), s("RECEITAS CORRENTES")},
            {s("1100.00.00.00"), s("IMPOSTOS, TAXAS E CONTRIBUIÇÕES DE MELHORIA")},
            {s("1113.00.00.00"), s("IMPOSTOS SOBRE A RENDA E PROVENTOS DE QUALQUER NATUREZA")},
            {s("1118.00.00.00"), s("IMPOSTOS ESPECÍFICOS DE ESTADOS, DF E MUNICÍPIOS")},
            {s("1300.00.00.00"), s("RECEITA PATRIMONIAL")},
            {s("1321.00.00.00"), s("JUROS E CORREÇÕES MONETÁRIAS")},
            {s("1700.00.00.00"), s("TRANSFERÊNCIAS CORRENTES")},
            {s("1718.00.00.00"), s("TRANSFERÊNCIAS DA UNIÃO - ESPECÍFICAS DE MUNICÍPIOS")},
            {s("1718.01.00.00"), s("PARTICIPAÇÃO NA RECEITA DA UNIÃO")},
            {s("1718.05.00.00"), s("TRANSFERÊNCIAS DO FNDE")},
            {s("1728.00.00.00"), s("TRANSFERÊNCIAS DOS ESTADOS - ESPECÍFICAS DE MUNICÍPIOS")},
            {s("1758.00.00.00"), s("TRANSFERÊNCIAS MULTIGOVERNAMENTAIS")},
            {s("2000.00.00.00"), s("RECEITAS DE CAPITAL")},
            {s("2428.00.00.00"), s("TRANSFERÊNCIAS DE CAPITAL DOS ESTADOS")},
        };
        // Seeded with the headings so that a revenue code equal to a heading is not added a second
        // time. The set also reduces repeated codes to their first occurrence, for example
        // 13210011 from eight rows to one.
        QSet<QString> vistos;
        for (const CodigoNome &c : r)
            vistos.insert(c.codigo);
        for (const ReceitaDemo &rec : receitas()) {
            const QString p = codigoPontuado(rec.codigo);
            if (vistos.contains(p))
                continue;
            vistos.insert(p);
            // The first row's name wins; for 17180911 that would be the VAAF name, which the
            // override below replaces.
            QString nome = rec.nome;
            // VAAF and VAAT share one revenue code and so one name.
            if (rec.codigo == QLatin1String("17180911"))
                nome = s("Complementação da União ao FUNDEB");
            r.push_back({p, nome});
        }
        return r;
    }();
    return lista;
}

// Linear search by the conta text exactly as written (for example "91.451-X"). When nothing
// matches it throws Erro naming the code, so callers always get either a reference or an
// exception.
const ContaBancariaDemo &conta(const QString &codigo)
{
    for (const ContaBancariaDemo &c : contasBancarias())
        if (c.conta == codigo)
            return c;
    throw Erro(QStringLiteral("Conta bancária desconhecida no município de demonstração: %1").arg(codigo));
}

// First maps the link onto the one whose ordinary account holds its money. Then it returns the
// first account of that ug with that link whose balco does not start with 1111150, or nullptr; for
// example, ug 2 has no accounts at all. The returned pointer points into the static list. Only the
// group and code matter here; the source is not consulted.
const ContaBancariaDemo *contaMovimento(int ug, const QString &vingrupo, const QString &vincodigo)
{
    // Links that share an account: VAAF with FUNDEB, earlier years' FUNDEB in one, programmes of 291.
    QString g = vingrupo;
    QString c = vincodigo;
    // VAAT's other expenses share the VAAT teaching-staff account: 262/002 becomes 261/002, which
    // is 21.460-9 for ug 1.
    if (g == QLatin1String("262") && c == QLatin1String("002"))
        g = QStringLiteral("261");
    // The comma operator keeps both assignments under the if, so 252/001 and 253/001 become
    // 251/001, the earlier-years FUNDEB account 21.480-4.
    if (g == QLatin1String("252") || g == QLatin1String("253"))
        g = QStringLiteral("251"), c = QStringLiteral("001");
    if (g == QLatin1String("221"))
        g = QStringLiteral("220");
    if (g == QLatin1String("211"))
        g = QStringLiteral("210");
    // Checked after the 221 and 211 mappings, which never produce 200, so the steps do not chain;
    // for ug 1, 200/001 lands on 30.100-2, while 200/003 keeps its own account 30.150-8.
    if (g == QLatin1String("200") && c == QLatin1String("001"))
        g = QStringLiteral("220");
    // List order decides when several accounts match; for example, ug 5 with 220/001 finds
    // 60.500-1, because 60.510-9 is an investment account.
    for (const ContaBancariaDemo &conta : contasBancarias())
        if (conta.ug == ug && conta.vingrupo == g && conta.vincodigo == c &&
            !conta.balco.startsWith(QLatin1String("1111150")))
            return &conta;
    return nullptr;
}

// Prefers an account whose balco starts with 1111150. Here both 221 and 211 map to 220, unlike
// contaMovimento, which maps 211 to 210, and vincodigo is kept as given. For example, ug 1 with
// 211/001 gives 80.100-4, and ug 1 with 261/001 gives 91.450-1.
const ContaBancariaDemo *contaAplicacao(int ug, const QString &vingrupo, const QString &vincodigo)
{
    QString g = vingrupo;
    if (g == QLatin1String("221"))
        g = QStringLiteral("220");
    if (g == QLatin1String("211"))
        g = QStringLiteral("220");
    for (const ContaBancariaDemo &conta : contasBancarias())
        if (conta.ug == ug && conta.vingrupo == g && conta.vincodigo == vincodigo &&
            conta.balco.startsWith(QLatin1String("1111150")))
            return &conta;
    // With no investment account it falls back on the original link, which contaMovimento maps its
    // own way; for example, ug 1 with 210/001 ends at 30.101-0, and an unmatched link yields
    // nullptr.
    return contaMovimento(ug, vingrupo, vincodigo);
}

} // namespace lumedra::demo
