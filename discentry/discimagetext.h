#pragma once

#include "platform/cdaudio/discimage.h"

#include <QString>

// The message for a drive that gave no audio CD: "no audio CD", and for a disc image that was not
// read, why.
QString NoDiscText(const cdaudio::ImageCheck& refused);
