// How many processors this process may run on.
#pragma once

// The processors its affinity allows, or those online where affinity cannot be read; at least 1.
int usable_processors();
