/*
 * Builds a demo municipality installation in a new or empty folder. It writes VELK.INI and a fresh
 * database inside a hidden temporary folder beside the target, then fills the registry tables, the
 * journal and the signature document, and finally renames the temporary folder onto the target.
 * Gravador caches one prepared statement per SQL text on a single connection. gravaCadastros runs
 * in one transaction, while gravaDiario commits every kLote rows and clears that cache before each
 * commit. GeradorDiario feeds journal lines and commitments through two callbacks, and any failure
 * during the build drops the connection and rethrows, so the QTemporaryDir deletes the partial
 * folder.
 */
#include "MunicipioDemo.h"

#include "Assinaturas.h"
#include "CatalogoDemo.h"
#include "Conexoes.h"
#include "DocumentosXml.h"
#include "Esquema.h"
#include "GeradorDiario.h"

#include "ArquivoIni.h"
#include "ArquivoSaida.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace lumedra::demo {

namespace {

// The year as text: it names the ARQ2021 folder, fills the INI keys and is written to
// CADCLI.MEXER.
const QString kAno = QStringLiteral("2021");
const QString kArquivoBanco = QStringLiteral("VELK2021.FDB");
// Rows per commit: large enough that commits cost nothing, small enough to keep the undo log short.
constexpr qint64 kLote = 10000;

// An empty string becomes a null QString variant, so the column gets NULL rather than ''.
QVariant texto(const QString &valor)
{
    return valor.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(valor);
}

// Zero becomes a null Int variant; any other value is bound unchanged.
QVariant inteiro(int valor)
{
    return valor == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(valor);
}

// Centavos to currency units, e.g. 12345 becomes 123.45; zero stays 0.0 and is never NULL.
QVariant dinheiro(Centavos valor)
{
    return QVariant(double(valor) / 100.0);
}

// Check digits of the Brazilian registry numbers, so that the demo's numbers pass validation.
int digitoModulo11(const QString &digitos, int pesoMaximo)
{
    int soma = 0;
    int peso = 2;
    // Weights run from the rightmost digit upward, 2, 3, … up to pesoMaximo, then wrap back to 2.
    // For "12" with pesoMaximo 9, the sum is 2·2 + 1·3 = 7.
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += digitos.at(i).digitValue() * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    // Remainders 0 and 1 give digit 0, otherwise 11 − remainder; the example sum 7 gives 4.
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// Expects twelve digits. The second check digit is computed over thirteen digits, including the
// first one, and the result is formatted as XX.XXX.XXX/XXXX-XX.
QString cnpj(const QString &base12)
{
    QString d = base12;
    d += QString::number(digitoModulo11(d, 9));
    d += QString::number(digitoModulo11(d, 9));
    return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
}

QString cpf(const QString &nome)
{
    // A fixed nine-digit base per person (not Qt's per-process hash): the same name, the same CPF.
    quint64 h = 1469598103934665603ULL;
    // Each UTF-16 code unit is XORed in and the product wraps modulo 2^64, so the hash depends
    // only on the name's characters.
    for (const QChar c : nome)
        h = (h ^ c.unicode()) * 1099511628211ULL;
    // Keeps the hash's last nine decimal digits, zero-padded; a remainder of 1234 gives
    // "000001234".
    QString d = QStringLiteral("%1").arg(h % 1000000000ULL, 9, 10, QLatin1Char('0'));
    // Two check digits with weights up to 11, the second over ten digits, then formatted as
    // XXX.XXX.XXX-XX.
    d += QString::number(digitoModulo11(d, 11));
    d += QString::number(digitoModulo11(d, 11));
    return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

// The municipality's emblem, drawn pixel by pixel (no fonts, so no GUI application is needed): a
// blue disc with a white open book under a yellow star-like sun.
QByteArray logotipo()
{
    // A 96×96 image whose centre is 47.5, so the disc lies symmetrically on the pixel grid.
    constexpr int lado = 96;
    QImage img(lado, lado, QImage::Format_RGB32);
    // The default resolution comes from the environment; the bitmap's header must not.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    const QRgb branco = qRgb(255, 255, 255), azul = qRgb(22, 64, 140), amarelo = qRgb(246, 190, 40),
               cinza = qRgb(200, 200, 210);
    for (int y = 0; y < lado; ++y) {
        for (int x = 0; x < lado; ++x) {
            const double dx = x - 47.5, dy = y - 47.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            QRgb cor = branco;
            // Later tests overwrite earlier ones, so the order paints background, disc, ring, sun
            // and book from bottom to top.
            if (r <= 46)
                cor = azul;
            // Radii 43 to 46 form a yellow rim on the blue disc of radius 46.
            if (r <= 46 && r >= 43)
                cor = amarelo;
            // The sun is a disc of radius 9 centred at column 47.5, row 32, inside the blue disc.
            const double sy = y - 32.0, sx = x - 47.5;
            if (std::sqrt(sx * sx + sy * sy) <= 9)
                cor = amarelo;
            // The book: two pages sloping down to the spine.
            if (y >= 50 && y <= 72 && x >= 22 && x <= 73) {
                // Each page's 19-row band moves down one row per six columns from column 47. For x
                // = 22, lombada is 25, and 25/6 = 4 gives rows 54 to 72; columns 46 to 48 are the
                // grey spine.
                const int lombada = std::abs(x - 47);
                if (y >= 50 + lombada / 6 && y <= 68 + lombada / 6)
                    cor = lombada <= 1 ? cinza : branco;
            }
            img.setPixel(x, y, cor);
        }
    }
    // The image is encoded as BMP into memory, and the bytes go straight into LOGO.LOGO.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, "BMP"))
        throw Erro(QStringLiteral("Não foi possível gerar o logotipo do município de demonstração."));
    return bytes;
}

// Statements are keyed by their exact SQL text, with one QSqlQuery per distinct text, owned by the
// map until esquece() or destruction.
class Gravador
{
    // Prepared statements on one connection, each row bound by position; errors carry the driver's text.
public:
    explicit Gravador(const QSqlDatabase &db) : m_db(db) {}

    void executa(const QString &sql, const QVariantList &valores)
    {
        // The returned reference stays valid as other entries are added, because map nodes and the
        // unique_ptr targets never move.
        QSqlQuery &q = prepara(sql);
        // Placeholders are bound by position 0..n−1, so the list order must follow the column
        // order in the SQL.
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores.at(i));
        if (!q.exec())
            throw Erro(
                QStringLiteral("Erro ao gravar o município de demonstração: %1").arg(q.lastError().text()));
    }

    // The driver binds a prepared statement to the transaction open when it was prepared: after a
    // commit the statements are prepared again.
    void esquece() { m_consultas.clear(); }

private:
    // A cached statement is reused without re-preparing. A failed prepare throws before anything
    // is cached, so the next call tries again.
    QSqlQuery &prepara(const QString &sql)
    {
        auto it = m_consultas.find(sql);
        if (it != m_consultas.end())
            return *it->second;
        auto q = std::make_unique<QSqlQuery>(m_db);
        if (!q->prepare(sql))
            throw Erro(QStringLiteral("Erro ao preparar a gravação do município de demonstração: %1")
                           .arg(q->lastError().text()));
        // The find above missed, so emplace always inserts and returns the new entry.
        return *m_consultas.emplace(sql, std::move(q)).first->second;
    }

    QSqlDatabase m_db;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_consultas;
};

// All rows go through the caller's transaction. Any exec failure throws out of the middle, leaving
// the rollback to the caller.
void gravaCadastros(Gravador &g)
{
    g.executa(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (?)"), {15343});
    // The CNPJ gets computed check digits, and the client name is that of the first entity in
    // entidades().
    g.executa(
        QStringLiteral("INSERT INTO CADCLI (EMPRESA, CGC, CLNT1, ENDERE, CID, EST, ESTADO, CEP, MEXER, "
                       "CIDADE_IBGE, SEMXML, PCASP, CONTROLE_RESERVA, CICLO_PPA, HABITANTES) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {1, cnpj(QStringLiteral("461784230001")), entidades().front().nome,
         QStringLiteral("PRAÇA DOS TRÊS PODERES, 100 - CENTRO - CEP 13.990-000 - VILA SERENA DO TIETÊ/SP"),
         QStringLiteral("VILA SERENA DO TIETÊ"), QStringLiteral("SP"), QStringLiteral("SÃO PAULO"),
         QStringLiteral("13990-000"), kAno, QStringLiteral("3599901"), QStringLiteral("N"),
         QStringLiteral("S"), QStringLiteral("N"), 2018, 128450});
    g.executa(QStringLiteral("INSERT INTO LOGO (LOGO, MOSTRA) VALUES (?, ?)"),
              {logotipo(), QStringLiteral("S")});

    // Every officer's CPF comes from cpf(name), so a person named in several entities, or again in
    // the signature document, always gets the same number.
    for (const EntidadeDemo &e : entidades()) {
        g.executa(
            QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, ADM, TIPO, INCORPORADO, TRAVADIARIO, "
                           "NOME_AUTORID, CARGO_AUTORID, CPF_AUTORID, NOME_CONT, CARGO_CONTADOR, CPF_CONT, "
                           "NOME_TESOU, CARGO_TESOU, CPF_TESOU, NOME_ORDENA, CARGO_ORDENA, CPF_ORDENA, "
                           "NOME_FINAN, CARGO_FINAN, CPF_FINAN) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {e.empresa,
             e.nome,
             e.adm,
             e.tipo,
             e.incorporado,
             e.empresa == 1 ? QVariant(QDate(2021, 1, 31)) : QVariant(QMetaType(QMetaType::QDate)),
             e.nomeAutoridade,
             e.cargoAutoridade,
             cpf(e.nomeAutoridade),
             e.nomeContador,
             QStringLiteral("CONTADOR"),
             cpf(e.nomeContador),
             e.nomeTesoureiro,
             QStringLiteral("TESOUREIRO"),
             cpf(e.nomeTesoureiro),
             e.nomeOrdenador,
             QStringLiteral("ORDENADOR DA DESPESA"),
             cpf(e.nomeOrdenador),
             e.nomeFinancas,
             QStringLiteral("SECRETÁRIO DE FINANÇAS"),
             cpf(e.nomeFinancas)});
    }
    // Each revenue code is stored twice, as given and through codigoNumerico.
    for (const CodigoNome &r : receitasCadastro())
        g.executa(QStringLiteral("INSERT INTO RECTAB (CODRE, CODRENUMERO, NOMRE) VALUES (?, ?, ?)"),
                  {r.codigo, codigoNumerico(r.codigo), r.nome});
    for (const CodigoNome &f : gruposFonte())
        g.executa(QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES (?, ?)"),
                  {f.codigo, f.nome});
    for (const VinculoNome &v : codigosAplicacao())
        g.executa(
            QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (?, ?, ?)"),
            {v.vingrupo, v.vincodigo, v.nome});
    // Subfunction codes are stored as integers; a non-numeric code would become 0.
    for (const CodigoNome &s : subfuncoes())
        g.executa(QStringLiteral("INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES (?, ?)"),
                  {s.codigo.toInt(), s.nome});
    for (const CodigoNome &c : categorias())
        g.executa(QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES (?, ?)"), {c.codigo, c.nome});
    for (const FichaDemo &f : fichas())
        g.executa(QStringLiteral("INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC, MODALIDADE) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {f.ficha, f.funcao, f.subfuncao, f.catec, f.modalidade});
    // Empty XML account and check-digit fields go in as NULL through texto().
    for (const ContaBancariaDemo &c : contasBancarias())
        g.executa(QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, VINGRUPO, VINCODIGO, "
                                 "CONTA_XML, DV_CONTA_XML) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {c.conta, c.banco, c.agencia, c.recur, c.vingrupo, c.vincodigo, texto(c.contaXml),
                   texto(c.dvContaXml)});
}

// The signature document, so that the demo statements print signed: per entity, the authority at
// the left, the accountant in the centre and the treasurer at the right, as TABEMPRESA names them.
void gravaAssinaturas(const QSqlDatabase &db, const QString &diretorioAno)
{
    // One row per entity: COD_EMPRESA, then three positions with FAZ_ set true and TIPO_ 1, 2 and
    // 3.
    dataset::TabelaLinhas t;
    dataset::DefineCamposAssinatura(t);
    for (const EntidadeDemo &e : entidades()) {
        t.anexa();
        t.defineValor(QStringLiteral("COD_EMPRESA"), QString::number(e.empresa));
        const auto posicao = [&t](const QString &lado, const QString &nome, const QString &cargo, int tipo) {
            t.defineValor(QStringLiteral("FAZ_") + lado, true);
            t.defineValor(QStringLiteral("NOME_") + lado, nome);
            t.defineValor(QStringLiteral("CARGO_") + lado, cargo);
            // Recomputing the CPF from the name makes it match the one written to TABEMPRESA.
            t.defineValor(QStringLiteral("CPF_") + lado, cpf(nome));
            t.defineValor(QStringLiteral("TIPO_") + lado, tipo);
        };
        posicao(QStringLiteral("ESQUERDA"), e.nomeAutoridade, e.cargoAutoridade, 1);
        posicao(QStringLiteral("CENTRO"), e.nomeContador, QStringLiteral("CONTADOR"), 2);
        posicao(QStringLiteral("DIREITA"), e.nomeTesoureiro, QStringLiteral("TESOUREIRO"), 3);
        t.grava();
    }
    // The document is saved in the year folder given by the caller.
    data::SAVE_XML_DB(db, t, diretorioAno + data::NomeDocumentoAssinatura());
}

// The journal's own indexes (not those behind constraints), active now.
QStringList indicesDiario(const QSqlDatabase &db)
{
    // The left join keeps only indexes with no constraint, which leaves out primary, foreign and
    // unique keys. A null inactive or system flag counts as 0.
    QSqlQuery q = data::ExecutaSql(
        db,
        QStringLiteral("SELECT TRIM(I.RDB$INDEX_NAME) FROM RDB$INDICES I "
                       "LEFT JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                       "WHERE I.RDB$RELATION_NAME = 'CONDIA_TCE' AND C.RDB$CONSTRAINT_NAME IS NULL "
                       "AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 AND COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"));
    QStringList nomes;
    while (data::ProximaLinha(q, QStringLiteral("Erro ao ler os índices do diário"))) {
        const QString nome = q.value(0).toString();
        // Names are pasted into ALTER INDEX: only plain identifiers are taken.
        if (data::IdentificadorValido(nome))
            nomes << nome;
    }
    return nomes;
}

// One ALTER INDEX per name, in list order; an empty list runs nothing.
void alteraIndices(const QSqlDatabase &db, const QStringList &nomes, const QString &estado)
{
    for (const QString &nome : nomes)
        data::ExecutaSql(db, QStringLiteral("ALTER INDEX %1 %2").arg(nome, estado));
}

// Returns the number of journal lines only. Commitments are written as well but are not counted.
qint64 gravaDiario(const QSqlDatabase &conexao, const OpcoesDemo &opcoes,
                   const std::function<void(int)> &progresso)
{
    // A local handle to the same connection, since commit() and transaction() are non-const.
    QSqlDatabase db = conexao;
    // Without indicesDepois the list is empty, so both alteraIndices calls do nothing and every
    // index is kept up to date row by row.
    const QStringList indices = opcoes.indicesDepois ? indicesDiario(db) : QStringList();
    alteraIndices(db, indices, QStringLiteral("INACTIVE"));

    GeradorDiario gerador(opcoes.linhas, opcoes.semente);
    // At least 1, so the percentage never divides by zero.
    const qint64 previstas = std::max<qint64>(1, gerador.linhasPrevistas());
    Gravador g(db);
    const QString insereLinha = QStringLiteral(
        "INSERT INTO CONDIA_TCE (BALCO, DATAE, CODRE, DEBIT, CREDI, IE, FONGRUPO, VINGRUPO, VINCODIGO, "
        "CDFUNCAO, CDSUBFUNCAO, CDCATEC, FICHA_DES, PKEMP, UG, CONTA, CONTA_XML, DVCONTA_XML) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString insereEmpenho =
        QStringLiteral("INSERT INTO DESPES (PKEMP, CATEC, CATEC_ANT, CFPRO_ANT) VALUES (?, ?, ?, ?)");

    qint64 linhas = 0;
    qint64 noLote = 0;
    int ultimo = -1;
    // Journal lines and commitments both count towards kLote. At the 10000th row the statement
    // cache is cleared, the transaction committed and a new one opened, in that order.
    auto avanca = [&] {
        if (++noLote >= kLote) {
            g.esquece();
            if (!db.commit() || !db.transaction())
                throw Erro(
                    QStringLiteral("Erro ao gravar o diário de demonstração: %1").arg(db.lastError().text()));
            noLote = 0;
        }
    };
    // The first transaction must be open before any prepare, because statements belong to the
    // transaction open when they are prepared.
    if (!db.transaction())
        throw Erro(QStringLiteral("Erro ao iniciar a gravação do diário: %1").arg(db.lastError().text()));
    gerador.gera(
        [&](const LinhaDiario &l) {
            // Values follow the placeholders one for one. BALCO, IE and UG are bound as given, the
            // date as a midnight timestamp, amounts always as numbers.
            g.executa(insereLinha,
                      {l.balco, QDateTime(l.data, QTime(0, 0)), texto(l.codre), dinheiro(l.debito),
                       dinheiro(l.credito), l.ie, texto(l.vinculo.fongrupo), texto(l.vinculo.vingrupo),
                       texto(l.vinculo.vincodigo), inteiro(l.cdfuncao), inteiro(l.cdsubfuncao),
                       texto(l.cdcatec), inteiro(l.fichaDes), inteiro(l.pkemp), l.ug, texto(l.conta),
                       texto(l.contaXml), texto(l.dvContaXml)});
            ++linhas;
            avanca();
            // The last percent waits for the indexes.
            const int p = int(std::min<qint64>(99, linhas * 100 / previstas));
            // The callback fires only when the percentage changes, so it runs at most once per
            // value from 0 to 99.
            if (progresso && p != ultimo)
                progresso(ultimo = p);
        },
        [&](const EmpenhoDemo &e) {
            // Commitments add to the batch count but not to the line count or progress.
            g.executa(insereEmpenho, {e.pkemp, texto(e.catec), texto(e.catecAnt), texto(e.cfproAnt)});
            avanca();
        });
    // The last batch is committed with its statements already dropped, as at every batch boundary.
    g.esquece();
    if (!db.commit())
        throw Erro(QStringLiteral("Erro ao gravar o diário de demonstração: %1").arg(db.lastError().text()));

    // Indexes are reactivated only after the final commit, when every row is in place.
    alteraIndices(db, indices, QStringLiteral("ACTIVE"));
    if (progresso)
        progresso(100);
    return linhas;
}

bool eBanco(const QFileInfo &f)
{
    // True for a regular file whose suffix after the last dot is "fdb" in any case.
    return f.isFile() && f.suffix().compare(QLatin1String("fdb"), Qt::CaseInsensitive) == 0;
}

} // namespace

// An empty result means acceptable: the path does not exist, or it is an empty folder. Any other
// result is the refusal message.
QString MotivoRecusaDiretorio(const QString &diretorio)
{
    const QFileInfo info(diretorio);
    if (!info.exists())
        return {};
    if (!info.isDir())
        return QStringLiteral("%1 não é uma pasta.").arg(QDir::toNativeSeparators(diretorio));
    const QDir dir(info.absoluteFilePath());
    // Hidden and system entries count, so a folder holding only a hidden file is refused as not
    // empty.
    const QFileInfoList conteudo =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QString instalacao = QStringLiteral("A pasta %1 já contém uma instalação (%2); o município de "
                                              "demonstração só é criado numa pasta vazia ou nova.");
    for (const QFileInfo &f : conteudo) {
        // An existing VELK.INI or .fdb file at the top level is reported as an installation before
        // the not-empty message.
        if (f.fileName().compare(QLatin1String("VELK.INI"), Qt::CaseInsensitive) == 0 || eBanco(f))
            return instalacao.arg(QDir::toNativeSeparators(dir.path()), f.fileName());
        // Only subfolders whose name starts with ARQ are searched, and only one level deep, for
        // .fdb files.
        if (f.isDir() && f.fileName().startsWith(QLatin1String("ARQ"), Qt::CaseInsensitive)) {
            for (const QFileInfo &g : QDir(f.absoluteFilePath()).entryInfoList(QDir::Files | QDir::Hidden))
                if (eBanco(g))
                    return instalacao.arg(QDir::toNativeSeparators(dir.path()),
                                          f.fileName() + u'/' + g.fileName());
        }
    }
    if (!conteudo.isEmpty())
        return QStringLiteral("A pasta %1 não está vazia; o município de demonstração só é criado numa pasta "
                              "vazia ou nova.")
            .arg(QDir::toNativeSeparators(dir.path()));
    return {};
}

QString PrefixoPastaTemporaria()
{
    return QStringLiteral(".lumedra-demo-");
}

ResumoDemo CriaMunicipioDemo(const OpcoesDemo &opcoes, const std::function<void(int)> &progresso)
{
    // Checked before anything is created on disk: the folder name, the line count range and the
    // folder contents.
    if (opcoes.diretorio.trimmed().isEmpty())
        throw Erro(QStringLiteral("Informe a pasta do município de demonstração."));
    if (opcoes.linhas < 1 || opcoes.linhas > LinhasMaximas)
        throw Erro(
            QStringLiteral("O número de linhas do diário deve estar entre 1 e %1.").arg(LinhasMaximas));
    const QString motivo = MotivoRecusaDiretorio(opcoes.diretorio);
    // A separate exception type lets the caller tell an occupied folder from other failures.
    if (!motivo.isEmpty())
        throw DiretorioOcupado(motivo);

    // The installation is built in a hidden folder beside the target and takes the target's name only
    // when complete: an interrupted or failed run leaves no half-built installation that looks valid.
    const QFileInfo alvo(QDir::cleanPath(QFileInfo(opcoes.diretorio).absoluteFilePath()));
    // The target's parent must exist, because the temporary folder is created in it.
    if (!QDir().mkpath(alvo.absolutePath()))
        throw Erro(QStringLiteral("Não é possível criar o diretório: %1").arg(alvo.absolutePath()));
    // Building beside the target in the same canonical parent keeps the final rename within one
    // directory tree.
    const QString pai = QDir(alvo.absolutePath()).canonicalPath();
    // The root always ends with '/', as the INI's base directory needs.
    const QString raiz = pai + u'/' + alvo.fileName() + u'/';
    // Paths are final ones; linhasDiario stays 0 until the journal is written.
    ResumoDemo resumo{raiz + QStringLiteral("VELK.INI"),
                      raiz + QStringLiteral("ARQ") + kAno + u'/' + kArquivoBanco, 0};
    // A line break in the folder's name would end the INI line early.
    if (raiz.contains(u'\n') || raiz.contains(u'\r'))
        throw Erro(QStringLiteral("O nome da pasta não pode conter quebras de linha."));

    // The process id and the random XXXXXX suffix keep concurrent runs in the same parent apart.
    QTemporaryDir obra(pai + u'/' + PrefixoPastaTemporaria() +
                       QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
    if (!obra.isValid())
        throw Erro(QStringLiteral("Não é possível criar uma pasta temporária em %1: %2")
                       .arg(pai, obra.errorString()));
    // A signal removes it with whatever is in it. It becomes the installation: a plain folder's mode.
    data::RegistraTemporario(obra.path());
    // Owner read, write and execute; group and others read and execute.
    QFile::setPermissions(obra.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    const QString temporaria = obra.path() + u'/';
    const QString bancoTemporario = temporaria + QStringLiteral("ARQ") + kAno + u'/' + kArquivoBanco;
    // A unique connection name avoids clashing with any other named connection in the process.
    const QString conexao =
        QStringLiteral("lumedra_demo_") + QUuid::createUuid().toString(QUuid::WithoutBraces);

    try {
        // Local mode: the base directory with a trailing separator; the suite joins "ARQ" + year to it.
        // The file already names the final folder, where the installation will be read.
        QFile ini(temporaria + QStringLiteral("VELK.INI"));
        if (!ini.open(QIODevice::WriteOnly))
            throw Erro(
                QStringLiteral("Não foi possível gravar %1: %2").arg(ini.fileName(), ini.errorString()));
        // Writes both "ano" and "Ano", an empty Servidor and the final root as base path, with
        // CRLF line ends.
        const QString conteudo =
            QStringLiteral("[VELK]\r\nano=%1\r\nAno=%1\r\nServidor=\r\nCaminho_Base_Dados=%2\r\n")
                .arg(kAno, raiz);
        ini.write(conteudo.toUtf8());
        ini.close();

        // The database must be exactly where the program will look for it.
        const QString anterior = data::DiretorioPrograma();
        // The program directory points at the temporary folder only while the connection
        // parameters are read, and it is restored on every path out.
        data::DefineDiretorioPrograma(temporaria);
        QString procurado;
        try {
            procurado = data::ParametrosConexaoExercicio().banco;
        } catch (const data::BaseNaoEncontrada &e) {
            data::DefineDiretorioPrograma(anterior);
            throw Erro(e.detalhe());
        } catch (...) {
            data::DefineDiretorioPrograma(anterior);
            throw;
        }
        data::DefineDiretorioPrograma(anterior);
        // The path resolved from the new INI must be the final database path; otherwise the
        // installation would be read from elsewhere after the rename.
        if (QFileInfo(procurado).absoluteFilePath() != QFileInfo(resumo.bancoDados).absoluteFilePath())
            throw Erro(
                QStringLiteral("O VELK.INI gravado leva a %1 e não a %2.").arg(procurado, resumo.bancoDados));

        if (!QDir().mkpath(temporaria + QStringLiteral("ARQ") + kAno))
            throw Erro(QStringLiteral("Não é possível criar o diretório: %1ARQ%2").arg(temporaria, kAno));
        // The database is created in the temporary folder, which will turn into the final one.
        data::Esquema::CriaBancoDados(bancoTemporario);
        {
            QSqlDatabase db = data::AbreConexao(conexao, bancoTemporario);
            {
                // The inner scope destroys this Gravador and its statements before gravaDiario
                // starts its own on the same connection.
                Gravador g(db);
                if (!db.transaction())
                    throw Erro(db.lastError().text());
                gravaCadastros(g);
                g.esquece();
                if (!db.commit())
                    throw Erro(db.lastError().text());
            }
            resumo.linhasDiario = gravaDiario(db, opcoes, progresso);
            gravaAssinaturas(db, temporaria + QStringLiteral("ARQ") + kAno + u'/');
            db.close();
        }
        // Called after db has left scope, since a connection can only be removed once no handle to
        // it is left.
        QSqlDatabase::removeDatabase(conexao);
    } catch (...) {
        // The connection may not exist yet if the failure came before AbreConexao.
        if (QSqlDatabase::contains(conexao)) {
            QSqlDatabase::database(conexao, false).close();
            QSqlDatabase::removeDatabase(conexao);
        }
        // The folder is unregistered from signal cleanup before rethrowing; the QTemporaryDir
        // destructor then deletes it.
        data::EsqueceTemporario(obra.path());
        throw; // the temporary folder goes with `obra`
    }

    // A rename replaces a target that is an empty folder, or creates it, in one step.
    const int erro = data::RenomeiaTemporario(obra.path(), QDir::cleanPath(raiz));
    // A non-zero result is an errno value. ENOTEMPTY and EEXIST mean something appeared in the
    // target during the build.
    if (erro != 0) {
        data::EsqueceTemporario(obra.path());
        throw Erro(QStringLiteral("Não foi possível pôr a instalação em %1: %2")
                       .arg(QDir::toNativeSeparators(QDir::cleanPath(raiz)),
                            erro == ENOTEMPTY || erro == EEXIST
                                ? QStringLiteral("a pasta deixou de estar vazia durante a criação")
                                : QString::fromLocal8Bit(std::strerror(erro))));
    }
    // The folder now lives at the target, and auto-removal is turned off so the destructor leaves
    // it alone.
    obra.setAutoRemove(false);
    return resumo;
}

} // namespace lumedra::demo
