/*
 * Builds one table of linked resources from fund groups 02 and 05, keyed by fund group, link group
 * and link code. GeraQuadro defines the fields, then merges four source tables in a fixed order:
 * received amounts from Quadro 2, then the previous balance from Quadro 4, then committed,
 * liquidated and paid amounts from Quadro 3, then the available balance from Quadro 4 again.
 * Received rows each start their own row. Each later source adds onto the first row with the same
 * key, or appends a row when there is none.
 */
#include "TEnsinoQ7.h"

#include "Geradores.h"
#include "TabelaLinhas.h"

#include <QStringList>

namespace lumedra::statements {

using dataset::ArredondaValor;
using dataset::TabelaLinhas;
using dataset::TipoCampo;

namespace {

const QStringList kDescritivos = {QStringLiteral("FONGRUPO"), QStringLiteral("FONGRUPODESC"),
                                  QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"),
                                  QStringLiteral("VINCODIGONOME")};
const QStringList kChave = {QStringLiteral("FONGRUPO"), QStringLiteral("VINGRUPO"),
                            QStringLiteral("VINCODIGO")};
const QStringList kValores = {QStringLiteral("ARRECADADO"), QStringLiteral("SALDO_ANT"),
                              QStringLiteral("EMPENHADO"),  QStringLiteral("LIQUIDADO"),
                              QStringLiteral("PAGO"),       QStringLiteral("DISPONIVEL")};

// A table that already has fields is left as it is, so a second call keeps its columns and rows.
// Otherwise the fields are cleared and defined: text descriptors and the six real amount columns
// of kValores.
void defineCampos(TabelaLinhas &cds)
{
    if (cds.temCampos())
        return;
    cds.limpaCampos();
    cds.adicionaCampo(QStringLiteral("QUADRO"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("SEQ"), TipoCampo::Inteiro);
    cds.adicionaCampo(QStringLiteral("TITULO"), TipoCampo::Texto, 255);
    cds.adicionaCampo(QStringLiteral("FONGRUPO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("FONGRUPODESC"), TipoCampo::Texto, 70);
    cds.adicionaCampo(QStringLiteral("VINGRUPO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("VINCODIGO"), TipoCampo::Texto, 3);
    cds.adicionaCampo(QStringLiteral("VINCODIGONOME"), TipoCampo::Texto, 70);
    for (const QString &c : kValores)
        cds.adicionaCampo(c, TipoCampo::Real);
}

// The linked-resource groups other than FUNDEB and FUNDEF (Quadro 2's list), each compared whole.
QString vinculosRecursos()
{
    QStringList grupos = {
        QStringLiteral("200"), QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203"),
        QStringLiteral("204"), QStringLiteral("205"), QStringLiteral("206"), QStringLiteral("207"),
        QStringLiteral("210"), QStringLiteral("212"), QStringLiteral("213"), QStringLiteral("220"),
        QStringLiteral("230"), QStringLiteral("240"), QStringLiteral("242"), QStringLiteral("243")};
    // The two ranges are inclusive and add nine groups each, 280–288 and 291–299. With the sixteen
    // listed groups that makes 34.
    for (int g = 280; g <= 288; ++g)
        grupos.append(QString::number(g));
    for (int g = 291; g <= 299; ++g)
        grupos.append(QString::number(g));
    QStringList termos;
    for (const QString &g : grupos)
        termos.append(QStringLiteral("(VINGRUPO = '") + g + QStringLiteral("')"));
    // The result looks like "((VINGRUPO = '200') or (VINGRUPO = '201') or ...)". The outer
    // parentheses keep the ORs together when the text is joined to other clauses with AND.
    return QLatin1Char('(') + termos.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

const QString kFontes = QStringLiteral("((FONGRUPO = '02' ) or (FONGRUPO = '05'))");

// Merges the rows of `origem` that pass the filter: each amount (destination, source column) is
// added to the first row of the same fund group and link, or starts a row of its own. With
// `procura` false every source row starts its own row (the received amounts).
void mescla(TabelaLinhas &cds, TabelaLinhas &origem, const QString &filtro,
            const QList<QPair<QString, QString>> &valores, bool procura)
{
    // The filter stays on origem for the whole loop and is removed only at the end.
    origem.defineFiltro(filtro);
    for (bool ha = origem.primeiro(); ha; ha = origem.proximo()) {
        QVariantList chave;
        for (const QString &c : kChave)
            chave.append(origem.texto(c));
        // The key is read as text from the three kChave fields. A successful localiza leaves cds
        // on the matching row, so the defineValor calls below change that row and not a new one.
        if (procura && cds.localiza(kChave, chave)) {
            for (const auto &[destino, fonte] : valores) {
                // Adds the row's stored amount to the source amount. The sum is kept rounded to 2
                // places, with its composition as a sum.
                const dataset::Quantia soma = cds.quantia(destino) + origem.quantia(fonte);
                cds.defineValor(destino, ArredondaValor(2, soma), dataset::Calculo::soma(soma));
            }
            cds.grava();
            continue;
        }
        cds.anexa();
        cds.defineValor(QStringLiteral("QUADRO"), 0);
        cds.defineValor(QStringLiteral("SEQ"), 1);
        cds.defineValor(QStringLiteral("TITULO"), QStringLiteral("APLICAÇÃO"));
        for (const QString &c : kDescritivos)
            cds.defineValor(c, origem.valor(c));
        // All six amounts start at 0, so columns that no source fills for this key still print as
        // zero.
        for (const QString &c : kValores)
            cds.defineValor(c, 0.0, dataset::Calculo::soma(dataset::Quantia()));
        for (const auto &[destino, fonte] : valores) {
            const dataset::Quantia lido = origem.quantia(fonte);
            cds.defineValor(destino, ArredondaValor(2, lido), dataset::Calculo::soma(lido));
        }
        cds.grava();
    }
    origem.removeFiltro();
}

} // namespace

void TEnsinoQ7::GeraQuadro(Geradores &Unidades, const QSqlDatabase &Conexao, TabelaLinhas &CDS) const
{
    defineCampos(CDS);
    const QString vinculos = vinculosRecursos();

    {
        TabelaLinhas q2;
        Unidades.rodaQ2(periodo, Conexao, q2, TIPOQ2);
        // With procura false, two Quadro 2 rows that share a key become two rows. Every later
        // merge adds onto the first of them only.
        mescla(CDS, q2,
               QStringLiteral("(QUADRO = 1) AND (SEQ = 0001) AND ") + vinculos +
                   QStringLiteral(" AND (VINCODIGO <> '000') AND (CODRE <> '1321*') AND ") + kFontes,
               {{QStringLiteral("ARRECADADO"), QStringLiteral("ACUMULADO")}}, false);
    }
    {
        TabelaLinhas q4;
        Unidades.rodaQ4(periodo, Conexao, q4);
        // This pass only adds SALDO_ANT. A key that no received row has gets a new row with its
        // other amounts at 0.
        mescla(CDS, q4,
               QStringLiteral(
                   " (QUADRO = 2) AND (SEQ = 0007) AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR "
                   "VINGRUPO = '210' OR VINGRUPO = '220' OR   VINGRUPO = '230' OR VINGRUPO = '240' OR "
                   "VINGRUPO = '25*' OR VINGRUPO = '26*')"),
               {{QStringLiteral("SALDO_ANT"), QStringLiteral("SALDO_ANT")}}, true);
    }
    {
        // The variant for other statements: category 3.3.90.47.12 and modalities 71, 73, 74 stay out.
        TabelaLinhas q3;
        // Quadro 3 runs with an empty last argument, as Quadro 6 also does.
        Unidades.rodaQ3(periodo, Conexao, q3, QString());
        mescla(CDS, q3, vinculos + QStringLiteral(" AND (VINCODIGO <> '000') AND ") + kFontes,
               {{QStringLiteral("EMPENHADO"), QStringLiteral("EMPENHADO")},
                {QStringLiteral("LIQUIDADO"), QStringLiteral("LIQUIDADO")},
                {QStringLiteral("PAGO"), QStringLiteral("PAGO")}},
               true);
    }
    {
        // Both sections of Quadro 4: bank accounts have no fund group and land in rows of their own.
        TabelaLinhas q4;
        Unidades.rodaQ4(periodo, Conexao, q4);
        // SALDO of Quadro 4 goes into DISPONIVEL. Rows whose key matches nothing already present
        // are appended as rows of their own.
        mescla(CDS, q4,
               QStringLiteral(
                   " (VINGRUPO = '2*') AND  (VINGRUPO = '2*') AND  (VINGRUPO = '200' OR VINGRUPO = "
                   "'210' OR VINGRUPO = '220' OR   VINGRUPO = '230' OR VINGRUPO = '240' OR VINGRUPO = "
                   "'25*' OR VINGRUPO = '26*') AND  (VINCODIGO <> '000') "),
               {{QStringLiteral("DISPONIVEL"), QStringLiteral("SALDO")}}, true);
    }
}

} // namespace lumedra::statements
