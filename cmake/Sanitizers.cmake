# Sanitizer builds apply to everything compiled here, JUCE included, so that
# instrumentation is consistent across the plug-in and its tests.
if(KESTRUNE_SANITIZE)
    set(_kestrune_san_flags -fsanitize=${KESTRUNE_SANITIZE} -fno-omit-frame-pointer -g)
    if(KESTRUNE_SANITIZE MATCHES "undefined")
        list(APPEND _kestrune_san_flags -fno-sanitize-recover=undefined -fno-sanitize=vptr)
    endif()
    add_compile_options(${_kestrune_san_flags})
    add_link_options(-fsanitize=${KESTRUNE_SANITIZE})
endif()
