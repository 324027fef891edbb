// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct sqlite3;

// Keeps code that another program stored in the file from running on this
// connection: triggers never fire on its writes, and views and triggers may
// call no function with side effects. The program creates neither, so a
// trigger in its file is another program's, and one planted there could
// delete rows on every save. Returns false when SQLite refuses; the caller
// must not use the connection then.
bool TurnOffSchemaCode(sqlite3* db);
