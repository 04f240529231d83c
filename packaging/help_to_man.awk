# Turns the help text of one of the tool's commands (its --help, as the
# command-line library prints it) into a manual page in roff.
#
#   awk -v page=testsets-generate -v words="testsets generate" -v tool=PATH \
#       -v version="testsets 1.0.0" [-v commands="generate verify ..."] -f help_to_man.awk
#
# tool is the path the help was printed by, which its usage line names;
# commands, on the page of the tool itself, are the commands whose pages it
# refers to. An item of a list is a line indented by two spaces: its name in
# the first 30 columns, its description from column 31 or on the lines below
# indented by 30.

function escape(text) {
  gsub(/\\/, "\\e", text)
  gsub(/-/, "\\-", text)
  if (text ~ /^[.']/) text = "\\&" text
  return text
}

function flush_item() {
  if (tag == "") return
  items[section] = items[section] ".TP\n" tag_roff(tag) "\n" escape(description) "\n"
  tag = ""
  description = ""
}

# The item's first word (the option or the argument) in bold, its value's
# type after it.
function tag_roff(text,    first, rest) {
  first = text
  rest = ""
  if (match(text, / /)) {
    first = substr(text, 1, RSTART - 1)
    rest = substr(text, RSTART + 1)
  }
  return "\\fB" escape(first) "\\fR" (rest == "" ? "" : " \\fI" escape(rest) "\\fR")
}

BEGIN {
  section = ""
  tag = ""
  description = ""
  title = toupper(page)
}

# The summary line, without the tool's name where it leads it and without a
# final stop (the page's NAME line takes none).
NR == 1 {
  summary = $0
  if (index(summary, page ": ") == 1) summary = substr(summary, length(page) + 3)
  sub(/\.$/, "", summary)
  next
}

/^Usage: / {
  usage = substr($0, 8)
  if (index(usage, tool) == 1) usage = substr(usage, length(tool) + 1)
  sub(/^ /, "", usage)
  split(words, word_list, " ")
  # The usage line names the tool and then the command, which words hold.
  synopsis_rest = usage
  if (length(word_list) > 1) sub("^" word_list[2] " ?", "", synopsis_rest)
  next
}

/^$/ { flush_item(); next }

/^[^ ].*:$/ {
  flush_item()
  section = substr($0, 1, length($0) - 1)
  order[++sections] = section
  next
}

/^                              / {
  text = $0
  sub(/^ +/, "", text)
  description = description == "" ? text : description " " text
  next
}

/^  [^ ]/ && section != "" {
  flush_item()
  if (length($0) > 30 && substr($0, 29, 2) == "  " && substr($0, 31, 1) != " ") {
    tag = substr($0, 3, 28)
    description = substr($0, 31)
  } else {
    tag = substr($0, 3)
  }
  sub(/ +$/, "", tag)
  # The default of --jobs is the build machine's core count: the page says
  # what it means instead.
  if (sub(/:N=[0-9]+$/, ":N", tag)) description = description " (by default, the number of cores)"
  next
}

{
  flush_item()
  section = ""
  if (index($0, "Exit status: ") == 1) exit_status = substr($0, 14)
  else notes[++note_count] = $0
}

END {
  flush_item()
  printf ".TH %s 1 \"\" \"%s\" \"User Commands\"\n", escape(title), escape(version)
  print ".SH NAME"
  print escape(page) " \\- " escape(summary)
  print ".SH SYNOPSIS"
  print ".B " escape(words)
  print escape(synopsis_rest)
  print ".SH DESCRIPTION"
  print escape(toupper(substr(summary, 1, 1)) substr(summary, 2)) "."
  for (i = 1; i <= note_count; i++) print ".PP\n" escape(notes[i])
  for (i = 1; i <= sections; i++) {
    name = order[i]
    heading = name == "Positionals" ? "ARGUMENTS" : name == "Subcommands" ? "COMMANDS" : toupper(name)
    print ".SH " heading
    printf "%s", items[name]
  }
  if (exit_status != "") print ".SH \"EXIT STATUS\"\n" escape(exit_status)
  print ".SH \"SEE ALSO\""
  if (commands != "") {
    count = split(commands, command_list, " ")
    line = ""
    for (i = 1; i <= count; i++) {
      line = line (i > 1 ? ",\n" : "") ".BR testsets\\-" escape(command_list[i]) " (1)"
    }
    print line
  } else {
    print ".BR testsets (1)"
  }
}
