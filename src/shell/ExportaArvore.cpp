/*
 * Turns a QTreeWidget into a TabelaPlanilha and saves it as CSV or as a workbook. TabelaDaArvore
 * walks the items recursively, parent before children, and starts each row with its depth as text.
 * Cells that carry PapelQuantia become doubles; all others become their shown text. GravaTabela
 * picks the writer by extension, and EscolheArquivoTabela supplies a file name that carries one.
 */
#include "ExportaArvore.h"

#include "ArquivoSaida.h"
#include "ColunasDiario.h"
#include "SaidaQuadro.h"
#include "TFrmQuadro.h"
#include "TabelaLinhas.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeWidget>

namespace lumedra::shell {

namespace {

void acrescenta(const QTreeWidgetItem *item, int nivel, int colunas, QList<QVariantList> &linhas)
{
    // The level is a string, so the writers treat it as text and not as an amount, since only
    // doubles are amounts.
    QVariantList linha{QString::number(nivel)};
    for (int c = 0; c < colunas; ++c) {
        const QVariant quantia = item->data(c, PapelQuantia);
        // Any cell with a valid PapelQuantia, zero included, is exported as a double; other cells
        // export their display text.
        linha.append(quantia.isValid() ? QVariant(quantia.toDouble()) : QVariant(item->text(c)));
    }
    linhas.append(linha);
    // Children follow their parent, whether expanded or collapsed. Only children already created
    // are included.
    for (int i = 0; i < item->childCount(); ++i)
        acrescenta(item->child(i), nivel + 1, colunas, linhas);
}

} // namespace

reports::TabelaPlanilha TabelaDaArvore(const QTreeWidget &arvore, const QString &nomeFolha)
{
    reports::TabelaPlanilha t;
    t.nome = nomeFolha;
    // "Nível" is the first heading so the headings line up with the level cell that starts every
    // row.
    t.colunas << QStringLiteral("Nível");
    const QTreeWidgetItem *cabecalho = arvore.headerItem();
    for (int c = 0; c < arvore.columnCount(); ++c)
        t.colunas << cabecalho->text(c);
    for (int i = 0; i < arvore.topLevelItemCount(); ++i)
        acrescenta(arvore.topLevelItem(i), 0, arvore.columnCount(), t.linhas);
    return t;
}

QByteArray CsvDaTabela(const reports::TabelaPlanilha &tabela)
{
    // The statements' spreadsheet CSV: a caption typed into the suite ("=HYPERLINK(...)") stays a text,
    // an amount is a number.
    return statements::EscreveCsvLinhas(tabela.colunas, tabela.linhas, statements::EstiloCsv::Planilha);
}

void GravaTabela(const reports::TabelaPlanilha &tabela, const QString &arquivo)
{
    // The check ignores case: "Quadro.XLSX" becomes a workbook. Any other name, even one without
    // an extension, is written as CSV.
    if (arquivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        reports::GravaTabelaPlanilha(tabela, arquivo);
    else
        data::GravaArquivoSaida(arquivo, CsvDaTabela(tabela));
}

QString EscolheArquivoTabela(QWidget *pai, const QString &nomeProposto, bool planilha)
{
    const QString sufixo = planilha ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
    QString arquivo = QFileDialog::getSaveFileName(
        pai, planilha ? QStringLiteral("Salvar planilha") : QStringLiteral("Salvar CSV"),
        QDir(PastaRelatorios()).filePath(nomeProposto + sufixo),
        planilha ? QStringLiteral("Planilhas (*.xlsx)") : QStringLiteral("Planilha CSV (*.csv)"));
    // A name typed without the suffix gets it: "quadro" becomes "quadro.csv". A cancelled dialog's
    // empty result passes through unchanged.
    if (!arquivo.isEmpty() && !arquivo.endsWith(sufixo, Qt::CaseInsensitive))
        arquivo += sufixo;
    return arquivo;
}

} // namespace lumedra::shell
