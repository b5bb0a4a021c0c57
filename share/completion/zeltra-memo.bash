# Bash completion of zeltra-memo: its commands, their options and the values
# that are fixed; the reminder identifiers come from `zeltra-memo liste`.

_zeltra_memo()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commandes="run note afficher masquer sync ia-locale liste terminer supprimer export import sauvegarde autostart chemins version liens"
    COMPREPLY=()

    # "--niveau=ur" reaches us as "--niveau" "=" "ur" (or "--niveau" "=").
    if [[ $cur == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        cur=""
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    # The command is the first word that is not an option.
    local commande="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            -*) ;;
            *)
                commande=${COMP_WORDS[i]}
                break
                ;;
        esac
    done

    if [[ -z $commande ]]; then
        COMPREPLY=($(compgen -W "$commandes -h --help" -- "$cur"))
        return 0
    fi

    # Words after the command that are not options nor option values.
    local positionnels=0
    for ((i = i + 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --dans | --niveau | --repete)
                [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))
                ((i++))
                ;;
            -*) ;;
            *) ((positionnels++)) ;;
        esac
    done

    case $commande in
        note)
            case $prev in
                --niveau)
                    COMPREPLY=($(compgen -W "normal important urgent" -- "$cur"))
                    return 0
                    ;;
                --dans | --repete)
                    return 0
                    ;;
            esac
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--dans --niveau --repete -h --help" -- "$cur"))
            fi
            ;;
        autostart)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "-h --help" -- "$cur"))
            elif ((positionnels == 0)); then
                COMPREPLY=($(compgen -W "on off etat" -- "$cur"))
            fi
            ;;
        terminer | supprimer)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "-h --help" -- "$cur"))
            elif ((positionnels == 0)); then
                local ids
                ids=$("${COMP_WORDS[0]}" liste 2>/dev/null | cut -d ' ' -f 1)
                COMPREPLY=($(compgen -W "$ids" -- "$cur"))
            fi
            ;;
        export | import)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "-h --help" -- "$cur"))
            elif ((positionnels == 0)); then
                compopt -o filenames 2>/dev/null
                COMPREPLY=($(compgen -f -- "$cur"))
            fi
            ;;
        *)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "-h --help" -- "$cur"))
            fi
            ;;
    esac
    return 0
}

complete -F _zeltra_memo zeltra-memo
