# What a resources.cmake under src/ or board/ uses to generate files and to place them in the firmware. Outputs are
# named relative to GENERATED_DIR, which is also on the include path.

add_custom_target(generated_headers)
file(MAKE_DIRECTORY ${GENERATED_DIR})
# Every generator reads the shared modules, and through them the list of languages.
file(GLOB generator_modules ${CMAKE_SOURCE_DIR}/scripts/firmware/*.py)
list(APPEND generator_modules ${CMAKE_SOURCE_DIR}/src/driver/strings/languages.txt)

# add_generator(<script in scripts/> OUTPUTS <file>... ARGS <argument>... [DEPENDS <file or pattern>...])
# The script runs in GENERATED_DIR. Patterns are relative to the repository and reach into sub-folders. Outputs that
# end in .h are made before anything is compiled.
function(add_generator script)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "OUTPUTS;ARGS;DEPENDS")
    set(inputs ${CMAKE_SOURCE_DIR}/scripts/${script} ${generator_modules})
    foreach(input IN LISTS arg_DEPENDS)
        if(input MATCHES "\\*")
            file(GLOB_RECURSE input CONFIGURE_DEPENDS ${input})
        endif()
        list(APPEND inputs ${input})
    endforeach()
    list(JOIN arg_OUTPUTS ", " description)
    list(TRANSFORM arg_OUTPUTS PREPEND ${GENERATED_DIR}/ OUTPUT_VARIABLE outputs)
    add_custom_command(OUTPUT ${outputs} DEPENDS ${inputs} COMMENT "Generating ${description}"
        COMMAND ${PYTHON} ${CMAKE_SOURCE_DIR}/scripts/${script} ${arg_ARGS}
        WORKING_DIRECTORY ${GENERATED_DIR} VERBATIM)

    list(GET arg_OUTPUTS 0 first_output)
    string(MAKE_C_IDENTIFIER generate_${first_output} target)
    add_custom_target(${target} ALL DEPENDS ${outputs})
    set_property(GLOBAL APPEND PROPERTY GENERATOR_TARGETS ${target})
    if(arg_OUTPUTS MATCHES "\\.h(;|$)")
        add_dependencies(generated_headers ${target})
    endif()
endfunction()

# add_volume_file(<file GUID> <kind> <generated file>): adds to the board's firmware volume. The kind is `raw` (a raw
# section), a sub-type GUID (a freeform section) or `contents` (a raw file, without sections). Calls with one GUID add
# sections to one file; SETUP_FILE_GUID is the driver's own.
function(add_volume_file guid kind file)
    set_property(GLOBAL APPEND PROPERTY VOLUME_PARTS ${guid}:${kind}:${GENERATED_DIR}/${file})
endfunction()

# add_volume_files(<generated file>): adds the parts that a generator has listed, in make_volume.py's notation.
function(add_volume_files list)
    set_property(GLOBAL APPEND PROPERTY VOLUME_PARTS @${GENERATED_DIR}/${list})
endfunction()

# embed_file(<target> <symbol> <generated file>): links the file's bytes into the target, to be declared as
# extern "C" const uint8_t <symbol>[], <symbol>End[];
function(embed_file target symbol file)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${GENERATED_DIR})
    set(source ${GENERATED_DIR}/embedded/${target}_${symbol}.s)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/embedded_file.s.in ${source} @ONLY)
    set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${file} COMPILE_OPTIONS -Qunused-arguments)
    target_sources(${target} PRIVATE ${source})
endfunction()

# add_volume(<output> <part>...): a firmware volume; make_volume.py describes the parts.
function(add_volume output)
    set(inputs ${ARGN})
    list(FILTER inputs EXCLUDE REGEX ":needs:")
    list(TRANSFORM inputs REPLACE "^(@|[^:]+:[^:]+:)(.*)" "\\2")
    add_generator(make_volume.py OUTPUTS ${output} ARGS ${output} ${ARGN} DEPENDS ${inputs})
endfunction()
