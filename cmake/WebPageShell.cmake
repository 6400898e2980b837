# Run as a script (cmake -DICON=png -DTEMPLATE=page.html -DOUTPUT=file -P this):
# writes the page around the canvas with the icon inside it as a data URL, so
# the page is still one file and a browser asks the server for no favicon.
# CMake has no base64 of its own: the icon's bytes are read as hex digits and
# encoded three bytes (six digits) at a time.
set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")

file(READ ${ICON} hex HEX)
string(LENGTH "${hex}" digits)
set(encoded "")
set(at 0)
while(at LESS digits)
  string(SUBSTRING "${hex}" ${at} 6 group)
  string(LENGTH "${group}" group_digits)  # 6, or 2 or 4 at the end
  math(EXPR missing "(6 - ${group_digits}) / 2")
  if(missing EQUAL 1)
    string(APPEND group "00")
  elseif(missing EQUAL 2)
    string(APPEND group "0000")
  endif()
  math(EXPR value "0x${group}")
  foreach(shift 18 12 6 0)
    math(EXPR index "(${value} >> ${shift}) & 63")
    string(SUBSTRING "${alphabet}" ${index} 1 letter)
    string(APPEND encoded "${letter}")
  endforeach()
  if(missing GREATER 0)  # the padding stands for the bytes that were not there
    string(LENGTH "${encoded}" length)
    math(EXPR length "${length} - ${missing}")
    string(SUBSTRING "${encoded}" 0 ${length} encoded)
    string(REPEAT "=" ${missing} padding)
    string(APPEND encoded "${padding}")
  endif()
  math(EXPR at "${at} + 6")
endwhile()

set(BEZIER_FAVICON "data:image/png;base64,${encoded}")
# The template's comments are for its readers, not for every browser that
# loads the page: HTML's, CSS's and the script's line comments are left out,
# and so is the indentation.
file(READ ${TEMPLATE} page)
string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" page "${page}")
string(REGEX REPLACE "[ ]*/\\*([^*]|\\*[^/])*\\*/\n?" "" page "${page}")
string(REGEX REPLACE "(\n[ ]*|[ ]+)// [^\n]*" "" page "${page}")
string(REGEX REPLACE "\n[ ]+" "\n" page "${page}")
string(CONFIGURE "${page}" page @ONLY)
file(WRITE ${OUTPUT} "${page}")
