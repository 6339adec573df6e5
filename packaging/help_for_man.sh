#!/bin/sh
# Stands in for the program when help2man reads it. --help comes with the
# usage's further forms marked as help2man knows them ("  or: "), so that
# they land in the page's synopsis; --version in the form "command
# (product) version", so that the page is named after the command.
program=$1
shift
case "${1:-}" in
  --help) "$program" --help | sed 's/^       quietreaper /  or:  quietreaper /' ;;
  --version) "$program" --version | sed 's/^\(.*\) \([0-9][0-9.]*\)$/quietreaper (\1) \2/' ;;
  *) "$program" "$@" ;;
esac
