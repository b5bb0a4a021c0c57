# Sourced by the scripts that build libraries for Windows from Debian's own
# sources (services.sh, audio.sh): where they go, which need building, their
# work folder, and each build run with its log kept for a failure.
# The calling script sets NOM (its name in messages) first.
racine=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache=${ZM_WINDOWS_CACHE:-$HOME/.cache/zeltra-memo-windows}
deps=$cache/deps
chaine=$racine/cmake/windows/mingw-w64-posix.cmake
triplet=x86_64-w64-mingw32
coeurs=$(nproc)

# The newest Debian version of a source package.
version_source() {
  apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -V | tail -n1
}

# a_construire SUFFIXE PAQUET...: fills `versions` with each package's
# Debian version and `a_faire` with those whose stamp (its name followed by
# SUFFIXE) names another; ends the script when there is nothing to do, else
# makes the work folder `travail`, removed at exit.
declare -A versions
a_faire=()
suffixe_tampon=""
a_construire() {
  suffixe_tampon=$1
  shift
  local paquet
  for paquet in "$@"; do
    versions[$paquet]=$(version_source "$paquet")
    if [ -z "${versions[$paquet]}" ]; then
      echo "$NOM: no Debian source for $paquet (is deb-src enabled? run paquets.sh)" >&2
      exit 1
    fi
    [ "$(cat "$(tampon "$paquet")" 2>/dev/null)" = "${versions[$paquet]}" ] || a_faire+=("$paquet")
  done
  [ ${#a_faire[@]} -eq 0 ] && exit 0
  mkdir -p "$cache"
  travail=$(mktemp -d "$cache/${NOM%.sh}-travail.XXXXXX")
  trap 'rm -rf "$travail"' EXIT
}

tampon() { echo "$deps/.versions/$1$suffixe_tampon"; }

# Unpacks a package's source into the work folder, prints its path.
source_de() {
  (cd "$travail" && apt-get source -qq "$1=${versions[$1]}" >/dev/null 2>&1 || apt-get source -qq "$1" >/dev/null)
  find "$travail" -maxdepth 1 -type d -name "$1-*" | head -n1
}

# construire PAQUET: runs construire_PAQUET, its output in a log shown in
# part when it fails.
construire() {
  local journal="$travail/$1.log"
  echo "$NOM: $1 ${versions[$1]}"
  # In the background so that `set -e` still holds inside the function.
  "construire_$1" >"$journal" 2>&1 &
  if ! wait $!; then
    echo "$NOM: $1 failed; the end of its log:" >&2
    tail -n 40 "$journal" >&2
    return 1
  fi
}

# construire_tout [PREMIER...]: builds the packages to build, those named
# first one after another, then the others side by side (their configuration
# checks run one compiler at a time).
construire_tout() {
  local paquet pid echec=0 pids=()
  for paquet in "$@"; do
    if [[ " ${a_faire[*]} " == *" $paquet "* ]]; then
      construire "$paquet" || exit 1
    fi
  done
  for paquet in "${a_faire[@]}"; do
    if [[ " $* " == *" $paquet "* ]]; then
      continue
    fi
    construire "$paquet" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do
    wait "$pid" || echec=1
  done
  [ "$echec" = 0 ] || exit 1
}

# Writes the stamps of what was built, once it is in place.
tamponner() {
  local paquet
  mkdir -p "$deps/.versions"
  for paquet in "${a_faire[@]}"; do
    echo "${versions[$paquet]}" >"$(tampon "$paquet")"
  done
}
