# Runs the demo (DEMO) and checks that its widget tree names every widget of the sample application.
execute_process(COMMAND ${DEMO} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
message("${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the demo failed (${result}): ${errors}")
endif()
set(expected
    "QMainWindow \"mainWindow\""
    "QMenuBar \"menuBar\""
    "QToolBar \"mainToolBar\""
    "QTabWidget \"tabs\""
    "QLineEdit \"nameEdit\""
    "QComboBox \"colorCombo\""
    "QCheckBox \"subscribeCheck\" [1] text=\"Subscribe\""
    "QSpinBox \"ageSpin\""
    "QListWidget \"fruitList\""
    "QTableWidget \"scoreTable\""
    "QTreeWidget \"fileTree\""
    "nameEdit.text = QString \"Ada\""
    "ageSpin.value = 42")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the demo's output does not name ${line}")
  endif()
endforeach()
