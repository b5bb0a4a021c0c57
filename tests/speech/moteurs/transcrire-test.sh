#!/bin/sh
# A user's dictation command: checks the WAV it is given (16 kHz, mono,
# 16-bit PCM), then prints a sentence followed by the number of samples.
# $ZM_TRACE, when set, receives the path it was given.
wav="$1"
[ -n "$ZM_TRACE" ] && printf '%s\n' "$wav" >> "$ZM_TRACE"
[ -f "$wav" ] || { echo "pas de fichier : $wav" >&2; exit 3; }
format="$(soxi -t "$wav") $(soxi -r "$wav") $(soxi -c "$wav") $(soxi -b "$wav") $(soxi -e "$wav")"
[ "$format" = "wav 16000 1 16 Signed Integer PCM" ] || { echo "format inattendu : $format" >&2; exit 4; }
# The data chunk is all that follows a plain 44-byte header.
octets=$(($(stat -c %s "$wav") - 44))
[ "$octets" -eq $(($(soxi -s "$wav") * 2)) ] || { echo "taille incohérente : $octets" >&2; exit 5; }
printf 'rendez-vous chez le dentiste demain à 10h %s\n' "$(soxi -s "$wav")"
