#!/usr/bin/env bash
# Starts or stops a Firebird server on 127.0.0.1:3050 for the server-mode tests, and creates
# the suite's database user on it.  Usage: scripts/firebird-server.sh start|stop
# The user and password are the same settings the program reads (LUMEDRA_DB_USER,
# LUMEDRA_DB_PASSWORD); they are never printed.
set -euo pipefail
action=${1:-start}
user=${LUMEDRA_DB_USER:-PBZHCQD0}
password=${LUMEDRA_DB_PASSWORD:-tavo}
security=/var/lib/firebird/3.0/system/security3.fdb

listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

case "$action" in
  start)
    sql="CREATE OR ALTER USER ${user} PASSWORD '${password//\'/\'\'}' USING PLUGIN Srp; COMMIT;"
    sql+=" GRANT CREATE DATABASE TO USER ${user}; COMMIT;"
    # The security database is reachable only while no server holds it: the suite user is
    # created (or its password set) with the server stopped, then the server starts.
    if listening; then "$0" stop; fi
    printf '%s\n' "$sql" | isql-fb -q -user SYSDBA "$security" >/dev/null
    if ! listening; then
      mkdir -p /run/firebird3.0 /tmp/firebird
      chown firebird:firebird /run/firebird3.0 /tmp/firebird
      chmod 0770 /tmp/firebird
      su -s /bin/sh firebird -c '/usr/sbin/fbguard -daemon -forever'
      for _ in $(seq 1 50); do listening && break; sleep 0.2; done
      listening || { echo "O servidor Firebird não iniciou." >&2; exit 1; }
    fi
    echo "Servidor Firebird em 127.0.0.1:3050."
    ;;
  stop)
    pkill -x fbguard 2>/dev/null || true
    pkill -x firebird 2>/dev/null || true
    for _ in $(seq 1 50); do pgrep -x firebird >/dev/null || break; sleep 0.2; done
    ;;
  *) echo "uso: $0 start|stop" >&2; exit 2 ;;
esac
