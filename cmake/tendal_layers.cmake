# Each layer of the application library sees only its own headers and those of the layers it
# links: its include root holds one link, named like the layer, to the layer's folder. A root
# shared by all layers (src/app itself) would let any file include any header.
function(tendal_layer_include_root layer source_dir out_var)
  set(root ${CMAKE_BINARY_DIR}/layer-include/${layer})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${layer})
    file(CREATE_LINK ${source_dir} ${root}/${layer} SYMBOLIC)
  endif()
  set(${out_var} ${root} PARENT_SCOPE)
endfunction()

# Headers generated for a layer live in a second root of its own, under a folder named like the
# layer, so they are included as the layer's own ("style/icons.h") and seen by the same layers.
function(tendal_layer_generated_root layer out_var)
  set(root ${CMAKE_BINARY_DIR}/layer-generated/${layer})
  file(MAKE_DIRECTORY ${root}/${layer})
  set(${out_var} ${root} PARENT_SCOPE)
endfunction()
