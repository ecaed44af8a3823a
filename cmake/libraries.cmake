# find_sources(<variable> <folder>): every C++ source under the folder.
function(find_sources variable folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# Gives a target what all of our code is compiled against.
function(use_project_headers target)
    target_link_libraries(${target} PRIVATE third_party)
    add_dependencies(${target} generated_headers)
endfunction()

# add_folder_library(<name> <folder> [EXCLUDE <regular expression>]): a static library of the folder's sources.
function(add_folder_library name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" EXCLUDE "")
    find_sources(sources ${folder})
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
    endif()
    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY lib)
    use_project_headers(${name})
endfunction()
