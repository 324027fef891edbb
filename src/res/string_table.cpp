// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/string_table.h"

#include <map>

namespace {

// Holds the program's Spanish texts by number and hands them out by reference. LoadString looks a
// number up in the one table that Table builds, and nothing changes the table afterwards, so the
// references stay good until static objects are destroyed at exit.
const std::map<int, std::string>& Table() {
  // Built on the first call, which C++ makes safe between threads. Keys must be unique: a map
  // built from a list keeps just one entry of a repeated number.
  static const std::map<int, std::string> table = {
      {137, "Transacciones"},
      {138, "Cuentas"},
      {139, "Monedas"},
      {140, "Estadísticas"},
      {141, "Aplicación para manejo de finanzas personales"},
      {142, "Fecha"},
      {143, "Desde"},
      {144, "Hacia"},
      {145, "Monto"},
      {146, "Obs"},
      {147, "Está seguro que desea eliminar la fila seleccionada?"},
      {148, "No hay ninguna fila seleccionada"},
      {149, "Ya hay una cuenta con ese nombre"},
      {150, "Debe ingresar el nombre de la cuenta"},
      {151, "Ya hay una cuenta con ese acceso directo"},
      {152, "El nombre está vacío"},
      {153, "Ya hay una moneda con ese nombre"},
      {154, "La abr no es válida"},
      {155, "Ya hay una moneda con esa abr"},
      {156, "Falta ingresar la conversión"},
      {157, "La conversión no puede ser cero"},
      {158, "Solo puede haber una sola moneda default"},
      {159, "Nombre"},
      {160, "Abr"},
      {161, "Default"},
      {162, "Conv"},
      {163, "Sí"},
      {164, "No"},
      {165, "La fecha de la operación no es válida"},
      {166, "No ha ingresado el monto"},
      {167, "El monto no puede ser cero"},
      {168, "No ha ingresado cuenta desde"},
      {169, "No ha ingresado cuenta hasta"},
      {170, "La cuenta de destino es la misma que la cuenta de origen"},
      {171, "Modificación de Moneda"},
      {172, "Nueva Moneda"},
      {173, "No ha seleccionado ninguna cuenta para modificar"},
      {174, "Modificación de Cuenta"},
      {175, "Alta de Cuenta"},
      {176, "Eliminación de Cuenta. Eliminará también las cuentas hijas y sus operaciones. Confirma?"},
      {177, "Período"},
      {178, "Desde"},
      {179, "Hacia"},
      {180, "Total"},
      {181, "La cuenta de destino no puede ser R+"},
      {182, "La cuenta de origen no puede ser R-"},
      {183, "La cuenta de destino debe ser normal"},
  };
  return table;
}

}  // namespace

const std::string& LoadString(int id) {
  // Static because the function returns a reference; a local string would be gone by the time the
  // caller read it.
  static const std::string empty;
  const auto& table = Table();
  const auto it = table.find(id);
  // A miss is no error: 150 gives "Debe ingresar el nombre de la cuenta", while 136 or 184 gives
  // the empty text.
  return it == table.end() ? empty : it->second;
}
