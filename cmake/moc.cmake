# The meta-object code of a library, one moc run per file instead of AUTOMOC.
#
# AUTOMOC hands moc the target's whole include path, so each run preprocesses the Qt headers a
# class includes (about a second of CPU a header, well over a hundred headers a library) only to
# learn what moc already knows of Qt's own macros and types. Here moc sees the project's headers
# alone, which is what decides its output, and each run is a build step of its own, spread over
# the jobs rather than one long step that every compile of the library waits for.
#
# A source includes its header's output at its end (scripts/moc-in-surse), so it is compiled with
# the source; a header with no such source has its output compiled on its own.

# Q_DECLARE_METATYPE of the D-Bus message types lives in Qt's headers, and moc registers a slot's
# argument type only when it has seen that declaration: headers that take D-Bus types keep the full
# include path.
set(CORVALINA_MOC_TIPURI_QT "^#include <(QtDBus/)?QDBus")

function(corvalina_moc tinta)
  set_target_properties(${tinta} PROPERTIES AUTOMOC OFF)
  get_target_property(surse ${tinta} SOURCES)
  set(dosar ${CMAKE_BINARY_DIR}/moc/${tinta})
  set(caiProiect -I${CMAKE_SOURCE_DIR}/src -I${CMAKE_BINARY_DIR}/generat)
  foreach(sursa IN LISTS surse)
    if(NOT sursa MATCHES "\\.(h|cpp)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${sursa}")
      set(sursa "${CMAKE_CURRENT_SOURCE_DIR}/${sursa}")
    endif()
    file(STRINGS "${sursa}" marcaje REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)([ \t]|$)")
    if(NOT marcaje)
      continue()
    endif()
    get_filename_component(nume "${sursa}" NAME_WE)
    get_filename_component(dosarSursa "${sursa}" DIRECTORY)
    if(sursa MATCHES "\\.h$")
      set(iesire "${dosar}/moc_${nume}.cpp")
      set(gazda "${dosarSursa}/${nume}.cpp")
    else()
      set(iesire "${dosar}/${nume}.moc")
      set(gazda "${sursa}")
    endif()
    cmake_path(GET iesire FILENAME numeIesire)
    set(inclus OFF)
    if(EXISTS "${gazda}")
      file(STRINGS "${gazda}" linie REGEX "^#include \"${numeIesire}\"")
      if(linie)
        set(inclus ON)
      endif()
    endif()
    set(cai ${caiProiect})
    file(STRINGS "${sursa}" tipuriQt REGEX "${CORVALINA_MOC_TIPURI_QT}")
    if(tipuriQt)
      set(cai "-I$<JOIN:$<TARGET_PROPERTY:${tinta},INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>")
    endif()
    add_custom_command(OUTPUT "${iesire}"
      COMMAND Qt6::moc ${cai} "${sursa}" -o "${iesire}" --output-dep-file --dep-file-path "${iesire}.d"
      DEPFILE "${iesire}.d"
      DEPENDS "${sursa}" Qt6::moc
      COMMENT "moc ${numeIesire}"
      COMMAND_EXPAND_LISTS VERBATIM)
    target_sources(${tinta} PRIVATE "${iesire}")
    if(inclus)
      set_source_files_properties("${iesire}" TARGET_DIRECTORY ${tinta} PROPERTIES HEADER_FILE_ONLY ON)
    endif()
  endforeach()
  target_include_directories(${tinta} PRIVATE "${dosar}")
endfunction()
