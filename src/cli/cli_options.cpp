// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_options.h"

#include <algorithm>
#include <iterator>

#include "cli/cli_error.h"
#include "widgets/date_mask.h"

namespace {

// A new option is one line here (and a line of its commands' --help).
constexpr CliOptionSpec kOptions[] = {
    {"--db", CliArgKind::Text, "*"},
    {"--format", CliArgKind::Text, "*"},
    {"--help", CliArgKind::Flag, "*"},
    {"--version", CliArgKind::Flag, "*"},
    {"--from", CliArgKind::Date, "stats register"},
    {"--to", CliArgKind::Date, "stats register"},
    {"--account", CliArgKind::Text, "stats import-preview register reconciliations"},
    {"--currency", CliArgKind::Text, "stats balances budget"},
    {"--group", CliArgKind::Text, "stats"},
    {"--filter", CliArgKind::Text, "journal"},
    {"--date-order", CliArgKind::Text, "import-preview"},
    {"--date-column", CliArgKind::Text, "import-preview"},
    {"--delimiter", CliArgKind::Text, "import-preview"},
    {"--decimal", CliArgKind::Text, "import-preview"},
    {"--encoding", CliArgKind::Text, "import-preview"},
    {"--skip-lines", CliArgKind::Text, "import-preview"},
    {"--statement", CliArgKind::Text, "import-preview"},
    {"--skip-bad", CliArgKind::Flag, "import-preview"},
    {"--description", CliArgKind::Text, "import-preview"},
    {"--until", CliArgKind::Date, "scheduled"},
    {"--coming", CliArgKind::Flag, "register"},
    {"--at", CliArgKind::Date, "balances"},
    {"--from", CliArgKind::Month, "budget"},
    {"--to", CliArgKind::Month, "budget"},
};

// The order here is the order of the general usage. Each entry gives name, summary, help text,
// number of operands, the error for a missing operand and whether it is hidden. An operand count
// of 0 refuses any operand, 1 asks for exactly one, and -1 accepts any number without requiring
// one, as __complete needs for "options ORDEN".
constexpr CliCommandSpec kCommands[] = {
    {"stats", "las filas de la página Estadísticas",
     "Uso: dunro-cli stats [--from FECHA] [--to FECHA] [--account CUENTA]\n"
     "                     [--currency MONEDA] [--group Total|Día|Mes|Año|Todos]\n"
     "Lo que sale de y llega a la cuenta (con sus subcuentas) o, sin cuenta, los\n"
     "ingresos (R+) y los gastos (R−), por período, en la moneda elegida (sin\n"
     "--currency: la moneda por defecto). Dia y Ano valen por Día y Año.\n"
     "FECHA: 2024-01-31 o 31/01/2024. CUENTA: su nombre o su ruta (Activos:Banco);\n"
     "MONEDA: su nombre o su abreviatura; sin distinguir mayúsculas ni acentos.\n",
     0, "", false},
    {"journal", "las transacciones, en orden de fecha",
     "Uso: dunro-cli journal [--filter TEXTO]\n"
     "Las transacciones en orden de fecha; con --filter solo las filas que contienen\n"
     "TEXTO en alguna columna, sin distinguir mayúsculas. Recibido es lo que llegó a\n"
     "la cuenta de destino, en su moneda, cuando se guardó (vacío si no).\n",
     0, "", false},
    {"accounts", "el árbol de cuentas",
     "Uso: dunro-cli accounts\n"
     "El árbol de cuentas con la moneda, el atajo y la marca R+ o R− de cada una;\n"
     "csv y json dan el nivel y la cuenta padre en columnas.\n",
     0, "", false},
    {"balances", "el saldo de cada cuenta y el total de su rama",
     "Uso: dunro-cli balances [--currency MONEDA] [--at FECHA]\n"
     "El árbol de cuentas con el saldo de cada una (lo que entró menos lo que salió, en\n"
     "su moneda; las cuentas R+ con el signo cambiado: lo que aportaron) y el total de\n"
     "su rama, ella incluida, en la moneda elegida (sin --currency: la moneda por\n"
     "defecto; MONEDA: su nombre o su abreviatura, sin distinguir mayúsculas ni\n"
     "acentos). Las mismas cifras que la página Cuentas y, para una cuenta sin\n"
     "subcuentas, que el Total de Estadísticas sin fechas en su moneda. Una cuenta sin\n"
     "moneda convertible no tiene saldo (— en la tabla, vacío en csv, null en json) y\n"
     "no cuenta en los totales; el porqué va a la salida de errores. Con --at, los\n"
     "saldos al final de FECHA: las transacciones hasta ese día y las programadas\n"
     "que aún no se han registrado hasta él.\n",
     0, "", false},
    {"register", "el extracto de una cuenta con su saldo tras cada transacción",
     "Uso: dunro-cli register --account CUENTA [--from FECHA] [--to FECHA] [--coming]\n"
     "El extracto de la cuenta (de una carpeta, su rama entera sin las transferencias\n"
     "dentro de ella), de la más vieja a la más nueva: fecha, contrapartida, Obs, lo\n"
     "que salió (Cargo) y lo que llegó (Abono) en la moneda de la cuenta, el saldo tras\n"
     "la fila (las cuentas R+ con el signo cambiado, como en balances), el estado (C\n"
     "conciliada con el banco, R conciliada y cerrada) y el ID. Con --from y --to solo\n"
     "las filas de esas fechas; el saldo sigue contando las anteriores. Con --coming,\n"
     "tras ellas las transacciones programadas que tocan la cuenta y aún no se han\n"
     "registrado hasta dentro de 31 días, sin estado ni ID, con el saldo que dejarían.\n"
     "FECHA: 2024-01-31 o 31/01/2024.\n",
     0, "", false},
    {"reconciliations", "las conciliaciones terminadas",
     "Uso: dunro-cli reconciliations [--account CUENTA]\n"
     "Las conciliaciones terminadas: la cuenta, la fecha final del extracto y su saldo.\n",
     0, "", false},
    {"currencies", "la lista de monedas",
     "Uso: dunro-cli currencies\nLas monedas con su abreviatura y su conversión.\n",
     0, "", false},
    {"export-ledger", "el diario en texto para hledger y Ledger",
     "Uso: dunro-cli export-ledger > diario.journal\n"
     "El diario entero para hledger y Ledger: cada transacción con su fecha, la\n"
     "observación como descripción, la cuenta de destino recibe y la de origen da el\n"
     "monto en la moneda de la cuenta de origen (su abreviatura; XXX sin moneda).\n"
     "Si se guardó lo recibido en otra moneda, el destino recibe eso a precio total\n"
     "(@@) de lo que salió, y los saldos son los de Cuentas.\n"
     "Cuentas R+ bajo ingresos:, R− bajo gastos:, las demás bajo activos:, con la\n"
     "ruta de nombres separada por \":\". En los nombres, \":\" y un \";\" inicial\n"
     "pasan a \"_\", los tabuladores y saltos de línea a un blanco, varios blancos a\n"
     "uno; si dos cuentas quedan con el mismo nombre, la segunda lleva ~ID. Cuentas y\n"
     "monedas van declaradas (hledger --strict, ledger --pedantic).\n",
     0, "", false},
    {"check", "comprueba el archivo; estado 1 si encuentra problemas",
     "Uso: dunro-cli check\n"
     "La comprobación de integridad de SQLite (también de un archivo tan dañado que\n"
     "no se puede abrir), los disparadores y vistas que Dunro no ha creado, las\n"
     "tablas y columnas que faltan y las reglas del programa: cuentas inexistentes,\n"
     "padres o monedas que faltan, nombres, atajos y abreviaturas repetidos, más de\n"
     "una moneda por defecto. Una línea por problema; estado 1 si hay alguno, 0 si no.\n",
     0, "", false},
    {"copies", "las copias automáticas del archivo",
     "Uso: dunro-cli copies\n"
     "Las copias que el programa hace del archivo al empezar (en la carpeta \"copias\"\n"
     "a su lado, o en la carpeta de datos del usuario si allí no se puede escribir),\n"
     "de la más nueva a la más vieja: fecha, tamaño en bytes, número de transacciones,\n"
     "la comprobación de integridad de SQLite y el archivo, que se abre con\n"
     "dunro --db ARCHIVO. No abre el archivo de datos, así que también sirve cuando\n"
     "este se ha perdido o dañado.\n",
     0, "", false},
    {"import-preview", "los movimientos de un extracto bancario como los propondría la importación",
     "Uso: dunro-cli import-preview ARCHIVO|- [opciones]\n"
     "Los movimientos de un extracto (CSV, OFX, QFX, QBO o QIF) como los propondría\n"
     "la importación, con el mismo lector y sin escribir nada: fecha (AAAA-MM-DD),\n"
     "monto con signo, descripción, 1 si ya está en el diario (posible si lo está\n"
     "con el mismo monto a tres días o menos) y la contrapartida propuesta. Con -\n"
     "lee el extracto de la entrada estándar. Cada opción cambia una suposición:\n"
     "  --account CUENTA      la cuenta del banco, donde se buscan los duplicados\n"
     "  --date-order ORDEN    dmy (día/mes/año), mdy (mes/día/año) o ymd (año-mes-día)\n"
     "  --date-column NOMBRE  la columna de la fecha, por el nombre de su encabezado\n"
     "  --delimiter CARÁCTER  el separador de campos: ; , | o tab\n"
     "  --decimal CARÁCTER    el separador decimal: , o .\n"
     "  --encoding NOMBRE     utf-8 o windows-1252\n"
     "  --skip-lines N        las líneas antes del encabezado\n"
     "  --statement N         en un archivo de varias cuentas, la N.ª (desde 1)\n"
     "  --skip-bad            los movimientos aunque haya líneas que no se leen\n"
     "  --description TEXTO   en OFX y QIF, el texto de la descripción: name (NAME o P,\n"
     "                        o MEMO o M cuando es su texto entero, pues OFX corta\n"
     "                        NAME a 32 caracteres), memo (MEMO o M) o both (los dos)\n"
     "Las líneas que no dan movimiento van a la salida de errores con su número y el\n"
     "porqué. Estado 0 si todas se leen (los movimientos pendientes solo se nombran);\n"
     "2 si alguna no se lee (sin --skip-bad no se muestra ninguna fila), si el archivo\n"
     "no se puede leer, o si tiene varias cuentas y falta --statement (con su lista).\n",
     1, "falta el archivo del extracto", false},
    {"scheduled", "las transacciones programadas aún sin registrar",
     "Uso: dunro-cli scheduled [--until FECHA]\n"
     "Las transacciones programadas que aún no se han registrado, desde la próxima\n"
     "fecha de cada una hasta FECHA (sin --until: hoy), en orden de fecha: fecha\n"
     "(AAAA-MM-DD), cuentas, monto, observación y el número de la programada. Las\n"
     "que tienen una cuenta borrada no se registran nunca y no salen.\n",
     0, "", false},
    {"budget", "el presupuesto de cada mes frente a lo gastado y lo ingresado",
     "Uso: dunro-cli budget [--from AAAA-MM] [--to AAAA-MM] [--currency MONEDA]\n"
     "Por mes y por cuenta con presupuesto (y cada carpeta que las contiene, con la\n"
     "suma de su rama): el presupuesto, lo real (las mismas sumas que Estadísticas;\n"
     "lo que aportaron las cuentas R+ en positivo) y la diferencia, en la moneda\n"
     "elegida (sin --currency: la moneda por defecto). Sin --to: el mes actual; sin\n"
     "--from: el mes de --to.\n",
     0, "", false},
    // What the bash completion asks: "commands", "options ORDEN", "accounts".
    {"__complete", "", "Uso: dunro-cli __complete commands|options ORDEN|formats|accounts\n", -1, "", true},
};

// Finds the first entry of that name, whatever command it belongs to: "--from" gives the date
// entry even when the command is budget. That is enough to know whether a value follows, provided
// that entries sharing a name are either all flags or all options with a value.
const CliOptionSpec* FindOption(std::string_view name) {
  const auto found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                  [&](const CliOptionSpec& option) { return option.name == name; });
  return found == std::end(kOptions) ? nullptr : &*found;
}

// The option as `command` takes it (one name may mean a date for one command
// and a month for another), or nullptr when the command does not take it.
const CliOptionSpec* FindOption(std::string_view name, std::string_view command) {
  const auto found = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const CliOptionSpec& option) {
    // With "--from", stats gets the Date entry and budget the Month one. Two entries of one name
    // should not list the same command, because the first would hide the second.
    return option.name == name && CommandTakes(option, command);
  });
  return found == std::end(kOptions) ? nullptr : &*found;
}

// "2024-01" as it is, for the options that take a month; none for any other text.
std::optional<std::string> CliMonth(std::string_view text) {
  // The fixed length makes the positions read below valid, and it refuses "2024-1", which has six
  // characters.
  if (text.size() != 7 || text[4] != '-') return std::nullopt;
  for (const size_t i : {0u, 1u, 2u, 3u, 5u, 6u})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  // The digits were checked above, so "2024-13" gives 1 * 10 + 3 = 13 and is refused by the range
  // test.
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  if (month < 1 || month > 12) return std::nullopt;
  return std::string(text);
}

// "2024-1-31" -> "31/1/2024", for the field's rules to finish; anything else as it came.
std::string IsoToFieldOrder(std::string_view text) {
  const size_t first = text.find('-');
  // Without a first dash the search is skipped, because npos + 1 would wrap to 0 and start again
  // from the beginning.
  const size_t second = first == std::string_view::npos ? first : text.find('-', first + 1);
  // A four-character year before the first dash marks the ISO order. "1-3-2024" has its first dash
  // at 1 and passes through unchanged, as day first.
  if (first != 4 || second == std::string_view::npos) return std::string(text);
  const std::string_view year = text.substr(0, 4);
  // In "2024-1-31" the dashes are at 4 and 6, so the month is the one character at 5. Nothing
  // checks for digits here: the parts are only reordered, and CliDate judges the result.
  const std::string_view month = text.substr(5, second - 5);
  const std::string_view day = text.substr(second + 1);
  return std::string(day) + "/" + std::string(month) + "/" + std::string(year);
}

// Takes one option (and its value) off the command line.
void TakeOption(const std::vector<std::string>& args, size_t& i, CliCommandLine& line) {
  const std::string& arg = args[i];
  // Only the first '=' splits, so "--filter=a=b" gives the value "a=b". Without one, `equals` is
  // npos and the substr below takes the whole argument.
  const size_t equals = arg.find('=');
  std::string name = arg.substr(0, equals);
  // Stored under the long name, so that Settle has a single key to look for.
  if (name == "-h") name = "--help";
  // The command may still be to come on the line, so this accepts an option that any command
  // takes; Settle checks it against the actual command.
  const CliOptionSpec* option = FindOption(name);
  if (option == nullptr) throw CliError("opción desconocida: " + name);
  std::string value;
  if (option->kind == CliArgKind::Flag) {
    // Even an empty value is refused: "--help=" is an error.
    if (equals != std::string::npos) throw CliError(name + " no lleva valor");
  } else if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else {
    if (i + 1 >= args.size()) throw CliError("falta el valor de " + name);
    // The next argument is taken as the value whatever it looks like, even with a leading dash.
    // Advancing `i`, which belongs to the loop in ParseCliArgs, keeps that argument from being
    // read again as an option or operand.
    value = args[++i];
  }
  // An option given twice keeps its last value. Dates and months are still unread text at this
  // point, since their kind depends on the command.
  line.options[name] = value;
}

// A value read as what the command's option takes: a date in the field's form, or a month.
std::string SettledValue(const CliOptionSpec& option, const std::string& value) {
  // Both "2024-01-31" and "31/01/2024" leave here as the field's form, so the commands have one
  // form to read.
  if (option.kind == CliArgKind::Date) {
    const auto date = CliDate(value);
    if (!date) throw CliError("fecha no válida en " + std::string(option.name) + ": " + value);
    return *date;
  }
  if (option.kind == CliArgKind::Month) {
    const auto month = CliMonth(value);
    if (!month) throw CliError("mes no válido en " + std::string(option.name) + " (AAAA-MM): " + value);
    return *month;
  }
  // Text goes on as typed; whether it is a possible value, such as dmy for --date-order, is not
  // checked here.
  return value;
}

// Options given to a command that does not take them, and the global ones.
void Settle(CliCommandLine& line) {
  // `value` refers to the string inside the map, so the assignment below replaces the typed text
  // with the settled one.
  for (auto& [name, value] : line.options) {
    // Without a command there is no kind to read the values by, so they stay as typed and the
    // options are not checked against a command.
    if (line.command.empty()) continue;
    const CliOptionSpec* option = FindOption(name, line.command);
    // The option exists, but for other commands; the message is the same as for a name that no
    // command knows. "journal --from 2024-01-31" ends here.
    if (option == nullptr) throw CliError("opción desconocida: " + name);
    // Runs even when --help is present, so a wrong date is reported before any help is shown.
    value = SettledValue(*option, value);
  }
  line.help = line.Has("--help");
  line.version = line.Has("--version");
  // `db` stays without a value when the option is missing, which differs from an empty path given
  // with "--db=".
  if (line.Has("--db")) line.db = line.Value("--db");
  // Checked with or without a command, and also beside --help or --version. When the option is
  // missing, the format stays Table.
  if (line.Has("--format")) {
    const std::string name = line.Value("--format");
    const auto format = ParseFormat(name);
    if (!format) throw CliError("formato desconocido: " + name);
    line.format = *format;
  }
  // Help and version need no operand: "import-preview --help" must work without a file.
  if (line.help || line.version || line.command.empty()) return;
  // The pointer is not null, because ParseCliArgs stores a command name only after finding it in
  // the table.
  const CliCommandSpec& command = *FindCliCommand(line.command);
  // The test for more than 0 also keeps -1 away from the cast to size_t, which would turn it into
  // a huge number.
  if (command.operands > 0 && line.operands.size() < static_cast<size_t>(command.operands))
    throw CliError(std::string(command.missingOperand));
}

}  // namespace

// The spans view constant tables that last as long as the program, so callers may keep them and
// pointers to their entries.
std::span<const CliCommandSpec> CliCommands() { return kCommands; }
std::span<const CliOptionSpec> CliOptions() { return kOptions; }

const CliCommandSpec* FindCliCommand(std::string_view name) {
  // The whole name must match, including case; abbreviations such as "stat" find nothing. Hidden
  // commands are found like the others.
  const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const CliCommandSpec& command) { return command.name == name; });
  return found == std::end(kCommands) ? nullptr : &*found;
}

bool CommandTakes(const CliOptionSpec& option, std::string_view command) {
  if (option.commands == "*") return true;
  std::string_view rest = option.commands;
  // Compares word by word, so "import" does not match "import-preview". For "stats register" and
  // the command "register", the first blank is at 5, "stats" fails, and the rest, "register",
  // matches.
  while (!rest.empty()) {
    const size_t blank = rest.find(' ');
    if (rest.substr(0, blank) == command) return true;
    // After the last word there is no blank, and the empty rest ends the loop.
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  }
  return false;
}

std::string CliUsage() {
  std::string usage =
      "Uso: dunro-cli [--db ARCHIVO] [--format table|csv|json] ORDEN [opciones]\n"
      "Lee Dunro.db (o el ARCHIVO de --db) sin escribir nunca en él.\n"
      "Órdenes:\n";
  for (const CliCommandSpec& command : kCommands) {
    if (command.hidden) continue;
    std::string name(command.name);
    // Pads the name to 16 columns: "stats" gets 11 blanks and "reconciliations", with 15 letters,
    // gets one. A name of 16 or more would push its summary to the right but still keep one blank
    // before it.
    name.resize(std::max<size_t>(name.size() + 1, 16), ' ');
    usage += "  " + name + std::string(command.summary) + "\n";
  }
  usage +=
      "Las fechas valen en la forma 2024-01-31 o 31/01/2024; --opción=valor vale\n"
      "por --opción valor.\n"
      "dunro-cli ORDEN --help explica cada orden; dunro-cli --version da la versión.\n";
  return usage;
}

std::string CliCommandLine::Value(std::string_view option) const {
  // The map's std::less<> lets it search by string_view without building a string.
  const auto found = options.find(option);
  // A flag that was given also yields "", so presence has to be asked with Has.
  return found == options.end() ? std::string() : found->second;
}

std::optional<std::string> CliDate(std::string_view text) {
  // ISO dates are turned round first, because the field's rules read the day first; the other
  // forms reach Normalize as typed.
  const auto field = date_mask::Normalize(IsoToFieldOrder(text), '/');
  // Besides what Normalize turns down, a date that Classify does not find complete gives none, so
  // no partly typed date gets through to a command.
  if (!field || date_mask::Classify(*field, '/') != date_mask::DateState::Complete) return std::nullopt;
  return field;
}

CliCommandLine ParseCliArgs(const std::vector<std::string>& args) {
  CliCommandLine line;
  // Becomes true at the first "--"; from then on a leading dash has no special meaning.
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      // The marker itself is not stored. If no command has come yet, the next argument is still
      // read as the command, and a second "--" is ordinary text.
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" has size 1 and does not come here, so it can be the operand that stands for
      // standard input. TakeOption may move `i` past the option's value.
      TakeOption(args, i, line);
    } else if (line.command.empty()) {
      // Checked before it is stored, which lets the later lookups of `line.command` be
      // dereferenced without a null test.
      if (FindCliCommand(arg) == nullptr) throw CliError("orden desconocida: " + arg);
      line.command = arg;
    } else {
      const int operands = FindCliCommand(line.command)->operands;
      // Counts before adding: with a limit of 0 the first operand is refused, with 1 the second. A
      // negative limit skips the test.
      if (operands >= 0 && line.operands.size() >= static_cast<size_t>(operands))
        throw CliError("argumento de más: " + arg);
      line.operands.push_back(arg);
    }
  }
  // Has to wait for the whole line: in "--from 2024-01 budget" the command that makes the value a
  // month comes after it.
  Settle(line);
  return line;
}
