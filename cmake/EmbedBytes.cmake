# SPDX-License-Identifier: MIT
# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=kName -P EmbedBytes.cmake
# Writes INPUT's bytes into a C++ source as engine::embedded::NAME and NAMESize, so the program
# carries the file and never has to find it at run time.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty: there is nothing to carry")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line keeps the source readable in a debugger.
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Made by cmake/EmbedBytes.cmake from ${INPUT}; do not edit.\n"
  "#include <cstddef>\n\n"
  "namespace engine::embedded {\n\n"
  "extern const unsigned char ${NAME}[];\n"
  "extern const std::size_t ${NAME}Size;\n"
  "const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
  "const std::size_t ${NAME}Size = sizeof(${NAME});\n\n"
  "}  // namespace engine::embedded\n")
# Only a changed picture rebuilds what uses it.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
