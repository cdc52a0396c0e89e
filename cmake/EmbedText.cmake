# velmoran_embed_text(TARGET NAME FILE NAMESPACE)
# Compiles FILE into a header that defines `inline constexpr std::string_view NAME`.
function(velmoran_embed_text target name file namespace)
  set(out ${CMAKE_BINARY_DIR}/generated/velmoran/embedded/${name}.hpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DNAME=${name} -DNAMESPACE=${namespace}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_text_file.cmake
    DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/embed_text_file.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated)
endfunction()
