// XML data packets: the format in which the suite has long kept small tables (the signature record
// among them) in the database. The reader takes what the suite's programs wrote over the years:
// UTF-8 or Windows-1252 bytes without a declaration, old field types, rows with a change state.

#include "Erro.h"
#include "TabelaLinhas.h"
#include "Windows1252.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

using namespace Qt::StringLiterals;

namespace lumedra::dataset {

namespace {

// Row states of a packet written with its change log: only the current version of a row counts.
constexpr int EstadoOriginal = 1;
// Bit flags tested with &: an original row is kept aside, a deleted row is dropped, and an altered
// row takes its missing fields from the original before it.
constexpr int EstadoApagado = 2;
constexpr int EstadoAlterado = 8;

// The reverse of tipoDoPacote for writing; Texto and any type not listed become "string".
QString nomeTipo(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Inteiro:
        return u"i4"_s;
    case TipoCampo::Inteiro64:
        return u"i8"_s;
    case TipoCampo::Real:
        return u"r8"_s;
    case TipoCampo::Booleano:
        return u"boolean"_s;
    case TipoCampo::Data:
        return u"date"_s;
    case TipoCampo::DataHora:
        return u"dateTime"_s;
    case TipoCampo::Memo:
        return u"bin.hex"_s;
    case TipoCampo::Texto:
        break;
    }
    return u"string"_s;
}

// XML 1.0 cannot carry most control characters, even escaped; they are left out.
QString semCaracteresInvalidos(const QString &s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Tab, newline and carriage return are the only characters below 0x20 that are kept.
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        r += c;
    }
    return r;
}

QString textoDoValor(const QVariant &v, TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Real:
        // The shortest text that reads back as the same double, so a write and a read give the
        // same value.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case TipoCampo::Booleano:
        return v.toBool() ? u"TRUE"_s : u"FALSE"_s;
    case TipoCampo::Data:
        return v.toDate().toString(u"yyyyMMdd"_s);
    case TipoCampo::DataHora:
        // The reader accepts this form, and also the form without milliseconds or with a date
        // alone.
        return v.toDateTime().toString(u"yyyyMMdd'T'HH:mm:sszzz"_s);
    case TipoCampo::Texto:
    case TipoCampo::Memo:
        return semCaracteresInvalidos(v.toString());
    default:
        return v.toString();
    }
}

// Turns the stored bytes into text: a declared encoding is followed when it is one of the two the
// suite used; otherwise valid UTF-8 is UTF-8 and anything else Windows-1252.
QString decodifica(QByteArray bytes)
{
    // A UTF-8 byte-order mark settles the encoding and is dropped.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    static const QRegularExpression declaracao(u"^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"_s);
    // Only the first 200 bytes are searched for a declaration, read as Latin-1 so that any byte
    // decodes.
    const QString inicio = QString::fromLatin1(bytes.left(200));
    const auto m = declaracao.match(inicio);
    const QString declarada = m.hasMatch() ? m.captured(1).toLower() : QString();
    const bool ocidental = declarada == u"windows-1252"_s || declarada == u"cp1252"_s ||
                           declarada == u"iso-8859-1"_s || declarada == u"latin1"_s ||
                           declarada == u"iso-8859-15"_s;
    if (!ocidental) {
        // Stateless, so hasError reports whether this one whole buffer was valid UTF-8.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString texto = utf8.decode(bytes);
        if (!utf8.hasError())
            return texto;
    }
    // Reached for a declared western encoding, or for bytes that are not valid UTF-8.
    return DeWindows1252(bytes);
}

// The text is already decoded: a declared encoding would make the parser decode it again.
QString semDeclaracaoDeCodificacao(QString texto)
{
    static const QRegularExpression codificacao(
        u"^(<\\?xml[^>]*?)\\s+encoding\\s*=\\s*(\"[^\"]*\"|'[^']*')"_s);
    // Keeps the rest of the declaration and removes only its encoding attribute.
    return texto.replace(codificacao, u"\\1"_s);
}

std::optional<TipoCampo> tipoDoPacote(const QString &fieldtype)
{
    const QString t = fieldtype.toLower();
    // A "time" field is kept as text.
    if (t == u"string"_s || t == u"string.uni"_s || t == u"time"_s)
        return TipoCampo::Texto;
    if (t == u"i1"_s || t == u"i2"_s || t == u"i4"_s || t == u"ui1"_s || t == u"ui2"_s)
        return TipoCampo::Inteiro;
    // ui4 can exceed a 32-bit signed range, so it goes to Inteiro64.
    if (t == u"i8"_s || t == u"ui4"_s || t == u"ui8"_s)
        return TipoCampo::Inteiro64;
    if (t == u"r8"_s || t == u"r4"_s || t == u"fixed"_s || t == u"fixedfmt"_s)
        return TipoCampo::Real;
    if (t == u"boolean"_s)
        return TipoCampo::Booleano;
    if (t == u"date"_s)
        return TipoCampo::Data;
    if (t == u"datetime"_s || t == u"sqldatetime"_s)
        return TipoCampo::DataHora;
    if (t == u"bin.hex"_s)
        return TipoCampo::Memo;
    return std::nullopt;
}

// Builds a table from a decoded packet: fields from METADATA/FIELDS, then rows from ROWDATA. Any
// fault throws Erro with the parser's line and column.
class LeitorPacote
{
public:
    explicit LeitorPacote(const QString &texto) : m_xml(texto) {}

    TabelaLinhas le(const QString &nomeTabela)
    {
        TabelaLinhas tabela(nomeTabela);
        bool achouRaiz = false;
        if (leAteRaiz()) {
            if (m_xml.name() != "DATAPACKET"_L1)
                erro(u"o elemento principal deveria ser DATAPACKET, não %1."_s.arg(m_xml.name()));
            achouRaiz = true;
            // Children of the root other than METADATA and ROWDATA are skipped; ROWDATA needs
            // METADATA before it.
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == "METADATA"_L1)
                    leMetadados(tabela);
                else if (m_xml.name() == "ROWDATA"_L1)
                    leLinhas(tabela);
                else
                    m_xml.skipCurrentElement();
            }
            // whatever follows the root must be blanks or comments
            while (!m_xml.hasError() && m_xml.readNext() != QXmlStreamReader::EndDocument) {
            }
        }
        // Parser errors are reported first, then a missing root, then a packet with no FIELDS.
        if (m_xml.hasError())
            erro(m_xml.errorString());
        if (!achouRaiz)
            erro(u"não há elemento DATAPACKET."_s);
        // Set by any FIELDS element, even an empty one.
        if (!m_achouCampos)
            erro(u"o pacote não define campos (FIELDS)."_s);
        return tabela;
    }

private:
    // Up to the root element. A packet never declares a DTD: one that does brings entities, whose
    // expansion can make a few bytes into any text, and is refused.
    bool leAteRaiz()
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::DTD)
                erro(u"o documento declara um DTD (entidades), que um pacote de dados não tem."_s);
            if (token == QXmlStreamReader::StartElement)
                return true;
        }
        return false;
    }

    // The position is where the parser stands when the fault is seen.
    [[noreturn]] void erro(const QString &detalhe) const
    {
        throw Erro(u"Documento XML inválido (linha %1, coluna %2): %3"_s.arg(m_xml.lineNumber())
                       .arg(m_xml.columnNumber())
                       .arg(detalhe));
    }

    void leMetadados(TabelaLinhas &tabela)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != "FIELDS"_L1) {
                m_xml.skipCurrentElement();
                continue;
            }
            m_achouCampos = true;
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == "FIELD"_L1)
                    leCampo(tabela);
                // leCampo reads only attributes; this skip consumes the rest of the FIELD element,
                // or the whole of any other element.
                m_xml.skipCurrentElement(); // a field's own PARAM elements tell nothing we keep
            }
        }
    }

    void leCampo(TabelaLinhas &tabela)
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        const QString nome = a.value("attrname"_L1).toString();
        const QString fieldtype = a.value("fieldtype"_L1).toString();
        if (nome.isEmpty())
            erro(u"campo sem attrname."_s);
        const auto tipo = tipoDoPacote(fieldtype);
        if (!tipo)
            erro(u"tipo de campo \"%1\" não suportado (campo %2)."_s.arg(fieldtype, nome));
        DefinicaoCampo d;
        d.nome = nome;
        d.tipo = *tipo;
        if (d.tipo == TipoCampo::Texto && a.hasAttribute("WIDTH"_L1)) {
            bool ok = false;
            int largura = a.value("WIDTH"_L1).toInt(&ok);
            if (!ok || largura < 0)
                erro(u"WIDTH inválido no campo %1."_s.arg(nome));
            // A WIDTH of 40 on string.uni becomes a 20-character field.
            if (fieldtype.compare("string.uni"_L1, Qt::CaseInsensitive) == 0)
                largura /= 2; // counted in bytes of two-byte characters
            d.tamanho = largura;
        }
        d.obrigatorio = a.value("required"_L1).compare("true"_L1, Qt::CaseInsensitive) == 0;
        // Faults of the table, such as a repeated field name, are reported again with the
        // position.
        try {
            tabela.adicionaCampo(d);
        } catch (const Erro &e) {
            erro(e.mensagem());
        }
    }

    void leLinhas(TabelaLinhas &tabela)
    {
        if (!m_achouCampos)
            erro(u"ROWDATA antes da definição dos campos."_s);
        const QList<DefinicaoCampo> &campos = tabela.campos();
        QList<QVariant> original; // the row an altered row replaces, in a packet with a change log
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != "ROW"_L1) {
                m_xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes a = m_xml.attributes();
            // A row without RowState gives 0 and is a plain current row.
            const int estado = a.value("RowState"_L1).toInt();
            QList<QVariant> valores(campos.size());
            for (int c = 0; c < campos.size(); ++c) {
                const DefinicaoCampo &d = campos.at(c);
                if (!a.hasAttribute(d.nome)) {
                    // An altered row takes its unstated fields from the original before it; in any
                    // other row a missing attribute stays null.
                    if ((estado & EstadoAlterado) && c < original.size())
                        valores[c] = original.at(c);
                    continue; // a missing attribute is a null value
                }
                valores[c] = converte(d, a.value(d.nome).toString());
            }
            // Moves to the end of ROW, since values come from attributes only.
            m_xml.skipCurrentElement();
            if (estado & EstadoOriginal) {
                original = valores;
                continue;
            }
            // An original applies only to the row right after it.
            original.clear();
            if (estado & EstadoApagado)
                continue;
            tabela.anexa();
            for (int c = 0; c < campos.size(); ++c)
                if (!valores.at(c).isNull())
                    tabela.defineValor(campos.at(c).nome, valores.at(c));
            tabela.grava();
        }
    }

    QVariant converte(const DefinicaoCampo &d, const QString &texto)
    {
        QVariant bruto;
        switch (d.tipo) {
        case TipoCampo::Texto:
        case TipoCampo::Memo:
            // Text goes straight to the table's conversion, outside the try below.
            return TabelaLinhas::converte(d, texto);
        case TipoCampo::Data: {
            const QDate dia = QDate::fromString(texto, u"yyyyMMdd"_s);
            // An unparsed date passes on as text, so the table's conversion decides whether it is
            // accepted.
            bruto = dia.isValid() ? QVariant(dia) : QVariant(texto);
            break;
        }
        case TipoCampo::DataHora: {
            QDateTime dh = QDateTime::fromString(texto, u"yyyyMMdd'T'HH:mm:sszzz"_s);
            if (!dh.isValid())
                dh = QDateTime::fromString(texto, u"yyyyMMdd'T'HH:mm:ss"_s);
            if (!dh.isValid()) {
                const QDate dia = QDate::fromString(texto, u"yyyyMMdd"_s);
                if (dia.isValid())
                    dh = dia.startOfDay();
            }
            bruto = dh.isValid() ? QVariant(dh) : QVariant(texto);
            break;
        }
        default:
            // A blank number or boolean is null, not an error.
            if (texto.trimmed().isEmpty())
                return {};
            bruto = texto;
            break;
        }
        try {
            return TabelaLinhas::converte(d, bruto);
        } catch (const Erro &) {
            erro(u"valor \"%1\" inválido para o campo %2."_s.arg(texto, d.nome));
        }
    }

    QXmlStreamReader m_xml;
    bool m_achouCampos = false;
};

} // namespace

QByteArray EscrevePacoteXml(const TabelaLinhas &tabela)
{
    // Every row is written, in the order appended, whatever filter or order a reader set.
    TabelaLinhas todas(tabela);
    // Clearing the filter and the order on the copy exposes every row in the order appended, while
    // the caller's table keeps its own settings.
    todas.removeFiltro();
    todas.defineOrdem(QString());
    const QList<DefinicaoCampo> &campos = todas.campos();

    QString corpo;
    QXmlStreamWriter w(&corpo);
    w.writeStartElement(u"DATAPACKET"_s);
    w.writeAttribute(u"Version"_s, u"2.0"_s);
    w.writeStartElement(u"METADATA"_s);
    w.writeStartElement(u"FIELDS"_s);
    for (const DefinicaoCampo &d : campos) {
        w.writeStartElement(u"FIELD"_s);
        w.writeAttribute(u"attrname"_s, d.nome);
        w.writeAttribute(u"fieldtype"_s, nomeTipo(d.tipo));
        // Memo fields are written as bin.hex with SUBTYPE Text; the reader maps bin.hex back to
        // Memo.
        if (d.tipo == TipoCampo::Memo)
            w.writeAttribute(u"SUBTYPE"_s, u"Text"_s);
        if (d.obrigatorio)
            w.writeAttribute(u"required"_s, u"true"_s);
        if (d.tipo == TipoCampo::Texto && d.tamanho > 0)
            w.writeAttribute(u"WIDTH"_s, QString::number(d.tamanho));
        w.writeEndElement();
    }
    w.writeEndElement(); // FIELDS
    w.writeEmptyElement(u"PARAMS"_s);
    w.writeEndElement(); // METADATA
    w.writeStartElement(u"ROWDATA"_s);
    for (int p = 0; p < todas.quantidade(); ++p) {
        // Attributes written after writeEmptyElement belong to that ROW until the next element
        // starts.
        w.writeEmptyElement(u"ROW"_s);
        for (const DefinicaoCampo &d : campos) {
            const QVariant v = todas.valorEm(p, d.nome);
            if (!v.isNull()) // a null value is a missing attribute
                w.writeAttribute(d.nome, textoDoValor(v, d.tipo));
        }
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    // The declaration names no encoding and the body is UTF-8, which decodifica takes as UTF-8
    // because it is valid.
    return QByteArrayLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>") + corpo.toUtf8();
}

void LePacoteXml(const QByteArray &documento, TabelaLinhas &tabela)
{
    // Decoded text still declaring an encoding would be decoded twice, so the declaration loses it
    // first.
    const QString texto = semDeclaracaoDeCodificacao(decodifica(documento).trimmed());
    LeitorPacote leitor(texto);
    TabelaLinhas lida = leitor.le(tabela.nome());
    // The new table is placed on its first row before it replaces the caller's.
    lida.primeiro();
    tabela = std::move(lida); // only now: a failed read leaves the table as it was
}

} // namespace lumedra::dataset
