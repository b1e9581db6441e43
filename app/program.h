#pragma once
namespace gz {
// Creates the data module, then every window once and hidden, in the program's order
// (the main window first: creating it opens the databases).
void createProgram();
void destroyProgram();
}
