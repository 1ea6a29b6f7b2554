#!/usr/bin/env bash
# scripts/demo and the folder it is given: it makes anew only a folder the demo made (or the
# default one, an empty one, one left by an older demo) and stops, touching nothing, on any other.
#   CartellaDemoTest.sh SOURCE_DIR GENERA_DEMO
# The script runs for real (setup check, genera-demo, sqlite3, the ini and parameters files); the
# build is a folder of the test's own whose cmake does nothing and whose menu-azienda writes down
# how it was started, so that no real build or window is needed.
set -uo pipefail
radice="$1"
genera="$2"
lavoro="$(mktemp -d)"
trap 'rm -rf "$lavoro"' EXIT

build="$lavoro/build"
mkdir -p "$build/bin" "$build/db/demo" "$lavoro/strumenti" "$lavoro/runtime"
chmod 700 "$lavoro/runtime"
ln -s "$genera" "$build/db/demo/genera-demo"
cat >"$build/bin/menu-azienda" <<'MENU'
#!/usr/bin/env bash
echo "$@" >>"$SF_PROVA_AVVII"
MENU
cat >"$lavoro/strumenti/cmake" <<'CMAKE'
#!/usr/bin/env bash
echo "cmake $*" >>"$SF_PROVA_CMAKE"
CMAKE
chmod +x "$build/bin/menu-azienda" "$lavoro/strumenti/cmake"

esito=0
fallito() {
  echo "FALLITO: $*" >&2
  esito=1
}

# Runs scripts/demo with the arguments given; its exit status, standard error and what it started.
demo() {
  : >"$lavoro/avvii"
  : >"$lavoro/cmake"
  env PATH="$lavoro/strumenti:$PATH" SF_BUILD_DIR="$build" DISPLAY=:99 XDG_RUNTIME_DIR="$lavoro/runtime" \
    SF_PROVA_AVVII="$lavoro/avvii" SF_PROVA_CMAKE="$lavoro/cmake" \
    "$radice/scripts/demo" "$@" >"$lavoro/uscita" 2>"$lavoro/errori"
}

# What a folder holds: every path with its content's checksum.
impronta() {
  (cd "$1" && find . -print0 | sort -z | while IFS= read -r -d '' f; do
    if [ -f "$f" ]; then echo "$f $(sha256sum <"$f" | cut -c1-16)"; else echo "$f"; fi
  done)
}

# The folder holds a new demo: company, parameters naming it, marker; the menu started on it.
demo_fatta() {
  local cartella="$1" caso="$2"
  [ -f "$cartella/demo.sqlite" ] || fallito "$caso: nessuna ditta in $cartella"
  grep -qxF "NomeDBAzie=$cartella/demo.sqlite" "$cartella/demo.parametri" 2>/dev/null ||
    fallito "$caso: i parametri non nominano la ditta della cartella"
  [ -f "$cartella/.stampe-fiscali-demo" ] || fallito "$caso: manca il segno della demo"
  grep -qF -- "$cartella/demo.parametri" "$lavoro/avvii" || fallito "$caso: menu-azienda non avviato sulla cartella"
}

# The script stopped at once with its message, the folder as it was, nothing built or started.
rifiutata() {
  local cartella="$1" prima="$2" caso="$3" stato="$4"
  [ "$stato" -ne 0 ] || fallito "$caso: lo script non si è fermato"
  grep -qF "$cartella" "$lavoro/errori" || fallito "$caso: il messaggio non nomina la cartella: $(cat "$lavoro/errori")"
  [ "$(impronta "$cartella" 2>/dev/null)" = "$prima" ] || fallito "$caso: il contenuto della cartella è cambiato"
  [ ! -s "$lavoro/avvii" ] || fallito "$caso: menu-azienda avviato"
  [ ! -s "$lavoro/cmake" ] || fallito "$caso: compilazione avviata"
}

# A folder as an older demo left it: its files, the lock folder of a final print, no marker.
vecchia_demo() {
  local c="$1"
  mkdir -p "$c/immagini" "$c/demo.sqlite.blocchi"
  cp "$lavoro/nuova/demo.sqlite" "$c/demo.sqlite"
  cp "$lavoro/nuova/comune.sqlite" "$c/comune.sqlite"
  echo "[Base]" >"$c/comune.ini"
  echo "[Menu]" >"$c/terminale.ini"
  printf 'Ditta.Moneta=Euro\nNomeDBAzie=%s/demo.sqlite\n' "$c" >"$c/demo.parametri"
}

# A new folder is made and marked as the demo's.
demo "$lavoro/nuova" || fallito "cartella nuova: stato $?: $(cat "$lavoro/errori")"
demo_fatta "$lavoro/nuova" "cartella nuova"

# The demo's own folder, with whatever was added to it, is made anew.
echo appunti >"$lavoro/nuova/appunti.txt"
demo "$lavoro/nuova" || fallito "cartella della demo: stato $?: $(cat "$lavoro/errori")"
demo_fatta "$lavoro/nuova" "cartella della demo"
[ ! -e "$lavoro/nuova/appunti.txt" ] || fallito "cartella della demo: non ricreata"

# An empty folder is used.
mkdir "$lavoro/vuota"
demo "$lavoro/vuota" || fallito "cartella vuota: stato $?: $(cat "$lavoro/errori")"
demo_fatta "$lavoro/vuota" "cartella vuota"

# A user's folder is left as it is.
mkdir -p "$lavoro/Documenti/foto"
echo "Gentile cliente" >"$lavoro/Documenti/lettera.txt"
echo jpeg >"$lavoro/Documenti/foto/mare.jpg"
prima="$(impronta "$lavoro/Documenti")"
demo "$lavoro/Documenti"
rifiutata "$lavoro/Documenti" "$prima" "cartella dell'utente" $?

# So is a file.
echo "Gentile cliente" >"$lavoro/lettera.txt"
prima="$(sha256sum <"$lavoro/lettera.txt")"
demo "$lavoro/lettera.txt"
stato=$?
[ "$stato" -ne 0 ] || fallito "file: lo script non si è fermato"
[ "$(sha256sum <"$lavoro/lettera.txt" 2>/dev/null)" = "$prima" ] || fallito "file: cambiato"
[ ! -s "$lavoro/avvii" ] || fallito "file: menu-azienda avviato"

# A folder an older demo left is made anew; one that holds anything else besides is not.
vecchia_demo "$lavoro/vecchia"
demo "$lavoro/vecchia" || fallito "demo precedente: stato $?: $(cat "$lavoro/errori")"
demo_fatta "$lavoro/vecchia" "demo precedente"
vecchia_demo "$lavoro/vecchia-con-altro"
echo "Gentile cliente" >"$lavoro/vecchia-con-altro/lettera.txt"
prima="$(impronta "$lavoro/vecchia-con-altro")"
demo "$lavoro/vecchia-con-altro"
rifiutata "$lavoro/vecchia-con-altro" "$prima" "demo precedente con altri file" $?

# The default folder, in the build folder, is always made anew.
mkdir -p "$build/demo"
echo resto >"$build/demo/resto.txt"
demo || fallito "cartella predefinita: stato $?: $(cat "$lavoro/errori")"
demo_fatta "$build/demo" "cartella predefinita"
[ ! -e "$build/demo/resto.txt" ] || fallito "cartella predefinita: non ricreata"

# The build takes every core unless CMAKE_BUILD_PARALLEL_LEVEL says how many.
grep -qF -- "--build $build -j ${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} " "$lavoro/cmake" || fallito "compilazione: non su tutti i processori: $(cat "$lavoro/cmake")"
CMAKE_BUILD_PARALLEL_LEVEL=1 demo || fallito "compilazione limitata: stato $?: $(cat "$lavoro/errori")"
grep -qF -- "--build $build -j 1 " "$lavoro/cmake" || fallito "compilazione limitata: $(cat "$lavoro/cmake")"

[ "$esito" -eq 0 ] && echo "CartellaDemoTest: ok"
exit "$esito"
