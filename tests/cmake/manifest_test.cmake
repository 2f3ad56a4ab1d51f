# The manifest reader refuses a malformed line and names it; the real manifest reads.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P manifest_test.cmake
cmake_minimum_required(VERSION 3.25)
set(reader ${WORK_DIR}/read_manifest.cmake)
file(WRITE ${reader} "include(${SOURCE_DIR}/cmake/manifest.cmake)\nselvarin_read_manifest(\${MANIFEST})\n"
     "message(STATUS \"fonts=\${SELVARIN_FONTS} sounds=\${SELVARIN_SOUND_NAMES} frames=\${SELVARIN_SPRITE_FILES}\")\n")

# line | what the reader must say
set(cases
  "font Big NotoSans-Bold.ttf|expected 'font ID FILE SIZE'"
  "font Big NotoSans-Bold.ttf big|the font size must be a number"
  "sound Button snd_button|expected 'font ID FILE SIZE'"
  "sprite spr_x 0 10 10 5 5|at least one frame"
  "sprite spr_x 2 10 ten 5 5|whole numbers"
  "sprite spr_x 1 10 10 5|expected 'font ID FILE SIZE'"
  "picture spr_x 1 10 10 5 5|expected 'font ID FILE SIZE'")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 line)
  list(GET case 1 said)
  file(WRITE ${WORK_DIR}/bad_manifest.txt "# a comment\n\nfont Big NotoSans-Bold.ttf 96\n${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${WORK_DIR}/bad_manifest.txt -P ${reader}
                  RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")  # CMake wraps its messages
  if(status EQUAL 0 OR NOT error MATCHES "bad_manifest.txt:4: .*${said}")
    message(SEND_ERROR "'${line}': expected a refusal of line 4 saying \"${said}\", got ${status}: ${error}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${SOURCE_DIR}/assets/manifest.txt -P ${reader}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE error)
if(NOT status EQUAL 0 OR NOT out MATCHES "fonts=Big\\|NotoSans-Bold.ttf\\|96;" OR NOT out MATCHES "spr_splash_14.svg")
  message(SEND_ERROR "the app's manifest does not read: ${status} ${out} ${error}")
endif()
