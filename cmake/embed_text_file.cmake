# Writes INPUT's bytes as a constexpr string_view NAME in NAMESPACE to OUTPUT.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," chars "${hex}")
file(WRITE ${OUTPUT}
  "#pragma once\n#include <string_view>\nnamespace ${NAMESPACE} {\n"
  "inline constexpr char ${NAME}_bytes[] = {${chars} '\\0'};\n"
  "inline constexpr std::string_view ${NAME}{${NAME}_bytes, sizeof(${NAME}_bytes) - 1};\n"
  "}\n")
