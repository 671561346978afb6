# Sanitizer builds apply to everything compiled here, JUCE included, so that
# instrumentation is consistent across the plug-in and its tests.
if(KESTRUNE_SANITIZE)
    # Line tables are all the reports need, and -O1 is the sanitizers' usual level: the
    # build takes half the time of -O2 with full debug information.
    set(_kestrune_san_flags -fsanitize=${KESTRUNE_SANITIZE} -fno-omit-frame-pointer -O1 -g1)
    if(KESTRUNE_SANITIZE MATCHES "undefined")
        list(APPEND _kestrune_san_flags -fno-sanitize-recover=undefined -fno-sanitize=vptr)
    endif()
    add_compile_options(${_kestrune_san_flags})
    add_link_options(-fsanitize=${KESTRUNE_SANITIZE})
endif()
