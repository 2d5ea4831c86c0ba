# Writes the bytes of INPUT into a C++ header OUTPUT as `inline constexpr unsigned char NAME[]`.
# cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed-file.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" len)
if(len EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
get_filename_component(from "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new" "// Made from ${from} at build time.\n#pragma once\n\nnamespace tulmerok {\n\ninline constexpr unsigned char ${NAME}[] = {\n  ${bytes}\n};\n\n} // namespace tulmerok\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
