# Sourced with WINEPREFIX set: maps "ＭＳ ゴシック" and "ＭＳ Ｐゴシック" to
# the IPA fonts in the prefix's registry, and copies Wine's Marlett for the
# caption buttons. $1: a folder for the registry file.
fonts_reg="$1/font-replacements.reg"
printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
  '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
  '"ＭＳ ゴシック"="IPAGothic"' '"ＭＳ Ｐゴシック"="IPAPGothic"' '' |
  iconv -f UTF-8 -t UTF-16 >"$fonts_reg"
wine reg import "$(winepath -w "$fonts_reg")" </dev/null >/dev/null 2>&1
cp -f /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
