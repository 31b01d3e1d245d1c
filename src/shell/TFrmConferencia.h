#pragma once
// "Conferência do diário": the journal lines of a period that no statement counts but that an
// accountant would look for in an education statement, by group (what it is, why no statement
// counts it, how many lines, their sum); a group's lines read when it is opened.

#include "Composicao.h"
#include "JanelaArvore.h"

#include <QDate>

#include <memory>

class QSqlDatabase;

namespace lumedra::controls {
class TEvDateEdit;
}

namespace lumedra::shell {

class TFrmConferencia : public JanelaArvore
{
    Q_OBJECT
public:
    // Reads the groups of the period on the connection; throws lumedra::Erro.
    TFrmConferencia(const QSqlDatabase &conexao, const QDate &inicio, const QDate &fim,
                    QWidget *parent = nullptr);
    ~TFrmConferencia() override;

    // Reads the groups again for the dates in the window's fields; false after telling why not, the
    // fields back on the period the list still shows.
    bool confere();

protected:
    void carrega(QTreeWidgetItem *grupo) override; // the group's lines
    QString nomeArquivo() const override;
    QString nomeFolha() const override { return QStringLiteral("Conferência"); }

private:
    void le(const QDate &inicio, const QDate &fim); // throws

    QString m_conexao; // by name: read afresh at every use, never a handle kept past its closing
    std::unique_ptr<statements::Conferencia> m_conferencia;
    QDate m_lidoDe, m_lidoAte; // the period the list shows
    controls::TEvDateEdit *m_inicio;
    controls::TEvDateEdit *m_fim;
    QLabel *m_explicacao;
};

// Opens the conference of the exercise year read on the connection above `pai`; an error in a box.
// Returns the window, or null.
TFrmConferencia *AbreConferencia(const QSqlDatabase &conexao, QWidget *pai);

} // namespace lumedra::shell
