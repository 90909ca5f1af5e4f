# The README.txt of the Windows programs is made of the parts of README.md
# between the lines "<!-- README.txt begins -->" and "<!-- README.txt ends -->",
# as plain text for Notepad: headings underlined, code marks and link targets
# dropped. Sets README_TEXT for configure_file.
set(readme ${PROJECT_SOURCE_DIR}/README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme})
file(READ ${readme} markdown)
set(begins "<!-- README.txt begins -->\n")
set(ends "<!-- README.txt ends -->\n")
set(README_TEXT "")
while(TRUE)
  string(FIND "${markdown}" "${begins}" at)
  if(at EQUAL -1)
    break()
  endif()
  string(LENGTH "${begins}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${markdown}" ${at} -1 markdown)
  string(FIND "${markdown}" "${ends}" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "${readme}: a \"${begins}\" without its end")
  endif()
  string(SUBSTRING "${markdown}" 0 ${end} part)
  string(APPEND README_TEXT "${part}\n")
  string(SUBSTRING "${markdown}" ${end} -1 markdown)
endwhile()
if(README_TEXT STREQUAL "")
  message(FATAL_ERROR "${readme}: no part marked for README.txt")
endif()

string(REPLACE "`" "" README_TEXT "${README_TEXT}")
string(REGEX REPLACE "\\[([^]]*)\\]\\([^)]*\\)" "\\1" README_TEXT "${README_TEXT}")
# "## Heading" becomes the heading over a line of "-" as long.
while(README_TEXT MATCHES "(^|\n)## ([^\n]*)")
  set(heading "${CMAKE_MATCH_2}")
  string(LENGTH "${heading}" length)
  string(REPEAT "-" ${length} rule)
  string(REPLACE "## ${heading}\n" "\n${heading}\n${rule}\n" README_TEXT "${README_TEXT}")
endwhile()
string(REGEX REPLACE "\n\n\n+" "\n\n" README_TEXT "${README_TEXT}")
string(STRIP "${README_TEXT}" README_TEXT)
# Its lines end in CR LF, for Notepad: configure_file gives that to the
# template's lines only.
string(REPLACE "\n" "\r\n" README_TEXT "${README_TEXT}")
