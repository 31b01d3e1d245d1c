/*
 * Fills tree-widget cells with journal lines. Amounts are shown in Brazilian notation with two
 * decimals and also kept as numbers under PapelQuantia. Dates carry a time only when it is not
 * midnight. The thirteen columns are filled in the order ColunasDiario lists them.
 * RotuloLancamento and PreencheLinhaDiario share textoData, so a line's caption and its Data
 * column show the same date.
 */
#include "ColunasDiario.h"

#include "RegrasEmPalavras.h"

#include <QLocale>
#include <QTreeWidgetItem>

namespace lumedra::shell {

QString TextoQuantia(double valor)
{
    // Built once on first call; 1234567.891 gives "1.234.567,89".
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // -0,00 would read as a debt that is not there.
    return br.toString(valor == 0 ? 0.0 : valor, 'f', 2);
}

void DefineQuantia(QTreeWidgetItem *item, int coluna, double valor)
{
    item->setText(coluna, TextoQuantia(valor));
    // The number stored under the role lets ExportaArvore export the cell as a number instead of
    // its formatted text.
    item->setData(coluna, PapelQuantia, valor);
    item->setTextAlignment(coluna, Qt::AlignRight | Qt::AlignVCenter);
}

QStringList ColunasDiario()
{
    return {QStringLiteral("Data"),
            QStringLiteral("Conta"),
            QStringLiteral("Receita"),
            QStringLiteral("Fonte"),
            QStringLiteral("Vínculo"),
            QStringLiteral("Função"),
            QStringLiteral("Subfunção"),
            QStringLiteral("Categoria econômica"),
            QStringLiteral("Entidade"),
            QStringLiteral("Conta bancária"),
            QStringLiteral("Tipo de lançamento"),
            QStringLiteral("Débito"),
            QStringLiteral("Crédito")};
}

namespace {

// The hour only where there is one: it decides whether some revenue lines count.
QString textoData(const QDateTime &data)
{
    // A time of exactly 00:00:00 counts as no time, so that entry prints only dd/MM/yyyy; any
    // other valid time adds HH:mm:ss.
    const bool comHora = data.time().isValid() && data.time() != QTime(0, 0);
    return data.isNull() ? QString()
                         : data.toString(comHora ? QStringLiteral("dd/MM/yyyy HH:mm:ss")
                                                 : QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString RotuloLancamento(const statements::LinhaDiario &l, int vez)
{
    // The amount comes from centavos: 123456 becomes "1.234,56".
    QString r = QStringLiteral("Lançamento de %1 · conta %2 · %3")
                    .arg(textoData(l.data), statements::CodigoVisivel(l.conta),
                         TextoQuantia(double(l.centavos) / 100.0));
    // The first occurrence has no suffix; vez 2 appends " (2º igual)".
    if (vez > 1)
        r += QStringLiteral(" (%1º igual)").arg(vez);
    return r;
}

void PreencheLinhaDiario(QTreeWidgetItem *item, const statements::LinhaDiario &l, int primeira)
{
    const auto texto = [](const QVariant &v) {
        // Null entity and type values become empty cells.
        return v.isNull() ? QString() : v.toString();
    };
    // c advances once per cell: the date, ten texts, then debit and credit, which is 13 columns
    // from primeira on, matching ColunasDiario.
    int c = primeira;
    item->setText(c++, textoData(l.data));
    for (const QString &t : {statements::CodigoVisivel(l.conta), l.receita, l.fonte, l.vinculo, l.funcao,
                             l.subfuncao, l.categoria, texto(l.entidade), l.contaBancaria, texto(l.tipo)})
        item->setText(c++, t);
    // Debit and credit as stored: an empty cell where the column is NULL.
    for (const QVariant &v : {l.debito, l.credito}) {
        if (!v.isNull())
            DefineQuantia(item, c, v.toDouble());
        // The increment sits outside the null check, so a null debit still leaves the credit in
        // its own column.
        ++c;
    }
}

} // namespace lumedra::shell
