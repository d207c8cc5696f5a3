#!/bin/sh
# Start-up with broken data files: every case must stop with exit status 1 and
# name the file (and the entry and the rule where there is one), never abort or
# start a half-built game. The program runs from a scratch install folder
# (bin/ beside share/kerbside/data/) so the broken files are the ones it finds.
# Usage: broken_data_files.sh KERBSIDE SOURCE_DATA_DIR SCRATCH_DIR
set -u
program=$1 data=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch/bin" "$scratch/share/kerbside" "$scratch/saves"
ln "$program" "$scratch/bin/kerbside" 2>/dev/null || cp "$program" "$scratch/bin/kerbside"
failures=0

# run NAME FILE EXPECTED-TEXT EDIT...: breaks FILE with the sed EDIT (or "dir"), runs, checks.
check() {
  name=$1 file=$2 expected=$3 edit=$4
  rm -rf "$scratch/share/kerbside/data"
  cp -r "$data" "$scratch/share/kerbside/data"
  target="$scratch/share/kerbside/data/$file"
  if [ "$edit" = dir ]; then
    rm -f "$target" && mkdir "$target"
  else
    sed -i "$edit" "$target"
  fi
  output=$("$scratch/bin/kerbside" --headless --scene MainMenu --frames 2 \
    --data-dir "$scratch/saves" 2>&1)
  status=$?
  if [ "$status" -ne 1 ] || ! printf '%s' "$output" | grep -qF "$expected"; then
    echo "FAIL $name: exit status $status, expected 1 and \"$expected\"; output:"
    printf '%s\n' "$output" | tail -5
    failures=$((failures + 1))
  else
    echo "ok   $name: $(printf '%s' "$output" | grep -F "$expected" | head -1)"
  fi
}

check "a number beyond double range" city.json "data/city.json: not valid JSON" \
  's/"spacing": 110/"spacing": 1e400/'
check "a stop coordinate given as text" city.json \
  'data/city.json: stops[0] "Harbour Road": from must be [column, row], two whole numbers' \
  's/"from": \[0, 0\]/"from": ["0", 0]/'
check "a building seed given as text" city.json "data/city.json: buildingSeed: must be a whole" \
  's/"buildingSeed": 11/"buildingSeed": "x"/'
check "a data file that is a folder" career.json "data/career.json: is not a file" dir
check "a level number that would wrap" career.json "levelNo must be a whole number from 0 to 9" \
  's/"levelNo": 3,/"levelNo": 4294967299,/'
check "articulated given as text" buses.json \
  'data/buses.json: buses[1] "Citylink 12": articulated must be true or false' \
  's/"articulated": true/"articulated": "yes"/'
check "a broken bus list" buses.json 'data/buses.json: buses[0] "Metro 105": doors must list' \
  's/"doors": \[4.3, 0.2\]/"doors": [4.3]/'
check "a school level number that would wrap" drivingschool.json \
  "data/drivingschool.json: levels[0] (level 4294967297): levels must be numbered" \
  's/"level": 1,/"level": 4294967297,/'
check "a rain colour out of range" career_scene.json \
  "data/career_scene.json: career scene.weather.rain: colour[0] must be a number from 0 to 1" \
  's/"colour": \[0.7, 0.75/"colour": [7, 0.75/'
check "a HUD control misspelt" hud.json "data/hud.json: layout: Pause is required" \
  's/"Pause":/"Paus":/'
check "a menu without loading lines" menu.json \
  "data/menu.json: menu: loadingMessages must be a list of texts, at least one" \
  's/"loadingMessages": \[[^]]*\]/"loadingMessages": []/'
check "an open-world mission point on no road" openworld.json \
  "data/openworld.json: missions[0] (id 1): offer: no road joins C11 and C33" \
  's/"road": \["C11", "C01"\]/"road": ["C11", "C33"]/'

rm -rf "$scratch"
[ "$failures" -eq 0 ]
