#pragma once
// A workbook read back by an independent reader (python3-openpyxl), as a spreadsheet program
// would: per sheet its name, frozen panes, page setup and every non-empty cell with its value type,
// bold, number format and indentation.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace lumedra::teste {

// The sheets as a JSON array; an empty array, with the reader's message in erro, when it fails.
inline QJsonArray LePlanilha(const QString &arquivo, QString &erro)
{
    static const char *script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = []
for ws in wb.worksheets:
    cells = []
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            num = isinstance(c.value, (int, float)) and not isinstance(c.value, bool)
            cells.append({"linha": c.row, "coluna": c.column, "valor": c.value if num else str(c.value),
                          "numero": num, "negrito": bool(c.font is not None and c.font.b),
                          "formato": c.number_format,
                          "indentacao": int(c.alignment.indent) if c.alignment is not None else 0})
    ps = ws.page_setup
    pr = ws.sheet_properties.pageSetUpPr
    out.append({"nome": ws.title, "congela": ws.freeze_panes or "", "orientacao": ps.orientation or "",
                "ajustaPagina": bool(pr is not None and pr.fitToPage),
                "paginasLargura": ps.fitToWidth if ps.fitToWidth is not None else 1,
                "paginasAltura": ps.fitToHeight if ps.fitToHeight is not None else 1,
                "repeteLinhas": str(ws.print_title_rows or ""), "celulas": cells})
print(json.dumps(out))
)";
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

} // namespace lumedra::teste
