# Batches of a library's sources, compiled as one file each.
#
# CMake's own unity files include every source by its absolute path, so the compiler cache never
# recognises a batch built in another folder (a fresh clone, a worktree): each of those builds
# was cold. These batches name their sources relative to src/, which is on the include path, and
# are rewritten only when their list changes, so a second configure rebuilds nothing.
#
# A batch holds sources up to a cost budget rather than a fixed count, so that no single compile
# step runs much longer than the others. The cost of a source is estimated from its text: its
# non-blank lines, a fixed part for what every file pays (the precompiled header, its own
# includes), and an extra part for each coroutine, which GCC is slow to lower. Sources are taken
# in path order and a batch never spans two top-level folders, so a file added or removed shifts
# only the batches of its own folder and the others stay cache hits.

set(CORVALINA_BUGET_LOT 2400 CACHE STRING "Costul estimat al unui lot de surse compilate împreună")
# Compile times of these batches follow their non-blank lines most closely (GCC 12, about 0.01 s
# a line on an idle core); a file's own includes add a little, and a coroutine's frame and states
# are lowered by GCC at some cost of their own. The budget keeps the largest batch well under a
# minute.
set(CORVALINA_COST_FISIER 120)
set(CORVALINA_COST_COROUTINA 60)

function(corvalina_cost_sursa fisier iesire)
  file(READ "${fisier}" text)
  string(REGEX REPLACE "[ \t\r]+" "" compact "${text}")
  string(REGEX REPLACE "\n\n+" "\n" compact "${compact}")
  string(REGEX REPLACE "[^\n]+" "" randuri "${compact}")
  string(LENGTH "${randuri}" linii)
  string(REGEX MATCHALL "QCoro::Task<" coroutine "${text}")
  list(LENGTH coroutine numarCoroutine)
  math(EXPR cost "${linii} + ${CORVALINA_COST_FISIER} + ${numarCoroutine} * ${CORVALINA_COST_COROUTINA}")
  set(${iesire} ${cost} PARENT_SCOPE)
endfunction()

function(corvalina_scrie_lot cale continut)
  set(vechi "")
  if(EXISTS "${cale}")
    file(READ "${cale}" vechi)
  endif()
  if(NOT vechi STREQUAL continut)
    file(WRITE "${cale}" "${continut}")
  endif()
endfunction()

# corvalina_loturi(<target> [RADACINA <folder on the include path>] [BUGET <cost>]): the root is
# src/ and the budget CORVALINA_BUGET_LOT unless given.
function(corvalina_loturi tinta)
  cmake_parse_arguments(L "" "RADACINA;BUGET" "" ${ARGN})
  set(radacina "${CMAKE_SOURCE_DIR}/src")
  if(L_RADACINA)
    set(radacina "${L_RADACINA}")
  endif()
  set(buget ${CORVALINA_BUGET_LOT})
  if(L_BUGET)
    set(buget ${L_BUGET})
  endif()
  get_target_property(surse ${tinta} SOURCES)
  # A source is kept out of the batches by marking it a header, which holds for every target of the
  # folder: one that another target compiles too (a module's) is compiled alone instead.
  get_property(tinte DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  set(alteSurse)
  foreach(alta IN LISTS tinte)
    if(NOT alta STREQUAL tinta)
      get_target_property(s ${alta} SOURCES)
      if(s)
        list(TRANSFORM s PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" REGEX "^[^/]")
        list(APPEND alteSurse ${s})
      endif()
    endif()
  endforeach()
  # A source that includes a generated header holding a path of the build folder differs from
  # one clone to another; alone, it is the only step a clone misses in the compiler cache.
  get_property(antete GLOBAL PROPERTY CORVALINA_ANTETE_CU_CAI)
  list(TRANSFORM antete REPLACE "\\." "\\\\.")
  list(JOIN antete "|" antete)
  set(relative)
  foreach(sursa IN LISTS surse)
    if(sursa MATCHES "^${radacina}/.*\\.cpp$" AND NOT sursa IN_LIST alteSurse)
      if(antete)
        file(STRINGS "${sursa}" include REGEX "^#include \"(${antete})\"")
        if(include)
          continue()
        endif()
      endif()
      file(RELATIVE_PATH rel "${radacina}" "${sursa}")
      list(APPEND relative "${rel}")
    endif()
  endforeach()
  list(SORT relative)

  set(antet "// Generat de cmake/loturi.cmake: nu-l modifica.\n")
  set(loturi)
  set(numar 0)
  set(lot "")
  set(continut "")
  set(costLot 0)
  set(dosarLot "")
  foreach(rel IN LISTS relative)
    corvalina_cost_sursa("${radacina}/${rel}" cost)
    string(REGEX REPLACE "/.*" "" dosar "${rel}")
    math(EXPR costNou "${costLot} + ${cost}")
    if(NOT dosar STREQUAL dosarLot)
      set(numar 0)
    endif()
    if(NOT continut STREQUAL "" AND (costNou GREATER buget OR NOT dosar STREQUAL dosarLot))
      corvalina_scrie_lot("${lot}" "${antet}${continut}")
      list(APPEND loturi "${lot}")
      set(continut "")
      set(costNou ${cost})
    endif()
    if(continut STREQUAL "")
      # Named by folder, so a batch added to one folder renames none of the others.
      set(lot "${CMAKE_BINARY_DIR}/unity/${tinta}_${dosar}_${numar}.cpp")
      math(EXPR numar "${numar} + 1")
    endif()
    string(APPEND continut "#include \"${rel}\"\n")
    set(costLot ${costNou})
    set(dosarLot "${dosar}")
  endforeach()
  if(NOT continut STREQUAL "")
    corvalina_scrie_lot("${lot}" "${antet}${continut}")
    list(APPEND loturi "${lot}")
  endif()

  # Batches of an earlier configure that no longer exist would only confuse whoever reads them.
  file(GLOB vechi "${CMAKE_BINARY_DIR}/unity/${tinta}_*.cpp")
  foreach(fisier IN LISTS vechi)
    if(NOT fisier IN_LIST loturi)
      file(REMOVE "${fisier}")
    endif()
  endforeach()

  # The sources stay in the target, so AUTOMOC still scans them and IDEs still list them, but only
  # the batches are compiled.
  list(TRANSFORM relative PREPEND "${radacina}/")
  set_source_files_properties(${relative} TARGET_DIRECTORY ${tinta} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${tinta} PRIVATE ${loturi})
  list(LENGTH loturi numarLoturi)
  message(STATUS "${tinta}: ${numarLoturi} loturi")
endfunction()
