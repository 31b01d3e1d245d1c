#pragma once
// A window whose content is a tree read in parts (the composition of a figure, the conference): an
// entry's children are read the first time it is opened, under the wait window; "Salvar CSV" and
// "Salvar planilha" first read what is not read yet and then save the whole tree; "Fechar" (Esc).

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumedra::controls {
class TfrmAguardeVista;
}

namespace lumedra::shell {

class JanelaArvore : public QWidget
{
    Q_OBJECT
public:
    QTreeWidget *arvore() const { return m_arvore; }

    // Reads the entry's children, once, under the wait window. False after telling the user why not.
    bool abre(QTreeWidgetItem *item);
    // Reads every entry not read yet, down to the bottom of the tree.
    bool abreTudo();
    // The same, then every entry opened on screen ("Abrir tudo").
    bool mostraTudo();
    // Saves the whole tree, every entry read first: a workbook for a name ending in ".xlsx", CSV
    // otherwise. False after telling the user why it failed.
    bool salva(const QString &arquivo);

protected:
    // A window of its own above `parent`, freed when closed; `titulo` heads the error boxes.
    JanelaArvore(const QString &titulo, QWidget *parent);

    // Adds the entry's children; throws lumedra::Erro. Called once for each entry marked by aLer.
    virtual void carrega(QTreeWidgetItem *item) = 0;
    // The file name the save dialogs propose (without extension), and the workbook sheet's name.
    virtual QString nomeArquivo() const = 0;
    virtual QString nomeFolha() const = 0;
    // What opening the entry reads, in words, for the wait window ("os lançamentos de ...").
    virtual QString emLeitura(const QTreeWidgetItem *item) const;

    // Marks the entry as one whose children are read when it is opened.
    static void aLer(QTreeWidgetItem *item);
    // The teal title strip of the program's windows.
    QLabel *faixa(const QString &texto);
    // "Salvar CSV", "Salvar planilha" and "Fechar", right-aligned; a window adds its own at the start.
    QHBoxLayout *botoes();
    // Fits the columns to what the tree holds (after each read).
    void ajustaColunas();
    // Runs a read under the wait window showing `mensagem`; an error ends it in a box saying
    // `oQueFalhou`. False when it failed.
    bool sobEspera(const QString &mensagem, const QString &oQueFalhou,
                   const std::function<void(controls::TfrmAguardeVista &)> &leitura);

private:
    void le(QTreeWidgetItem *item); // carrega, then the entry counts as read
    void salvaComo(bool planilha);

    QString m_titulo;
    QTreeWidget *m_arvore;
};

// Shows the window over most of its screen, above the others, with the focus.
void MostraNaFrente(QWidget *janela);

} // namespace lumedra::shell
