#pragma once
// A workbook read back by an independent reader (python3-openpyxl), as a spreadsheet program
// would: per sheet its name, frozen panes, page setup (margins in inches, footer, pictures, page
// breaks as the rows above each), merged ranges, every non-empty cell with its value type, bold,
// number format, indentation, horizontal alignment and wrapping, the cells' borders ([row, column, top,
// bottom]) and the workbook's application and author; and a cell's value as its number format displays it.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>

namespace lumedra::teste {

// The sheets as a JSON array; an empty array, with the reader's message in erro, when it fails.
inline QJsonArray LePlanilha(const QString &arquivo, QString &erro)
{
    static const char *script = R"py(
import json, sys, zipfile, posixpath, re, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
zf = zipfile.ZipFile(sys.argv[1])
def imagens(n):
    # Pictures of sheet n, read from its drawing (the reader leaves pictures out without an imaging library).
    rels = "xl/worksheets/_rels/sheet%d.xml.rels" % n
    if rels not in zf.namelist():
        return 0
    total = 0
    for alvo in re.findall(r'Target="([^"]*drawing[^"]*)"', zf.read(rels).decode()):
        total += zf.read(posixpath.normpath(posixpath.join("xl/worksheets", alvo))).decode().count("<xdr:pic>")
    return total
app = re.search(r"<Application>([^<]*)</Application>", zf.read("docProps/app.xml").decode())
out = []
for ws in wb.worksheets:
    cells = []
    bordas = []
    for row in ws.iter_rows():
        for c in row:
            if c.border is not None and (c.border.top.style or c.border.bottom.style):
                bordas.append([c.row, c.column, c.border.top.style or "", c.border.bottom.style or ""])
            if c.value is None:
                continue
            num = isinstance(c.value, (int, float)) and not isinstance(c.value, bool)
            cells.append({"linha": c.row, "coluna": c.column, "valor": c.value if num else str(c.value),
                          "numero": num, "negrito": bool(c.font is not None and c.font.b),
                          "formato": c.number_format,
                          "indentacao": int(c.alignment.indent) if c.alignment is not None else 0,
                          "quebraTexto": bool(c.alignment is not None and c.alignment.wrap_text),
                          "alinhamento": (c.alignment.horizontal or "") if c.alignment is not None else ""})
    ps = ws.page_setup
    pr = ws.sheet_properties.pageSetUpPr
    pm = ws.page_margins
    rodape = ws.oddFooter
    mescladas = [[r.min_row, r.min_col, r.max_row, r.max_col] for r in ws.merged_cells.ranges]
    out.append({"nome": ws.title, "congela": ws.freeze_panes or "", "orientacao": ps.orientation or "",
                "ajustaPagina": bool(pr is not None and pr.fitToPage),
                "paginasLargura": ps.fitToWidth if ps.fitToWidth is not None else 1,
                "paginasAltura": ps.fitToHeight if ps.fitToHeight is not None else 1,
                "repeteLinhas": str(ws.print_title_rows or ""), "celulas": cells, "mescladas": mescladas,
                "margens": [pm.left, pm.right, pm.top, pm.bottom, pm.footer],
                "rodapeEsquerda": rodape.left.text or "", "rodapeDireita": rodape.right.text or "",
                "imagens": imagens(len(out) + 1), "bordas": bordas,
                "quebras": [b.id for b in ws.row_breaks.brk],
                "aplicativo": app.group(1) if app else "", "autor": wb.properties.creator or ""})
print(json.dumps(out))
)py";
    QProcess p;
    // The distribution's interpreter, where python3-openpyxl is installed.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), arquivo});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        erro = QString::fromUtf8(p.readAllStandardError());
        if (erro.isEmpty())
            erro = QStringLiteral("python3 não terminou");
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// The text a Brazilian spreadsheet program shows for a number under the formats the workbook uses:
// "#,##0.00" sections (the first for positives and zero, the second, when present, for negatives,
// its own sign or none) and percentages "0.00 %" / "0.00%" (the value times 100). Any other format
// comes back as "?formato".
inline QString TextoExibido(double valor, const QString &formato)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (formato == QStringLiteral("0.00 %") || formato == QStringLiteral("0.00%"))
        return br.toString(valor * 100, 'f', 2).remove(br.groupSeparator()) +
               (formato.contains(QLatin1Char(' ')) ? QStringLiteral(" %") : QStringLiteral("%"));
    const QStringList secoes = formato.split(QLatin1Char(';'));
    const QString secao = valor < 0 && secoes.size() > 1 ? secoes[1] : secoes[0];
    QString corpo = secao;
    const bool sinal = corpo.startsWith(QLatin1Char('-'));
    if (sinal)
        corpo.remove(0, 1);
    if (corpo != QStringLiteral("#,##0.00"))
        return QLatin1Char('?') + formato;
    const double absoluto = secoes.size() > 1 ? std::abs(valor) : valor;
    QString texto = br.toString(absoluto, 'f', 2);
    return sinal && valor < 0 ? QLatin1Char('-') + texto : texto;
}

} // namespace lumedra::teste
