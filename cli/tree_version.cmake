# Writes OUTPUT, the tree's version as a C++ definition, when it changed:
# the newest tag vX.Y when HEAD is tagged, else the release number (or the
# newest tag) with +g and the commit, and .dirty for uncommitted changes; the
# release number RELEASE alone outside a git checkout.
set(version ${RELEASE})
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --short=7 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE no_git ERROR_QUIET)
if(NOT no_git)
  execute_process(COMMAND git -C ${SOURCE_DIR} describe --tags --match v[0-9]* --abbrev=0
                  OUTPUT_VARIABLE tag OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE no_tag ERROR_QUIET)
  execute_process(COMMAND git -C ${SOURCE_DIR} describe --tags --match v[0-9]* --exact-match
                  OUTPUT_QUIET RESULT_VARIABLE not_tagged ERROR_QUIET)
  execute_process(COMMAND git -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE changes ERROR_QUIET)
  if(NOT no_tag)
    string(REGEX REPLACE "^v" "" version ${tag})
  endif()
  if(not_tagged)
    string(APPEND version "+g${commit}")
  endif()
  if(NOT changes STREQUAL "")
    string(APPEND version ".dirty")
  endif()
endif()
set(text "// Made by cli/tree_version.cmake when the programs are built.\nextern const char tree_version[] = \"${version}\";\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} before)
endif()
if(NOT before STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
