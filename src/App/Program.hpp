#pragma once

namespace tarnwick::app {

// The whole process: the run, then exit status 0; or, for any failure,
// standard output flushed, "NAME: MESSAGE" on standard error and status 1.
int runProgram(int argc, char** argv);

} // namespace tarnwick::app
