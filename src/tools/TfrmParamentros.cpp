/*
 * A fixed-size dialog with two radio items held in a QButtonGroup whose ids, 0 and 1, are the item
 * indexes. When the program shows the dialog, it reads QUADRO2 from the LUMEDRA section of the
 * system INI and picks the matching item through ItemDoValor. "Sair" and Esc both end in
 * Button1Click, which writes "C" for item 1 and "O" otherwise, then accepts.
 */
#include "TfrmParamentros.h"

#include "ArquivoIni.h"
#include "Erro.h"
#include "Janelas.h"
#include "Mensagens.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lumedra::tools {

namespace {

const QString kSecao = QStringLiteral("LUMEDRA");
const QString kChave = QStringLiteral("QUADRO2");

} // namespace

TfrmParamentros::TfrmParamentros(QWidget *parent) : QDialog(parent, controls::FlagsDialogo(false, false))
{
    setObjectName(QStringLiteral("frmParamentros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(365, 185);

    auto *topo = new QLabel(QStringLiteral("Parâmetro para o Quadro 2"), this);
    topo->setObjectName(QStringLiteral("Panel1"));
    topo->setGeometry(0, 0, 365, 37);
    topo->setAlignment(Qt::AlignCenter);
    topo->setAutoFillBackground(true);
    QFont fonteTopo(QStringLiteral("Tahoma"), 10);
    fonteTopo.setBold(true);
    topo->setFont(fonteTopo);
    QPalette p = topo->palette();
    p.setColor(QPalette::Window, QColor(0x00, 0x7F, 0x7F));
    p.setColor(QPalette::WindowText, Qt::white);
    topo->setPalette(p);

    RadioGroup1 = new QGroupBox(QStringLiteral(" Valores da Previsão "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(16, 48, 333, 86);
    auto *itens = new QVBoxLayout(RadioGroup1);
    m_itens = new QButtonGroup(this);
    const QString textos[] = {QStringLiteral("por Orçamento"),
                              QStringLiteral("por Cronograma de Arrecadação")};
    // The ids given to addButton are the indexes that checkedId, ItemDoValor and Button1Click all
    // use.
    for (int i = 0; i < 2; ++i) {
        auto *item = new QRadioButton(textos[i], RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        m_itens->addButton(item, i);
        itens->addWidget(item);
    }

    Button1 = new QPushButton(QStringLiteral("Sair"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // 365 − 16 − 90 = 259 and 185 − 12 − 28 = 145 leave the button 16 px from the right edge and
    // 12 px from the bottom.
    Button1->setGeometry(365 - 16 - 90, 185 - 12 - 28, 90, 28);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TfrmParamentros::Button1Click);
    controls::CentraNoPai(*this);
}

int TfrmParamentros::ItemDoValor(const QString &valor)
{
    if (valor == QLatin1String("O"))
        return 0;
    // "O" and "" give 0; "C", or any other text, gives 1.
    return valor.isEmpty() ? 0 : 1;
}

int TfrmParamentros::ItemIndex() const
{
    return m_itens->checkedId();
}

void TfrmParamentros::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore from minimized;
    // skipping them keeps a choice not yet saved from being reset by the file.
    if (!event->spontaneous())
        FormShow();
}

void TfrmParamentros::FormShow()
{
    const QString valor = data::IniSistema().le(kSecao, kChave);
    // ItemDoValor returns only 0 or 1, and both ids were added, so button() finds an item.
    m_itens->button(ItemDoValor(valor))->setChecked(true);
}

void TfrmParamentros::Button1Click()
{
    try {
        // Any id other than 1, including −1 when nothing is checked, writes "O".
        data::IniSistema().escreve(kSecao, kChave,
                                   ItemIndex() == 1 ? QStringLiteral("C") : QStringLiteral("O"));
    } catch (const Erro &e) {
        // The file keeps its former value; the user is told and the dialog still closes.
        controls::MostraErro(this, windowTitle(), e.mensagem());
    }
    accept();
}

void TfrmParamentros::reject()
{
    // QDialog::reject is never reached, so exec returns Accepted for Esc too.
    Button1Click(); // Esc leaves the same way "Sair" does: the choice shown is kept
}

} // namespace lumedra::tools
