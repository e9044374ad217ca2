#pragma once

#include <QString>

namespace tavorine {

// The user's autostart entry for the watcher, in
// $XDG_CONFIG_HOME/autostart/: written by --enable with this program's
// path, removed by --disable. Both print what they did; the result is the
// exit status.
int enableAutostart(const QString& program);
int disableAutostart();

}  // namespace tavorine
