#pragma once

#include <QtGlobal>

// The choice of the catalogue disc and track chooser (frmMatchWithSongvault), read by its opener
// right after it closes. The numbers mean something only while MatchChosen is true; the track
// number is 0 when a whole disc was chosen.
bool& MatchChosen();
qint64& ChosenCdId();
int& ChosenDiscNo();
int& ChosenTrackNo();
