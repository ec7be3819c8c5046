# Plays one script of tests/play with the game executable, from a fresh document folder:
#   cmake -DAPP=<idle-life> -DSCRIPT=<file.play> -DDATA=<folder> -DGALLERY=<folder> -P RunPlay.cmake
# Each run of the script (runs are separated by "restart" lines) is one start of the game on the
# same document folder, in a window of SDL's offscreen video driver (no display needed). Before a
# run its "file NAME TEXT" lines are written into the document folder and its "args ..." lines are
# added to the command line. A run that exits with a status other than 0 fails the test. Then the
# storyboard page of every played script (gallery/play/index.html) is written again.
# Scripts hold no semicolons: CMake would split their lines there.
foreach(var APP SCRIPT DATA GALLERY)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunPlay.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${DATA}" "${GALLERY}")
file(MAKE_DIRECTORY "${DATA}" "${GALLERY}")
get_filename_component(script_name "${SCRIPT}" NAME_WE)

file(STRINGS "${SCRIPT}" lines)
set(run 1)
set(run_args_1 "")
set(run_files_1 "")
set(runs 1)
set(line_number 0)
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  string(STRIP "${line}" line)
  if(line MATCHES "^restart( |$)")
    math(EXPR run "${run} + 1")
    set(runs ${run})
    set(run_args_${run} "")
    set(run_files_${run} "")
  elseif(line MATCHES "^args (.*)$")
    separate_arguments(words UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND run_args_${run} ${words})
  elseif(line MATCHES "^file ([^ ]+) (.*)$")
    # Kept by line number: the text is read again when the run starts.
    list(APPEND run_files_${run} "${line_number}")
  endif()
endforeach()

foreach(run RANGE 1 ${runs})
  foreach(number IN LISTS run_files_${run})
    math(EXPR index "${number} - 1")
    list(GET lines ${index} line)
    string(STRIP "${line}" line)
    string(REGEX MATCH "^file ([^ ]+) (.*)$" ignored "${line}")
    set(name "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    if(name MATCHES "(^|/)\\.\\.(/|$)" OR IS_ABSOLUTE "${name}")
      message(FATAL_ERROR "${SCRIPT}:${number}: a file stays inside the document folder")
    endif()
    file(WRITE "${DATA}/${name}" "${text}\n")
  endforeach()
  message(STATUS "${script_name}: run ${run} of ${runs}: ${run_args_${run}}")
  # The video drivers SDL loads keep allocations of their own at exit, which a sanitizer build
  # would report as the game's leaks.
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
            ASAN_OPTIONS=detect_leaks=0
            "${APP}" --data-dir "${DATA}" --time-server off --play "${SCRIPT}" --play-run ${run} --play-gallery "${GALLERY}"
            ${run_args_${run}}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    TIMEOUT 240)
  # The game's own lines, for a failure's reader; the play lines stand out.
  file(WRITE "${GALLERY}/run-${run}.log" "${output}")
  string(REGEX MATCHALL "play: [^\n]*" play_lines "${output}")
  foreach(play_line IN LISTS play_lines)
    message(STATUS "${play_line}")
  endforeach()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script_name}: run ${run} exited with ${status} (the game's output: ${GALLERY}/run-${run}.log)\n${output}")
  endif()
endforeach()

# The storyboards: every played script in name order, its pictures in play order with the steps
# that led to each under it. Written whole, then renamed into place (scripts play in parallel).
get_filename_component(play_folder "${GALLERY}" DIRECTORY)
file(GLOB boards LIST_DIRECTORIES true "${play_folder}/*")
list(SORT boards)
set(html "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Idle Life play storyboards</title>\n")
string(APPEND html "<style>body{font-family:sans-serif;background:#222;color:#eee}section{margin-bottom:24px}"
                   "figure{display:inline-block;margin:8px;vertical-align:top;width:220px}"
                   "img{width:220px;border:1px solid #555}figcaption{font-size:12px}</style></head>\n"
                   "<body><h1>Play storyboards</h1>\n")
foreach(board IN LISTS boards)
  if(NOT IS_DIRECTORY "${board}" OR NOT EXISTS "${board}/steps.tsv")
    continue()
  endif()
  get_filename_component(board_name "${board}" NAME)
  string(APPEND html "<section><h2>${board_name}</h2>\n")
  file(STRINGS "${board}/steps.tsv" steps)
  foreach(step IN LISTS steps)
    string(FIND "${step}" "\t" tab)
    if(tab LESS 0)
      continue()
    endif()
    string(SUBSTRING "${step}" 0 ${tab} picture)
    math(EXPR after "${tab} + 1")
    string(SUBSTRING "${step}" ${after} -1 caption)
    string(REPLACE "&" "&amp;" caption "${caption}")
    string(REPLACE "<" "&lt;" caption "${caption}")
    string(REPLACE ">" "&gt;" caption "${caption}")
    string(REPLACE " | " "<br>" caption "${caption}")
    string(APPEND html "<figure><a href=\"${board_name}/${picture}\"><img src=\"${board_name}/${picture}\" alt=\"${picture}\"></a>"
                       "<figcaption><b>${picture}</b><br>${caption}</figcaption></figure>\n")
  endforeach()
  string(APPEND html "</section>\n")
endforeach()
string(APPEND html "</body></html>\n")
string(RANDOM LENGTH 8 suffix)
file(WRITE "${play_folder}/index.html.${suffix}" "${html}")
file(RENAME "${play_folder}/index.html.${suffix}" "${play_folder}/index.html")
