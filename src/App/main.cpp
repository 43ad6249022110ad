/*
 * Passes the command line to App::Program::Main and returns its exit code.
 */
#include "App/Program.h"

int main(int argc, char** argv) { return App::Program::Main(argc, argv); }
