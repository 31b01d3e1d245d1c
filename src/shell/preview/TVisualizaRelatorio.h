#pragma once
// The report preview: the finished pages of one report, scrolled continuously, with zoom, page
// navigation, thumbnails, text search, printing and saving as PDF, all through the report's painter.

#include "BuscaTexto.h"
#include "ModeloPagina.h"
#include "Planilha.h"

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QSpinBox;

namespace lumedra::shell {

class PainelMiniaturas;
class VistaPaginas;

class TVisualizaRelatorio : public QWidget
{
    Q_OBJECT

public:
    // arquivoPdfProposto: the name "Salvar como PDF" offers.
    TVisualizaRelatorio(reports::ModeloPaginas modelo, const QString &arquivoPdfProposto,
                        QWidget *parent = nullptr);
    ~TVisualizaRelatorio() override;

    const reports::ModeloPaginas &modelo() const { return m_modelo; }
    int quantidadePaginas() const { return int(m_modelo.paginas.size()); }
    int paginaAtual() const; // 1-based; 0 without pages
    void irParaPagina(int numero);

    const QList<Ocorrencia> &ocorrencias() const { return m_ocorrencias; }
    int ocorrenciaAtual() const { return m_ocorrenciaAtual; } // index in ocorrencias(), -1 for none

    // Offers "Salvar como planilha": the same statement laid out as one continuous page (the sheet
    // of a workbook), written under the name proposed or chosen.
    void definePlanilha(const reports::FolhaPlanilha &folha, const QString &arquivoProposto);

    // Paints the pages the printer's range selects (all, a range or the current page) on it.
    // Throws lumedra::Erro when nothing can be printed.
    void imprimeEm(QPrinter &impressora);
    // The printer as the print dialog receives it: the orientation of the pages, and as the
    // document's name the file name "Salvar como PDF" offers (no "/" of the period's dates, which
    // the dialog would read as folders when printing to a file).
    void preparaImpressora(QPrinter &impressora) const;
    // The print dialog's file for "Imprimir em arquivo (PDF)": the name "Salvar como PDF" offers.
    void propoeArquivoImpressao(QWidget &dialogoImpressao) const;

    // What a double click (or Enter) on a figure does: receives the figure's text as printed, which
    // names the row table, row and field it was read from, and this window (to open a window above
    // it). Unset, figures are plain text.
    using AoAcionarFigura = std::function<void(const reports::TextoPagina &figura, QWidget *visualizacao)>;
    void defineAoAcionarFigura(AoAcionarFigura acao);
    // As a double click on the figure: the text `texto` of page `pagina` (0-based indexes).
    void acionaFigura(int pagina, int texto);
    VistaPaginas *vista() const { return m_vista; }

public slots:
    void imprime();
    void salvaPdf();
    void salvaPlanilha();
    void localizaProxima();
    void localizaAnterior();

protected:
    // The dialogs, apart so tests (and other front ends) can answer them without a display.
    virtual bool escolheImpressora(QPrinter &impressora);            // false: cancelled
    virtual QString escolheArquivoPdf(const QString &proposto);      // empty: cancelled
    virtual QString escolheArquivoPlanilha(const QString &proposto); // empty: cancelled
    virtual void mostraErro(const QString &titulo, const QString &mensagem);

private:
    void montaBarra();
    void atualizaPagina(int pagina);
    void atualizaZoom();
    void localiza(int sentido);
    bool executa(const QString &titulo, const std::function<void()> &passo); // false: failed, told
    QAction *acao(const QString &nome, const QString &texto, const QKeySequence &atalho = {});
    QString escolheArquivo(const QString &titulo, const QString &filtro, const QString &sufixo,
                           const QString &proposto);

    reports::ModeloPaginas m_modelo;
    QString m_arquivoPdfProposto;
    reports::FolhaPlanilha m_folha;
    QString m_arquivoPlanilhaProposto;
    QAction *m_acPlanilha = nullptr;
    VistaPaginas *m_vista = nullptr;
    PainelMiniaturas *m_miniaturas = nullptr;
    QSpinBox *m_edPagina = nullptr;
    QLabel *m_lblTotal = nullptr;
    QLabel *m_lblPagina = nullptr;
    QLabel *m_lblMensagem = nullptr;
    QComboBox *m_cbZoom = nullptr;
    QLineEdit *m_edLocalizar = nullptr;
    QList<Ocorrencia> m_ocorrencias;
    int m_ocorrenciaAtual = -1;
    bool m_buscaFeita = false; // m_ocorrencias belong to the search field's current text
    AoAcionarFigura m_aoAcionarFigura;
};

} // namespace lumedra::shell
