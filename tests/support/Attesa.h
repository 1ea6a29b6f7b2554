#pragma once

// How long a test waits for what it observes (a window, an answer, a job, a process's end) before
// it fails: far beyond what any step takes on a small machine under heavy load, so that it is
// reached only when what the test waits for will not come, and spent only then. A test never
// judges by the time a step took: it tells a late answer from a wrong one by what the answer says.
inline constexpr int kAttesaMassimaMs = 120000;
