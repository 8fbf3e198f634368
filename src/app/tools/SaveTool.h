#pragma once
// `starlane save ...`: the save-file tools for players and support.
//   show [FILE]          prints the record as one JSON object, its 24 fields in file order
//   check [FILE]         exit 0 when FILE reads as a whole record, 1 with the reason otherwise
//   from-json IN OUT     writes the record of a JSON object like the one `show` prints; missing
//                        fields keep their first-start values; an unknown field or a wrong type
//                        is an error (exit 2)
// FILE defaults to the save in the data folder (`dataDir`, or the default folder when empty).
// Exit codes: 0 success, 1 a file that does not read or cannot be written, 2 bad usage or input.

#include <iosfwd>
#include <string>
#include <vector>

/// Runs the tool; `args` are the words after "save". Results go to `out`, errors to `err`.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::string& dataDir = {});
