#include "ConsultaContas.h"

#include "CampoCsv.h"
#include "Condicoes.h"
#include "Conexoes.h"
#include "SaidaQuadro.h"
#include "TabelaLinhas.h"
#include "Windows1252.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTime>

#include <cmath>

namespace lumedra::tools {

namespace {

// A typed prefix matched as it stands: "%" and "_" are characters to find, not wildcards. The
// parameter is cast to a text wider than any column, so a long prefix matches nothing instead of
// overflowing the column's width; the cap keeps the escaped text inside that width.
constexpr int kMaximoTexto = 200;

QString prefixoLike(const QString &texto, const QString &campo)
{
    // The connection speaks Windows-1252: a character outside it would reach the engine as a
    // transliteration error; it is a typing mistake, said here with the field's name.
    if (const char32_t c = ForaDeWindows1252(texto); c != 0)
        throw FiltroInvalido(
            QStringLiteral("%1 tem um caractere que a base de dados não guarda (\"%2\", U+%3, "
                           "fora do Windows-1252): \"%4\".")
                .arg(campo, QString::fromUcs4(&c, 1))
                .arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'))
                .arg(texto));
    if (texto.size() > kMaximoTexto)
        throw FiltroInvalido(
            QStringLiteral("Texto longo demais para a pesquisa (mais de %1 caracteres): \"%2...\".")
                .arg(kMaximoTexto)
                .arg(texto.left(20)));
    QString s = texto;
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'%', QStringLiteral("\\%"));
    s.replace(u'_', QStringLiteral("\\_"));
    return s + u'%';
}

// Function and subfunction codes are compared as numbers; anything else would reach the database
// as a conversion error, so it is refused here with the field's name.
QVariant numeroInteiro(const QString &texto, const QString &campo)
{
    static const QRegularExpression inteiro(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = texto.trimmed();
    if (!inteiro.match(t).hasMatch())
        throw FiltroInvalido(QStringLiteral("%1 deve ser um número inteiro, sem letras nem sinais: \"%2\".")
                                 .arg(campo, texto));
    return t.toInt();
}

QString textoData(const QDateTime &d)
{
    return d.isNull() ? QString() : d.date().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

const QStringList &CamposConsulta()
{
    static const QStringList campos = {QStringLiteral("BALCO"),     QStringLiteral("DATAE"),
                                       QStringLiteral("FUNCAO"),    QStringLiteral("SUBFUNCAO"),
                                       QStringLiteral("FONGRUPO"),  QStringLiteral("VINGRUPO"),
                                       QStringLiteral("VINCODIGO"), QStringLiteral("CATEC"),
                                       QStringLiteral("NOME"),      QStringLiteral("EMPENHADO")};
    return campos;
}

ComandoConsulta MontaConsulta(const FiltroConsulta &filtro)
{
    // The conditions in the order the window has always appended them; each typed value is a
    // parameter, so nothing the user types can change the statement.
    ComandoConsulta c;
    QString f;
    if (!filtro.conta.isEmpty()) {
        f += QStringLiteral(" AND (P.BALCO LIKE CAST(? AS VARCHAR(512)) ESCAPE '\\') ");
        c.parametros << prefixoLike(filtro.conta, QStringLiteral("A conta"));
    }
    // One date alone selects nothing: both or no date filter at all. The dates compare at
    // midnight, as the 'dd.mm.yyyy' literals always did.
    if (filtro.de.isValid() && filtro.ate.isValid()) {
        // Reversed dates would list nothing, as if the journal were empty there.
        if (filtro.de > filtro.ate)
            throw FiltroInvalido(QStringLiteral("A data inicial é posterior à data final."));
        f += QStringLiteral(" AND (P.DATAE >= ? AND P.DATAE <= ?)");
        c.parametros << QDateTime(filtro.de, QTime(0, 0)) << QDateTime(filtro.ate, QTime(0, 0));
    }
    if (!filtro.sub1.trimmed().isEmpty() && !filtro.sub2.trimmed().isEmpty()) {
        const QVariant de = numeroInteiro(filtro.sub1, QStringLiteral("A subfunção inicial"));
        const QVariant ate = numeroInteiro(filtro.sub2, QStringLiteral("A subfunção final"));
        f += QStringLiteral(" AND (((") + statements::condicao::subfuncao() +
             QStringLiteral(" >= CAST(? AS INTEGER)) ") + QStringLiteral("  AND  (") +
             statements::condicao::subfuncao() + QStringLiteral(" <= CAST(? AS INTEGER)))) ");
        c.parametros << de << ate;
    }
    if (!filtro.catec.isEmpty()) {
        f += QStringLiteral(" AND (E.CATEC LIKE CAST(? AS VARCHAR(512)) ESCAPE '\\') ");
        c.parametros << prefixoLike(filtro.catec, QStringLiteral("A categoria"));
    }
    if (!filtro.fon.isEmpty()) {
        f += QStringLiteral(" AND (P.FONGRUPO LIKE CAST(? AS VARCHAR(512)) ESCAPE '\\') ");
        c.parametros << prefixoLike(filtro.fon, QStringLiteral("O FonGrupo"));
    }
    if (!filtro.funcao.trimmed().isEmpty()) {
        const QVariant funcao = numeroInteiro(filtro.funcao, QStringLiteral("A função"));
        f += QStringLiteral(" AND (") + statements::condicao::funcao() +
             QStringLiteral(" =  CAST(? AS INTEGER)) ");
        c.parametros << funcao;
    }
    if (!filtro.vinGrupo.isEmpty()) {
        f += QStringLiteral(" AND (P.VINGRUPO LIKE CAST(? AS VARCHAR(512)) ESCAPE '\\') ");
        c.parametros << prefixoLike(filtro.vinGrupo, QStringLiteral("O VinGrupo"));
    }
    if (!filtro.vinCodigo.isEmpty()) {
        f += QStringLiteral(" AND (P.VINCODIGO LIKE CAST(? AS VARCHAR(512)) ESCAPE '\\') ");
        c.parametros << prefixoLike(filtro.vinCodigo, QStringLiteral("O VinCódigo"));
    }

    using namespace statements::condicao;
    c.sql =
        QStringLiteral("SELECT P.BALCO, P.DATAE, ") + funcao() + QStringLiteral(" AS \"FUNCAO\", ") +
        subfuncao() +
        QStringLiteral(" AS \"SUBFUNCAO\", P.FONGRUPO, COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\", "
                       "COALESCE(P.VINCODIGO,'000') AS \"VINCODIGO\", ") +
        categoria() +
        QStringLiteral(" AS \"CATEC\", T.NOME, CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) "
                       "AS \"EMPENHADO\" ") +
        origemDespesa() + QStringLiteral(" WHERE (NOT P.BALCO IS NULL) ") + f +
        QStringLiteral("        GROUP BY 1,2,3,4,5,6,7,8,9") + QStringLiteral("        ORDER BY 1,2,3,5,6,8");
    return c;
}

ResultadoConsulta ConsultaContas(const QSqlDatabase &db, const FiltroConsulta &filtro)
{
    const ComandoConsulta comando = MontaConsulta(filtro);
    QSqlQuery q = data::ExecutaSql(db, comando.sql, comando.parametros);
    ResultadoConsulta r;
    while (data::ProximaLinha(q, QStringLiteral("Erro ao ler as linhas da consulta de contas"))) {
        LinhaConsulta l;
        l.BALCO = q.value(0).toString();
        l.DATAE = q.value(1).toDateTime();
        l.FUNCAO = q.value(2).toString();
        l.SUBFUNCAO = q.value(3).toString();
        l.FONGRUPO = q.value(4).toString();
        l.VINGRUPO = q.value(5).toString();
        l.VINCODIGO = q.value(6).toString();
        l.CATEC = q.value(7).toString();
        l.NOME = q.value(8).toString();
        // NUMERIC(14,2) arrives as a double; its cents are exact after rounding.
        l.empenhadoCentavos = std::llround(q.value(9).toDouble() * 100.0);
        r.totalCentavos += l.empenhadoCentavos;
        r.linhas.push_back(std::move(l));
    }
    return r;
}

QByteArray EscreveCsvConsulta(const ResultadoConsulta &resultado, bool linhaTotal)
{
    // A spreadsheet's CSV: a name typed into the suite ("=HYPERLINK(...)") stays a text.
    const auto campo = [](const QString &texto) {
        return dataset::CampoCsv(dataset::NeutralizaFormula(texto), u';');
    };
    QString texto = CamposConsulta().join(u';') + QStringLiteral("\r\n");
    for (const LinhaConsulta &l : resultado.linhas) {
        const QString valor = dataset::TextoQuantia(l.EMPENHADO(), u',');
        const QStringList campos = {
            campo(l.BALCO),    textoData(l.DATAE), campo(l.FUNCAO), campo(l.SUBFUNCAO), campo(l.FONGRUPO),
            campo(l.VINGRUPO), campo(l.VINCODIGO), campo(l.CATEC),  campo(l.NOME),      valor};
        texto += campos.join(u';') + QStringLiteral("\r\n");
    }
    if (linhaTotal) {
        QStringList campos(CamposConsulta().size());
        campos.first() = QStringLiteral("TOTAL");
        campos.last() = dataset::TextoQuantia(resultado.TOTAL(), u',');
        texto += campos.join(u';') + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
}

QByteArray EscreveJsonConsulta(const ResultadoConsulta &resultado)
{
    // Written by hand for the amounts: two places, as every output writes them (a JSON library
    // writes -5000 and -475262679.2). Keys in alphabetical order, as before.
    // A NULL column stays null: an entry without a source group is not one with an empty one.
    const auto texto = [](const QString &t) {
        return t.isNull() ? QStringLiteral("null") : statements::TextoJson(t);
    };
    QStringList linhas;
    for (const LinhaConsulta &l : resultado.linhas) {
        const QList<std::pair<const char *, QString>> campos = {
            {"BALCO", texto(l.BALCO)},
            {"CATEC", texto(l.CATEC)},
            {"DATAE", l.DATAE.isNull() ? QStringLiteral("null") : statements::TextoJson(textoData(l.DATAE))},
            {"EMPENHADO", statements::QuantiaJson(l.EMPENHADO())},
            {"FONGRUPO", texto(l.FONGRUPO)},
            {"FUNCAO", texto(l.FUNCAO)},
            {"NOME", texto(l.NOME)},
            {"SUBFUNCAO", texto(l.SUBFUNCAO)},
            {"VINCODIGO", texto(l.VINCODIGO)},
            {"VINGRUPO", texto(l.VINGRUPO)},
        };
        QStringList pares;
        for (const auto &[nome, valor] : campos)
            pares.append(QStringLiteral("            \"%1\": %2").arg(QLatin1String(nome), valor));
        linhas.append(QStringLiteral("        {\n") + pares.join(QStringLiteral(",\n")) +
                      QStringLiteral("\n        }"));
    }
    const QString lista = linhas.isEmpty() ? QStringLiteral("[\n    ]")
                                           : QStringLiteral("[\n") + linhas.join(QStringLiteral(",\n")) +
                                                 QStringLiteral("\n    ]");
    return (QStringLiteral("{\n    \"linhas\": ") + lista + QStringLiteral(",\n    \"registros\": ") +
            QString::number(resultado.linhas.size()) + QStringLiteral(",\n    \"total\": ") +
            statements::QuantiaJson(resultado.TOTAL()) + QStringLiteral("\n}\n"))
        .toUtf8();
}

} // namespace lumedra::tools
