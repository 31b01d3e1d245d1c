/*
 * Writes a TabelaPlanilha as a one-sheet xlsx workbook through GravaLivroXlsx, whose callback
 * receives the open workbook. Row 0 holds the column names in bold, and entry l goes to row l + 1.
 * Doubles are written as numbers with a two-decimal format, and every other non-null value as a
 * string passed through TextoPermitidoXml. Column widths are tracked while the cells are written,
 * set once all are in, and then the heading row is frozen.
 */
#include "TabelaPlanilha.h"

#include "LivroXlsx.h"

#include <algorithm>

namespace lumedra::reports {

void GravaTabelaPlanilha(const TabelaPlanilha &tabela, const QString &arquivo)
{
    GravaLivroXlsx(arquivo, [&tabela](lxw_workbook *livro) {
        lxw_worksheet *folha = NovaFolhaXlsx(livro, tabela.nome);
        lxw_format *cabecalho = workbook_add_format(livro);
        format_set_bold(cabecalho);
        lxw_format *quantia = workbook_add_format(livro);
        format_set_num_format(quantia, "#,##0.00");
        // Each column as wide as its longest text (within reason), so nothing opens clipped.
        QList<int> larguras(tabela.colunas.size(), 8);
        for (int c = 0; c < tabela.colunas.size(); ++c) {
            const QByteArray texto = TextoPermitidoXml(tabela.colunas.at(c)).toUtf8();
            worksheet_write_string(folha, 0, lxw_col_t(c), texto.constData(), cabecalho);
            // Heading widths have no cap: "Categoria econômica" (19 characters) gives 21.
            larguras[c] = std::max(larguras[c], int(tabela.colunas.at(c).size()) + 2);
        }
        for (int l = 0; l < tabela.linhas.size(); ++l) {
            const QVariantList &linha = tabela.linhas.at(l);
            for (int c = 0; c < linha.size(); ++c) {
                const QVariant &v = linha.at(c);
                // Rows are shifted by one because row 0 is the heading row.
                const auto r = lxw_row_t(l + 1);
                if (v.isNull())
                    continue;
                if (v.typeId() == QMetaType::Double) {
                    worksheet_write_number(folha, r, lxw_col_t(c), v.toDouble(), quantia);
                    if (c < larguras.size())
                        larguras[c] = std::max(larguras[c], 16);
                    continue;
                }
                const QString texto = TextoPermitidoXml(v.toString());
                // A value whose text is empty after filtering leaves the cell empty, the same as a
                // null value.
                if (texto.isEmpty())
                    continue;
                worksheet_write_string(folha, r, lxw_col_t(c), texto.toUtf8().constData(), nullptr);
                if (c < larguras.size())
                    larguras[c] = std::max(larguras[c], std::min(60, int(texto.size()) + 2));
            }
        }
        for (int c = 0; c < larguras.size(); ++c)
            worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), larguras[c], nullptr);
        // Freezes one row and no columns, so the headings stay in view while scrolling.
        worksheet_freeze_panes(folha, 1, 0);
    });
}

} // namespace lumedra::reports
