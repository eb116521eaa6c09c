#pragma once

namespace varelo {

// Without XDG_RUNTIME_DIR (a cron job, a container, a plain su session) Qt warns on every
// start; a private folder of the process, made 0700 and removed at exit, takes its place.
// Called before the application object is made.
void EnsureRuntimeFolder();

}  // namespace varelo
