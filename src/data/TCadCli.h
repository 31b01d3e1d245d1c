#pragma once
// The entity's registry (CADCLI) over one connection: knows whether the database holds several
// entities (VERSAO.NROSCRIPT above 15343) and then filters on DB, sets the database context, and keeps
// the registry values the modules ask for most.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace lumedra::data {

class TCadCli
{
    // Database errors reach the caller, except those of the context call and of the ALTERs that
    // complete an older CADCLI. Values go to the database as bound parameters.
public:
    // The connection is not owned; it must outlive the object. _db < 0: no database filter.
    TCadCli(const QSqlDatabase &_Conexao, int _db);
    ~TCadCli();
    TCadCli(const TCadCli &) = delete;
    TCadCli &operator=(const TCadCli &) = delete;

    void refreshConnection(int _db);
    void setContextoDB(const QSqlDatabase &_Conexao);
    // " " + [" " TPFILTRO " "] + [ALIAS "."] + "DB = n " when DB() >= 0, else empty.
    QString FiltraDB(const QString &ALIAS, const QString &TPFILTRO);
    // Text of any column of the registry row; throws lumedra::Erro "Campo: ... não encontrado ...".
    QString GetCampo(const QString &campo);
    // Stores a value (NULL when empty) in a column of the registry row. The column must be a plain
    // identifier; dates may be written "dd/mm/aaaa".
    void SetCampo(const QString &campo, const QString &valor);

    QString Exercicio() const { return FExercicio; }
    QString Estado() const { return FEstado; }
    QString CNPJ() const { return FCNPJ; }
    QString CLNT1() const { return FCLNT1; }
    QString CIDADE() const { return FCidade; }
    QString ENDERECO() const { return FENDERECO; }
    QString Cidade_IBGE() const { return FCidade_IBGE; }
    bool SEMXML() const { return FSEMXML; }
    bool CONTROLE_RESERVA() const { return FCONTROLE_RESERVA; }
    bool PCASP() const { return FPCASP; }
    int CICLO_PPA() const { return FCicloPPA; }

    // Read from the database at each access.
    QString Empresa();
    QString EmpresaTipo();
    QString CHAVE();

    bool EstruturaDB();
    int DB();

    // Read once and kept; writing stores the column and leaves the kept value as it was.
    QString TRAVA();
    void setTRAVA(const QString &valor);
    QString TRAVADIARIO();
    void setTRAVADIARIO(const QString &valor);

private:
    void CarregaCadCli();
    bool conectado() const;
    QString leColuna(const QString &sql, const QString &coluna);

    int vNROSCRIPT = -1;
    QSqlDatabase FConexao;
    QSqlQuery FQuery;
    QString FExercicio;
    QString FEstado;
    QString FCNPJ;
    bool FSEMXML = false;
    QString FCLNT1;
    int FCicloPPA = 0;
    bool FCONTROLE_RESERVA = false;
    QString FCidade;
    QString FENDERECO;
    bool FPCASP = false;
    QString FCidade_IBGE;
    bool FEstruturaDB = false;
    int FDB = -1;
    QString FTRAVA;
    QString FTRAVADIARIO;
};

// A column value as the registry gives it in text: dates dd/mm/aaaa, timestamps with hh:mm:ss.
QString TextoCampo(const QVariant &valor);

} // namespace lumedra::data
