#pragma once
// Real processes and scratch folders for the engine's and the program's
// tests (the system's own forms live in tests/shared).

#include "child_process.h"
#include "scratch_folder.h"
