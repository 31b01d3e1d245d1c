#pragma once
// The window in which the user sets, per entity, the three signatures (left, centre, right) printed
// under the statements, and saves the whole signature document of every entity to the database.

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lumedra::data {
class Tdm;
}

namespace lumedra::signatures {

class TFDefineAssina : public QDialog
{
    Q_OBJECT

public:
    // Edits tdm.CdsAssinatura, which it closes when it goes. Loads on first show.
    explicit TFDefineAssina(data::Tdm &tdm, QWidget *parent = nullptr);
    ~TFDefineAssina() override;

    // The entity being edited: its code in decimal without leading zeros, "0" the consolidated one.
    QString VarCodEMP = QStringLiteral("0");

    // The entity shown when the window opens, instead of the consolidated one: the entity a report
    // asked about (any form of its code, "0001" as "1"). An unknown code leaves the consolidated one.
    void defineEntidadeInicial(const QString &codigo) { m_entidadeInicial = codigo; }

    // Shows the stored signatures of VarCodEMP in one position ("ESQ", "CEN", "DIR") or, for a
    // blank position, in all three together with their type lists.
    void CarregaAssinaturas(const QString &posicao);
    // Fills a position's name, post and CPF from the entity's signer of that type in TABEMPRESA;
    // the empty type brings the stored values back.
    void CarregaTipoAssinatura(const QString &posicao, const QString &tipo);

protected:
    void showEvent(QShowEvent *evento) override;

private:
    struct Posicao
    {
        QString sigla; // "ESQ", "CEN", "DIR"
        QString campo; // "ESQUERDA", "CENTRO", "DIREITA"
        QCheckBox *check = nullptr;
        QComboBox *tipo = nullptr;
        QLineEdit *nome = nullptr;
        QLineEdit *cargo = nullptr;
        QLineEdit *cpf = nullptr;
    };

    QWidget *criaPainel(Posicao &p, const QString &nomeCabecalho, const QString &titulo);
    void FormShow();
    void preencheEntidades();
    void carregaDocumento();
    void cboEmpChange(int indice);
    void BtnConfirmaClick();
    // Runs a step of the user's; an error ends it with its text in a box, the window stays usable.
    void executa(const QString &oQueFalhou, const std::function<void()> &passo);

    data::Tdm &m_tdm;
    QString NOME_XML_ASSINATURA;
    bool m_mostrada = false;
    QString m_entidadeInicial;
    QComboBox *m_cboEmp = nullptr;
    std::array<Posicao, 3> m_posicoes;
};

} // namespace lumedra::signatures
