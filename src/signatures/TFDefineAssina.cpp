/*
 * Lets the user keep, per entity, three signature positions in the shared table tdm.CdsAssinatura
 * and store that table as one document. On first show FormShow fills the entity list, loads the
 * document and shows the consolidated entity's row, then moves to the entity a report asked about.
 * Each entity change reloads the document and shows that entity's row, and choosing a signer type
 * fills one panel from TABEMPRESA. Confirm writes the panels into the entity's row and saves the
 * whole table. VarCodEMP and NOME_XML_ASSINATURA tie these steps together, and every user step
 * runs through executa, so a thrown error ends only that step.
 */
#include "TFDefineAssina.h"

#include "Assinaturas.h"
#include "CaminhoSistema.h"
#include "Conexoes.h"
#include "ControlesBidi.h"
#include "DocumentosXml.h"
#include "Erro.h"
#include "Janelas.h"
#include "Mensagens.h"
#include "Tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lumedra::signatures {

namespace {

// The signer types of the lists, by item index (the index is what the document stores), with the
// TABEMPRESA columns of each type's name, post and CPF. Index 0 is the empty type.
struct TipoAssinante
{
    QString texto;
    QString colunaNome;
    QString colunaCargo;
    QString colunaCpf;
};

const std::array<TipoAssinante, 6> &tiposAssinante()
{
    // Built once; criaPainel adds the items in this order, so a type combo's index, the stored
    // TIPO_ value and this array's index are the same number.
    static const std::array<TipoAssinante, 6> tipos = {{
        {QString(), {}, {}, {}},
        {u"AUTORIDADE"_s, u"NOME_AUTORID"_s, u"CARGO_AUTORID"_s, u"CPF_AUTORID"_s},
        {u"CONTADOR"_s, u"NOME_CONT"_s, u"CARGO_CONTADOR"_s, u"CPF_CONT"_s},
        {u"TESOUREIRO"_s, u"NOME_TESOU"_s, u"CARGO_TESOU"_s, u"CPF_TESOU"_s},
        {u"AUTORIZADOR DE DESPESA"_s, u"NOME_ORDENA"_s, u"CARGO_ORDENA"_s, u"CPF_ORDENA"_s},
        {u"SECRETÁRIO DE FINANÇAS"_s, u"NOME_FINAN"_s, u"CARGO_FINAN"_s, u"CPF_FINAN"_s},
    }};
    return tipos;
}

QLineEdit *criaEdit(const QString &nome)
{
    auto *e = new QLineEdit;
    e->setObjectName(nome);
    return e;
}

} // namespace

TFDefineAssina::TFDefineAssina(data::Tdm &tdm, QWidget *parent)
    : QDialog(parent, controls::FlagsDialogo(true, false)), m_tdm(tdm)
{
    setObjectName(u"FDefineAssina"_s);
    setWindowTitle(u"Definições de Assinaturas para os Relatórios"_s);
    setModal(true);

    auto *titulo = new QLabel(u"   DEFINIÇÕES DE ASSINATURAS PARA RELATÓRIOS"_s);
    titulo->setObjectName(u"PnTitulo"_s);
    titulo->setFrameShape(QFrame::Panel);
    titulo->setFrameShadow(QFrame::Raised);
    titulo->setMinimumHeight(36);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    titulo->setFont(negrito);

    auto *labEmp = new QLabel(u"Entidade:"_s);
    labEmp->setObjectName(u"LabEMP"_s);
    m_cboEmp = new QComboBox;
    m_cboEmp->setObjectName(u"cboEmp"_s);
    labEmp->setBuddy(m_cboEmp);
    auto *linhaEmp = new QHBoxLayout;
    linhaEmp->addWidget(labEmp);
    linhaEmp->addWidget(m_cboEmp, 1);

    // Set before criaPainel, which uses sigla in object names and its type handler; campo forms
    // the column names, e.g. "FAZ_" + "ESQUERDA".
    m_posicoes[0].sigla = u"ESQ"_s;
    m_posicoes[0].campo = u"ESQUERDA"_s;
    m_posicoes[1].sigla = u"CEN"_s;
    m_posicoes[1].campo = u"CENTRO"_s;
    m_posicoes[2].sigla = u"DIR"_s;
    m_posicoes[2].campo = u"DIREITA"_s;
    auto *paineis = new QHBoxLayout;
    paineis->addWidget(criaPainel(m_posicoes[0], u"RzPanel4"_s, u"Assinatura da Esquerda"_s));
    paineis->addWidget(criaPainel(m_posicoes[1], u"RzPanel5"_s, u"Assinatura do Centro"_s));
    paineis->addWidget(criaPainel(m_posicoes[2], u"RzPanel1"_s, u"Assinatura da Direita"_s));

    auto *confirma = new QPushButton(u"&Confirmar"_s);
    confirma->setObjectName(u"btnconfirma"_s);
    auto *fecha = new QPushButton(u"Fecha&r"_s);
    fecha->setObjectName(u"rzbitbtn3"_s);
    // Enter in an edit must not confirm; Esc closes (the dialog's own cancel).
    confirma->setAutoDefault(false);
    fecha->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(confirma);
    botoes->addWidget(fecha);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(linhaEmp);
    layout->addLayout(paineis);
    layout->addLayout(botoes);

    // preencheEntidades blocks this signal while it fills the list, so only the user's choice or
    // FormShow's move to the initial entity reloads.
    connect(m_cboEmp, &QComboBox::currentIndexChanged, this, [this](int indice) {
        executa(u"Não foi possível ler as assinaturas da entidade."_s,
                [this, indice] { cboEmpChange(indice); });
    });
    connect(confirma, &QPushButton::clicked, this, [this] {
        executa(u"Não foi possível salvar as assinaturas."_s, [this] { BtnConfirmaClick(); });
    });
    connect(fecha, &QPushButton::clicked, this, &QDialog::reject);
}

TFDefineAssina::~TFDefineAssina()
{
    // Closed: the next report's lookup reads the document again, with what was saved here.
    m_tdm.CdsAssinatura.limpaCampos();
}

QWidget *TFDefineAssina::criaPainel(Posicao &p, const QString &nomeCabecalho, const QString &titulo)
{
    // Fills the position's widget pointers; the widgets belong to the panel through its layouts.
    auto *painel = new QFrame;
    painel->setObjectName(u"Painel"_s + p.sigla);
    painel->setFrameShape(QFrame::StyledPanel);
    auto *cabecalho = new QLabel(titulo);
    cabecalho->setObjectName(nomeCabecalho);
    cabecalho->setAlignment(Qt::AlignCenter);
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    cabecalho->setFont(negrito);

    p.check = new QCheckBox(u"Mostrar Assinatura no Relatorio"_s);
    p.check->setObjectName(u"Check"_s + p.sigla);
    p.tipo = new QComboBox;
    p.tipo->setObjectName(u"ComboTipo"_s + p.sigla);
    // Every type in tiposAssinante's order, the empty one first at index 0.
    for (const TipoAssinante &t : tiposAssinante())
        p.tipo->addItem(t.texto);
    p.nome = criaEdit(u"EdtNome"_s + p.sigla);
    p.cargo = criaEdit(u"EdtCargo"_s + p.sigla);
    p.cpf = criaEdit(u"EdtCpf"_s + p.sigla);
    // Names and posts run long ("SECRETÁRIA MUNICIPAL DE EDUCAÇÃO"): room for them to be read whole.
    const int largura = p.nome->fontMetrics().horizontalAdvance(u"SECRETÁRIA MUNICIPAL DE EDUCAÇÃO"_s) + 16;
    p.nome->setMinimumWidth(largura);
    p.cargo->setMinimumWidth(largura);

    auto *campos = new QFormLayout;
    campos->addRow(u"Redefinir para:"_s, p.tipo);
    campos->addRow(u"Nome:"_s, p.nome);
    campos->addRow(u"Cargo:"_s, p.cargo);
    campos->addRow(u"CPF:"_s, p.cpf);
    auto *layout = new QVBoxLayout(painel);
    layout->addWidget(cabecalho);
    layout->addWidget(p.check);
    layout->addLayout(campos);
    layout->addStretch(1);

    // Captured by value: the handler reloads the panel from its sigla and the type combo's current
    // text. CarregaAssinaturas blocks this combo's signals when it sets the stored type, so
    // loading never fires it.
    const QString sigla = p.sigla;
    QComboBox *tipo = p.tipo;
    connect(tipo, &QComboBox::currentIndexChanged, this, [this, sigla, tipo] {
        executa(u"Não foi possível ler o assinante da entidade (TABEMPRESA)."_s,
                [this, sigla, tipo] { CarregaTipoAssinatura(sigla, tipo->currentText()); });
    });
    return painel;
}

void TFDefineAssina::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Loading and centring happen on the first show only; hiding and showing again keeps the
    // edited state.
    if (m_mostrada)
        return;
    m_mostrada = true;
    controls::CentraNoPai(*this);
    executa(u"Não foi possível ler as assinaturas gravadas."_s, [this] { FormShow(); });
}

void TFDefineAssina::executa(const QString &oQueFalhou, const std::function<void()> &passo)
{
    controls::ExecutaAcao(this, oQueFalhou, passo);
}

void TFDefineAssina::FormShow()
{
    data::Tdm::CaptionForm(this);
    // The document name is needed before carregaDocumento builds its path.
    NOME_XML_ASSINATURA = data::NomeDocumentoAssinatura();
    preencheEntidades();
    // "0" first, so the consolidated row is shown even when no initial entity matches.
    VarCodEMP = u"0"_s;
    carregaDocumento();
    CarregaAssinaturas(QString());
    // Opened from a report's question: on the entity asked about, so what is confirmed here is what
    // that report looks for next time.
    bool ok = false;
    // Example: "0001" reads as 1 and findData(1) finds the item whose data is 1LL. The signal is
    // not blocked here, so setting the index runs cboEmpChange, which reloads for that entity;
    // index 0 is the consolidated one already shown.
    const qlonglong codigo = m_entidadeInicial.trimmed().toLongLong(&ok);
    const int indice = ok ? m_cboEmp->findData(codigo) : -1;
    if (indice > 0)
        m_cboEmp->setCurrentIndex(indice);
}

void TFDefineAssina::preencheEntidades()
{
    // Without the blocker, clear and each addItem would run cboEmpChange before the document name
    // and entity are set.
    const QSignalBlocker bloqueio(m_cboEmp);
    m_cboEmp->clear();
    QSqlQuery q =
        data::ExecutaSql(m_tdm.Conexao(), u"SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"_s);
    bool primeira = true;
    while (data::ProximaLinha(q, u"Erro ao ler as entidades (TABEMPRESA)"_s)) {
        // The consolidated item is added only when TABEMPRESA has a row; with none the combo stays
        // empty and its index -1.
        if (primeira)
            m_cboEmp->addItem(u"0 - CONSOLIDADO"_s, 0LL);
        primeira = false;
        // The code travels with the item: any number of digits is read back whole.
        m_cboEmp->addItem(q.value(0).toString() + u" - "_s + q.value(1).toString(), q.value(0).toLongLong());
    }
    // Still blocked: nothing loads here, FormShow loads explicitly.
    m_cboEmp->setCurrentIndex(m_cboEmp->count() > 0 ? 0 : -1);
}

void TFDefineAssina::carregaDocumento()
{
    dataset::TabelaLinhas &cds = m_tdm.CdsAssinatura;
    // Cleared first so a reload drops rows from an earlier load; the table then holds only what is
    // stored.
    cds.limpaCampos();
    const QString caminho = data::CaminhoSistema(u"D"_s) + NOME_XML_ASSINATURA;
    // Not stored yet: an empty table of the signature fields (nothing is stored while it is empty).
    if (!data::XML_DB_EXISTE(m_tdm.Conexao(), caminho, {}, data::MotivoRecusaAssinatura))
        dataset::DefineCamposAssinatura(cds);
    data::LOAD_XML_DB(m_tdm.Conexao(), cds, caminho, {}, data::MotivoRecusaAssinatura);
}

void TFDefineAssina::cboEmpChange(int indice)
{
    // A negative index (an empty combo) leaves the entity and panels as they are.
    if (indice < 0)
        return;
    // From the item's data, not its text: decimal without leading zeros, the form COD_EMPRESA is
    // searched and saved with.
    VarCodEMP = QString::number(m_cboEmp->itemData(indice).toLongLong());
    carregaDocumento();
    CarregaAssinaturas(QString());
}

void TFDefineAssina::CarregaAssinaturas(const QString &posicao)
{
    dataset::TabelaLinhas &cds = m_tdm.CdsAssinatura;
    // An entity without a stored row shows defaults: checked, blank texts, the empty type.
    const bool achou = cds.temCampos() && cds.localiza({u"COD_EMPRESA"_s}, {VarCodEMP});
    const bool todas = posicao.trimmed().isEmpty();
    for (Posicao &p : m_posicoes) {
        if (!todas && p.sigla != posicao)
            continue;
        p.check->setChecked(achou ? cds.valor(u"FAZ_"_s + p.campo).toBool() : true);
        // A control that reorders the text shows as a mark, so the user sees it and may delete it.
        p.nome->setText(dataset::MarcaControlesBidi(achou ? cds.texto(u"NOME_"_s + p.campo) : QString()));
        p.cargo->setText(dataset::MarcaControlesBidi(achou ? cds.texto(u"CARGO_"_s + p.campo) : QString()));
        p.cpf->setText(dataset::MarcaControlesBidi(achou ? cds.texto(u"CPF_"_s + p.campo) : QString()));
        // Only a full reload resets the type combos; a single position keeps the type the user
        // just chose.
        if (todas) {
            const int tipo = achou ? cds.valor(u"TIPO_"_s + p.campo).toInt() : 0;
            // Blocked so setting the stored type does not run CarregaTipoAssinatura and overwrite
            // the stored texts with TABEMPRESA's.
            const QSignalBlocker bloqueio(p.tipo);
            // A stored index outside the list (e.g. 7 with six items) falls back to 0, the empty
            // type.
            p.tipo->setCurrentIndex(tipo >= 0 && tipo < p.tipo->count() ? tipo : 0);
        }
    }
}

void TFDefineAssina::CarregaTipoAssinatura(const QString &posicao, const QString &tipo)
{
    const auto &tipos = tiposAssinante();
    // Searched from 1, skipping the empty type; an empty or unknown text brings that position's
    // stored values back.
    const auto t = std::find_if(tipos.begin() + 1, tipos.end(),
                                [&tipo](const TipoAssinante &a) { return a.texto == tipo; });
    if (tipo.trimmed().isEmpty() || t == tipos.end()) {
        CarregaAssinaturas(posicao);
        return;
    }
    // The column names come from the fixed tiposAssinante table; the entity code is bound as a
    // parameter.
    QSqlQuery q = data::ExecutaSql(m_tdm.Conexao(),
                                   u"SELECT %1, %2, %3 FROM TABEMPRESA WHERE EMPRESA = ?"_s.arg(
                                       t->colunaNome, t->colunaCargo, t->colunaCpf),
                                   {VarCodEMP.toLongLong()});
    // No TABEMPRESA row for VarCodEMP: the position shows its stored values again.
    if (!data::ProximaLinha(q, u"Erro ao ler os responsáveis da entidade (TABEMPRESA)"_s)) {
        CarregaAssinaturas(posicao);
        return;
    }
    for (Posicao &p : m_posicoes) {
        if (p.sigla != posicao)
            continue;
        // Only the panel whose sigla matches is filled; the check box and type combo are left as
        // they are.
        p.nome->setText(dataset::MarcaControlesBidi(q.value(0).toString()));
        p.cargo->setText(dataset::MarcaControlesBidi(q.value(1).toString()));
        p.cpf->setText(dataset::MarcaControlesBidi(q.value(2).toString()));
    }
}

void TFDefineAssina::BtnConfirmaClick()
{
    dataset::TabelaLinhas &cds = m_tdm.CdsAssinatura;
    // A table with no fields yet gets the signature fields before the first row is written.
    if (!cds.temCampos())
        dataset::DefineCamposAssinatura(cds);
    // What the database holds is what the table holds: a refused store takes the row back out, and
    // the window keeps the typed texts for another try.
    const dataset::TabelaLinhas antes = cds;
    try {
        // Finds the entity's row or appends one, so there is one row per COD_EMPRESA.
        if (!cds.localiza({u"COD_EMPRESA"_s}, {VarCodEMP}))
            cds.anexa();
        cds.defineValor(u"COD_EMPRESA"_s, VarCodEMP);
        for (const Posicao &p : m_posicoes) {
            cds.defineValor(u"FAZ_"_s + p.campo, p.check->isChecked());
            // Removes the marks CarregaAssinaturas added, so the stored text gets its original
            // controls back.
            cds.defineValor(u"NOME_"_s + p.campo, dataset::DesmarcaControlesBidi(p.nome->text()));
            cds.defineValor(u"CARGO_"_s + p.campo, dataset::DesmarcaControlesBidi(p.cargo->text()));
            cds.defineValor(u"CPF_"_s + p.campo, dataset::DesmarcaControlesBidi(p.cpf->text()));
            // The combo index is stored; CarregaAssinaturas reads it back as the same index.
            cds.defineValor(u"TIPO_"_s + p.campo, p.tipo->currentIndex());
        }
        cds.grava();
        // Saves the whole table, every entity's row, not only the one edited.
        data::SAVE_XML_DB(m_tdm.Conexao(), cds, data::CaminhoSistema(u"D"_s) + NOME_XML_ASSINATURA);
    } catch (...) {
        // The table goes back to its state before confirming; the rethrow lets executa show the
        // error, and the success box only follows a completed save.
        cds = antes;
        throw;
    }
    controls::Informa(this, controls::TituloAplicacao(), u"Salvo com Sucesso!"_s);
}

} // namespace lumedra::signatures
