#!/bin/sh
# vmprove.sh: Velmora's link to your own provers. Copy it into the folder Velmora runs in
# (its current folder) and add a branch for each prover you have.
#
# For every "Other" composition Velmora writes the figures to vmprove.in, runs
#     /bin/sh vmprove.sh PROGRAM
# where PROGRAM is the composition's Program field, waits for it, and then shows
# whatever is in vmprove.out. "$1" is the program name exactly as typed, blanks and all:
# keep it in double quotes.

case "$1" in
    show)
        # Shows the figures as they were handed over: a check that the link works.
        cat vmprove.in > vmprove.out
        ;;
    count)
        # Counts the lines, words and characters of the figures.
        wc < vmprove.in > vmprove.out
        ;;
    # myprover)
    #     myprover < vmprove.in > vmprove.out 2>&1
    #     ;;
    *)
        printf 'Unknown prover: %s\n' "$1" > vmprove.out
        ;;
esac
