# shellcheck shell=bash
# Bash completion of the tool-set's programs: their options, as each one's
# --help lists them, and their file operands by kind. Installed under the
# name of every program (share/bash-completion/completions/NAME); source it
# to try it from the checkout: . cli/completion.bash
#
# One row per program: the kinds of its file operands in order, each the
# file name endings it takes separated by '|' ('*': any file); the last one
# stands for every operand after it; empty for a program without operands.
declare -A _processor_tools_operands=(
    [simulate]='bin *'               # the image, then read_file and write_file
    [assemble]='s'                   # assembly source
    [compile]='c'                    # C source
    [disasm]='bin'                   # a program image
    [fpucheck]=''
    [sinprobe]=''
    [scenepack]=''                   # reads standard input
    [imgdelta]='ppm|pgm|pbm|pam|pnm|png'
    [tracecmp]='*'                   # two traces
    [fpcalc]=''                      # an operation and numbers
)

# The options in PROGRAM's help, from the lines that start with them
# ("  -o, --output FILE  ...", "      --engine=fast  ...", "  -e: ..."), one a line: the
# option, and 1 when it takes a value; an option whose values the help lists
# (--engine=fast) is a line of its own.
_processor_tools_option_table() {
    "$1" --help 2>/dev/null | awk 'match($0, /^ +-/) && RLENGTH <= 9 {
        sub(/^ +/, ""); column = $0; sub(/  .*/, "", column); sub(/^-[[:alnum:]]:/, substr(column, 1, 2), column)
        value = column ~ /[= ][[:upper:]]/
        n = split(column, forms, ", ")
        for (i = 1; i <= n; i++) {
            name = forms[i]; sub(/[= ].*/, "", name)
            if (name !~ /^--?[[:alnum:]][-[:alnum:]]*$/) continue
            if (forms[i] ~ /^--[-[:alnum:]]+=[[:lower:]]/) { print forms[i], 0; print name, 1 }
            else print name, value
        }
    }' | LC_ALL=C sort -u
}

# What completes an option: --name= for a long one that takes a value.
_processor_tools_options() {
    _processor_tools_option_table "$1" | awk '{ print ($2 && $1 ~ /^--/ && $1 !~ /=/) ? $1 "=" : $1 }' | LC_ALL=C sort -u
}

# Whether the help shows OPTION taking a value ("-o, --output IMAGE",
# "--trace=FILE"): the word after it is then the value.
_processor_tools_takes_value() {
    _processor_tools_option_table "$1" | grep -qxF -- "$2 1"
}

# The files and folders whose names start with CUR and end in one of KINDS.
_processor_tools_files() {
    local cur=$1 kinds=$2 name
    while IFS= read -r name; do
        if [[ -d $name || $kinds == '*' ]]; then
            printf '%s\n' "$name"
        else
            local kind
            for kind in ${kinds//|/ }; do
                [[ $name == *."$kind" ]] && printf '%s\n' "$name" && break
            done
        fi
    done < <(compgen -f -- "$cur")
}

_processor_tools_complete() {
    local program=${1##*/} cur=$2 previous=$3
    local -a operands
    read -ra operands <<< "${_processor_tools_operands[$program]-}"
    COMPREPLY=()
    # After "--name=", bash completes the word that follows the '='.
    local line=${COMP_LINE:0:COMP_POINT}
    local word=${line##*[[:space:]]}
    if [[ $word == -* ]]; then
        local options
        options=$(_processor_tools_options "$1")
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$word")
        if [[ $word == *=* ]]; then
            local i
            for i in "${!COMPREPLY[@]}"; do COMPREPLY[i]=${COMPREPLY[i]#*=}; done
        fi
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return 0
    fi
    if [[ $previous == -* ]] && _processor_tools_takes_value "$1" "$previous"; then
        mapfile -t COMPREPLY < <(_processor_tools_files "$cur" '*')
        compopt -o filenames 2>/dev/null
        return 0
    fi
    [[ ${#operands[@]} -eq 0 ]] && return 0
    # The operand's place: the words before it that are neither options nor their values.
    local i count=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        local w=${COMP_WORDS[i]}
        if [[ $w == -* ]]; then
            [[ $w != *=* ]] && _processor_tools_takes_value "$1" "$w" && ((i++))
        elif [[ $w != = && ${COMP_WORDS[i - 1]} != = ]]; then
            ((count++))
        fi
    done
    ((count >= ${#operands[@]})) && count=$((${#operands[@]} - 1))
    mapfile -t COMPREPLY < <(_processor_tools_files "$cur" "${operands[count]}")
    compopt -o filenames 2>/dev/null
    return 0
}

complete -F _processor_tools_complete "${!_processor_tools_operands[@]}"
