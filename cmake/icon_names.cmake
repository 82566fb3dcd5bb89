# Writes a header of named icon code points from the icon font's own table (font/info.json of
# the pinned npm package), so code says icons::calendar instead of a number typed by hand.
# Run with -P: TABLE (info.json), INSTALLED (the package's package.json), PINNED (the project's
# package.json), PACKAGE (the npm name) and OUT (the header).
#
# A name becomes lowerCamelCase ("arrow-down-wide-narrow" -> arrowDownWideNarrow); an underscore
# keeps two numbers apart ("arrow-down-0-1" -> arrowDown0_1, not arrowDown01, a name of its own),
# and a C++ keyword gets a trailing underscore. The same package version always gives the same
# names, in the same order.
cmake_minimum_required(VERSION 3.25)

file(READ "${PINNED}" pinned_json)
file(READ "${INSTALLED}" installed_json)
string(JSON pinned GET "${pinned_json}" dependencies "${PACKAGE}")
string(JSON installed GET "${installed_json}" version)
if(NOT installed STREQUAL pinned)
  message(FATAL_ERROR "${PACKAGE} ${installed} is installed but ${pinned} is pinned: run "
                      "scripts/setup first.")
endif()

file(READ "${TABLE}" table)
string(JSON count LENGTH "${table}")
# Parsing the whole table once per icon takes half a minute, so each entry ("name": {...}, a
# flat object) is cut out and read on its own. Semicolons would split the CMake list; they only
# stand in the HTML entities, which are not read.
string(REPLACE ";" "" flat "${table}")
string(REGEX MATCHALL "\"[^\"]+\"[ \t\r\n]*:[ \t\r\n]*{[^{}]*}" entries "${flat}")
list(LENGTH entries found)
if(NOT found EQUAL count)
  message(FATAL_ERROR "${TABLE}: read ${found} of ${count} icons; its layout changed.")
endif()

set(keywords
  alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
  char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
  co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
  extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
  nullptr operator or or_eq private protected public register reinterpret_cast requires return
  short signed sizeof static static_assert static_cast struct switch template this thread_local
  throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
  xor xor_eq)

set(names)
foreach(entry IN LISTS entries)
  string(JSON name MEMBER "{${entry}}" 0)
  string(JSON code GET "{${entry}}" "${name}" encodedCode)
  if(NOT name MATCHES "^[a-z][a-z0-9-]*$" OR NOT code MATCHES "^\\\\[0-9a-fA-F]+$")
    message(FATAL_ERROR "${TABLE}: unexpected icon \"${name}\" = \"${code}\".")
  endif()
  string(SUBSTRING "${code}" 1 -1 hex)
  string(TOUPPER "${hex}" hex)
  set(code_${name} "${hex}")
  list(APPEND names "${name}")
endforeach()
list(SORT names)

set(body)
foreach(name IN LISTS names)
  string(REPLACE "-" ";" parts "${name}")
  list(POP_FRONT parts id)
  foreach(part IN LISTS parts)
    if(id MATCHES "[0-9]$" AND part MATCHES "^[0-9]")
      string(APPEND id "_${part}")
    else()
      string(SUBSTRING "${part}" 0 1 head)
      string(SUBSTRING "${part}" 1 -1 tail)
      string(TOUPPER "${head}" head)
      string(APPEND id "${head}${tail}")
    endif()
  endforeach()
  if(id IN_LIST keywords)
    string(APPEND id "_")
  endif()
  if(DEFINED taken_${id})
    message(FATAL_ERROR "${TABLE}: ${taken_${id}} and ${name} would both be named ${id}.")
  endif()
  set(taken_${id} "${name}")
  string(APPEND body "inline constexpr char32_t ${id} = 0x${code_${name}}; // ${name}\n")
endforeach()

file(WRITE "${OUT}.new" "// Generated from ${PACKAGE} ${installed} font/info.json by cmake/icon_names.cmake; do not edit.
// The code points of the bundled icon font, named after its icons.
#pragma once

namespace icons {

${body}
} // namespace icons
")
# An unchanged header keeps its time, so editing package.json rebuilds nothing that uses it.
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
