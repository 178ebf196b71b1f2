# Writes OUTPUT, a C++ source that holds the C library's headers
# (FOLDER/include/*.h) and sources (FOLDER/lib/*.c) as text:
#   cmake -DOUTPUT=file -DFOLDER=compile -P embed_library.cmake
function(embed variable files)
  set(entries "")
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    file(READ ${file} text)
    string(APPEND entries "    {\"${name}\", R\"c_library(${text})c_library\"},\n")
  endforeach()
  set(${variable} "${entries}" PARENT_SCOPE)
endfunction()
file(GLOB headers ${FOLDER}/include/*.h)
file(GLOB sources ${FOLDER}/lib/*.c)
list(SORT headers)
list(SORT sources)
embed(header_entries "${headers}")
embed(source_entries "${sources}")
file(WRITE ${OUTPUT}.new "// Made by compile/embed_library.cmake from compile/include and compile/lib.
#include \"compile/compiler.h\"

const std::vector<library_file>& library_headers() {
    static const std::vector<library_file> files = {
${header_entries}    };
    return files;
}

const std::vector<library_file>& library_sources() {
    static const std::vector<library_file> files = {
${source_entries}    };
    return files;
}
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
