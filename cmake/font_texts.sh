#!/bin/sh
# Writes OUT, a C++ header of each font's texts as the sources mark them where they are drawn:
# for every NAME=KEYWORD,... an array NAME of the texts xgettext finds given to those
# keywords in the SOURCEs, sorted, each once.
#
# usage: font_texts.sh OUT XGETTEXT MSGEXEC NAME=KEYWORD,... ... -- SOURCE...
set -eu
out=$1 xgettext=$2 msgexec=$3
shift 3
fonts=
while [ "$1" != -- ]; do
  fonts="$fonts $1"
  shift
done
shift
pot=$out.pot
{
  printf '// Made at build time by cmake/font_texts.sh from the texts marked where they are drawn.\n'
  printf '#pragma once\n\n#include <string_view>\n\nnamespace tulmerok {\n'
  for font in $fonts; do
    name=${font%%=*}
    keywords=
    for k in $(printf '%s' "${font#*=}" | tr , ' '); do keywords="$keywords --keyword=$k"; done
    # --keyword alone drops xgettext's own keywords (gettext and the rest).
    # shellcheck disable=SC2086
    "$xgettext" --from-code=UTF-8 --language=C++ --no-location --sort-output --force-po \
      --keyword $keywords -o "$pot.in" "$@"
    # A template of ASCII texts alone names no charset, which msgexec refuses.
    sed 's/charset=CHARSET/charset=UTF-8/' "$pot.in" > "$pot"
    printf '\ninline constexpr std::string_view %s[] = {\n' "$name"
    # Each text as a C++ literal: backslashes and quotes escaped; a line end has no place in a
    # drawn text. The inner shell expands $MSGEXEC_MSGID, which msgexec sets for each text.
    # shellcheck disable=SC2016
    "$msgexec" -i "$pot" sh -c '
      case $MSGEXEC_MSGID in
        "") exit 0 ;;
        *"
"*) echo "a drawn text with a line end: $MSGEXEC_MSGID" >&2; exit 1 ;;
      esac
      printf "%s\n" "$MSGEXEC_MSGID" | sed "s/[\\\\\"]/\\\\&/g; s/.*/    \"&\",/"'
    printf '};\n'
  done
  printf '\n} // namespace tulmerok\n'
} > "$out.new"
rm -f "$pot" "$pot.in"
# Left as it was when no list changed, so that nothing is compiled again for it.
if cmp -s "$out.new" "$out"; then rm -f "$out.new"; else mv "$out.new" "$out"; fi
