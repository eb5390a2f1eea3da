#!/usr/bin/env bash
# Sourced: install_spellcheckers PREFIX puts Debian's Hunspell dictionaries with their descriptions into the
# program's spellcheck folder of the Wine prefix (in its user's documents), when that folder has none yet.
install_spellcheckers() {
    local prefix=$1 home spell_dir entry base lang
    for home in "$prefix"/drive_c/users/*/; do
        [ "${home##*/users/}" = "Public/" ] && continue
        spell_dir="$(realpath -m "${home}Documents")/Velmoran/Spellcheck"
        compgen -G "$spell_dir/*.vqc" >/dev/null && continue
        mkdir -p "$spell_dir"
        for entry in en_US:1033 en_GB:2057 de_DE:1031 fr:1036 ru_RU:1049; do
            base=${entry%%:*} lang=${entry#*:}
            [ -f "/usr/share/hunspell/$base.dic" ] || continue
            cp -L "/usr/share/hunspell/$base.aff" "/usr/share/hunspell/$base.dic" "$spell_dir/"
            printf '[General]\r\nLanguage=%s\r\nEngine=hunspell\r\nUTF=1\r\n[Fixed Lexicons]\r\nCount=1\r\nLexicon1=%s.dic\r\n' \
                "$lang" "$base" >"$spell_dir/$base.vqc"
        done
        echo "[spellcheckers] installed in $spell_dir"
    done
}
