#!/usr/bin/env bash
# Every text a person reads in the Linux program is in each language's
# catalogue, and translated: the template xgettext made from the sources at
# build time against po/LANGUAGE.po, language by language (po/LINGUAS), with
# msgfmt's own checks; and each language reaches the menu entry and the
# AppStream metadata made from the catalogues.
# Usage: catalogue_test.sh TEMPLATE PO_DIR DESKTOP_FILE METAINFO_FILE
set -euo pipefail
template=$1
po=$2
desktop=$3
metainfo=$4
export LC_ALL=C

failed=0
fail() {
  echo "$language: $1"
  failed=1
}
while read -r language; do
  case $language in '' | '#'*) continue ;; esac
  catalogue=$po/$language.po
  # Each of the template's messages, translated (an untranslated one counts
  # as missing).
  msgcmp "$catalogue" "$template" || fail "lacks translations of the sources' messages"
  # Formats kept, headers whole, nothing fuzzy or left untranslated.
  statistics=$(msgfmt --check --statistics -o /dev/null "$catalogue" 2>&1) ||
    fail "msgfmt --check: $statistics"
  echo "$language: $statistics"
  grep -Eq 'fuzzy|untranslated' <<<"$statistics" && fail "holds fuzzy or untranslated messages"
  # Nothing the sources no longer say.
  stale=$(msgmerge --quiet -o - "$catalogue" "$template" | msgattrib --only-obsolete)
  [ -z "$stale" ] || fail "holds messages the sources no longer have: $stale"
  grep -q "^Name\[$language\]=" "$desktop" || fail "the menu entry has no Name[$language]"
  grep -q "^Comment\[$language\]=" "$desktop" || fail "the menu entry has no Comment[$language]"
  grep -q "<summary xml:lang=\"$language\">" "$metainfo" || fail "the AppStream summary is not in it"
done <"$po/LINGUAS"
exit $failed
