#pragma once

#include <QByteArray>

// Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz), enough for TagLib to find audio.
QByteArray SilentMp3Frames(int count);
