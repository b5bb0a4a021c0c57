# Writes a C++ source holding each message file byte for byte, so the program
# finds its messages even when the files are not installed beside it.
# Called with -DSORTIE=<file.cpp> -DENTREES=<a.json;b.json;...>.
set(texte "// Generated from the message files by IntegrerMessages.cmake; do not edit.\n")
string(APPEND texte "#include \"i18n/MessagesIntegres.h\"\n\nnamespace zeltra {\nnamespace {\n\n")
set(cas "")
foreach(entree IN LISTS ENTREES)
  get_filename_component(code "${entree}" NAME_WE)
  file(READ "${entree}" octets HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," octets "${octets}")
  string(REGEX REPLACE "(('[^']*',){16})" "\\1\n    " octets "${octets}")
  string(APPEND texte "const char fichier_${code}[] = {\n    ${octets}};\n\n")
  string(APPEND cas "    if (code == \"${code}\")\n        return std::string_view(fichier_${code}, sizeof fichier_${code});\n")
endforeach()
string(APPEND texte "} // namespace\n\nstd::optional<std::string_view> messages_integres(std::string_view code)\n{\n")
string(APPEND texte "${cas}    return std::nullopt;\n}\n\n} // namespace zeltra\n")
file(WRITE "${SORTIE}.tmp" "${texte}")
file(COPY_FILE "${SORTIE}.tmp" "${SORTIE}" ONLY_IF_DIFFERENT)
file(REMOVE "${SORTIE}.tmp")
