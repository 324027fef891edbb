// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// libofx copies a statement into the shared temporary folder and hands the copy
// to its SGML parser, which also reads a file named "catalog" beside it: anyone
// on the machine may put one there, and it can send the reading to a pipe that
// never answers or to a device that never ends. Leaves the parser the catalogs
// of the system alone. Changes the environment, so it is called once, first
// thing in main(), before any thread exists.
void IgnoreCatalogsBesideStatements();
