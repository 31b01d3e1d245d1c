#pragma once
// The Quadro 2 parameter dialog: shows and keeps [LUMEDRA] QUADRO2 of the VELK.INI that
// DiretorioIni gives ("O" forecast by the budget, "C" by the collection schedule).

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace lumedra::tools {

class TfrmParamentros : public QDialog
{
    // Leaving always saves the choice shown: "Sair" and Esc write the key, also when nothing changed.
    Q_OBJECT
public:
    explicit TfrmParamentros(QWidget *parent = nullptr);

    // 0 "por Orçamento", 1 "por Cronograma de Arrecadação".
    int ItemIndex() const;

    // The radio item a stored value selects: "O" and an empty value 0, any other text 1.
    static int ItemDoValor(const QString &valor);

public slots:
    void Button1Click();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    QGroupBox *RadioGroup1;
    QButtonGroup *m_itens;
    QPushButton *Button1;
};

} // namespace lumedra::tools
