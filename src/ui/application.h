#pragma once

#include <iosfwd>

struct StartOptions;

// The program: builds what the command line asks for (the module or the virtual vehicle, the
// settings file, real or virtual time), the context, the main window and its view, and runs
// them: the window system's event loop, or with --script the automation mode. A QApplication
// must exist. Returns the program's exit code.
int RunApplication(const StartOptions& options, std::ostream& out, std::ostream& err);
