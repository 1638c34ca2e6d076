#!/usr/bin/env bash
# Checks the include rules of docs/architecture.md over the sources:
#  - host/ includes nothing from the module folders;
#  - no include cycle crosses a folder. A file's .h and .cpp count as one unit, so host/a.cpp including
#    input/b.h while input/b.cpp includes host/a.h is such a cycle.
# Prints each offence and exits 1 when there is one.
set -eu
cd "$(dirname "$0")/.."

modules='graphics|input|audio|io|net'

# One edge per include: "FROM_UNIT TO_UNIT", both as paths without their extension.
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then git ls-files '*.cpp' '*.h' '*.c'
  else find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print | sed 's|^\./||'
  fi
}

edges() {
  sources | while read -r file; do
    dir=$(dirname "$file")
    { grep -oE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' "$file" || true; } | sed -E 's/.*"([^"]+)"/\1/' |
      while read -r included; do
        if [ -f "$included" ]; then target=$included
        elif [ -f "$dir/$included" ]; then target=$dir/$included
        else continue
        fi
        echo "${file%.*} ${target%.*}"
      done
  done | sort -u
}

edges | awk -v modules="^($modules)/" '
function folder(unit) { sub(/\/[^\/]*$/, "", unit); return unit }
function connect(v,    i, w) {
    index_[v] = low[v] = ++counter
    stack[++top] = v; onStack[v] = 1
    for (i = 1; i <= outCount[v]; i++) {
        w = out[v, i]
        if (!(w in index_)) { connect(w); if (low[w] < low[v]) low[v] = low[w] }
        else if (onStack[w] && index_[w] < low[v]) low[v] = index_[w]
    }
    if (low[v] == index_[v]) {
        members = ""; folders = ""; n = 0; crossing = 0
        do {
            w = stack[top--]; onStack[w] = 0
            members = members " " w; n++
            if (folders != "" && folder(w) != first) crossing = 1
            first = folders == "" ? folder(w) : first; folders = "x"
        } while (w != v)
        if (n > 1 && crossing) { print "include cycle across folders:" members; bad = 1 }
    }
}
{
    if ($1 == $2) next
    out[$1, ++outCount[$1]] = $2; units[$1]; units[$2]
    if ($1 ~ /^host\// && $2 ~ modules) { print "host includes a module: " $1 " -> " $2; bad = 1 }
}
END {
    for (u in units) if (!(u in index_)) connect(u)
    exit bad
}'
