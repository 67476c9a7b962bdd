#!/usr/bin/env bash
# The deb-src entries scripts/install-deps derives from a machine's apt sources, for every shape of
# apt folder Debian machines have: each case writes a fake apt folder and compares what the script
# prints for it (--print-deb-src reads that folder, needs no root and writes nothing).
#   InstallDepsDebSrcTest.sh <install-deps>
set -uo pipefail

script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/holvek-apt.XXXXXX")
trap 'rm -rf "$work"' EXIT

DEBIAN_SOURCES='Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
'
DEBIAN_SOURCES_DERIVED='holvek-deb-src.sources:
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
SOURCES_LIST='# the archive
deb http://deb.debian.org/debian bookworm main
  deb [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] http://mirror.example/debian bookworm main contrib
#deb http://old.example/debian bookworm main
'
SOURCES_LIST_DERIVED='holvek-deb-src.list:
deb-src http://deb.debian.org/debian bookworm main
  deb-src [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] http://mirror.example/debian bookworm main contrib'

# Each case: the files of its apt folder (written by the function), the status and the output.
case_deb822_only() {
    printf '%s' "$DEBIAN_SOURCES" >"$1/sources.list.d/debian.sources"
    status=0 expected=$DEBIAN_SOURCES_DERIVED
}
case_one_line_only() {
    printf '%s' "$SOURCES_LIST" >"$1/sources.list"
    status=0 expected=$SOURCES_LIST_DERIVED
}
case_both() {
    printf '%s' "$DEBIAN_SOURCES" >"$1/sources.list.d/debian.sources"
    printf '%s' "$SOURCES_LIST" >"$1/sources.list"
    status=0 expected="$DEBIAN_SOURCES_DERIVED
$SOURCES_LIST_DERIVED"
}
case_none() {
    status=1 expected=""
}
case_disabled_stanza() {
    printf 'Types: deb\nURIs: http://off.example/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n\n%s' \
        "$DEBIAN_SOURCES" >"$1/sources.list.d/debian.sources"
    status=0 expected=$DEBIAN_SOURCES_DERIVED
}
case_no_sources_list_but_a_list_file() {
    printf 'deb http://deb.debian.org/debian bookworm main\n' >"$1/sources.list.d/extra.list"
    status=0 expected='holvek-deb-src.list:
deb-src http://deb.debian.org/debian bookworm main'
}
case_deb_src_line_present() {
    printf '%s' "$SOURCES_LIST" >"$1/sources.list"
    printf 'deb-src http://deb.debian.org/debian bookworm main\n' >>"$1/sources.list"
    status=0 expected="deb-src entries present: nothing to add"
}
case_deb_src_stanza_present() {
    printf 'Types: deb deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\n' \
        >"$1/sources.list.d/debian.sources"
    status=0 expected="deb-src entries present: nothing to add"
}
case_disabled_deb_src_stanza_counts_for_nothing() {
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n\n%s' \
        "$DEBIAN_SOURCES" >"$1/sources.list.d/debian.sources"
    status=0 expected=$DEBIAN_SOURCES_DERIVED
}

failed=0
for name in deb822_only one_line_only both none disabled_stanza no_sources_list_but_a_list_file \
    deb_src_line_present deb_src_stanza_present disabled_deb_src_stanza_counts_for_nothing; do
    apt="$work/$name"
    mkdir -p "$apt/sources.list.d"
    "case_$name" "$apt"
    output=$("$script" --print-deb-src "$apt" 2>"$work/$name.err")
    actual_status=$?
    if [ "$actual_status" != "$status" ] || [ "$output" != "$expected" ]; then
        echo "FAILED $name: status $actual_status (expected $status)"
        echo "--- output:"; printf '%s\n' "$output"
        echo "--- expected:"; printf '%s\n' "$expected"
        echo "--- standard error:"; cat "$work/$name.err"
        failed=1
    elif [ "$status" != 0 ] && ! grep -q "no deb entry in the apt sources under $apt" "$work/$name.err"; then
        echo "FAILED $name: the failure does not say why:"; cat "$work/$name.err"
        failed=1
    else
        echo "ok $name"
    fi
done
exit $failed
