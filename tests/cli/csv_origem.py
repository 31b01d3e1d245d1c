#!/usr/bin/env python3
"""The CSVs of `lumedra origem` and `lumedra conferencia`, read back by Python's csv module on a demo
installation: every row has as many fields as the header, every amount column reads as a number, a
text that a spreadsheet would run as a formula is kept from it, and the rule of each contribution is
there. Usage: csv_origem.py LUMEDRA_EXE"""

import csv
import os
import subprocess
import sys
import tempfile

EXE = sys.argv[1]
QUANTIAS = {"valor", "fator", "debito", "credito", "valor_lancamento"}
falhas = []


def roda(*args):
    r = subprocess.run([EXE, *args], capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit(f"{' '.join(args)}: saída {r.returncode}\n{r.stderr}")


def confere(nome, arquivo, exige_regra):
    with open(arquivo, newline="", encoding="utf-8") as f:
        linhas = list(csv.reader(f))
    if len(linhas) < 2:
        falhas.append(f"{nome}: sem linhas")
        return
    cabecalho = linhas[0]
    for i, linha in enumerate(linhas[1:], start=2):
        if len(linha) != len(cabecalho):
            falhas.append(f"{nome}, linha {i}: {len(linha)} campos sob {len(cabecalho)} colunas")
            continue
        campos = dict(zip(cabecalho, linha))
        for coluna in QUANTIAS & campos.keys():
            if campos[coluna] == "":
                continue
            try:
                float(campos[coluna])
            except ValueError:
                falhas.append(f"{nome}, linha {i}: {coluna} = {campos[coluna]!r} não é um número")
        for coluna, valor in campos.items():
            if coluna not in QUANTIAS and valor[:1] in ("=", "+", "@"):
                falhas.append(f"{nome}, linha {i}: {coluna} = {valor!r} seria lida como fórmula")
        if exige_regra and campos.get("tipo") in ("figura", "grupo") and not campos.get("regra"):
            falhas.append(f"{nome}, linha {i}: {campos['tipo']} sem regra")
    print(f"{nome}: {len(linhas) - 1} linhas de {len(cabecalho)} colunas")


with tempfile.TemporaryDirectory() as pasta:
    demo = os.path.join(pasta, "demo")
    roda("demo", demo, "--linhas", "1500")
    ini = os.path.join(demo, "VELK.INI")
    periodo = ["--ini", ini, "--de", "01/01/2021", "--ate", "31/03/2021"]
    figuras = {
        # A figure Quadro 9 holds as its printed text.
        "quadro 9, bloco superior": ["9", "--tabela", "cdsQ9A1", "--linha", "1", "--campo", "VALOR"],
        "quadro 9, despesa": ["9", "--tabela", "cdsQ9B", "--linha", "1", "--campo", "EMPENHADO"],
    }
    for nome, args in figuras.items():
        saida = os.path.join(pasta, "origem.csv")
        roda("origem", *args[:1], *periodo, *args[1:], "--csv", saida)
        confere(f"origem {nome}", saida, True)
    saida = os.path.join(pasta, "conferencia.csv")
    roda("conferencia", *periodo, "--csv", saida)
    confere("conferencia", saida, False)

if falhas:
    print("\n".join(falhas[:30]))
    sys.exit(1)
