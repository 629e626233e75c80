# tarvel_embed(<target> <file>...)
# Compiles the files into <target> (with the assembler's .incbin, so large images cost no
# build time) plus an index, so that the program finds them with tarvel::resource("<file name>")
# from src/platform/resources.h. One target per program may embed; it owns the index.
function(tarvel_embed target)
  set(blobs "")
  set(entries "")
  set(deps "")
  foreach(file IN LISTS ARGN)
    get_filename_component(abs ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME)
    string(MAKE_C_IDENTIFIER ${name} ident)
    list(APPEND deps ${abs})
    string(APPEND blobs
"__asm__(\".section .rodata\\n\"
        \".balign 16\\n\"
        \"tarvel_res_${ident}:\\n\"
        \".incbin \\\"${abs}\\\"\\n\"
        \"tarvel_res_${ident}_end:\\n\"
        \".byte 0\\n\"
        \".previous\\n\");
extern \"C\" const unsigned char tarvel_res_${ident}[];
extern \"C\" const unsigned char tarvel_res_${ident}_end[];
")
    string(APPEND entries "    {\"${name}\", tarvel_res_${ident}, tarvel_res_${ident}_end},\n")
  endforeach()
  set(index ${CMAKE_CURRENT_BINARY_DIR}/embedded_${target}.cpp)
  file(CONFIGURE OUTPUT ${index} @ONLY CONTENT
"// Generated index of the embedded resources; do not edit.
#include \"platform/resources.h\"

${blobs}
namespace tarvel {
namespace {
struct Entry {
    std::string_view name;
    const unsigned char* begin;
    const unsigned char* end;
};
const Entry entries[] = {
${entries}};
} // namespace

std::span<const unsigned char> resource(std::string_view name) {
    for (const Entry& e : entries) {
        if (e.name == name) {
            return {e.begin, e.end};
        }
    }
    return {};
}
} // namespace tarvel
")
  target_sources(${target} PRIVATE ${index})
  set_source_files_properties(${index} PROPERTIES OBJECT_DEPENDS "${deps}")
endfunction()
