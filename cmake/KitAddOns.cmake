# kit_add_on_program(target) makes a shared-library add-on a program as well: started directly,
# the file runs its main (kit/addon/AddOnProgramStart.cpp tells how). The add-on's file keeps no
# "lib" prefix and no suffix, as add-ons are named on the platform.
function(kit_add_on_program target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/kit/addon/AddOnProgramStart.cpp)
  target_link_options(${target} PRIVATE LINKER:-e,kit_add_on_start)
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "")
endfunction()
