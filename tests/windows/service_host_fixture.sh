#!/usr/bin/env bash
# Starts or stops the local account service host (obralin-service-host, a Linux program of the
# Linux build) for the Windows end-to-end tests under Wine, and makes the Wine prefix trust the
# one certificate authority of every service it starts.
#   service_host_fixture.sh start <host> <folder> <obralin-trust-root.exe>
#   service_host_fixture.sh stop <folder>
# WINEPREFIX names the tests' prefix; WINE the Wine loader (default wine).
set -euo pipefail

action=$1
case "$action" in
start)
    host=$2 folder=$3 trust_tool=$4
    [ -x "$host" ] || { echo "$host is missing: build the Linux preset (ci) first" >&2; exit 1; }
    mkdir -p "$folder"
    rm -f "$folder/service-host.port"
    # The host's output goes to a file: CTest would wait for a pipe the host keeps open.
    "$host" --port-file "$folder/service-host.port" --ca-file "$folder/service-host-ca.crt" \
        >"$folder/service-host.log" 2>&1 </dev/null &
    for _ in $(seq 600); do
        [ -s "$folder/service-host.port" ] && break
        kill -0 $! 2>/dev/null || { cat "$folder/service-host.log" >&2; exit 1; }
        sleep 0.1
    done
    [ -s "$folder/service-host.port" ] || { cat "$folder/service-host.log" >&2; exit 1; }
    # Wine's Schannel cannot use an authority the app adds itself (see
    # schannel_extra_ca_under_wine.md); in the throw-away prefix it joins the user's trusted roots.
    "${WINE:-wine}" "$trust_tool" "$folder/service-host-ca.crt" </dev/null >"$folder/trust-root.log" 2>&1 ||
        { cat "$folder/trust-root.log" >&2; exit 1; }
    ;;
stop)
    folder=$2
    [ -s "$folder/service-host.port" ] || exit 0
    # The host answers once every service it started has stopped, then ends.
    exec 3<>"/dev/tcp/127.0.0.1/$(cat "$folder/service-host.port")"
    echo quit >&3
    read -r reply <&3
    [ "$reply" = ok ]
    ;;
*)
    echo "usage: $0 start <host> <folder> <trust tool> | stop <folder>" >&2
    exit 2
    ;;
esac
