#!/bin/sh
# Makes the man page of PROGRAM, section 1, from its manual PROGRAM/README.md:
# a NAME line from the summary of its row in the README's table of programs,
# then the manual, its sections as the page's. Written gzipped to OUTPUT.
# Usage: manual_page.sh PROGRAM REPOSITORY_DIR VERSION OUTPUT
set -eu
program=$1
repository=$2
version=$3
output=$4
summary=$(sed -n "s/^| \`$program\` | \\([^|]*\\) |.*/\\1/p" "$repository/README.md")
if [ -z "$summary" ]; then
    echo "manual_page.sh: $program has no row in the table of programs of README.md" >&2
    exit 1
fi
upper=$(echo "$program" | tr '[:lower:]' '[:upper:]')
{
    printf '## NAME\n\n%s - %s\n\n## DESCRIPTION\n\n' "$program" "$summary"
    # The manual's title is the page's; its sections become the page's.
    sed '1{/^# /d;}' "$repository/$program/README.md"
} | pandoc --from gfm --to man --standalone --columns=1000 --shift-heading-level-by=-1 \
    --metadata title="$upper" --metadata section=1 --metadata footer="processor tools $version" \
    --metadata header="User Commands" |
    gzip -9n > "$output.tmp"
mv "$output.tmp" "$output"
