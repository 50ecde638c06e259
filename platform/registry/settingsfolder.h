#pragma once

#include <QString>

namespace registry {

// The folder of the settings store: $SONGVAULT_SETTINGS_DIR when set, else "songvault" in the
// user's configuration folder ($XDG_CONFIG_HOME, by default ~/.config). Read at every call, so
// tests can move it.
QString SettingsFolder();

// Creates the settings folder when it is missing, readable by its owner only. An existing
// folder keeps its permissions: it may be one the user chose for other things too.
bool MakeSettingsFolder();

} // namespace registry
