// Expectations pinned in files of the repository: a statistics table, the
// checksums of the bundled images, a report, the tables of a manual. A test
// compares what it got with pinned_text(file, got); under
// `make update-pinned` (UPDATE_PINNED set in the environment) the file is
// first rewritten with what the test got, so that every pinned expectation
// is made by the test that checks it. The tests that pin name themselves
// "...Pinned..." for it.
#pragma once

#include <string>

// The text of the pinned file at `path`; with UPDATE_PINNED, `actual`,
// after it has been written there.
std::string pinned_text(const std::string& path, const std::string& actual);
