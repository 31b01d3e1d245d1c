#include "TFrmQuadro.h"

#include "ArquivoIni.h"
#include "Conexoes.h"
#include "Entidade.h"
#include "Erro.h"
#include "ExibeAjuda.h"
#include "ImpressaoQuadro.h"
#include "Janelas.h"
#include "Mensagens.h"
#include "ModuloQuadro.h"
#include "MotivoFalha.h"
#include "TEvDateEdit.h"
#include "TFrmComposicao.h"
#include "Tdm.h"
#include "TfrmAguardeVista.h"
#include "Visualizacao.h"
#include "funcoes.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace lumedra::shell {

namespace {

const QString corFaixa =
    QStringLiteral("background: rgb(0, 127, 127); color: white; font: bold 9pt 'Tahoma';");

const std::vector<DefinicaoJanelaQuadro> &definicoes()
{
    static const std::vector<DefinicaoJanelaQuadro> tabela = {
        {QStringLiteral("1"), QStringLiteral("QUADRO 1"),
         QStringLiteral("Receitas de Impostos\rBase de Cálculo para Aplicação no Ensino"), false,
         BordaJanela::Simples},
        {QStringLiteral("2"), QStringLiteral("QUADRO 2"),
         QStringLiteral("Relatório das Receitas Vinculadas de Educação"), true, BordaJanela::Simples},
        {QStringLiteral("3"), QStringLiteral("QUADRO 3"),
         QStringLiteral("Despesas com Educação\rDespesas Orçamentárias com Recursos Próprios, Vinculados, "
                        "FUNDEF e FUNDEB\rdo Exercício e de Exercícios Anteriores"),
         false, BordaJanela::Simples},
        {QStringLiteral("4"), QStringLiteral("QUADRO 4"),
         QStringLiteral("Movimentação Financeira da Educação"), false, BordaJanela::Simples},
        {QStringLiteral("5"), QStringLiteral("QUADRO 5"), QStringLiteral("Aplicações com Recursos do FUNDEB"),
         false, BordaJanela::Redimensionavel},
        {QStringLiteral("5.1"), QStringLiteral("QUADRO 5.1"),
         QStringLiteral("Aplicações com Recursos do FUNDEF\rSaldo de Exercícios Anteriores"), false,
         BordaJanela::Redimensionavel},
        {QStringLiteral("6"), QStringLiteral("QUADRO 6"),
         QStringLiteral("Aplicação dos Recursos Próprios em Ensino"), false, BordaJanela::Redimensionavel},
        {QStringLiteral("8"), QStringLiteral("QUADRO 8"),
         QStringLiteral("Cálculo Estimado do Repasse Decendial no Trimestre"), false,
         BordaJanela::RedimensionavelComAjuda},
        {QStringLiteral("9"), QStringLiteral("QUADRO 9"),
         QStringLiteral("Quadro Resumo da Aplicação em Educação\rReceitas e Aplicações Mínimas"), false,
         BordaJanela::RedimensionavelComAjuda},
    };
    return tabela;
}

// A group box with the coloured title strip the period windows use.
QGroupBox *grupoComFaixa(QWidget *pai, const QString &nome, const QString &nomeFaixa, const QString &titulo,
                         QLayout *conteudo)
{
    auto *grupo = new QGroupBox(pai);
    grupo->setObjectName(nome);
    auto *l = new QVBoxLayout(grupo);
    l->setContentsMargins(4, 4, 4, 6);
    auto *faixa = new QLabel(titulo, grupo);
    faixa->setObjectName(nomeFaixa);
    faixa->setAlignment(Qt::AlignCenter);
    faixa->setStyleSheet(corFaixa);
    faixa->setMinimumHeight(20);
    l->addWidget(faixa);
    l->addLayout(conteudo);
    return grupo;
}

} // namespace

Qt::WindowFlags FlagsJanela(BordaJanela borda)
{
    return controls::FlagsDialogo(borda != BordaJanela::Simples,
                                  borda == BordaJanela::RedimensionavelComAjuda);
}

QString PastaRelatorios()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documentos.isEmpty() && QDir(documentos).exists() ? documentos : QDir::homePath();
}

const DefinicaoJanelaQuadro &DefinicaoJanela(const QString &quadro)
{
    for (const DefinicaoJanelaQuadro &d : definicoes()) {
        if (d.quadro == quadro)
            return d;
    }
    throw Erro(QStringLiteral("Quadro sem janela de período: %1").arg(quadro));
}

TFrmQuadro::TFrmQuadro(const QString &quadro, const ContextoJanelas &contexto, QWidget *parent)
    : QDialog(parent), m_def(DefinicaoJanela(quadro)), m_contexto(contexto)
{
    setObjectName(QStringLiteral("FrmQuadro") + QString(quadro).remove(QLatin1Char('.')));
    setWindowTitle(m_def.legenda);
    setModal(true);
    setWindowFlags(FlagsJanela(m_def.borda));

    auto *panel7 = new QLabel(QString(m_def.cabecalho).replace(QLatin1Char('\r'), QLatin1Char('\n')), this);
    panel7->setObjectName(QStringLiteral("Label1"));
    panel7->setAlignment(Qt::AlignCenter);
    panel7->setStyleSheet(corFaixa + QStringLiteral(" padding: 8px;"));

    m_cbMesRef = new QComboBox(this);
    m_cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    m_cbMesRef->addItems({QStringLiteral("1 - Janeiro - Fevereiro - Março"),
                          QStringLiteral("2 - Abril - Maio - Junho"),
                          QStringLiteral("3 - Julho -  Agosto - Setembro"),
                          QStringLiteral("4 - Outubro - Novembro - Dezembro")});
    m_cbMesRef->setCurrentIndex(-1);
    connect(m_cbMesRef, &QComboBox::currentIndexChanged, this, &TFrmQuadro::cbMesRefChange);
    auto *trimestre = new QVBoxLayout;
    trimestre->addWidget(m_cbMesRef);

    m_evDataIni = new controls::TEvDateEdit(this);
    m_evDataIni->setObjectName(QStringLiteral("evDataIni"));
    m_evDataFim = new controls::TEvDateEdit(this);
    m_evDataFim->setObjectName(QStringLiteral("evDataFim"));
    for (controls::TEvDateEdit *e : {m_evDataIni, m_evDataFim}) {
        e->setProperty("ShowButton", true);
        e->setFont(QFont(QStringLiteral("Arial"), 10));
    }
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(m_evDataIni);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(m_evDataFim);

    auto *grUnid = new QGroupBox(this);
    grUnid->setObjectName(QStringLiteral("grUnid"));
    m_grUnid = new QButtonGroup(this);
    auto *unidades = new QHBoxLayout(grUnid);
    const QStringList itens = {QStringLiteral("R$1"), QStringLiteral("R$1000")};
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens.at(i), grUnid);
        r->setObjectName(QStringLiteral("grUnid%1").arg(i));
        m_grUnid->addButton(r, i);
        unidades->addWidget(r);
    }
    m_grUnid->button(0)->setChecked(true);

    m_btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_btnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    m_btnImprimir->setDefault(true);
    m_btnImprimir->setAutoDefault(true);
    connect(m_btnImprimir, &QPushButton::clicked, this, &TFrmQuadro::BtnImprimirClick);
    auto *btncancel = new QPushButton(QStringLiteral("Sair"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    btncancel->setAutoDefault(false);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_btnImprimir);
    botoes->addWidget(btncancel);

    auto *l = new QVBoxLayout(this);
    l->addWidget(panel7);
    l->addWidget(grupoComFaixa(this, QStringLiteral("GroupBox3"), QStringLiteral("Panel2"),
                               QStringLiteral("Trimestre de Referência"), trimestre));
    l->addWidget(grupoComFaixa(this, QStringLiteral("GroupBox5"), QStringLiteral("Panel4"),
                               QStringLiteral("Por Período"), periodo));
    l->addWidget(grUnid);
    l->addLayout(botoes);
    if (m_def.borda == BordaJanela::Simples) {
        // A single border: the window keeps the size of what it holds.
        l->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        // Sizeable: the controls keep their height at the top, the teal heading takes the width.
        l->addStretch(1);
        setMinimumWidth(420);
    }
    m_cbMesRef->setFocus();
}

TFrmQuadro::~TFrmQuadro() = default;

void TFrmQuadro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // restored from the task bar: not a new show
    controls::CentraNoPai(*this);
    if (!controls::ExecutaAcao(this, QStringLiteral("Não foi possível abrir o %1.").arg(m_def.legenda),
                               [this] { FormShow(); }) &&
        !m_def.moduloPorImpressao && !m_modulo) {
        // Without its module the window has nothing to print with: it says why (above) and closes,
        // once the loop that shows it runs.
        if (m_falhaModulo.isEmpty())
            m_falhaModulo = QStringLiteral("O %1 não pôde ser preparado.").arg(m_def.legenda);
        m_btnImprimir->setEnabled(false);
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
}

bool TFrmQuadro::event(QEvent *event)
{
    if (event->type() == QEvent::EnterWhatsThisMode) {
        QWhatsThis::leaveWhatsThisMode();
        ExibeAjuda(QStringLiteral("::/velk8.htm"), this);
        return true;
    }
    return QDialog::event(event);
}

void TFrmQuadro::FormShow()
{
    // The year and the Quadro 2 parameter are read afresh at every show: a change made meanwhile
    // in the registry or in VELK.INI counts from the next window.
    m_anoExercicio = reports::CarregaEntidade(m_contexto.tdm.Conexao()).MEXER.trimmed();
    m_contexto.tdm.TIPOQ2 = data::ParametroQuadro2();
    if (!m_def.moduloPorImpressao && !m_modulo)
        criaModulo();
}

void TFrmQuadro::criaModulo()
{
    try {
        m_modulo = statements::ModuloQuadro::cria(m_def.quadro);
    } catch (const data::BaseNaoEncontrada &e) {
        // Its own connection did not open (VELK.INI gone, the database locked or moved): the cause,
        // not the start-up's "the system will end", as the program goes on.
        m_falhaModulo = MotivoBaseNaoEncontrada(e);
        throw Erro(m_falhaModulo);
    } catch (const Erro &e) {
        m_falhaModulo = e.mensagem();
        throw;
    }
    m_falhaModulo.clear();
    // A statement that runs others hands them its own year with its period (Quadro 5 to Quadro 2,
    // Quadro 6 to Quadro 1), so setting the module's year is enough.
    m_modulo->AnoExercicio = m_anoExercicio;
    m_modulo->TIPOQ2 = m_contexto.tdm.TIPOQ2;
}

void TFrmQuadro::cbMesRefChange(int indice)
{
    if (indice < 0)
        return;
    const int trimestre = m_cbMesRef->itemText(indice).left(1).toInt();
    const int ano = m_anoExercicio.toInt();
    if (trimestre < 1 || trimestre > 4 || ano <= 0)
        return;
    const int mesFinal = trimestre * 3;
    m_evDataIni->setDateValue(QDate(ano, mesFinal - 2, 1));
    m_evDataFim->setDateValue(funcoes::UltimoDiaMes(ano, mesFinal));
}

void TFrmQuadro::BtnImprimirClick()
{
    if (m_contexto.avisoStatus)
        m_contexto.avisoStatus({}); // the last refusal is not this print's
    if (!m_modulo && !m_def.moduloPorImpressao) {
        controls::MostraErro(this, controls::TituloAplicacao(),
                             QStringLiteral("Não foi possível imprimir o %1.").arg(m_def.legenda),
                             m_falhaModulo);
        return;
    }
    if (m_evDataIni->DateValue().isNull() || m_evDataFim->DateValue().isNull()) {
        controls::Informa(this, controls::TituloAplicacao(),
                          QStringLiteral("É Necessário Informar um intervalo Válido!"));
        m_evDataIni->setFocus();
        return;
    }
    controls::ExecutaAcao(this, QStringLiteral("Não foi possível imprimir o %1.").arg(m_def.legenda),
                          [this] { imprime(); });
    if (m_def.moduloPorImpressao)
        m_modulo.reset();
}

void TFrmQuadro::imprime()
{
    // A module still held by an open preview keeps the run that preview shows.
    if (m_def.moduloPorImpressao || m_modulo.use_count() > 1)
        criaModulo();
    statements::ModuloQuadro &modulo = *m_modulo;
    modulo.grUnidIndex = m_grUnid->checkedId() > 0 ? 1 : 0;

    // The wait window lives from the start of the generation to its end, errors included; its
    // destructor gives the cursor back.
    std::unique_ptr<controls::TfrmAguardeVista> aguarde;
    modulo.aoIniciarGeracao = [&aguarde] {
        aguarde = std::make_unique<controls::TfrmAguardeVista>();
        aguarde->show();
    };
    modulo.aoTerminarGeracao = [&aguarde] {
        aguarde.reset();
    };
    modulo.aoProgredir = [&aguarde](const QString &mensagem, int passo, int total) {
        if (aguarde)
            aguarde->defineProgresso(mensagem, passo, total);
    };
    struct Desliga
    {
        statements::ModuloQuadro &m;
        ~Desliga() { m.aoIniciarGeracao = m.aoTerminarGeracao = {}, m.aoProgredir = {}; }
    } desliga{modulo};

    const QDate de = m_evDataIni->DateValue();
    const QDate ate = m_evDataFim->DateValue();
    if (!modulo.imprime(m_evDataIni->DateText(), m_evDataFim->DateText(), de, ate)) {
        // A period outside the database's exercise is told in a box; a journal that does not reach
        // the period yet is refused without one, the reason going to the status line.
        const QString motivo = m_def.legenda + QStringLiteral(": ") + modulo.mensagemRecusa();
        if (modulo.recusaEmCaixaDeMensagem())
            controls::Avisa(this, controls::TituloAplicacao(), modulo.mensagemRecusa());
        if (m_contexto.avisoStatus)
            m_contexto.avisoStatus(motivo);
        return;
    }
    // What the run could not use as it stands (the register's year, a damaged signature document, a
    // logo that is no picture) is said once, after the pages are ready.
    QStringList avisos = modulo.avisos();
    data::InteracaoAssinatura interacao;
    interacao.aviso = [&avisos](const QString &texto) {
        if (!avisos.contains(texto))
            avisos.append(texto);
    };
    interacao.pergunta = [this](const QString &titulo, const QString &texto) {
        return controls::Pergunta(this, titulo, texto);
    };
    // "Sim": the configuration opens on the entity asked about, so what the user confirms there is
    // found by the next print.
    interacao.defineAssinaturas = [this, codigo = modulo.VELK_EMPRESA] {
        if (m_contexto.defineAssinaturas)
            m_contexto.defineAssinaturas(codigo);
        else if (m_contexto.acDefineAssina)
            m_contexto.acDefineAssina->trigger();
    };
    reports::FolhaPlanilha folha{QStringLiteral("Quadro ") + modulo.quadro(), {}};
    const reports::ModeloPaginas paginas =
        reports::ModeloImpressoQuadro(modulo, interacao, m_contexto.versaoPlanilha, {}, &folha.modelo);
    if (!avisos.isEmpty())
        controls::Avisa(this, controls::TituloAplicacao(), avisos.join(QLatin1Char('\n')));
    const QString pasta = PastaRelatorios();
    const QString arquivo =
        reports::NomeArquivoQuadro(modulo.quadro(), de, ate, modulo.grUnidIndex != 0 ? 1000 : 1);
    AbreVisualizacao(paginas, QDir(pasta).filePath(arquivo),
                     m_def.legenda + QStringLiteral(" - ") + modulo.periodo(), folha,
                     [modulo = m_modulo, legenda = m_def.legenda](const reports::TextoPagina &figura,
                                                                  QWidget *visualizacao) {
                         AbreComposicao(modulo, {figura.texto, figura.celula, legenda}, visualizacao);
                     });
}

} // namespace lumedra::shell
