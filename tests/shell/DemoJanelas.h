#pragma once
// A small demo municipality with the main data module open on it, and a recorder of the message
// boxes and previews the windows would show, for the window tests.

#include "ArquivoIni.h"
#include "Conexoes.h"
#include "Mensagens.h"
#include "MunicipioDemo.h"
#include "Tdm.h"
#include "Visualizacao.h"

#include <QList>
#include <QTemporaryDir>

#include <memory>

namespace lumedra::teste {

class DemoJanelas
{
public:
    DemoJanelas()
    {
        controls::DefineFormatosBrasileiros();
        demo::OpcoesDemo opcoes;
        opcoes.diretorio = m_dir.filePath(QStringLiteral("municipio"));
        opcoes.linhas = 3000;
        demo::CriaMunicipioDemo(opcoes);
        data::DefineDiretorioPrograma(opcoes.diretorio);
        tdm = std::make_unique<data::Tdm>(data::ValoresUsuario{
            QStringLiteral("7"), QStringLiteral("maria"), QStringLiteral("Maria Souza"), {}});
        controls::DefineInterceptador([this](const controls::Mensagem &m) {
            mensagens.append(m);
            return respostaPergunta;
        });
        observaVisualizacoes();
    }
    // The previews are recorded instead of shown (the default); a test that wants the real window
    // sets the observer aside and calls this again after.
    void observaVisualizacoes()
    {
        shell::DefineObservadorVisualizacao(
            [this](const reports::ModeloPaginas &modelo, const QString &arquivo) {
                paginasVisualizadas.append(int(modelo.paginas.size()));
                arquivosPropostos.append(arquivo);
            });
    }
    ~DemoJanelas()
    {
        controls::DefineInterceptador({});
        shell::DefineObservadorVisualizacao({});
    }

    QString diretorio() const { return m_dir.filePath(QStringLiteral("municipio")); }
    void sql(const QString &comando, const QVariantList &parametros = {})
    {
        data::ExecutaSql(tdm->Conexao(), comando, parametros);
    }
    void limpa()
    {
        mensagens.clear();
        paginasVisualizadas.clear();
        arquivosPropostos.clear();
    }

    std::unique_ptr<data::Tdm> tdm;
    QList<controls::Mensagem> mensagens;
    QList<int> paginasVisualizadas;
    QStringList arquivosPropostos;
    bool respostaPergunta = false;

private:
    QTemporaryDir m_dir;
};

} // namespace lumedra::teste
