#pragma once
// Revenue names of the statements that list revenue codes (Quadros 1 and 2), looked up apart from
// the sums: the journal's amounts are grouped by its revenue code alone, so a register holding two
// rows of one number never counts a revenue twice, and a journal code of 8 digits finds its name as
// one of 6 does.

#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace lumedra::statements {

class NomesReceita
{
public:
    explicit NomesReceita(const QSqlDatabase &conexao);

    // The NOMRE of the first RECTAB row by CODRE whose stored CODRENUMERO is the code followed by
    // "0000", else, for a code of at most 10 characters, the code padded on the right with '0' to 10;
    // empty when no row has either number. The register is read at the first call.
    QString nome(const QString &codigo);

private:
    void carrega();

    // The connection by name, not a handle: a cache of names kept after its run must not keep the
    // run's connection open (closing it would then warn that it is still in use).
    QString m_nomeConexao;
    bool m_carregado = false;
    QHash<QString, QString> m_nomes; // CODRENUMERO (trailing blanks dropped, as "=" ignores them)
};

} // namespace lumedra::statements
