
# Completes the command, then its options, the values of those that list
# them, the programs where a program is named, and file names elsewhere.
_testsets() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "$_testsets_commands --help --version" -- "$cur")
    return
  fi
  local command=${COMP_WORDS[1]}
  [[ -n ${_testsets_options[$command]+set} ]] || return
  if [[ -n ${_testsets_takes_value[$command $prev]+set} ]]; then
    if [[ -n ${_testsets_values[$command $prev]+set} ]]; then
      mapfile -t COMPREPLY < <(compgen -W "${_testsets_values[$command $prev]}" -- "$cur")
    else
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
    return
  fi
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "${_testsets_options[$command]}" -- "$cur")
    return
  fi
  # The words before this one that are no option nor an option's value.
  local i arguments=0
  for ((i = 2; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -* ]]; then
      [[ -n ${_testsets_takes_value[$command ${COMP_WORDS[i]}]+set} ]] && ((i++))
    else
      ((arguments++))
    fi
  done
  case ${_testsets_positionals[$command]}:$arguments in
    programs:* | program:0)
      mapfile -t COMPREPLY < <(compgen -W "$_testsets_programs" -- "$cur")
      # summary also takes a program's own files after the program.
      [[ $command == summary && $arguments -gt 0 ]] &&
        mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -- "$cur")
      ;;
    program:*) mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
  esac
}
complete -o filenames -o bashdefault -F _testsets testsets
