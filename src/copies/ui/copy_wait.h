// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class StartupCopy;

// Waits for the start-up copy before the run's first write. When the copy
// still runs after a moment, the prompter shows the wait; "Detener" stops the
// copy (this run then has none, and no partial copy is left) so the write can go
// on. Returns once the copy has ended.
void WaitForCopyShowingIt(StartupCopy& copy);
