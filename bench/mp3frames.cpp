/*
 * Builds `count` copies of one 417-byte frame: a four-byte header, then zeros.
 */
#include "bench/mp3frames.h"

QByteArray SilentMp3Frames(int count)
{
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    return frame.repeated(count);
}
