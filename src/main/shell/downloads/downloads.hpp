#pragma once
#include "shell/events/shell_event.hpp"

namespace velmoran::shell {

struct ShellContext;

// Records a download of this run and announces it.
void download_started(ShellContext& context, const events::DownloadStarted& event);
// Marks the newest running download of the same address as ended, announces the outcome, and
// redraws "about:downloads" when it is the active tab's page.
void download_finished(ShellContext& context, const events::DownloadFinished& event);

}  // namespace velmoran::shell
