# Applies HALVEX_SANITIZE to everything built here; every report stops the
# program at once.
if(HALVEX_SANITIZE)
  add_compile_options(-fsanitize=${HALVEX_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${HALVEX_SANITIZE})
endif()
