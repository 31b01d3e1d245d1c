/*
 * Serialises a computed statement to JSON, and a row table or any list of rows to CSV in a machine
 * style or a spreadsheet style. Amounts all go through dataset::TextoQuantia, through QuantiaJson
 * in JSON, while NumeroDecimal serves numbers that are not amounts. TextoJson is the one string
 * escaper. valorJson turns one typed cell into JSON text; tabelaJson uses it for every cell, and
 * EscreveCsv reuses it for non-text cells before adapting the result to the CSV style. EscreveJson
 * writes the tables in the vector's order and appends a prebuilt "origem" object as it stands.
 */
#include "SaidaQuadro.h"

#include "CampoCsv.h"
#include "TabelaLinhas.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace lumedra::statements {

using dataset::TabelaLinhas;
using dataset::TipoCampo;

// Two-place form first, shortest round-trip form second. For example, 0.25 gives "0.25", which
// reads back as 0.25 and is kept, while 0.125 gives "0.13", which reads back as a different
// double, so the shortest form "0.125" is used. NaN and infinities become the JSON null.
QString NumeroDecimal(double valor)
{
    if (!std::isfinite(valor))
        return QStringLiteral("null");
    // The comparison is also true for -0.0, which would otherwise print as "-0.00".
    if (valor == 0)
        return QStringLiteral("0.00"); // also for -0.0
    // Amounts are held to cents: their two places, whatever their size ("500000.00", never "5e+05").
    const QString centavos = QString::number(valor, 'f', 2);
    if (centavos.toDouble() == valor)
        return centavos;
    // Anything finer keeps every digit it needs to read back the same, still without an exponent.
    return QString::number(valor, 'f', QLocale::FloatingPointShortest);
}

// TextoQuantia returning an empty text is taken as "not a number" and written as JSON null.
QString QuantiaJson(double valor)
{
    const QString texto = dataset::TextoQuantia(valor);
    return texto.isEmpty() ? QStringLiteral("null") : texto;
}

QString TextoJson(const QString &texto)
{
    QString s;
    s.reserve(texto.size() + 2);
    s.append(QLatin1Char('"'));
    for (QChar c : texto) {
        switch (c.unicode()) {
        case '"':
            s.append(QStringLiteral("\\\""));
            break;
        case '\\':
            s.append(QStringLiteral("\\\\"));
            break;
        case '\n':
            s.append(QStringLiteral("\\n"));
            break;
        case '\r':
            s.append(QStringLiteral("\\r"));
            break;
        case '\t':
            s.append(QStringLiteral("\\t"));
            break;
        default:
            if (c.unicode() < 0x20)
                s.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
            else
                s.append(c);
        }
    }
    s.append(QLatin1Char('"'));
    return s;
}

namespace {

QString textoJson(const QString &texto)
{
    return TextoJson(texto);
}

// Null or invalid values become null whatever the type. Texto, Memo and any type not listed fall
// through to a quoted string. Dates use day/month/year, which EscreveCsv relies on when it strips
// the quotes.
QString valorJson(TipoCampo tipo, const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QStringLiteral("null");
    switch (tipo) {
    case TipoCampo::Inteiro:
    case TipoCampo::Inteiro64:
        return QString::number(v.toLongLong());
    case TipoCampo::Real:
        // Every real field of a statement is an amount or a percentage, held to cents.
        return QuantiaJson(v.toDouble());
    case TipoCampo::Booleano:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case TipoCampo::Data:
        return textoJson(v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    case TipoCampo::DataHora:
        return textoJson(v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        break;
    }
    return textoJson(v.toString());
}

// Each row is one object with its fields in campos() order. A table with no rows is written as
// "[]". Rows are indented four spaces and the closing bracket two, to line up under the table's
// key as EscreveJson writes it.
QString tabelaJson(const TabelaLinhas &t)
{
    QStringList linhas;
    const auto &campos = t.campos();
    for (int i = 0; i < t.quantidade(); ++i) {
        QStringList pares;
        for (const auto &c : campos)
            pares.append(textoJson(c.nome) + QLatin1Char(':') + valorJson(c.tipo, t.valorEm(i, c.nome)));
        linhas.append(QLatin1Char('{') + pares.join(QLatin1Char(',')) + QLatin1Char('}'));
    }
    if (linhas.isEmpty())
        return QStringLiteral("[]");
    return QStringLiteral("[\n    ") + linhas.join(QStringLiteral(",\n    ")) + QStringLiteral("\n  ]");
}

} // namespace

// Built by hand rather than with a JSON library so that key order and number forms stay exactly as
// documented.
QByteArray EscreveJson(const SaidaQuadro &saida)
{
    QString s = QStringLiteral("{");
    s += QStringLiteral("\"quadro\":") + textoJson(saida.quadro);
    s += QStringLiteral(",\"de\":") + textoJson(saida.de);
    s += QStringLiteral(",\"ate\":") + textoJson(saida.ate);
    s += QStringLiteral(",\"unidade\":") + QString::number(saida.unidade);
    s += QStringLiteral(",\"tabelas\":{");
    bool primeira = true;
    for (const auto &[nome, tabela] : saida.tabelas) {
        s += (primeira ? QStringLiteral("\n  ") : QStringLiteral(",\n  ")) + textoJson(nome) +
             QLatin1Char(':') + tabelaJson(*tabela);
        primeira = false;
    }
    s += QStringLiteral("},\"valores\":{");
    primeira = true;
    // QVariantMap iterates in key order, so "valores" comes out sorted by name. A double is
    // written as an amount and an int or long long as an integer; any other type, bool included,
    // is written as its quoted text.
    for (auto it = saida.valores.cbegin(); it != saida.valores.cend(); ++it) {
        if (!primeira)
            s += QLatin1Char(',');
        const QVariant &v = it.value();
        const bool inteiro = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
        s += textoJson(it.key()) + QLatin1Char(':') +
             (v.isNull()                        ? QStringLiteral("null")
              : v.typeId() == QMetaType::Double ? QuantiaJson(v.toDouble())
              : inteiro                         ? QString::number(v.toLongLong())
                                                : textoJson(v.toString()));
        primeira = false;
    }
    s += QLatin1Char('}');
    // origem is inserted without checks, so it must already be a complete JSON object.
    if (!saida.origem.isEmpty())
        s += QStringLiteral(",\"origem\":") + saida.origem;
    s += QStringLiteral("}\n");
    return s.toUtf8();
}

// Each row is read by column position. A short row leaves its missing columns empty because
// value(i) yields an invalid variant, and items past the last column are ignored. Header names are
// neutralised as text too.
QByteArray EscreveCsvLinhas(const QStringList &colunas, const QList<QVariantList> &linhas, EstiloCsv estilo,
                            const QStringList &decimais)
{
    const bool br = estilo == EstiloCsv::Planilha;
    const QChar separador = br ? QLatin1Char(';') : QLatin1Char(',');
    const auto texto = [separador](const QString &t) {
        return dataset::CampoCsv(dataset::NeutralizaFormula(t), separador);
    };
    QString s = br ? QStringLiteral("\uFEFF") : QString();
    QStringList cabecalho;
    for (const QString &c : colunas)
        cabecalho.append(texto(c));
    s += cabecalho.join(separador) + QStringLiteral("\r\n");
    for (const QVariantList &linha : linhas) {
        QStringList campos;
        for (int i = 0; i < colunas.size(); ++i) {
            const QVariant v = linha.value(i);
            if (!v.isValid() || v.isNull())
                campos.append(QString());
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                const double d = v.toDouble();
                const QChar virgula = br ? QLatin1Char(',') : QLatin1Char('.');
                // Infinities and NaN become an empty field, so NumeroDecimal's "null" never
                // reaches a CSV.
                if (!std::isfinite(d))
                    campos.append(QString());
                else if (decimais.contains(colunas.at(i)))
                    campos.append(NumeroDecimal(d).replace(QLatin1Char('.'), virgula));
                else
                    campos.append(dataset::TextoQuantia(d, virgula));
            } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                       v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULongLong)
                campos.append(QString::number(v.toLongLong()));
            else
                campos.append(texto(v.toString()));
        }
        s += campos.join(separador) + QStringLiteral("\r\n");
    }
    return s.toUtf8();
}

// Text cells are the only ones quoted through CampoCsv. Numbers, dates and booleans come from
// valorJson, which writes them without separators.
QByteArray EscreveCsv(const TabelaLinhas &tabela, EstiloCsv estilo)
{
    const bool br = estilo == EstiloCsv::Planilha;
    const QChar separador = br ? QLatin1Char(';') : QLatin1Char(',');
    auto campoCsv = [separador](const QString &t) {
        return dataset::CampoCsv(t, separador);
    };
    // Spreadsheet programs set to Portuguese read "1234,56" as a number and take UTF-8 only with
    // its byte-order mark.
    QString s = br ? QStringLiteral("\uFEFF") : QString();
    QStringList cabecalho;
    for (const auto &c : tabela.campos())
        cabecalho.append(campoCsv(c.nome));
    s += cabecalho.join(separador) + QStringLiteral("\r\n");
    for (int i = 0; i < tabela.quantidade(); ++i) {
        QStringList valores;
        for (const auto &c : tabela.campos()) {
            const QVariant v = tabela.valorEm(i, c.nome);
            if (v.isNull())
                valores.append(QString());
            else if (c.tipo == TipoCampo::Texto || c.tipo == TipoCampo::Memo)
                // A name a spreadsheet would run as a formula stays text there; the machine CSV keeps it
                // exact.
                valores.append(campoCsv(br ? dataset::NeutralizaFormula(v.toString()) : v.toString()));
            else if (c.tipo == TipoCampo::Data || c.tipo == TipoCampo::DataHora)
                valores.append(valorJson(c.tipo, v).mid(1).chopped(1));
            else if (c.tipo == TipoCampo::Real && br)
                valores.append(valorJson(c.tipo, v).replace(QLatin1Char('.'), QLatin1Char(',')));
            else
                valores.append(valorJson(c.tipo, v));
        }
        s += valores.join(separador) + QStringLiteral("\r\n");
    }
    return s.toUtf8();
}

} // namespace lumedra::statements
