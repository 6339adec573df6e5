#include "engine/process_engine.h"
