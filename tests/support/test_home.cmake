# The home and the temporary folder the test suite runs with, in the build tree: made empty before
# the first test, and the home checked after the last one. Nothing a test does may land in its
# home (a card saved without a folder of the test's own would show here, not in the user's).
#   cmake -DHOME_DIR=... -DTMP_DIR=... -DMODE=prepare|check -P test_home.cmake
cmake_minimum_required(VERSION 3.25)
if(MODE STREQUAL "prepare")
  file(REMOVE_RECURSE ${HOME_DIR} ${TMP_DIR})
  file(MAKE_DIRECTORY ${HOME_DIR} ${TMP_DIR})
elseif(MODE STREQUAL "check")
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${HOME_DIR} ${HOME_DIR}/* ${HOME_DIR}/.*)
  if(left)
    list(JOIN left "\n  " shown)
    message(FATAL_ERROR "the tests wrote into their home ${HOME_DIR}:\n  ${shown}")
  endif()
else()
  message(FATAL_ERROR "MODE is prepare or check")
endif()
