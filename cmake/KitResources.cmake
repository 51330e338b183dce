# kit_add_resources(target description) compiles a resource description (docs/resource-format.md)
# with rescomp and builds the resources into the target, where BResources finds them. A relative
# description path is taken from the calling folder. Call it in the folder that made the target.
function(kit_add_resources target description)
  get_filename_component(description ${description} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(stem ${description} NAME_WE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_resources.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND rescomp ${description} -o ${output} --depfile ${output}.d
    DEPENDS rescomp ${description}
    DEPFILE ${output}.d
    COMMENT "Compiling the resources of ${target} from ${stem}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
