#!/usr/bin/env bash
# The test server script never touches a server it did not start. With a foreign server on the first
# port it tries (3050), it starts its own on another port; started twice, it reuses it; its stop ends
# only its own process, and the foreign server goes on listening.
#   test_firebird_server.sh SCRIPT
set -euo pipefail
script=$1
[ "$(id -u)" = 0 ] || { echo "SKIP: o servidor de teste precisa de root."; exit 77; }
tmp=$(mktemp -d /tmp/lumedra-teste-servidor.XXXXXX)
chmod 0755 "$tmp"
estrangeiro_nosso=0
limpa() {
  bash "$script" stop "$tmp/nosso" || true
  if [ "$estrangeiro_nosso" = 1 ]; then bash "$script" stop "$tmp/estrangeiro" || true; fi
  rm -rf "$tmp"
}
trap limpa EXIT
falha() { echo "FALHOU: $*" >&2; exit 1; }
ouvindo() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
pid_na_porta() { ss -ltnpH "sport = :$1" 2>/dev/null | grep -o 'pid=[0-9]*' | head -n 1 | cut -d= -f2; }

# The foreign server: whatever already listens on 3050 (another user's), or one started apart.
if ! ouvindo 3050; then
  LUMEDRA_FIREBIRD_PORTA=3050 bash "$script" start "$tmp/estrangeiro" >/dev/null
  estrangeiro_nosso=1
fi
estrangeiro=$(pid_na_porta 3050)
[ -n "$estrangeiro" ] || falha "nenhum processo na porta 3050"

LUMEDRA_FIREBIRD_PORTA=3050 bash "$script" start "$tmp/nosso"
endereco=$(bash "$script" endereco "$tmp/nosso")
porta=${endereco#127.0.0.1/}
[ "$porta" != 3050 ] || falha "o script tomou a porta 3050, ocupada"
nosso=$(cat "$tmp/nosso/firebird.pid")
[ "$(pid_na_porta "$porta")" = "$nosso" ] || falha "a porta $porta não é do processo $nosso"

# Twice: the running server is reused, nothing else is started or stopped.
LUMEDRA_FIREBIRD_PORTA=3050 bash "$script" start "$tmp/nosso" | grep -q "já em 127.0.0.1/$porta" ||
  falha "o segundo start não reaproveitou o servidor"
[ "$(cat "$tmp/nosso/firebird.pid")" = "$nosso" ] || falha "o segundo start trocou o servidor"
kill -0 "$estrangeiro" || falha "o servidor estrangeiro parou no start"

# The suite's user reaches its own server with the client's host/port form, in the suite's character set.
echo "create database '$endereco:$tmp/nosso/t.fdb' user '${LUMEDRA_DB_USER:-PBZHCQD0}' password '${LUMEDRA_DB_PASSWORD:-tavo}' default character set WIN1252;" |
  isql-fb -q -ch WIN1252 || falha "o usuário do sistema não entra no servidor de teste"

bash "$script" stop "$tmp/nosso"
bash "$script" stop "$tmp/nosso"
! kill -0 "$nosso" 2>/dev/null || falha "o stop não parou o próprio servidor"
kill -0 "$estrangeiro" || falha "o stop parou o servidor estrangeiro"
ouvindo 3050 || falha "a porta 3050 deixou de responder"
[ "$(pid_na_porta 3050)" = "$estrangeiro" ] || falha "outro processo na porta 3050"
echo "ok"
