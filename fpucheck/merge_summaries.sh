#!/bin/sh
# Merges the summaries of bounded fpucheck runs, say runs spread over several
# hosts with GNU parallel, one seed each, into one summary of the same form:
# the seeds listed, the pairs and the rates added up, the longest time, and
# for each operation the pairs evaluated added up and the largest and the
# smallest error with the run and pair that made it. "runs" counts the runs.
#
# Usage: merge_summaries.sh [FILE]...  (standard input when no FILE is given)
# A file may hold whole reports, and several: every summary in it counts.
#
# Exit status: 0 when every run ended without reaching a threshold, 1 when
# one reached its threshold, 2 when one failed or was stopped by a signal, or
# when no summary could be read.
exec awk '
function trim(s) {
    sub(/^ +/, "", s)
    sub(/ +$/, "", s)
    return s
}
function show(key, value) { printf "%-15s: %s\n", key, value }
# How bad an ending is: the merged summary ends as its worst run did.
function badness(end) {
    if (end ~ /^failed/) return 4
    if (end ~ /^stopped by signal/) return 3
    if (end ~ /reached its threshold$/) return 2
    return 1
}
# A summary cut short (a run that died) counts as a failed run.
function cut_short() {
    if (!open) return
    print "merge_summaries: a summary without its end line" > "/dev/stderr"
    end = "failed"
    open = 0
}
/^SUMMARY$/ { cut_short(); summaries++; runs_here = 1; reading = open = 1; next }
reading && /^[a-z][a-z ]*: / {
    at = index($0, ":")
    key = trim(substr($0, 1, at - 1))
    value = trim(substr($0, at + 1))
    if (key == "runs") runs_here = value
    else if (key == "seed") seeds = seeds (seeds == "" ? "" : " ") value
    else if (key == "pairs tested") tested += value
    else if (key == "seconds") { if (value + 0 > seconds) seconds = value + 0 }
    else if (key == "rate") rate += value
    else if (key == "end") {
        runs += runs_here
        if (end == "" || badness(value) > badness(end)) end = value
        reading = open = 0
    } else {
        split(key, part, " ")
        op = part[1]
        if (!(op in known)) { known[op] = 1; order[++ops] = op }
        if (part[2] == "evaluated") evaluated[op] += value
        else if (part[2] == "threshold") { if (!(op in threshold)) threshold[op] = value }
        else if (part[2] == "largest") {
            if (!(op in largest) || value + 0 > largest[op] + 0) largest[op] = value
        } else if (part[2] == "smallest") {
            if (!(op in smallest) || value + 0 < smallest[op] + 0) smallest[op] = value
        }
    }
    next
}
{ cut_short(); reading = 0 }
END {
    cut_short()
    if (summaries == 0) {
        print "merge_summaries: no summary found" > "/dev/stderr"
        exit 2
    }
    print "------------------------------------------------------------------------"
    print "SUMMARY"
    show("runs", runs)
    show("seed", seeds)
    show("pairs tested", tested)
    show("seconds", sprintf("%.3f", seconds))
    show("rate", sprintf("%.0f pairs/s", rate))
    for (i = 1; i <= ops; i++) {
        op = order[i]
        show(op " evaluated", evaluated[op])
        show(op " largest", largest[op])
        show(op " smallest", smallest[op])
        show(op " threshold", threshold[op])
    }
    show("end", end)
    b = badness(end)
    exit b == 4 || b == 3 ? 2 : b == 2 ? 1 : 0
}
' "$@"
