// The signature configuration window on a real database, driven through its controls: the entity
// list, the signer types from TABEMPRESA, confirming (read back by the reports' lookup) and a store
// the database refuses.

#include "Assinaturas.h"
#include "Conexoes.h"
#include "ControlesBidi.h"
#include "DocumentosXml.h"
#include "InstalacaoTeste.h"
#include "Mensagens.h"
#include "TFDefineAssina.h"
#include "Tdm.h"
#include "funcoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <memory>

using namespace lumedra;
using namespace lumedra::data;
using namespace lumedra::signatures;
using namespace Qt::StringLiterals;

// Every test runs on a fresh installation and data module, built in init and torn down in cleanup.
// Messages the window shows are recorded instead of displayed.
class TestDefineAssina : public QObject
{
    Q_OBJECT

    std::unique_ptr<teste::InstalacaoTeste> m_inst;
    std::unique_ptr<Tdm> m_tdm;
    std::unique_ptr<TFDefineAssina> m_janela;
    QList<controls::Mensagem> m_mensagens;

    // The connection of the current Tdm, valid only between init and cleanup.
    QSqlDatabase db() const { return m_tdm->Conexao(); }

    template <typename T> T *controle(const QString &nome) const
    {
        T *c = m_janela->findChild<T *>(nome);
        if (!c)
            qFatal("controle %s não encontrado", qPrintable(nome));
        return c;
    }
    QString texto(const QString &edit) const { return controle<QLineEdit>(edit)->text(); }

    // Inserts an entity with accountant and authority data. Unless a name is given, the accountant
    // is "CONTADOR <code>", his post "CONTADOR CRC 1", his CPF fixed, and the authority
    // 'PREFEITO'. These are the values the signer types copy into the fields.
    void entidade(int empresa, const QString &nome, const QString &contador = {})
    {
        ExecutaSql(
            db(),
            u"INSERT INTO TABEMPRESA (EMPRESA, NOME, NOME_CONT, CARGO_CONTADOR, CPF_CONT, NOME_AUTORID) "
            "VALUES (?, ?, ?, ?, ?, 'PREFEITO')"_s,
            {empresa, nome, contador.isEmpty() ? u"CONTADOR %1"_s.arg(empresa) : contador,
             u"CONTADOR CRC 1"_s, u"111.222.333-44"_s});
    }
    void abreJanela()
    {
        // The window is built on the test's Tdm, so it must be destroyed before that Tdm, as
        // cleanup does.
        m_janela = std::make_unique<TFDefineAssina>(*m_tdm);
        m_janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_janela.get()));
    }
    // Picks an item with the keyboard, as the user does.
    void escolhe(const QString &combo, int indice)
    {
        auto *c = controle<QComboBox>(combo);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < indice; ++i)
            QTest::keyClick(c, Qt::Key_Down);
        QCOMPARE(c->currentIndex(), indice);
    }
    void digita(const QString &edit, const QString &valor)
    {
        auto *e = controle<QLineEdit>(edit);
        // The field is cleared first so the typed text is not appended to what the window loaded.
        e->clear();
        QTest::keyClicks(e, valor);
    }
    void confirma() { QTest::mouseClick(controle<QPushButton>(u"btnconfirma"_s), Qt::LeftButton); }
    // The lookup the reports run, on a table of its own: the stored record of the entity.
    dataset::TabelaLinhas registroGravado(const QString &codigo)
    {
        // This calls VerificaAssinatura without an interaction argument. A missing record only
        // produces a warning, so the caller's own comparison on quantidade reports it.
        dataset::TabelaLinhas t;
        const bool ok = VerificaAssinatura(db(), codigo, t);
        if (!ok || t.quantidade() != 1)
            qWarning("sem registro gravado para %s", qPrintable(codigo));
        return t;
    }

private slots:
    void init()
    {
        // A new installation per test means TABEMPRESA starts empty, which tabEmpresaVazia relies
        // on.
        m_inst = std::make_unique<teste::InstalacaoTeste>();
        m_tdm = std::make_unique<Tdm>();
        m_mensagens.clear();
        // Each message the window would show is appended for the tests to compare. The callback
        // returns true for every one.
        controls::DefineInterceptador([this](const controls::Mensagem &m) {
            m_mensagens << m;
            return true;
        });
    }
    void cleanup()
    {
        m_janela.reset();
        // The interceptor is removed before the data module goes, so no later message reaches this
        // test's list.
        controls::DefineInterceptador({});
        m_tdm.reset();
        m_inst.reset();
    }

    void primeiroUsoSemDocumento()
    {
        entidade(1, u"PREFEITURA"_s);
        entidade(123, u"CÂMARA"_s);
        abreJanela();
        QCOMPARE(m_janela->windowTitle(), funcoes::VersaoExe());
        auto *emp = controle<QComboBox>(u"cboEmp"_s);
        // The list holds the consolidated item 0 plus the two entities, shown as "code - name" and
        // ordered by code.
        QCOMPARE(emp->count(), 3);
        QCOMPARE(emp->itemText(0), u"0 - CONSOLIDADO"_s);
        QCOMPARE(emp->itemText(2), u"123 - CÂMARA"_s);
        QCOMPARE(emp->currentIndex(), 0);
        // With the consolidated item selected, the window's entity code is "0".
        QCOMPARE(m_janela->VarCodEMP, u"0"_s);
        for (const QString &p : {u"ESQ"_s, u"CEN"_s, u"DIR"_s}) {
            QVERIFY(controle<QCheckBox>(u"Check"_s + p)->isChecked());
            QCOMPARE(controle<QComboBox>(u"ComboTipo"_s + p)->currentIndex(), 0);
            QCOMPARE(texto(u"EdtNome"_s + p), QString());
        }
        QVERIFY(m_mensagens.isEmpty());
        // Opening the window stores nothing: no signature document exists until a confirm.
        QVERIFY(!XML_DB_EXISTE(db(), CaminhoDocumentoAssinatura()));
        // Esc closes it; gone, it leaves the signature table closed for the next lookup to reload.
        QTest::keyClick(m_janela.get(), Qt::Key_Escape);
        QVERIFY(!m_janela->isVisible());
        m_janela.reset();
        // Once the window is destroyed, the in-memory signature table has no fields.
        QVERIFY(!m_tdm->CdsAssinatura.temCampos());
    }

    void confirmaERelePelaConsulta_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("consolidado") << 0 << u"0"_s;
        QTest::newRow("entidade de um digito") << 1 << u"7"_s;
        QTest::newRow("entidade de tres digitos") << 2 << u"123"_s;
    }
    void confirmaERelePelaConsulta()
    {
        QFETCH(int, item);
        QFETCH(QString, codigo);
        entidade(7, u"PREFEITURA"_s);
        entidade(123, u"CÂMARA"_s);
        abreJanela();
        escolhe(u"cboEmp"_s, item);
        QCOMPARE(m_janela->VarCodEMP, codigo);
        digita(u"EdtNomeESQ"_s, u"JOSÉ DA SILVA"_s);
        digita(u"EdtCargoESQ"_s, u"PREFEITO"_s);
        digita(u"EdtCpfESQ"_s, u"123.456.789-00"_s);
        // All three positions start checked, so this click unchecks the right one and FAZ_DIREITA
        // is stored false.
        controle<QCheckBox>(u"CheckDIR"_s)->click();
        // Type index 2 is the accountant, so for a real entity the centre name is filled with
        // "CONTADOR <code>". The consolidated item has no TABEMPRESA row and gets nothing.
        escolhe(u"ComboTipoCEN"_s, 2);
        confirma();
        QCOMPARE(m_mensagens.size(), 1);
        QCOMPARE(int(m_mensagens.first().tipo), int(controls::Mensagem::Informacao));
        QCOMPARE(m_mensagens.first().texto, u"Salvo com Sucesso!"_s);

        dataset::TabelaLinhas t = registroGravado(codigo);
        QCOMPARE(t.quantidade(), 1);
        QCOMPARE(t.texto(u"COD_EMPRESA"_s), codigo);
        QCOMPARE(t.texto(u"NOME_ESQUERDA"_s), u"JOSÉ DA SILVA"_s);
        QCOMPARE(t.texto(u"CARGO_ESQUERDA"_s), u"PREFEITO"_s);
        QCOMPARE(t.texto(u"CPF_ESQUERDA"_s), u"123.456.789-00"_s);
        QCOMPARE(t.valor(u"FAZ_ESQUERDA"_s).toBool(), true);
        QCOMPARE(t.valor(u"FAZ_DIREITA"_s).toBool(), false);
        QCOMPARE(t.valor(u"TIPO_CENTRO"_s).toInt(), 2);
        // The consolidated item has no row in TABEMPRESA: its centre keeps what it had (nothing).
        QCOMPARE(t.texto(u"NOME_CENTRO"_s), codigo == u"0"_s ? QString() : u"CONTADOR %1"_s.arg(codigo));

        // The window stays open: another entity confirmed keeps the first one's record.
        escolhe(u"cboEmp"_s, item == 0 ? 1 : 0);
        confirma();
        QCOMPARE(registroGravado(codigo).texto(u"NOME_ESQUERDA"_s), u"JOSÉ DA SILVA"_s);
    }

    void tipoPreencheEVoltaAoGravado()
    {
        entidade(1, u"PREFEITURA"_s, u"MARIA CONTADORA"_s);
        abreJanela();
        escolhe(u"cboEmp"_s, 1);
        digita(u"EdtNomeCEN"_s, u"ANA"_s);
        digita(u"EdtNomeESQ"_s, u"BETO"_s);
        // Confirming stores ANA and BETO. Type index 0 later brings these stored values back.
        confirma();

        escolhe(u"ComboTipoCEN"_s, 2); // "CONTADOR"
        QCOMPARE(controle<QComboBox>(u"ComboTipoCEN"_s)->currentText(), u"CONTADOR"_s);
        // Choosing "CONTADOR" copies the accountant's name, post and CPF from TABEMPRESA, and
        // leaves the other positions alone.
        QCOMPARE(texto(u"EdtNomeCEN"_s), u"MARIA CONTADORA"_s);
        QCOMPARE(texto(u"EdtCargoCEN"_s), u"CONTADOR CRC 1"_s);
        QCOMPARE(texto(u"EdtCpfCEN"_s), u"111.222.333-44"_s);
        QCOMPARE(texto(u"EdtNomeESQ"_s), u"BETO"_s);
        escolhe(u"ComboTipoESQ"_s, 1); // "AUTORIDADE"
        // "AUTORIDADE" fills the name from NOME_AUTORID, which entidade sets to 'PREFEITO'.
        QCOMPARE(texto(u"EdtNomeESQ"_s), u"PREFEITO"_s);

        escolhe(u"ComboTipoCEN"_s, 0);
        // Type 0 restores the confirmed values: ANA, and an empty post, since none was typed.
        QCOMPARE(texto(u"EdtNomeCEN"_s), u"ANA"_s);
        QCOMPARE(texto(u"EdtCargoCEN"_s), QString());
        QCOMPARE(texto(u"EdtNomeESQ"_s), u"PREFEITO"_s); // the other position is not touched
    }

    // "Sim" to a report's question opens the window on the entity asked about (its code as the
    // register writes it): confirmed there, the report's lookup finds it and asks no more. A code
    // the list does not hold leaves the consolidated item.
    void abreNaEntidadePerguntada_data()
    {
        QTest::addColumn<QString>("pedida");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("item");
        QTest::newRow("entidade 7") << u"7"_s << u"7"_s << u"7 - PREFEITURA"_s;
        // Leading zeros are dropped: "0123" selects entity 123.
        QTest::newRow("zeros à esquerda") << u"0123"_s << u"123"_s << u"123 - CÂMARA"_s;
        QTest::newRow("desconhecida") << u"99"_s << u"0"_s << u"0 - CONSOLIDADO"_s;
        // An empty request falls back to the consolidated item, like an unknown code.
        QTest::newRow("vazia") << QString() << u"0"_s << u"0 - CONSOLIDADO"_s;
    }
    void abreNaEntidadePerguntada()
    {
        QFETCH(QString, pedida);
        QFETCH(QString, codigo);
        QFETCH(QString, item);
        entidade(7, u"PREFEITURA"_s);
        entidade(123, u"CÂMARA"_s);
        m_janela = std::make_unique<TFDefineAssina>(*m_tdm);
        // The initial entity is set before show, so the window opens on it.
        m_janela->defineEntidadeInicial(pedida);
        m_janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_janela.get()));
        QCOMPARE(controle<QComboBox>(u"cboEmp"_s)->currentText(), item);
        QCOMPARE(m_janela->VarCodEMP, codigo);
        digita(u"EdtNomeESQ"_s, u"JOSÉ DA SILVA"_s);
        confirma();
        m_janela.reset();
        int perguntas = 0;
        // Each question is counted and answered "Não". Only "99" was stored under "0" instead of
        // its own code, so only its lookup asks, once.
        InteracaoAssinatura interacao;
        interacao.pergunta = [&perguntas](const QString &, const QString &) {
            ++perguntas;
            return false;
        };
        dataset::TabelaLinhas t;
        // The empty request was confirmed on the consolidated item, so it is looked up as "0".
        QVERIFY(VerificaAssinatura(db(), pedida.isEmpty() ? u"0"_s : pedida, t, interacao));
        QCOMPARE(perguntas, pedida == u"99"_s ? 1 : 0);
    }

    // The question's buttons speak as its text does: "Sim" and "Não", "Não" the default.
    void perguntaEmPortugues()
    {
        // The box is built but never shown; only its buttons and text are read.
        const std::unique_ptr<QMessageBox> caixa =
            controls::CriaCaixa(nullptr, {controls::Mensagem::Pergunta, u"Definir Assinaturas?"_s,
                                          TextoPerguntaAssinatura(u"7"_s)});
        QStringList botoes;
        for (QAbstractButton *b : caixa->buttons())
            botoes << b->text();
        botoes.sort();
        QCOMPARE(botoes, (QStringList{u"&Não"_s, u"&Sim"_s}));
        QCOMPARE(caixa->defaultButton()->text(), u"&Não"_s);
        QVERIFY(caixa->text().contains(u"\"NÃO\""_s));
    }

    void tabEmpresaVazia()
    {
        abreJanela();
        QCOMPARE(controle<QComboBox>(u"cboEmp"_s)->count(), 0);
        QCOMPARE(m_janela->VarCodEMP, u"0"_s);
        // With TABEMPRESA empty there is no row to copy from. The stored empty values stay and no
        // message is raised.
        escolhe(u"ComboTipoESQ"_s, 2); // no registry row: the stored (empty) values stay
        QCOMPARE(texto(u"EdtNomeESQ"_s), QString());
        QVERIFY(m_mensagens.isEmpty());
    }

    // Bidirectional controls in a signature text would reorder it on the page (a CPF read backwards):
    // the window shows each as a mark, confirming stores the text as it was, and the report's
    // lookup, which the printed page reads, has the texts without them.
    void controlesBidi_data()
    {
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("naJanela");
        QTest::addColumn<QString>("impresso");
        // Each row gives the text as stored, as shown in the window with each control named
        // between angle brackets, and as the lookup returns it. U+200F is not among the controls
        // removed, so it stays in all three.
        QTest::newRow("RLO no CPF") << u"\u202E00-987.654.321"_s << u"⟨RLO⟩00-987.654.321"_s
                                    << u"00-987.654.321"_s;
        QTest::newRow("isolamentos") << u"\u2067123.\u2066456\u2069.789-00\u2068\u2069"_s
                                     << u"⟨RLI⟩123.⟨LRI⟩456⟨PDI⟩.789-00⟨FSI⟩⟨PDI⟩"_s << u"123.456.789-00"_s;
        QTest::newRow("encaixes") << u"\u202A1\u202B2\u202C3\u202D4\u202C"_s
                                  << u"⟨LRE⟩1⟨RLE⟩2⟨PDF⟩3⟨LRO⟩4⟨PDF⟩"_s << u"1234"_s;
        QTest::newRow("sem controles (marca do árabe fica)")
            << u"123.456.789-00 \u200F"_s << u"123.456.789-00 \u200F"_s << u"123.456.789-00 \u200F"_s;
    }
    void controlesBidi()
    {
        QFETCH(QString, gravado);
        QFETCH(QString, naJanela);
        QFETCH(QString, impresso);
        entidade(1, u"PREFEITURA"_s);
        dataset::TabelaLinhas t;
        // The signature document is written directly, bypassing the window, with controls in both
        // the name and the CPF.
        dataset::DefineCamposAssinatura(t);
        t.anexa();
        t.defineValor(u"COD_EMPRESA"_s, u"1"_s);
        t.defineValor(u"FAZ_ESQUERDA"_s, true);
        t.defineValor(u"NOME_ESQUERDA"_s, u"ANA \u202ESILVA"_s);
        t.defineValor(u"CPF_ESQUERDA"_s, gravado);
        t.grava();
        SAVE_XML_DB(db(), t, CaminhoDocumentoAssinatura());

        abreJanela();
        escolhe(u"cboEmp"_s, 1);
        QCOMPARE(texto(u"EdtCpfESQ"_s), naJanela);
        QCOMPARE(texto(u"EdtNomeESQ"_s), u"ANA ⟨RLO⟩SILVA"_s);
        confirma();
        QCOMPARE(m_mensagens.last().texto, u"Salvo com Sucesso!"_s);
        dataset::TabelaLinhas guardado;
        QVERIFY(LOAD_XML_DB(db(), guardado, CaminhoDocumentoAssinatura()));
        // Confirming writes back the original text, controls included, not the marked text shown
        // in the window.
        QVERIFY(guardado.localiza({u"COD_EMPRESA"_s}, {u"1"_s}));
        QCOMPARE(guardado.texto(u"CPF_ESQUERDA"_s), gravado);

        // The lookup used by the reports returns the same record with the controls removed.
        const dataset::TabelaLinhas consulta = registroGravado(u"1"_s);
        QCOMPARE(consulta.texto(u"CPF_ESQUERDA"_s), impresso);
        QCOMPARE(consulta.texto(u"NOME_ESQUERDA"_s), u"ANA SILVA"_s);
    }

    // A store the database refuses is said, nothing is claimed as saved, and the typed texts stay for
    // another try, which then saves them.
    void falhaAoGravar()
    {
        entidade(1, u"PREFEITURA"_s);
        abreJanela();
        escolhe(u"cboEmp"_s, 1);
        // From here on the trigger makes any insert or update on XMLFORFILES fail with the
        // exception's message.
        ExecutaSql(db(), u"CREATE EXCEPTION E_TESTE_ASSINA 'documento recusado'"_s);
        ExecutaSql(db(), u"CREATE TRIGGER T_TESTE_ASSINA FOR XMLFORFILES BEFORE INSERT OR UPDATE AS "
                         "BEGIN EXCEPTION E_TESTE_ASSINA; END"_s);
        digita(u"EdtNomeDIR"_s, u"CARLOS"_s);
        confirma();
        // Exactly one error is raised, with the database's message carried in its detail.
        QCOMPARE(m_mensagens.size(), 1);
        QCOMPARE(int(m_mensagens.first().tipo), int(controls::Mensagem::Erro));
        QCOMPARE(m_mensagens.first().texto, u"Não foi possível salvar as assinaturas."_s);
        QVERIFY2(m_mensagens.first().detalhe.contains(u"documento recusado"_s),
                 qPrintable(m_mensagens.first().detalhe));
        QCOMPARE(texto(u"EdtNomeDIR"_s), u"CARLOS"_s);
        // Nothing reached the database or the in-memory table, and the typed name is still in its
        // field.
        QVERIFY(!XML_DB_EXISTE(db(), CaminhoDocumentoAssinatura()));
        QVERIFY(!m_tdm->CdsAssinatura.localiza({u"COD_EMPRESA"_s}, {u"1"_s}));

        // With the trigger dropped, the same confirm succeeds with the kept text.
        ExecutaSql(db(), u"DROP TRIGGER T_TESTE_ASSINA"_s);
        confirma();
        QCOMPARE(m_mensagens.last().texto, u"Salvo com Sucesso!"_s);
        QCOMPARE(registroGravado(u"1"_s).texto(u"NOME_DIREITA"_s), u"CARLOS"_s);
    }
};

QTEST_MAIN(TestDefineAssina)
#include "test_define_assina.moc"
