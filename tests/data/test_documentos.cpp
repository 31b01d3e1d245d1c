// Documents kept in XMLFORFILES through a real embedded database: one key per file name, the
// one-time import of a leftover file, failures that are reported, and the signature lookup that
// reads the signature document when a report starts.

#include "Assinaturas.h"
#include "CaminhoSistema.h"
#include "Conexoes.h"
#include "DocumentosXml.h"
#include "Erro.h"
#include "InstalacaoTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <memory>

#include <sys/stat.h>

using namespace lumedra;
using namespace lumedra::data;
using namespace Qt::StringLiterals;

namespace {

const QString kConexao = u"teste.documentos"_s;

// A signature record with one row per (entity, name at the left); only the left flag set.
dataset::TabelaLinhas assinaturas(const QList<std::pair<QString, QString>> &linhas)
{
    dataset::TabelaLinhas t;
    dataset::DefineCamposAssinatura(t);
    for (const auto &[empresa, nome] : linhas) {
        t.anexa();
        t.defineValor(u"COD_EMPRESA"_s, empresa);
        t.defineValor(u"FAZ_ESQUERDA"_s, true);
        t.defineValor(u"NOME_ESQUERDA"_s, nome);
        t.defineValor(u"FAZ_CENTRO"_s, false);
        t.defineValor(u"FAZ_DIREITA"_s, false);
        t.defineValor(u"TIPO_ESQUERDA"_s, 1);
        t.grava();
    }
    return t;
}

QStringList nomesEsquerda(dataset::TabelaLinhas t)
{
    QStringList nomes;
    for (bool ok = t.primeiro(); ok; ok = t.proximo())
        nomes << t.texto(u"NOME_ESQUERDA"_s);
    return nomes;
}

void escreveArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The signature lookup of entity "1" as a report runs it, its warnings kept.
struct Consulta
{
    bool imprime = false;
    QStringList nomes;
    QStringList avisos;
};

Consulta consultaEntidade1(const QSqlDatabase &db)
{
    Consulta r;
    InteracaoAssinatura interacao;
    interacao.aviso = [&r](const QString &texto) {
        r.avisos << texto;
    };
    dataset::TabelaLinhas cds;
    r.imprime = VerificaAssinatura(db, u"1"_s, cds, interacao);
    r.nomes = nomesEsquerda(cds);
    return r;
}

} // namespace

class TestDocumentos : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_inst;
    QSqlDatabase m_db;
    QString m_dir; // the year's folder (path code "D"), native, with a trailing "/"

    int linhasTabela()
    {
        QSqlQuery q = ExecutaSql(m_db, u"SELECT COUNT(*) FROM XMLFORFILES"_s);
        return q.next() ? q.value(0).toInt() : -1;
    }
    QByteArray armazenado(const QString &chave)
    {
        QSqlQuery q = ExecutaSql(m_db, u"SELECT ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO = ?"_s, {chave});
        return q.next() ? q.value(0).toByteArray() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        m_inst = std::make_unique<teste::InstalacaoTeste>();
        m_db = AbreConexaoExercicio(kConexao);
        m_dir = CaminhoNativo(CaminhoSistema(u"D"_s));
        QVERIFY(QDir().mkpath(m_dir));
    }
    void init()
    {
        ExecutaSql(m_db, u"DELETE FROM XMLFORFILES"_s);
        for (const QString &f : QDir(m_dir).entryList(QDir::Files))
            QFile::remove(m_dir + f);
    }
    void cleanupTestCase()
    {
        m_db = QSqlDatabase();
        FechaConexao(kConexao);
    }

    // The key is the file name alone, upper case, whatever the separators and the directory.
    void mesmoDocumento_data()
    {
        QTest::addColumn<QString>("grava");
        QTest::addColumn<QString>("le");
        QTest::newRow("diretórios diferentes")
            << u"C:\\VELK_8\\ARQ2021\\Assinatura.xml"_s << u"\\\\srv\\dados\\ARQ2020\\Assinatura.xml"_s;
        QTest::newRow("maiúsculas") << u"C:\\VELK_8\\ARQ2021\\Assinatura_Relatorio.xml"_s
                                    << u"C:\\VELK_8\\ARQ2021\\ASSINATURA_RELATORIO.XML"_s;
        QTest::newRow("barra nativa") << u"/var/velk/ARQ2021/assinatura.xml"_s << u"ASSINATURA.XML"_s;
    }
    void mesmoDocumento()
    {
        QFETCH(QString, grava);
        QFETCH(QString, le);
        QCOMPARE(ChaveDocumento(grava), ChaveDocumento(le));
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"ANA"_s}}), grava);
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"BIA"_s}}), le); // replaces, not a second row
        QCOMPARE(linhasTabela(), 1);
        dataset::TabelaLinhas lida;
        QVERIFY(LOAD_XML_DB(m_db, lida, grava));
        QCOMPARE(nomesEsquerda(lida), QStringList{u"BIA"_s});
        QVERIFY(XML_DB_EXISTE(m_db, le.toLower()));
    }

    void chaveRecusada_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::newRow("só diretório") << u"C:\\VELK_8\\ARQ2021\\"_s;
        QTest::newRow("vazio") << QString();
        QTest::newRow("nome longo") << u"C:\\"_s + QString(101, u'A');
    }
    void chaveRecusada()
    {
        QFETCH(QString, caminho);
        QVERIFY_THROWS_EXCEPTION(Erro, SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"ANA"_s}}), caminho));
        QCOMPARE(linhasTabela(), 0);
    }

    // The packet goes into the blob byte for byte and comes back as the same table.
    void bytesComoSao()
    {
        const dataset::TabelaLinhas t = assinaturas({{u"1"_s, u"JOSÉ DA CONCEIÇÃO"_s}, {u"2"_s, u"ÍRIS"_s}});
        SAVE_XML_DB(m_db, t, m_dir + u"doc.xml"_s);
        QCOMPARE(armazenado(u"DOC.XML"_s), dataset::EscrevePacoteXml(t));
        dataset::TabelaLinhas lida;
        QVERIFY(LOAD_XML_DB(m_db, lida, m_dir + u"doc.xml"_s));
        QCOMPARE(lida.campos().size(), 16);
        QCOMPARE(nomesEsquerda(lida), (QStringList{u"JOSÉ DA CONCEIÇÃO"_s, u"ÍRIS"_s}));
    }

    // Neither reading nor asking writes anything for a document never stored.
    void nuncaGravado()
    {
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"ANA"_s}}), u"OUTRO.XML"_s);
        dataset::TabelaLinhas t = assinaturas({{u"7"_s, u"ZÉ"_s}});
        QVERIFY(!LOAD_XML_DB(m_db, t, m_dir + u"nunca.xml"_s));
        QVERIFY(!XML_DB_EXISTE(m_db, m_dir + u"nunca.xml"_s));
        QCOMPARE(nomesEsquerda(t), QStringList{u"ZÉ"_s});
        QCOMPARE(linhasTabela(), 1);
    }

    void tabelaVaziaNaoGrava()
    {
        const QString caminho = m_dir + u"Assinatura.xml"_s;
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"ANA"_s}}), caminho);
        const QByteArray antes = armazenado(u"ASSINATURA.XML"_s);
        escreveArquivo(m_dir + u"Assinatura.xml"_s, "sobra");
        dataset::TabelaLinhas vazia = assinaturas({});
        SAVE_XML_DB(m_db, vazia, caminho);
        SAVE_XML_DB(m_db, vazia, m_dir + u"vazio.xml"_s);
        QCOMPARE(armazenado(u"ASSINATURA.XML"_s), antes);
        QCOMPARE(linhasTabela(), 1);
        QVERIFY(QFile::exists(caminho)); // nothing stored, nothing renamed
    }

    // A leftover file replaces the stored text once, then carries the "_IMPORTADO_" prefix; a file
    // already under that name (an earlier import) does not keep it from being renamed.
    void sobraImportadaUmaVez_data()
    {
        QTest::addColumn<bool>("importadoAntes");
        QTest::addColumn<QString>("nomeFinal");
        QTest::newRow("primeira importação") << false << u"_IMPORTADO_Assinatura.xml"_s;
        QTest::newRow("nome já ocupado") << true << u"_IMPORTADO_2_Assinatura.xml"_s;
    }
    void sobraImportadaUmaVez()
    {
        QFETCH(bool, importadoAntes);
        QFETCH(QString, nomeFinal);
        const QString caminho = m_dir + u"Assinatura.xml"_s;
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"GRAVADO"_s}}), caminho);
        if (importadoAntes)
            escreveArquivo(m_dir + u"_IMPORTADO_Assinatura.xml"_s, "antigo");
        const QByteArray sobra = dataset::EscrevePacoteXml(assinaturas({{u"1"_s, u"DO ARQUIVO"_s}}));
        escreveArquivo(caminho, sobra);

        QVERIFY(XML_DB_EXISTE(m_db, caminho));
        QVERIFY(!QFile::exists(caminho));
        QCOMPARE(leArquivo(m_dir + nomeFinal), sobra);
        if (importadoAntes)
            QCOMPARE(leArquivo(m_dir + u"_IMPORTADO_Assinatura.xml"_s), QByteArray("antigo"));
        QCOMPARE(armazenado(u"ASSINATURA.XML"_s), sobra);

        // A newer document stays: the old file is not imported again.
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"NOVO"_s}}), caminho);
        dataset::TabelaLinhas lida;
        QVERIFY(LOAD_XML_DB(m_db, lida, caminho));
        QCOMPARE(nomesEsquerda(lida), QStringList{u"NOVO"_s});
        QCOMPARE(QDir(m_dir).entryList(QDir::Files).size(), importadoAntes ? 2 : 1);
    }

    // Storing also moves a leftover file aside, so it cannot come back over what was just saved.
    void gravarRenomeiaSobra()
    {
        const QString caminho = m_dir + u"Assinatura.xml"_s;
        escreveArquivo(caminho, "velho");
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"ANA"_s}}), caminho);
        QVERIFY(!QFile::exists(caminho));
        QCOMPARE(leArquivo(m_dir + u"_IMPORTADO_Assinatura.xml"_s), QByteArray("velho"));
        dataset::TabelaLinhas lida;
        QVERIFY(LOAD_XML_DB(m_db, lida, caminho));
        QCOMPARE(nomesEsquerda(lida), QStringList{u"ANA"_s});
    }

    // A store the database refuses is reported and leaves the previous document as it was.
    void falhaInformada()
    {
        const QString caminho = m_dir + u"Assinatura.xml"_s;
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"ANA"_s}}), caminho);
        const QByteArray antes = armazenado(u"ASSINATURA.XML"_s);
        ExecutaSql(m_db, u"CREATE EXCEPTION E_TESTE_DOCUMENTO 'documento recusado'"_s);
        ExecutaSql(m_db, u"CREATE TRIGGER T_TESTE_DOCUMENTO FOR XMLFORFILES BEFORE INSERT OR UPDATE AS "
                         "BEGIN EXCEPTION E_TESTE_DOCUMENTO; END"_s);
        try {
            SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"BIA"_s}}), caminho);
            QFAIL("a gravação recusada passou sem erro");
        } catch (const Erro &e) {
            QVERIFY2(e.mensagem().contains(u"ASSINATURA.XML"_s), qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(u"documento recusado"_s), qPrintable(e.mensagem()));
        }
        ExecutaSql(m_db, u"DROP TRIGGER T_TESTE_DOCUMENTO"_s);
        ExecutaSql(m_db, u"DROP EXCEPTION E_TESTE_DOCUMENTO"_s);
        QCOMPARE(armazenado(u"ASSINATURA.XML"_s), antes);
    }

    // Inside a transaction of the caller, the store leaves the ending to it.
    void transacaoDoChamador()
    {
        QVERIFY(m_db.transaction());
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"ANA"_s}}), u"X.XML"_s);
        QVERIFY(m_db.rollback());
        QCOMPARE(linhasTabela(), 0);
    }

    // The lookup by entity code: the stored record of "1" for "1", "01" and "0001"; a blank code
    // prints no signature and asks nothing; an entity without a record asks, and the answer decides.
    void verificaAssinatura_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("resposta"); // -1 no question expected, 0 No, 1 Yes
        QTest::addColumn<bool>("esperado");
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<QString>("codigoNaPergunta");
        QTest::newRow("1") << u"1"_s << -1 << true << QStringList{u"ANA"_s} << QString();
        QTest::newRow("zeros à esquerda") << u"0001"_s << -1 << true << QStringList{u"ANA"_s} << QString();
        QTest::newRow("01 com brancos") << u" 01 "_s << -1 << true << QStringList{u"ANA"_s} << QString();
        QTest::newRow("outra entidade") << u"3"_s << -1 << true << QStringList{u"CAIO"_s} << QString();
        QTest::newRow("em branco") << u"  "_s << -1 << false << QStringList{} << QString();
        QTest::newRow("sem registro, Não") << u"0002"_s << 0 << true << QStringList{} << u"2"_s;
        QTest::newRow("sem registro, Sim") << u"2"_s << 1 << false << QStringList{} << u"2"_s;
    }
    void verificaAssinatura()
    {
        QFETCH(QString, codigo);
        QFETCH(int, resposta);
        QFETCH(bool, esperado);
        QFETCH(QStringList, nomes);
        QFETCH(QString, codigoNaPergunta);
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"ANA"_s}, {u"3"_s, u"CAIO"_s}}),
                    CaminhoDocumentoAssinatura());

        QStringList perguntas;
        int definicoes = 0;
        InteracaoAssinatura interacao;
        interacao.pergunta = [&](const QString &titulo, const QString &texto) {
            perguntas << titulo << texto;
            return resposta == 1;
        };
        interacao.defineAssinaturas = [&] {
            ++definicoes;
        };
        dataset::TabelaLinhas cds;
        QCOMPARE(VerificaAssinatura(m_db, codigo, cds, interacao), esperado);
        if (!codigo.trimmed().isEmpty())
            QCOMPARE(nomesEsquerda(cds), nomes);
        if (resposta < 0) {
            QVERIFY(perguntas.isEmpty());
        } else {
            QCOMPARE(perguntas.value(0), u"Definir Assinaturas?"_s);
            QCOMPARE(perguntas.value(1), TextoPerguntaAssinatura(codigoNaPergunta));
        }
        QCOMPARE(definicoes, resposta == 1 ? 1 : 0);
    }

    void textoDaPergunta()
    {
        QCOMPARE(TextoPerguntaAssinatura(u"2"_s),
                 u"Relatório sem Assinatura definida para a Entidade: \"2\" \nDeseja definir as assinaturas "
                 "agora?\n\nObs.: Caso escolha \"NÃO\" o relatório será apresentado sem as assinaturas."_s);
    }

    // No document yet: the record is defined empty, nothing is stored, and without a question
    // callback the answer is No (the report goes without signatures).
    void semDocumento()
    {
        dataset::TabelaLinhas cds;
        QVERIFY(VerificaAssinatura(m_db, u"1"_s, cds));
        QCOMPARE(cds.campos().size(), 16);
        QCOMPARE(cds.quantidade(), 0);
        QCOMPARE(linhasTabela(), 0);
    }

    // A signature file left in the year's folder by an older installation is what the lookup finds.
    void assinaturaDeArquivoAntigo()
    {
        escreveArquivo(m_dir + u"Assinatura_Relatorio_Ensino.xml"_s,
                       dataset::EscrevePacoteXml(assinaturas({{u"1"_s, u"DO ARQUIVO"_s}})));
        dataset::TabelaLinhas cds;
        QVERIFY(VerificaAssinatura(m_db, u"1"_s, cds));
        QCOMPARE(nomesEsquerda(cds), QStringList{u"DO ARQUIVO"_s});
        QVERIFY(QFile::exists(m_dir + u"_IMPORTADO_Assinatura_Relatorio_Ensino.xml"_s));
    }

    // A damaged signature document costs only the signatures: the report goes without them and
    // the warning names the document and the entity; nothing is asked.
    void documentoDanificado_data()
    {
        QTest::addColumn<bool>("utf16");
        QTest::newRow("cortado ao meio") << false;
        QTest::newRow("gravado em UTF-16") << true;
    }
    void documentoDanificado()
    {
        QFETCH(bool, utf16);
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"ANA"_s}}), CaminhoDocumentoAssinatura());
        const QByteArray valido = dataset::EscrevePacoteXml(assinaturas({{u"1"_s, u"ANA"_s}}));
        QByteArray danificado = valido.left(valido.size() / 2);
        if (utf16) {
            const QString texto = QString::fromUtf8(valido);
            danificado = QByteArray(reinterpret_cast<const char *>(texto.utf16()), texto.size() * 2);
        }
        ExecutaSql(m_db, u"UPDATE XMLFORFILES SET ARQUIVO = ? WHERE NOMEARQUIVO = ?"_s,
                   {danificado, NomeDocumentoAssinatura()});
        QStringList avisos;
        InteracaoAssinatura interacao;
        interacao.aviso = [&avisos](const QString &texto) {
            avisos << texto;
        };
        interacao.pergunta = [](const QString &, const QString &) -> bool {
            QTest::qFail("nada a perguntar", __FILE__, __LINE__);
            return false;
        };
        dataset::TabelaLinhas cds;
        QVERIFY(!VerificaAssinatura(m_db, u"0001"_s, cds, interacao));
        QCOMPARE(avisos.size(), 1);
        QVERIFY2(avisos.first().contains(u"ASSINATURA_RELATORIO_ENSINO.XML"_s) &&
                     avisos.first().contains(u"Entidade \"1\""_s),
                 qPrintable(avisos.first()));
    }

    // A leftover that is no settings file is left alone and said: a link to a device (reading
    // /dev/zero never ends), a FIFO (opening it waits for a writer forever), a file too large. The
    // stored document prints.
    void sobraRecusada_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("ligação para /dev/zero") << u"ligacao"_s << u"não é um arquivo comum"_s;
        QTest::newRow("FIFO") << u"fifo"_s << u"não é um arquivo comum"_s;
        QTest::newRow("grande demais") << u"grande"_s << u"passa de 16 MiB"_s;
    }
    void sobraRecusada()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, motivo);
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"GRAVADO"_s}}), CaminhoDocumentoAssinatura());
        const QString sobra = m_dir + u"Assinatura_Relatorio_Ensino.xml"_s;
        const auto remove = qScopeGuard([&sobra] { QFile::remove(sobra); });
        if (tipo == u"ligacao") {
            QVERIFY(QFile::link(u"/dev/zero"_s, sobra));
        } else if (tipo == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(sobra).constData(), 0600), 0);
        } else {
            QFile f(sobra);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(16 * 1024 * 1024 + 1)); // sparse: costs no disk
        }
        const Consulta c = consultaEntidade1(m_db);
        QVERIFY(c.imprime);
        QCOMPARE(c.nomes, QStringList{u"GRAVADO"_s});
        QCOMPARE(c.avisos.size(), 1);
        QVERIFY2(c.avisos.first().contains(motivo) && c.avisos.first().contains(sobra),
                 qPrintable(c.avisos.first()));
        QVERIFY(QFileInfo(sobra).isSymLink() || QFileInfo::exists(sobra));
        QCOMPARE(QDir(m_dir).entryList({u"_IMPORTADO_*"_s}, QDir::System | QDir::Files).size(), 0);
    }

    // A leftover that does not read as a signature document must not take the place of the stored
    // one (every later report would print unsigned): it is neither stored nor renamed, the stored
    // signatures print, and the warning names the file and why.
    void sobraNaoEhDocumento_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("motivo");
        const QByteArray valido = dataset::EscrevePacoteXml(assinaturas({{u"1"_s, u"DO ARQUIVO"_s}}));
        const QString texto = QString::fromUtf8(valido);
        QByteArray utf16("\xFF\xFE");
        utf16 += QByteArray(reinterpret_cast<const char *>(texto.utf16()), texto.size() * 2);
        QByteArray entidades = valido;
        entidades.replace("DO ARQUIVO", "&a;");
        entidades.prepend("<!DOCTYPE DATAPACKET [<!ENTITY a \"DO ARQUIVO\">]>\n");
        dataset::TabelaLinhas outro;
        outro.adicionaCampo(u"CODIGO"_s, dataset::TipoCampo::Texto, 10);
        outro.anexa();
        outro.defineValor(u"CODIGO"_s, u"1"_s);
        outro.grava();
        QTest::newRow("vazio") << QByteArray() << u"vazio"_s;
        QTest::newRow("só brancos") << QByteArray(" \r\n\t") << u"vazio"_s;
        QTest::newRow("cortado ao meio") << valido.left(valido.size() / 2) << u"XML inválido"_s;
        QTest::newRow("com entidades") << entidades << u"DTD"_s;
        QTest::newRow("UTF-16") << utf16 << u"XML inválido"_s;
        QTest::newRow("sem linhas") << dataset::EscrevePacoteXml(assinaturas({})) << u"nenhuma linha"_s;
        QTest::newRow("outro documento") << dataset::EscrevePacoteXml(outro) << u"COD_EMPRESA"_s;
        QTest::newRow("entidade em branco")
            << dataset::EscrevePacoteXml(assinaturas({{u" "_s, u"SEM ENTIDADE"_s}})) << u"COD_EMPRESA"_s;
    }
    void sobraNaoEhDocumento()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, motivo);
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"GRAVADO"_s}}), CaminhoDocumentoAssinatura());
        const QByteArray antes = armazenado(NomeDocumentoAssinatura());
        const QString sobra = m_dir + u"Assinatura_Relatorio_Ensino.xml"_s;
        escreveArquivo(sobra, conteudo);
        const Consulta c = consultaEntidade1(m_db);
        QVERIFY(c.imprime);
        QCOMPARE(c.nomes, QStringList{u"GRAVADO"_s});
        QCOMPARE(armazenado(NomeDocumentoAssinatura()), antes);
        QCOMPARE(leArquivo(sobra), conteudo);
        QCOMPARE(QDir(m_dir).entryList({u"_IMPORTADO_*"_s}, QDir::Files).size(), 0);
        QCOMPARE(c.avisos.size(), 1);
        QVERIFY2(c.avisos.first().contains(sobra) && c.avisos.first().contains(motivo),
                 qPrintable(c.avisos.first()));
    }

    // A closed year's database is often made read-only: a leftover signature file cannot be stored
    // there, but the report prints with its signatures, says so, and leaves the file for a later
    // import; storing is refused as read-only, in words.
    void baseSomenteLeitura()
    {
        // An installation of its own: this one's folder is emptied before every test, database aside.
        teste::InstalacaoTeste encerrada;
        const auto volta = qScopeGuard([this] { m_inst->ativa(); });
        const QString nome = u"teste.somente.leitura"_s;
        {
            QSqlDatabase db = AbreConexaoExercicio(nome);
            SAVE_XML_DB(db, assinaturas({{u"1"_s, u"GRAVADO"_s}}), CaminhoDocumentoAssinatura());
        }
        FechaConexao(nome);
        QProcess gfix;
        gfix.start(u"gfix"_s,
                   {u"-mode"_s, u"read_only"_s, u"-user"_s, u"SYSDBA"_s, encerrada.caminhoBanco()});
        QVERIFY(gfix.waitForFinished(60000));
        QVERIFY2(gfix.exitCode() == 0, gfix.readAllStandardError().constData());
        const QString sobra = CaminhoNativo(CaminhoSistema(u"D"_s)) + u"Assinatura_Relatorio_Ensino.xml"_s;
        escreveArquivo(sobra, dataset::EscrevePacoteXml(assinaturas({{u"1"_s, u"DO ARQUIVO"_s}})));

        QSqlDatabase db = AbreConexaoExercicio(nome);
        const auto fecha = qScopeGuard([&db, &nome] {
            db = QSqlDatabase();
            FechaConexao(nome);
        });
        const Consulta c = consultaEntidade1(db);
        QVERIFY(c.imprime);
        QCOMPARE(c.nomes, QStringList{u"DO ARQUIVO"_s});
        QCOMPARE(c.avisos.size(), 1);
        QVERIFY2(c.avisos.first().contains(u"somente leitura"_s) && c.avisos.first().contains(sobra),
                 qPrintable(c.avisos.first()));
        QVERIFY(QFile::exists(sobra));

        try {
            SAVE_XML_DB(db, assinaturas({{u"1"_s, u"NOVO"_s}}), u"OUTRO.XML"_s);
            QFAIL("gravou numa base somente leitura");
        } catch (const ErroBanco &e) {
            QCOMPARE(e.causa(), CausaBanco::SomenteLeitura);
            QVERIFY2(e.mensagem().contains(u"somente leitura"_s), qPrintable(e.mensagem()));
        }
    }

    void codigoInvalido()
    {
        SAVE_XML_DB(m_db, assinaturas({{u"1"_s, u"ANA"_s}}), CaminhoDocumentoAssinatura());
        dataset::TabelaLinhas cds;
        QVERIFY_THROWS_EXCEPTION(Erro, VerificaAssinatura(m_db, u"1' OR '1'='1"_s, cds));
    }
};

QTEST_GUILESS_MAIN(TestDocumentos)
#include "test_documentos.moc"
