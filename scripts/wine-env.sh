# The environment of every Wine process started on a build's private prefix; sourced, never run:
#   . scripts/wine-env.sh <prefix>
# FONTCONFIG_FILE above all: a Wine process without it records the host's fonts in the prefix, and every later
# process there would measure text with them (scripts/wineprefix.sh then makes the prefix anew).
velmoran_prefix=$(realpath -m "$1")
export WINEPREFIX=$velmoran_prefix
export FONTCONFIG_FILE=$velmoran_prefix/fonts.conf
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset velmoran_prefix
