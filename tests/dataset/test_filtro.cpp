// The filter language: every form it offers, on a small table, and every selection the statements
// make of one another's rows, on hand-made rows whose expected selection is worked out below.

#include "Erro.h"
#include "TabelaLinhas.h"
#include "filtros_quadros.h"

#include <QTest>

using namespace lumedra::dataset;
using namespace Qt::StringLiterals;

namespace {

// Turns an expected list such as "1, 2,5" into {1, 2, 5}. Each entry is trimmed, so blanks after
// commas are allowed, and an empty string gives an empty list, which is how a row says a filter
// selects nothing.
QList<int> ids(const QString &texto)
{
    QList<int> r;
    for (const QString &s : texto.split(u',', Qt::SkipEmptyParts))
        r.append(s.trimmed().toInt());
    return r;
}

// Applies the filter, collects the ID of each row the primeiro/proximo walk visits, in the order
// visited, and then removes the filter. The expected lists are written in ID order because the
// rows are appended in that order.
QList<int> selecionados(TabelaLinhas &t, const QString &filtro)
{
    t.defineFiltro(filtro);
    QList<int> r;
    for (bool ha = t.primeiro(); ha; ha = t.proximo())
        r.append(t.valor(u"ID"_s).toInt());
    t.removeFiltro();
    return r;
}

// ID, SEQ, NOME, VALOR, ATIVO; row 4 is all null, row 6 has an empty text.
TabelaLinhas tabelaFormas()
{
    // Each row's values follow the order of the fields added below, so value c of a row goes to
    // the field at campos().at(c).
    TabelaLinhas t(u"formas"_s);
    t.adicionaCampo(u"ID"_s, TipoCampo::Inteiro);
    t.adicionaCampo(u"SEQ"_s, TipoCampo::Inteiro);
    t.adicionaCampo(u"NOME"_s, TipoCampo::Texto, 20);
    t.adicionaCampo(u"VALOR"_s, TipoCampo::Real);
    t.adicionaCampo(u"ATIVO"_s, TipoCampo::Booleano);
    // Row 3 has a null ATIVO. Together with row 4 this is why ATIVO <> true selects only rows 2
    // and 6.
    const QList<QVariantList> linhas = {
        {1, 61, u"abc"_s, 1.5, true},        {2, 3, u"abd"_s, -2.0, false},
        {3, 10, u"ABC"_s, 0.0, QVariant()},  {4, QVariant(), QVariant(), QVariant(), QVariant()},
        {5, 100, u"a'b c"_s, 1000.25, true}, {6, 20, u""_s, 3.0, false},
    };
    for (const QVariantList &l : linhas) {
        // Every row is started with anexa, filled field by field and committed with grava. All the
        // tables in these tests are built this way.
        t.anexa();
        for (int c = 0; c < l.size(); ++c)
            t.defineValor(t.campos().at(c).nome, l.at(c));
        t.grava();
    }
    return t;
}

// Rows 1-20 are expense rows (fund group, link group and code, subfunction, economic category);
// rows 21-38 are statement rows (section, row number, order, revenue code, entity). A field a row
// does not carry is null.
TabelaLinhas tabelaQuadros()
{
    // The expected selections in quadros_data are worked out by hand against exactly these rows.
    // Changing a value here can change many expected lists at once.
    TabelaLinhas t(u"quadros"_s);
    t.adicionaCampo(u"ID"_s, TipoCampo::Inteiro);
    t.adicionaCampo(u"FONGRUPO"_s, TipoCampo::Texto, 3);
    t.adicionaCampo(u"VINGRUPO"_s, TipoCampo::Texto, 3);
    t.adicionaCampo(u"VINCODIGO"_s, TipoCampo::Texto, 3);
    t.adicionaCampo(u"SUBFUNCAO"_s, TipoCampo::Texto, 3);
    t.adicionaCampo(u"CATEC"_s, TipoCampo::Texto, 20);
    t.adicionaCampo(u"QUADRO"_s, TipoCampo::Inteiro);
    t.adicionaCampo(u"SEQ"_s, TipoCampo::Inteiro);
    t.adicionaCampo(u"ORDEM"_s, TipoCampo::Inteiro);
    t.adicionaCampo(u"CODRE"_s, TipoCampo::Texto, 10);
    t.adicionaCampo(u"COD_EMPRESA"_s, TipoCampo::Texto, 6);
    // n is the null value written wherever a row has an empty field inside its list, so the later
    // values still line up with their columns.
    const QVariant n;
    // Expense rows carry only six values, for the first six fields, so QUADRO through COD_EMPRESA
    // are never set on them.
    const QList<QVariantList> despesas = {
        // ID, FONGRUPO, VINGRUPO, VINCODIGO, SUBFUNCAO, CATEC
        {1, u"02"_s, u"261"_s, u"002"_s, u"361"_s, u"3.1.90.11.01"_s}, // FUNDEB teaching staff
        {2, u"05"_s, u"262"_s, u"002"_s, u"365"_s, u"3.3.90.39.99"_s}, // FUNDEB, other costs
        {3, u"02"_s, u"261"_s, u"002"_s, u"361"_s, u"3.1.90.01.00"_s}, // retirement
        {4, u"02"_s, u"260"_s, u"702"_s, u"361"_s, u"3.1.90.03.00"_s}, // pension
        {5, u"05"_s, u"260"_s, u"702"_s, u"361"_s, u"4.4.90.52.00"_s}, // capital
        {6, u"05"_s, u"261"_s, u"002"_s, u"366"_s, u"3.3.71.39.00"_s}, // modality 71: left out
        {7, u"02"_s, u"271"_s, u"002"_s, u"367"_s, u"3.1.91.13.03"_s}, // modality 91 admitted
        {8, u"02"_s, u"272"_s, u"002"_s, u"368"_s, u"3.3.91.39.44"_s}, // modality 91 (Quadro 6 only)
        {9, u"01"_s, u"200"_s, u"100"_s, u"122"_s, u"3.1.90.01.05"_s}, // own resources, retirement
        {10, u"01"_s, u"220"_s, u"100"_s, u"361"_s, u"3.1.90.11.00"_s},
        {11, u"03"_s, u"212"_s, u"100"_s, u"365"_s, u"3.3.90.30.00"_s},
        {12, u"02"_s, u"251"_s, u"001"_s, u"361"_s, u"3.1.90.11.00"_s}, // earlier years' funds
        {13, u"02"_s, u"252"_s, u"001"_s, u"361"_s, u"3.1.90.03.00"_s},
        {14, u"08"_s, u"252"_s, u"001"_s, u"122"_s, u"3.1.90.03.00"_s}, // other fund group
        {15, u"02"_s, u"253"_s, u"001"_s, u"361"_s, u"3.1.90.05.22"_s}, // other inactive staff
        {16, u"05"_s, u"274"_s, u"002"_s, u"361"_s, u"3.1.90.91.09"_s}, // element 91
        {17, u"04"_s, u"312"_s, u"100"_s, u"365"_s, u"3.1.90.05.02"_s},
        {18, u"02"_s, n, u"000"_s, u"361"_s, n}, // no link group, no category
        {19, u"02"_s, u"271"_s, u"002"_s, u"366"_s, u"3.1.90.91.09"_s},
        {20, u"05"_s, u"251"_s, u"001"_s, u"361"_s, u"3.1.90.92.31"_s},
    };
    // Statement rows have no SUBFUNCAO or CATEC, so their values follow camposLinhas rather than
    // the table's field order.
    const QList<QVariantList> linhas = {
        // ID, FONGRUPO, VINGRUPO, VINCODIGO, QUADRO, SEQ, ORDEM, CODRE, COD_EMPRESA
        {21, u"02"_s, u"200"_s, u"001"_s, 1, 1, 1, u"1718.01"_s, u"1"_s},
        {22, u"05"_s, u"253"_s, u"001"_s, 1, 2, 2, u"1321.00"_s, u"10"_s},
        {23, u"01"_s, u"211"_s, u"100"_s, 1, 2, 3, u"1321.01"_s, n},
        {24, u"01"_s, u"221"_s, u"100"_s, 2, 2, 10, u"1718.99"_s, u"01"_s},
        {25, u"02"_s, u"201"_s, u"000"_s, 2, 3, 11, u"1718.02"_s, n},
        {26, u"05"_s, u"282"_s, u"005"_s, 2, 4, 20, u"1321.07"_s, n},
        {27, u"02"_s, u"250"_s, u"001"_s, 2, 7, 21, n, n},
        {28, u"02"_s, u"260"_s, u"002"_s, 5, 30, 30, u"1718.03"_s, n},
        {29, u"02"_s, u"299"_s, u"003"_s, 2, 50, 31, u"1718.04"_s, n},
        {30, u"02"_s, u"241"_s, u"001"_s, 1, 61, 32, u"1321.99"_s, n},
        {31, u"03"_s, u"300"_s, u"001"_s, 2, 7, 1, n, n},
        {32, u"05"_s, u"213"_s, u"004"_s, 0, 1, 12, u"17180000"_s, n},
        {33, u"05"_s, u"201"_s, u"002"_s, 1, 1, 0, u"1321.05"_s, n},
        {34, u"02"_s, u"200"_s, u"000"_s, 1, 1, n, u"1718.00"_s, n},
        {35, u"02"_s, u"211"_s, u"001"_s, 1, 1, n, u"1718.00"_s, n},
        {36, n, n, n, 1, 31, n, n, n},
        {37, n, n, n, 1, 40, n, n, n},
        {38, n, n, n, 5, n, 1, n, n},
    };
    for (const QVariantList &l : despesas) {
        t.anexa();
        // Expense rows are mapped by position, which works only because their six values match the
        // first six fields.
        for (int c = 0; c < l.size(); ++c)
            t.defineValor(t.campos().at(c).nome, l.at(c));
        t.grava();
    }
    // This name list must stay in the order of the values in the statement rows above.
    const QStringList camposLinhas = {u"ID"_s,  u"FONGRUPO"_s, u"VINGRUPO"_s, u"VINCODIGO"_s,  u"QUADRO"_s,
                                      u"SEQ"_s, u"ORDEM"_s,    u"CODRE"_s,    u"COD_EMPRESA"_s};
    for (const QVariantList &l : linhas) {
        t.anexa();
        for (int c = 0; c < l.size(); ++c)
            t.defineValor(camposLinhas.at(c), l.at(c));
        t.grava();
    }
    return t;
}

// The link groups of the received-resources list, each compared whole, joined as the generator
// joins them.
QString listaVinculos()
{
    // Sixteen fixed groups, plus 280-288 and 291-299 added below: 34 groups in all, each compared
    // exactly and never as a prefix.
    QStringList grupos = {u"200"_s, u"201"_s, u"202"_s, u"203"_s, u"204"_s, u"205"_s, u"206"_s, u"207"_s,
                          u"210"_s, u"212"_s, u"213"_s, u"220"_s, u"230"_s, u"240"_s, u"242"_s, u"243"_s};
    for (int g = 280; g <= 288; ++g)
        grupos.append(QString::number(g));
    for (int g = 291; g <= 299; ++g)
        grupos.append(QString::number(g));
    QStringList partes;
    for (const QString &g : grupos)
        partes.append(u"(VINGRUPO = '%1')"_s.arg(g));
    // The result reads like "((VINGRUPO = '200') or (VINGRUPO = '201') or ...)". The lower-case
    // 'or' is accepted, as the minusculas case checks.
    return u"("_s + partes.join(u" or "_s) + u")"_s;
}

} // namespace

class TestFiltro : public QObject
{
    Q_OBJECT

private slots:
    // Each case runs against a fresh tabelaFormas table, and the expected IDs are worked out from
    // its six rows.
    void formas_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("esperado");
        // numbers against an integer field: by value, leading zeros or quotes alike
        QTest::newRow("zeros a esquerda") << u"SEQ = 0061"_s << u"1"_s;
        // Field names match regardless of case.
        QTest::newRow("caixa do campo") << u"seq = 61"_s << u"1"_s;
        // A quoted number against an integer field is still compared by value.
        QTest::newRow("numero entre apostrofos") << u"SEQ = '61'"_s << u"1"_s;
        QTest::newRow("menor") << u"SEQ < 10"_s << u"2"_s;
        // SEQ values 3 and 10 pass (IDs 2 and 3). Row 4's null SEQ is never selected by a
        // comparison.
        QTest::newRow("menor ou igual") << u"SEQ <= 0010"_s << u"2,3"_s;
        QTest::newRow("maior") << u"SEQ > 20"_s << u"1,5"_s;
        QTest::newRow("maior ou igual") << u"SEQ >= 20"_s << u"1,5,6"_s;
        // null: a comparison with it is false, <> included; NOT inverts; IS NULL finds it
        QTest::newRow("diferente deixa nulo") << u"SEQ <> 61"_s << u"2,3,5,6"_s;
        QTest::newRow("diferente !=") << u"SEQ != 3"_s << u"1,3,5,6"_s;
        // SEQ = 61 is true only for row 1. NOT gives the other five rows, row 4 included, unlike
        // the <> case above.
        QTest::newRow("NOT inclui nulo") << u"NOT SEQ = 61"_s << u"2,3,4,5,6"_s;
        QTest::newRow("IS NULL") << u"SEQ IS NULL"_s << u"4"_s;
        QTest::newRow("IS NOT NULL") << u"nome is not null"_s << u"1,2,3,5,6"_s;
        // texts: exact, case-sensitive; "*" at the end is a prefix after = and <>
        QTest::newRow("texto exato") << u"NOME = 'abc'"_s << u"1"_s;
        // The empty text of row 6 matches '', but the null of row 4 does not.
        QTest::newRow("texto vazio") << u"NOME = ''"_s << u"6"_s;
        // A doubled apostrophe inside the quotes stands for a single one, matching row 5's "a'b
        // c".
        QTest::newRow("apostrofo dobrado") << u"NOME = 'a''b c'"_s << u"5"_s;
        // 'abc', 'ABC', "a'b c" and the empty text all order before 'abd'. 'abd' itself and the
        // null of row 4 do not.
        QTest::newRow("ordem de texto") << u"NOME < 'abd'"_s << u"1,3,5,6"_s;
        QTest::newRow("prefixo") << u"NOME = 'ab*'"_s << u"1,2"_s;
        // A bare '*' is an empty prefix and matches every non-null text, the empty one included.
        QTest::newRow("prefixo vazio") << u"NOME = '*'"_s << u"1,2,3,5,6"_s;
        // <> with a prefix means "does not start with" and still leaves out the null row 4. NOT of
        // the same prefix test brings row 4 back.
        QTest::newRow("nao comeca") << u"NOME <> 'ab*'"_s << u"3,5,6"_s;
        QTest::newRow("NOT prefixo") << u"NOT NOME = 'ab*'"_s << u"3,4,5,6"_s;
        // LIKE
        QTest::newRow("like um caractere") << u"NOME LIKE 'a_c'"_s << u"1"_s;
        QTest::newRow("like inicio") << u"NOME LIKE 'a%'"_s << u"1,2,5"_s;
        // The text must end in a lower-case c: 'abc' and "a'b c" do, 'ABC' does not.
        QTest::newRow("like fim") << u"NOME LIKE '%c'"_s << u"1,5"_s;
        // An empty pattern matches only the empty text of row 6.
        QTest::newRow("like vazio") << u"NOME LIKE ''"_s << u"6"_s;
        // NOT LIKE also leaves out the null row 4.
        QTest::newRow("not like") << u"NOME NOT LIKE 'a%'"_s << u"3,6"_s;
        QTest::newRow("like com %% no meio") << u"NOME LIKE 'a%c'"_s << u"1,5"_s;
        // IN
        QTest::newRow("in textos") << u"NOME IN ('abc', 'ABC')"_s << u"1,3"_s;
        // List items are compared by value, so 0010 matches SEQ 10. Uneven spacing after commas is
        // accepted.
        QTest::newRow("in numeros") << u"SEQ IN (3, 0010,100)"_s << u"2,3,5"_s;
        // NOT IN leaves out the null SEQ of row 4, just as <> does.
        QTest::newRow("not in") << u"SEQ NOT IN (3)"_s << u"1,3,5,6"_s;
        // amounts and flags
        QTest::newRow("real maior") << u"VALOR > 1.5"_s << u"5,6"_s;
        QTest::newRow("real negativo") << u"VALOR = -2"_s << u"2"_s;
        // TRUE is matched against the boolean field. Row 3's null flag is not selected.
        QTest::newRow("booleano") << u"ATIVO = TRUE"_s << u"1,5"_s;
        // Rows 2 and 6 are false. The null flags of rows 3 and 4 fail the comparison.
        QTest::newRow("booleano diferente") << u"ATIVO <> true"_s << u"2,6"_s;
        // AND binds tighter than OR; parentheses; NOT; odd spacing and case of keywords
        QTest::newRow("AND antes de OR") << u"SEQ = 3 OR SEQ = 10 AND NOME = 'abc'"_s << u"2"_s;
        QTest::newRow("parenteses") << u"(SEQ = 3 OR SEQ = 10) AND NOME = 'ABC'"_s << u"3"_s;
        // The group is true for rows 1 and 2. NOT keeps the rest, null row 4 included.
        QTest::newRow("NOT de grupo") << u"NOT (SEQ = 3 OR SEQ = 61)"_s << u"3,4,5,6"_s;
        QTest::newRow("NOT NOT") << u"NOT NOT SEQ = 3"_s << u"2"_s;
        // Parentheses need no blanks around keywords or operators, and leading and trailing blanks
        // are ignored.
        QTest::newRow(")AND(") << u"   (SEQ=61)AND(NOME='abc')  "_s << u"1"_s;
        QTest::newRow("minusculas") << u"seq = 3 or  seq = 61"_s << u"1,2"_s;
        // A blank filter is not an error. It removes filtering, so all six rows are visited.
        QTest::newRow("vazio tira o filtro") << u"   "_s << u"1,2,3,4,5,6"_s;
    }

    // Each row builds its own table, so one case's filter cannot affect the next.
    void formas()
    {
        QFETCH(QString, filtro);
        QFETCH(QString, esperado);
        TabelaLinhas t = tabelaFormas();
        QCOMPARE(selecionados(t, filtro), ids(esperado));
    }

    // The expected sets come from tracing each filter by hand over the rows of tabelaQuadros. The
    // filtros:: constants come from filtros_quadros.h.
    void quadros_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("esperado");
        // Quadro 5: FUNDEB receipts and retentions, capital expenses (only row 5 is 4.4) and the
        // education subfunctions (row 2; row 6 is modality 71)
        QTest::newRow("Q5 A transferencias") << u"QUADRO = 2 AND SEQ = 0003"_s << u"25"_s;
        QTest::newRow("Q5 A aplicacoes") << u"QUADRO = 2 AND SEQ = 0004"_s << u"26"_s;
        // There is no QUADRO condition here, but row 30 is the only row with SEQ 61.
        QTest::newRow("Q5 B retencoes") << u"SEQ = 0061"_s << u"30"_s;
        QTest::newRow("Q5 D") << filtros::Q5D << u"5"_s;
        QTest::newRow("Q5 E") << filtros::Q5E << u"2"_s;
        // Quadro 5 expense table. 1: fund groups 02/05, typical subfunctions, minus modalities
        // 71 and 91 (rows 6, 8); the null category of row 18 passes the "not a staff category" half.
        QTest::newRow("Q5 C 1") << filtros::Q5C_1 << u"1,2,3,4,5,7,12,13,15,16,18,19,20"_s;
        // 2: teaching-staff links with personnel categories and no element 91 (19 has it), or
        // the other links
        QTest::newRow("Q5 C 2") << filtros::Q5C_2 << u"1,2,3,4,5,7,16"_s;
        QTest::newRow("Q5 C 3") << filtros::Q5C_3 << u"1,7,12,20"_s;
        QTest::newRow("Q5 C 4") << filtros::Q5C_4 << u"1,3,7"_s;
        QTest::newRow("Q5 C 5") << filtros::Q5C_5 << u"2,3,4,5,13,15,16,18,19"_s;
        QTest::newRow("Q5 C 6") << filtros::Q5C_6 << u"2,4,5,16"_s;
        QTest::newRow("Q5 C 7") << filtros::Q5C_7 << u"3"_s;
        QTest::newRow("Q5 C 8") << filtros::Q5C_8 << u""_s;
        QTest::newRow("Q5 C 9") << filtros::Q5C_9 << u"19"_s;
        QTest::newRow("Q5 C 10") << filtros::Q5C_10 << u""_s;
        QTest::newRow("Q5 C 11") << filtros::Q5C_11 << u"4"_s;
        QTest::newRow("Q5 C 12") << filtros::Q5C_12 << u"16"_s;
        // Rows 21, 31 and 38 have ORDEM 1 in sections 1, 2 and 5. Row 33 (ORDEM 0) and rows 34-35
        // (null ORDEM) are left out.
        QTest::newRow("Q5 C liquidas 1") << u"(ORDEM = 1)"_s << u"21,31,38"_s;
        QTest::newRow("Q5 C liquidas 2") << u" (ORDEM = 2)"_s << u"22"_s;
        QTest::newRow("Q5 C liquidas 3") << u"(ORDEM = 3)"_s << u"23"_s;
        // Leading blanks and a parenthesised OR group are accepted. Each ORDEM value here belongs
        // to one row: 24, 25, 26 and 27.
        QTest::newRow("Q5 C deducoes")
            << u" (ORDEM = 10 OR ORDEM = 11 OR ORDEM = 20 OR ORDEM = 21)"_s << u"24,25,26,27"_s;
        QTest::newRow("Q5 C deducoes mag") << u"(ORDEM = 10 OR ORDEM = 11)"_s << u"24,25"_s;
        QTest::newRow("Q5 C deducoes outras") << u"(ORDEM = 20 OR ORDEM = 21)"_s << u"26,27"_s;
        // Quadro 5.1: earlier years' link groups 250-253 (prefixes), source groups 02/05
        QTest::newRow("Q51 A rendimento") << u"QUADRO = 1 AND SEQ = 0002 AND VINGRUPO = '253*'"_s << u"22"_s;
        QTest::newRow("Q51 B 1") << filtros::Q51B_1 << u"1,3,4,5,12,13,15,16,18,20"_s;
        QTest::newRow("Q51 B 2") << filtros::Q51B_2 << u"12,13,14,15,20,22,27"_s;
        QTest::newRow("Q51 B 3") << filtros::Q51B_3 << u"1,12,20"_s;
        QTest::newRow("Q51 B 4") << filtros::Q51B_4 << u"12,20"_s;
        QTest::newRow("Q51 B 5") << filtros::Q51B_5 << u"3,4,5,13,15,16,18"_s;
        QTest::newRow("Q51 B 6") << filtros::Q51B_6 << u"13,14,15,22,27"_s;
        QTest::newRow("Q51 B 7") << filtros::Q51B_7 << u"20"_s;
        QTest::newRow("Q51 B 8") << filtros::Q51B_8 << u""_s;
        QTest::newRow("Q51 B 9") << filtros::Q51B_9 << u""_s;
        QTest::newRow("Q51 B 10") << filtros::Q51B_10 << u""_s;
        // 11 has no source-group condition: row 14 (group 08) counts
        QTest::newRow("Q51 B 11") << filtros::Q51B_11 << u"13,14"_s;
        QTest::newRow("Q51 B 12") << filtros::Q51B_12 << u"15"_s;
        // Quadro 6: own resources 01/03/04. Budget filters leave out retirements (row 9).
        QTest::newRow("Q6 A proprios") << u" SEQ = 0002 "_s << u"22,23,24"_s;
        // Row 36 is selected by SEQ alone; its other fields are null.
        QTest::newRow("Q6 A uniao") << u"SEQ = 0031"_s << u"36"_s;
        QTest::newRow("Q6 A estado") << u"SEQ = 0040"_s << u"37"_s;
        QTest::newRow("Q6 C 1") << filtros::Q6C_1 << u"11,17"_s;
        // As first written, the exclusions bound only the second alternative (AND before OR),
        // so the retirement of row 9 and the excluded category of row 17 slipped in.
        QTest::newRow("Q6 C 2 como escrito") << filtros::Q6C_2_ESCRITO << u"9,11,17"_s;
        QTest::newRow("Q6 C 2") << filtros::Q6C_2 << u"11"_s;
        QTest::newRow("Q6 C 3") << filtros::Q6C_3 << u"10"_s;
        QTest::newRow("Q6 C 4") << filtros::Q6C_4 << u"10"_s;
        // Row 23 is the only row with source group 01 whose link group is 211 or 241, and its
        // CODRE 1321.01 passes the LIKE.
        QTest::newRow("Q6 C ganhos infantil")
            << u" (SEQ = 0002) AND (FONGRUPO = '01') AND ((VINGRUPO = '211') OR (VINGRUPO = '241')) AND (CODRE LIKE '1321%')"_s
            << u"23"_s;
        // A blank before the inner closing parenthesis is accepted. Row 24 is the only row with
        // SEQ 2, source 01 and link group 221.
        QTest::newRow("Q6 C ganhos fundamental")
            << u" (SEQ = 0002) AND (FONGRUPO = '01') AND ((VINGRUPO = '221') ) "_s << u"24"_s;
        QTest::newRow("Q6 C Q5B ordem 2") << u" (ORDEM = 2) "_s << u"22"_s;
        QTest::newRow("Q6 C Q5B ordem 3") << u" (ORDEM = 3) "_s << u"23"_s;
        // Rows 21 and 31 also have ORDEM 1, but only row 38 is in section 5.
        QTest::newRow("Q6 C Q5C total") << u" (QUADRO = 5) AND (ORDEM = 1) "_s << u"38"_s;
        QTest::newRow("Q6 C liquida 2") << u"(ORDEM = 2)"_s << u"22"_s;
        QTest::newRow("Q6 C menos 20") << u" (ORDEM = 20)"_s << u"26"_s;
        QTest::newRow("Q6 C liquida 1") << u" (ORDEM = 1)"_s << u"21,31,38"_s;
        QTest::newRow("Q6 C menos 10") << u" (ORDEM = 10)"_s << u"24"_s;
        QTest::newRow("Q6 C liquida 3") << u" (ORDEM = 3)"_s << u"23"_s;
        // Quadro 7: received (section 1, row 1, listed links, code not 000, revenue not 1321...)
        QTest::newRow("Q7 recebidos") << u"(QUADRO = 1) AND (SEQ = 0001) AND "_s + listaVinculos() +
                                             u" AND (VINCODIGO <> '000') AND (CODRE <> '1321*') AND "
                                             u"((FONGRUPO = '02' ) or (FONGRUPO = '05'))"_s
                                      << u"21"_s;
        // Rows 27 and 31 have section 2, row 7. Row 31's group 300 fails '2*', while row 27's 250
        // passes through '25*'.
        QTest::newRow("Q7 saldo anterior")
            << u" (QUADRO = 2) AND (SEQ = 0007) AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = '220' OR   VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*')"_s
            << u"27"_s;
        // There is no section or CODRE condition. Of the rows with listed groups, row 9 (source
        // 01), 10 (01), 11 (03), 25 and 34 (code 000) drop out. That leaves 21, 26, 29, 32 and 33.
        QTest::newRow("Q7 empenhado")
            << listaVinculos() + u" AND (VINCODIGO <> '000') AND ((FONGRUPO = '02' ) or (FONGRUPO = '05'))"_s
            << u"21,26,29,32,33"_s;
        // The repeated '2*' condition does not change the result. Rows with a null VINGRUPO (18,
        // 36-38) fail every comparison, and row 34 is removed by its code 000.
        QTest::newRow("Q7 disponivel")
            << u" (VINGRUPO = '2*') AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = '210' OR VINGRUPO = '220' OR   VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = '25*' OR VINGRUPO = '26*') AND  (VINCODIGO <> '000') "_s
            << u"1,2,3,4,5,6,9,10,12,13,14,15,20,21,22,27,28"_s;
        // Quadros 8 and 9
        QTest::newRow("Q9 proprios") << u" (SEQ = 0002) "_s << u"22,23,24"_s;
        QTest::newRow("Q9 transferencias") << u" (SEQ = 0030) "_s << u"28"_s;
        QTest::newRow("Q9 total") << u" (SEQ = 0050) "_s << u"29"_s;
        // Without a section condition, SEQ 1 matches rows in section 1 (21, 33, 34, 35) and in
        // section 0 (32).
        QTest::newRow("Q9 Q7") << u" SEQ = 1 "_s << u"21,32,33,34,35"_s;
        // Each ORDEM value in the chain belongs to exactly one row, so the OR gives all three.
        QTest::newRow("Q9 B liquidas")
            << u" (ORDEM = 30) OR  (ORDEM = 31) OR  (ORDEM = 32) "_s << u"28,29,30"_s;
        QTest::newRow("Q9 B 31") << u" ORDEM = 31 "_s << u"29"_s;
        QTest::newRow("Q9 B 32") << u" ORDEM = 32 "_s << u"30"_s;
        QTest::newRow("Q9 B 30") << u" ORDEM = 30 "_s << u"28"_s;
        QTest::newRow("Q9 B 11") << u" ORDEM = 11 "_s << u"25"_s;
        QTest::newRow("Q9 B 10") << u" ORDEM = 10 "_s << u"24"_s;
        // the signature of one entity: texts compare exactly ("10" and "01" are other entities)
        QTest::newRow("assinatura") << u" COD_EMPRESA = '1'"_s << u"21"_s;
    }

    // Each case checks the filter twice: once as the table's filter, and once as the text of
    // somaFiltro over ID.
    void quadros()
    {
        QFETCH(QString, filtro);
        QFETCH(QString, esperado);
        TabelaLinhas t = tabelaQuadros();
        QCOMPARE(selecionados(t, filtro), ids(esperado));
        // summing over the same text selects the same rows, whatever filter the table has
        t.defineFiltro(u"ID = 1"_s);
        double somaIds = 0;
        for (int id : ids(esperado))
            somaIds += id;
        QCOMPARE(t.somaFiltro(u"ID"_s, filtro), somaIds);
        // somaFiltro leaves the table's own filter in force, so only row 1 is still visible.
        QCOMPARE(t.quantidade(), 1);
    }

    // Positions count characters from 1. An error at the end of the text points one past its last
    // character: "SEQ = " has six characters and reports 7. Otherwise the position points at the
    // offending token, such as the X of XYZ at 13.
    void erros_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<int>("posicao");
        QTest::newRow("falta valor") << u"SEQ = "_s << 7;
        QTest::newRow("campo desconhecido") << u"SEQ = 1 AND XYZ = 1"_s << 13;
        QTest::newRow("termina em AND") << u"SEQ = 1 AND"_s << 12;
        QTest::newRow("parentese aberto") << u"(SEQ = 1"_s << 9;
        QTest::newRow("parentese a mais") << u"SEQ = 1)"_s << 8;
        // The position points at the apostrophe that opens the unterminated text.
        QTest::newRow("texto sem fim") << u"NOME = 'abc"_s << 8;
        QTest::newRow("texto em campo inteiro") << u"SEQ = 'abc'"_s << 7;
        QTest::newRow("LIKE em inteiro") << u"SEQ LIKE '1%'"_s << 5;
        QTest::newRow("caractere invalido") << u"SEQ # 1"_s << 5;
        QTest::newRow("falta operador") << u"SEQ 1"_s << 5;
        QTest::newRow("lista sem virgula") << u"NOME IN ('a' 'b')"_s << 14;
        QTest::newRow("duas comparacoes") << u"SEQ = 1 SEQ = 2"_s << 9;
        QTest::newRow("palavra sem campo") << u"AND SEQ = 1"_s << 1;
        QTest::newRow("valor sem apostrofos") << u"NOME = abc"_s << 8;
        // The refusal points at the 202nd of 5000 opening parentheses, not at position 5001, where
        // an unclosed group would be reported.
        QTest::newRow("aninhamento") << QString(5000, u'(') << 202;
    }

    void erros()
    {
        QFETCH(QString, filtro);
        QFETCH(int, posicao);
        TabelaLinhas t = tabelaFormas();
        // A valid filter is set first, so the test can check that a refused filter leaves it in
        // place.
        t.defineFiltro(u"SEQ = 3"_s);
        try {
            t.defineFiltro(filtro);
            QFAIL("o filtro deveria ser recusado");
        } catch (const lumedra::Erro &e) {
            // The message must contain the expected "posição N:" marker. On failure the message
            // itself is printed.
            QVERIFY2(e.mensagem().contains(u"posição %1:"_s.arg(posicao)), qPrintable(e.mensagem()));
        }
        // a refused filter leaves the one in force
        QCOMPARE(t.filtro(), u"SEQ = 3"_s);
        QCOMPARE(t.quantidade(), 1);
        // somaFiltro refuses the same text with the same kind of error.
        QVERIFY_THROWS_EXCEPTION(lumedra::Erro, t.somaFiltro(u"VALOR"_s, filtro));
    }
};

QTEST_GUILESS_MAIN(TestFiltro)
#include "test_filtro.moc"
