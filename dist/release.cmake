# The release's files made from its one version (project()), its notes
# (NEWS.md) and its licence (VAULTMIRE_LICENSE): the AppStream metainfo, the
# manual page, the Debian changelog and copyright file. Everything is written
# into ${CMAKE_BINARY_DIR}/dist and installed from there.

set(VM_DIST_OUT "${CMAKE_BINARY_DIR}/dist")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/NEWS.md")

# NEWS.md's newest entry: "## VERSION (YYYY-MM-DD)" and its "- " lines. A
# semicolon would split a CMake list: it stands as a mark until written out.
set(vm_semicolon "<semicolon>")
file(READ "${CMAKE_SOURCE_DIR}/NEWS.md" vm_news)
string(REPLACE ";" "${vm_semicolon}" vm_news "${vm_news}")
string(REPLACE "\n" ";" vm_news_lines "${vm_news}")
set(VM_RELEASE_DATE "")
set(vm_notes "")
foreach(line IN LISTS vm_news_lines)
  if(line MATCHES "^## ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
    if(VM_RELEASE_DATE)
      break()
    endif()
    if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
      message(FATAL_ERROR "NEWS.md's newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
    endif()
    set(VM_RELEASE_DATE "${CMAKE_MATCH_2}")
  elseif(VM_RELEASE_DATE AND line MATCHES "^- (.+)$")
    list(APPEND vm_notes "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT VM_RELEASE_DATE OR NOT vm_notes)
  message(FATAL_ERROR "NEWS.md has no entry \"## ${PROJECT_VERSION} (YYYY-MM-DD)\" with \"- \" lines")
endif()

function(vm_xml_escape out text)
  string(REPLACE "${vm_semicolon}" ";" text "${text}")
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# `text` broken into lines of at most `width` characters, joined by `joint`.
function(vm_wrap out text width joint)
  string(REPLACE " " ";" words "${text}")
  set(result "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" len)
    if(line AND len GREATER width)
      string(APPEND result "${line}${joint}")
      set(line "${word}")
    elseif(line)
      set(line "${line} ${word}")
    else()
      set(line "${word}")
    endif()
  endforeach()
  set(${out} "${result}${line}" PARENT_SCOPE)
endfunction()

# Dates as each file wants them.
string(SUBSTRING "${VM_RELEASE_DATE}" 0 4 vm_year)
string(SUBSTRING "${VM_RELEASE_DATE}" 5 2 vm_month)
set(vm_month_names January February March April May June July August September October November December)
math(EXPR vm_month_index "${vm_month} - 1")
list(GET vm_month_names ${vm_month_index} vm_month_name)
set(VM_MAN_DATE "${vm_month_name} ${vm_year}")
execute_process(COMMAND date -u -R -d "${VM_RELEASE_DATE} 12:00" OUTPUT_VARIABLE VM_RFC2822_DATE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

set(VM_MAINTAINER "The Vaultmire developers <vaultmire@users.noreply.invalid>")
set(VM_HOMEPAGE "https://vaultmire.invalid/")

# AppStream: the release with its notes, the licence.
set(VM_RELEASE_NOTES "")
foreach(note IN LISTS vm_notes)
  vm_xml_escape(note "${note}")
  string(APPEND VM_RELEASE_NOTES "          <li>${note}</li>\n")
endforeach()
# The screenshots `make art-shots` writes into dist/screenshots, each with its
# caption; the first is the default. They are to be published under the
# homepage, where the metainfo points.
set(vm_screenshots
    "alien.png|An alien closes in on the crew in a lit room"
    "two-players.png|Two players on one keyboard, the screen split in two"
    "painting.png|A haunted painting shows its true face"
    "dark-room.png|A dark room shows only what the torch falls on"
    "title.png|The title menu")
set(VM_SCREENSHOTS "  <screenshots>\n")
set(vm_type " type=\"default\"")
foreach(shot IN LISTS vm_screenshots)
  string(REPLACE "|" ";" parts "${shot}")
  list(GET parts 0 file)
  list(GET parts 1 caption)
  string(APPEND VM_SCREENSHOTS "    <screenshot${vm_type}>\n      <caption>${caption}</caption>\n"
         "      <image type=\"source\" width=\"1024\" height=\"768\">${VM_HOMEPAGE}screenshots/${file}</image>\n"
         "    </screenshot>\n")
  set(vm_type "")
endforeach()
string(APPEND VM_SCREENSHOTS "  </screenshots>")
configure_file("${CMAKE_SOURCE_DIR}/dist/${VM_APP_ID}.metainfo.xml" "${VM_DIST_OUT}/${VM_APP_ID}.metainfo.xml" @ONLY)

# The manual page, compressed as installed manual pages are.
configure_file("${CMAKE_SOURCE_DIR}/dist/vaultmire.6" "${VM_DIST_OUT}/vaultmire.6" @ONLY)

# Debian's changelog of a native package, and its copyright file.
set(vm_changelog "vaultmire (${PROJECT_VERSION}) unstable; urgency=medium\n\n")
foreach(note IN LISTS vm_notes)
  vm_wrap(note "${note}" 72 "\n    ")
  string(REPLACE "${vm_semicolon}" ";" note "${note}")
  string(APPEND vm_changelog "  * ${note}\n")
endforeach()
string(APPEND vm_changelog "\n -- ${VM_MAINTAINER}  ${VM_RFC2822_DATE}\n")
file(WRITE "${VM_DIST_OUT}/changelog" "${vm_changelog}")
if(VAULTMIRE_LICENSE STREQUAL "LicenseRef-proprietary")
  set(VM_LICENSE_TEXT "All rights reserved.")
else()
  set(VM_LICENSE_TEXT "See LICENSE in the sources for its text.")
endif()
set(VM_FONT_LICENCES "")
foreach(font DejaVu AveriaSerifGWF)
  file(READ "${CMAKE_SOURCE_DIR}/tools/assetgen/fonts/LICENSE-${font}.txt" text)
  string(APPEND VM_FONT_LICENCES "${text}\n")
endforeach()
configure_file("${CMAKE_SOURCE_DIR}/dist/copyright" "${VM_DIST_OUT}/copyright" @ONLY)

foreach(page vaultmire.6 changelog)
  execute_process(COMMAND gzip -9 -n -c "${VM_DIST_OUT}/${page}" OUTPUT_FILE "${VM_DIST_OUT}/${page}.gz"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
