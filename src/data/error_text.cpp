// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/error_text.h"

#include <new>

#include <sqlite3.h>

#include "data/cppsqlite3_exception.h"
#include "data/data_refusal.h"

namespace {

// A read (a reload, the balances, the statistics) had nothing to save: its
// sentences say what it could not do instead.
const char* SentenceFor(int code, bool duringRead) {
  // The labels are primary SQLite result codes and are compared whole: an extended code such as
  // 517 (SQLITE_BUSY_SNAPSHOT) matches none of them and gets the default sentence.
  switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      // A lock held elsewhere can stop a read as well as a write, so the wording depends on what
      // was under way. Telling a reader that nothing was saved would suggest that a change had
      // been lost.
      if (duringRead)
        return "Otro programa está usando el archivo de datos y no lo ha dejado libre. No se han podido leer los "
               "datos: cierre ese programa o espere un momento y vuelva a intentarlo.";
      return "Otro programa está usando el archivo de datos y no lo ha dejado libre. No se ha guardado nada: "
             "cierre ese programa o espere un momento y vuelva a intentarlo.";
    case SQLITE_FULL:
      return "El disco donde está el archivo de datos está lleno. No se ha guardado nada: libere espacio y "
             "vuelva a intentarlo.";
    case SQLITE_READONLY:
      return "El archivo de datos es de solo lectura, así que no se puede guardar nada. Compruebe los permisos "
             "del archivo y de su carpeta.";
    case SQLITE_CORRUPT:
      return "El archivo de datos está dañado. Haga una copia de él y revíselo con «dunro-cli check», o vuelva "
             "a una copia de seguridad.";
    case SQLITE_NOTADB:
      return "El archivo no es un archivo de datos de Dunro (no es una base de datos SQLite). Abra el archivo "
             "correcto.";
    case SQLITE_CONSTRAINT:
      return "El archivo de datos ha rechazado el cambio porque contradice una de sus reglas (por ejemplo, un "
             "número repetido). No se ha guardado nada: vuelva a cargar la página e inténtelo de nuevo.";
    // This sentence speaks of reading or writing, so it fits both cases without asking duringRead.
    case SQLITE_IOERR:
      return "No se ha podido leer o escribir el archivo de datos (un error del disco o del sistema). Compruebe "
             "el disco y vuelva a intentarlo.";
    case SQLITE_CANTOPEN:
      return "No se puede abrir el archivo de datos. Compruebe que el archivo y su carpeta existen y que tiene "
             "permiso para usarlos.";
    default:
      if (duringRead) return "Ha ocurrido un error al usar el archivo de datos. No se han podido leer los datos.";
      return "Ha ocurrido un error al usar el archivo de datos. No se ha guardado nada de esta acción.";
  }
}

}  // namespace

// Tests the dynamic type, the database error first, so a DataRefusal caught as a plain
// std::exception still reaches DatabaseErrorText and keeps its own sentence. The texts are held in
// std::string, so the result can outlive the exception.
ErrorText UnexpectedErrorText(const std::exception& error) {
  if (const auto* database = dynamic_cast<const CppSQLite3Exception*>(&error)) return DatabaseErrorText(*database);
  if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr)
    return {"No hay memoria suficiente para esta acción y se ha detenido. Cierre otros programas y vuelva a "
            "intentarlo; lo que ya estaba guardado sigue en el archivo de datos.",
            error.what()};
  return {"Ha ocurrido un error inesperado y la acción se ha detenido. El programa sigue funcionando; lo que ya "
          "estaba guardado sigue en el archivo de datos.",
          error.what()};
}

// A refusal is recognised before its code is looked at, otherwise SentenceFor would replace its
// sentence with a general one. Its technical text stays empty, so Full() adds no second line.
ErrorText DatabaseErrorText(const CppSQLite3Exception& error) {
  if (const auto* refusal = dynamic_cast<const DataRefusal*>(&error)) return {refusal->userText(), {}};
  return {SentenceFor(error.errorCode(), error.duringRead()), error.errorMessage()};
}
