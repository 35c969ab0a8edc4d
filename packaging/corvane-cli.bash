# bash completion of corvane-cli                              -*- shell-script -*-
# Installed where bash-completion looks for it, as "corvane-cli"; it is loaded
# the first time the command is completed. Completes the commands, each
# command's options, files for --message-file, the states for --status, and for
# --to the groups (as @GROUP) and the contacts that corvane-cli itself lists.

_corvane_cli() {
    local cur prev words cword
    if declare -F _init_completion >/dev/null; then
        _init_completion -n =: || return
    else
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi

    # The command: its words up to the first option.
    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -*) break ;;
            *) command+="${command:+ }${words[i]}" ;;
        esac
    done

    case $command in
        "")
            COMPREPLY=($(compgen -W "send contacts groups log stats usage config help --help \
                --version" -- "$cur"))
            return
            ;;
        contacts | groups)
            COMPREPLY=($(compgen -W "list" -- "$cur"))
            return
            ;;
        log)
            COMPREPLY=($(compgen -W "list refresh" -- "$cur"))
            return
            ;;
        help)
            COMPREPLY=($(compgen -W "send contacts groups log stats usage config" -- "$cur"))
            return
            ;;
    esac

    case $prev in
        --message-file)
            COMPREPLY=($(compgen -f -- "$cur"))
            compopt -o filenames 2>/dev/null
            return
            ;;
        --to)
            local IFS=$'\n' names
            # Tab-separated lines: the group or contact name comes first.
            names=$(
                "${words[0]}" groups list 2>/dev/null | cut -f1 | sed 's/^/@/'
                "${words[0]}" contacts list 2>/dev/null | cut -f1
            )
            COMPREPLY=($(compgen -W "$names" -- "$cur"))
            # Names with blanks stay one word.
            local j
            for j in "${!COMPREPLY[@]}"; do
                COMPREPLY[j]=$(printf '%q' "${COMPREPLY[j]}")
            done
            return
            ;;
        --status)
            COMPREPLY=($(compgen -W "pending sent received failed" -- "$cur"))
            return
            ;;
        -m | --message | --server | --port | --login | --country-code | --signature | \
            --since | --until | --search | --months)
            return
            ;;
    esac

    local options="--help"
    case $command in
        send)
            options+=" --to --message --message-file --dry-run --json --no-signature"
            options+=" --replace --quiet"
            ;;
        "contacts list" | "groups list" | "log refresh" | usage) options+=" --json" ;;
        "log list") options+=" --status --since --until --search --json --csv" ;;
        stats) options+=" --months --json" ;;
        config)
            options+=" --server --port --login --password-stdin --country-code --signature --json"
            ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
} &&
    complete -F _corvane_cli corvane-cli

# ex: filetype=sh
