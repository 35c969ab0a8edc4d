#!/usr/bin/env bash
# The bash completion of corvane-cli, as bash-completion runs it: commands,
# options, and for --to the groups and contacts of the user.
#   cli_completion_test.sh CORVANE_CLI COMPLETION_FILE
set -euo pipefail
program=${1:?usage: cli_completion_test.sh CORVANE_CLI COMPLETION_FILE}
completion=${2:?usage: cli_completion_test.sh CORVANE_CLI COMPLETION_FILE}
root=$(mktemp -d "${TMPDIR:-/tmp}/corvane-completion.XXXXXX")
trap 'rm -rf "$root"' EXIT

export XDG_DATA_HOME=$root/share XDG_CONFIG_HOME=$root/config HOME=$root/home
data=$XDG_DATA_HOME/Corvane/Data
mkdir -p "$data" "$HOME" "$root/bin"
printf '"Ann Smith",447700900123\r\nBob,447700900456\r\n' >"$data/Addbook.dat"
printf 'Staff,"Ann Smith",Bob\r\nNights,Bob\r\n' >"$data/Groups.dat"
ln -s "$program" "$root/bin/corvane-cli"
export PATH=$root/bin:$PATH

if [ -f /usr/share/bash-completion/bash_completion ]; then
    # shellcheck disable=SC1091
    source /usr/share/bash-completion/bash_completion
fi
# shellcheck disable=SC1090
source "$completion"

failures=0
# expect "LINE" "WORDS...": completing at the end of LINE offers exactly WORDS.
expect() {
    local line=$1
    shift
    COMP_LINE=$line
    COMP_POINT=${#line}
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _corvane_cli corvane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got want
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    if [ "$got" != "$want" ]; then
        echo "cli_completion: '$line' offered [$got], not [$want]" >&2
        failures=$((failures + 1))
    fi
}

expect "corvane-cli s" send stats
expect "corvane-cli se" send
expect "corvane-cli log " list refresh
expect "corvane-cli log list --s" --status --since --search
expect "corvane-cli log list --status " pending sent received failed
expect "corvane-cli stats --" --help --months --json
expect "corvane-cli contacts " list
expect "corvane-cli g" groups
expect "corvane-cli send --d" --dry-run
expect "corvane-cli send --n" --no-signature
expect "corvane-cli send --to @" @Staff @Nights
expect "corvane-cli send --to A" 'Ann\ Smith'
expect "corvane-cli send --to @Staff --to B" Bob
expect "corvane-cli config --pa" --password-stdin
expect "corvane-cli usage --" --help --json
expect "corvane-cli send -m "

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "cli_completion: every completion as expected"
