#!/usr/bin/env bash
# Makes, from the built tool's own --help texts, its manual pages (one for the
# tool, one for each command, compressed as the manual reader takes them)
# and the data of its bash completion: the commands, each one's options and
# their values, and the programs. Run by the build.
#
#   make_pages.sh TOOL VERSION OUT_FOLDER PROGRAM...
set -euo pipefail
tool=$1 version=$2 out=$3
shift 3
programs=("$@")
here=$(dirname "$0")
man_folder=$out/man
rm -rf "$man_folder"
mkdir -p "$man_folder"

page() {  # page NAME WORDS [COMMANDS]: the page NAME.1.gz from the help of WORDS
  local name=$1 words=$2 commands=${3:-}
  local -a command_words
  read -ra command_words <<<"$words"
  "$tool" "${command_words[@]:1}" --help |
    awk -v page="$name" -v words="$words" -v tool="$tool" -v version="testsets $version" \
      -v commands="$commands" -f "$here/help_to_man.awk" >"$man_folder/$name.1"
  gzip -9n -f "$man_folder/$name.1"
}

commands=$("$tool" --help | awk -f "$here/help_items.awk" |
  awk -F '\t' '$1 == "Subcommands" { printf "%s%s", sep, $2; sep = " " }')
[ -n "$commands" ] || { echo "make_pages.sh: $tool --help names no command" >&2; exit 1; }
page testsets testsets "$commands"

# The completion: its data, then the function that completes from it
# (completion.bash). The data: per command its options, the values of those that
# list them, the options that take a value, and whether it takes several
# programs (PROGRAM ...) or one and then files.
mkdir -p "$out/bash-completion"
completion=$out/bash-completion/testsets
{
  echo "# bash completion of testsets, made from its --help texts by make_pages.sh"
  echo "_testsets_commands='$commands'"
  echo "_testsets_programs='${programs[*]}'"
  # Global: bash-completion sources this file inside a function of its own.
  echo "declare -gA _testsets_options=() _testsets_values=() _testsets_takes_value=()"
  echo "declare -gA _testsets_positionals=()"
  for command in $commands; do
    page "testsets-$command" "testsets $command"
    "$tool" "$command" --help | awk -f "$here/help_items.awk" | awk -F '\t' -v command="$command" '
      $1 == "Options" {
        n = split($2, words, " ")
        split(words[1], names, ",")
        for (i in names) if (names[i] ~ /^--/) {
          options = options " " names[i]
          if (n > 1) print "_testsets_takes_value[" command " " names[i] "]=1"
          if (match($2, /\{[^}]*\}/)) {
            values = substr($2, RSTART + 1, RLENGTH - 2)
            gsub(/,/, " ", values)
            print "_testsets_values[" command " " names[i] "]=\x27" values "\x27"
          }
        }
      }
      $1 == "Positionals" { positionals = positionals " " $2 }
      END {
        print "_testsets_options[" command "]=\x27" substr(options, 2) "\x27"
        kind = positionals ~ /^ PROGRAM [^ ]+ \.\.\./ ? "programs" : positionals ~ /^ PROGRAM/ ? "program" : "none"
        print "_testsets_positionals[" command "]=" kind
      }'
  done
  cat "$here/completion.bash"
} >"$completion"
