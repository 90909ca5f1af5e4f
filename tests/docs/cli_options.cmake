# The command line is told in three places: its --help, its manual page and
# its bash completion. This compares the commands and each command's options
# of the three, so that an option added to the program and forgotten in one
# of them fails the tests.
#   cmake -DCLI=shelvix-cli -DMANUAL=shelvix-cli.1.scd -DCOMPLETION=shelvix-cli.bash -P cli_options.cmake
# "--" and --help, which every command takes, are left out of the options.

# Appends the long options in TEXT to the list named by VARIABLE.
function(add_options variable text)
  string(REGEX MATCHALL "--[a-z][a-z-]*" found "${text}")
  list(REMOVE_ITEM found --help)
  set(${variable} ${${variable}} ${found} PARENT_SCOPE)
endfunction()

# --help: one usage line per command; generate's options are the indented
# lines of its list.
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLI} --help: ${status}")
endif()
# CMake's lists would keep a ";" or the lines within "[...]" together.
string(REGEX REPLACE "[][;]" " " help "${help}")
string(REPLACE "\n" ";" help_lines "${help}")
set(help_commands)
foreach(line ${help_lines})
  if(line MATCHES "^(Usage:)? +shelvix-cli ([a-z][a-z-]*)(.*)$")
    set(command ${CMAKE_MATCH_2})
    list(APPEND help_commands ${command})
    add_options(help_${command} "${CMAKE_MATCH_3}")
  elseif(line MATCHES "^  (--[a-z][a-z-]*)")
    add_options(help_generate "${CMAKE_MATCH_1}")
  endif()
endforeach()

# The manual page: its synopsis, one paragraph per command.
file(READ ${MANUAL} manual)
string(REGEX REPLACE "[][;]" " " manual "${manual}")
if(NOT manual MATCHES "# SYNOPSIS\n(.*)\n# DESCRIPTION")
  message(FATAL_ERROR "${MANUAL}: no SYNOPSIS")
endif()
string(REGEX REPLACE "\n\n+" ";" paragraphs "${CMAKE_MATCH_1}")
set(manual_commands)
foreach(paragraph ${paragraphs})
  string(STRIP "${paragraph}" paragraph)
  if(paragraph MATCHES "^\\*shelvix-cli ([a-z][a-z-]*)\\*(.*)$")
    set(command ${CMAKE_MATCH_1})
    list(APPEND manual_commands ${command})
    add_options(manual_${command} "${CMAKE_MATCH_2}")
  endif()
endforeach()
# Every option of the synopsis is told under OPTIONS, and no other.
string(REGEX MATCHALL "\n\\*--[a-z][a-z-]*\\*" described "${manual}")
set(described_options)
add_options(described_options "${described}")
list(REMOVE_ITEM described_options --version)

# The completion: the commands it offers first, then one line of options per
# command.
file(READ ${COMPLETION} completion)
string(REGEX REPLACE "[][;]" " " completion "${completion}")
if(NOT completion MATCHES "cword == 1[^']*'([^']*)'")
  message(FATAL_ERROR "${COMPLETION}: no list of commands")
endif()
string(REGEX MATCHALL "[a-z][a-z-]*" completion_commands "${CMAKE_MATCH_1}")
list(FILTER completion_commands EXCLUDE REGEX "^(help|version)$")
string(REGEX MATCHALL "\n +[a-z][a-z-]*\\) options='[^']*'" lines "${completion}")
foreach(line ${lines})
  string(REGEX MATCH "([a-z][a-z-]*)\\) options='([^']*)'" line "${line}")
  add_options(completion_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

set(failures)
# Fails when the sorted lists named A and B differ.
function(compare what a b)
  set(left ${${a}})
  set(right ${${b}})
  list(REMOVE_DUPLICATES left)
  list(REMOVE_DUPLICATES right)
  list(SORT left)
  list(SORT right)
  if(NOT "${left}" STREQUAL "${right}")
    list(JOIN left " " left)
    list(JOIN right " " right)
    set(failures ${failures} "${what}:\n    ${a}: ${left}\n    ${b}: ${right}" PARENT_SCOPE)
  endif()
endfunction()

compare("commands" help_commands manual_commands)
compare("commands" help_commands completion_commands)
set(all_options)
foreach(command ${help_commands})
  compare("options of ${command}" help_${command} manual_${command})
  compare("options of ${command}" help_${command} completion_${command})
  list(APPEND all_options ${help_${command}})
endforeach()
compare("options told under OPTIONS" all_options described_options)

if(failures)
  string(REPLACE ";" "\n  " failures "${failures}")
  message(FATAL_ERROR "the command line's texts disagree:\n  ${failures}")
endif()
list(REMOVE_DUPLICATES all_options)
list(LENGTH help_commands commands)
list(LENGTH all_options options)
message(STATUS "${commands} commands and ${options} options agree")
