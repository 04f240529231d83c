#!/usr/bin/env bash
# Installs the build into a DESTDIR, as a package would lay it out, and runs
# the installed tool from there with the build and source folders out of
# reach (a mount namespace lays an empty folder over each): generate, verify
# and run with one of the installed judge solutions; then finds the manual
# pages where the reader looks for them and completes words with the
# installed bash completion. Exit 77 (skipped) where no mount namespace can
# be made.
#
#   installed_tool_test.sh BUILD_FOLDER SOURCE_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
fail() { echo "installed tool: $*" >&2; exit 1; }

if ! unshare -rm true 2>/dev/null; then
  echo "installed tool: no mount namespace here (unshare -rm refused); skipped"
  exit 77
fi
work=$(mktemp -d /tmp/testsets-installed.XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=/usr/local
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >/dev/null

installed=$root$prefix
for file in bin/testsets libexec/testsets/testsets libexec/testsets/testsets-launcher \
  libexec/testsets/tea \
  share/testsets/judge/tea/accepted.cpp share/testsets/judge/tea/validator.cpp \
  share/doc/testsets/README.md share/doc/testsets/ARCHITECTURE.md share/doc/testsets/copyright; do
  [ -f "$installed/$file" ] || fail "$file is not installed"
done

# The tool finds its launcher beside the program it runs as, the link's
# target.
tool=$(readlink -f "$installed/bin/testsets")
[ -L "$installed/bin/testsets" ] && [ "$tool" = "$installed/libexec/testsets/testsets" ] ||
  fail "bin/testsets is not a link to libexec/testsets/testsets"

# The tool, the installed program and an installed solution, run where
# nothing of the build is in reach: every path the run could reach it by
# compiled in.
unshare -rm bash -s "$build" "$source" "$work" "$installed" <<'HIDDEN' || fail "the installed run failed"
set -euo pipefail
build=$1 source=$2 work=$3 installed=$4
mount -t tmpfs none "$build"
mount -t tmpfs none "$source"
[ ! -e "$build/CMakeCache.txt" ] || { echo "the build folder is still in reach" >&2; exit 1; }
mkdir "$work/run" "$work/tmp" "$work/program"
cd "$work/run"
run() { env -i HOME="$work" TMPDIR="$work/tmp" PATH="$installed/bin:/usr/bin:/bin" "$@"; }
run testsets --version | grep -q '^testsets ' || { echo "testsets --version said nothing" >&2; exit 1; }
run testsets generate tea --out pkg --no-sync
run testsets verify tea --dir pkg
run testsets run tea "$installed/share/testsets/judge/tea/accepted.cpp" --tests 1-4 >run.txt ||
  { cat run.txt >&2; exit 1; }
grep -q '^test 4: AC' run.txt || { cat run.txt >&2; exit 1; }
# The installed program writes the same files as the tool's plain layout.
(cd "$work/program" && run "$installed/libexec/testsets/tea" >/dev/null)
diff -r "$work/program" pkg/tea >&2
HIDDEN

# The manual pages, in the folder the reader searches under the prefix, and
# read by it without a warning where it is installed.
man_folder=$installed/share/man
for page in testsets testsets-generate testsets-verify testsets-run; do
  file=$man_folder/man1/$page.1.gz
  [ -f "$file" ] || fail "no manual page $page"
  gzip -dc "$file" | head -1 | grep -q "^\.TH " || fail "$page.1.gz is no manual page"
  if command -v man >/dev/null; then
    [ "$(MANPATH=$man_folder man -w "$page")" = "$file" ] || fail "man does not find $page"
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns on $page: $warnings"
  fi
done
gzip -dc "$man_folder/man1/testsets.1.gz" | grep -q 'testsets\\-generate' ||
  fail "testsets(1) does not refer to testsets-generate(1)"

# The completion, where bash-completion loads it from for this prefix.
completion=$installed/share/bash-completion/completions/testsets
[ -f "$completion" ] || fail "no bash completion"
bash -c '
  source "$1"
  complete_words() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _testsets; echo "${COMPREPLY[*]}"; }
  check() { local found; found=$(complete_words "${@:2}"); [ "$found" = "$1" ] ||
    { echo "installed tool: completing \"${*:2}\" gave \"$found\", not \"$1\"" >&2; exit 1; }; }
  check "generate" testsets gen
  check "kattis kattis-2025-09" testsets generate --layout ka
  check "tree tea" testsets run t
  check "--zip" testsets verify --z
  [ "$(complete -p testsets)" = "complete -o bashdefault -o filenames -F _testsets testsets" ] ||
    { echo "installed tool: testsets has no completion function" >&2; exit 1; }
' bash "$completion"
echo "installed tool: generate, verify and run from $prefix in a DESTDIR, pages and completion found"
