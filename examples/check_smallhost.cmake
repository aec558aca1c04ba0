# Runs the host's guide as its reader does: the block of docs/host-guide.md that follows the line
# "<!-- compile and run -->" is run by bash in the source folder (it compiles examples/smallhost.cpp and
# loads it into the sample application), and the host's output must show each of its steps.
# SOURCE_DIR and BUILD_ROOT (the folder that holds the x86_64 tree) are given by the test.
file(READ ${SOURCE_DIR}/docs/host-guide.md guide)
string(FIND "${guide}" "<!-- compile and run -->" marker)
if(marker EQUAL -1)
  message(FATAL_ERROR "docs/host-guide.md has no block marked <!-- compile and run -->")
endif()
string(SUBSTRING "${guide}" ${marker} -1 rest)
string(REGEX MATCH "```sh\n([^`]*)```" block "${rest}")
if(NOT CMAKE_MATCH_1)
  message(FATAL_ERROR "the marked block of docs/host-guide.md is not a sh block")
endif()
set(ENV{RK_BUILD_ROOT} ${BUILD_ROOT})
execute_process(COMMAND bash -euo pipefail -c "${CMAKE_MATCH_1}" WORKING_DIRECTORY ${SOURCE_DIR}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the guide's commands failed (${result}): ${errors}")
endif()
set(expected
    "smallhost: QMainWindow \"mainWindow\""
    "QLineEdit \"nameEdit\""
    "QSpinBox \"ageSpin\""
    "smallhost: nameEdit.text = Ada"
    "smallhost: nameEdit.text written: 0x00000000, now Grace"
    "smallhost: ageSpin.setValue(\"7\"): 0x00000000, value 7"
    "smallhost: event: value changed to 30"
    "smallhost: SetValue(30): 0x00000000, value 30"
    "smallhost: clicked About...: a modal QMessageBox is open"
    "smallhost: clicked its button: the dialog closed"
    "smallhost: clicked View: a QMenu of 2 entries is open"
    "smallhost: clicked Grid lines: the menu closed, the entry is checked"
    "smallhost: clicked the combo box: its list is open"
    "smallhost: event: combo box item \"Blue\" chosen"
    "smallhost: clicked item 2: the current item is 2"
    "smallhost: unloaded the proxy"
    "smallhost: loaded again: Initialize 0x00000000, nameEdit.text = Grace")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the smallest host did not print ${line}")
  endif()
endforeach()
