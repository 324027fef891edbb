# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for dunro-cli: its commands, each command's options, the
# formats, groupings and, from the data file (--db or the default one), the
# names of accounts and currencies. The words come from dunro-cli itself, so
# they follow the program's own tables.

# Asks the dunro-cli being completed, on the file the command line names.
_dunro_cli_ask() {
  local i db=()
  for ((i = 1; i < ${#COMP_WORDS[@]}; i++)); do
    case ${COMP_WORDS[i]} in
      --db) db=(--db "${COMP_WORDS[i + 1]}") ;;
      --db=*) db=("${COMP_WORDS[i]}") ;;
    esac
  done
  "${COMP_WORDS[0]}" "${db[@]}" __complete "$@" 2>/dev/null
}

# Offers the lines of standard input that start with the word being typed.
_dunro_cli_offer() {
  local word plain=${1//\\/}
  while IFS= read -r word; do
    [[ -n $word && $word == "$plain"* ]] && COMPREPLY+=("$(printf '%q' "$word")")
  done
}

# Offers file names, which bash then quotes itself.
_dunro_cli_files() {
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

_dunro_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local i word command="" operands=0 name kind
  local -A takes_value=()
  while IFS=$'\t' read -r name kind; do
    [[ $kind == value ]] && takes_value[$name]=1
  done < <(_dunro_cli_ask options "")
  # The command is the first word that is neither an option nor an option's value.
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ $word == -* ]]; then
      [[ $word != *=* && -n ${takes_value[$word]:-} ]] && ((i++))
    elif [[ -z $command ]]; then
      command=$word
      while IFS=$'\t' read -r name kind; do
        [[ $kind == value ]] && takes_value[$name]=1
      done < <(_dunro_cli_ask options "$command")
    else
      ((operands++))
    fi
  done
  COMPREPLY=()
  case $prev in
    --db) _dunro_cli_files "$cur"; return ;;
    --format) _dunro_cli_offer "$cur" < <(_dunro_cli_ask formats); return ;;
    --account) _dunro_cli_offer "$cur" < <(_dunro_cli_ask accounts); return ;;
    --currency) _dunro_cli_offer "$cur" < <(_dunro_cli_ask currencies); return ;;
    --group) _dunro_cli_offer "$cur" < <(printf '%s\n' Total Día Mes Año Todos); return ;;
  esac
  # Any other option's value is the user's to type.
  [[ $prev == -* && $prev != *=* && -n ${takes_value[$prev]:-} ]] && return
  if [[ $cur == -* ]]; then
    _dunro_cli_offer "$cur" < <(_dunro_cli_ask options "$command" | cut -f1)
  elif [[ -z $command ]]; then
    _dunro_cli_offer "$cur" < <(_dunro_cli_ask commands)
  elif [[ $command == import-preview && $operands -eq 0 ]]; then
    _dunro_cli_files "$cur"
  fi
}
complete -F _dunro_cli dunro-cli
