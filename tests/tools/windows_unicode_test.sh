#!/bin/sh
# The Windows tool under Wine with letters beyond ASCII: an argument, a
# translation file's path, --lang from an unpacked folder whose name has
# them, and the bytes it writes to a pipe.
#   windows_unicode_test.sh WINE TOOL TRANSLATIONS WORK
set -eu
wine=$1
tool=$2
translations=$3
work=$4

# Wine turns the arguments to UTF-16 through the locale's character set.
export LC_ALL=C.UTF-8
sharp=$(printf '\342\231\257')
failed=0
expect() {
  if [ "$2" != "$3" ]; then
    printf 'FAILED: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failed=1
  fi
}

rm -rf "${work}"
folder="${work}/Halvéx ünpacked"
mkdir -p "${folder}/bin" "${folder}/share/halvex/translations" "${work}/sölfège"
cp "${tool}" "${folder}/bin/"
cp "${translations}/fr.txt" "${folder}/share/halvex/translations/"
cp "${translations}/it.txt" "${work}/sölfège/itàliano.txt"
program="${folder}/bin/$(basename "${tool}")"

# An argument: quoted back in UTF-8.
expect "argument" \
  "halvex handler: 'Zélt♯' is neither the index (0 to 12), the GUID nor the name of a native handler" \
  "$("${wine}" "${program}" handler 'Zélt♯' 2>&1 | tr -d '\r')"
# A path, opened through its UTF-16 form.
expect "translation file path" "Re${sharp}/Mib4" \
  "$("${wine}" "${program}" name --translations "Z:${work}/sölfège/itàliano.txt" D#4 2>&1 | tr -d '\r')"
# --lang beside the program, in a folder whose name has them too.
expect "--lang" "La${sharp}/Sib4" \
  "$("${wine}" "${program}" name --lang fr 1 4 2>&1 | tr -d '\r')"
# A pipe takes the UTF-8 bytes as they are, lines ending in CR LF.
expect "pipe bytes" " 41 e2 99 af 2f 42 62 34 0d 0a" \
  "$("${wine}" "${program}" name A#4 | od -An -tx1 | tr -s ' \n' '  ' | sed 's/ $//')"

rm -rf "${work}"
exit "${failed}"
