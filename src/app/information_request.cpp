// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/information_request.h"

#include "res/program_version.h"

namespace {

// Answers a request for the help or version text by scanning the arguments left to right; the
// first request found wins, so --version --help gives the version.
constexpr const char* kHelp =
    "Uso: dunro [--db ARCHIVO] [opciones de Qt] [MIN]\n"
    "Dunro lleva las finanzas personales: un árbol de cuentas, las monedas, el\n"
    "diario de transacciones y sus estadísticas, en un archivo de datos SQLite.\n"
    "\n"
    "  --db ARCHIVO  usa ARCHIVO como archivo de datos (se crea si no existe). Sin\n"
    "                --db: Dunro.db junto al programa si esa carpeta admite escribir\n"
    "                y no es una carpeta de programas del sistema; si no,\n"
    "                $XDG_DATA_HOME/dunro/Dunro.db (~/.local/share/dunro/Dunro.db).\n"
    "  MIN           al final de la línea: empieza oculto en el área de notificación.\n"
    "  --help        muestra esta ayuda y termina.\n"
    "  --version     muestra la versión y termina.\n"
    "\n"
    "Las opciones de Qt (-platform, -display, -style...) valen también.\n"
    "dunro-cli lee el mismo archivo desde la línea de órdenes.\n";

}  // namespace

std::optional<std::string> InformationRequest(const std::vector<std::string>& arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--db") {
      // Skips the file name, so --db --help asks for nothing here; when --db comes last, the index
      // passes the end and the loop stops. The --db=FILE form holds its value in the same argument
      // and needs no skip.
      ++i;
    } else if (argument == "--help" || argument == "-h") {
      return std::string(kHelp);
    } else if (argument == "--version") {
      return std::string("dunro ") + ProgramVersion() + "\n";
    }
  }
  // Unknown arguments are passed over without an error.
  return std::nullopt;
}
