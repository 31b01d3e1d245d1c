#!/usr/bin/env bash
# A Firebird server of its own for the server-mode tests, on 127.0.0.1: port 3050 when it is free,
# else the next free one. It runs with its own configuration, security database (holding the suite's
# database user) and lock folder, all under a state folder that also keeps its process id and port.
# `stop` ends that process only: a server this script did not start is never touched.
#
#   scripts/firebird-server.sh start|stop|endereco [STATE_DIR]
#
# STATE_DIR defaults to $LUMEDRA_FIREBIRD_ESTADO, else /run/lumedra-firebird. `endereco` prints the
# address for LUMEDRA_TEST_SERVER ("127.0.0.1/PORT", the client's host/port form). The first port
# tried is $LUMEDRA_FIREBIRD_PORTA (default 3050). Starting twice reuses the running server.
# The user and password are the same settings the program reads (LUMEDRA_DB_USER,
# LUMEDRA_DB_PASSWORD); they are never printed. Needs root: the server runs as the user firebird.
set -euo pipefail
acao=${1:-start}
estado=${2:-${LUMEDRA_FIREBIRD_ESTADO:-/run/lumedra-firebird}}
user=${LUMEDRA_DB_USER:-PBZHCQD0}
password=${LUMEDRA_DB_PASSWORD:-tavo}
primeira_porta=${LUMEDRA_FIREBIRD_PORTA:-3050}
servidor=/usr/sbin/firebird
pidfile=$estado/firebird.pid
portfile=$estado/porta
conf=$estado/raiz

mensagens() { dirname "$(ls /usr/lib/*/firebird/3.0/firebird.msg | head -n 1)"; }
ouvindo() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The process in the pid file, when it is still the server started with this state folder (a pid
# number reused by another program is not ours).
nosso() {
  [ -f "$pidfile" ] || return 1
  local pid
  pid=$(cat "$pidfile")
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$servidor" ] || return 1
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$conf"
}

# The installed server's root folder, mirrored by links, with a firebird.conf of its own (this
# server's port, address and security database) and no database aliases.
configura() {
  local porta=$1 origem entrada
  origem=$(mensagens)
  mkdir -p "$conf" "$estado/lock"
  for entrada in "$origem"/*; do
    case "$(basename "$entrada")" in
      firebird.conf | databases.conf) ;;
      # The character sets' module is refused when loaded through a link: a copy of it.
      intl) rm -rf "$conf/intl"; cp -rL "$entrada" "$conf/intl" ;;
      *) ln -sfn "$(readlink -f "$entrada")" "$conf/$(basename "$entrada")" ;;
    esac
  done
  grep -vE '^[[:space:]]*(RemoteServicePort|RemoteBindAddress|SecurityDatabase)[[:space:]]*=' \
    "$origem/firebird.conf" >"$conf/firebird.conf"
  printf '\n# This test server only.\nRemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %s\n' \
    "$porta" "$estado/security3.fdb" >>"$conf/firebird.conf"
  : >"$conf/databases.conf"
}

# Its own security database, made as the packaging makes the system's, with the suite's user in it;
# the system's is left alone (another server may hold it).
seguranca() {
  local sec=$estado/security3.fdb
  export FIREBIRD=$conf FIREBIRD_LOCK=$estado/lock
  if [ ! -f "$sec" ]; then
    echo "create database '$sec';" | isql-fb -q >/dev/null
    isql-fb -q -user SYSDBA -i /usr/share/firebird/3.0/security.sql "$sec" >/dev/null
  fi
  local sql="CREATE OR ALTER USER ${user} PASSWORD '${password//\'/\'\'}' USING PLUGIN Srp; COMMIT;"
  sql+=" GRANT CREATE DATABASE TO USER ${user}; COMMIT;"
  printf '%s\n' "$sql" | isql-fb -q -user SYSDBA "$sec" >/dev/null
  unset FIREBIRD FIREBIRD_LOCK
}

case "$acao" in
  start)
    if nosso; then
      echo "Servidor Firebird de teste já em 127.0.0.1/$(cat "$portfile") (processo $(cat "$pidfile"))."
      exit 0
    fi
    porta=$primeira_porta
    while ouvindo "$porta"; do
      porta=$((porta + 1))
      [ "$porta" -lt $((primeira_porta + 100)) ] || { echo "Nenhuma porta livre a partir de $primeira_porta." >&2; exit 1; }
    done
    mkdir -p "$estado"
    rm -f "$pidfile"
    configura "$porta"
    seguranca
    chown -R firebird:firebird "$estado"
    chmod 0770 "$estado/lock"
    # setsid and setpriv replace themselves with the server: $! is the server's own process.
    FIREBIRD=$conf FIREBIRD_MSG=$(mensagens) FIREBIRD_LOCK=$estado/lock \
      setsid setpriv --reuid=firebird --regid=firebird --init-groups "$servidor" \
      </dev/null >>"$estado/servidor.log" 2>&1 &
    pid=$!
    echo "$pid" >"$pidfile"
    echo "$porta" >"$portfile"
    # Until it listens or its process ends. Right after the fork the process is still the shell,
    # setsid or setpriv (three execs away from the server): alive is what counts while it starts.
    for _ in $(seq 1 600); do ouvindo "$porta" && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if ! nosso || ! ouvindo "$porta"; then
      echo "O servidor Firebird não iniciou (veja $estado/servidor.log)." >&2
      tail -n 20 "$estado/servidor.log" >&2 2>/dev/null || true
      "$0" stop "$estado" || true
      exit 1
    fi
    echo "Servidor Firebird de teste em 127.0.0.1/$porta (processo $(cat "$pidfile"))."
    ;;
  stop)
    if nosso; then
      pid=$(cat "$pidfile")
      kill -TERM "$pid"
      for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fi
    fi
    rm -f "$pidfile" "$portfile"
    ;;
  endereco)
    nosso || { echo "Nenhum servidor de teste iniciado com $estado." >&2; exit 1; }
    echo "127.0.0.1/$(cat "$portfile")"
    ;;
  *) echo "uso: $0 start|stop|endereco [PASTA_DE_ESTADO]" >&2; exit 2 ;;
esac
