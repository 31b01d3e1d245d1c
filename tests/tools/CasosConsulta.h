#pragma once
// A hand-made journal for the account consultation and the cases run on it, shared by the window
// test and the command-line test, so both answer the same questions with the same figures.

#include "ConsultaContas.h"
#include "DiarioTeste.h"
#include "InstalacaoTeste.h"

#include <QTest>

#include <memory>

namespace lumedra::teste {

// Six expense lines in five groups, and one line without an account. Function and subfunction
// come from the line itself, from the allocation (FICHA 7) or from the commitment's CFPRO_ANT
// (PKEMP 5), so every source of the derived values is read.
inline void preencheDiarioConsulta(const QSqlDatabase &db)
{
    const auto dia = [](int mes, int d) {
        return QDateTime(QDate(2021, mes, d), QTime(0, 0));
    };
    executa(db, QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.39', 'Outros Serviços')"));
    executa(db, QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.11', 'Vencimentos')"));
    executa(db, QStringLiteral("INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC) VALUES (7, 12, 361, "
                               "'3.1.90.11')"));
    executa(db, QStringLiteral("INSERT INTO DESPES (PKEMP, CATEC, CFPRO_ANT) VALUES (5, '4.4.90.52', "
                               "'12.362.0001')"));

    Lancamento l1{QStringLiteral("622130000"), 0, 1000.00, {}, dia(1, 10)};
    l1.cdfuncao = 12;
    l1.cdsubfuncao = 361;
    l1.fongrupo = QStringLiteral("01");
    l1.vingrupo = QStringLiteral("220");
    l1.vincodigo = QStringLiteral("000");
    l1.cdcatec = QStringLiteral("3.3.90.39");
    lanca(db, l1);
    Lancamento l4 = l1; // same group as l1: one row of 1020,00
    l4.credito = 20.00;
    lanca(db, l4);

    Lancamento l2{QStringLiteral("622130000"), 100.25, 500.50, {}, dia(2, 15)};
    l2.cdfuncao = 12;
    l2.cdsubfuncao = 365;
    l2.fongrupo = QStringLiteral("02");
    lanca(db, l2);

    Lancamento l3{QStringLiteral("622130100"), 0, 250.00, {}, dia(3, 20)};
    l3.ficha = 7;
    l3.fongrupo = QStringLiteral("01");
    lanca(db, l3);

    Lancamento l5{QStringLiteral("622130000"), 0, 300.00, {}, dia(4, 1)};
    l5.cdfuncao = 10;
    l5.cdsubfuncao = 301;
    lanca(db, l5);

    executa(db,
            QStringLiteral(
                "INSERT INTO CONDIA_TCE (BALCO, DEBIT, CREDI, DATAE, IE, PKEMP) VALUES (?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("622130000"), 0, 75.30, dia(2, 1), 10, 5});

    Lancamento semConta{QString(), 0, 999.00, {}, dia(1, 5)};
    semConta.cdfuncao = 12;
    lanca(db, semConta);
}

// A test installation whose journal is the one above; the loading connection is closed again, so
// another process can open the embedded database.
inline std::unique_ptr<InstalacaoTeste> instalacaoComDiarioConsulta()
{
    auto instalacao = std::make_unique<InstalacaoTeste>();
    {
        const QSqlDatabase db = data::AbreConexaoExercicio(QStringLiteral("carga"));
        preencheDiarioConsulta(db);
    }
    data::FechaConexao(QStringLiteral("carga"));
    return instalacao;
}

// Adds the columns "filtro", "registros", "total" and "erro" and one row per case.
inline void casosConsulta()
{
    QTest::addColumn<tools::FiltroConsulta>("filtro");
    QTest::addColumn<int>("registros");
    QTest::addColumn<qint64>("totalCentavos");
    QTest::addColumn<QString>("erro");
    const auto caso = [](const char *nome, auto preenche, int registros, qint64 total,
                         const char *erro = "") {
        tools::FiltroConsulta f;
        preenche(f);
        QTest::newRow(nome) << f << registros << total << QString::fromUtf8(erro);
    };
    using F = tools::FiltroConsulta;
    caso(
        "tudo vazio: todas as linhas com conta", [](F &) {}, 5, 204555);
    caso(
        "uma data só: sem filtro de data", [](F &f) { f.de = QDate(2021, 2, 1); }, 5, 204555);
    caso(
        "fevereiro", [](F &f) { f.de = QDate(2021, 2, 1), f.ate = QDate(2021, 2, 28); }, 2, 47555);
    caso(
        "subfunção 361 sozinha", [](F &f) { f.sub1 = QStringLiteral("361"); }, 2, 127000);
    caso(
        "subfunções 361 a 365", [](F &f) { f.sub1 = QStringLiteral("361"), f.sub2 = QStringLiteral("365"); },
        4, 174555);
    caso(
        "função 12", [](F &f) { f.funcao = QStringLiteral("12"); }, 4, 174555);
    caso(
        "função 10 e conta", [](F &f) { f.funcao = QStringLiteral("10"), f.conta = QStringLiteral("6221"); },
        1, 30000);
    caso(
        "conta por prefixo", [](F &f) { f.conta = QStringLiteral("6221301"); }, 1, 25000);
    caso(
        "categoria do empenho", [](F &f) { f.catec = QStringLiteral("4.4"); }, 1, 7530);
    caso(
        "fonte, vingrupo e vincódigo",
        [](F &f) {
            f.fon = QStringLiteral("0"), f.vinGrupo = QStringLiteral("22"), f.vinCodigo = QStringLiteral("0");
        },
        1, 102000);
    caso(
        "percentual é só um caractere", [](F &f) { f.conta = QStringLiteral("6221%"); }, 0, 0);
    caso(
        "sublinhado é só um caractere", [](F &f) { f.conta = QStringLiteral("62213_000"); }, 0, 0);
    caso(
        "apóstrofo não muda o SQL", [](F &f) { f.conta = QStringLiteral("6' OR '1'='1"); }, 0, 0);
    caso(
        "ponto e vírgula não muda o SQL",
        [](F &f) { f.fon = QStringLiteral("01'; DELETE FROM CONDIA_TCE; --"); }, 0, 0);
    caso(
        "prefixo mais longo que a coluna", [](F &f) { f.fon = QStringLiteral("0123456789%_0123456789"); }, 0,
        0);
    caso(
        "datas invertidas", [](F &f) { f.de = QDate(2021, 2, 28), f.ate = QDate(2021, 2, 1); }, 0, 0,
        "A data inicial é posterior à data final.");
    caso(
        "letra na função", [](F &f) { f.funcao = QStringLiteral("1a"); }, 0, 0,
        "A função deve ser um número inteiro");
    caso(
        "letra na subfunção", [](F &f) { f.sub1 = QStringLiteral("36l"); }, 0, 0,
        "A subfunção inicial deve ser um número inteiro");
}

} // namespace lumedra::teste

Q_DECLARE_METATYPE(lumedra::tools::FiltroConsulta)
