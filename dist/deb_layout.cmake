# Run by CPack on the staged tree before the Debian package is made: Debian's
# games policy puts a game's binary in /usr/games.
set(usr "${CPACK_TEMPORARY_DIRECTORY}/usr")
if(EXISTS "${usr}/bin/vaultmire")
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${usr}/bin/vaultmire" "${usr}/games/vaultmire")
  file(GLOB left "${usr}/bin/*")
  if(NOT left)
    file(REMOVE_RECURSE "${usr}/bin")
  endif()
endif()
