// XML data packets: our own round trip (the signature record), documents the suite's programs
// wrote over the years, and broken documents that must leave the table as it was.

#include "Erro.h"
#include "TabelaLinhas.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

using namespace lumedra::dataset;
using namespace Qt::StringLiterals;

namespace {

// Sets the values in field order. Fields past the end of the list are left unset, as the
// three-value row in documentosQuebrados relies on.
void preencheAssinatura(TabelaLinhas &t, const QVariantList &valores)
{
    t.anexa();
    for (int c = 0; c < valores.size(); ++c)
        t.defineValor(t.campos().at(c).nome, valores.at(c));
    t.grava();
}

// Reads every row by position with valorEm, up to quantidade(), in field order. This lets two
// tables be compared as plain nested lists.
QList<QVariantList> linhasDe(const TabelaLinhas &tabela)
{
    QList<QVariantList> r;
    for (int p = 0; p < tabela.quantidade(); ++p) {
        QVariantList l;
        for (const DefinicaoCampo &d : tabela.campos())
            l.append(tabela.valorEm(p, d.nome));
        r.append(l);
    }
    return r;
}

// A document as an older program wrote it: Windows-1252 bytes without an encoding declaration,
// CRLF and blanks before the root, every field type, a change log, character references.
const QByteArray DocumentoAntigo =
    "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n   <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"COD\" fieldtype=\"string\" WIDTH=\"6\" required=\"true\"/>"
    "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"40\"/>"
    "<FIELD attrname=\"FIXO\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"14\"/>"
    "<FIELD attrname=\"ATIVO\" fieldtype=\"boolean\"/>"
    "<FIELD attrname=\"PEQUENO\" fieldtype=\"i2\"/>"
    "<FIELD attrname=\"TIPO\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"GRANDE\" fieldtype=\"i8\"/>"
    "<FIELD attrname=\"VALOR\" fieldtype=\"r8\"/>"
    "<FIELD attrname=\"DIA\" fieldtype=\"date\"/>"
    "<FIELD attrname=\"MOMENTO\" fieldtype=\"dateTime\"/>"
    "<FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\" WIDTH=\"1\"/>"
    "</FIELDS><PARAMS CHANGE_LOG=\"1 0 4 2 0 4\" LCID=\"1046\"/></METADATA><ROWDATA>"
    "<ROW RowState=\"4\" COD=\"1\" NOME=\"JOS\xC9 DA CONCEI\xC7\xC3O \x96 \x80\" FIXO=\"1234.56\" "
    "ATIVO=\"TRUE\""
    " PEQUENO=\"-3\" TIPO=\"2\" GRANDE=\"9000000000\" VALOR=\"1.5E-3\" DIA=\"20210131\""
    " MOMENTO=\"20210131T13:45:30000\" OBS=\"linha 1&#013;&#010;linha 2\"/>"
    "<ROW RowState=\"4\" COD=\"2\" ATIVO=\"FALSE\" NOME=\"\"/>"
    "</ROWDATA></DATAPACKET>\r\n";

} // namespace

class TestPacoteXml : public QObject
{
    Q_OBJECT

private slots:
    // Writes a table with the 16 signature fields and reads it back into another table. The test
    // checks the written markup, the field definitions, and that every value, null or not, returns
    // the same.
    void assinaturaIdaEVolta()
    {
        TabelaLinhas t(u"CdsAssinatura"_s);
        // The field layout checked here is the one the signature values below follow, value by
        // value.
        DefineCamposAssinatura(t);
        QCOMPARE(t.campos().size(), 16);
        QCOMPARE(t.campos().at(9).nome, u"NOME_DIREITA"_s);
        QCOMPARE(t.campos().at(15).nome, u"FAZ_DIREITA"_s);
        const QVariant n;
        // COD, FAZ/NOME/CARGO/CPF left, the same centre, NOME/CARGO/CPF right, 3 types, FAZ right
        preencheAssinatura(t, {u"1"_s, true, u"JOSÉ DA CONCEIÇÃO"_s, u"PREFEITO & \"GESTOR\" <2021>"_s,
                               u"123.456.789-09"_s, false, u""_s, u""_s, u""_s, u"MARIA JOÃO"_s,
                               u"SECRETÁRIO DE FINANÇAS\r\nlinha 2\tfim"_s, n, 1, 0, 5, false});
        // The second row has nulls in every text after COD, zero types and false flags, which
        // tests the other side of each value.
        preencheAssinatura(t, {u"0"_s, false, n, n, n, false, n, n, n, n, n, n, 0, 0, 0, false});

        // The written document has no whitespace between the declaration and the root. Booleans
        // are written as TRUE/FALSE, text fields carry WIDTH, and an empty PARAMS is written as
        // <PARAMS/>.
        const QByteArray xml = EscrevePacoteXml(t);
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"));
        QVERIFY(xml.contains("<FIELD attrname=\"FAZ_ESQUERDA\" fieldtype=\"boolean\"/>"));
        QVERIFY(xml.contains("<FIELD attrname=\"NOME_ESQUERDA\" fieldtype=\"string\" WIDTH=\"200\"/>"));
        QVERIFY(xml.contains("<FIELD attrname=\"TIPO_ESQUERDA\" fieldtype=\"i4\"/>"));
        // A false flag is written out as FALSE, not left out the way a null is.
        QVERIFY(xml.contains("FAZ_CENTRO=\"FALSE\""));
        QVERIFY(xml.contains("<PARAMS/>"));

        TabelaLinhas lida(u"CdsAssinatura"_s);
        // LePacoteXml must replace this field with the document's 16, not add to it.
        lida.adicionaCampo(u"ANTIGO"_s, TipoCampo::Inteiro); // replaced by the document's fields
        LePacoteXml(xml, lida);
        QCOMPARE(lida.campos().size(), 16);
        for (int c = 0; c < 16; ++c) {
            QCOMPARE(lida.campos().at(c).nome, t.campos().at(c).nome);
            QCOMPARE(lida.campos().at(c).tipo, t.campos().at(c).tipo);
            QCOMPARE(lida.campos().at(c).tamanho, t.campos().at(c).tamanho);
        }
        // every value back as it was: accents, markup characters, line breaks, empty texts
        // (not null), nulls (absent), false flags and zero types
        QCOMPARE(linhasDe(lida), linhasDe(t));
        // Row 0's NOME_CENTRO was an empty text and must come back non-null. Its CPF_DIREITA was
        // null and must stay null.
        QVERIFY(!lida.valorEm(0, u"NOME_CENTRO"_s).isNull());
        QVERIFY(lida.valorEm(0, u"CPF_DIREITA"_s).isNull());
        QCOMPARE(lida.valorEm(0, u"FAZ_DIREITA"_s), QVariant(false));

        // and the entity's record is found as the signature lookup filters it
        lida.defineFiltro(u" COD_EMPRESA = '1'"_s);
        QCOMPARE(lida.quantidade(), 1);
        QCOMPARE(lida.valorEm(0, u"FAZ_ESQUERDA"_s), QVariant(true));
    }

    void documentoAntigo()
    {
        TabelaLinhas t(u"t"_s);
        LePacoteXml(DocumentoAntigo, t);
        // Legacy types map as follows: fixed becomes Real, i2 becomes Inteiro, i8 becomes
        // Inteiro64, and bin.hex with SUBTYPE Text becomes Memo. The required attribute and WIDTH
        // are kept.
        QCOMPARE(t.campos().size(), 11);
        QVERIFY(t.campos().at(0).obrigatorio);
        QCOMPARE(t.campos().at(1).tamanho, 40);
        QCOMPARE(t.campos().at(2).tipo, TipoCampo::Real);
        QCOMPARE(t.campos().at(4).tipo, TipoCampo::Inteiro);
        QCOMPARE(t.campos().at(6).tipo, TipoCampo::Inteiro64);
        QCOMPARE(t.campos().at(10).tipo, TipoCampo::Memo);
        QCOMPARE(t.quantidade(), 2);
        QVERIFY(t.primeiro());
        // The expected text shows the undeclared single-byte encoding being decoded, dashes and
        // currency sign included.
        QCOMPARE(t.texto(u"NOME"_s), u"JOSÉ DA CONCEIÇÃO – €"_s);
        QCOMPARE(t.valorReal(u"FIXO"_s), 1234.56);
        QCOMPARE(t.valor(u"ATIVO"_s), QVariant(true));
        QCOMPARE(t.valor(u"PEQUENO"_s), QVariant(-3));
        // 9000000000 is beyond the 32-bit range, so it must arrive as a qlonglong.
        QCOMPARE(t.valor(u"GRANDE"_s), QVariant(qlonglong(9000000000)));
        QCOMPARE(t.valorReal(u"VALOR"_s), 0.0015);
        QCOMPARE(t.valor(u"DIA"_s).toDate(), QDate(2021, 1, 31));
        // The compact date-time form is expected to equal 13:45:30 on that day, with no
        // milliseconds.
        QCOMPARE(t.valor(u"MOMENTO"_s).toDateTime(), QDateTime(QDate(2021, 1, 31), QTime(13, 45, 30)));
        // The character references inside the attribute become a real CR LF pair.
        QCOMPARE(t.texto(u"OBS"_s), u"linha 1\r\nlinha 2"_s);
        QVERIFY(t.proximo());
        QCOMPARE(t.valor(u"ATIVO"_s), QVariant(false));
        // NOME="" gives an empty text, not a null, while the attributes missing from this row give
        // nulls.
        QCOMPARE(t.valor(u"NOME"_s), QVariant(u""_s));
        QVERIFY(t.ehNulo(u"TIPO"_s)); // a missing attribute is null
        QVERIFY(t.ehNulo(u"DIA"_s));
    }

    // Each document carries the same name, Ação, in a different way: raw bytes with or without a
    // declared encoding, character references, or a byte-order mark.
    void codificacoes_data()
    {
        QTest::addColumn<QByteArray>("documento");
        const QByteArray corpo =
            "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
            "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"30\"/></FIELDS><PARAMS/>"
            "</METADATA><ROWDATA><ROW NOME=\"%1\"/></ROWDATA></DATAPACKET>";
        // QByteArray::replace changes its object, so the lambda works on a copy to keep corpo
        // intact for the next row.
        const auto doc = [&](const QByteArray &declaracao, const QByteArray &nome) {
            QByteArray c = corpo;
            return declaracao + c.replace("%1", nome);
        };
        QTest::newRow("utf-8 sem declaracao")
            << doc("<?xml version=\"1.0\" standalone=\"yes\"?>", "A\xC3\xA7\xC3\xA3o");
        QTest::newRow("windows-1252 sem declaracao")
            << doc("<?xml version=\"1.0\" standalone=\"yes\"?>", "A\xE7\xE3o");
        QTest::newRow("utf-8 declarado")
            << doc("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "A\xC3\xA7\xC3\xA3o");
        QTest::newRow("latin-1 declarado")
            << doc("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "A\xE7\xE3o");
        // There is no declaration at all. One decimal and one hexadecimal reference give the two
        // accented letters.
        QTest::newRow("referencias") << doc("", "A&#231;&#xE3;o");
        QTest::newRow("marca utf-8 e brancos") << doc("\xEF\xBB\xBF  \r\n", "A\xC3\xA7\xC3\xA3o");
    }

    void codificacoes()
    {
        QFETCH(QByteArray, documento);
        // A table without a name reads the document just as a named one does.
        TabelaLinhas t;
        LePacoteXml(documento, t);
        QCOMPARE(t.quantidade(), 1);
        QCOMPARE(t.valorEm(0, u"NOME"_s), QVariant(u"Ação"_s));
    }

    void registroDeAlteracoes()
    {
        // a packet saved with its change log: an original row is replaced by its altered
        // version (which carries only what changed), a deleted row does not count
        const QByteArray doc =
            "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
            "<FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\"/>"
            "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS>"
            "<PARAMS CHANGE_LOG=\"3 1 8 4 0 2\"/></METADATA><ROWDATA>"
            "<ROW RowState=\"1\" ID=\"1\" NOME=\"velho\"/><ROW RowState=\"8\" NOME=\"novo\"/>"
            "<ROW RowState=\"2\" ID=\"2\" NOME=\"apagado\"/><ROW RowState=\"4\" ID=\"3\"/>"
            "</ROWDATA></DATAPACKET>";
        TabelaLinhas t;
        LePacoteXml(doc, t);
        // Row 1 keeps its ID from the original and takes NOME from the altered version. The
        // deleted row 2 is dropped, and row 3's missing NOME is null. The extra parentheses keep
        // the commas of the list from splitting the QCOMPARE macro arguments.
        QCOMPARE(linhasDe(t), (QList<QVariantList>{{1, u"novo"_s}, {3, QVariant()}}));
    }

    // Each document must be refused in a way that leaves the target table exactly as it was.
    void documentosQuebrados_data()
    {
        QTest::addColumn<QByteArray>("documento");
        const QByteArray inteiro =
            "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA>"
            "<FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA>"
            "<ROWDATA><ROW ID=\"1\"/><ROW ID=\"2\"/></ROWDATA></DATAPACKET>";
        QTest::newRow("vazio") << QByteArray();
        // The cut removes the last 30 bytes, so the closing markup is lost.
        QTest::newRow("truncado") << inteiro.left(inteiro.size() - 30);
        // The cut ends right after the opening quote of the second row's ID value.
        QTest::newRow("truncado no atributo") << inteiro.left(inteiro.indexOf("ID=\"2") + 4);
        QTest::newRow("nao e xml") << QByteArray("ID;NOME\n1;JOSE\n");
        QTest::newRow("outra raiz") << QByteArray("<?xml version=\"1.0\"?><TABELA/>");
        QTest::newRow("sem campos") << QByteArray("<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>");
        QTest::newRow("linhas antes dos campos") << QByteArray(
            "<DATAPACKET><ROWDATA><ROW ID=\"1\"/></ROWDATA><METADATA><FIELDS/></METADATA></DATAPACKET>");
        QTest::newRow("tipo desconhecido") << QByteArray(inteiro).replace("i4", "nested");
        QTest::newRow("inteiro invalido") << QByteArray(inteiro).replace("ID=\"2\"", "ID=\"dois\"");
        // The added field differs from ID only in letter case, and it must still be refused as a
        // repeat.
        QTest::newRow("campo repetido")
            << QByteArray(inteiro).replace("</FIELDS>", "<FIELD attrname=\"id\" fieldtype=\"i4\"/></FIELDS>");
        QTest::newRow("campo sem nome") << QByteArray(inteiro).replace("attrname=\"ID\" ", "");
        QTest::newRow("marcas trocadas") << QByteArray(inteiro).replace("</ROWDATA>", "</ROWDAT>");
        QTest::newRow("duas raizes") << inteiro + "<DATAPACKET/>";
        QTest::newRow("booleano invalido")
            << QByteArray(inteiro).replace("i4", "boolean").replace("ID=\"1\"", "ID=\"SIM\"");
    }

    // The table is given fields, one row and a filter before the read. After the refusal its
    // written document, filter and row count must all be unchanged, so a failed read leaves
    // nothing half applied.
    void documentosQuebrados()
    {
        QFETCH(QByteArray, documento);
        TabelaLinhas t(u"t"_s);
        DefineCamposAssinatura(t);
        // Only three values are given; the remaining signature fields stay unset.
        preencheAssinatura(t, {u"7"_s, true, u"ANA"_s});
        t.defineFiltro(u"COD_EMPRESA = '7'"_s);
        const QByteArray antes = EscrevePacoteXml(t);
        try {
            LePacoteXml(documento, t);
            QFAIL("o documento deveria ser recusado");
        } catch (const lumedra::Erro &e) {
            // Every kind of failure, the empty input included, must give the same message prefix,
            // with a line number.
            QVERIFY2(e.mensagem().startsWith(u"Documento XML inválido (linha "_s), qPrintable(e.mensagem()));
        }
        QCOMPARE(EscrevePacoteXml(t), antes);
        QCOMPARE(t.filtro(), u"COD_EMPRESA = '7'"_s);
        QCOMPARE(t.quantidade(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPacoteXml)
#include "test_pacote_xml.moc"
