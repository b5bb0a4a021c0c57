# cmake -DLISTE=<file setting FICHIERS and DOSSIERS> -P deposer.cmake
# Puts every "source|relative destination" of FICHIERS into each folder of
# DOSSIERS, as a hard link when it can and a copy otherwise; a file already
# there with the same size and date is left alone.
include(${LISTE})
foreach(dossier ${DOSSIERS})
  foreach(paire ${FICHIERS})
    string(REPLACE "|" ";" paire "${paire}")
    list(GET paire 0 source)
    list(GET paire 1 destination)
    set(cible ${dossier}/${destination})
    if(EXISTS ${cible} AND NOT ${source} IS_NEWER_THAN ${cible})
      file(SIZE ${source} taille_source)
      file(SIZE ${cible} taille_cible)
      if(taille_source EQUAL taille_cible)
        continue()
      endif()
    endif()
    get_filename_component(parent ${cible} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE ${cible})
    file(CREATE_LINK ${source} ${cible} COPY_ON_ERROR)
  endforeach()
endforeach()
