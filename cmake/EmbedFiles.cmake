# Writes a C++ source that holds files as byte arrays, so a program needs no data files.
# cmake -DOUT=<file.cpp> -DNAMESPACE=<ns> -DFILES="<symbol>=<path>|..." -P EmbedFiles.cmake
# Each symbol becomes `extern const unsigned char <symbol>[]` and `<symbol>Size`.
set(text "// Generated from the files named below; do not edit.\n#include <cstddef>\n\nnamespace ${NAMESPACE} {\n")
string(REPLACE "|" ";" entries "${FILES}")
foreach(entry IN LISTS entries)
  string(FIND "${entry}" "=" eq)
  string(SUBSTRING "${entry}" 0 ${eq} symbol)
  math(EXPR start "${eq} + 1")
  string(SUBSTRING "${entry}" ${start} -1 path)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  get_filename_component(name "${path}" NAME)
  string(APPEND text "\n// ${name}\nextern const unsigned char ${symbol}[] = {\n${bytes}\n};\n"
                     "extern const std::size_t ${symbol}Size = ${size};\n")
endforeach()
string(APPEND text "\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUT}.tmp" "${text}")
file(RENAME "${OUT}.tmp" "${OUT}")
