// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/sgml_catalogs.h"

#include <stdlib.h>

void IgnoreCatalogsBesideStatements() {
  // Read by the parser at every reading; the user's own catalog files
  // (SGML_CATALOG_FILES) still count.
  setenv("SP_USE_DOCUMENT_CATALOG", "NO", 1);
}
