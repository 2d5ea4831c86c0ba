#!/usr/bin/env bash
# Every language's catalogue against the template made from the sources: the same texts, none
# missing and none left over, all translated and none fuzzy, and msgfmt's checks of format
# directives and headers passing.
#
# usage: catalogue_test.sh POT PO_DIR LANGUAGE...
set -uo pipefail
pot=$1
dir=$2
shift 2
failed=0
bad() { failed=1; printf 'FAIL: %s\n' "$*"; }
for language in "$@"; do
  po=$dir/$language.po
  # Every text of the sources has a translation in the catalogue ...
  msgcmp "$po" "$pot" 2>&1 || bad "$language.po lacks texts of the sources (msgmerge it)"
  # ... and the catalogue has none the sources no longer show.
  msgcmp --use-untranslated "$pot" "$po" 2>&1 || bad "$language.po has texts the sources do not"
  stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || bad "msgfmt --check $language.po"
  echo "$language: $stats"
  case $stats in
    *untranslated* | *fuzzy*) bad "$language.po: $stats" ;;
  esac
done
[ "$failed" -eq 0 ]
