#!/usr/bin/env bash
# The run command where no display is: each window of Pindrel is printed and answered, and the
# command ends with Pindrel's exit code instead of waiting for someone to click.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=false

repo=$PWD
source scripts/wine.sh

# Runs the run command with no display from the folder $1, never for longer than a generous
# limit; leaves its exit code in $status and what it printed after its "No display" line in
# $printed.
run_headless_from() {
    local folder=$1 all
    shift
    all=$(cd "$folder" && env -u DISPLAY timeout 180 bash "$repo/scripts/run.sh" "$@" </dev/null)
    status=$?
    printed=$(after_no_display <<<"$all")
}

after_no_display() {
    sed -n '/^No display: /,$p' | sed '1d; /^Setting up Wine (first run only)\.\.\.$/d'
}

run_headless() {
    run_headless_from "$repo" "$@"
}

# Names what went wrong in the case $1, with what the run command printed.
fail() {
    echo "$1: $2"
    echo "$1: printed, after the \"No display\" line (exit code $status):"
    printf '%s\n' "$printed" | sed 's/^/    | /'
    failed=true
}

# A forward header: the version's bytes ($2, as printf writes them) at 16..19, "Kon3" at 20.
kontakt_file() {
    { head -c 16 /dev/zero; printf "$2Kon3"; } >"$1"
}

# The processes, with their command lines, whose environment holds PINDREL_TEST_RUN=$1: whatever a
# run started so left behind, whatever process group or session it went to.
left_by() {
    local environ pid
    for environ in $(grep -lsz -- "^PINDREL_TEST_RUN=$1\$" /proc/[0-9]*/environ); do
        pid=${environ#/proc/} pid=${pid%/environ}
        printf '%s %s\n' "$pid" "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    done
}

# Starts the run command with no display on the files given, in the background, and returns once
# it is at work in Wine or has ended: what it prints goes to $work/first, its exit code to
# $work/first.status, and its process is first_run.
start_first_run() {
    : >"$work/first"
    (
        env -u DISPLAY timeout 180 bash scripts/run.sh "$@" </dev/null >"$work/first"
        echo $? >"$work/first.status"
    ) &
    first_run=$!
    while ! grep -q '^No display: ' "$work/first" && kill -0 "$first_run" 2>/dev/null; do
        sleep 0.1
    done
}

# Waits, a while, until the file $1 holds a line that matches $2; false when it never does.
wait_for_line() {
    local i
    for ((i = 0; i < 600; i++)); do
        grep -q -- "$2" "$1" && return
        sleep 0.1
    done
    return 1
}

# A user whom permission bits stop: nobody when the tests run as root, who passes every bit.
as_user() {
    if ((EUID == 0)); then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

lead="$work/Ström – Légato.nki"
kontakt_file "$lead" '\005\000\002\012'

case="a file"
run_headless "$lead"
if [[ $printed != 'Pindrel: Ström – Légato.nki is Kontakt Version 5.0.2.10' ]]; then
    fail "$case" "expected exactly one line: the box's caption, then its text"
elif ((status != 0)); then
    fail "$case" "expected exit code 0"
else
    echo "$case: ok"
fi

case="no file"
run_headless
mapfile -t lines <<<"$printed"
hint='Choosing a file needs a display, or the file given as an argument; the dialog is cancelled.'
kontakt_types=$(printf '%s\n' "${lines[@]}" | grep -F '  NI Kontakt ')
if [[ ${lines[0]} != 'Select a Kontakt file: open-file dialog, file types:' ]]; then
    fail "$case" "expected the open-file dialog's title first"
elif [[ $kontakt_types != $'  NI Kontakt Instrument (*.nki)\n  NI Kontakt Multi (*.nkm)\n  NI Kontakt Bank (*.nkb)' ]]; then
    fail "$case" "expected the three Kontakt file types, one to a line"
elif [[ ${lines[-1]} != "$hint" ]]; then
    fail "$case" "expected it to end by saying how a file can be chosen"
elif ((status != 0)); then
    fail "$case" "expected exit code 0"
else
    echo "$case: ok"
fi

# Names as the user types them, in a folder of the user's own.
mkdir -p "$work/music/sub"
kontakt_file "$work/music/sub/A.nki" '\006\000\003\001'
kontakt_file "$work/B.nki" '\007\000\001\000'
kontakt_file "$work/music/-dash.nki" '\005\000\002\012'
ln -s sub/A.nki "$work/music/link.nki"

case="relative names from another folder, in order"
run_headless_from "$work/music" sub/A.nki ../B.nki
if [[ $printed != $'Pindrel: A.nki is Kontakt Version 6.0.3.1\nPindrel: B.nki is Kontakt Version 7.0.1.0' ]]; then
    fail "$case" "expected a box for each file, in the order given"
elif ((status != 0)); then
    fail "$case" "expected exit code 0"
else
    echo "$case: ok"
fi

case="a name that begins with a dash, and a link"
run_headless_from "$work/music" -dash.nki link.nki
if [[ $printed != $'Pindrel: -dash.nki is Kontakt Version 5.0.2.10\nPindrel: link.nki is Kontakt Version 6.0.3.1' ]]; then
    fail "$case" "expected each file under the name given, the link under its own"
elif ((status != 0)); then
    fail "$case" "expected exit code 0"
else
    echo "$case: ok"
fi

case="options"
usage=$(cd "$work/music" && bash "$repo/scripts/run.sh" sub/A.nki --help </dev/null 2>&1)
usage_status=$?
printed=$(cd "$work/music" && bash "$repo/scripts/run.sh" -- --help </dev/null 2>&1)
status=$?
if [[ ${usage%%$'\n'*} != 'usage: bash scripts/run.sh [FILE...]' ]] || ((usage_status != 0)); then
    printed=$usage status=$usage_status
    fail "$case" "expected --help to say how the command is called, with exit code 0"
elif [[ $printed != 'No such file: --help' ]] || ((status != 1)); then
    fail "$case" "expected a name after -- to be a file's name, and exit code 1 when it is not there"
else
    echo "$case: ok"
fi

# From a folder on the search path, say.
mkdir -p "$work/bin"
ln -s "$repo/scripts/run.sh" "$work/bin/pindrel"
case="the command through a link"
printed=$(cd "$work/music" && env -u DISPLAY timeout 180 bash "$work/bin/pindrel" sub/A.nki \
    </dev/null 2>&1 | after_no_display)
status=$?
if [[ $printed != 'Pindrel: A.nki is Kontakt Version 6.0.3.1' ]] || ((status != 0)); then
    fail "$case" "expected the file's box and exit code 0, as through the command itself"
else
    echo "$case: ok"
fi

# No X server at the display named, as after an SSH session whose forwarding went stale.
number=90
while [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]]; do
    number=$((number + 1))
done
case="a display that does not answer"
printed=$(cd "$work/music" && DISPLAY=:$number timeout 180 bash "$repo/scripts/run.sh" sub/A.nki \
    </dev/null 2>"$work/said" | after_no_display)
status=$?
if ! grep -qxF "The display :$number does not answer, or does not let $(id -un) in: running as if there were none." "$work/said"; then
    printed=$(<"$work/said")
    fail "$case" "expected a line that names the display and says that the run goes on without it"
elif [[ $printed != 'Pindrel: A.nki is Kontakt Version 6.0.3.1' ]] || ((status != 0)); then
    fail "$case" "expected the run to go on as with no display, and exit code 0"
else
    echo "$case: ok"
fi

# Two people on one machine, say: each run ends with its own report, as a first or a second start
# of Pindrel, and neither ends the other's programs. The first is handed one file many times, so
# that it is still at work in Wine when the second starts.
case="two at once"
version='Pindrel: Ström – Légato.nki is Kontakt Version 5.0.2.10'
second_start='Pindrel: Pindrel.exe is already running. If you cannot see the app, please kill the process within Task Manager, as it is running in the background.'
many=()
for ((i = 0; i < 150; i++)); do
    many+=("$lead")
done
start_first_run "${many[@]}"
run_headless "$lead"
wait
first=$(after_no_display <"$work/first")
if [[ $printed != "$version" && $printed != "$second_start" ]] || ((status != 0)); then
    fail "$case" "expected the second run to report its file, or a second start, and exit code 0"
else
    second=$printed
    printed=$first status=$(<"$work/first.status")
    if [[ $printed != "$(printf "$version%.0s\n" "${many[@]}")" && $printed != "$second_start" ]] ||
        ((status != 0)); then
        fail "$case" "expected the first run to report each file it was handed, or a second start, and exit code 0"
    elif [[ $printed == "$second_start" && $second == "$second_start" ]]; then
        fail "$case" "expected one of the two runs to report its file"
    else
        echo "$case: ok"
    fi
fi

# Names the run command refuses before anything builds, each with a line of its own.
ln -s nowhere.nki "$work/music/gone.nki"
kontakt_file "$work/music/a:b.nki" '\005\000\002\012'
case="names that lead nowhere or that Windows cannot hold"
printed=$(cd "$work/music" && bash "$repo/scripts/run.sh" gone.nki 'a:b.nki' sub/A.nki </dev/null 2>&1)
status=$?
if [[ $printed != $'No such file: gone.nki (a link that leads nowhere)\nWindows cannot name \'a:b.nki\': a name in its path holds \\ : * ? " < > | or a control character.' ]]; then
    fail "$case" "expected a line for the link and one for the name, and nothing else"
elif ((status != 1)); then
    fail "$case" "expected exit code 1"
else
    echo "$case: ok"
fi

# Each name that leads to no file is refused with its cause, for a user whom a folder keeps out.
# That user may not reach the clone, and needs no more of it than the command's file.
chmod 0711 "$work"
mkdir -p "$work/refusals/closed"
: >"$work/refusals/closed/in.nki"
chmod 0 "$work/refusals/closed"
ln -s loop.nki "$work/refusals/loop.nki"
cp scripts/run.sh "$work/refusals/"
case="names refused for their cause"
printed=$(cd "$work/refusals" && as_user bash run.sh closed/in.nki loop.nki '' </dev/null 2>&1)
status=$?
chmod 0700 "$work/refusals/closed"
closed="$(realpath "$work")/refusals/closed"
if [[ $printed != "Cannot reach closed/in.nki: the folder $closed may not be entered (it belongs to $(stat -c %U "$closed"))."$'\nNo such file: loop.nki (a loop of links)\nNo such file: \'\' (an empty name)' ]]; then
    fail "$case" "expected a line for each name that says why it leads to no file, and nothing else"
elif ((status != 1)); then
    fail "$case" "expected exit code 1"
else
    echo "$case: ok"
fi

# Windows drops a blank or a dot at the end of a name: "Lead.nki " would be read as Lead.nki, and
# "dots." as a folder "dots" that is not there.
kontakt_file "$work/music/Lead.nki" '\007\000\001\000'
kontakt_file "$work/music/Lead.nki " '\005\000\002\012'
mkdir -p "$work/music/dots."
kontakt_file "$work/music/dots./A.nki" '\006\000\003\001'
case="names that end in a blank or a dot"
run_headless_from "$work/music" 'Lead.nki ' dots./A.nki
failure='Pindrel: Could not ascertain the version number. Please send this NKI to Quimbral at support@quimbral.example'
if [[ $printed != "$failure"$'\nPindrel: A.nki is Kontakt Version 6.0.3.1' ]]; then
    fail "$case" "expected the files named: no Kontakt type for \"Lead.nki \", and A.nki in dots."
elif ((status != 0)); then
    fail "$case" "expected exit code 0"
else
    echo "$case: ok"
fi

# Pindrel's own error box ends the run with its exit code, and the files after it are not read.
mkdir -p "$work/music/folder.nki"
case="an error box"
run_headless_from "$work/music" folder.nki sub/A.nki
if [[ $printed != $'Pindrel: Pindrel ran into an error it cannot recover from and has to close.\n\n  IOException: Could not open "folder.nki": it is a folder.\n  Request not supported. (error 50)' ]]; then
    fail "$case" "expected Pindrel's box for the folder, and no box after it"
elif ((status != 1)); then
    fail "$case" "expected Pindrel's exit code, 1"
else
    echo "$case: ok"
fi

# More files than one Windows command line holds go to Pindrel in turn, each run a first start.
long="$work/$(printf 'L%.0s' {1..240})"
mkdir -p "$long"
kontakt_file "$long/A.nki" '\006\000\003\001'
many=()
for ((i = 0; i < 120; i++)); do
    many+=("$long/A.nki")
done
case="more files than a command line holds"
run_headless "${many[@]}"
if [[ $printed != "$(printf 'Pindrel: A.nki is Kontakt Version 6.0.3.1%.0s\n' "${many[@]}")" ]]; then
    fail "$case" "expected a box for each of the ${#many[@]} files"
elif ((status != 0)); then
    fail "$case" "expected exit code 0"
else
    echo "$case: ok"
fi

# A run that is stopped ends all it started, leaves nothing behind, and the next run is a first
# start.
case="a stopped run"
: >"$work/stopped"
env -u DISPLAY bash scripts/run.sh "${many[@]}" </dev/null >"$work/stopped" 2>&1 &
stopped_run=$!
for ((i = 0; i < 1800; i++)); do
    grep -q '^Pindrel: ' "$work/stopped" || ! kill -0 "$stopped_run" 2>/dev/null && break
    sleep 0.1
done
kill -TERM "$stopped_run"
wait "$stopped_run"
stopped_status=$?
left=$(pgrep -af -- "$repo/build/windows/(wineprefix-run-xvfb|run-display)")
run_headless "$lead"
if ((stopped_status != 143)); then
    printed=$(<"$work/stopped") status=$stopped_status
    fail "$case" "expected exit code 143 (128 + SIGTERM)"
elif [[ -n $left || -e build/windows/wineprefix-run-xvfb ]]; then
    printed=$left
    fail "$case" "expected no process and no prefix of the stopped run"
elif [[ $printed != 'Pindrel: Ström – Légato.nki is Kontakt Version 5.0.2.10' ]] || ((status != 0)); then
    fail "$case" "expected the next run to report its file"
else
    echo "$case: ok"
fi

# Runs stopped while they wait their turn end their wait, and the run that they waited for goes on.
# One is stopped as a terminal's Ctrl-C stops it, its whole group; the other by its process alone.
case="a stop while waiting"
waiting='^Another run of this command is under way here; waiting for it to end\.\.\.$'
leads=()
for ((i = 0; i < 100; i++)); do
    leads+=("$lead")
done
: >"$work/int" && : >"$work/term"
start_first_run "${leads[@]}"
# A job in the background ignores SIGINT unless it is given back its default.
env -u DISPLAY PINDREL_TEST_RUN=int env --default-signal=INT setsid bash scripts/run.sh "$lead" \
    </dev/null >"$work/int" 2>&1 &
int_run=$!
env -u DISPLAY PINDREL_TEST_RUN=term setsid bash scripts/run.sh "$lead" </dev/null >"$work/term" 2>&1 &
term_run=$!
wait_for_line "$work/int" "$waiting" && wait_for_line "$work/term" "$waiting"
kill -INT -- "-$int_run"
kill -TERM "$term_run"
wait "$int_run"
int_status=$?
wait "$term_run"
term_status=$?
left=$(left_by int && left_by term)
kill -0 "$first_run" 2>/dev/null
first_went_on=$?
wait "$first_run"
if ((int_status != 130 || term_status != 143)); then
    printed=$(cat "$work/int" "$work/term") status="$int_status and $term_status"
    fail "$case" "expected exit codes 130 (128 + SIGINT) and 143 (128 + SIGTERM)"
elif ((first_went_on != 0)); then
    printed=$(cat "$work/int" "$work/term") status="$int_status and $term_status"
    fail "$case" "expected the stopped runs to end at once, not when the run they waited for ended"
elif [[ -n $left ]]; then
    printed=$left
    fail "$case" "expected no process of the stopped runs"
else
    printed=$(after_no_display <"$work/first") status=$(<"$work/first.status")
    if [[ $printed != "$(printf "$version%.0s\n" "${leads[@]}")" ]] || ((status != 0)); then
        fail "$case" "expected the run waited for to report each file it was handed, and exit code 0"
    else
        echo "$case: ok"
    fi
fi

# A run stopped while it builds ends the build with it. A part of Pindrel that is not built makes
# the build do some work.
case="a stop during the build"
object=build/windows/app/CMakeFiles/app.dir/App.cpp.obj
: >"$work/build"
if [[ ! -e $object ]]; then
    printed= status=
    fail "$case" "expected an object file of Pindrel at $object to remove"
else
    rm "$object"
    env -u DISPLAY PINDREL_TEST_RUN=build setsid bash scripts/run.sh "$lead" </dev/null \
        >"$work/build" 2>&1 &
    build_run=$!
    wait_for_line "$work/build" '^\[ *[0-9]*%\] Building CXX object '
    kill -TERM "$build_run"
    wait "$build_run"
    status=$?
    left=$(left_by build)
    printed=$(<"$work/build")
    if ! grep -q '^\[ *[0-9]*%\] Building CXX object ' <<<"$printed" || grep -q '^No display: ' <<<"$printed"; then
        fail "$case" "expected the run to be stopped while it built"
    elif ((status != 143)); then
        fail "$case" "expected exit code 143 (128 + SIGTERM)"
    elif [[ -n $left ]]; then
        printed=$left
        fail "$case" "expected no process of the stopped run"
    else
        echo "$case: ok"
    fi
fi

# A build that fails ends the command with its exit code, before Pindrel, as it was built before,
# could answer instead. A folder where the compiler writes its output fails it.
case="a build that fails"
rm -f "$object" && mkdir "$object"
printed=$(env -u DISPLAY timeout 180 bash scripts/run.sh "$lead" </dev/null 2>&1)
status=$?
rmdir "$object"
if grep -q '^No display: ' <<<"$printed"; then
    fail "$case" "expected no run of Pindrel"
elif ((status != 2)); then
    fail "$case" "expected the build's exit code, 2"
else
    echo "$case: ok"
fi
cmake --build --preset windows --target Pindrel >/dev/null

# The attendant in front of the stand-in instead of Pindrel, on a prefix and a virtual display of
# its own, as the run command does; leaves its exit code in $status and everything it printed in
# $printed. Both are kept in a folder whose name holds a blank and a letter outside ASCII, as a
# user's folders may: Wine's temporary files and the display's key go there too.
cmake --build --preset windows --target e2e_standin >/dev/null || exit 1
standin_folder="$repo/build/windows/stand-in prøve"
prefix=$standin_folder/prefix
trap 'rm -rf "$work" "$standin_folder"' EXIT
fresh_prefix "$prefix" unmanaged >/dev/null || exit 1
standin=$(realpath build/windows/bin/e2e_standin.exe)
attend_standin() {
    local options=()
    if [[ $1 == --watch ]]; then
        options=("$1")
        shift
    fi
    printed=$(on_display "$standin_folder/display" in_prefix "$prefix" bash -c '
        timeout 120 "$1" "${@:3}"
        status=$?
        "$2" -k
        exit $status' _ "$wine" "$wineserver" build/windows/bin/e2e_attendant.exe "${options[@]}" \
        "Z:${standin//\//\\}" "$@" </dev/null 2>&1)
    status=$?
}

case="a program that showed nothing"
attend_standin exit 3
if [[ $printed != 'e2e_standin.exe showed nothing and ended with exit code 3.' ]]; then
    fail "$case" "expected a line that says so, with the exit code"
elif ((status != 3)); then
    fail "$case" "expected the program's exit code, 3"
else
    echo "$case: ok"
fi

# A debugger that nobody sees would keep the program, and the attendant would wait for it.
case="a program that crashed"
start=$SECONDS
attend_standin crash 0xC0000005
# Wine says what it met, on a line of its own, before it looks for a debugger.
printed=$(grep -v '^wine: Unhandled ' <<<"$printed")
if [[ $printed != 'e2e_standin.exe crashed with exception 0xC0000005.' ]]; then
    fail "$case" "expected exactly one line besides Wine's, that it crashed, with the exception's code"
elif ((status != 134)); then
    fail "$case" "expected exit code 134"
elif ((SECONDS - start > 15)); then
    fail "$case" "expected it to be told at once, not after $((SECONDS - start)) s"
else
    echo "$case: ok"
fi

# A program may end with any number: -1 is one, and no exception's code.
case="a program that ended with -1"
attend_standin exit -1
if [[ $printed != 'e2e_standin.exe showed nothing and ended with exit code 0xFFFFFFFF.' ]]; then
    fail "$case" "expected a line that says that it showed nothing, with the exit code, as after any end"
elif ((status != 255)); then
    fail "$case" "expected the program's exit code, -1, as a shell takes it: 255"
else
    echo "$case: ok"
fi

# On a display the person there answers the windows; the attendant only says how the program ended.
case="a watched program that showed nothing or crashed"
attend_standin --watch exit 3
nothing=$printed nothing_status=$status
attend_standin --watch crash 0xC0000005
printed=$(grep -v '^wine: Unhandled ' <<<"$printed")
if [[ $nothing != 'e2e_standin.exe showed nothing and ended with exit code 3.' ]] || ((nothing_status != 3)); then
    printed=$nothing status=$nothing_status
    fail "$case" "expected the line that says that it showed nothing, and its exit code, 3"
elif [[ $printed != 'e2e_standin.exe crashed with exception 0xC0000005.' ]] || ((status != 134)); then
    fail "$case" "expected the line that says that it crashed, and exit code 134"
else
    echo "$case: ok"
fi

! $failed
