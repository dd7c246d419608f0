# bash completion for halvex(1)

_halvex() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="note name freq handler handlers lifecycle help"
  local common="-h --help --version"
  local pitch="--flats --ascii --lang --translations --json"

  case ${prev} in
    --lang)
      mapfile -t COMPREPLY < <(compgen -W "fr it es" -- "${cur}")
      return ;;
    --translations)
      mapfile -t COMPREPLY < <(compgen -f -- "${cur}")
      return ;;
    --a4 | --cents-decimals)
      return ;;
  esac

  local command="" word
  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
    case " ${commands} " in
      *" ${word} "*) command=${word}; break ;;
    esac
  done

  local words
  case ${command} in
    "") words="${commands} ${common}" ;;
    note) words="${common} ${pitch} --a4 --cents-decimals" ;;
    name) words="${common} ${pitch}" ;;
    freq) words="${common} ${pitch} --a4" ;;
    handler) words="${common} --json" ;;
    handlers) words="${common} --json --tsv --aligned" ;;
    lifecycle) words="${common} --trace" ;;
    help) words="${commands}" ;;
  esac
  if [[ -n ${command} && ${command} != help && ${cur} != -* ]]; then
    return
  fi
  mapfile -t COMPREPLY < <(compgen -W "${words}" -- "${cur}")
}
complete -F _halvex halvex
