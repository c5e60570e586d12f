// Writing a file whole or not at all (temporary file in the target's folder, flushed,
// synced, renamed over the target), for the writers outside the SQL layer: the helper
// itself lives in jet/atomic_file.h beside the database files that use it.
#pragma once

#include "jet/atomic_file.h"
