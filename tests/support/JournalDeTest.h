#pragma once

#include <string>

namespace zeltra::test
{

// Gives the process's log a temporary folder of its own, once (kept until
// exit); before anything logs, for what the test reads back.
void preparer_journal_de_test();
// That log, flushed and read back whole (prepared first if need be).
std::string journal_ecrit();

} // namespace zeltra::test
