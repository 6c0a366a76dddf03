# Fails the build when the playing core holds an encoder: run after linking it, on the
# symbol map the linker wrote beside it (SYMBOLS). The site's page starts with that core, and
# an export reached from its bindings would bring the encoders (half the full core) back in.
#   cmake -DSYMBOLS=blinkcheck-player.js.symbols -P PlayerCoreCheck.cmake
if(NOT EXISTS "${SYMBOLS}")
  message(FATAL_ERROR "No symbol map at ${SYMBOLS}: the playing core cannot be checked")
endif()
file(STRINGS "${SYMBOLS}" symbols)
list(LENGTH symbols count)
if(count EQUAL 0)
  message(FATAL_ERROR "The symbol map ${SYMBOLS} is empty: the playing core cannot be checked")
endif()
# The encoders' own entry points, and the libraries only they use.
set(encoder_pattern
    "Make(Gif|Webp|Png)Encoder|EGif[A-Z]|WebPAnimEncoder|WebPEncode|png_create_write_struct|deflateInit|liq_attr_create")
set(found "")
foreach(line IN LISTS symbols)
  if(line MATCHES "${encoder_pattern}")
    list(APPEND found "${line}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " shown)
  message(FATAL_ERROR "The playing core holds encoder code:\n  ${shown}")
endif()
