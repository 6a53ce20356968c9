# Bash completion for the pathmax tools, installed once under each command's name. A tool's options
# are one entry below: NAME for a flag, NAME:KIND for an option that takes a value, where KIND is
# file, dir, number (nothing to offer) or the words it accepts as word|word|...; _pathmax_operands
# gives the KIND of the words that are not options, none when a tool takes none. A new tool needs
# one entry in each table.
# A command with subcommands lists them in _pathmax_subcommands, and each subcommand's options
# under "COMMAND SUBCOMMAND"; before the subcommand, the command's own entry holds them all.
# declare -g: bash-completion sources this file inside a function.
declare -gA _pathmax_options=(
  [pathmax-solver]='-o:file --output:file --trace:file --out-dir:dir -j:number --jobs:number
    --threads:number
    --help --version'
  [pathmax-gen]='--n:number --m:number --t:number
    --shape:random|path|star|caterpillar|binary|broom|chains
    --vmin:number --vmax:number --zmin:number --zmax:number --wmin:number --wmax:number
    --seed:number --mix:number --ties --exact-shape --no-self-loops --no-parallel-edges
    --ops:random|long|point --noise --help --version'
  [pathmax-validate]='--max-n:number --max-m:number --max-t:number --vmin:number --vmax:number
    --wmin:number --wmax:number --zmin:number --zmax:number --no-self-loops --no-parallel-edges
    --strict --allow:unique|wrap|unique,wrap --kattis --json --dot --op:number --help --version'
  [pathmax-check]='--kattis --help --version'
  [pathmax-testset]='--layout:plain|kattis|polygon -j:number --jobs:number --force
    --allow:unique|wrap|unique,wrap --plan:file --max-n:number --max-m:number --max-t:number
    --vmin:number --vmax:number --wmin:number --wmax:number --zmin:number --zmax:number
    --no-self-loops --no-parallel-edges --stdio --time-limit:number --memory-limit:number
    --stack-limit:number --output-limit:number --json --expect:ok|wa|pe|tle|mle|ole|re|fail
    --override --no-duplicates --solution --time-factor:number --format:kattis -o:file --output:file --results:file
    --gen --run --submission:file --instances:number --seconds:number --seed:number
    --help --version'
  # Each subcommand's own, offered once it is on the line.
  [pathmax-testset init]='--help --version'
  [pathmax-testset build]='--layout:plain|kattis|polygon --force --no-duplicates --allow:unique|wrap|unique,wrap
    --override --max-n:number --max-m:number --max-t:number
    --vmin:number --vmax:number --wmin:number --wmax:number --zmin:number --zmax:number
    --no-self-loops --no-parallel-edges -j:number --jobs:number --help --version'
  [pathmax-testset commands]='--layout:plain|kattis|polygon --force --no-duplicates --allow:unique|wrap|unique,wrap
    --override --max-n:number --max-m:number --max-t:number
    --vmin:number --vmax:number --wmin:number --wmax:number --zmin:number --zmax:number
    --no-self-loops --no-parallel-edges --help --version'
  [pathmax-testset make-one]='--layout:plain|kattis|polygon --force --no-duplicates --allow:unique|wrap|unique,wrap
    --override --max-n:number --max-m:number --max-t:number
    --vmin:number --vmax:number --wmin:number --wmax:number --zmin:number --zmax:number
    --no-self-loops --no-parallel-edges --help --version'
  [pathmax-testset verify]='--plan:file --help --version'
  [pathmax-testset manifest]='--plan:file --help --version'
  [pathmax-testset run]='--stdio --time-limit:number --memory-limit:number --stack-limit:number
    --output-limit:number -j:number --jobs:number --json
    --expect:ok|wa|pe|tle|mle|ole|re|fail --solution:none --time-factor:number --override --help --version'
  [pathmax-testset stress]='--gen:none --run:none --submission:file --solution:none --instances:number --seconds:number
    --seed:number -o:file --output:file --stdio --time-limit:number --memory-limit:number --stack-limit:number
    --output-limit:number --override --help --version'
  [pathmax-testset pack]='--format:kattis -o:file --output:file --override --help --version'
  [pathmax-testset report]='--results:file -o:file --output:file --help --version'
  [pathmax-shrink]='--solver:file -o:file --output:file --same-verdict --seconds:number --seed:number
    --confirm:number --dot:file --stdio
    --time-limit:number --memory-limit:number --stack-limit:number --output-limit:number
    --max-n:number --max-m:number --max-t:number --vmin:number --vmax:number --wmin:number
    --wmax:number --zmin:number --zmax:number --no-self-loops --no-parallel-edges --help --version'
)
declare -gA _pathmax_subcommands=(
  [pathmax-testset]='init build verify commands make-one manifest run stress pack report'
)
declare -gA _pathmax_operands=(
  [pathmax-solver]=file
  [pathmax-gen]=none
  [pathmax-validate]=file
  [pathmax-testset]=file
  [pathmax-check]=file
  [pathmax-shrink]=file
)

# Prints the KIND of option $2 of command $1 (an entry of _pathmax_options); fails when $2 is not
# an option that takes a value.
_pathmax_kind() {
  local spec
  for spec in ${_pathmax_options[$1]-}; do
    if [[ $spec == "$2":* ]]; then
      printf '%s\n' "${spec#*:}"
      return 0
    fi
  done
  return 1
}

# Sets COMPREPLY to the values of KIND $1 that start with $2.
_pathmax_values() {
  case $1 in
    file)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$2")
      ;;
    dir)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -d -- "$2")
      ;;
    number | none) COMPREPLY=() ;;
    *) mapfile -t COMPREPLY < <(compgen -W "${1//|/ }" -- "$2") ;;
  esac
}

# The words come from the line itself, so "--shape=ch" is one word whatever COMP_WORDBREAKS holds.
_pathmax() {
  local command=${1##*/}
  local line=${COMP_LINE:0:COMP_POINT}
  local current=${line##*[[:space:]]}
  local -a before
  read -ra before <<<"${line%"$current"}"
  local previous= kind option spec table=$command
  ((${#before[@]})) && previous=${before[-1]}
  COMPREPLY=()
  # The subcommand is the first word after the command; before it is typed, the subcommands.
  if [[ -n ${_pathmax_subcommands[$command]-} ]]; then
    if ((${#before[@]} < 2)) && [[ $current != -* ]]; then
      mapfile -t COMPREPLY < <(compgen -W "${_pathmax_subcommands[$command]}" -- "$current")
      return 0
    fi
    [[ -n ${_pathmax_options["$command ${before[1]-}"]-} ]] && table="$command ${before[1]}"
  fi
  if [[ $current == --*=* ]]; then
    option=${current%%=*}
    kind=$(_pathmax_kind "$table" "$option") || return 0
    _pathmax_values "$kind" "${current#*=}"
    # Bash replaces only the part after the "=" when "=" breaks words.
    [[ $COMP_WORDBREAKS == *=* ]] || COMPREPLY=("${COMPREPLY[@]/#/$option=}")
  elif [[ $previous == -* ]] && kind=$(_pathmax_kind "$table" "$previous"); then
    _pathmax_values "$kind" "$current"
  elif [[ $current == -* ]]; then
    local -a names=()
    for spec in ${_pathmax_options[$table]-}; do
      if [[ $spec == --*:* ]]; then
        names+=("${spec%%:*}=")
      else
        names+=("${spec%%:*}")
      fi
    done
    mapfile -t COMPREPLY < <(compgen -W "${names[*]}" -- "$current")
    [[ ${#COMPREPLY[@]} == 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
  else
    _pathmax_values "${_pathmax_operands[$command]-file}" "$current"
  fi
  return 0
}

complete -F _pathmax "${!_pathmax_operands[@]}"
