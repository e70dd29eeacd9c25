/*
 * Entry point: passes the arguments to runProgram and returns its exit status.
 */
#include "App/Program.hpp"

int main(int argc, char** argv) { return tarnwick::app::runProgram(argc, argv); }
