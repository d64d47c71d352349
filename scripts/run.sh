#!/usr/bin/env bash
# Builds Pindrel.exe and starts it under Wine, with the Kontakt files to hand over, in order. Away
# from any display it runs on a virtual one, and each window it shows is printed here and answered.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: bash scripts/run.sh [FILE...]

Builds Pindrel.exe and starts it under Wine with each FILE handed over, in the order given.
On a display, Pindrel's windows show there to be answered. Without one, or when the display that
DISPLAY names does not answer, each window that Pindrel shows is printed here and answered. Either
way the command ends with Pindrel's exit code.

  -h, --help   print this and exit
  --           every argument after it is a file, even -h or --help
EOF
}

# A Windows command line holds at most 32,767 characters. The files go to Pindrel in runs whose
# command lines stay below this many bytes, each argument counted with its quotes and the blank
# before it; a byte of UTF-8 is never less than a character of Windows' UTF-16.
readonly kCommandLineBudget=32000

# The absolute path $1 as Windows writes it, in `windows`: Wine's drive Z: is the root of this
# file system. Windows drops a blank or a dot at the end of a name, and reads no path of
# MAX_PATH characters or more; the \\?\ form keeps such a path as it is.
windows_path() {
    windows=Z:${1//\//\\}
    if [[ $1 =~ [\ .](/|$) ]] || ((${#windows} >= 260)); then
        windows='\\?\'$windows
    fi
}

# The bytes that the argument $1 takes up on a Windows command line.
command_line_bytes() {
    local LC_ALL=C
    echo $((${#1} + 3))
}

# Says why the name $1 leads to no file.
why_missing() {
    local name=$1 error folder
    error=$(LC_ALL=C stat --dereference -- "$name" 2>&1 >/dev/null) || true
    if [[ -z $name ]]; then
        echo "No such file: '' (an empty name)"
    elif [[ $error == *': Too many levels of symbolic links' ]]; then
        echo "No such file: $name (a loop of links)"
    elif [[ $error == *': Permission denied' ]]; then
        if folder=$(closed_folder "$name"); then
            echo "Cannot reach $name: the folder $folder may not be entered (it belongs to" \
                "$(stat -c %U -- "$folder"))."
        else
            echo "Cannot reach $name: permission denied."
        fi
    elif [[ -L $name ]]; then
        echo "No such file: $name (a link that leads nowhere)"
    else
        echo "No such file: $name"
    fi
}

# The first folder on the way to the name $1, its links followed, that the caller may not enter.
closed_folder() {
    local rest folder=
    rest=$(realpath --canonicalize-missing -- "$1") || return
    rest=${rest#/}
    while [[ $rest == */* ]]; do
        folder=$folder/${rest%%/*}
        rest=${rest#*/}
        if [[ -d $folder && ! -x $folder ]]; then
            printf '%s\n' "$folder"
            return
        fi
    done
    return 1
}

# Names are the user's: each is taken from the folder the command was started in, before anything
# else moves. Its folders are resolved as the system walks them, links and `..` alike; its last
# name is kept as given, so that Pindrel reports a link under the link's own name.
names=()
refused=false
options=true
for name in "$@"; do
    if $options; then
        case $name in
        -h | --help)
            usage
            exit 0
            ;;
        --)
            options=false
            continue
            ;;
        esac
    fi
    if [[ -e $name ]]; then
        names+=("$name")
    else
        why_missing "$name" >&2
        refused=true
    fi
done

files=()
if ((${#names[@]})); then
    folders=()
    lasts=()
    for name in "${names[@]}"; do
        last=${name##*/}
        folder=${name%"$last"}
        # A name that ends in a slash, `.` or `..` stands for a folder, resolved whole.
        if [[ -z $last || $last == . || $last == .. ]]; then
            folder=$name last=
        fi
        folders+=("${folder:-.}")
        lasts+=("$last")
    done
    mapfile -d '' -t resolved < <(realpath --zero --canonicalize-existing -- "${folders[@]}")
    for i in "${!names[@]}"; do
        path=${resolved[i]}
        [[ -z ${lasts[i]} ]] || path=${path%/}/${lasts[i]}
        if [[ $path == *[\\:*?\"\<\>\|[:cntrl:]]* ]]; then
            echo "Windows cannot name ${names[i]@Q}: a name in its path holds \\ : * ? \" < > | or" \
                "a control character." >&2
            refused=true
        fi
        windows_path "$path"
        files+=("$windows")
    done
fi
$refused && exit 1

# The clone is the one that holds this file, wherever the command is called from: through a link
# in a folder on the search path, say.
cd "$(dirname "$(readlink -f -- "$0")")/.."
# Wine takes no prefix that another user owns, and the build is made in place.
if [[ -e build && ! -O build ]]; then
    echo "This clone's build folder belongs to $(stat -c %U build): run the command as that user," \
        "or from a clone of your own." >&2
    exit 1
elif [[ ! -e build && ! -w . ]]; then
    echo "$(id -un) may not write in $PWD: run the command from a clone of your own." >&2
    exit 1
fi
bash scripts/setup.sh
source scripts/wine.sh
# A display that does not let this command in (no X server answers there, as after an SSH session
# whose forwarding went stale, or one that takes no client of this user) would leave Pindrel with
# nowhere to show its windows, and Wine says nothing of it.
headless=true
if [[ -n ${DISPLAY:-} ]]; then
    if timeout 10 xdpyinfo >/dev/null 2>&1; then
        headless=false
    else
        echo "The display $DISPLAY does not answer, or does not let $(id -un) in: running as if" \
            "there were none." >&2
    fi
fi
mkdir -p build/windows

# What the command has under way, which it ends when it is stopped: a wait for its turn
# (`waiter`), a process group of its own (`group`), a Wine session of its own (`session`, a
# prefix) and a virtual display.
waiter=
group=
session=
display_pid=
finish() {
    if [[ -n $waiter ]]; then
        kill "$waiter" 2>/dev/null || true
        wait "$waiter" 2>/dev/null || true
        waiter=
    fi
    if [[ -n $group ]]; then
        # What the group does on its way out (a half-made prefix ends its Wine session) is waited
        # for, a while.
        kill -TERM -- "-$group" 2>/dev/null || true
        for ((tries = 0; tries < 100; tries++)); do
            kill -0 -- "-$group" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-$group" 2>/dev/null || true
        group=
    fi
    # The Wine session goes before the display, so none of its programs sees the display vanish.
    if [[ -n $session ]]; then
        in_prefix "$session" "$wineserver" -k 2>/dev/null || true
        rm -rf "$session"
        session=
    fi
    stop_display
}
stopped() {
    finish
    trap - "$1"
    kill -"$1" $$
}
trap finish EXIT
trap 'stopped INT' INT
trap 'stopped TERM' TERM
trap 'stopped HUP' HUP

# Runs "$@", a program or one of wine.sh's functions, in a process group of its own and waits for
# it. Waiting in the background lets a signal reach this command's trap at once, and the trap ends
# the whole group. The lock is not handed on, so nothing that outlives the command keeps the next
# run waiting.
in_group() {
    local status=0
    setsid bash -c 'source scripts/wine.sh && "$@"' _ "$@" </dev/null {lock}>&- &
    group=$!
    wait "$group" || status=$?
    group=
    return $status
}

# Runs started together take turns: at the build and at setting Wine up, which share folders, and
# without a display at the whole run, which has Wine's session and a display to itself.
if ! { exec {lock}>build/windows/run.lock; } 2>/dev/null; then
    echo "build/windows/run.lock cannot be written: run the command as the owner of this clone." >&2
    exit 1
fi
if ! flock --nonblock "$lock"; then
    echo "Another run of this command is under way here; waiting for it to end..."
    flock "$lock" &
    waiter=$!
    wait "$waiter"
    waiter=
fi

# CMake's progress is held back while every target is already built; the first line of real work
# brings it out, and a failure shows the build in full, and ends the command with the build's
# exit code. The build's lines are read one by one as they come: awk (mawk) would hold them all
# until the build ends.
in_group bash -c '
    set -o pipefail
    cmake --preset windows >/dev/null &&
    cmake --build --preset windows --target "$@" 2>&1 | {
        loud=false held=()
        while IFS= read -r line; do
            if ! $loud; then
                if [[ $line =~ ^\[\ *[0-9]+%\]\ Built\ target\  ]]; then
                    held+=("$line")
                    continue
                fi
                loud=true
                ((${#held[@]} == 0)) || printf "%s\n" "${held[@]}"
            fi
            printf "%s\n" "$line"
        done
    }' _ Pindrel e2e_attendant

windows_path "$(realpath build/windows/bin/Pindrel.exe)"
pindrel=$windows
windows_path "$(realpath build/windows/bin/e2e_attendant.exe)"
attendant=$windows

# Splits `files` into runs of Pindrel whose command lines Windows takes, the program ($1 and on)
# coming first on each; calls run_files with each run's files until one ends with a non-zero code.
each_run() {
    local program=0 argument bytes used start=0 i
    for argument in "$@"; do
        program=$((program + $(command_line_bytes "$argument")))
    done
    used=$program
    for i in "${!files[@]}"; do
        bytes=$(command_line_bytes "${files[i]}")
        if ((i > start && used + bytes > kCommandLineBudget)); then
            run_files "${files[@]:start:i-start}" || return
            start=$i used=$program
        fi
        used=$((used + bytes))
    done
    run_files "${files[@]:start}"
}

if ! $headless; then
    # On the user's own display a window manager frames the box, as Wine does by default; the
    # prefix is kept from one run to the next, and runs share it, so that a second start meets
    # the first as it would on Windows.
    prefix=$PWD/build/windows/wineprefix-run
    if [[ ! -d $prefix ]]; then
        in_group new_prefix "$prefix" managed ||
            { rm -rf "$prefix"; echo "Wine could not be set up." >&2; exit 1; }
    fi
    flock --unlock "$lock"
    # The person at the display answers the windows; the attendant only says how Pindrel ended
    # when its windows do not.
    run_files() {
        in_group in_prefix "$prefix" "$wine" build/windows/bin/e2e_attendant.exe --watch \
            "$pindrel" "$@"
    }
    each_run "$attendant" --watch "$pindrel"
    exit
fi

# Nobody sees the virtual display: the attendant starts Pindrel, prints and answers each of its
# windows, and ends with Pindrel's exit code. Each run has a new prefix and display of its own,
# which go when it ends.
echo "No display: running on a virtual one (Xvfb); Pindrel's windows are printed here and answered."
prefix=$PWD/build/windows/wineprefix-run-xvfb
session=$prefix
in_group fresh_prefix "$prefix" unmanaged ||
    { echo "Wine could not be set up." >&2; exit 1; }
start_display "$PWD/build/windows/run-display" {lock}>&-
run_files() {
    in_group in_prefix "$prefix" env DISPLAY="$display" XAUTHORITY="$display_auth" \
        "$wine" build/windows/bin/e2e_attendant.exe "$pindrel" "$@"
}
each_run "$attendant" "$pindrel"
