#pragma once
// The statement list ("Relação de Quadros do Ensino"): one row per printed statement, each opening
// its period window; a tick marks the statements already opened from this list.

#include "ContextoJanelas.h"

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace lumedra::shell {

class TFrmImprime : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmImprime(const ContextoJanelas &contexto, QWidget *parent = nullptr);

    // The address behind the link label: the court's 2021 education statement spreadsheet.
    static QString EnderecoPlanilha();
    QTreeWidget *lista() const { return m_lista; }

public slots:
    // Ticks the row and opens its period window modally; the window is destroyed when it closes.
    void ListView1Click(QTreeWidgetItem *item);
    void spHelpClick();
    // "Conferência do diário" for the exercise year: the window, or null after telling why not.
    QWidget *abreConferencia();
    // The link label: opens the address in the user's browser, or says it could not.
    void abreEndereco(const QString &endereco);

private:
    ContextoJanelas m_contexto;
    QTreeWidget *m_lista;
};

} // namespace lumedra::shell
