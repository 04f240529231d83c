# Lists the items of one help text (see help_to_man.awk for its shape), one a
# line: the section, a tab, and the item's name with its value's type.
/^[^ ].*:$/ { section = substr($0, 1, length($0) - 1); next }
/^$/ || /^[^ ]/ { section = ""; next }
/^  [^ ]/ && section != "" {
  tag = length($0) > 30 && substr($0, 29, 2) == "  " ? substr($0, 3, 28) : substr($0, 3)
  sub(/ +$/, "", tag)
  print section "\t" tag
}
