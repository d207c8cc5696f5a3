#!/bin/sh
# Runs the game's command line given, with --data-dir a fresh temporary folder that is removed
# afterwards: a test run keeps no saves, analytics or made sounds in the build tree, and no run
# starts from what an earlier one left. The command's exit status is the script's.
# Usage: in_temp_data_dir.sh KERBSIDE ARGS...
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/kerbside-run-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
"$@" --data-dir "$dir"
