// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "cli/cli_table.h"
#include "planning/budget_report.h"
#include "planning/planned_occurrence.h"

class CAccountCache;

// The scheduled command's rows: Fecha (yyyy-mm-dd), Desde, Hacia, Monto, Obs and
// Programada (the template's ID), one per occurrence not yet registered.
CliTable ScheduledTable(const std::vector<PlannedOccurrence>& occurrences, const CAccountCache& accounts);

// The budget command's rows: Mes (yyyy-mm), Cuenta, Presupuesto, Real, Diferencia.
CliTable BudgetTable(const BudgetReport& report, const CAccountCache& accounts);
